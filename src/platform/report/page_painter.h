// The one page painter of every destination (preview, printer, PDF): it
// paints the page plan, text at the places the layout pass chose, images
// scaled into their boxes, the rule under the captions and above the foot.
#pragma once

#include "page_plan.h"

class QPagedPaintDevice;
class QPainter;

namespace report {

class PagePainter {
public:
    // Lays the report out for the device (its resolution) and sets the
    // device's page layout to the plan's paper. Throws runtime::Error when
    // the report cannot be laid out: nothing has been painted then.
    PagePainter(const PreparedReport& report, QPagedPaintDevice* device);
    int PageCount() const { return plan_.PageCount(); }
    int RowsPerPage() const { return plan_.rowsPerPage; }
    const PagePlan& Plan() const { return plan_; }
    // Paints every page on the device, a new page between them. False when
    // the device cannot be painted on.
    bool PaintAll();

private:
    void paintPage(QPainter& p, int page);

    const PreparedReport& r_;
    QPagedPaintDevice* device_;
    PagePlan plan_;
};

}  // namespace report
