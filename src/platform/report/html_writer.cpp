/*
 * Turns a laid-out report into a single HTML document. WriteHtml sends the head, then each page as
 * FilePages hands it over, then the closing tags, all inside the callback of WriteOutputFile.
 * PageHtml walks a page's blocks in order and keeps only their structure: bands become flex rows
 * and the other blocks table rows, while text coordinates and fonts are dropped and the browser
 * does the placing.
 */
#include "html_writer.h"

#include "output_file.h"

namespace report {

namespace {

// Right is tested before centre, and anything else, such as justified or a purely vertical flag,
// comes out as left.
QString AlignCss(Qt::Alignment a) {
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    return QStringLiteral("left");
}

QString ImageTag(const PlacedImage& im, double dpi) {
    // The box is in device dots and 25.4 mm make an inch: at 300 dpi, 600 dots become 50.8 mm.
    const double mmW = im.box.width() * 25.4 / dpi, mmH = im.box.height() * 25.4 / dpi;
    return QStringLiteral("<img src=\"data:%1;base64,%2\" style=\"width:%3mm;height:%4mm;object-fit:contain\" alt=\"\">")
        .arg(ImageMimeType(im.bytes), QString::fromLatin1(im.bytes.toBase64()))
        .arg(mmW, 0, 'f', 1)
        .arg(mmH, 0, 'f', 1);
}

// Images go ahead of the text. Lines are escaped before they are joined, so the break stays
// markup: "a<b" and "c" give "a&lt;b<br>c".
QString CellHtml(const BlockCell& c, double dpi) {
    QString out;
    for (const PlacedImage* im : c.images) out += ImageTag(*im, dpi);
    QStringList escaped;
    for (const QString& l : c.lines) escaped << l.toHtmlEscaped();
    return out + escaped.join(QStringLiteral("<br>"));
}

// One page of the plan as HTML: its bands as rows of shares, its captions
// and rows as a table.
QString PageHtml(const PagePlan& plan, const PlanPage& page) {
    QString html = QStringLiteral("<div class=\"pagina\">\n");
    bool inTable = false;
    for (const PlanBlock& b : page.blocks) {
        const bool tabular = b.kind != PlanBlock::Band;
        // A band or a new caption block ends the open table; a caption then starts its own just
        // below. Captions, row, band, row therefore gives two tables.
        if (inTable && (!tabular || b.kind == PlanBlock::Captions || b.kind == PlanBlock::SubCaptions)) {
            html += QStringLiteral("</table>\n");
            inTable = false;
        }
        if (!tabular) {
            html += QStringLiteral("<div class=\"fila\">");
            // Both strings go into one arg call, which substitutes in a single pass, so a "%1"
            // inside a report text stays as it is.
            for (const BlockCell& c : BlockCells(b, BlockWidth(b)))
                html += QStringLiteral("<div style=\"text-align:%1\">%2</div>").arg(AlignCss(c.align), CellHtml(c, plan.dpi));
            html += QStringLiteral("</div>\n");
            continue;
        }
        if (!inTable) {
            html += QStringLiteral("<table>\n");
            inTable = true;
        }
        const bool head = b.kind == PlanBlock::Captions || b.kind == PlanBlock::SubCaptions;
        const QString tag = head ? QStringLiteral("th") : QStringLiteral("td");
        html += QStringLiteral("<tr>");
        for (const BlockCell& c : BlockCells(b, b.columns))
            html += QStringLiteral("<%1 style=\"text-align:%2\">%3</%1>").arg(tag, AlignCss(c.align), CellHtml(c, plan.dpi));
        html += QStringLiteral("</tr>\n");
    }
    if (inTable) html += QStringLiteral("</table>\n");
    return html + QStringLiteral("</div>\n");
}

}  // namespace

void WriteHtml(const PreparedReport& r, const QString& path) {
    // Written a page at a time as the pages are laid out, so a long report
    // costs about one page; the file takes its name only when whole.
    WriteOutputFile(path, [&](QIODevice& out) {
        const QString head =
            QStringLiteral("<!DOCTYPE html>\n<html lang=\"es-AR\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
            r.definition.title.toHtmlEscaped() +
            QStringLiteral("</title>\n<style>\n"
                           "body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; }\n"
                           ".pagina { margin-bottom: 2em; page-break-after: always; }\n"
                           ".fila { display: flex; }\n"
                           ".fila > div { flex: 1; }\n"
                           "table { border-collapse: collapse; width: 100%; }\n"
                           "th { border-bottom: 1px solid black; }\n"
                           "th, td { padding: 0 0.3em; vertical-align: top; }\n"
                           "</style>\n</head>\n<body>\n");
        bool written = out.write(head.toUtf8()) >= 0;
        // The sink cannot stop the layout, so after a failed write the remaining pages are still
        // laid out but skipped. The false returned below makes WriteOutputFile throw.
        FilePages(r, [&](const PagePlan& plan, const PlanPage& page) {
            if (written) written = out.write(PageHtml(plan, page).toUtf8()) >= 0;
        });
        return written && out.write("</body>\n</html>\n") >= 0;
    });
}

}  // namespace report
