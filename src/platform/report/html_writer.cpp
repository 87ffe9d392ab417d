#include "html_writer.h"

#include "page_plan.h"
#include "report_error.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace report {

namespace {

QString AlignCss(Qt::Alignment a) {
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    return QStringLiteral("left");
}

QString ImageTag(const PlacedImage& im, double dpi) {
    const double mmW = im.box.width() * 25.4 / dpi, mmH = im.box.height() * 25.4 / dpi;
    return QStringLiteral("<img src=\"data:%1;base64,%2\" style=\"width:%3mm;height:%4mm;object-fit:contain\" alt=\"\">")
        .arg(ImageMimeType(im.bytes), QString::fromLatin1(im.bytes.toBase64()))
        .arg(mmW, 0, 'f', 1)
        .arg(mmH, 0, 'f', 1);
}

// The texts and images of one column (or share) of a block, lines joined.
struct Cell {
    QStringList lines;
    QStringList images;
    Qt::Alignment align = Qt::AlignLeft;
    QString Html() const {
        QStringList escaped;
        for (const QString& l : lines) escaped << l.toHtmlEscaped();
        return images.join(QString()) + escaped.join(QStringLiteral("<br>"));
    }
};

QVector<Cell> Cells(const PlanBlock& b, int count, int page, int pages, double dpi) {
    QVector<Cell> cells(count);
    for (const PlacedText& t : b.texts) {
        if (t.column < 0 || t.column >= count) continue;
        cells[t.column].lines << (t.pageTokens ? ExpandPageTokens(t.text, page, pages) : t.text);
        cells[t.column].align = t.align;
    }
    for (const PlacedImage& im : b.images)
        if (im.column >= 0 && im.column < count) cells[im.column].images << ImageTag(im, dpi);
    return cells;
}

}  // namespace

void WriteHtml(const PreparedReport& r, const QString& path) {
    // The plan of the PDF: the same resolution, the same pages.
    QBuffer scratch;
    scratch.open(QIODevice::WriteOnly);
    QPdfWriter metrics(&scratch);
    metrics.setResolution(600);
    const PagePlan plan = LayOut(r, &metrics);

    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"es-AR\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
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
    const int pages = plan.PageCount();
    for (int p = 0; p < pages; ++p) {
        html += QStringLiteral("<div class=\"pagina\">\n");
        bool inTable = false;
        for (const PlanBlock& b : plan.pages[p].blocks) {
            const bool tabular = b.kind != PlanBlock::Band;
            if (inTable && (!tabular || b.kind == PlanBlock::Captions || b.kind == PlanBlock::SubCaptions)) {
                html += QStringLiteral("</table>\n");
                inTable = false;
            }
            if (!tabular) {
                int shares = 1;
                for (const PlacedText& t : b.texts) shares = std::max(shares, t.column + 1);
                for (const PlacedImage& im : b.images) shares = std::max(shares, im.column + 1);
                html += QStringLiteral("<div class=\"fila\">");
                for (const Cell& c : Cells(b, shares, p + 1, pages, plan.dpi))
                    html += QStringLiteral("<div style=\"text-align:%1\">%2</div>").arg(AlignCss(c.align), c.Html());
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
            for (const Cell& c : Cells(b, b.columns, p + 1, pages, plan.dpi))
                html += QStringLiteral("<%1 style=\"text-align:%2\">%3</%1>").arg(tag, AlignCss(c.align), c.Html());
            html += QStringLiteral("</tr>\n");
        }
        if (inTable) html += QStringLiteral("</table>\n");
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");

    QSaveFile f(path);
    if (path.trimmed().isEmpty() || !f.open(QIODevice::WriteOnly)) NotWritten(path);
    f.write(html.toUtf8());
    if (!f.commit()) NotWritten(path);
}

}  // namespace report
