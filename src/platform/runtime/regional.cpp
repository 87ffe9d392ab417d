#include "regional.h"

#include "number_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace runtime {

namespace {

QChar firstChar(const QString& s, char fallback) {
    return s.isEmpty() ? QLatin1Char(fallback) : s.at(0);
}

// The locale in use and its two marks, read once when it is set: every
// number parsed or shown asks for them.
struct Current {
    QLocale locale;
    QChar decimal, group;
    explicit Current(const QLocale& l)
        : locale(l), decimal(firstChar(l.decimalPoint(), ',')), group(firstChar(l.groupSeparator(), '.')) {}
};

Current& state() {
    static Current c(QLocale(QLocale::Spanish, QLocale::Argentina));
    return c;
}

const QLocale& current() { return state().locale; }

void setCurrent(const QLocale& l) { state() = Current(l); }

// d/M/yyyy or d/M/yy with an optional " H:mm[:ss]".
const QRegularExpression& localForm() {
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    return re;
}

// yyyy-MM-dd with an optional " HH:mm[:ss[.zzz]]" or "T...".
const QRegularExpression& isoForm() {
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:(?:\\s+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,3})?)?)?$"));
    return re;
}

QDateTime build(int y, int m, int d, const QRegularExpressionMatch& match) {
    QDate date(y, m, d);
    if (!date.isValid()) return {};
    QTime time(0, 0);
    if (match.hasCaptured(4)) {
        int s = match.hasCaptured(6) ? match.captured(6).toInt() : 0;
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), s);
        if (!time.isValid()) return {};
    }
    return QDateTime(date, time);
}

}  // namespace

const QLocale& Regional() { return current(); }

void UseRegional(const QLocale& locale) { setCurrent(locale); }

void UseHostRegional() { UseHostRegional(QLocale::system()); }

void UseHostRegional(const QLocale& host) {
    // The host's numbers must be written the way ParseNumber reads them
    // ("," decimal, "." grouping), or what is shown could not be read back.
    const bool mismasReglas = host.language() == QLocale::Spanish && host.decimalPoint() == QLatin1String(",") &&
                              host.groupSeparator() == QLatin1String(".");
    setCurrent(mismasReglas ? host : QLocale(QLocale::Spanish, QLocale::Argentina));
}

QChar DecimalSeparator() { return state().decimal; }

QChar GroupSeparator() { return state().group; }

int CurrencyDigits() {
    // Digits after the decimal mark of the locale's own currency text.
    QString text = current().toCurrencyString(1.0);
    qsizetype at = text.lastIndexOf(DecimalSeparator());
    if (at < 0) return 0;
    int n = 0;
    for (qsizetype i = at + 1; i < text.size() && text[i].isDigit(); ++i) ++n;
    return n;
}

QString ShortDateFormat() { return QStringLiteral("dd/MM/yyyy"); }

QDateTime ParseDateTime(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QRegularExpressionMatch m = localForm().match(t);
    if (m.hasMatch()) {
        int y = m.captured(3).toInt();
        if (m.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;
        return build(y, m.captured(2).toInt(), m.captured(1).toInt(), m);
    }
    m = isoForm().match(t);
    if (m.hasMatch())
        return build(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m);
    return {};
}

QDate ParseDate(const QString& text) { return ParseDateTime(text).date(); }

bool IsDate(const QString& text) { return ParseDateTime(text).isValid(); }

namespace {

bool Digitos(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Groups of three after a leading group of one to three digits that does
// not start with 0: "1.234.567".
bool Agrupado(QStringView s, QChar grupo) {
    const qsizetype primero = s.indexOf(grupo);
    if (primero < 1 || primero > 3 || s[0] == u'0' || !Digitos(s.left(primero))) return false;
    for (qsizetype i = primero; i < s.size(); i += 4)
        if (s[i] != grupo || i + 4 > s.size() || !Digitos(s.mid(i + 1, 3))) return false;
    return true;
}

}  // namespace

double ParseNumber(const QString& text, bool* ok) {
    if (ok) *ok = false;
    const QChar marca = DecimalSeparator(), grupo = GroupSeparator();
    QStringView t = QStringView(text).trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t[0] == QLatin1Char('-');
        t = t.mid(1).trimmed();
    }
    QStringView whole = t, fraction;
    bool grouped = false;
    const qsizetype decimal = t.indexOf(marca);
    if (decimal >= 0) {
        whole = t.left(decimal);
        fraction = t.mid(decimal + 1);
        if (!Digitos(fraction)) return 0;
        grouped = Agrupado(whole, grupo);
        if (!grouped && !Digitos(whole)) return 0;
    } else if (t.contains(grupo)) {
        if (Agrupado(t, grupo)) {
            grouped = true;
        } else if (t.count(grupo) == 1) {
            // A lone group mark that groups nothing was meant as the decimal
            // mark (the keypad's key): "12.5" under es-AR.
            const qsizetype punto = t.indexOf(grupo);
            whole = t.left(punto);
            fraction = t.mid(punto + 1);
            if (!Digitos(whole) || !Digitos(fraction)) return 0;
        } else {
            return 0;
        }
    } else if (!Digitos(t)) {
        return 0;
    }
    if (whole.isEmpty() && fraction.isEmpty()) return 0;
    // Only digits are left: read them as "whole.fraction" in plain ASCII.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(whole.size() + fraction.size()) + 2);
    for (QChar c : whole)
        if (!grouped || c != grupo) ascii += static_cast<char>(c.unicode());
    if (ascii.empty()) ascii += '0';
    ascii += '.';
    for (QChar c : fraction) ascii += static_cast<char>(c.unicode());
    if (fraction.isEmpty()) ascii += '0';
    double v = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(v)) return 0;
    if (ok) *ok = true;
    return negative ? -v : v;
}

QString FormatNumber(double v, int decimals, bool grouping) {
    if (decimals < 0) decimals = 0;
    detail::DecimalText d = detail::ToDecimal(v, decimals);
    QString out = d.negative ? QStringLiteral("-") : QString();
    out += GroupDigits(d.integer, 1, grouping ? GroupSeparator() : QChar());
    if (decimals > 0) out += DecimalSeparator() + d.fraction;
    return out;
}

}  // namespace runtime
