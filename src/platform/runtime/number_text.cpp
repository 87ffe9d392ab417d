#include "number_text.h"
#include "regional.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace runtime::detail {

DecimalText ToDecimal(double v, int decimals) {
    DecimalText out;
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(v)) v = 0;
    const bool neg = v < 0;
    // 15 significant digits, as the runtime converts a double to text.
    // (to_chars gives the digits printf's "%.14e" gives, without its cost.)
    // A value whose 15 digits end before the decimals shown (a 14-digit
    // amount with cents) takes the shortest digits that read back as the
    // same double instead, so the cents it holds are the cents it shows.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
    *r.ptr = '\0';
    if (const char* e = std::strchr(buf, 'e'); e && std::atoi(e + 1) + 1 + decimals > 15) {
        r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific);
        *r.ptr = '\0';
    }
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mant += *p;
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    if (mant.find_first_not_of('0') == std::string::npos) exp = 0;
    // The digits of the whole part and of the fraction, before rounding.
    std::string intPart, fracPart;
    const int pointAt = exp + 1;  // digits of mant before the decimal point
    const int m = static_cast<int>(mant.size());
    if (pointAt <= 0) {
        fracPart = std::string(-pointAt, '0') + mant;
    } else if (pointAt >= m) {
        intPart = mant + std::string(pointAt - m, '0');
    } else {
        intPart = mant.substr(0, pointAt);
        fracPart = mant.substr(pointAt);
    }
    const bool roundUp = static_cast<int>(fracPart.size()) > decimals && fracPart[decimals] >= '5';
    fracPart.resize(decimals, '0');
    std::string all = intPart + fracPart;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    const std::size_t integerDigits = all.size() - decimals;
    out.fraction = QString::fromLatin1(all.data() + integerDigits, decimals);
    std::size_t firstNonZero = 0;
    while (firstNonZero < integerDigits && all[firstNonZero] == '0') ++firstNonZero;
    out.integer = QString::fromLatin1(all.data() + firstNonZero, static_cast<qsizetype>(integerDigits - firstNonZero));
    const bool allZero = out.integer.isEmpty() && all.find_first_not_of('0', integerDigits) == std::string::npos;
    out.negative = neg && !allZero;
    return out;
}

}  // namespace runtime::detail

namespace runtime {

void detail::AppendGroupedDigits(QString& out, QStringView integer, int minDigits, QChar group) {
    const qsizetype pad = std::max<qsizetype>(0, minDigits - integer.size());
    const qsizetype n = pad + integer.size();
    // Position k of the padded digits, counted from the left.
    const auto digit = [&](qsizetype k) { return k < pad ? QChar(u'0') : integer[k - pad]; };
    qsizetype lead = n % 3;
    if (lead == 0) lead = 3;
    for (qsizetype k = 0; k < n; ++k) {
        if (!group.isNull() && k >= lead && (k - lead) % 3 == 0) out += group;
        out += digit(k);
    }
}

QString GroupDigits(const QString& integer, int minDigits, QChar group) {
    QString out;
    out.reserve(std::max<qsizetype>(integer.size(), minDigits) * 4 / 3 + 1);
    detail::AppendGroupedDigits(out, integer, minDigits, group);
    return out;
}

}  // namespace runtime
