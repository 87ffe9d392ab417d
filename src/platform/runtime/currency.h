// The Currency type: a 64-bit count of ten-thousandths, exact in sums and
// products, rounded halves to even.
#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace runtime {

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency FromRaw(std::int64_t tenThousandths) {
        Currency c; c.raw_ = tenThousandths; return c;
    }
    // From a double, rounded halves to even at the fourth decimal.
    static Currency FromDouble(double v);
    // From text with "." or "," as the decimal mark and "." grouping when a
    // "," also stands; blanks ignored; "" gives 0. ok=false on bad text.
    static Currency Parse(const QString& text, bool* ok = nullptr);

    std::int64_t raw() const { return raw_; }
    double toDouble() const { return raw_ / 10000.0; }
    // "1234.5" style: invariant, "." decimal, only the digits needed.
    QString toString() const;
    // With exactly `decimals` digits (halves to even), "." decimal.
    QString toString(int decimals) const;

    // Every operation that leaves the range throws Error 6 ("Desbordamiento").
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    // Products and quotients round halves to even at the fourth decimal.
    Currency operator*(Currency o) const;
    Currency operator*(long long n) const;
    Currency operator/(Currency o) const;  // division by zero throws Error 11
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Rounded to `decimals` (0..4), halves to even.
    Currency rounded(int decimals) const;

    auto operator<=>(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

}  // namespace runtime

Q_DECLARE_METATYPE(runtime::Currency)
