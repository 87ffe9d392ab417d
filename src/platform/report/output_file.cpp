/*
 * Shared ground for the file outputs: writing with failures raised as errors, laying out, and
 * regrouping blocks. Layout is measured against a PDF writer backed by a memory buffer, so page
 * breaks follow PDF metrics. BlockCells and BlockWidth turn placed items back into columns.
 */
#include "output_file.h"

#include "report_error.h"

#include "platform/runtime/text_files.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>

namespace report {

void WriteOutputFile(const QString& path, const QByteArray& bytes) {
    if (path.trimmed().isEmpty() || !runtime::WriteFileSafely(path, bytes)) NotWritten(path);
}

void WriteOutputFile(const QString& path, const std::function<bool(QIODevice& out)>& write) {
    if (path.trimmed().isEmpty() || !runtime::WriteFileSafely(path, write)) NotWritten(path);
}

namespace {

// Runs `layOut` with the metrics of a PDF writer that writes nothing.
template <typename F>
auto WithPdfMetrics(F&& layOut) {
    // Declared before the writer so that it is destroyed after it.
    QBuffer scratch;
    scratch.open(QIODevice::WriteOnly);
    QPdfWriter metrics(&scratch);
    // Must precede layOut, which measures with this resolution.
    metrics.setResolution(kDeviceDpi);
    return layOut(&metrics);
}

}  // namespace

PagePlan FilePlan(const PreparedReport& r) {
    return WithPdfMetrics([&](QPaintDevice* metrics) { return LayOut(r, metrics); });
}

void FilePages(const PreparedReport& r, const PageSink& sink) {
    WithPdfMetrics([&](QPaintDevice* metrics) { LayOutPages(r, metrics, sink); });
}

// The cells point into b.images, so the block must outlive them. Items outside the range are
// dropped, and a column's last text sets its alignment.
QVector<BlockCell> BlockCells(const PlanBlock& b, int count) {
    QVector<BlockCell> cells(count);
    for (const PlacedText& t : b.texts) {
        if (t.column < 0 || t.column >= count) continue;
        cells[t.column].lines << t.text;
        cells[t.column].align = t.align;
    }
    for (const PlacedImage& im : b.images)
        if (im.column >= 0 && im.column < count) cells[im.column].images << &im;
    return cells;
}

// A band with texts in columns 0 and 2 has 3 shares; an empty one has 1.
int BlockWidth(const PlanBlock& b) {
    if (b.kind != PlanBlock::Band) return b.columns;
    int shares = 1;
    for (const PlacedText& t : b.texts) shares = std::max(shares, t.column + 1);
    for (const PlacedImage& im : b.images) shares = std::max(shares, im.column + 1);
    return shares;
}

}  // namespace report
