// A report definition: this program's own ".rpt" file, UTF-8 JSON.
//
//   { "formato": "tresquel-reporte", "version": 1,
//     "titulo": "...",                        document and window title
//     "consulta": "SELECT ... AS [View.Field] ...",   SQL Server dialect
//     "columnas": [ { "campo": "View.Field", "titulo": "Caption",
//                     "ancho": 1440,             twips, at least 1
//                     "formato": "dd/mm/yyyy hh:mm",   optional, a mask of runtime::Format's
//                                                table ("#,##0.00", "0.00##", "dd/mm/yyyy");
//                                                any other ("#.##0,00", "0%") is refused
//                     "alineacion": "izquierda" | "centro" | "derecha",
//                     "ajustar": true,           optional; texts wrap anyway
//                     "recortar": true,          optional: a text stays one line, may end in "…"
//                     "imagen": { "ancho": 30, "alto": 30 } } ],  optional: a BLOB
//                                                drawn as a PNG/JPEG image, in mm
//     "orden": [ "+{View.Field}" ],            optional default sort
//     "orientacion": "vertical" | "horizontal",          optional
//     "papel": "A4" | "carta" | "oficio" | { "ancho": 80 },   optional; a roll
//                                                (width in mm) is one page as long
//                                                as its content
//     "margenes": 12 | { "izquierdo": .., "derecho": .., "superior": ..,
//                        "inferior": .. },     optional, mm
//     "fuentes": { "titulo": 12, "encabezado": 10, "columnas": 8.5,
//                  "detalle": 8.5, "pie": 8,
//                  "detalleMinimo": 6 },    optional, points
//     "encabezado": [ band entry ... ],        page head, on every page
//     "pie": [ ... ],                          page foot, on every page
//     "encabezadoReporte": [ ... ], "pieReporte": [ ... ],   once
//     "grupos": [ { "campo": "View.Field", "saltoDePagina": true,
//                   "encabezado": [ ... ], "pie": [ ... ] } ],  outermost first
//     "subreportes": [ { "nombre": "Name", "consulta": "SELECT ...",
//                        "columnas": [ ... ],
//                        "enlace": [ { "principal": "View.Field",
//                                      "subreporte": "Sub.Field" } ],
//                        "posicion": "detalle" | "grupo" } ] }
//
// How a value fits its column or band share (one rule for cells, captions
// and band texts):
// - a number or a date (a typed value, or a text that the column's format
//   reads as one) is one whole line: wider than its place, it is drawn in a
//   smaller font, down to "detalleMinimo" (never above its own size); when
//   even that is too wide the print fails (NoEntraEnColumna) before anything
//   is written;
// - a code, a text whose whole value is digits or digits and separators
//   (". , - / : +" and blanks: "7791234567890", "1.234.567,89",
//   "30-71234567-9"), shrinks the same way and is never cut nor split; only
//   when even the floor is too narrow does it wrap as a text below;
// - any other text wraps at its blanks (the row or band grows); a word
//   wider than the place shrinks the whole text, down to the floor, so that
//   no word is split; a word too wide even there is broken where the line
//   is full. A text never refuses a print;
// - "recortar" (column or band element) keeps a text on one line, cut with
//   "…"; codes, numbers and dates are never cut.
// "ajustar" is still read and written: texts wrap without it.
// Page tokens ({Pagina}, {PaginaGrupo}, ...) are numbers before their text
// is fitted.
// A band entry is one row: a text, an element object, or a list of them
// sharing the row (each gets an equal share of the width). An element:
//   { "texto": "...", "alineacion": "...", "ajustar": true, "recortar": true, "tamano": 10,
//     "negrita": true, "formato": "#,##0.00" }
//   { "imagen": "View.Field", "ancho": 30, "alto": 30, "alineacion": "..." }
// Texts show {@formula}, {Pagina}, {Paginas}, {PaginaGrupo}, {PaginasGrupo},
// {FechaImpresion}, {View.Field}
// (in a group or report head the first row of the group, in a foot its last
// row, in the page head and foot the page's first row) and
// {Suma(View.Field)} (over the group in its bands, over the whole report
// elsewhere). "formato" applies to the field values. {Pagina} / {Paginas}
// count the job's pages; {PaginaGrupo} / {PaginasGrupo} the pages of the
// current instance of the innermost group with "saltoDePagina" (each
// voucher of a job on its own), the whole job when there is none.
// A "{" that opens no placeholder of these is refused when the file is read.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace report {

enum class Align { Left, Center, Right, Auto };

// An image drawn from a BLOB (PNG or JPEG), its size in mm.
struct ImageSize {
    double width = 0, height = 0;
    bool IsSet() const { return width > 0; }
};

struct ColumnDef {
    QString field;    // "View.Field"
    QString caption;
    int width = 1440;  // twips
    QString format;
    Align align = Align::Auto;  // Auto: numbers right, the rest left
    bool wrap = false;   // "ajustar": kept as read; texts wrap without it
    bool elide = false;  // a text may be cut with "…" (never a number, date or code)
    ImageSize image;  // set: the cell is an image
};

// One element of a band row: a text or an image.
struct TextLine {
    QString text;
    Align align = Align::Center;
    bool wrap = false;   // "ajustar": kept as read; texts wrap without it
    bool elide = false;  // "recortar": one line, cut with "…"
    double points = 0;   // 0: the band's font
    int bold = -1;       // -1: the band's font; 0 / 1
    QString format;      // mask of the field values in the text
    QString image;       // "View.Field" of a BLOB: an image instead of a text
    ImageSize imageSize;
};

// The rows of a band; the elements of one row share it.
using BandRow = QList<TextLine>;
using Band = QList<BandRow>;

struct GroupDef {
    QString field;
    bool newPage = false;
    Band head, foot;
};

// A sub-report row belongs to a main row when every link's two values are
// equal as the report compares cells, a date or date-time by its day: a main
// row at 09:30 takes the sub-report rows of that day at 09:30 and at 17:00.
struct SubreportLink {
    QString main;  // field of the main report
    QString sub;   // field of the sub-report
};

struct SubreportDef {
    QString name;
    QString query;
    QList<ColumnDef> columns;
    QList<SubreportLink> links;
    bool perGroup = false;  // after the innermost group's detail, else after each row
};

enum class PaperKind { A4, Letter, Legal, Roll };

struct ReportDefinition {
    int version = 1;
    QString title;
    QString query;
    QList<ColumnDef> columns;
    QStringList sort;
    bool landscape = false;
    Band header;        // page head
    Band footer;        // page foot
    Band reportHeader, reportFooter;
    QList<GroupDef> groups;
    QList<SubreportDef> subreports;
    PaperKind paper = PaperKind::A4;
    double rollWidth = 0;  // mm, PaperKind::Roll
    double marginLeft = 12, marginRight = 12, marginTop = 12, marginBottom = 12;  // mm
    double titlePoints = 12, headPoints = 10, captionPoints = 8.5, cellPoints = 8.5, footPoints = 8;
    double cellFloorPoints = 6;  // a value too wide for its place shrinks down to this

    // Every field the bands, groups, images and links name, as written
    // ("View.Field"), each once, in order of first use; columns not included.
    QStringList BandFields() const;
    const SubreportDef* Subreport(const QString& name) const;
};

// The placeholders of a band text, one match each; captured: 1 "@formula",
// 2 Pagina / Paginas / PaginaGrupo / PaginasGrupo / FechaImpresion, 3 the field of {Suma(View.Field)},
// 4 the field of {View.Field}.
const QRegularExpression& BandTokens();
// The field references of a band text: {View.Field} and {Suma(View.Field)},
// as written without the braces.
QStringList TextFields(const QString& text);

// Reads a definition file. Throws runtime::Error "No se encuentra el reporte
// <path>" or "El archivo <path> no es un reporte válido: <detalle>".
ReportDefinition LoadDefinition(const QString& path);
// The definition held in a JSON object (path names the file in messages).
ReportDefinition DefinitionFromJson(const QJsonObject& o, const QString& path);
QJsonObject DefinitionToJson(const ReportDefinition& d);

// Raises "El archivo <path> no es un reporte válido: <detalle>".
[[noreturn]] void InvalidReport(const QString& path, const QString& detail);
// The JSON document of a report file, definition or saved report; the same
// two errors as LoadDefinition when it is missing or not JSON.
QJsonDocument ReadReportJson(const QString& path);

}  // namespace report
