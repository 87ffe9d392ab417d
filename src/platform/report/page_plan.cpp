#include "page_plan.h"

#include "report_error.h"

#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <deque>
#include <cmath>
#include <functional>
#include <limits>

namespace report {

namespace {

// The longest page a PDF may have (200 inches): a roll's content goes on
// on a next roll page past it.
constexpr double kRollLimitPoints = 14400;

double Mm(double mm, double dpi) { return mm * dpi / 25.4; }
double LineHeight(const QFont& f, double dpi) { return f.pointSizeF() * 1.45 * dpi / 72.0; }

Qt::Alignment ToQt(Align a) {
    switch (a) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    case Align::Auto: break;
    }
    return Qt::AlignLeft;
}

bool IsNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QByteArray:
    case QMetaType::Bool: return false;
    default: return runtime::NumberOf(v);
    }
}

// A number mask has no letters ("#,##0.00"); a date mask has ("dd/mm/yyyy").
bool IsNumberMask(const QString& mask) {
    for (const QChar c : mask)
        if (c.isLetter()) return false;
    return !mask.isEmpty();
}

const QRegularExpression& LineBreaks() {
    static const QRegularExpression re(QStringLiteral("\r\n|\r|\n"));
    return re;
}

// A code as a whole value: digits, or digits with separators between them
// ("7791234567890", "1.234.567,89", "30-71234567-9", "31/12/2026 23:59").
bool IsCode(QStringView t) {
    bool digit = false;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') digit = true;
        else if (!QStringView(u" .,-/:+").contains(c)) return false;
    }
    return digit;
}

// How many words a text has, between blanks and line breaks.
qsizetype Words(QStringView t) {
    qsizetype n = 0;
    bool in = false;
    for (const QChar c : t) {
        const bool blank = c == u' ' || c == u'\n' || c == u'\r';
        if (!blank && !in) ++n;
        in = !blank;
    }
    return n;
}

// The image kinds a cell may hold, by their signature.
QString ImageMime(const QByteArray& b) {
    if (b.startsWith("\x89PNG\r\n\x1a\n")) return QStringLiteral("image/png");
    if (b.startsWith("\xff\xd8\xff")) return QStringLiteral("image/jpeg");
    return {};
}

}  // namespace

QPageLayout ReportPageLayout(const ReportDefinition& d) {
    QPageSize size(QPageSize::A4);
    switch (d.paper) {
    case PaperKind::A4: break;
    case PaperKind::Letter: size = QPageSize(QPageSize::Letter); break;
    case PaperKind::Legal: size = QPageSize(QPageSize::Legal); break;
    case PaperKind::Roll:
        size = QPageSize(QSizeF(d.rollWidth, std::max(d.rollWidth, 100.0)), QPageSize::Millimeter,
                         QStringLiteral("Rollo"), QPageSize::ExactMatch);
        break;
    }
    return QPageLayout(size, d.landscape && d.paper != PaperKind::Roll ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QFont ReportFont(double points, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    // No ligatures: "fi" stays two letters, so a search for "fila" in the
    // PDF's text finds it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {

// The cell's text; numberOrDate tells a number or a date (also one stored as
// text that the column's format reads), which is never cut.
QString CellTextOf(const QVariant& v, const ColumnDef& c, bool& numberOrDate) {
    numberOrDate = false;
    if (runtime::IsNull(v)) return {};
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        if (!c.format.isEmpty()) {
            // A date or number stored as text still takes the column's format.
            const QString t = s.trimmed();
            numberOrDate = true;
            if (IsNumberMask(c.format)) {
                bool ok = false;
                const double d = runtime::ParseNumber(t, &ok);
                if (ok) return runtime::Format(d, c.format);
            } else {
                const QDateTime dt = runtime::ParseDateTime(t);
                if (dt.isValid()) return runtime::Format(QVariant(dt), c.format);
            }
            numberOrDate = false;
        }
        return runtime::Trim(s);
    }
    default: break;
    }
    numberOrDate = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate || IsNumeric(v);
    return CellText(v, c);
}

}  // namespace

QString CellText(const QVariant& v, const ColumnDef& c) {
    if (runtime::IsNull(v)) return {};
    switch (v.typeId()) {
    case QMetaType::QString: {
        bool numberOrDate = false;
        return CellTextOf(v, c, numberOrDate);
    }
    case QMetaType::QDateTime: {
        if (!c.format.isEmpty()) return runtime::Format(v, c.format);
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::QDate:
        return c.format.isEmpty() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                  : runtime::Format(QVariant(QDateTime(v.toDate(), QTime(0, 0))), c.format);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    // An integer without a format prints every digit: through a double, one
    // of 16 digits or more would print rounded.
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (c.format.isEmpty()) return QString::number(v.toLongLong());
        break;
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        if (c.format.isEmpty()) return QString::number(v.toULongLong());
        break;
    default: break;
    }
    double d = 0;
    if (runtime::NumberOf(v, &d)) {
        if (!c.format.isEmpty()) return runtime::Format(d, c.format);
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return runtime::FormatNumber(d, 2);
    }
    return runtime::Trim(v.toString());
}

namespace {

// Whether a character's advance is the same alone as within any text: no
// shaping joins it to its neighbours (the fonts shape nothing, kern nothing,
// in these scripts), it is no mark, control, format or unassigned character
// (Qt draws those otherwise within a text).
bool AddsUp(char16_t c) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return false;
    if (c >= 0x0590 && (c < 0x2010 || c >= 0x2300)) return false;  // Latin, Greek, Cyrillic; punctuation to arrows
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return true;
    }
}

}  // namespace

TextMeasure::TextMeasure(const QFont& font, QPaintDevice* device) : fm_(font, device) {
    // Only a font drawn without shaping (no kerning, no ligatures) and
    // without spacing or capitals of its own adds its characters up.
    if ((font.styleStrategy() & QFont::PreferNoShaping) && font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
        font.capitalization() == QFont::MixedCase)
        raw_ = QRawFont::fromFont(font);
}

double TextMeasure::Width(QStringView text) const {
    // The characters' advances are summed, each asked of the font once;
    // the rest goes through Qt's shaping. A character the font itself
    // lacks is drawn from another font, which may differ by the text's
    // script: such a text is shaped too. Qt measures in fixed point that
    // wraps to a negative width past about 33 million device units (200,000
    // capitals at 72 pt at 600 dpi): long texts are measured in pieces.
    constexpr double kUnknown = -1, kShaped = -2;
    if (advances_.empty()) advances_.assign(0x0590 + 0x2300 - 0x2010, kUnknown);
    double sum = 0;
    bool adds = raw_.isValid();
    for (qsizetype i = 0; adds && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!AddsUp(c)) {
            adds = false;
            break;
        }
        double& a = advances_[c < 0x0590 ? c : c - 0x2010 + 0x0590];
        if (a == kUnknown) a = raw_.supportsCharacter(QChar(c)) ? fm_.horizontalAdvance(QChar(c)) : kShaped;
        adds = a != kShaped;
        sum += a;
    }
    if (adds) return sum;
    constexpr qsizetype kPiece = 1024;
    sum = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = std::min(kPiece, text.size() - i);
        if (i + n < text.size() && text[i + n - 1].isHighSurrogate()) ++n;
        sum += fm_.horizontalAdvance(text.mid(i, n).toString());
        i += n;
    }
    return sum;
}

namespace {

// The longest head of `text` that fits `width`, at least one character and
// never half a surrogate pair: doubling, then halving, so a long text costs
// about its head's length, not its own.
qsizetype FittingHead(QStringView text, const TextMeasure& fm, double width) {
    if (text.size() <= 1) return text.size();
    const auto fits = [&](qsizetype n) { return fm.Width(text.left(n)) <= width; };
    qsizetype lo = 1, hi = 2;
    while (hi < text.size() && fits(hi)) {
        lo = hi;
        hi *= 2;
    }
    if (hi >= text.size()) {
        if (fits(text.size())) return text.size();
        hi = text.size();
    }
    --hi;  // heads up to hi are candidates, lo is known to fit (or is one character)
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    if (lo > 1 && lo < text.size() && text[lo - 1].isHighSurrogate()) --lo;
    return lo;
}

// Greedy word wrap: as many words a line as fit; a word wider than the
// line is cut where the line is full. Blanks between words become one.
void Wrap(const QString& para, const TextMeasure& fm, double width, QStringList& out) {
    QString line;
    const QStringList words = para.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) out << QString();
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (fm.Width(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) out << line;
        qsizetype pos = 0;
        for (;;) {
            const QStringView rest = QStringView(word).mid(pos);
            const qsizetype head = FittingHead(rest, fm, width);
            if (head == rest.size()) break;
            out << rest.left(head).toString();
            pos += head;
        }
        line = word.mid(pos);
    }
    if (!line.isEmpty()) out << line;
}

}  // namespace

QStringList TextLines(const QString& text, const TextMeasure& fm, double width, bool wrap) {
    const bool breaks = text.contains(u'\n') || text.contains(u'\r');
    if (!wrap) {
        QString t = breaks ? QString(text).replace(LineBreaks(), QStringLiteral(" ")) : text;
        if (fm.Width(t) > width) {
            // Qt's eliding measures the whole text too: give it only a little
            // more than fits.
            t.truncate(FittingHead(t, fm, width) + 2);
            t = fm.Metrics().elidedText(t, Qt::ElideRight, width);
        }
        return {t};
    }
    if (!breaks && fm.Width(text) <= width) return {text};
    QStringList out;
    for (const QString& para : text.split(LineBreaks())) Wrap(para, fm, width, out);
    return out;
}

namespace {

// Where the fields of a band text come from.
struct BandContext {
    qsizetype row = -1;                  // the row of {View.Field}; -1 none
    qsizetype sumFirst = 0, sumLast = -1;  // the rows of {Suma(View.Field)}
};

// The numbers a page's texts show: the page and count of the job, and of
// the voucher (the innermost group with a page break; the job without one).
struct PageNumbers {
    int page = 0, pages = 0, groupPage = 0, groupPages = 0;
    bool operator==(const PageNumbers&) const = default;
};

// What a streamed pass counted, and whether its texts with page numbers
// hold the counted numbers in the lines they were fitted in (`patchable`:
// a pass fitted as this one then needs only the numbers put in).
struct StreamOutcome {
    bool patchable = true;
    QVector<PageNumbers> numbers;
};

// A band text whose page tokens are still open: the pieces around them
// (fields and formulas already in, so a value that reads "{Pagina}" stays
// as it is) and each token's kind.
struct PagedText {
    enum Token { Page, Pages, GroupPage, GroupPages };
    QStringList pieces{QString()};
    QVector<Token> tokens;

    bool HasNumbers() const { return !tokens.isEmpty(); }
    void Add(Token t) {
        tokens << t;
        pieces << QString();
    }
    QString With(const PageNumbers& n) const {
        QString out = pieces[0];
        for (int i = 0; i < tokens.size(); ++i) {
            const int v[] = {n.page, n.pages, n.groupPage, n.groupPages};
            out += QString::number(v[tokens[i]]) + pieces[i + 1];
        }
        return out;
    }
};

PagedText::Token TokenOf(QStringView name) {
    for (const auto& [text, t] : {std::pair{u"PaginasGrupo", PagedText::GroupPages}, std::pair{u"PaginaGrupo", PagedText::GroupPage},
                                  std::pair{u"Paginas", PagedText::Pages}})
        if (name.compare(text, Qt::CaseInsensitive) == 0) return t;
    return PagedText::Page;
}

// The one expander of band texts: formulas and the print date put in,
// each {View.Field} and {Suma(View.Field)} token by `field`, page tokens
// left open.
using FieldText = std::function<QString(const QRegularExpressionMatch& token)>;
PagedText ExpandBand(const QString& text, const PreparedReport& r, const FieldText& field) {
    PagedText paged;
    qsizetype last = 0;
    for (auto it = BandTokens().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        paged.pieces.back() += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        if (m.capturedLength(1)) {
            paged.pieces.back() += r.formulas.Value(m.captured(1).mid(1));
        } else if (m.capturedLength(2)) {
            if (m.captured(2).compare(u"FechaImpresion", Qt::CaseInsensitive) == 0)
                paged.pieces.back() += r.printDate.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            else
                paged.Add(TokenOf(m.captured(2)));
        } else {
            paged.pieces.back() += field(m);
        }
    }
    paged.pieces.back() += text.mid(last);
    return paged;
}

// Whether a band text of the report shows a page number or count.
bool ShowsPageNumbers(const ReportDefinition& d) {
    static const PreparedReport none;
    const auto shows = [](const Band& band) {
        for (const BandRow& row : band)
            for (const TextLine& l : row)
                if (ExpandBand(l.text, none, [](const QRegularExpressionMatch&) { return QString(); }).HasNumbers())
                    return true;
        return false;
    };
    for (const Band* b : {&d.header, &d.footer, &d.reportHeader, &d.reportFooter})
        if (shows(*b)) return true;
    for (const GroupDef& g : d.groups)
        if (shows(g.head) || shows(g.foot)) return true;
    return false;
}

// How many times a report is laid out at most to settle its page numbers
// (a count that makes a text longer than the guess lays it out again with
// the counts of the pass before); the last pass puts them in as they are.
constexpr int kMaxPasses = 4;

// A text fitted to its place: its lines and the font they are drawn in.
struct Fitted {
    QStringList lines;
    int font = 0;
};

class Layout {
public:
    Layout(const PreparedReport& r, QPaintDevice* dev, const QVector<PageNumbers>& known)
        : r_(r), d_(r.definition), dev_(dev), previousPass_(known) {
        plan_.dpi = dev->logicalDpiY() > 0 ? dev->logicalDpiY() : 72;
        dpi_ = plan_.dpi;
        plan_.fonts = {ReportFont(d_.titlePoints, true), ReportFont(d_.headPoints, true),
                       ReportFont(d_.captionPoints, true), ReportFont(d_.cellPoints), ReportFont(d_.footPoints)};
        const QPageLayout pl = ReportPageLayout(d_);
        const QSizeF paper = pl.fullRectPoints().size();
        const double w = paper.width() * dpi_ / 72.0;
        const double h = (d_.paper == PaperKind::Roll ? kRollLimitPoints : paper.height()) * dpi_ / 72.0;
        plan_.body = QRectF(Mm(d_.marginLeft, dpi_), Mm(d_.marginTop, dpi_),
                            w - Mm(d_.marginLeft + d_.marginRight, dpi_), h - Mm(d_.marginTop + d_.marginBottom, dpi_));
        if (plan_.body.width() < Mm(10, dpi_) || plan_.body.height() < Mm(10, dpi_))
            NoRoom(QStringLiteral("los márgenes no dejan lugar en el papel"));
        pad_ = Mm(kPaddingMm, dpi_);
        fields_ = r_.fields.isEmpty() ? PreparedReport::RowFields(d_) : r_.fields;
        for (int i = 0; i < fields_.size(); ++i) fieldIndex_.insert(FieldKey(fields_[i]), i);
        Columns(d_.columns, mainCols_, true);
        for (const PreparedSubreport& s : r_.subreports) {
            SubState st;
            st.prepared = &s;
            st.def = d_.Subreport(s.name);
            if (!st.def) continue;
            Columns(st.def->columns, st.cols, false);
            for (const SubreportLink& l : st.def->links) {
                st.mainCells << fieldIndex_.value(FieldKey(l.main), -1);
                int k = -1;
                for (int i = 0; i < s.fields.size(); ++i)
                    if (FieldKey(s.fields[i]) == FieldKey(l.sub)) k = i;
                st.subCells << k;
            }
            IndexSub(st);
            subs_ << st;
        }
        cellH_ = LineHeight(plan_.fonts[3], dpi_);
        // The captions as tall as their longest wrapped caption.
        captionH_ = std::max(LineHeight(plan_.fonts[2], dpi_), CaptionBlock(mainCols_, PlanBlock::Captions).height - Mm(1, dpi_));
    }

    // Lays the report out. False when a text with page numbers, put in
    // now that the counts are known, needs other lines than it was given:
    // the caller lays out again with Numbers(). `last` patches them anyway.
    bool Run(bool last) {
        const qsizetype n = r_.rows.size();
        plan_.rowsPerPage = std::max(1, int((PageRoomForRows(n > 0 ? 0 : -1) + 1e-6) / cellH_));
        pagesGuess_ = n > 0 ? int((n + plan_.rowsPerPage - 1) / plan_.rowsPerPage) : 1;
        openPage(n > 0 ? 0 : -1);
        PlaceBand(d_.reportHeader, BandFont::Cell, {n > 0 ? 0 : -1, 0, n - 1});
        QVector<qsizetype> groupStart(d_.groups.size(), 0);
        QVector<int> groupCell;
        for (const GroupDef& g : d_.groups) groupCell << fieldIndex_.value(FieldKey(g.field), -1);
        int voucherGroup = -1;  // the innermost group with a page break
        for (int g = 0; g < d_.groups.size(); ++g)
            if (d_.groups[g].newPage) voucherGroup = g;
        for (qsizetype i = 0; i < n; ++i) {
            int level = 0;
            if (i > 0) {
                level = int(d_.groups.size());
                for (int g = 0; g < d_.groups.size(); ++g)
                    if (CompareCells(r_.rows[i][groupCell[g]], r_.rows[i - 1][groupCell[g]]) != 0) {
                        level = g;
                        break;
                    }
                for (int g = int(d_.groups.size()) - 1; g >= level; --g) closeGroup(g, groupStart[g], i - 1);
            }
            for (int g = level; g < d_.groups.size(); ++g) {
                if (d_.groups[g].newPage && i > 0 && !fresh_ && d_.paper != PaperKind::Roll) {
                    closePage();
                    openPage(i);
                }
                groupStart[g] = i;
                if (g == voucherGroup) {
                    voucherStarts_ << pageCount_ - 1;
                    lastVoucherStart_ = pageCount_ - 1;
                }
                captionsOnPage_ = false;  // the captions come again under a group head
                PlaceBand(d_.groups[g].head, BandFont::Cell, {i, i, LastOfGroup(i, g, groupCell)});
            }
            PlaceDetail(i);
            for (const SubState& s : subs_)
                if (!s.def->perGroup || d_.groups.isEmpty()) PlaceSub(s, i, i);
        }
        if (n > 0)
            for (int g = int(d_.groups.size()) - 1; g >= 0; --g) closeGroup(g, groupStart[g], n - 1);
        if (!detailPlaced_) PlaceCaptions();
        PlaceBand(d_.reportFooter, BandFont::Cell, {n - 1, 0, n - 1});
        closePage();
        return Settle(last);
    }

    // Hands each page to `sink` as it ends instead of keeping it; `counted`
    // the numbers the pages show when a pass before counted them.
    void Stream(PageSink sink, QVector<PageNumbers> counted) {
        mode_ = Mode::Stream;
        sink_ = std::move(sink);
        counted_ = std::move(counted);
    }
    // Only counts the pages: each is dropped as it ends; the rows' texts are
    // fitted (their lines make the heights) but not placed.
    void Count(QVector<PageNumbers> fitted) {
        mode_ = Mode::Count;
        counted_ = std::move(fitted);
    }
    // Keeps the pages while they hold at most `texts` placed texts; past
    // that the pass drops them and only counts (StoppedKeeping()).
    void KeepUpTo(qsizetype texts) {
        mode_ = Mode::KeepUpTo;
        keptLimit_ = texts;
    }
    bool StoppedKeeping() const { return stoppedKeeping_; }
    StreamOutcome Counted() { return EndStream(); }
    StreamOutcome RunStream() {
        Run(true);
        return EndStream();
    }

    PagePlan Take() { return std::move(plan_); }
    const QVector<PageNumbers>& Numbers() const { return numbers_; }

private:
    enum class BandFont { Title, Head, Cell, Foot };

    // A band text with page numbers as it was fitted: what it needs to be
    // fitted again with the right numbers.
    struct Paged {
        PagedText text;
        int font = 0;
        double x = 0, width = 0;
        Qt::Alignment align;
        bool cut = false;
        int share = 0;
        PageNumbers used;
        int fitFont = 0;
        int lines = 0;
        int page = -1;  // streaming: the page it ended on
    };

    struct Col {
        double x = 0, w = 0;
        Qt::Alignment align = Qt::AlignLeft;
        const ColumnDef* def = nullptr;
    };
    struct SubState {
        const PreparedSubreport* prepared = nullptr;
        const SubreportDef* def = nullptr;
        QVector<Col> cols;
        QVector<int> mainCells, subCells;
        // The rows by the keys of their link values (CellKey), built once;
        // keyKinds holds each link's kind of key ('0' when all are Null).
        // Not indexed: a link of mixed kinds, or a cell without a key.
        bool indexed = false;
        QString keyKinds;
        QHash<QString, QVector<qsizetype>> byLink;
    };

    [[noreturn]] void NoRoom(const QString& why) const {
        Fail(err::NoEntraEnPagina, QStringLiteral("El reporte %1 no entra en la página: %2").arg(r_.name, why));
    }

    // Column widths in twips, shrunk together when they do not fit the body.
    void Columns(const QList<ColumnDef>& defs, QVector<Col>& out, bool main) {
        double total = 0;
        for (const ColumnDef& c : defs) total += c.width;
        double scale = dpi_ / 1440.0;
        if (total * scale > plan_.body.width()) scale = plan_.body.width() / total;
        double x = plan_.body.left();
        for (int i = 0; i < defs.size(); ++i) {
            const ColumnDef& c = defs[i];
            Col col;
            col.x = x;
            col.w = c.width * scale;
            col.def = &c;
            x += col.w;
            col.align = ToQt(c.align);
            if (c.align == Align::Auto && main) {
                // Numbers right, the rest left: judged by the first cell with a value.
                for (const auto& row : r_.rows)
                    if (!runtime::IsNull(row.value(i))) {
                        if (IsNumeric(row.value(i))) col.align = Qt::AlignRight;
                        break;
                    }
            }
            out << col;
        }
    }

    int FontFor(BandFont kind, const TextLine& l) {
        int base = 3;
        switch (kind) {
        case BandFont::Title: base = 0; break;
        case BandFont::Head: base = 1; break;
        case BandFont::Cell: base = 3; break;
        case BandFont::Foot: base = 4; break;
        }
        if (l.points <= 0 && l.bold < 0) return base;
        const QFont& b = plan_.fonts[base];
        return FontOf(l.points > 0 ? l.points : b.pointSizeF(), l.bold < 0 ? b.bold() : l.bold == 1);
    }

    int FontOf(double pts, bool bold) {
        for (int i = 0; i < plan_.fonts.size(); ++i)
            if (plan_.fonts[i].pointSizeF() == pts && plan_.fonts[i].bold() == bold) return i;
        plan_.fonts << ReportFont(pts, bold);
        return int(plan_.fonts.size()) - 1;
    }

    // The font in which `text` is at most `width` wide: `font` itself, or
    // its face in the largest smaller size (quarter points) that holds it,
    // not below the definition's floor; -1 when even the floor is too wide.
    int Shrunk(QStringView text, int font, double width) {
        const double full = Metrics(font).Width(text);
        if (full <= width) return font;
        const double base = plan_.fonts[font].pointSizeF();
        const bool bold = plan_.fonts[font].bold();
        const double floor = std::min(d_.cellFloorPoints, base);
        // Widths grow with the size: start where the proportion points, step down.
        const double guess = std::floor(base * width / full * 4) / 4;
        for (double pts = std::min(guess, base - 0.25);; pts -= 0.25) {
            const double size = std::max(pts, floor);
            if (size >= base) break;
            const int f = FontOf(size, bold);
            if (Metrics(f).Width(text) <= width) return f;
            if (size <= floor) break;
        }
        return -1;
    }

    int FloorFont(int font) {
        const QFont& f = plan_.fonts[font];
        return FontOf(std::min(d_.cellFloorPoints, f.pointSizeF()), f.bold());
    }

    // A text in its place by the definition's rule: a code one whole line,
    // shrunk as needed; with `cut` one line ending in "…"; else wrapped at
    // its blanks in the size that holds its widest word.
    Fitted FitText(const QString& text, int font, double width, bool cut) {
        if (text.isEmpty()) return {{}, font};
        const bool breaks = text.contains(u'\n') || text.contains(u'\r');
        if (!breaks && Metrics(font).Width(text) <= width) return {{text}, font};
        if (!breaks && IsCode(text)) {
            const int f = Shrunk(text, font, width);
            if (f >= 0) return {{text}, f};
            const int floor = FloorFont(font);  // not even there: wrapped, never refused
            return {TextLines(text, Metrics(floor), width, true), floor};
        }
        if (cut) return {TextLines(text, Metrics(font), width, false), font};
        QStringList lines = TextLines(text, Metrics(font), width, true);
        if (Words(lines.join(u' ')) == Words(text)) return {lines, font};
        // A word was split: the size that holds the widest word.
        QStringView widest;
        double most = 0;
        for (const QStringView para : QStringView(text).split(LineBreaks()))
            for (const QStringView word : para.split(u' ', Qt::SkipEmptyParts)) {
                const double w = Metrics(font).Width(word);
                if (w > most) {
                    most = w;
                    widest = word;
                }
            }
        int f = Shrunk(widest, font, width);
        if (f < 0) f = FloorFont(font);
        return {TextLines(text, Metrics(f), width, true), f};
    }

    // A number or a date: one whole line in the detail font or a smaller
    // one down to the floor; wider than that fails before anything is written.
    Fitted FitWhole(const QString& text, double width, const ColumnDef& def) {
        const int f = Shrunk(text, 3, width);
        if (f >= 0) return {{text}, f};
        const QString value = text.size() > 80 ? text.left(80) + QStringLiteral("…") : text;
        const QString column = def.caption.trimmed().isEmpty() ? def.field
                                                               : QStringLiteral("%1 (%2)").arg(def.caption.trimmed(), def.field);
        const double floor = std::min(d_.cellFloorPoints, d_.cellPoints);
        Fail(err::NoEntraEnColumna, QStringLiteral("El valor «%1» de la columna %2 del reporte %3 no entra en su ancho "
                                                   "ni con letra de %4 puntos")
                                        .arg(value, column, r_.name, QString::number(floor).replace(u'.', u',')));
    }

    const TextMeasure& Metrics(int font) {
        while (metrics_.size() <= size_t(font)) metrics_.emplace_back(plan_.fonts[int(metrics_.size())], dev_);
        return metrics_[font];
    }

    double TextX(const QString& t, int font, double x, double w, Qt::Alignment a) {
        if (!(a & (Qt::AlignRight | Qt::AlignHCenter))) return x;
        const double adv = Metrics(font).Width(t);
        if (a & Qt::AlignRight) return x + w - adv;
        if (a & Qt::AlignHCenter) return x + (w - adv) / 2;
        return x;
    }

    // How far a line in `font` goes down to sit on the detail font's baseline.
    double BaselineShift(int font) {
        const auto base = [&](int f) {
            return (LineHeight(plan_.fonts[f], dpi_) - Metrics(f).Metrics().height()) / 2 + Metrics(f).Metrics().ascent();
        };
        return font == 3 ? 0.0 : base(3) - base(font);
    }

    // The text lines of one cell or share, placed from `top`.
    void PlaceLines(PlanBlock& b, const QStringList& lines, int font, double x, double w, Qt::Alignment a,
                    int column, int numbered, double top) {
        const QFontMetricsF& fm = Metrics(font).Metrics();
        const double lh = LineHeight(plan_.fonts[font], dpi_);
        const double ascent = (lh - fm.height()) / 2 + fm.ascent();
        double y = top;
        for (const QString& t : lines) {
            if (!t.isEmpty()) {
                PlacedText pt;
                pt.box = QRectF(x, y, w, lh);
                pt.text = t;
                pt.font = font;
                pt.align = a;
                pt.column = column;
                pt.numbered = numbered;
                pt.baseline = y + ascent;
                pt.x = TextX(t, font, x, w, a);
                b.texts << pt;
            }
            y += lh;
        }
    }

    // An image cell: bytes that are PNG or JPEG, scaled into w x h (mm) and
    // aligned in its box. Null or empty draws nothing.
    bool Image(const QVariant& v, const QString& field, qsizetype row, PlacedImage& out) {
        if (runtime::IsNull(v)) return false;
        if (v.typeId() != QMetaType::QByteArray)
            Fail(err::DatoBinario, QStringLiteral("El campo %1 del reporte %2 no es una imagen (no tiene datos binarios)")
                                       .arg(field, r_.name));
        const QByteArray bytes = v.toByteArray();
        if (bytes.isEmpty()) return false;
        QImage img;
        if (!ImageMime(bytes).isEmpty()) img = QImage::fromData(bytes);
        if (img.isNull())
            Fail(err::DatoBinario, QStringLiteral("El campo %1 del reporte %2 no tiene una imagen PNG ni JPEG (fila %3)")
                                       .arg(field, r_.name)
                                       .arg(row + 1));
        out.image = img;
        out.bytes = bytes;
        return true;
    }

    void ImageBox(PlacedImage& im, const ImageSize& size, double x, double w, Qt::Alignment a, double top) {
        const double iw = std::min(Mm(size.width, dpi_), w), ih = Mm(size.height, dpi_);
        double ix = x;
        if (a & Qt::AlignRight) ix = x + w - iw;
        else if (a & Qt::AlignHCenter) ix = x + (w - iw) / 2;
        im.box = QRectF(ix, top, iw, ih);
    }

    QVariant Cell(qsizetype row, int cell) const {
        if (row < 0 || cell < 0) return {};
        return r_.rows[row].value(cell);
    }

    PagedText Expand(const QString& text, const BandContext& ctx, const QString& format) const {
        ColumnDef asCell;
        asCell.format = format;
        return ExpandBand(text, r_, [&](const QRegularExpressionMatch& m) {
            if (!m.capturedLength(3)) return CellText(Cell(ctx.row, fieldIndex_.value(FieldKey(m.captured(4)), -1)), asCell);
            const int cell = fieldIndex_.value(FieldKey(m.captured(3)), -1);
            double sum = 0;
            for (qsizetype i = ctx.sumFirst; cell >= 0 && i <= ctx.sumLast; ++i) {
                double d = 0;
                const QVariant& v = r_.rows[i][cell];
                if (runtime::NumberOf(v, &d) ||
                    (v.typeId() == QMetaType::QString && (d = runtime::ParseNumber(v.toString().trimmed()), true)))
                    sum += d;
            }
            return format.isEmpty() ? runtime::FormatNumber(sum, 2) : runtime::Format(sum, format);
        });
    }

    // One band row as a block: its elements side by side, each in its share.
    // `measuring`: only to measure a page about to open, never placed.
    PlanBlock BandBlock(const BandRow& row, BandFont kind, const BandContext& ctx, bool measuring = false) {
        PlanBlock b;
        b.kind = PlanBlock::Band;
        b.band = &row;
        const double share = plan_.body.width() / row.size();
        double h = 0;
        for (int i = 0; i < row.size(); ++i) {
            const TextLine& l = row[i];
            const double x = plan_.body.left() + i * share;
            if (!l.image.isEmpty()) {
                PlacedImage im;
                if (Image(Cell(ctx.row, fieldIndex_.value(FieldKey(l.image), -1)), l.image, ctx.row, im)) {
                    ImageBox(im, l.imageSize, x, share, ToQt(l.align), 0);
                    im.column = i;
                    b.images << im;
                }
                h = std::max(h, Mm(l.imageSize.height, dpi_));
                continue;
            }
            const int font = FontFor(kind, l);
            const PagedText text = Expand(l.text, ctx, l.format);
            const PageNumbers numbers = text.HasNumbers() ? NumbersNow(measuring) : PageNumbers{};
            const Fitted fit = FitText(text.With(numbers), font, share, l.elide);
            int numbered = -1;
            if (text.HasNumbers() && !measuring) {
                numbered = int(paged_.size());
                paged_ << Paged{text, font, x, share, ToQt(l.align), l.elide, i, numbers, fit.font, int(fit.lines.size()), -1};
            }
            PlaceLines(b, fit.lines, fit.font, x, share, ToQt(l.align), i, numbered, 0);
            h = std::max(h, fit.lines.size() * LineHeight(plan_.fonts[fit.font], dpi_));
        }
        b.height = h;
        return b;
    }

    QVector<PlanBlock> BandBlocks(const Band& band, BandFont first, BandFont rest, const BandContext& ctx,
                                  bool measuring = false) {
        QVector<PlanBlock> out;
        for (int i = 0; i < band.size(); ++i) out << BandBlock(band[i], i == 0 ? first : rest, ctx, measuring);
        return out;
    }

    // The free height of a page for rows: below the page head, above the foot.
    double PageRoomForRows(qsizetype row) {
        double head = 0, foot = 0;
        const BandContext ctx{row, 0, r_.rows.size() - 1};
        for (const PlanBlock& b : BandBlocks(d_.header, BandFont::Title, BandFont::Head, ctx, true)) head += b.height;
        for (const PlanBlock& b : BandBlocks(d_.footer, BandFont::Foot, BandFont::Foot, ctx, true)) foot += b.height;
        const double top = plan_.body.top() + head + (head > 0 ? Mm(2, dpi_) : 0);
        const double bottom = plan_.body.bottom() - foot - (foot > 0 ? Mm(2, dpi_) : 0);
        return bottom - top - captionH_ - Mm(1, dpi_);
    }

    void openPage(qsizetype row) {
        current_ = PlanPage();
        page_ = &current_;
        ++pageCount_;
        double y = plan_.body.top();
        for (PlanBlock b : BandBlocks(d_.header, BandFont::Title, BandFont::Head, {row, 0, r_.rows.size() - 1})) {
            Shift(b, y);
            y += b.height;
            page_->blocks << b;
        }
        if (y > plan_.body.top()) y += Mm(2, dpi_);
        y_ = y;
        foot_ = BandBlocks(d_.footer, BandFont::Foot, BandFont::Foot, {row, 0, r_.rows.size() - 1});
        double footH = 0;
        for (const PlanBlock& b : foot_) footH += b.height;
        bottom_ = plan_.body.bottom() - footH - (footH > 0 ? Mm(2, dpi_) : 0);
        fresh_ = true;
        captionsOnPage_ = false;
        // A page must hold at least the captions and one line of a row.
        if (bottom_ - y_ < captionH_ + Mm(1, dpi_) + cellH_ - 1e-6)
            NoRoom(QStringLiteral("el encabezado y el pie de página no dejan lugar para ninguna fila"));
    }

    void closePage() {
        double y = d_.paper == PaperKind::Roll ? y_ + Mm(2, dpi_) : bottom_ + Mm(2, dpi_);
        bool first = true;
        for (PlanBlock b : foot_) {
            b.ruleAbove = first;
            first = false;
            Shift(b, y);
            y += b.height;
            page_->blocks << b;
        }
        pageBottom_ = y;
        Finish();  // the page's paper: a roll's page as long as its content
        current_.layout = plan_.pageLayout;
        if (mode_ == Mode::Keep || mode_ == Mode::KeepUpTo) {
            // An image weighs as the texts its memory would hold.
            constexpr qsizetype kTextBytes = sizeof(PlacedText) + 64;
            for (const PlanBlock& b : current_.blocks) {
                keptTexts_ += b.texts.size();
                for (const PlacedImage& im : b.images) keptTexts_ += (im.image.sizeInBytes() + im.bytes.size()) / kTextBytes;
            }
            plan_.pages << std::move(current_);
            if (mode_ == Mode::KeepUpTo && keptTexts_ > keptLimit_) StopKeeping();
            return;
        }
        PutNumbersIn(pageCount_ - 1);
        if (mode_ == Mode::Stream) sink_(plan_, current_);
        current_ = PlanPage();
    }

    static void Shift(PlanBlock& b, double top) {
        b.top = top;
        for (PlacedText& t : b.texts) {
            t.box.translate(0, top);
            t.baseline += top;
        }
        for (PlacedImage& im : b.images) im.box.translate(0, top);
    }

    // Where a block may be cut to leave at most `room` on this page: the
    // lowest end of a line or image that nothing placed crosses; 0 when
    // not even its first line fits.
    static double CutAt(const PlanBlock& b, double room) {
        double cut = 0;
        const auto crossed = [&b](double y) {
            for (const PlacedText& t : b.texts)
                if (t.box.top() < y - 1e-6 && t.box.bottom() > y + 1e-6) return true;
            for (const PlacedImage& im : b.images)
                if (im.box.top() < y - 1e-6 && im.box.bottom() > y + 1e-6) return true;
            return false;
        };
        for (const PlacedText& t : b.texts)
            if (t.box.bottom() <= room + 1e-6 && t.box.bottom() > cut && !crossed(t.box.bottom())) cut = t.box.bottom();
        for (const PlacedImage& im : b.images)
            if (im.box.bottom() <= room + 1e-6 && im.box.bottom() > cut && !crossed(im.box.bottom())) cut = im.box.bottom();
        return cut;
    }

    // The part of a block below `cut`, moved up to its top; the block keeps
    // what is above.
    static PlanBlock CutOff(PlanBlock& b, double cut) {
        PlanBlock rest = b;
        rest.texts.clear();
        rest.images.clear();
        rest.continued = true;
        rest.height = b.height - cut;
        b.height = cut;
        for (qsizetype i = b.texts.size() - 1; i >= 0; --i)
            if (b.texts[i].box.top() >= cut - 1e-6) {
                PlacedText t = b.texts.takeAt(i);
                t.box.translate(0, -cut);
                t.baseline -= cut;
                rest.texts.prepend(t);
            }
        for (qsizetype i = b.images.size() - 1; i >= 0; --i)
            if (b.images[i].box.top() >= cut - 1e-6) {
                PlacedImage im = b.images.takeAt(i);
                im.box.translate(0, -cut);
                rest.images.prepend(im);
            }
        return rest;
    }

    // Places a block, on the next page when it does not fit this one. A
    // block taller than a page goes on as a row does: begun where at least
    // a line of it fits, cut between its lines at each page end.
    void Put(PlanBlock b, qsizetype rowForNextPage) {
        const auto room = [this] { return bottom_ - y_; };
        if (b.height > room() + 1e-6 && !fresh_) {
            const double pageRoom = PageRoomForRows(rowForNextPage) + captionH_ + Mm(1, dpi_);
            if (b.height <= pageRoom + 1e-6 || CutAt(b, room()) <= 0) {
                closePage();
                openPage(rowForNextPage);
            }
        }
        while (b.height > room() + 1e-6) {
            const double cut = CutAt(b, room());
            if (cut <= 0) NoRoom(QStringLiteral("una línea de una banda es más alta que el lugar libre de la página"));
            for (const PlacedText& t : b.texts)
                if (t.numbered >= 0)
                    NoRoom(QStringLiteral("un texto con números de página es más alto que el lugar libre de la página"));
            PlanBlock rest = CutOff(b, cut);
            Shift(b, y_);
            page_->blocks << b;
            closePage();
            openPage(rowForNextPage);
            b = std::move(rest);
        }
        Shift(b, y_);
        y_ += b.height;
        page_->blocks << b;
        fresh_ = false;
    }

    void PlaceBand(const Band& band, BandFont kind, const BandContext& ctx) {
        for (const BandRow& row : band) Put(BandBlock(row, kind, ctx), ctx.row);
    }

    void closeGroup(int g, qsizetype first, qsizetype last) {
        if (g == d_.groups.size() - 1)
            for (const SubState& s : subs_)
                if (s.def->perGroup) PlaceSub(s, first, last);
        PlaceBand(d_.groups[g].foot, BandFont::Cell, {last, first, last});
    }

    qsizetype LastOfGroup(qsizetype i, int g, const QVector<int>& groupCell) const {
        qsizetype j = i;
        while (j + 1 < r_.rows.size()) {
            bool same = true;
            for (int k = 0; k <= g && same; ++k)
                same = CompareCells(r_.rows[j + 1][groupCell[k]], r_.rows[i][groupCell[k]]) == 0;
            if (!same) break;
            ++j;
        }
        return j;
    }

    PlanBlock CaptionBlock(const QVector<Col>& cols, PlanBlock::Kind kind) {
        PlanBlock b;
        b.kind = kind;
        b.columns = int(cols.size());
        double h = LineHeight(plan_.fonts[2], dpi_);
        for (int c = 0; c < cols.size(); ++c) {
            const double w = cols[c].w - 2 * pad_;
            const Fitted fit = FitText(cols[c].def->caption, 2, w, false);
            PlaceLines(b, fit.lines, fit.font, cols[c].x + pad_, w, cols[c].align, c, -1, 0);
            h = std::max(h, fit.lines.size() * LineHeight(plan_.fonts[fit.font], dpi_));
        }
        b.height = h + Mm(1, dpi_);
        b.ruleBelow = true;
        return b;
    }

    void PlaceCaptions() {
        bool any = false;
        for (const ColumnDef& c : d_.columns) any = any || !c.caption.isEmpty();
        if (!any) return;
        PlanBlock b = CaptionBlock(mainCols_, PlanBlock::Captions);
        Shift(b, y_);
        y_ += b.height;
        page_->blocks << b;
        captionsOnPage_ = true;
    }

    // A row's cells: each text wrapped or cut to its column, images in mm.
    PlanBlock RowBlock(const QVector<Col>& cols, const Row& row, qsizetype index, PlanBlock::Kind kind,
                       QVector<QStringList>& lines, QVector<int>& fonts, double& imageHeight) {
        PlanBlock b;
        b.kind = kind;
        b.columns = int(cols.size());
        b.row = &row;
        lines.resize(cols.size());
        fonts.fill(3, cols.size());
        imageHeight = 0;
        for (int c = 0; c < cols.size(); ++c) {
            const ColumnDef& def = *cols[c].def;
            const QVariant& v = row.value(c);
            const double w = cols[c].w - 2 * pad_;
            lines[c].clear();
            if (def.image.IsSet()) {
                PlacedImage im;
                if (Image(v, def.field, index, im)) {
                    ImageBox(im, def.image, cols[c].x + pad_, w, cols[c].align, 0);
                    im.column = c;
                    b.images << im;
                }
                imageHeight = std::max(imageHeight, Mm(def.image.height, dpi_));
                continue;
            }
            if (v.typeId() == QMetaType::QByteArray && !runtime::IsNull(v))
                Fail(err::DatoBinario,
                     QStringLiteral("El campo %1 del reporte %2 tiene datos binarios: la columna no es una imagen")
                         .arg(def.field, r_.name));
            bool numberOrDate = false;
            const QString t = CellTextOf(v, def, numberOrDate);
            if (t.isEmpty()) continue;
            const Fitted fit = numberOrDate ? FitWhole(t, w, def) : FitText(t, 3, w, def.elide);
            lines[c] = fit.lines;
            fonts[c] = fit.font;
        }
        return b;
    }

    // Places a row; a row taller than the room left is cut at the page and
    // goes on at the top of the next.
    void PlaceRow(const QVector<Col>& cols, const Row& row, qsizetype index, PlanBlock::Kind kind,
                  const std::function<void()>& captions) {
        QVector<QStringList> lines;
        QVector<int> fonts;
        double imageHeight = 0;
        const PlanBlock proto = RowBlock(cols, row, index, kind, lines, fonts, imageHeight);
        int total = 1;
        for (const QStringList& l : lines) total = std::max(total, int(l.size()));
        auto room = [&] {
            return bottom_ - y_ - (captions && !captionsOnPage_ ? captionH_ + Mm(1, dpi_) : 0.0);
        };
        int done = 0;
        for (;;) {
            const bool first = done == 0;
            const double image = first ? imageHeight : 0.0;
            const double h = std::max((total - done) * cellH_, image);
            if (h > room() + 1e-6 && !fresh_ &&
                (h <= PageRoomForRows(index) + 1e-6 || room() < cellH_ - 1e-6 || image > room() + 1e-6)) {
                closePage();
                openPage(index);
            }
            if (image > room() + 1e-6) NoRoom(QStringLiteral("una imagen es más alta que el lugar libre de la página"));
            if (captions && !captionsOnPage_) captions();
            const int fit = std::clamp(int((room() + 1e-6) / cellH_), 1, total - done);
            PlanBlock b = proto;
            if (!first) b.images.clear();
            b.continued = !first;
            for (int c = 0; c < cols.size() && mode_ != Mode::Count; ++c) {
                const double w = cols[c].w - 2 * pad_;
                PlaceLines(b, lines[c].mid(done, fit), fonts[c], cols[c].x + pad_, w, cols[c].align, c, -1,
                           BaselineShift(fonts[c]));
            }
            b.height = std::max(fit * cellH_, image);
            Shift(b, y_);
            y_ += b.height;
            page_->blocks << b;
            fresh_ = false;
            done += fit;
            if (done >= total) break;
            closePage();
            openPage(index);
        }
    }

    void PlaceDetail(qsizetype i) {
        PlaceRow(mainCols_, r_.rows[i], i, PlanBlock::Detail, [this] { PlaceCaptions(); });
        detailPlaced_ = true;
    }

    static void IndexSub(SubState& s) {
        for (int k = 0; k < s.subCells.size(); ++k)
            if (s.mainCells[k] < 0 || s.subCells[k] < 0) return;  // links nothing
        s.keyKinds = QString(s.subCells.size(), u'0');
        const QVector<Row>& rows = s.prepared->rows;
        QVector<QString> keys(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            for (int k = 0; k < s.subCells.size(); ++k) {
                const QString key = CellKey(rows[i].value(s.subCells[k]));
                if (key.isEmpty()) return;
                if (key[0] != u'0') {
                    if (s.keyKinds[k] == u'0') s.keyKinds[k] = key[0];
                    else if (s.keyKinds[k] != key[0]) return;
                }
                keys[i] += key + QChar(0);
            }
        }
        for (qsizetype i = 0; i < rows.size(); ++i) s.byLink[keys[i]] << i;
        s.indexed = true;
    }

    bool Linked(const SubState& s, qsizetype mainRow, const Row& row) const {
        for (int k = 0; k < s.mainCells.size(); ++k)
            if (s.mainCells[k] < 0 || s.subCells[k] < 0 ||
                !LinkedCells(r_.rows[mainRow][s.mainCells[k]], row.value(s.subCells[k])))
                return false;
        return true;
    }

    // The sub-report rows linked to a main row, in their order: from the
    // index when the main row's values are of the link's kinds (or Null),
    // else by comparing every row.
    QVector<qsizetype> LinkedRows(const SubState& s, qsizetype mainRow) const {
        QVector<qsizetype> out;
        const QVector<Row>& rows = s.prepared->rows;
        if (s.indexed) {
            QString key;
            bool usable = true;
            for (int k = 0; k < s.mainCells.size() && usable; ++k) {
                const QString part = CellKey(r_.rows[mainRow][s.mainCells[k]]);
                usable = !part.isEmpty() && (part[0] == u'0' || s.keyKinds[k] == u'0' || part[0] == s.keyKinds[k]);
                key += part + QChar(0);
            }
            if (usable) {
                for (qsizetype i : s.byLink.value(key))
                    if (Linked(s, mainRow, rows[i])) out << i;  // a date's key is its day only
                return out;
            }
        }
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (Linked(s, mainRow, rows[i])) out << i;
        return out;
    }

    // What is linked to the main rows first..last: each sub-report row
    // once, in the order of the main rows and then its own.
    void PlaceSub(const SubState& s, qsizetype first, qsizetype last) {
        QVector<qsizetype> linked;
        QSet<qsizetype> seen;
        for (qsizetype m = first; m <= last; ++m)
            for (qsizetype i : LinkedRows(s, m))
                if (!seen.contains(i)) {
                    seen.insert(i);
                    linked << i;
                }
        if (linked.isEmpty()) return;
        bool any = false;
        for (const ColumnDef& c : s.def->columns) any = any || !c.caption.isEmpty();
        if (any) Put(CaptionBlock(s.cols, PlanBlock::SubCaptions), last);
        for (qsizetype i : linked) PlaceRow(s.cols, s.prepared->rows[i], last, PlanBlock::SubDetail, {});
    }

    void Finish() {
        if (d_.paper == PaperKind::Roll) {
            const double lengthMm = pageBottom_ * 25.4 / dpi_ + d_.marginBottom;
            const QSizeF size(d_.rollWidth, std::max(lengthMm, d_.marginTop + d_.marginBottom + 10));
            plan_.pageLayout = QPageLayout(QPageSize(size, QPageSize::Millimeter, QStringLiteral("Rollo"),
                                                     QPageSize::ExactMatch),
                                           QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        } else {
            plan_.pageLayout = ReportPageLayout(d_);
        }
    }

    // The numbers a text built now shows: the previous pass's for this page
    // (or, `measuring`, for the page about to open), else a guess that the
    // pass checks when it ends.
    PageNumbers NumbersNow(bool measuring) const {
        const int p = pageCount_ - (measuring ? 0 : 1);
        if (p < previousPass_.size()) return previousPass_[p];
        return Guess(p);
    }

    // The numbers of page p as far as this pass knows them: its number and
    // its place in the voucher are sure once it is laid out; the counts are
    // guessed from the rows (the voucher's: it ends on this page).
    PageNumbers Guess(int p) const {
        PageNumbers n;
        n.page = p + 1;
        n.pages = std::max(n.page, pagesGuess_);
        n.groupPage = p - lastVoucherStart_ + 1;
        n.groupPages = voucherStarts_.isEmpty() ? n.pages : n.groupPage;
        return n;
    }

    // Each page's numbers: {Pagina} / {Paginas} count the job's pages,
    // {PaginaGrupo} / {PaginasGrupo} the pages of the voucher that starts on
    // or before it (a roll's page break is ignored, so it is one voucher of
    // one page).
    void CountPages() {
        const int count = pageCount_;
        QVector<int> first(count), last(count);
        for (int p = 0; p < count; ++p) first[p] = p == 0 || voucherStarts_.contains(p) ? p : first[p - 1];
        for (int p = count - 1; p >= 0; --p)
            last[p] = p == count - 1 || voucherStarts_.contains(p + 1) ? p : last[p + 1];
        numbers_.resize(count);
        for (int p = 0; p < count; ++p) numbers_[p] = {p + 1, count, p - first[p] + 1, last[p] - first[p] + 1};
    }

    // Puts the right numbers into the texts built with others. A text that
    // then needs other lines or another size leaves the plan unsettled
    // (false), unless `force`.
    bool Settle(bool force) {
        CountPages();
        for (int p = 0; p < plan_.PageCount(); ++p)
            for (PlanBlock& b : plan_.pages[p].blocks)
                if (!Renumber(b, p, numbers_[p], force)) return false;
        return true;
    }

    // Streaming or counting, as page p ends: its texts with page numbers get
    // the numbers they show, the counted ones when a pass before counted
    // them, else the guesses.
    void PutNumbersIn(int p) {
        const PageNumbers best = p < counted_.size() ? counted_[p] : Guess(p);
        for (PlanBlock& b : current_.blocks) Renumber(b, p, best, true);
    }

    // The texts with page numbers of a block on page p, noted as ending
    // there, put in with `numbers`. False, leaving the rest, at one that
    // would take other lines or another size, unless `force`.
    bool Renumber(PlanBlock& b, int p, const PageNumbers& numbers, bool force) {
        QList<int> ids;
        for (const PlacedText& t : b.texts)
            if (t.numbered >= 0 && !ids.contains(t.numbered)) ids << t.numbered;
        for (const int id : ids) {
            Paged& s = paged_[id];
            s.page = p;
            if (s.used == numbers) continue;
            const Fitted fit = Refit(s, numbers);
            if (!force && !FitsAsBefore(s, fit)) return false;
            b.texts.removeIf([id](const PlacedText& t) { return t.numbered == id; });
            PlaceLines(b, fit.lines, fit.font, s.x, s.width, s.align, s.share, -1, b.top);
        }
        return true;
    }

    // Too much to keep: the pages kept so far are dropped, noting where
    // each text with page numbers ended, and the rest of the pass counts.
    void StopKeeping() {
        for (int p = 0; p < plan_.PageCount(); ++p)
            for (const PlanBlock& b : plan_.pages[p].blocks)
                for (const PlacedText& t : b.texts)
                    if (t.numbered >= 0) paged_[t.numbered].page = p;
        plan_.pages = {};
        Count(previousPass_);
        stoppedKeeping_ = true;
    }

    // A text with page numbers fitted again with `numbers`.
    Fitted Refit(const Paged& s, const PageNumbers& numbers) {
        return FitText(s.text.With(numbers), s.font, s.width, s.cut);
    }
    // Whether a text fitted again takes the lines and size it was fitted
    // in, so that only its numbers change.
    static bool FitsAsBefore(const Paged& s, const Fitted& fit) {
        return fit.font == s.fitFont && fit.lines.size() == s.lines;
    }

    // Streaming, at the pass's end: the numbers counted, and whether every
    // text fitted with others takes them in the same lines.
    StreamOutcome EndStream() {
        CountPages();
        StreamOutcome out;
        out.numbers = numbers_;
        for (const Paged& s : paged_) {
            if (s.page < 0 || s.used == numbers_[s.page]) continue;
            if (!FitsAsBefore(s, Refit(s, numbers_[s.page]))) {
                out.patchable = false;
                break;
            }
        }
        return out;
    }

    const PreparedReport& r_;
    const ReportDefinition& d_;
    QPaintDevice* dev_;
    PagePlan plan_;
    double dpi_ = 72, pad_ = 0, captionH_ = 0, cellH_ = 0;
    QStringList fields_;
    QHash<QString, int> fieldIndex_;
    QVector<Col> mainCols_;
    QList<SubState> subs_;
    std::deque<TextMeasure> metrics_;  // by font; a deque keeps the references it gave
    PlanPage current_;         // the page being laid out
    PlanPage* page_ = nullptr;
    int pageCount_ = 0;        // pages opened so far
    // What becomes of each page as it ends.
    enum class Mode {
        Keep,      // kept in plan_
        KeepUpTo,  // kept while the pages hold at most keptLimit_ texts, then Count
        Count,     // dropped: the pass only counts the pages
        Stream,    // handed to sink_, then dropped
    } mode_ = Mode::Keep;
    PageSink sink_;
    QVector<PageNumbers> counted_;  // counting or streaming: the numbers a pass before counted
    qsizetype keptLimit_ = 0, keptTexts_ = 0;
    bool stoppedKeeping_ = false;
    QVector<PlanBlock> foot_;
    QSet<int> voucherStarts_;  // pages where an instance of the innermost page-break group begins
    int lastVoucherStart_ = 0;
    QVector<Paged> paged_;
    const QVector<PageNumbers> previousPass_;  // the numbers the texts are fitted with, by page
    QVector<PageNumbers> numbers_;
    int pagesGuess_ = 1;
    double y_ = 0, bottom_ = 0, pageBottom_ = 0;
    bool fresh_ = true, captionsOnPage_ = false, detailPlaced_ = false;
};

}  // namespace

QString PageText(const QString& text, const PreparedReport& r, int page, int pages) {
    return ExpandBand(text, r, [](const QRegularExpressionMatch& m) { return m.captured(0); })
        .With({page, pages, page, pages});
}

QString ImageMimeType(const QByteArray& bytes) { return ImageMime(bytes); }

PagePlan LayOut(const PreparedReport& r, QPaintDevice* metrics) {
    // Page numbers go in before their texts are fitted (kMaxPasses).
    QVector<PageNumbers> known;
    for (int pass = 1;; ++pass) {
        Layout layout(r, metrics, known);
        if (layout.Run(pass == kMaxPasses)) return layout.Take();
        known = layout.Numbers();
    }
}

void LayOutPages(const PreparedReport& r, QPaintDevice* metrics, const PageSink& sink, qsizetype keptTexts) {
    if (!ShowsPageNumbers(r.definition)) {
        Layout layout(r, metrics, {});
        layout.Stream(sink, {});
        layout.RunStream();
        return;
    }
    // Page counts are known only at the end. A report of a few pages is kept
    // whole and settled as LayOut settles it, mostly in one pass; a longer
    // one drops its pages as it goes on, so that pass only counts them, and
    // is counted again until its numbers settle (or the passes run out: then
    // they go in as they are) before it is laid out for the sink. One with
    // more cells than the pages may keep is counted from its first page.
    const bool many = keptTexts > 0 && r.rows.size() * std::max<qsizetype>(1, r.definition.columns.size()) > keptTexts;
    QVector<PageNumbers> fitted;  // empty: the guesses
    StreamOutcome out;
    int pass = 1;
    for (;; ++pass) {
        Layout layout(r, metrics, fitted);
        if (many) layout.Count(fitted);
        else if (keptTexts > 0) layout.KeepUpTo(keptTexts);
        const bool settled = layout.Run(pass == kMaxPasses);
        if (many || layout.StoppedKeeping()) {
            out = layout.Counted();
            break;
        }
        if (settled) {
            const PagePlan plan = layout.Take();
            for (const PlanPage& page : plan.pages) sink(plan, page);
            return;
        }
        fitted = layout.Numbers();
    }
    for (++pass; !out.patchable && pass <= kMaxPasses; ++pass) {
        fitted = out.numbers;
        Layout count(r, metrics, fitted);
        count.Count(fitted);
        out = count.RunStream();
    }
    Layout layout(r, metrics, fitted);
    layout.Stream(sink, out.numbers);
    layout.RunStream();
}

int PreparedReport::FieldIndex(const QString& field) const {
    const QStringList& list = fields.isEmpty() ? RowFields(definition) : fields;
    const QString key = FieldKey(field);
    for (int i = 0; i < list.size(); ++i)
        if (FieldKey(list[i]) == key) return i;
    return -1;
}

QStringList PreparedReport::RowFields(const ReportDefinition& d) {
    QStringList out;
    for (const ColumnDef& c : d.columns) out << c.field;
    return out + d.BandFields();
}

}  // namespace report
