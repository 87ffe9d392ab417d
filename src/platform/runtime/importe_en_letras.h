// Amounts in Spanish words, as vouchers and receipts print their total:
// "un mil doscientos treinta y cuatro Pesos con 50/100".
#pragma once

#include <QString>
#include <optional>

// The whole number of the text in words. The text is read by the regional
// rules (blanks and grouping marks skipped, the decimal mark ends the whole
// part, whose fraction is dropped); a text without a number reads 0. Below
// one, also negative, gives "cero"; a negative number starts "menos ".
// Numbers of thirteen digits or more are given as their digits.
QString NumeroEnLetras(const QString& numero);

// The amount (regional text, blanks ignored) in words: the whole part,
// then the currency word between blanks (one blank when absent), then
// "con NN/100" with the first two decimals, cut and never rounded. Cents
// "00" add nothing; an amount without the decimal mark ends " con 00/100".
// A width above 0 left-aligns the words in exactly that many characters
// (before " con 00/100" when that is appended). The cents word is accepted
// and not printed: the printed texts carry none.
QString ImporteEnLetras(const QString& importe, int ancho = 0,
                        const std::optional<QString>& moneda = std::nullopt,
                        const std::optional<QString>& centavos = std::nullopt);
