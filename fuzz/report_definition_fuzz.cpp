// The report definition reader on any text. Properties: reading throws
// nothing but runtime::Error; a definition it accepts keeps the limits the
// painter relies on (columns of at least one twip, a roll of 20 to 1000 mm,
// images with a size, links on every sub-report, a cell font floor of 4 to
// 72 points, texts cut with "…" only in a column whose «recortar» is true);
// every number mask it takes prints a value as the mask means (read apart
// from the runtime); its main query and every sub-report's query are one SELECT statement,
// judged by the SQLite dialect's own statement splitter; and what the writer
// makes of it reads back to the same definition (the saved report relies on
// it).
#include "fuzz_support.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/report/definition.h"
#include "platform/report/formula.h"
#include "platform/runtime/vb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

// One SELECT as the dialect splits the text; a text it cannot read runs nothing.
void CheckOneSelect(const QString& query, const QString& text) {
    QList<ado::dialect::Piece> pieces;
    try {
        pieces = ado::dialect::ToSqlite(query);
    } catch (const runtime::Error&) {
        return;
    }
    const QString first = pieces.isEmpty() ? QString() : pieces[0].sql.trimmed().section(u' ', 0, 0).toUpper();
    if (pieces.size() != 1 || pieces[0].kind != ado::dialect::Kind::Statement || !pieces[0].guard.isEmpty() ||
        !(first.startsWith(QStringLiteral("SELECT")) || first.startsWith(QStringLiteral("WITH"))))
        fuzz::Broken("a query that is not one SELECT was accepted", text, query);
}

void CheckColumns(const QList<report::ColumnDef>& columns, const QString& text) {
    if (columns.isEmpty()) fuzz::Broken("a definition without columns was accepted", text);
    for (const report::ColumnDef& c : columns) {
        if (c.width < 1) fuzz::Broken("a column narrower than one twip was accepted", text);
        if (c.image.IsSet() && c.image.height <= 0) fuzz::Broken("an image column without a height", text);
    }
}

// `json` is the "columnas" list as the text writes it.
void CheckElide(const QList<report::ColumnDef>& columns, const QJsonValue& json, const QString& text) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].elide != (json[i][QStringLiteral("recortar")] == QJsonValue(true)))
            fuzz::Broken("a column cuts its texts other than its «recortar» says", text);
}

// A number mask it accepts prints a value as the mask means: read apart
// from the runtime, the mask's first section asks for as many decimals as
// it has "0" and "#" after its ".", and the digits printed (grouping dots
// dropped, the decimal comma read) are the value rounded to them.
void CheckMask(const QString& mask, const QString& text) {
    if (mask.isEmpty() || mask.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) return;
    const QString first = mask.section(u';', 0, 0);
    const qsizetype point = first.indexOf(u'.');
    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < first.size(); ++i)
        if (first[i] == u'0' || first[i] == u'#') ++decimals;
    const double value = 1234.56785;
    QString shown = runtime::Format(value, mask);
    shown.remove(QRegularExpression(QStringLiteral("[^0-9,]")));
    bool ok = false;
    const double read = shown.replace(u',', u'.').toDouble(&ok);
    const double want = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (!ok || std::fabs(read - want) > 1e-9)
        fuzz::Broken("an accepted mask prints another number than it means", text, mask + " -> " + runtime::Format(value, mask));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::Text(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::Bytes(data, size));
    if (!doc.isObject()) return 0;
    report::ReportDefinition d;
    try {
        d = report::DefinitionFromJson(doc.object(), QStringLiteral("fuzz.rpt"));
    } catch (const runtime::Error&) {
        return 0;
    }
    CheckColumns(d.columns, text);
    if (d.paper == report::PaperKind::Roll && (d.rollWidth < 20 || d.rollWidth > 1000))
        fuzz::Broken("a roll out of range was accepted", text);
    CheckOneSelect(d.query, text);
    for (const report::SubreportDef& s : d.subreports) {
        CheckOneSelect(s.query, text);
        CheckColumns(s.columns, text);
        if (s.links.isEmpty()) fuzz::Broken("a sub-report without links was accepted", text);
    }
    for (const report::ColumnDef& c : d.columns) CheckMask(c.format, text);
    for (const report::SubreportDef& s : d.subreports)
        for (const report::ColumnDef& c : s.columns) CheckMask(c.format, text);
    for (const report::Band* band : {&d.header, &d.footer, &d.reportHeader, &d.reportFooter})
        for (const report::BandRow& row : *band)
            for (const report::TextLine& l : row) CheckMask(l.format, text);
    CheckElide(d.columns, doc.object().value(QStringLiteral("columnas")), text);
    const QJsonArray subs = doc.object().value(QStringLiteral("subreportes")).toArray();
    for (int i = 0; i < d.subreports.size(); ++i)
        CheckElide(d.subreports[i].columns, subs[i][QStringLiteral("columnas")], text);
    // A band element cuts its text exactly when its «recortar» says so.
    const std::pair<const char*, const report::Band*> bands[] = {
        {"encabezado", &d.header}, {"pie", &d.footer}, {"encabezadoReporte", &d.reportHeader}, {"pieReporte", &d.reportFooter}};
    for (const auto& [key, band] : bands) {
        const QJsonArray rows = doc.object().value(QString::fromLatin1(key)).toArray();
        for (int i = 0; i < band->size() && i < rows.size(); ++i)
            for (int k = 0; k < (*band)[i].size(); ++k) {
                const QJsonValue e = rows[i].isArray() ? rows[i].toArray()[k] : rows[i];
                if ((*band)[i][k].elide != (e[QStringLiteral("recortar")] == QJsonValue(true)))
                    fuzz::Broken("a band text cuts other than its «recortar» says", text);
            }
    }
    if (d.cellFloorPoints < 4 || d.cellFloorPoints > 72) fuzz::Broken("a cell font floor out of range was accepted", text);
    // Every field a band text names is among the fields the engine reads.
    QSet<QString> fields;
    for (const QString& f : d.BandFields()) fields.insert(report::FieldKey(f));
    for (const report::Band* band : {&d.header, &d.footer, &d.reportHeader, &d.reportFooter})
        for (const report::BandRow& row : *band)
            for (const report::TextLine& l : row)
                for (const QString& f : report::TextFields(l.text))
                    if (!fields.contains(report::FieldKey(f)))
                        fuzz::Broken("a field of a band text is not read", text, f);

    const QJsonObject written = report::DefinitionToJson(d);
    report::ReportDefinition again;
    try {
        again = report::DefinitionFromJson(written, QStringLiteral("fuzz.rpt"));
    } catch (const runtime::Error& e) {
        fuzz::Broken("the written definition does not read back", text, e.Description);
    }
    if (report::DefinitionToJson(again) != written)
        fuzz::Broken("the written definition reads back different", text,
                     QString::fromUtf8(QJsonDocument(written).toJson(QJsonDocument::Compact)));
    return 0;
}
