#include "page_painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

namespace {

// Paints one page of a plan.
void PaintPage(QPainter& p, const PagePlan& plan, const PlanPage& page) {
    const double dpi = plan.dpi;
    const QPen thin(Qt::black, std::max(1.0, dpi / 200.0));
    const QRectF& body = plan.body;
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
            const QRectF target(im.box.left() + (im.box.width() - size.width()) / 2, im.box.top(), size.width(),
                                size.height());
            p.drawImage(target, im.image);
        }
        if (b.ruleBelow) {
            p.setPen(thin);
            const double y = b.top + b.height - 1 * dpi / 25.4;
            p.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
            p.setPen(Qt::black);
        }
    }
}

}  // namespace

PagePainter::PagePainter(const PreparedReport& report, QPagedPaintDevice* device)
    : r_(report), device_(device), plan_(LayOut(report, device)) {
    device_->setPageLayout(plan_.pageLayout);
}

bool PagePainter::PaintAll() {
    QPainter p;
    if (!p.begin(device_)) return false;
    for (int page = 1; page <= plan_.PageCount(); ++page) {
        if (page > 1) device_->newPage();
        PaintPage(p, plan_, plan_.pages[page - 1]);
    }
    return p.end();
}

bool PaintPages(const PreparedReport& report, QPagedPaintDevice* device) {
    QPainter p;
    bool begun = false, painted = true;
    LayOutPages(report, device, [&](const PagePlan& plan, const PlanPage& page) {
        if (!painted) return;
        if (begun) {
            device->newPage();
        } else {
            device->setPageLayout(plan.pageLayout);
            painted = begun = p.begin(device);
            if (!painted) return;
        }
        PaintPage(p, plan, page);
    });
    return begun && p.end() && painted;
}

}  // namespace report
