/*
 * Turns the JSON of a report form into a ReportDefinition and back. LoadDefinition reads the
 * file's bytes, parses them and hands the root object to DefinitionFromJson, which passes one
 * Reader through the Read... functions for the groups, subreports, paper, margins and fonts. The
 * first wrong member ends the load through InvalidReport, with a text that says where it stands.
 * DefinitionToJson writes the same member names, so a name, default or range changed on one side
 * has to change on the other. BandTokens is the single pattern both for checking the placeholders
 * of a band and for collecting the fields they use.
 */
#include "definition.h"

#include "formula.h"
#include "report_error.h"
#include "report_query.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

namespace report {

namespace {

// The marker expected in the root's "formato". In a column or a band line the same key holds a
// print mask instead.
const QString kFormat = QStringLiteral("tresquel-reporte");

// Serves both directions: AlignOf compares a form's text with these names, and the ToJson
// functions write them.
QString AlignName(Align a) {
    switch (a) {
    case Align::Left: return QStringLiteral("izquierda");
    case Align::Center: return QStringLiteral("centro");
    case Align::Right: return QStringLiteral("derecha");
    // Auto has no name in a form. It gives an empty text, and ColumnToJson leaves the member out
    // for it.
    case Align::Auto: break;
    }
    return {};
}

struct PaperName {
    PaperKind kind;
    const char* name;
};
// Read by ReadPaper and searched the other way by DefinitionToJson. Roll has no entry because it
// is written as an object with its width, so a new named paper needs one line here.
constexpr PaperName kPapers[] = {{PaperKind::A4, "A4"}, {PaperKind::Letter, "carta"}, {PaperKind::Legal, "oficio"}};

// Whether the runtime prints `mask` as it means: the masks of its Format
// table. Numbers: "#", "0", "," grouping and one "." decimal point, with
// blanks, "$", "+", "-" or brackets around, in up to three sections split
// by ";"; "Standard" and "Currency". Dates: d, dd, m, mm, yy,
// yyyy, h, hh, n, nn, s, ss between separators or quoted text. A mask in
// another convention ("#.##0,00"), a percent ("0%", which would print
// unscaled) or letters the table lacks ("zzz") would misprint.
bool KnownMask(const QString& mask) {
    // An empty mask is accepted because Text gives an empty one when the form has no "formato".
    if (mask.isEmpty() || mask.compare(u"Standard", Qt::CaseInsensitive) == 0 ||
        mask.compare(u"Currency", Qt::CaseInsensitive) == 0)
        return true;
    // The whole mask must be made of these pieces: "dd/mm/yyyy" splits into dd, /, mm, /, yyyy.
    // Between quotes any text may stand.
    static const QRegularExpression date(QStringLiteral(
        R"(^(?:d{1,2}|m{1,2}|yyyy|yy|h{1,2}|n{1,2}|s{1,2}|[ /\-:.,]|"[^"]*")+$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The second group holds the digit places. "#,##0.00" gives "#,##", then "0", then ".00". In
    // "#.##0,00" the point can be followed by "##" but not by another "0", so the rest finds no
    // place and the mask is refused; "0%" fails on its last character.
    static const QRegularExpression number(
        QStringLiteral(R"(^([ $+\-()]*)([#,]*[0,]*(?:\.0*#*)?)([ $+\-()]*)$)"));
    // Finds a letter outside quotes: the prefix can step over a quoted text only as a whole, so
    // the letters inside it do not count.
    static const QRegularExpression letters(QStringLiteral(R"(^(?:[^"]|"[^"]*")*[A-Za-z])"));
    // One unquoted letter makes the mask a date mask and the answer final; it is not tried as a
    // number afterwards. Without such a letter it has to pass as a number, so separators alone,
    // such as "/", are refused.
    if (letters.match(mask).hasMatch()) return date.match(mask).hasMatch();
    const QStringList sections = mask.split(u';');
    if (sections.size() > 3) return false;
    for (int i = 0; i < sections.size(); ++i) {
        // Holds for the later sections only. "#,##0.00;;0" passes, while ";0" fails because its
        // first section has no digit place.
        if (i > 0 && sections[i].isEmpty()) continue;  // an empty section takes the first one's
        const auto m = number.match(sections[i]);
        // Every part of the number pattern may be empty, so "$" or "-" alone would match it. The
        // second test demands at least one "#" or "0".
        if (!m.hasMatch() || !m.captured(2).contains(QRegularExpression(QStringLiteral("[#0]")))) return false;
    }
    return true;
}

// Typed access to the members of a JSON object. It holds nothing but the path for the messages, so
// one Reader serves the whole form. The `where` arguments are endings for a message, such as " en
// el grupo 2", and bring their own leading blank; an empty one means the root.
class Reader {
public:
    explicit Reader(const QString& path) : path_(path) {}

    // Has to run before the members are read: Text, Flag and Number take an absent member as its
    // default, so a misspelled optional name would otherwise go unnoticed. A new member of the
    // form must be added to the allowed list of its caller.
    void Members(const QJsonObject& o, const QString& where, const QStringList& allowed,
                 const QStringList& required) const {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                InvalidReport(path_, QStringLiteral("miembro desconocido «%1»%2").arg(it.key(), where));
        // Tests presence, not content: a required member that is null or empty passes here and is
        // left to the method that reads it.
        for (const QString& r : required)
            if (!o.contains(r)) InvalidReport(path_, QStringLiteral("falta el miembro «%1»%2").arg(r, where));
    }
    // An absent member gives an empty text, but null counts as present and is refused. Callers
    // that need some content test for it themselves.
    QString Text(const QJsonObject& o, const QString& key, const QString& where) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return {};
        if (!v.isString()) InvalidReport(path_, QStringLiteral("«%1»%2 debe ser un texto").arg(key, where));
        return v.toString();
    }
    bool Flag(const QJsonObject& o, const QString& key, const QString& where) const {
        const QJsonValue v = o.value(key);
        // Absent means false, which is why ColumnToJson and ElementToJson write their flags only
        // when set.
        if (v.isUndefined()) return false;
        if (!v.isBool()) InvalidReport(path_, QStringLiteral("«%1»%2 debe ser true o false").arg(key, where));
        return v.toBool();
    }
    // A number in [min, max]; fallback when absent.
    double Number(const QJsonObject& o, const QString& key, const QString& where, double min, double max,
                  double fallback) const {
        const QJsonValue v = o.value(key);
        // The fallback is returned without the range check, so a caller can pass a value outside
        // the range to recognise an absent member, as Size does with 0.
        if (v.isUndefined()) return fallback;
        if (!v.isDouble() || v.toDouble() < min || v.toDouble() > max)
            InvalidReport(path_, QStringLiteral("«%1» incorrecto%2").arg(key, where));
        return v.toDouble();
    }
    // For the places that need a "View.Field" name: group fields, band images and subreport links.
    // Blanks around the name are dropped. An absent member arrives as an empty text and gets the
    // same message.
    QString Field(const QJsonObject& o, const QString& key, const QString& where) const {
        const QString f = Text(o, key, where).trimmed();
        if (f.isEmpty() || !f.contains(u'.'))
            InvalidReport(path_, QStringLiteral("«%1»%2 debe nombrar un campo Vista.Campo").arg(key, where));
        return f;
    }
    // "formato": a mask of the runtime's table; any other is refused here,
    // before it misprints.
    QString Mask(const QJsonObject& o, const QString& where) const {
        const QString mask = Text(o, QStringLiteral("formato"), where);
        if (!KnownMask(mask)) InvalidReport(path_, QStringLiteral("formato desconocido «%1»%2").arg(mask, where));
        return mask;
    }
    Align AlignOf(const QJsonObject& o, const QString& where, Align fallback) const {
        // Band lines pass Center and columns pass Auto. A member that is present but empty is not
        // taken as absent: it matches none of the names and is refused.
        if (!o.contains(QStringLiteral("alineacion"))) return fallback;
        const QString a = Text(o, QStringLiteral("alineacion"), where);
        for (Align x : {Align::Left, Align::Center, Align::Right})
            if (a.compare(AlignName(x), Qt::CaseInsensitive) == 0) return x;
        // No return follows, so this method counts on InvalidReport not coming back.
        InvalidReport(path_, QStringLiteral("alineación desconocida «%1»%2").arg(a, where));
    }
    ImageSize Size(const QJsonObject& o, const QString& where) const {
        ImageSize s;
        // With a range that starts at 1, a 0 can only come from the fallback, so the zero test
        // below means that the member is absent.
        s.width = Number(o, QStringLiteral("ancho"), where, 1, 1000, 0);
        s.height = Number(o, QStringLiteral("alto"), where, 1, 1000, 0);
        if (!s.width || !s.height)
            InvalidReport(path_, QStringLiteral("la imagen necesita «ancho» y «alto» en mm%1").arg(where));
        return s;
    }

    // Every "{...}" of a band text is a placeholder the engine knows: one it
    // does not would print as it is.
    void Tokens(const QString& text, const QString& where) const {
        // In "Pag. {Pagina} de {Paginas}" the first placeholder runs from 5 to 12 and the search
        // goes on at 13, finding the next at 17. A "}" with no "{" before it is plain text.
        for (qsizetype open = text.indexOf(u'{'); open >= 0; open = text.indexOf(u'{', open + 1)) {
            const qsizetype close = text.indexOf(u'}', open);
            // The message quotes at most 40 characters, since the text without its closing brace
            // may be long.
            if (close < 0)
                InvalidReport(path_, QStringLiteral("falta la llave de cierre de «%1»%2").arg(text.mid(open, 40), where));
            const QString token = text.mid(open, close - open + 1);
            // Anchored at the start of the token, so a valid placeholder further inside cannot
            // make a wrong one pass: "{x{Pagina}" is cut as one token and refused.
            const auto m = BandTokens().match(token, 0, QRegularExpression::NormalMatch,
                                              QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch() || m.capturedLength() != token.size())
                InvalidReport(path_, QStringLiteral("marcador desconocido «%1»%2").arg(token, where));
            // Jumps to the closing brace; the loop step then searches from the character after it.
            open = close;
        }
    }

    // A band line comes in three shapes: a plain text, an object with "imagen" or an object with
    // "texto". The plain text keeps the defaults of TextLine for everything but its text.
    TextLine Element(const QJsonValue& v, const QString& where) const {
        TextLine line;
        if (v.isString()) {
            line.text = v.toString();
            Tokens(line.text, where);
            return line;
        }
        if (!v.isObject()) InvalidReport(path_, QStringLiteral("línea incorrecta%1").arg(where));
        const QJsonObject lo = v.toObject();
        // The presence of "imagen" alone picks the shape. An object with both "imagen" and "texto"
        // is then refused by Members, whose list for images has no "texto".
        if (lo.contains(QStringLiteral("imagen"))) {
            Members(lo, where,
                    {QStringLiteral("imagen"), QStringLiteral("ancho"), QStringLiteral("alto"),
                     QStringLiteral("alineacion")},
                    {QStringLiteral("imagen"), QStringLiteral("ancho"), QStringLiteral("alto")});
            line.image = Field(lo, QStringLiteral("imagen"), where);
            line.imageSize = Size(lo, where);
            line.align = AlignOf(lo, where, Align::Center);
            return line;
        }
        Members(lo, where,
                {QStringLiteral("texto"), QStringLiteral("alineacion"), QStringLiteral("ajustar"),
                 QStringLiteral("recortar"), QStringLiteral("tamano"), QStringLiteral("negrita"),
                 QStringLiteral("formato")},
                {QStringLiteral("texto")});
        line.text = Text(lo, QStringLiteral("texto"), where);
        Tokens(line.text, where);
        line.align = AlignOf(lo, where, Align::Center);
        line.wrap = Flag(lo, QStringLiteral("ajustar"), where);
        line.elide = Flag(lo, QStringLiteral("recortar"), where);
        // 0 lies outside the range 4 to 72 and stands for "no size of its own"; ElementToJson
        // writes the member only above 0.
        line.points = Number(lo, QStringLiteral("tamano"), where, 4, 72, 0);
        // Three states: 1, 0, or the default of TextLine when the form is silent. Reading the flag
        // without this test would turn silence into an explicit false.
        if (lo.contains(QStringLiteral("negrita"))) line.bold = Flag(lo, QStringLiteral("negrita"), where) ? 1 : 0;
        line.format = Mask(lo, where);
        return line;
    }
    // Reads a band as a list of rows. An entry that is itself a list is one row with several
    // elements; any other entry is a row of one. An absent band comes back empty.
    Band Lines(const QJsonObject& o, const QString& key, const QString& in = {}) const {
        Band out;
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return out;
        if (!v.isArray()) InvalidReport(path_, QStringLiteral("«%1»%2 debe ser una lista").arg(key, in));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            // Positions in the messages count from 1, as in " en «pie» 2 en el grupo 1" for the
            // second row of the first group's foot.
            const QString where = QStringLiteral(" en «%1» %2%3").arg(key).arg(i + 1).arg(in);
            BandRow row;
            if (a[i].isArray()) {
                const QJsonArray shared = a[i].toArray();
                // Refused so that every row read here has at least one element.
                if (shared.isEmpty()) InvalidReport(path_, QStringLiteral("fila vacía%1").arg(where));
                for (const QJsonValue& e : shared) row << Element(e, where);
            } else {
                row << Element(a[i], where);
            }
            out << row;
        }
        return out;
    }
    // Serves both the main report and its subreports, with `in` naming the subreport. Unlike the
    // bands, the list must be there and hold something.
    QList<ColumnDef> Columns(const QJsonObject& o, const QString& in) const {
        const QJsonValue cols = o.value(QStringLiteral("columnas"));
        if (!cols.isArray() || cols.toArray().isEmpty())
            InvalidReport(path_, QStringLiteral("«columnas»%1 debe ser una lista con al menos una columna").arg(in));
        QList<ColumnDef> out;
        const QJsonArray ca = cols.toArray();
        for (int i = 0; i < ca.size(); ++i) {
            const QString where = QStringLiteral(" en la columna %1%2").arg(i + 1).arg(in);
            if (!ca[i].isObject()) InvalidReport(path_, QStringLiteral("columna incorrecta%1").arg(where));
            const QJsonObject co = ca[i].toObject();
            Members(co, where,
                    {QStringLiteral("campo"), QStringLiteral("titulo"), QStringLiteral("ancho"),
                     QStringLiteral("formato"), QStringLiteral("alineacion"), QStringLiteral("ajustar"),
                     QStringLiteral("recortar"), QStringLiteral("imagen")},
                    {QStringLiteral("campo"), QStringLiteral("titulo"), QStringLiteral("ancho")});
            ColumnDef c;
            // Read with Text and not with Field, so a column may name something without a dot.
            c.field = Text(co, QStringLiteral("campo"), where).trimmed();
            if (c.field.isEmpty()) InvalidReport(path_, QStringLiteral("campo vacío%1").arg(where));
            c.caption = Text(co, QStringLiteral("titulo"), where);
            // Whole twips: a width under one would draw no column at all.
            const QJsonValue w = co.value(QStringLiteral("ancho"));
            if (!w.isDouble() || w.toDouble() < 1 || w.toDouble() > 100000)
                InvalidReport(path_, QStringLiteral("ancho incorrecto%1").arg(where));
            // Drops the fraction: 1440.9 becomes 1440. The test above keeps the result at 1 or
            // more and well inside an int.
            c.width = int(w.toDouble());
            // Adds the field's name to the place, so that the message about a bad mask tells which
            // column it is without counting.
            c.format = Mask(co, QStringLiteral("%1 (%2)").arg(where, c.field));
            c.align = AlignOf(co, where, Align::Auto);
            c.wrap = Flag(co, QStringLiteral("ajustar"), where);
            c.elide = Flag(co, QStringLiteral("recortar"), where);
            // When absent, c.image keeps its default, and ColumnToJson asks IsSet before it writes
            // the size.
            if (co.contains(QStringLiteral("imagen"))) {
                const QJsonValue im = co.value(QStringLiteral("imagen"));
                if (!im.isObject()) InvalidReport(path_, QStringLiteral("«imagen»%1 debe ser un objeto").arg(where));
                Members(im.toObject(), where, {QStringLiteral("ancho"), QStringLiteral("alto")},
                        {QStringLiteral("ancho"), QStringLiteral("alto")});
                c.image = Size(im.toObject(), where);
            }
            out << c;
        }
        return out;
    }

private:
    QString path_;
};

// Accepts a name from kPapers or an object with a roll width in millimetres. When the member is
// absent the paper of ReportDefinition stays as it is.
void ReadPaper(const Reader& r, const QJsonObject& o, ReportDefinition& d, const QString& path) {
    const QJsonValue paper = o.value(QStringLiteral("papel"));
    if (paper.isString()) {
        for (const PaperName& p : kPapers)
            if (paper.toString().trimmed().compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
                d.paper = p.kind;
                return;
            }
        InvalidReport(path, QStringLiteral("papel desconocido «%1»").arg(paper.toString()));
    }
    if (paper.isObject()) {
        const QJsonObject po = paper.toObject();
        r.Members(po, QStringLiteral(" en «papel»"), {QStringLiteral("ancho")}, {QStringLiteral("ancho")});
        const QJsonValue w = po.value(QStringLiteral("ancho"));
        if (!w.isDouble() || w.toDouble() < 20 || w.toDouble() > 1000)
            InvalidReport(path, QStringLiteral("ancho de rollo incorrecto «%1»: entre 20 y 1000 mm")
                                    .arg(w.toVariant().toString()));
        // Kind and width are set together: DefinitionToJson writes rollWidth only for Roll.
        d.paper = PaperKind::Roll;
        d.rollWidth = w.toDouble();
        return;
    }
    // Reached by what is neither text nor object: absent is fine, while a number, a list or null
    // is refused.
    if (!paper.isUndefined()) InvalidReport(path, QStringLiteral("«papel» incorrecto"));
}

// A single number sets the four margins alike; an object sets them one by one.
void ReadMargins(const Reader& r, const QJsonObject& o, ReportDefinition& d, const QString& path) {
    const QJsonValue m = o.value(QStringLiteral("margenes"));
    if (m.isUndefined()) return;
    if (m.isDouble()) {
        // Reads the same member again through Number for its range check. The fallback of 12 is
        // not used here, as the value is already known to be a number.
        const double v = r.Number(o, QStringLiteral("margenes"), {}, 0, 100, 12);
        d.marginLeft = d.marginRight = d.marginTop = d.marginBottom = v;
        return;
    }
    if (!m.isObject()) InvalidReport(path, QStringLiteral("«margenes» incorrecto"));
    const QJsonObject mo = m.toObject();
    const QString where = QStringLiteral(" en «margenes»");
    r.Members(mo, where,
              {QStringLiteral("izquierdo"), QStringLiteral("derecho"), QStringLiteral("superior"),
               QStringLiteral("inferior")},
              {});
    // The current value is the fallback, so a side the form leaves out keeps the default of
    // ReportDefinition. {"izquierdo": 5} changes the left margin alone.
    d.marginLeft = r.Number(mo, QStringLiteral("izquierdo"), where, 0, 100, d.marginLeft);
    d.marginRight = r.Number(mo, QStringLiteral("derecho"), where, 0, 100, d.marginRight);
    d.marginTop = r.Number(mo, QStringLiteral("superior"), where, 0, 100, d.marginTop);
    d.marginBottom = r.Number(mo, QStringLiteral("inferior"), where, 0, 100, d.marginBottom);
}

void ReadFonts(const Reader& r, const QJsonObject& o, ReportDefinition& d, const QString& path) {
    const QJsonValue f = o.value(QStringLiteral("fuentes"));
    if (f.isUndefined()) return;
    if (!f.isObject()) InvalidReport(path, QStringLiteral("«fuentes» incorrecto"));
    const QJsonObject fo = f.toObject();
    const QString where = QStringLiteral(" en «fuentes»");
    r.Members(fo, where,
              {QStringLiteral("titulo"), QStringLiteral("encabezado"), QStringLiteral("columnas"),
               QStringLiteral("detalle"), QStringLiteral("pie"), QStringLiteral("detalleMinimo")},
              {});
    // As with the margins, a size left out keeps its default. A size given must lie between 4 and
    // 72.
    d.titlePoints = r.Number(fo, QStringLiteral("titulo"), where, 4, 72, d.titlePoints);
    d.headPoints = r.Number(fo, QStringLiteral("encabezado"), where, 4, 72, d.headPoints);
    d.captionPoints = r.Number(fo, QStringLiteral("columnas"), where, 4, 72, d.captionPoints);
    d.cellPoints = r.Number(fo, QStringLiteral("detalle"), where, 4, 72, d.cellPoints);
    d.footPoints = r.Number(fo, QStringLiteral("pie"), where, 4, 72, d.footPoints);
    d.cellFloorPoints = r.Number(fo, QStringLiteral("detalleMinimo"), where, 4, 72, d.cellFloorPoints);
}

// Groups keep the order of the form's list. A head or foot left out is an empty band.
QList<GroupDef> ReadGroups(const Reader& r, const QJsonObject& o, const QString& path) {
    QList<GroupDef> out;
    const QJsonValue g = o.value(QStringLiteral("grupos"));
    if (g.isUndefined()) return out;
    if (!g.isArray()) InvalidReport(path, QStringLiteral("«grupos» debe ser una lista"));
    const QJsonArray ga = g.toArray();
    for (int i = 0; i < ga.size(); ++i) {
        const QString where = QStringLiteral(" en el grupo %1").arg(i + 1);
        if (!ga[i].isObject()) InvalidReport(path, QStringLiteral("grupo incorrecto%1").arg(where));
        const QJsonObject go = ga[i].toObject();
        r.Members(go, where,
                  {QStringLiteral("campo"), QStringLiteral("saltoDePagina"), QStringLiteral("encabezado"),
                   QStringLiteral("pie")},
                  {QStringLiteral("campo")});
        GroupDef def;
        def.field = r.Field(go, QStringLiteral("campo"), where);
        def.newPage = r.Flag(go, QStringLiteral("saltoDePagina"), where);
        def.head = r.Lines(go, QStringLiteral("encabezado"), where);
        def.foot = r.Lines(go, QStringLiteral("pie"), where);
        out << def;
    }
    return out;
}

// Reads the nested queries with their columns and the links to the main report. Names must differ
// even when case is ignored, because ReportDefinition::Subreport looks them up that way and
// returns the first match.
QList<SubreportDef> ReadSubreports(const Reader& r, const QJsonObject& o, const QString& path) {
    QList<SubreportDef> out;
    const QJsonValue s = o.value(QStringLiteral("subreportes"));
    if (s.isUndefined()) return out;
    if (!s.isArray()) InvalidReport(path, QStringLiteral("«subreportes» debe ser una lista"));
    const QJsonArray sa = s.toArray();
    QSet<QString> names;
    for (int i = 0; i < sa.size(); ++i) {
        // The number serves until the name is known to be present and new; after that the messages
        // use the name.
        QString where = QStringLiteral(" en el subreporte %1").arg(i + 1);
        if (!sa[i].isObject()) InvalidReport(path, QStringLiteral("subreporte incorrecto%1").arg(where));
        const QJsonObject so = sa[i].toObject();
        r.Members(so, where,
                  {QStringLiteral("nombre"), QStringLiteral("consulta"), QStringLiteral("columnas"),
                   QStringLiteral("enlace"), QStringLiteral("posicion")},
                  {QStringLiteral("nombre"), QStringLiteral("consulta"), QStringLiteral("columnas"),
                   QStringLiteral("enlace")});
        SubreportDef def;
        def.name = r.Text(so, QStringLiteral("nombre"), where).trimmed();
        if (def.name.isEmpty()) InvalidReport(path, QStringLiteral("nombre vacío%1").arg(where));
        if (names.contains(def.name.toCaseFolded()))
            InvalidReport(path, QStringLiteral("subreporte repetido «%1»").arg(def.name));
        // Stores the folded form that the test above looks for, so "Pagos" and "PAGOS" collide.
        names.insert(def.name.toCaseFolded());
        where = QStringLiteral(" en el subreporte «%1»").arg(def.name);
        def.query = r.Text(so, QStringLiteral("consulta"), where);
        if (def.query.trimmed().isEmpty()) InvalidReport(path, QStringLiteral("la consulta está vacía%1").arg(where));
        RequireOneSelect(def.query, path, where);
        def.columns = r.Columns(so, where);
        const QJsonValue links = so.value(QStringLiteral("enlace"));
        // At least one link is required; several give a link of several fields, kept in the form's
        // order.
        if (!links.isArray() || links.toArray().isEmpty())
            InvalidReport(path, QStringLiteral("«enlace»%1 debe ser una lista con al menos un campo").arg(where));
        for (const QJsonValue& l : links.toArray()) {
            if (!l.isObject()) InvalidReport(path, QStringLiteral("enlace incorrecto%1").arg(where));
            const QJsonObject lo = l.toObject();
            r.Members(lo, where, {QStringLiteral("principal"), QStringLiteral("subreporte")},
                      {QStringLiteral("principal"), QStringLiteral("subreporte")});
            // Both sides go through Field, so each needs its dot. BandFields later collects the
            // main side.
            def.links << SubreportLink{r.Field(lo, QStringLiteral("principal"), where),
                                       r.Field(lo, QStringLiteral("subreporte"), where)};
        }
        const QString pos = r.Text(so, QStringLiteral("posicion"), where);
        if (!pos.isEmpty() && pos.compare(u"detalle", Qt::CaseInsensitive) != 0 &&
            pos.compare(u"grupo", Qt::CaseInsensitive) != 0)
            InvalidReport(path, QStringLiteral("posición desconocida «%1»%2").arg(pos, where));
        // An absent or empty position gives false, the same as "detalle".
        def.perGroup = pos.compare(u"grupo", Qt::CaseInsensitive) == 0;
        out << def;
    }
    return out;
}

}  // namespace

// The groups tell the kinds apart: 1 is a name after "@", 2 a page or date word, 3 the field
// inside Suma(...), 4 a plain field. "{Suma(Ventas.Total)}" fills group 3 with "Ventas.Total";
// group 4 cannot take it because it excludes brackets. A word outside the list and without a dot,
// such as "{Total}", matches nothing, and Tokens refuses it. TextFields depends on this numbering.
const QRegularExpression& BandTokens() {
    static const QRegularExpression re(
        QStringLiteral("\\{\\s*(?:(@[^}]*)|(PaginasGrupo|PaginaGrupo|Paginas|Pagina|FechaImpresion)|Suma\\s*\\(\\s*([^(){}@]+?\\.[^(){}]+?)\\s*\\)"
                       "|([^(){}@]+?\\.[^(){}]+?))\\s*\\}"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Lists the fields in the order of the text, repeats included. "{Ventas.Cliente}
// {Suma(Ventas.Total)} {Pagina}" gives Ventas.Cliente and Ventas.Total. Placeholders with "@" and
// the page words are skipped.
QStringList TextFields(const QString& text) {
    QStringList out;
    auto it = BandTokens().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength(3)) out << m.captured(3).trimmed();
        else if (m.capturedLength(4)) out << m.captured(4).trimmed();
    }
    return out;
}

// Collects the fields used outside the columns: band texts and images, group fields and the main
// side of the subreport links. The columns' own fields are not in the list.
QStringList ReportDefinition::BandFields() const {
    QStringList out;
    QSet<QString> seen;
    auto add = [&](const QString& f) {
        // Two spellings with the same FieldKey count as one field, and the first one met is kept.
        // The empty test lets text lines through, whose image is empty.
        if (f.isEmpty() || seen.contains(FieldKey(f))) return;
        seen.insert(FieldKey(f));
        out << f;
    };
    auto band = [&](const Band& b) {
        for (const BandRow& row : b)
            for (const TextLine& l : row) {
                add(l.image);
                for (const QString& f : TextFields(l.text)) add(f);
            }
    };
    for (const Band* b : {&header, &footer, &reportHeader, &reportFooter}) band(*b);
    for (const GroupDef& g : groups) {
        add(g.field);
        band(g.head);
        band(g.foot);
    }
    // Takes l.main alone; the other side of the link is not added.
    for (const SubreportDef& s : subreports)
        for (const SubreportLink& l : s.links) add(l.main);
    return out;
}

// Ignores case and the blanks around the name; nullptr when there is none. The pointer leads into
// this definition's own list, so it must not outlive the definition or a change to that list.
const SubreportDef* ReportDefinition::Subreport(const QString& name) const {
    for (const SubreportDef& s : subreports)
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// The common exit for a form that was read but is wrong. The readers go on without a check of
// their own after calling it, so it must not return.
void InvalidReport(const QString& path, const QString& detail) {
    Fail(err::ReporteInvalido, QStringLiteral("El archivo %1 no es un reporte válido: %2").arg(path, detail));
}

ReportDefinition DefinitionFromJson(const QJsonObject& o, const QString& path) {
    Reader r(path);
    // Comes before Members so that a JSON file of another kind is told it is no report, not that
    // some member is unknown. The comparison is exact, case included, and a value that is not a
    // text reads as empty and fails.
    if (o.value(QStringLiteral("formato")).toString() != kFormat)
        InvalidReport(path, QStringLiteral("no es una definición de reporte de este programa"));
    r.Members(o, {},
              {QStringLiteral("formato"), QStringLiteral("version"), QStringLiteral("titulo"),
               QStringLiteral("consulta"), QStringLiteral("columnas"), QStringLiteral("orden"),
               QStringLiteral("orientacion"), QStringLiteral("encabezado"), QStringLiteral("pie"),
               QStringLiteral("encabezadoReporte"), QStringLiteral("pieReporte"), QStringLiteral("grupos"),
               QStringLiteral("subreportes"), QStringLiteral("papel"), QStringLiteral("margenes"),
               QStringLiteral("fuentes")},
              {QStringLiteral("version"), QStringLiteral("titulo"), QStringLiteral("consulta"),
               QStringLiteral("columnas")});
    ReportDefinition d;
    const QJsonValue version = o.value(QStringLiteral("version"));
    // toInt gives 0 for a number with a fraction, so 1.5 is refused as well as 2.
    if (!version.isDouble() || version.toInt() != 1)
        InvalidReport(path, QStringLiteral("versión no admitida «%1»").arg(version.toVariant().toString()));
    d.version = 1;
    d.title = r.Text(o, QStringLiteral("titulo"), {});
    d.query = r.Text(o, QStringLiteral("consulta"), {});
    // Tests a trimmed copy; the query is stored as written.
    if (d.query.trimmed().isEmpty()) InvalidReport(path, QStringLiteral("la consulta está vacía"));
    RequireOneSelect(d.query, path);
    const QString orientation = r.Text(o, QStringLiteral("orientacion"), {});
    if (!orientation.isEmpty() && orientation.compare(u"vertical", Qt::CaseInsensitive) != 0 &&
        orientation.compare(u"horizontal", Qt::CaseInsensitive) != 0)
        InvalidReport(path, QStringLiteral("orientación desconocida «%1»").arg(orientation));
    // Absent means vertical. The test above has left only an empty text or one of the two words,
    // so everything but "horizontal" is portrait.
    d.landscape = orientation.compare(u"horizontal", Qt::CaseInsensitive) == 0;

    d.columns = r.Columns(o, {});
    const QJsonValue sort = o.value(QStringLiteral("orden"));
    if (!sort.isUndefined()) {
        if (!sort.isArray()) InvalidReport(path, QStringLiteral("«orden» debe ser una lista"));
        for (const QJsonValue& s : sort.toArray()) {
            if (!s.isString()) InvalidReport(path, QStringLiteral("«orden» debe ser una lista de textos"));
            // The sort entries are taken as they stand; here they are only checked to be texts.
            d.sort << s.toString();
        }
    }
    d.header = r.Lines(o, QStringLiteral("encabezado"));
    d.footer = r.Lines(o, QStringLiteral("pie"));
    d.reportHeader = r.Lines(o, QStringLiteral("encabezadoReporte"));
    d.reportFooter = r.Lines(o, QStringLiteral("pieReporte"));
    d.groups = ReadGroups(r, o, path);
    d.subreports = ReadSubreports(r, o, path);
    ReadPaper(r, o, d, path);
    ReadMargins(r, o, d, path);
    ReadFonts(r, o, d, path);
    return d;
}

namespace {

QByteArray ReadReportBytes(const QString& path) {
    QFile f(path);
    // A folder, a missing file and a file that cannot be opened share one error, separate from the
    // one for a wrong form.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        Fail(err::ReporteNoEncontrado, QStringLiteral("No se encuentra el reporte %1").arg(path));
    return f.readAll();
}

// Checks the syntax only. A list at the root is valid JSON too, which is why LoadDefinition asks
// for an object afterwards.
QJsonDocument ParseReportJson(const QByteArray& bytes, const QString& path) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError)
        InvalidReport(path, QStringLiteral("no es un texto JSON (%1, posición %2)").arg(pe.errorString()).arg(pe.offset));
    return doc;
}

}  // namespace

// Goes past the store of LoadDefinition and checks nothing beyond the syntax.
QJsonDocument ReadReportJson(const QString& path) { return ParseReportJson(ReadReportBytes(path), path); }

ReportDefinition LoadDefinition(const QString& path) {
    // A form printed again (each copy of a voucher, each voucher of a run)
    // is read again but parsed once: the file's bytes decide, so an edited
    // form is read anew.
    struct Read {
        QByteArray bytes;
        ReportDefinition definition;
    };
    // One store for each thread, so no lock is needed, and a form is parsed once in each thread
    // that uses it. The key is the path as given: two spellings of one path make two entries.
    thread_local QHash<QString, Read> read;
    QByteArray bytes = ReadReportBytes(path);
    // Comparing the bytes costs a read on each call but does not depend on the file's time stamp.
    if (const auto found = read.constFind(path); found != read.cend() && found->bytes == bytes)
        return found->definition;
    const QJsonDocument doc = ParseReportJson(bytes, path);
    if (!doc.isObject()) InvalidReport(path, QStringLiteral("no es una definición de reporte de este programa"));
    // A wrong form leaves here, before the insert, so it is not stored and the next call checks it
    // again.
    ReportDefinition definition = DefinitionFromJson(doc.object(), path);
    // Keeps the store at 32 forms by emptying it whole before the next one goes in. With 32
    // stored, an edited form empties it too, although it would only replace its own entry.
    if (read.size() >= 32) read.clear();
    // The bytes can be moved because the parsing is over. An older entry for the same path is
    // replaced.
    read.insert(path, Read{std::move(bytes), definition});
    return definition;
}

namespace {

// Writes the optional members only when they differ from what Columns assumes for an absent one,
// so reading the result gives the same column.
QJsonObject ColumnToJson(const ColumnDef& c) {
    QJsonObject co;
    co[QStringLiteral("campo")] = c.field;
    co[QStringLiteral("titulo")] = c.caption;
    co[QStringLiteral("ancho")] = c.width;
    if (!c.format.isEmpty()) co[QStringLiteral("formato")] = c.format;
    if (c.align != Align::Auto) co[QStringLiteral("alineacion")] = AlignName(c.align);
    if (c.wrap) co[QStringLiteral("ajustar")] = true;
    if (c.elide) co[QStringLiteral("recortar")] = true;
    if (c.image.IsSet())
        co[QStringLiteral("imagen")] = QJsonObject{{QStringLiteral("ancho"), c.image.width},
                                                   {QStringLiteral("alto"), c.image.height}};
    return co;
}

QJsonArray ColumnsToJson(const QList<ColumnDef>& columns) {
    QJsonArray a;
    for (const ColumnDef& c : columns) a << ColumnToJson(c);
    return a;
}

// Always writes the object shape, so a line that was a plain text in the form comes back as an
// object with "texto". The members of each branch are those that Element allows for that shape.
QJsonObject ElementToJson(const TextLine& l) {
    QJsonObject lo;
    if (!l.image.isEmpty()) {
        lo[QStringLiteral("imagen")] = l.image;
        lo[QStringLiteral("ancho")] = l.imageSize.width;
        lo[QStringLiteral("alto")] = l.imageSize.height;
    } else {
        lo[QStringLiteral("texto")] = l.text;
        if (l.wrap) lo[QStringLiteral("ajustar")] = true;
        if (l.elide) lo[QStringLiteral("recortar")] = true;
        if (l.points > 0) lo[QStringLiteral("tamano")] = l.points;
        // A negative value means the form said nothing, and the member stays out; 0 is written as
        // an explicit false.
        if (l.bold >= 0) lo[QStringLiteral("negrita")] = l.bold == 1;
        if (!l.format.isEmpty()) lo[QStringLiteral("formato")] = l.format;
    }
    lo[QStringLiteral("alineacion")] = AlignName(l.align);
    return lo;
}

// The counterpart of Lines: a row of one is written as a bare element, a longer one as a nested
// list.
QJsonArray BandToJson(const Band& band) {
    QJsonArray a;
    for (const BandRow& row : band) {
        if (row.size() == 1) {
            a << ElementToJson(row.first());
            continue;
        }
        QJsonArray shared;
        for (const TextLine& l : row) shared << ElementToJson(l);
        a << shared;
    }
    return a;
}

}  // namespace

// The counterpart of DefinitionFromJson. It checks nothing itself, so a definition changed in
// memory is tested only when it is read again. Orientation, margins and fonts are written even at
// their defaults, which pins them in the form.
QJsonObject DefinitionToJson(const ReportDefinition& d) {
    QJsonObject o;
    o[QStringLiteral("formato")] = kFormat;
    o[QStringLiteral("version")] = d.version;
    o[QStringLiteral("titulo")] = d.title;
    o[QStringLiteral("consulta")] = d.query;
    o[QStringLiteral("columnas")] = ColumnsToJson(d.columns);
    if (!d.sort.isEmpty()) o[QStringLiteral("orden")] = QJsonArray::fromStringList(d.sort);
    o[QStringLiteral("orientacion")] = d.landscape ? QStringLiteral("horizontal") : QStringLiteral("vertical");
    // The pointers lead to the bands of `d` and are used only within this call.
    const QList<QPair<QString, const Band*>> bands = {{QStringLiteral("encabezado"), &d.header},
                                                      {QStringLiteral("pie"), &d.footer},
                                                      {QStringLiteral("encabezadoReporte"), &d.reportHeader},
                                                      {QStringLiteral("pieReporte"), &d.reportFooter}};
    for (const auto& [key, band] : bands)
        if (!band->isEmpty()) o[key] = BandToJson(*band);
    if (!d.groups.isEmpty()) {
        QJsonArray groups;
        for (const GroupDef& g : d.groups) {
            QJsonObject go;
            go[QStringLiteral("campo")] = g.field;
            if (g.newPage) go[QStringLiteral("saltoDePagina")] = true;
            if (!g.head.isEmpty()) go[QStringLiteral("encabezado")] = BandToJson(g.head);
            if (!g.foot.isEmpty()) go[QStringLiteral("pie")] = BandToJson(g.foot);
            groups << go;
        }
        o[QStringLiteral("grupos")] = groups;
    }
    if (!d.subreports.isEmpty()) {
        QJsonArray subs;
        for (const SubreportDef& s : d.subreports) {
            QJsonArray links;
            for (const SubreportLink& l : s.links)
                links << QJsonObject{{QStringLiteral("principal"), l.main}, {QStringLiteral("subreporte"), l.sub}};
            // The position is written in both cases, though an absent one would read as "detalle".
            subs << QJsonObject{{QStringLiteral("nombre"), s.name},
                                {QStringLiteral("consulta"), s.query},
                                {QStringLiteral("columnas"), ColumnsToJson(s.columns)},
                                {QStringLiteral("enlace"), links},
                                {QStringLiteral("posicion"), s.perGroup ? QStringLiteral("grupo")
                                                                        : QStringLiteral("detalle")}};
        }
        o[QStringLiteral("subreportes")] = subs;
    }
    // A roll is written as an object with its width. The other kinds are looked up in kPapers, and
    // a kind without an entry there would leave the member out.
    if (d.paper == PaperKind::Roll) {
        o[QStringLiteral("papel")] = QJsonObject{{QStringLiteral("ancho"), d.rollWidth}};
    } else {
        for (const PaperName& p : kPapers)
            if (p.kind == d.paper) o[QStringLiteral("papel")] = QLatin1String(p.name);
    }
    // Written side by side even when the four are equal, so a form that gave one number comes back
    // with the object shape.
    o[QStringLiteral("margenes")] = QJsonObject{{QStringLiteral("izquierdo"), d.marginLeft},
                                                {QStringLiteral("derecho"), d.marginRight},
                                                {QStringLiteral("superior"), d.marginTop},
                                                {QStringLiteral("inferior"), d.marginBottom}};
    o[QStringLiteral("fuentes")] = QJsonObject{{QStringLiteral("titulo"), d.titlePoints},
                                               {QStringLiteral("encabezado"), d.headPoints},
                                               {QStringLiteral("columnas"), d.captionPoints},
                                               {QStringLiteral("detalle"), d.cellPoints},
                                               {QStringLiteral("pie"), d.footPoints},
                                               {QStringLiteral("detalleMinimo"), d.cellFloorPoints}};
    return o;
}

}  // namespace report
