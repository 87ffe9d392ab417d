// Text and number helpers with the exact rules of the runtime the system
// was written for: 1-based positions, Trim of blanks only, Val, CInt.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace runtime {

// Position (1-based) of find in text from start (1-based); 0 when absent.
// Case-insensitive when noCase. An empty find gives start (when start <= len+1);
// an empty text gives 0.
int InStr(int start, const QString& text, const QString& find, bool noCase = false);
int InStr(const QString& text, const QString& find, bool noCase = false);
// Last position (1-based) of find; 0 when absent.
int InStrRev(const QString& text, const QString& find, bool noCase = false);
// Mid(text, start[, length]) with a 1-based start; out of range gives "".
QString Mid(const QString& text, int start, int length = -1);
QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
// Remove blanks (U+0020) only: tabs and line ends stay.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString UCase(const QString& text);
QString LCase(const QString& text);
QString Space(int n);
QString String(int n, QChar c);
// Proper case: first letter of every word upper, the rest lower.
QString ProperCase(const QString& text);
// Replace every occurrence; case-insensitive when noCase.
QString Replace(const QString& text, const QString& find, const QString& with,
                bool noCase = false);

// Val: the leading number of the text, "." as decimal point, blanks skipped
// anywhere, "&H"/"&O" prefixes, 0 when there is none. Val("12,5") = 12.
// A number too large for a double throws Error 6.
double Val(const QString& text);
// Rounding to integer with halves to even (CInt(2.5) = 2, CInt(3.5) = 4).
// Out of range throws runtime::Error 6 ("Desbordamiento"): CInt's range is the
// runtime's Integer (-32768..32767), CLng's its Long (32 bits).
int CInt(double v);
long long CLng(double v);
// VB's Round(v, digits): halves to even.
double Round(double v, int digits = 0);

// Format(value, mask) for the masks the system uses:
//   dates: "dd/mm/yy hh:mm", "dd/mm/yy", "dd/mm/yyyy", "hh:mm", "hh:mm:ss",
//          "mm-dd-yyyy", "yyyymmdd", "yyyy-mm-dd hh:mm:ss" (m is month, except
//          after h where it is minutes, as in the runtime);
//   numbers: "0", "00", "#####00", "########0.00", "###0.00", "#####0.00",
//          "#######0.00", "#,##0.00", "0.00", "0.0000", a text after the digits
//          ("###0.00  "),
//          "Standard", "Currency" (es_AR separators: "," decimal, "." grouping).
//   Numbers round halves away from zero on their 15 significant digits, as the
//   runtime's Format does (unlike CInt). A mask "." writes the regional decimal.
QString Format(const QVariant& value, const QString& mask);
QString Format(const QDateTime& value, const QString& mask);
QString Format(double value, const QString& mask);

// Null-like tests of a QVariant (invalid or null).
bool IsNull(const QVariant& v);
// Whether the value holds a number (an integer or floating type, or a
// Currency; not text); *out, when given, gets it as a double.
bool NumberOf(const QVariant& v, double* out = nullptr);
// IsNumeric as the runtime: a number in either decimal notation, blanks around.
bool IsNumeric(const QString& text);

}  // namespace runtime
