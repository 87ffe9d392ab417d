#include "definition.h"

#include "report_error.h"
#include "report_query.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

namespace report {

namespace {

const QString kFormat = QStringLiteral("tresquel-reporte");

QString AlignName(Align a) {
    switch (a) {
    case Align::Left: return QStringLiteral("izquierda");
    case Align::Center: return QStringLiteral("centro");
    case Align::Right: return QStringLiteral("derecha");
    case Align::Auto: break;
    }
    return {};
}

class Reader {
public:
    explicit Reader(const QString& path) : path_(path) {}

    void Members(const QJsonObject& o, const QString& where, const QStringList& allowed,
                 const QStringList& required) const {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                InvalidReport(path_, QStringLiteral("miembro desconocido «%1»%2").arg(it.key(), where));
        for (const QString& r : required)
            if (!o.contains(r)) InvalidReport(path_, QStringLiteral("falta el miembro «%1»%2").arg(r, where));
    }
    QString Text(const QJsonObject& o, const QString& key, const QString& where) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return {};
        if (!v.isString()) InvalidReport(path_, QStringLiteral("«%1»%2 debe ser un texto").arg(key, where));
        return v.toString();
    }
    Align AlignOf(const QJsonObject& o, const QString& where, Align fallback) const {
        if (!o.contains(QStringLiteral("alineacion"))) return fallback;
        const QString a = Text(o, QStringLiteral("alineacion"), where);
        for (Align x : {Align::Left, Align::Center, Align::Right})
            if (a.compare(AlignName(x), Qt::CaseInsensitive) == 0) return x;
        InvalidReport(path_, QStringLiteral("alineación desconocida «%1»%2").arg(a, where));
    }
    QList<TextLine> Lines(const QJsonObject& o, const QString& key) const {
        QList<TextLine> out;
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return out;
        if (!v.isArray()) InvalidReport(path_, QStringLiteral("«%1» debe ser una lista").arg(key));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            const QString where = QStringLiteral(" en «%1» %2").arg(key).arg(i + 1);
            TextLine line;
            if (a[i].isString()) {
                line.text = a[i].toString();
            } else if (a[i].isObject()) {
                const QJsonObject lo = a[i].toObject();
                Members(lo, where, {QStringLiteral("texto"), QStringLiteral("alineacion")}, {QStringLiteral("texto")});
                line.text = Text(lo, QStringLiteral("texto"), where);
                line.align = AlignOf(lo, where, Align::Center);
            } else {
                InvalidReport(path_, QStringLiteral("línea incorrecta%1").arg(where));
            }
            out << line;
        }
        return out;
    }

private:
    QString path_;
};

}  // namespace

void InvalidReport(const QString& path, const QString& detail) {
    Fail(err::ReporteInvalido, QStringLiteral("El archivo %1 no es un reporte válido: %2").arg(path, detail));
}

ReportDefinition DefinitionFromJson(const QJsonObject& o, const QString& path) {
    Reader r(path);
    if (o.value(QStringLiteral("formato")).toString() != kFormat)
        InvalidReport(path, QStringLiteral("no es una definición de reporte de este programa"));
    r.Members(o, {},
              {QStringLiteral("formato"), QStringLiteral("version"), QStringLiteral("titulo"),
               QStringLiteral("consulta"), QStringLiteral("columnas"), QStringLiteral("orden"),
               QStringLiteral("orientacion"), QStringLiteral("encabezado"), QStringLiteral("pie")},
              {QStringLiteral("version"), QStringLiteral("titulo"), QStringLiteral("consulta"),
               QStringLiteral("columnas")});
    ReportDefinition d;
    const QJsonValue version = o.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toInt() != 1)
        InvalidReport(path, QStringLiteral("versión no admitida «%1»").arg(version.toVariant().toString()));
    d.version = 1;
    d.title = r.Text(o, QStringLiteral("titulo"), {});
    d.query = r.Text(o, QStringLiteral("consulta"), {});
    if (d.query.trimmed().isEmpty()) InvalidReport(path, QStringLiteral("la consulta está vacía"));
    RequireOneSelect(d.query, path);
    const QString orientation = r.Text(o, QStringLiteral("orientacion"), {});
    if (!orientation.isEmpty() && orientation.compare(u"vertical", Qt::CaseInsensitive) != 0 &&
        orientation.compare(u"horizontal", Qt::CaseInsensitive) != 0)
        InvalidReport(path, QStringLiteral("orientación desconocida «%1»").arg(orientation));
    d.landscape = orientation.compare(u"horizontal", Qt::CaseInsensitive) == 0;

    const QJsonValue cols = o.value(QStringLiteral("columnas"));
    if (!cols.isArray() || cols.toArray().isEmpty())
        InvalidReport(path, QStringLiteral("«columnas» debe ser una lista con al menos una columna"));
    const QJsonArray ca = cols.toArray();
    for (int i = 0; i < ca.size(); ++i) {
        const QString where = QStringLiteral(" en la columna %1").arg(i + 1);
        if (!ca[i].isObject()) InvalidReport(path, QStringLiteral("columna incorrecta%1").arg(where));
        const QJsonObject co = ca[i].toObject();
        r.Members(co, where,
                  {QStringLiteral("campo"), QStringLiteral("titulo"), QStringLiteral("ancho"),
                   QStringLiteral("formato"), QStringLiteral("alineacion")},
                  {QStringLiteral("campo"), QStringLiteral("titulo"), QStringLiteral("ancho")});
        ColumnDef c;
        c.field = r.Text(co, QStringLiteral("campo"), where).trimmed();
        if (c.field.isEmpty()) InvalidReport(path, QStringLiteral("campo vacío%1").arg(where));
        c.caption = r.Text(co, QStringLiteral("titulo"), where);
        const QJsonValue w = co.value(QStringLiteral("ancho"));
        if (!w.isDouble() || w.toDouble() <= 0 || w.toDouble() > 100000)
            InvalidReport(path, QStringLiteral("ancho incorrecto%1").arg(where));
        c.width = int(w.toDouble());
        c.format = r.Text(co, QStringLiteral("formato"), where);
        c.align = r.AlignOf(co, where, Align::Auto);
        d.columns << c;
    }
    const QJsonValue sort = o.value(QStringLiteral("orden"));
    if (!sort.isUndefined()) {
        if (!sort.isArray()) InvalidReport(path, QStringLiteral("«orden» debe ser una lista"));
        for (const QJsonValue& s : sort.toArray()) {
            if (!s.isString()) InvalidReport(path, QStringLiteral("«orden» debe ser una lista de textos"));
            d.sort << s.toString();
        }
    }
    d.header = r.Lines(o, QStringLiteral("encabezado"));
    d.footer = r.Lines(o, QStringLiteral("pie"));
    return d;
}

QJsonDocument ReadReportJson(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        Fail(err::ReporteNoEncontrado, QStringLiteral("No se encuentra el reporte %1").arg(path));
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError)
        InvalidReport(path, QStringLiteral("no es un texto JSON (%1, posición %2)").arg(pe.errorString()).arg(pe.offset));
    return doc;
}

ReportDefinition LoadDefinition(const QString& path) {
    const QJsonDocument doc = ReadReportJson(path);
    if (!doc.isObject()) InvalidReport(path, QStringLiteral("no es una definición de reporte de este programa"));
    return DefinitionFromJson(doc.object(), path);
}

QJsonObject DefinitionToJson(const ReportDefinition& d) {
    QJsonObject o;
    o[QStringLiteral("formato")] = kFormat;
    o[QStringLiteral("version")] = d.version;
    o[QStringLiteral("titulo")] = d.title;
    o[QStringLiteral("consulta")] = d.query;
    QJsonArray cols;
    for (const ColumnDef& c : d.columns) {
        QJsonObject co;
        co[QStringLiteral("campo")] = c.field;
        co[QStringLiteral("titulo")] = c.caption;
        co[QStringLiteral("ancho")] = c.width;
        if (!c.format.isEmpty()) co[QStringLiteral("formato")] = c.format;
        if (c.align != Align::Auto) co[QStringLiteral("alineacion")] = AlignName(c.align);
        cols << co;
    }
    o[QStringLiteral("columnas")] = cols;
    if (!d.sort.isEmpty()) o[QStringLiteral("orden")] = QJsonArray::fromStringList(d.sort);
    o[QStringLiteral("orientacion")] = d.landscape ? QStringLiteral("horizontal") : QStringLiteral("vertical");
    auto lines = [](const QList<TextLine>& ls) {
        QJsonArray a;
        for (const TextLine& l : ls) {
            QJsonObject lo;
            lo[QStringLiteral("texto")] = l.text;
            lo[QStringLiteral("alineacion")] = AlignName(l.align);
            a << lo;
        }
        return a;
    };
    if (!d.header.isEmpty()) o[QStringLiteral("encabezado")] = lines(d.header);
    if (!d.footer.isEmpty()) o[QStringLiteral("pie")] = lines(d.footer);
    return o;
}

}  // namespace report
