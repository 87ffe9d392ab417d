// Decimal digits of a double as the runtime shows numbers: 15 significant
// digits, then rounded at the wanted decimal with halves away from zero.
// Shared by Format and FormatNumber; not part of the runtime's interface.
#pragma once

#include <QString>

namespace runtime::detail {

struct DecimalText {
    bool negative = false;  // false when every shown digit is zero
    QString integer;        // digits without leading zeros ("" for zero)
    QString fraction;       // exactly the requested number of digits
};

DecimalText ToDecimal(double v, int decimals);

// GroupDigits appending to `out` (no string of its own).
void AppendGroupedDigits(QString& out, QStringView integer, int minDigits, QChar group);

}  // namespace runtime::detail
