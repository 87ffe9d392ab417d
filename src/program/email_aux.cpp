/*
 * Builds the pieces of an HTML mail. The style sheet is put together in memory from a fixed head,
 * one rule per coloured classification read from the main database, and a fixed tail, and goes to
 * disk in a single write once the query has succeeded. ColorAHtml serves those rules and can be
 * used alone; TextoAHtml is independent of both and needs no database.
 */
#include "program/email_aux.h"

#include "data_access/db_dll.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_files.h"

#include <QFile>
#include <QStringList>

namespace {

// Rules written ahead of the classification rules. The literals are read as UTF-8 and leave as
// Windows-1252, so characters outside that code page do not belong here.
const char* const kAntes[] = {
    "/* Control de Diferencias: style sheet */",
    "/* Define colores, fuentes y atributos de estilo  */",
    "/* Background de página */",
    "body { background-color: #FFFFFF }",
    "/* Colores de los enlaces */",
    "A:active { COLOR: red; text-decoration: none}",
    "A:link { COLOR: black; text-decoration: none }",
    "A:visited { COLOR: black; text-decoration: none }",
    "A {COLOR: black; text-decoration: none }",
    "/* Colores generales */",
    ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
    ".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
    "/* Colores de tabla */",
    ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
    ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}",
    ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}",
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
    ".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
};

// Rules written after the classification rules. In CSS the later of two equally specific rules
// wins, so moving a line between the two tables can change the look.
const char* const kDespues[] = {
    ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowColor { background: #FFFFFF; }",
    ".RowHeader { background: #EEEEFF;}",
    ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}",
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    "/* Barra de navegación */",
    ".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}",
    ".BotonDisabled {background-color:#CCCCFF; color:#000000;}",
};

}  // namespace

void CrearHojaEstilos(const QString& Carpeta) {
    QStringList lineas;
    for (const char* l : kAntes) lineas << QString::fromUtf8(l);

    DB_Dll& db = DBPrincipal();
    QString sql = QStringLiteral("select * from ta_clasificaciones");
    std::shared_ptr<ado::Recordset> rs;
    // Thrown before the file is opened, so a failed query leaves an existing style sheet
    // untouched.
    if (!db.AbrirRecordset(sql, rs))
        throw runtime::Error(3709, QStringLiteral("No se pudieron leer las clasificaciones"),
                             QStringLiteral("CrearHojaEstilos"));
    // An empty table writes no class line and the file ends normally.
    while (!rs->Eof()) {
        // A Null colour means no rule for that code, while a colour that is text but no number
        // still gets one, in black, through ColorAHtml.
        const QVariant color = rs->Fields(QStringLiteral("Color")).Value();
        if (!color.isNull())
            lineas << QStringLiteral(".TableRowClasificacion") +
                          rs->Fields(QStringLiteral("Codigo")).Value().toString().trimmed() +
                          QStringLiteral("{ background: ") + ColorAHtml(color.toString().trimmed()) +
                          QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
        rs->MoveNext();
    }
    db.CierraRecordset(rs);
    for (const char* l : kDespues) lineas << QString::fromUtf8(l);

    const QString ruta = quortex2::AddBackslash(Carpeta) + QStringLiteral("Style_CtrlDIFF.css");
    QByteArray datos;
    for (const QString& l : lineas) datos += runtime::ToCp1252(l) + "\r\n";
    QFile f(ruta);
    // Opening with Truncate empties the old file at once, so a write that falls short throws with
    // the previous content already lost.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
        throw runtime::Error(75, QStringLiteral("No se pudo escribir ") + ruta,
                             QStringLiteral("CrearHojaEstilos"));
}

QString ColorAHtml(const QString& Color) {
    bool ok = false;
    // The number holds blue, green, red from high to low byte. 1193046 is hexadecimal 123456,
    // which comes out as "#563412"; 255 is padded to "0000FF" and gives "#FF0000".
    const qlonglong valor = Color.trimmed().toLongLong(&ok);
    if (!ok) return QStringLiteral("#000000");
    // Five zeros plus at least one digit make six characters, so the cuts below have their pairs
    // even for 0. Taking the last six drops whatever lies above the three colour bytes: -1 becomes
    // FFFFFFFF and then FFFFFF.
    const QString hex =
        (QStringLiteral("00000") + QString::number(quint32(valor), 16).toUpper()).right(6);
    return QLatin1Char('#') + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

QString TextoAHtml(QString& Texto) {
    // Only CR is replaced: "a", CR, LF, "b" becomes "a<BR>", LF, "b", and an LF without a CR makes
    // no break. The caller's variable keeps the <BR> marks but not the page tags, which are added
    // to the returned copy.
    Texto.replace(QLatin1Char('\r'), QStringLiteral("<BR>"));
    return QStringLiteral("<HTML><BODY>") + Texto + QStringLiteral("</BODY></HTML>");
}
