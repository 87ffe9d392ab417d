/*
 * Paints laid-out pages on a paged device by two routes. PagePainter lays out the whole report
 * when built and paints the stored plan later, while PaintPages paints each page as the layout
 * yields it. Both feed a PageSequence, which owns the painter, starts it on the first page and
 * must be closed with End to learn whether painting worked.
 */
#include "page_painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

namespace {

// Paints one page of a plan.
void PaintPage(QPainter& p, const PagePlan& plan, const PlanPage& page) {
    const double dpi = plan.dpi;
    // At 300 dpi the pen is 1.5 dots wide; below 200 dpi it is held at one dot.
    const QPen thin(Qt::black, std::max(1.0, dpi / 200.0));
    const QRectF& body = plan.body;
    // Matches no font index, so the first text on each page sets its font; later texts set it only
    // on a change.
    int font = -1;
    p.setPen(Qt::black);
    for (const PlanBlock& b : page.blocks) {
        if (b.ruleAbove) {
            p.setPen(thin);
            const double y = b.top - 1 * dpi / 25.4;
            p.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
            p.setPen(Qt::black);
        }
        for (const PlacedText& t : b.texts) {
            if (t.font != font) {
                font = t.font;
                p.setFont(plan.fonts[font]);
            }
            p.drawText(QPointF(t.x, t.baseline), t.text);
        }
        for (const PlacedImage& im : b.images) {
            // Scaled into its box, keeping its proportions.
            QSizeF size = QSizeF(im.image.size()).scaled(im.box.size(), Qt::KeepAspectRatio);
            // Centred across the box but kept at its top: a square image in a 200 by 100 box is
            // drawn 100 wide, 50 from the left.
            const QRectF target(im.box.left() + (im.box.width() - size.width()) / 2, im.box.top(), size.width(),
                                size.height());
            p.drawImage(target, im.image);
        }
        if (b.ruleBelow) {
            p.setPen(thin);
            // This rule lies 1 mm inside the block's bottom edge, whereas the upper one lies 1 mm
            // outside its top.
            const double y = b.top + b.height - 1 * dpi / 25.4;
            p.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
            p.setPen(Qt::black);
        }
    }
}

// Paints the pages as they come, each on its own paper (a roll's pages
// differ in length).
class PageSequence {
public:
    explicit PageSequence(QPagedPaintDevice* device) : device_(device) {}
    void Paint(const PagePlan& plan, const PlanPage& page) {
        if (!painted_) return;
        // Only a roll's pages change paper; a printer at work may refuse a change.
        if (!device_->pageLayout().isEquivalentTo(page.layout)) device_->setPageLayout(page.layout);
        // Beginning the painter already opens the first page, so newPage is called from the second
        // on; otherwise a blank sheet would lead.
        if (begun_) {
            device_->newPage();
        } else {
            painted_ = begun_ = p_.begin(device_);
            if (!painted_) return;
        }
        PaintPage(p_, plan, page);
    }
    // Also false when no page was ever painted, since the painter never began.
    bool End() { return begun_ && p_.end() && painted_; }

private:
    QPagedPaintDevice* device_;
    QPainter p_;
    bool begun_ = false, painted_ = true;
};

}  // namespace

PagePainter::PagePainter(const PreparedReport& report, QPagedPaintDevice* device)
    : r_(report), device_(device), plan_(LayOut(report, device)) {
    // A plan without pages falls back to the plan's general paper.
    device_->setPageLayout(plan_.pages.isEmpty() ? plan_.pageLayout : plan_.pages.first().layout);
}

bool PagePainter::PaintAll() {
    PageSequence pages(device_);
    for (const PlanPage& page : plan_.pages) pages.Paint(plan_, page);
    return pages.End();
}

bool PaintPages(const PreparedReport& report, QPagedPaintDevice* device) {
    PageSequence pages(device);
    LayOutPages(report, device, [&](const PagePlan& plan, const PlanPage& page) { pages.Paint(plan, page); });
    return pages.End();
}

}  // namespace report
