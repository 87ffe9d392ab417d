// The page plan: a layout pass lays the report's bands, captions, rows and
// sub-reports out on pages (row heights, wrapped texts, images, page and
// group breaks); the painter, the PDF and the file writers all read the
// same plan, whole or (the PDF) a page at a time as it is laid out. A report
// that cannot fit fails here, with a numbered error, before any file takes
// its name.
#pragma once

#include "prepared_report.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class QPaintDevice;

namespace report {

// A text at its place, as it is drawn (page numbers already in).
struct PlacedText {
    QRectF box;             // the cell or share the text belongs to
    double x = 0, baseline = 0;
    QString text;
    int font = 0;           // index into PagePlan::fonts
    Qt::Alignment align = Qt::AlignLeft;
    int column = -1;        // column of a caption or cell; share of a band row
    int numbered = -1;      // while laid out: the band text with page numbers it comes from
};

struct PlacedImage {
    QRectF box;
    QImage image;
    QByteArray bytes;       // as stored, PNG or JPEG
    int column = -1;
};

struct PlanBlock {
    enum Kind { Band, Captions, Detail, SubCaptions, SubDetail };
    Kind kind = Band;
    double top = 0, height = 0;
    QVector<PlacedText> texts;
    QVector<PlacedImage> images;
    bool ruleBelow = false, ruleAbove = false;
    int columns = 0;        // captions and rows: how many columns
    // What the block shows, pointing into the PreparedReport it was laid out
    // from: a band block its row of the band; a row block its row (of the
    // report or of a sub-report), `continued` on every piece after the first
    // of a row cut at a page.
    const BandRow* band = nullptr;
    const Row* row = nullptr;
    bool continued = false;
};

struct PlanPage {
    QVector<PlanBlock> blocks;
    QPageLayout layout;  // its paper: a roll's page is as long as its content
};

// The space between a cell's edge and its text.
constexpr double kPaddingMm = 0.8;
// The resolution every device is laid out at (the PDF, the printer, the
// preview's printer): texts measure alike, so pages break alike everywhere.
constexpr int kDeviceDpi = 600;

struct PagePlan {
    double dpi = 72;
    QPageLayout pageLayout;   // paper, orientation; a roll's: of its last page
    QRectF body;              // inside the margins, device units
    QVector<QFont> fonts;
    QVector<PlanPage> pages;
    int rowsPerPage = 1;      // single-line rows on a page with only the page bands

    int PageCount() const { return int(pages.size()); }
};

// The paper of a definition (a roll gets the width only; its length comes
// from the plan), no device margins: the plan keeps its own.
QPageLayout ReportPageLayout(const ReportDefinition& d);
// The report's fonts: DejaVu Sans at the given size in points.
QFont ReportFont(double points, bool bold = false);
// A cell as the report shows it: es-AR dates and numbers, the column's
// format when it has one (also for a date or number stored as text), texts
// without their surrounding blanks.
QString CellText(const QVariant& value, const ColumnDef& column);
// The widths of texts in a font on a device, as Qt measures and paints
// them: in a font drawn without shaping (ReportFont), a text of characters
// whose advances add up costs a sum of advances kept per character; any
// other goes through Qt's shaping.
class TextMeasure {
public:
    TextMeasure(const QFont& font, QPaintDevice* device);
    double Width(QStringView text) const;
    const QFontMetricsF& Metrics() const { return fm_; }

private:
    QFontMetricsF fm_;
    QRawFont raw_;  // the font itself, without fallbacks; none: every text is shaped
    mutable std::vector<double> advances_;  // by character: its advance, or not asked yet, or shaped
};

// The lines of a text in a width and font: wrapped at words (anywhere in a
// word longer than the width), line breaks kept; or, without `wrap`, one
// line, line breaks as blanks, cut with "…". The layout picks the font and
// the mode by the definition's rule (definition.h).
QStringList TextLines(const QString& text, const TextMeasure& fm, double width, bool wrap);
// A band text without rows as page `page` of `pages` shows it: {@name},
// {FechaImpresion} and the page tokens put in by the layout's own expander
// (the group's page tokens count the job); {View.Field} and sums as written.
QString PageText(const QString& text, const PreparedReport& r, int page, int pages);

// "image/png" or "image/jpeg" by the bytes' signature; empty for anything else.
QString ImageMimeType(const QByteArray& bytes);

// Lays the report out with the fonts of `metrics` (the device that will be
// painted, or one of its resolution). Throws runtime::Error when a part of
// the report cannot fit a page or a cell holds bytes that are no image.
PagePlan LayOut(const PreparedReport& r, QPaintDevice* metrics);

// Receives each page as it is laid out; `plan` holds what the pages share
// (fonts, body, paper: a roll's length is known when its page comes).
using PageSink = std::function<void(const PagePlan& plan, const PlanPage& page)>;

// Lays the report out a page at a time, each page handed to `sink` as it
// ends and then dropped, so a report of any length costs about one page. A
// report with page numbers is kept whole while its pages hold at most
// `keptTexts` placed texts, an image weighing as the texts its memory would
// hold (then settled as LayOut settles it); past that it
// is counted first, without keeping pages, and laid out again for the sink.
// Throws runtime::Error as LayOut, possibly after some pages went out.
constexpr qsizetype kKeptTexts = 50000;  // a few megabytes of pages
void LayOutPages(const PreparedReport& r, QPaintDevice* metrics, const PageSink& sink,
                 qsizetype keptTexts = kKeptTexts);

}  // namespace report
