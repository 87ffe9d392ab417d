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
    bool sheetMask = false;  // the mask is the sheet's number format as it stands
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

// The number a band share shows beside its words ("Total Almacén: 1.233,00"
// from "Total {T.Rubro}: {Suma(T.Importe)}"): the element's one sum, else
// its one field, in the element's number format (a sum without one as the
// report prints it). A number cell whose format writes the words around it,
// so the sheet shows the same text and holds the number; the text when the
// share shows anything else.
Cell LabelledNumberCell(const QString& shown, const TextLine& element) {
    if (IsDateMask(element.format) || shown.contains(u'"')) return TextCell(shown);
    // The template as a pattern: its words as written, each other token any
    // text, the number token a number.
    QString pattern = QStringLiteral("^");
    int sums = 0, fields = 0;
    for (auto it = BandTokens().globalMatch(element.text); it.hasNext();) {
        const auto m = it.next();
        sums += m.capturedLength(3) ? 1 : 0;
        fields += m.capturedLength(4) ? 1 : 0;
    }
    const int numberGroup = sums == 1 ? 3 : fields == 1 && !element.format.isEmpty() ? 4 : 0;
    if (!numberGroup) return TextCell(shown);
    qsizetype last = 0;
    for (auto it = BandTokens().globalMatch(element.text); it.hasNext();) {
        const auto m = it.next();
        pattern += QRegularExpression::escape(element.text.mid(last, m.capturedStart() - last));
        pattern += m.capturedLength(numberGroup) ? QStringLiteral("(-?\\(?[0-9][0-9.,]*\\)?)") : QStringLiteral(".*?");
        last = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(element.text.mid(last)) + u'$';
    // Wrapped lines come joined by a blank: any run of blanks stands for one.
    pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(shown);
    if (!m.hasMatch()) return TextCell(shown);
    const QString number = m.captured(1);
    const bool bracketed = number.startsWith(u'(') && number.endsWith(u')');
    bool ok = false;
    double d = runtime::ParseNumber(bracketed ? number.mid(1, number.size() - 2) : number, &ok);
    if (bracketed) d = -d;
    if (!ok || !std::isfinite(d) || BeyondExact(d)) return TextCell(shown);
    const QString mask = element.format.isEmpty() ? QStringLiteral("#,##0.00") : element.format;
    const QString again = element.format.isEmpty() ? runtime::FormatNumber(d, 2) : runtime::Format(d, element.format);
    if (again != number) return TextCell(shown);
    const QString before = shown.left(m.capturedStart(1)), after = shown.mid(m.capturedEnd(1));
    if (before.isEmpty() && after.isEmpty()) return NumberCell(d, mask);
    QStringList sections = SheetMask(mask).split(u';');
    for (QString& section : sections) {
        if (section.contains(u'"')) return TextCell(shown);
        section = (before.isEmpty() ? QString() : u'"' + before + u'"') + section +
                  (after.isEmpty() ? QString() : u'"' + after + u'"');
    }
    Cell c = NumberCell(d, QString());
    c.mask = sections.join(u';');
    c.sheetMask = true;
    return c;
}

class Sheet {
public:
    Sheet(const PreparedReport& r, lxw_workbook* book) : r_(r), book_(book) {
        sheet_ = workbook_add_worksheet(book_, SheetName(r.definition.title).constData());
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        ok_ = sheet_ && Widths();
    }

    // The next page of the plan, as it is laid out.
    void Page(const PagePlan& plan, const PlanPage& page) {
        if (!ok_) return;
        dpi_ = plan.dpi;
        ok_ = Fill(page);
    }

    // After the last page: the last part's foot. False when a cell could
    // not be written.
    bool End() {
        for (const PlanBlock& b : foot_)
            if (ok_) ok_ = PutBand(b);
        return ok_;
    }

private:
    bool Fill(const PlanPage& page) {
        const ReportDefinition& d = r_.definition;
        const QVector<PlanBlock>& blocks = page.blocks;
        const bool opens = first_ || std::any_of(blocks.cbegin(), blocks.cend(), [&](const PlanBlock& b) { return OpensPart(b); });
        first_ = false;
        if (opens) {
            for (const PlanBlock& b : foot_)
                if (!PutBand(b)) return false;
            for (const PlanBlock& b : blocks)
                if (In(b.band, d.header) && !PutBand(b)) return false;
        }
        foot_.clear();
        for (const PlanBlock& b : blocks) {
            if (In(b.band, d.footer)) {
                foot_ << b;
                continue;
            }
            if (In(b.band, d.header)) continue;
            bool ok = true;
            switch (b.kind) {
            case PlanBlock::Band: ok = PutBand(b); break;
            case PlanBlock::Captions:
                // Right after rows: the captions again at the top of a page.
                if (lastKind_ != PlanBlock::Detail && lastKind_ != PlanBlock::SubDetail) ok = PutShown(b, bold_);
                break;
            case PlanBlock::SubCaptions: ok = PutShown(b, bold_); break;
            case PlanBlock::Detail:
            case PlanBlock::SubDetail:
                if (!b.continued) ok = Values(b);
                break;
            }
            if (!ok) return false;
            lastKind_ = b.kind;
        }
        return true;
    }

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

    // Cells in one sheet row, `points` high when given; a text too long for
    // one cell goes on below. Written row by row: the sheet keeps only the
    // row being written (constant memory), so nothing goes back up.
    bool Put(const QVector<Cell>& cells, lxw_format* format = nullptr, double points = 0) {
        QVector<QStringList> pieces(cells.size());
        int height = 1;
        for (int c = 0; c < cells.size(); ++c)
            if (cells[c].kind == Cell::Text) {
                pieces[c] = Pieces(cells[c].text);
                height = std::max(height, int(pieces[c].size()));
            }
        const lxw_row_t row = Take(height);
        if (points > 0 && worksheet_set_row(sheet_, row, points, nullptr) != LXW_NO_ERROR) return false;
        for (int c = 0; c < cells.size() && c < LXW_COL_MAX; ++c) {
            const Cell& cell = cells[c];
            const lxw_col_t col = lxw_col_t(c);
            lxw_error e = LXW_NO_ERROR;
            switch (cell.kind) {
            case Cell::Empty: break;
            case Cell::Text:
                e = worksheet_write_string(sheet_, row, col, WorkbookText(pieces[c][0]).toUtf8().constData(), format);
                break;
            case Cell::Number:
                e = worksheet_write_number(sheet_, row, col, cell.number, Format(cell.mask, cell.sheetMask));
                break;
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
        for (int k = 1; k < height; ++k)
            for (int c = 0; c < cells.size() && c < LXW_COL_MAX; ++c)
                if (k < pieces[c].size() &&
                    worksheet_write_string(sheet_, row + lxw_row_t(k), lxw_col_t(c),
                                           WorkbookText(pieces[c][k]).toUtf8().constData(), format) != LXW_NO_ERROR)
                    return false;
        last_ = row;
        return true;
    }

    lxw_format* Format(const QString& mask, bool asSheet = false) {
        if (mask.isEmpty()) return nullptr;
        const QString sheetMask = asSheet ? mask : SheetMask(mask);
        if (lxw_format* f = formats_.value(sheetMask)) return f;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, sheetMask.toUtf8().constData());
        formats_.insert(sheetMask, f);
        return f;
    }

    // How high a sheet row is for an image of `heightMm` (none for no image).
    static double PicturePoints(const QImage& image, double heightMm) {
        return image.isNull() || heightMm <= 0 ? 0.0 : heightMm / 25.4 * 72.0;
    }

    // The image scaled to its size in mm (at 96 pixels an inch), in the row
    // just written (made high enough by Put).
    bool Picture(lxw_col_t col, const QByteArray& bytes, const QImage& image, double widthMm, double heightMm) {
        if (image.isNull() || widthMm <= 0 || heightMm <= 0) return true;
        lxw_image_options options = {};
        options.x_scale = widthMm / 25.4 * 96.0 / image.width();
        options.y_scale = heightMm / 25.4 * 96.0 / image.height();
        return worksheet_insert_image_buffer_opt(sheet_, last_, col, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                 size_t(bytes.size()), &options) == LXW_NO_ERROR;
    }

    // The shares' texts (page numbers already in), each typed by its element.
    bool PutBand(const PlanBlock& b) {
        const QVector<BlockCell> shares = BlockCells(b, BlockWidth(b));
        QVector<Cell> cells;
        for (int i = 0; i < shares.size(); ++i) {
            const TextLine* element = Element(b.band, i);
            const QString shown = shares[i].lines.join(u' ');
            Cell cell = ShownCell(shown, element ? element->format : QString());
            if (cell.kind == Cell::Text && element) cell = LabelledNumberCell(shown, *element);
            cells << cell;
        }
        double points = 0;
        for (const PlacedImage& im : b.images) points = std::max(points, PicturePoints(im.image, im.box.height() * 25.4 / dpi_));
        if (!Put(cells, nullptr, points)) return false;
        for (const PlacedImage& im : b.images)
            if (!Picture(lxw_col_t(im.column), im.bytes, im.image, im.box.width() * 25.4 / dpi_,
                         im.box.height() * 25.4 / dpi_))
                return false;
        return true;
    }

    // The texts of a block's cells as shown, in `format` (captions bold).
    bool PutShown(const PlanBlock& b, lxw_format* format) {
        QVector<Cell> cells;
        for (const BlockCell& c : BlockCells(b, b.columns))
            cells << TextCell(c.lines.join(u' '));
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
        QVector<QImage> images(columns->size());
        double points = 0;
        for (int c = 0; c < columns->size(); ++c) {
            const ColumnDef& def = (*columns)[c];
            if (!def.image.IsSet()) continue;
            images[c] = QImage::fromData(row->value(c).toByteArray());
            points = std::max(points, PicturePoints(images[c], def.image.height));
        }
        if (!Put(cells, nullptr, points)) return false;
        for (int c = 0; c < columns->size(); ++c) {
            const ColumnDef& def = (*columns)[c];
            if (def.image.IsSet() &&
                !Picture(lxw_col_t(c), row->value(c).toByteArray(), images[c], def.image.width, def.image.height))
                return false;
        }
        return true;
    }

    const PreparedReport& r_;
    double dpi_ = kDeviceDpi;  // of the plan being written
    lxw_workbook* book_;
    bool ok_ = true, first_ = true;
    PlanBlock::Kind lastKind_ = PlanBlock::Band;
    QVector<PlanBlock> foot_;  // the page foot of the part written last
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    lxw_row_t next_ = 0, last_ = 0;
};

}  // namespace

void WriteXlsx(const PreparedReport& r, const QString& path) {
    if (path.trimmed().isEmpty()) NotWritten(path);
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
    // Each row goes to the scratch file as the next one begins: a report of
    // any length costs about one row, as its PDF costs one page.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(scratch.fileName()).constData(), &options);
    if (!book) NotWritten(path);
    // Filled a page at a time as the pages are laid out: what the PDF of the
    // report refuses, the sheet refuses too.
    bool filled = false;
    try {
        Sheet sheet(r, book);
        FilePages(r, [&sheet](const PagePlan& plan, const PlanPage& page) { sheet.Page(plan, page); });
        filled = sheet.End();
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
