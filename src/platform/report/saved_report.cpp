#include "saved_report.h"

#include "page_painter.h"
#include "report_error.h"

#include "platform/runtime/vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace report {

namespace {

const QString kSavedFormat = QStringLiteral("tresquel-reporte-guardado");
const QString kIsoFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

[[noreturn]] void NotWritten(const QString& path) {
    Fail(err::ArchivoNoEscrito, QStringLiteral("No se pudo escribir el archivo %1").arg(path));
}

// The type of a column, from its first cell with a value.
QString ColumnType(const QVector<QVector<QVariant>>& rows, int col) {
    for (const auto& row : rows) {
        const QVariant& v = row[col];
        if (runtime::IsNull(v)) continue;
        switch (v.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate: return QStringLiteral("fechahora");
        case QMetaType::Bool: return QStringLiteral("logico");
        case QMetaType::QString: return QStringLiteral("texto");
        default: return runtime::NumberOf(v) ? QStringLiteral("numero") : QStringLiteral("texto");
        }
    }
    return QStringLiteral("texto");
}

QJsonValue CellToJson(const QVariant& v) {
    if (runtime::IsNull(v)) return QJsonValue(QJsonValue::Null);
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(kIsoFormat);
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0)).toString(kIsoFormat);
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: return v.toString();
    default: break;
    }
    double d = 0;
    if (runtime::NumberOf(v, &d)) return d;
    return v.toString();
}

QVariant CellFromJson(const QJsonValue& v, const QString& type) {
    if (v.isNull()) return QVariant();
    if (type == u"fechahora" && v.isString()) {
        const QDateTime dt = QDateTime::fromString(v.toString(), kIsoFormat);
        if (dt.isValid()) return dt;
    }
    if (v.isDouble()) {
        // A whole number within qint64 comes back as one; any other stays a
        // double (converting it would be undefined).
        const double d = v.toDouble();
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        if (d >= -kLimit && d < kLimit && d == std::trunc(d)) return QVariant(qint64(d));
        return d;
    }
    if (v.isBool()) return v.toBool();
    return v.toString();
}

}  // namespace

void WriteSavedReport(const PreparedReport& r, const QString& path) {
    if (path.trimmed().isEmpty()) NotWritten(path);
    QJsonObject o;
    o[QStringLiteral("formato")] = kSavedFormat;
    o[QStringLiteral("version")] = 1;
    o[QStringLiteral("definicion")] = DefinitionToJson(r.definition);
    QJsonArray formulas;
    for (const auto& [name, value] : r.formulas.Items()) formulas << QJsonArray{name, value};
    o[QStringLiteral("formulas")] = formulas;
    o[QStringLiteral("seleccion")] = r.selection;
    o[QStringLiteral("orden")] = QJsonArray::fromStringList(r.sort);
    o[QStringLiteral("fechaImpresion")] = r.printDate.toString(kIsoFormat);
    QJsonArray types;
    const int columns = int(r.definition.columns.size());
    for (int c = 0; c < columns; ++c) types << ColumnType(r.rows, c);
    o[QStringLiteral("tipos")] = types;
    QJsonArray rows;
    for (const auto& row : r.rows) {
        QJsonArray a;
        for (int c = 0; c < columns; ++c) a << CellToJson(row.value(c));
        rows << a;
    }
    o[QStringLiteral("filas")] = rows;

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) NotWritten(path);
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    if (!f.commit()) NotWritten(path);
}

PreparedReport ReadSavedReport(const QString& path) {
    const QJsonObject o = ReadReportJson(path).object();
    const QString format = o.value(QStringLiteral("formato")).toString();
    if (format == u"tresquel-reporte")
        InvalidReport(path, QStringLiteral("es una definición de reporte sin datos; no se puede exportar"));
    if (format != kSavedFormat) InvalidReport(path, QStringLiteral("no es un reporte guardado por este programa"));
    if (o.value(QStringLiteral("version")).toInt() != 1)
        InvalidReport(path, QStringLiteral("versión no admitida"));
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
    const QJsonArray types = o.value(QStringLiteral("tipos")).toArray();
    const int columns = int(r.definition.columns.size());
    if (types.size() != columns) InvalidReport(path, QStringLiteral("los tipos no corresponden a las columnas"));
    QStringList typeNames;
    for (const QJsonValue& t : types) typeNames << t.toString();
    const QJsonArray rows = o.value(QStringLiteral("filas")).toArray();
    r.rows.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonArray a = rows[i].toArray();
        if (!rows[i].isArray() || a.size() != columns)
            InvalidReport(path, QStringLiteral("la fila %1 no tiene %2 celdas").arg(i + 1).arg(columns));
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) row[c] = CellFromJson(a[c], typeNames[c]);
        r.rows << row;
    }
    return r;
}

void WritePdf(const PreparedReport& r, const QString& path) {
    if (path.trimmed().isEmpty()) NotWritten(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) NotWritten(path);
    {
        QPdfWriter pdf(&f);
        pdf.setResolution(600);
        pdf.setPageLayout(ReportPageLayout(r.definition));
        pdf.setTitle(r.definition.title);
        pdf.setCreator(QStringLiteral("tresquel"));
        PagePainter painter(r, &pdf);
        if (!painter.PaintAll()) NotWritten(path);
    }
    if (!f.commit()) NotWritten(path);
}

}  // namespace report
