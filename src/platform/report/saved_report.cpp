/*
 * Stores a prepared report as compact JSON, reads it back, and paints one to PDF. Writing gives
 * each row list a field list and one type name per field; reading uses those types to tell dates
 * and binary data from plain text, since JSON holds all three as strings. Types, Rows and ReadRows
 * must therefore agree on the number of cells. The reader checks format, version and required
 * members before it builds anything, and fills in fields that the stored rows lack.
 */
#include "saved_report.h"

#include "output_file.h"
#include "page_painter.h"
#include "report_error.h"

#include "platform/runtime/vb.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPdfWriter>
#include <cmath>

namespace report {

namespace {

const QString kSavedFormat = QStringLiteral("tresquel-reporte-guardado");
// Used for writing and reading alike, so a change here makes stored dates unreadable. It holds
// whole seconds: fractions are dropped on saving.
const QString kIsoFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// The type of a column, from its first cell with a value.
QString ColumnType(const QVector<QVector<QVariant>>& rows, int col) {
    for (const auto& row : rows) {
        const QVariant& v = row[col];
        if (runtime::IsNull(v)) continue;
        switch (v.typeId()) {
        case QMetaType::QByteArray: return QStringLiteral("binario");
        case QMetaType::QDateTime:
        case QMetaType::QDate: return QStringLiteral("fechahora");
        case QMetaType::Bool: return QStringLiteral("logico");
        case QMetaType::QString: return QStringLiteral("texto");
        default: return runtime::NumberOf(v) ? QStringLiteral("numero") : QStringLiteral("texto");
        }
    }
    return QStringLiteral("texto");
}

// The numeric kinds all pass through a double, so the stored number does not tell which kind it
// was. A date without time is written at midnight, 2024-03-05 as "2024-03-05T00:00:00", and comes
// back as a date with time.
QJsonValue CellToJson(const QVariant& v) {
    if (runtime::IsNull(v)) return QJsonValue(QJsonValue::Null);
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(kIsoFormat);
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0)).toString(kIsoFormat);
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: return v.toString();
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toBase64());
    default: break;
    }
    double d = 0;
    if (runtime::NumberOf(v, &d)) return d;
    return v.toString();
}

// The type name matters for strings only; numbers and booleans are recognised by their JSON kind.
// A "fechahora" text that does not parse is kept as text instead of being refused.
QVariant CellFromJson(const QJsonValue& v, const QString& type) {
    if (v.isNull()) return QVariant();
    if (type == u"binario" && v.isString()) return QByteArray::fromBase64(v.toString().toLatin1());
    if (type == u"fechahora" && v.isString()) {
        const QDateTime dt = QDateTime::fromString(v.toString(), kIsoFormat);
        if (dt.isValid()) return dt;
    }
    if (v.isDouble()) {
        // A whole number within qint64 comes back as one; any other stays a
        // double (converting it would be undefined).
        const double d = v.toDouble();
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        // The upper limit is excluded because 2^63 does not fit in a qint64, while -2^63 does. So
        // 3.0 comes back as the integer 3 and 2.5 as a double.
        if (d >= -kLimit && d < kLimit && d == std::trunc(d)) return QVariant(qint64(d));
        return d;
    }
    if (v.isBool()) return v.toBool();
    return v.toString();
}

QJsonArray Types(const QVector<Row>& rows, int cells) {
    QJsonArray types;
    for (int c = 0; c < cells; ++c) types << ColumnType(rows, c);
    return types;
}

QJsonArray Rows(const QVector<Row>& rows, int cells) {
    QJsonArray out;
    for (const auto& row : rows) {
        QJsonArray a;
        // value() gives a null for a cell the row lacks, so a short row is filled up to `cells`,
        // the exact length ReadRows demands.
        for (int c = 0; c < cells; ++c) a << CellToJson(row.value(c));
        out << a;
    }
    return out;
}

// Rows as written by Rows(), each of `cells` cells typed by `types`.
QVector<Row> ReadRows(const QJsonValue& rowsValue, const QJsonValue& typesValue, int cells, const QString& path) {
    const QJsonArray types = typesValue.toArray();
    if (types.size() != cells) InvalidReport(path, QStringLiteral("los tipos no corresponden a las columnas"));
    QStringList typeNames;
    for (const QJsonValue& t : types) typeNames << t.toString();
    const QJsonArray rows = rowsValue.toArray();
    QVector<Row> out;
    out.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonArray a = rows[i].toArray();
        // The isArray test is needed beside the size: with zero cells expected, a number or a text
        // in place of the row would also count as an empty array. The message counts rows from 1.
        if (!rows[i].isArray() || a.size() != cells)
            InvalidReport(path, QStringLiteral("la fila %1 no tiene %2 celdas").arg(i + 1).arg(cells));
        Row row(cells);
        for (int c = 0; c < cells; ++c) row[c] = CellFromJson(a[c], typeNames[c]);
        out << row;
    }
    return out;
}

// A missing member is not an array either, so it is refused; a caller for which the list is
// optional has to test for it first.
QStringList Fields(const QJsonValue& v, const QString& path) {
    QStringList out;
    if (!v.isArray()) InvalidReport(path, QStringLiteral("«campos» debe ser una lista"));
    for (const QJsonValue& f : v.toArray()) {
        if (!f.isString()) InvalidReport(path, QStringLiteral("«campos» debe ser una lista de textos"));
        out << f.toString();
    }
    return out;
}

}  // namespace

void WriteSavedReport(const PreparedReport& r, const QString& path) {
    if (path.trimmed().isEmpty()) NotWritten(path);
    // Laid out first: a report its export could not print is not saved.
    FilePlan(r);
    QJsonObject o;
    o[QStringLiteral("formato")] = kSavedFormat;
    o[QStringLiteral("version")] = 1;
    o[QStringLiteral("definicion")] = DefinitionToJson(r.definition);
    QJsonArray formulas;
    // Written as a list of pairs and not as an object, whose keys Qt would sort: the order of
    // Items() is kept.
    for (const auto& [name, value] : r.formulas.Items()) formulas << QJsonArray{name, value};
    o[QStringLiteral("formulas")] = formulas;
    o[QStringLiteral("seleccion")] = r.selection;
    o[QStringLiteral("orden")] = QJsonArray::fromStringList(r.sort);
    o[QStringLiteral("fechaImpresion")] = r.printDate.toString(kIsoFormat);
    // This one list sizes both the types and the rows below; the reader refuses a file where they
    // differ.
    const QStringList fields = r.fields.isEmpty() ? PreparedReport::RowFields(r.definition) : r.fields;
    o[QStringLiteral("campos")] = QJsonArray::fromStringList(fields);
    o[QStringLiteral("tipos")] = Types(r.rows, int(fields.size()));
    o[QStringLiteral("filas")] = Rows(r.rows, int(fields.size()));
    QJsonArray subs;
    for (const PreparedSubreport& s : r.subreports)
        subs << QJsonObject{{QStringLiteral("nombre"), s.name},
                            {QStringLiteral("campos"), QJsonArray::fromStringList(s.fields)},
                            {QStringLiteral("tipos"), Types(s.rows, int(s.fields.size()))},
                            {QStringLiteral("filas"), Rows(s.rows, int(s.fields.size()))}};
    // Left out when there are none; the reader takes a missing member as an empty list.
    if (!subs.isEmpty()) o[QStringLiteral("subreportes")] = subs;

    WriteOutputFile(path, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

PreparedReport ReadSavedReport(const QString& path) {
    const QJsonObject o = ReadReportJson(path).object();
    const QString format = o.value(QStringLiteral("formato")).toString();
    // A definition file gets a message of its own, since it is a readable report file that merely
    // holds no rows.
    if (format == u"tresquel-reporte")
        InvalidReport(path, QStringLiteral("es una definición de reporte sin datos; no se puede exportar"));
    if (format != kSavedFormat) InvalidReport(path, QStringLiteral("no es un reporte guardado por este programa"));
    // A missing version reads as 0 and is refused too.
    if (o.value(QStringLiteral("version")).toInt() != 1)
        InvalidReport(path, QStringLiteral("versión no admitida"));
    // The selection, the sort, the field list and the sub-reports are not required: without them
    // the report gets an empty selection or list, or the fields worked out below.
    for (const char* key : {"definicion", "formulas", "fechaImpresion", "tipos", "filas"})
        if (!o.contains(QLatin1String(key))) InvalidReport(path, QStringLiteral("falta el miembro «%1»").arg(QLatin1String(key)));

    PreparedReport r;
    r.name = QFileInfo(path).fileName();
    r.definition = DefinitionFromJson(o.value(QStringLiteral("definicion")).toObject(), path);
    for (const QJsonValue& v : o.value(QStringLiteral("formulas")).toArray()) {
        const QJsonArray pair = v.toArray();
        if (pair.size() != 2 || !pair[0].isString() || !pair[1].isString())
            InvalidReport(path, QStringLiteral("fórmula incorrecta"));
        r.formulas.Set(pair[0].toString(), pair[1].toString());
    }
    r.selection = o.value(QStringLiteral("seleccion")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("orden")).toArray()) r.sort << v.toString();
    r.printDate = QDateTime::fromString(o.value(QStringLiteral("fechaImpresion")).toString(), kIsoFormat);
    if (!r.printDate.isValid()) InvalidReport(path, QStringLiteral("fecha de impresión incorrecta"));
    // Older files hold the columns' cells only.
    r.fields = o.contains(QStringLiteral("campos")) ? Fields(o.value(QStringLiteral("campos")), path)
                                                    : PreparedReport::RowFields(r.definition).mid(
                                                          0, r.definition.columns.size());
    // Columns find their cells by position, so the fields must at least cover them.
    if (r.fields.size() < r.definition.columns.size())
        InvalidReport(path, QStringLiteral("faltan campos de las columnas"));
    // Added at the end, so the positions of the stored cells do not change.
    for (const QString& f : PreparedReport::RowFields(r.definition))
        if (r.FieldIndex(f) < 0) r.fields << f;  // a field an older file lacks: empty cells
    // The number of cells per row in the file, not r.fields.size(), which may have just grown. A
    // file without "campos", with three columns and a definition that uses one more field, has
    // stored 3 and four fields: the rows are read with three cells and then widened to four.
    const int stored = int(o.contains(QStringLiteral("campos")) ? o.value(QStringLiteral("campos")).toArray().size()
                                                                : r.definition.columns.size());
    r.rows = ReadRows(o.value(QStringLiteral("filas")), o.value(QStringLiteral("tipos")), stored, path);
    // Can only widen: r.fields started with `stored` names and has had names added since. The new
    // cells are null.
    for (Row& row : r.rows) row.resize(r.fields.size());
    for (const QJsonValue& v : o.value(QStringLiteral("subreportes")).toArray()) {
        const QJsonObject so = v.toObject();
        PreparedSubreport s;
        s.name = so.value(QStringLiteral("nombre")).toString();
        // The rows are of use only with the sub-report's definition, so a name the definition
        // lacks makes the file invalid.
        if (!r.definition.Subreport(s.name))
            InvalidReport(path, QStringLiteral("subreporte desconocido «%1»").arg(s.name));
        // Here the field list is required, and it is not completed from the definition as the main
        // one is.
        s.fields = Fields(so.value(QStringLiteral("campos")), path);
        s.rows = ReadRows(so.value(QStringLiteral("filas")), so.value(QStringLiteral("tipos")), int(s.fields.size()), path);
        r.subreports << s;
    }
    return r;
}

void WritePdf(const PreparedReport& r, const QString& path) {
    if (path.trimmed().isEmpty()) NotWritten(path);
    // Laid out and painted straight into the file being written, a page at
    // a time; every write is checked, and the file takes its name only when
    // whole: a report that cannot fit leaves nothing.
    WriteOutputFile(path, [&](QIODevice& out) {
        // The PDF writer lives inside the callback, so it is gone before WriteOutputFile goes on
        // with the file. The resolution is set before painting because it fixes the size of the
        // units the painter draws in.
        QPdfWriter pdf(&out);
        pdf.setResolution(kDeviceDpi);
        pdf.setTitle(r.definition.title);
        pdf.setCreator(QStringLiteral("tresquel"));
        return PaintPages(r, &pdf);
    });
}

}  // namespace report
