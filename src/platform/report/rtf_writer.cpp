/*
 * Turns the laid-out page plan into one RTF document in memory, then hands the bytes to
 * WriteOutputFile in a single call. WriteRtf computes the plan and RtfWriter walks its pages block
 * by block: a band block of one cell becomes a paragraph, any other block a table row of its own.
 * Cell edges learned from one block are kept for later ones, so the blocks have to be written in
 * plan order.
 */
#include "rtf_writer.h"

#include "output_file.h"

#include "platform/runtime/text_files.h"

#include <QHash>
#include <QPair>
#include <cmath>

namespace report {

namespace {

// A twip is 1/1440 inch, the unit of RTF measures: 300 device units at 600 dpi are half an inch,
// so 720. TwipsOfMm does the same from millimetres: 20 mm give 1134.
int Twips(double deviceUnits, double dpi) { return int(std::lround(deviceUnits * 1440.0 / dpi)); }
int TwipsOfMm(double mm) { return int(std::lround(mm * 1440.0 / 25.4)); }

// A text as RTF: the control characters escaped, ASCII as it is, the rest
// as its Windows-1252 byte or, lacking one, as \u with "?" for old readers.
QByteArray Escape(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            // The blank ends the control word and is not printed; without it a letter that follows
            // would be read as part of the word.
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7f) {
            // A line break inside the text also lands here and becomes a blank; the breaks between
            // a cell's lines are written by CellBody.
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else {
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const QString piece = pair ? text.mid(i, 2) : QString(c);
            const QByteArray cp = runtime::ToCp1252(piece);
            // The code page's byte only when it reads back as the character
            // (no "?" nor a look-alike for one it lacks).
            if (!pair && cp.size() == 1 && runtime::FromCp1252(cp) == piece) {
                out += QByteArrayLiteral("\\'") + QByteArray::number(uchar(cp[0]), 16).rightJustified(2, '0');
            } else {
                for (const QChar unit : piece) out += "\\u" + QByteArray::number(qint16(unit.unicode())) + '?';
            }
            // Skips the low half of the pair, which was written together with the high one.
            if (pair) ++i;
        }
    }
    return out;
}

// Alignments other than right and horizontal centre, justified among them, come out as left.
QByteArray AlignWord(Qt::Alignment a) {
    if (a & Qt::AlignRight) return "\\qr";
    if (a & Qt::AlignHCenter) return "\\qc";
    return "\\ql";
}

// Embeds the image's own bytes as hex, without encoding them again, so whatever is not PNG is
// declared as JPEG. \picw and \pich give the size in pixels, while the two goal words give the
// printed size from the box in the plan.
QByteArray Picture(const PlacedImage& im, double dpi) {
    const bool png = ImageMimeType(im.bytes) == u"image/png";
    return QByteArrayLiteral("{\\pict") + (png ? "\\pngblip" : "\\jpegblip") + "\\picw" +
           QByteArray::number(im.image.width()) + "\\pich" + QByteArray::number(im.image.height()) + "\\picwgoal" +
           QByteArray::number(Twips(im.box.width(), dpi)) + "\\pichgoal" + QByteArray::number(Twips(im.box.height(), dpi)) +
           ' ' + im.bytes.toHex() + '}';
}

class RtfWriter {
public:
    RtfWriter(const PreparedReport& r, const PagePlan& plan) : r_(r), plan_(plan) {}

    // Appends to out_, so a writer serves for one run. The paper size comes in points, 20 twips
    // each: a width of 595 points is written as 11900.
    QByteArray Run() {
        const QSizeF paper = plan_.pageLayout.fullRectPoints().size();
        const ReportDefinition& d = r_.definition;
        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu Sans;}}\n";
        out_ += "{\\info{\\title " + Escape(d.title) + "}}\n";
        out_ += "\\paperw" + QByteArray::number(std::lround(paper.width() * 20)) + "\\paperh" +
                QByteArray::number(std::lround(paper.height() * 20)) + "\\margl" +
                QByteArray::number(TwipsOfMm(d.marginLeft)) + "\\margr" + QByteArray::number(TwipsOfMm(d.marginRight)) +
                "\\margt" + QByteArray::number(TwipsOfMm(d.marginTop)) + "\\margb" +
                QByteArray::number(TwipsOfMm(d.marginBottom)) + (d.landscape ? "\\landscape" : "") + "\n";
        const int pages = plan_.PageCount();
        for (int p = 0; p < pages; ++p) {
            // Written before each page but the first, so no blank page follows the last one.
            if (p > 0) out_ += "\\page\n";
            for (const PlanBlock& b : plan_.pages[p].blocks) Block(b);
        }
        out_ += "}\n";
        return out_;
    }

private:
    // A cell's lines in its first text's font, then its pictures.
    QByteArray CellBody(const PlanBlock& b, int column, const BlockCell& c) {
        QByteArray body;
        for (const PlacedText& t : b.texts)
            if (t.column == column) {
                // \fs counts half points: a 9 point font gives \fs18. A column without texts gets
                // no font words and keeps the defaults set by \plain.
                const QFont& f = plan_.fonts.value(t.font);
                body += "\\fs" + QByteArray::number(std::lround(f.pointSizeF() * 2)) + (f.bold() ? "\\b " : "\\b0 ");
                break;
            }
        for (const PlacedImage* im : c.images) body += Picture(*im, plan_.dpi);
        // \line breaks within the paragraph; \par here would start a new one in the middle of the
        // cell.
        for (int i = 0; i < c.lines.size(); ++i) body += (i ? "\\line " : "") + Escape(c.lines[i]);
        return body;
    }

    // The right edge of each cell, in twips from the left margin: from the
    // boxes of the block's texts and images, else as an earlier block of the
    // same kind had it, else an equal share of the width.
    QVector<int> Edges(const PlanBlock& b, int count) {
        const bool sub = b.kind == PlanBlock::SubCaptions || b.kind == PlanBlock::SubDetail;
        // Captions and detail rows share a key so that their columns line up, and so do the two
        // sub-report kinds. The cell count is part of the key because blocks of the same kind with
        // another number of cells have other edges.
        const auto key = qMakePair(b.kind == PlanBlock::Band ? 0 : sub ? 2 : 1, count);
        // A reference into edges_: what this block teaches stays for later blocks. New entries
        // start at -1, meaning not yet known.
        QVector<int>& known = edges_[key];
        known.resize(count, -1);
        const double pad = b.kind == PlanBlock::Band ? 0 : kPaddingMm * plan_.dpi / 25.4;
        for (const PlacedText& t : b.texts)
            if (t.column >= 0 && t.column < count) known[t.column] = Twips(t.box.right() + pad - plan_.body.left(), plan_.dpi);
        // An image sets an edge only where no text, here or in an earlier block, has given one.
        for (const PlacedImage& im : b.images)
            if (im.column >= 0 && im.column < count && known[im.column] < 0)
                known[im.column] = Twips(im.box.right() + pad - plan_.body.left(), plan_.dpi);
        const int width = Twips(plan_.body.width(), plan_.dpi);
        QVector<int> out(count);
        // With a width of 9000 and three cells of unknown edge, the shares end at 3000, 6000 and
        // 9000.
        for (int c = 0; c < count; ++c) out[c] = known[c] > 0 ? known[c] : width * (c + 1) / count;
        // The \cellx positions of a row must grow from left to right: edges 3000 and 2500 become
        // 3000 and 3001.
        for (int c = 1; c < count; ++c) out[c] = std::max(out[c], out[c - 1] + 1);
        return out;
    }

    void Block(const PlanBlock& b) {
        const int count = BlockWidth(b);
        const QVector<BlockCell> cells = BlockCells(b, count);
        if (b.kind == PlanBlock::Band && count == 1) {
            out_ += "\\pard\\plain\\f0" + AlignWord(cells[0].align) + ' ' + CellBody(b, 0, cells[0]) + "\\par\n";
            return;
        }
        const QVector<int> edges = Edges(b, count);
        const bool captions = b.kind == PlanBlock::Captions || b.kind == PlanBlock::SubCaptions;
        // The row definition, with one \cellx per cell, has to precede the cells' contents. The
        // border words apply to the \cellx that follows them, so they are repeated for each
        // caption cell.
        out_ += "\\trowd\\trgaph57\\trleft0";
        for (int c = 0; c < count; ++c)
            out_ += QByteArray(captions ? "\\clbrdrb\\brdrs\\brdrw10" : "") + "\\cellx" + QByteArray::number(edges[c]);
        out_ += '\n';
        // \pard clears the paragraph's table state, so \intbl is given again in each cell.
        for (int c = 0; c < count; ++c)
            out_ += "\\pard\\plain\\intbl\\f0" + AlignWord(cells[c].align) + ' ' + CellBody(b, c, cells[c]) + "\\cell\n";
        out_ += "\\row\n";
    }

    // References only: the report and the plan must outlive the writer.
    const PreparedReport& r_;
    const PagePlan& plan_;
    QByteArray out_;
    QHash<QPair<int, int>, QVector<int>> edges_;
};

}  // namespace

void WriteRtf(const PreparedReport& r, const QString& path) {
    // The plan comes first, so a layout error is thrown before the output file is touched.
    const PagePlan plan = FilePlan(r);
    WriteOutputFile(path, RtfWriter(r, plan).Run());
}

}  // namespace report
