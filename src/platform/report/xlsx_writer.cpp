#include "xlsx_writer.h"

#include "output_file.h"
#include "report_error.h"
#include "workbook_check.h"

#include "platform/runtime/folders.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <xlsxwriter.h>

namespace report {

namespace {

constexpr double kExact = 9007199254740992.0;  // 2^53: beyond it a sheet's number loses digits
constexpr qsizetype kCellLimit = 32767;         // characters a sheet's cell holds

// The runtime's mask as the sheet's number format: "nn" (minutes) becomes
// "mm", the named masks their digits.
QString SheetMask(const QString& mask) {
    if (mask.compare(u"Standard", Qt::CaseInsensitive) == 0) return QStringLiteral("#,##0.00");
    if (mask.compare(u"Currency", Qt::CaseInsensitive) == 0) return QStringLiteral("\"$ \"#,##0.00");
    QString out = mask;
    return out.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
}

bool IsDateMask(const QString& mask) {
    for (const QChar c : mask)
        if (c.isLetter()) return mask.compare(u"Standard", Qt::CaseInsensitive) != 0 &&
                                 mask.compare(u"Currency", Qt::CaseInsensitive) != 0;
    return false;
}

// A sheet's name from any title: control characters and what no XML text
// holds left out, []:*?/\ as blanks, at most 31 characters (never half a
// surrogate pair), no apostrophe at either end; "Reporte" when nothing is left.
QByteArray SheetName(const QString& title) {
    QString name;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < title.size() && title[i + 1].isLowSurrogate()) {
            name += c;
            name += title[++i];
        } else if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xfffe || u == 0xffff || c.isSurrogate()) {
            continue;
        } else {
            name += QStringView(u"[]:*?/\\").contains(c) ? QChar(u' ') : c;
        }
    }
    for (;;) {
        name = name.trimmed();
        if (name.size() > 31) name.truncate(name[30].isHighSurrogate() ? 30 : 31);
        const qsizetype before = name.size();
        while (name.startsWith(u'\'')) name.remove(0, 1);
        while (name.endsWith(u'\'')) name.chop(1);
        if (name.size() == before && name == name.trimmed()) break;
    }
    return (name.isEmpty() ? QStringLiteral("Reporte") : name).toUtf8();
}

// A text in pieces a cell holds each, their escapes (WorkbookText) counted,
// never splitting a surrogate pair.
QStringList Pieces(const QString& text) {
    if (WorkbookText(text).size() <= kCellLimit) return {text};
    QStringList out;
    for (qsizetype from = 0; from < text.size();) {
        // An escape only adds: the longest piece that fits, by halving.
        const auto fits = [&](qsizetype k) { return WorkbookText(text.mid(from, k)).size() <= kCellLimit; };
        qsizetype lo = 1, hi = std::min(text.size() - from, kCellLimit);
        if (fits(hi)) lo = hi;
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fits(mid)) lo = mid;
            else hi = mid - 1;
        }
        if (lo > 1 && from + lo < text.size() && text[from + lo - 1].isHighSurrogate()) --lo;
        out << text.mid(from, lo);
        from += lo;
    }
    return out;
}

// One cell of the sheet.
struct Cell {
    enum Kind { Empty, Text, Number, Date, Boolean } kind = Empty;
    QString text;
    double number = 0;
    QDateTime when;
    QString mask;
    bool yes = false;
};

Cell TextCell(const QString& text) {
    Cell c;
    if (text.isEmpty()) return c;
    c.kind = Cell::Text;
    c.text = text;
    return c;
}

Cell NumberCell(double d, const QString& mask) {
    Cell c;
    c.kind = Cell::Number;
    c.number = d;
    c.mask = IsDateMask(mask) ? QString() : mask;
    return c;
}

// A date cell in the column's date mask, or the usual one; before 1900 or
// after 9999 the text the report shows.
Cell DateCell(const QDateTime& dt, const QString& mask, const QString& shown) {
    if (!dt.isValid() || dt.date().year() < 1900 || dt.date().year() > 9999) return TextCell(shown);
    Cell c;
    c.kind = Cell::Date;
    c.when = dt;
    c.mask = IsDateMask(mask) ? mask
             : dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                        : QStringLiteral("dd/mm/yyyy hh:mm");
    return c;
}

// A whole number a sheet's number (a double) may not hold exactly.
bool BeyondExact(double d) { return std::fabs(d) > kExact && d == std::trunc(d); }

// A detail or sub-report cell from its value.
Cell ValueCell(const QVariant& v, const ColumnDef& def) {
    if (runtime::IsNull(v)) return {};
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString shown = CellText(v, def);
        const QString t = v.toString().trimmed();
        if (def.format.isEmpty()) return TextCell(shown);
        if (!IsDateMask(def.format)) {
            bool ok = false;
            const double d = runtime::ParseNumber(t, &ok);
            // From 2^53 on, the text's digits may say a number the double does not hold.
            if (ok && std::fabs(d) < kExact) return NumberCell(d, def.format);
            return TextCell(ok ? runtime::Trim(v.toString()) : shown);
        }
        const QDateTime dt = runtime::ParseDateTime(t);
        return dt.isValid() ? DateCell(dt, def.format, shown) : TextCell(shown);
    }
    case QMetaType::Bool: {
        Cell c;
        c.kind = Cell::Boolean;
        c.yes = v.toBool();
        return c;
    }
    case QMetaType::QDate: return DateCell(v.toDate().startOfDay(), def.format, CellText(v, def));
    case QMetaType::QDateTime: return DateCell(v.toDateTime(), def.format, CellText(v, def));
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 n = v.toLongLong();
        if (n > qint64(kExact) || n < -qint64(kExact)) return TextCell(QString::number(n));
        return NumberCell(double(n), def.format);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const quint64 n = v.toULongLong();
        if (n > quint64(kExact)) return TextCell(QString::number(n));
        return NumberCell(double(n), def.format);
    }
    default: break;
    }
    double d = 0;
    if (runtime::NumberOf(v, &d) && std::isfinite(d)) return NumberCell(d, def.format);
    return TextCell(CellText(v, def));
}

// A band share from the text the PDF shows: its element's format of a
// number or a date (the same text written back from it) is that number or
// date; anything else the text.
Cell ShownCell(const QString& text, const QString& mask) {
    if (mask.isEmpty() || text.isEmpty()) return TextCell(text);
    if (IsDateMask(mask)) {
        const QDateTime dt = runtime::ParseDateTime(text);
        if (dt.isValid() && runtime::Format(QVariant(dt), mask) == text) return DateCell(dt, mask, text);
        return TextCell(text);
    }
    bool ok = false;
    double d = runtime::ParseNumber(text, &ok);
    if (!ok && text.size() > 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        d = -runtime::ParseNumber(text.mid(1, text.size() - 2), &ok);  // a negative section in brackets
    }
    if (ok && std::isfinite(d) && !BeyondExact(d) && runtime::Format(d, mask) == text) return NumberCell(d, mask);
    return TextCell(text);
}

class Sheet {
public:
    Sheet(const PreparedReport& r, const PagePlan& plan, lxw_workbook* book) : r_(r), plan_(plan), book_(book) {
        sheet_ = workbook_add_worksheet(book_, SheetName(r.definition.title).constData());
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
    }

    bool Fill() {
        if (!sheet_ || !Widths()) return false;
        const ReportDefinition& d = r_.definition;
        const int pages = plan_.PageCount();
        QVector<const PlanBlock*> foot;
        PlanBlock::Kind last = PlanBlock::Band;
        for (int p = 0; p < pages; ++p) {
            const QVector<PlanBlock>& blocks = plan_.pages[p].blocks;
            const bool opens = p == 0 || std::any_of(blocks.cbegin(), blocks.cend(),
                                                     [&](const PlanBlock& b) { return OpensPart(b); });
            if (opens) {
                for (const PlanBlock* b : foot)
                    if (!PutBand(*b)) return false;
                for (const PlanBlock& b : blocks)
                    if (In(b.band, d.header) && !PutBand(b)) return false;
            }
            foot.clear();
            for (const PlanBlock& b : blocks) {
                if (In(b.band, d.footer)) {
                    foot << &b;
                    continue;
                }
                if (In(b.band, d.header)) continue;
                bool ok = true;
                switch (b.kind) {
                case PlanBlock::Band: ok = PutBand(b); break;
                case PlanBlock::Captions:
                    // Right after rows: the captions again at the top of a page.
                    if (last != PlanBlock::Detail && last != PlanBlock::SubDetail) ok = PutShown(b, bold_);
                    break;
                case PlanBlock::SubCaptions: ok = PutShown(b, bold_); break;
                case PlanBlock::Detail:
                case PlanBlock::SubDetail:
                    if (!b.continued) ok = Values(b);
                    break;
                }
                if (!ok) return false;
                last = b.kind;
            }
        }
        for (const PlanBlock* b : foot)
            if (!PutBand(*b)) return false;
        return true;
    }

private:
    // Whether `row` is one of the rows of `band` (found by its place, never
    // read through: a block of another definition finds nothing).
    static bool In(const BandRow* row, const Band& band) {
        if (!row) return false;
        for (const BandRow& r : band)
            if (&r == row) return true;
        return false;
    }

    // The element of a band row by its share, when the row is one of the
    // report's own bands.
    const TextLine* Element(const BandRow* row, int share) const {
        const ReportDefinition& d = r_.definition;
        QList<const Band*> bands = {&d.header, &d.footer, &d.reportHeader, &d.reportFooter};
        for (const GroupDef& g : d.groups) bands << &g.head << &g.foot;
        for (const Band* band : bands)
            if (In(row, *band)) return share < row->size() ? &(*row)[share] : nullptr;
        return nullptr;
    }

    // A head band of a group with a page break: a new part (voucher) begins.
    bool OpensPart(const PlanBlock& b) const {
        for (const GroupDef& g : r_.definition.groups)
            if (g.newPage && In(b.band, g.head)) return true;
        return false;
    }

    // Each sheet column as wide as the widest report or sub-report column there.
    bool Widths() {
        QVector<int> twips;
        auto take = [&](const QList<ColumnDef>& columns) {
            for (int c = 0; c < columns.size(); ++c) {
                if (twips.size() <= c) twips << 0;
                twips[c] = std::max(twips[c], columns[c].width);
            }
        };
        take(r_.definition.columns);
        for (const SubreportDef& s : r_.definition.subreports) take(s.columns);
        for (int c = 0; c < twips.size() && c < LXW_COL_MAX; ++c)
            // Twips to the sheet's width in characters (about 7 pixels each).
            if (worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), std::max(2.0, twips[c] / 15.0 / 7.0),
                                     nullptr) != LXW_NO_ERROR)
                return false;
        return true;
    }

    // Takes `height` sheet rows from the next free one.
    lxw_row_t Take(int height) {
        if (qint64(next_) + height > LXW_ROW_MAX)
            Fail(err::NoEntraEnPagina,
                 QStringLiteral("El reporte %1 no entra en una hoja de cálculo: pasa de %2 filas")
                     .arg(r_.name, runtime::FormatNumber(LXW_ROW_MAX, 0)));
        const lxw_row_t row = next_;
        next_ += lxw_row_t(height);
        return row;
    }

    // Cells in one sheet row; a text too long for one cell goes on below.
    bool Put(const QVector<Cell>& cells, lxw_format* format = nullptr) {
        QVector<QStringList> pieces(cells.size());
        int height = 1;
        for (int c = 0; c < cells.size(); ++c)
            if (cells[c].kind == Cell::Text) {
                pieces[c] = Pieces(cells[c].text);
                height = std::max(height, int(pieces[c].size()));
            }
        const lxw_row_t row = Take(height);
        for (int c = 0; c < cells.size() && c < LXW_COL_MAX; ++c) {
            const Cell& cell = cells[c];
            const lxw_col_t col = lxw_col_t(c);
            lxw_error e = LXW_NO_ERROR;
            switch (cell.kind) {
            case Cell::Empty: break;
            case Cell::Text:
                for (int k = 0; k < pieces[c].size() && e == LXW_NO_ERROR; ++k)
                    e = worksheet_write_string(sheet_, row + lxw_row_t(k), col,
                                               WorkbookText(pieces[c][k]).toUtf8().constData(), format);
                break;
            case Cell::Number: e = worksheet_write_number(sheet_, row, col, cell.number, Format(cell.mask)); break;
            case Cell::Boolean: e = worksheet_write_boolean(sheet_, row, col, cell.yes, format); break;
            case Cell::Date: {
                const QDate day = cell.when.date();
                const QTime time = cell.when.time();
                lxw_datetime when = {day.year(), day.month(), day.day(), time.hour(), time.minute(),
                                     time.second() + time.msec() / 1000.0};
                e = worksheet_write_datetime(sheet_, row, col, &when, Format(cell.mask));
                break;
            }
            }
            if (e != LXW_NO_ERROR) return false;
        }
        last_ = row;
        return true;
    }

    lxw_format* Format(const QString& mask) {
        if (mask.isEmpty()) return nullptr;
        if (lxw_format* f = formats_.value(mask)) return f;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, SheetMask(mask).toUtf8().constData());
        formats_.insert(mask, f);
        return f;
    }

    // The image scaled to its size in mm (at 96 pixels an inch), in the row
    // just written.
    bool Picture(lxw_col_t col, const QByteArray& bytes, double widthMm, double heightMm) {
        const QImage image = QImage::fromData(bytes);
        if (image.isNull() || widthMm <= 0 || heightMm <= 0) return true;
        lxw_image_options options = {};
        options.x_scale = widthMm / 25.4 * 96.0 / image.width();
        options.y_scale = heightMm / 25.4 * 96.0 / image.height();
        rowHeight_ = std::max(rowHeight_, heightMm / 25.4 * 72.0);
        if (worksheet_set_row(sheet_, last_, rowHeight_, nullptr) != LXW_NO_ERROR) return false;
        return worksheet_insert_image_buffer_opt(sheet_, last_, col, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                 size_t(bytes.size()), &options) == LXW_NO_ERROR;
    }

    // The shares' texts (page numbers already in), each typed by its element.
    bool PutBand(const PlanBlock& b) {
        const QVector<BlockCell> shares = BlockCells(b, BlockWidth(b));
        QVector<Cell> cells;
        for (int i = 0; i < shares.size(); ++i) {
            const TextLine* element = Element(b.band, i);
            cells << ShownCell(shares[i].lines.join(u' '), element ? element->format : QString());
        }
        rowHeight_ = 0;
        if (!Put(cells)) return false;
        for (const PlacedImage& im : b.images)
            if (!Picture(lxw_col_t(im.column), im.bytes, im.box.width() * 25.4 / plan_.dpi,
                         im.box.height() * 25.4 / plan_.dpi))
                return false;
        return true;
    }

    // The texts of a block's cells as shown, in `format` (captions bold).
    bool PutShown(const PlanBlock& b, lxw_format* format) {
        QVector<Cell> cells;
        for (const BlockCell& c : BlockCells(b, b.columns))
            cells << TextCell(c.lines.join(u' '));
        rowHeight_ = 0;
        return Put(cells, format);
    }

    // The row a block shows: its values, by the columns of the report or of
    // its sub-report.
    bool Values(const PlanBlock& b) {
        const std::less<const report::Row*> before;
        const auto within = [&](const QVector<report::Row>& rows) {
            return !rows.isEmpty() && !before(b.row, rows.constData()) && before(b.row, rows.constData() + rows.size());
        };
        const QList<ColumnDef>* columns = nullptr;
        const report::Row* row = nullptr;
        if (within(r_.rows)) {
            columns = &r_.definition.columns;
            row = &r_.rows[b.row - r_.rows.constData()];
        }
        for (const PreparedSubreport& s : r_.subreports)
            if (!row && within(s.rows))
                if (const SubreportDef* def = r_.definition.Subreport(s.name)) {
                    columns = &def->columns;
                    row = &s.rows[b.row - s.rows.constData()];
                }
        if (!row) return PutShown(b, nullptr);  // a block of no row of this report: its texts as shown
        QVector<Cell> cells;
        for (int c = 0; c < columns->size(); ++c)
            cells << ((*columns)[c].image.IsSet() ? Cell() : ValueCell(row->value(c), (*columns)[c]));
        rowHeight_ = 0;
        if (!Put(cells)) return false;
        for (int c = 0; c < columns->size(); ++c) {
            const ColumnDef& def = (*columns)[c];
            if (def.image.IsSet() && !Picture(lxw_col_t(c), row->value(c).toByteArray(), def.image.width, def.image.height))
                return false;
        }
        return true;
    }

    const PreparedReport& r_;
    const PagePlan& plan_;
    lxw_workbook* book_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    lxw_row_t next_ = 0, last_ = 0;
    double rowHeight_ = 0;
};

}  // namespace

void WriteXlsx(const PreparedReport& r, const QString& path) {
    if (path.trimmed().isEmpty()) NotWritten(path);
    // Laid out first: what the PDF of the report refuses, the sheet refuses too.
    const PagePlan plan = FilePlan(r);
    // The library writes a file of its own: in the private temporary folder,
    // with its scratch files; the workbook is read back from there and goes
    // to its name through the one safe writer.
    QString reason;
    const QString folder = runtime::PrivateTempFolder(&reason);
    QTemporaryFile scratch(folder + QStringLiteral("libro-XXXXXX.xlsx"));
    if (!scratch.open()) NotWritten(path);
    scratch.close();
    const QByteArray tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options = {};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(scratch.fileName()).constData(), &options);
    if (!book) NotWritten(path);
    bool filled = false;
    try {
        filled = Sheet(r, plan, book).Fill();
    } catch (...) {
        workbook_close(book);
        throw;
    }
    const lxw_error closed = workbook_close(book);
    if (!filled || closed != LXW_NO_ERROR) NotWritten(path);
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly)) NotWritten(path);
    const QByteArray bytes = CarriageReturnsAsReferences(written.readAll());
    written.close();
    if (!WholeWorkbook(bytes)) NotWritten(path);
    WriteOutputFile(path, bytes);
}

}  // namespace report
