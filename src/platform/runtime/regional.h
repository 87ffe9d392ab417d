// Regional rules: es_AR unless the host's locale is another Spanish one that
// writes numbers the same way ("," decimal, "." grouping).
// Dates and numbers typed by users are read here, never by the host's locale.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace runtime {

// The locale in force (es_AR by default). UseRegional sets it (tests pin it);
// UseHostRegional takes the host's locale only when it is a Spanish one with
// "," as its decimal mark and "." grouping; any other host gets es_AR.
const QLocale& Regional();
void UseRegional(const QLocale& locale);
void UseHostRegional();
void UseHostRegional(const QLocale& host);  // the rule, for a given host locale

QChar DecimalSeparator();    // ","
QChar GroupSeparator();      // "."
int CurrencyDigits();        // 2
QString ShortDateFormat();   // "dd/MM/yyyy"

// The shared date parser: d/M/yyyy, d/M/yy (yy < 30 -> 20yy, else 19yy),
// with an optional " H:mm[:ss]"; and ISO yyyy-MM-dd[ HH:mm:ss] (or "T").
// Returns an invalid QDateTime for anything else (31/02/2021 included).
QDateTime ParseDateTime(const QString& text);
QDate ParseDate(const QString& text);
bool IsDate(const QString& text);

// The one reader of a number a user typed (and of the es-AR texts of the
// print tables), by the regional marks in force: under es-AR "," is the
// decimal mark and "." groups thousands ("1.234" = 1234, "1.234,5" =
// 1234.5, "-1.234,56"); a lone "." with no "," is a decimal point when it
// is not a grouping of three digits ("12.5"). Blanks around and a sign are
// taken; ok=false (and 0) on anything else ("1,234.50", "1.23.4", "12a",
// ""). Numbers written for SQL ("." form) and values read from the
// database are not typed texts: quortex2::TextToCurrency reads those.
double ParseNumber(const QString& text, bool* ok = nullptr);
// Integer digits padded with zeros to minDigits and grouped by three with
// `group` when it is not null ("1234567", 1, '.' -> "1.234.567").
QString GroupDigits(const QString& integer, int minDigits, QChar group);
// A number for display with the regional separators and `decimals` digits.
QString FormatNumber(double v, int decimals, bool grouping = true);

}  // namespace runtime
