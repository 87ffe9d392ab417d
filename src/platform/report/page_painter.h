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
    const PreparedReport& r_;
    QPagedPaintDevice* device_;
    PagePlan plan_;
};

// Lays the report out and paints it a page at a time (the memory of one
// page whatever its length). False when the device cannot be painted on.
// Throws as LayOut, possibly after pages were painted: a file is to be
// written whole or not at all.
bool PaintPages(const PreparedReport& report, QPagedPaintDevice* device);

}  // namespace report
