/*
 * Gives a SQLite connection the functions and the text ordering that SQL Server statements expect.
 * RegisterSqliteFunctions installs them on one handle; from then on SQLite calls back here for
 * each value, and each callback reads its arguments, computes with Qt types and answers through
 * the context with a value, NULL or an error text in Spanish. Dates have no type of their own in
 * SQLite, so they come in as text or as day numbers and go out as text. The callbacks keep nothing
 * between calls. The text comparison and the table of date part names are also open to other code
 * in the namespace.
 */
#include "sqlite_functions.h"

#include "engine.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/regional.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace ado {

namespace {

// --- helpers -----------------------------------------------------------------

QString text(sqlite3_value* v) {
    // The length comes from SQLite and not from a terminating zero, so zeros inside a text are
    // kept. A number arrives as its text form, and a NULL as an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns; u is destroyed right
    // after, so a static pointer here would dangle.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray u = message.toUtf8();
    // The message is copied by SQLite, so u may go. The statement being run fails with this text;
    // a callback must set no other result after it.
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

bool anyNull(int argc, sqlite3_value** argv) {
    // Callers test this before they read a value, because text() and the numeric readers would
    // turn a NULL into an empty string or 0 without notice.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

QString trimRight(const QString& s) {
    // Takes off blanks only. QString::trimmed would also remove tabs, line ends and everything in
    // front.
    int n = int(s.size());
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

// A date written as text (UTF-8): ISO, yyyyMMdd or the regional form.
QDateTime dateText(const char* s, int n, bool* ok) {
    // Pointer and count move together, so the remaining length stays exact for the parsers below.
    while (n > 0 && *s == ' ') { ++s; --n; }
    QDateTime dt = ParseIsoDateTime(s, n);
    // The regional form is a second choice, tried only when the fixed forms fail, so an ISO text
    // means the same day whatever the regional settings are.
    if (!dt.isValid()) dt = runtime::ParseDateTime(QString::fromUtf8(s, n).trimmed());
    *ok = dt.isValid();
    return dt;
}

// A date argument: ISO text, yyyyMMdd, or a number of days since 1/1/1900
// (SQL Server's datetime numbers).
QDateTime dateArg(sqlite3_value* v, bool* ok) {
    *ok = true;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // Rounded down, not toward zero, so that the fraction left is never negative: -0.25 gives
        // day -1 and a fraction of 0.75, which is 31/12/1899 18:00.
        const qint64 days = qint64(std::floor(d));
        // Rounded to the nearest millisecond, which hides the binary error of the fraction. If it
        // rounds up to a full 86400000, addMSecs below carries it into the next day.
        const qint64 ms = qint64(std::llround((d - double(days)) * 86400000.0));
        return QDateTime(QDate(1900, 1, 1).addDays(days), QTime(0, 0)).addMSecs(ms);
    }
    case SQLITE_TEXT:
        return dateText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v),
                        ok);
    // NULL and BLOB end here and are reported as not being a date.
    default: break;
    }
    *ok = false;
    return {};
}

QString conversionError(sqlite3_value* v, const char* to) {
    // Both places are filled by one arg() call. With two chained calls, a value that itself
    // contains "%2" would be taken for the second place.
    return QStringLiteral("Error de conversión al convertir el valor '%1' a %2.")
        .arg(text(v), QString::fromUtf8(to));
}

using Part = DatePart;

Part partOf(const QString& p) { return DatePartOf(p); }

QString badPart(sqlite3_value* v) {
    return QStringLiteral("Error de sintaxis: \"%1\" no es una parte de fecha reconocida.").arg(text(v));
}

// --- the collation ---------------------------------------------------------------

int collate(void*, int na, const void* a, int nb, const void* b) {
    // SQLite hands over lengths and no terminating zeros, so the counts must be passed along.
    return CompareSqlServerText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// The first level of the ordering: letters without accents or case. Decomposing splits an accented
// letter into its base letter and a mark, and the marks are then dropped, so "Ávila" gives
// "avila". Accents are looked at only when two of these keys are equal.
QString primaryKey(const QString& s) {
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

// --- functions ----------------------------------------------------------------

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Trailing blanks do not count, leading ones do: ' ab  ' gives 3. The count is in UTF-16
    // units, so a character outside the basic plane counts as two.
    sqlite3_result_int(ctx, int(trimRight(text(argv[0])).size()));
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, SqliteDateText(runtime::Now()));
}

void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString find = text(argv[0]);
    const QString in = text(argv[1]);
    qsizetype start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    // A start of zero or less means the first character; without this the index passed to indexOf
    // would be negative, which Qt counts from the end.
    if (start < 1) start = 1;
    // Answered here because indexOf finds an empty text at once and would give a position instead
    // of 0.
    if (find.isEmpty()) return sqlite3_result_int(ctx, 0);
    const qsizetype pos = in.indexOf(find, start - 1, Qt::CaseInsensitive);
    // From Qt's zero-based index to a one-based position, with 0 for not found: looking for 'b' in
    // 'ABC' finds index 1 and gives 2.
    sqlite3_result_int64(ctx, pos < 0 ? 0 : pos + 1);
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    // A negative count must be stopped before left(), which would take it to mean the whole text.
    // A count beyond the end simply gives the whole text.
    if (n < 0) return resultError(ctx, QStringLiteral("Se pasó un largo no válido a la función LEFT."));
    resultText(ctx, text(argv[0]).left(n));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return resultError(ctx, QStringLiteral("Se pasó un largo no válido a la función RIGHT."));
    resultText(ctx, text(argv[0]).right(n));
}

void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = text(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    // Without a length the largest int is used, and the min() with the size below cuts it to the
    // end of the text.
    const qint64 len = argc > 2 ? sqlite3_value_int64(argv[2]) : std::numeric_limits<int>::max();
    if (len < 0)
        return resultError(ctx, QStringLiteral("Se pasó un largo no válido a la función SUBSTRING."));
    // SQL Server: the characters from start to start+len-1 that exist.
    const qint64 first = std::max<qint64>(start, 1);
    // Positions before the first character still use up length: SUBSTRING('abcdef', 0, 3) covers
    // positions 0 to 2, so first is 1, last is 2 and the result is 'ab'.
    const qint64 last = std::min<qint64>(start + len - 1, s.size());
    // A range that holds no character gives an empty text, which is not the same as NULL to the
    // statement.
    if (last < first) return resultText(ctx, QString());
    resultText(ctx, s.mid(first - 1, last - first + 1));
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_null(ctx);
    const QString s = text(argv[0]);
    // Tested before the text is built, so that an excessive count costs no memory. The limit is
    // 32000 UTF-16 units: a text of 10 may be repeated 3200 times.
    if (s.size() * n > 8000 * 4) return resultError(ctx, QStringLiteral("REPLICATE: texto demasiado largo."));
    resultText(ctx, s.repeated(n));
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    // The limit is on the count alone, and is again checked before anything is allocated.
    if (n > 8000) return resultError(ctx, QStringLiteral("SPACE: texto demasiado largo."));
    resultText(ctx, QString(n, u' '));
}

void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const double v = sqlite3_value_double(argv[0]);
    const int len = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    // Without a third argument the number is written without decimals. The upper bound of 16 also
    // bounds the loop below.
    int dec = argc > 2 ? std::clamp(sqlite3_value_int(argv[2]), 0, 16) : 0;
    if (len <= 0) return sqlite3_result_null(ctx);
    QString s;
    // Gives up decimals one at a time until the number fits. STR(123.456, 5, 2) tries '123.46',
    // which is 6 long, and then '123.5', which fits. Each pass formats v itself, so the rounding
    // is done once, not on an already rounded text.
    for (;; --dec) {
        s = QString::number(v, 'f', dec);
        if (s.size() <= len || dec == 0) break;
    }
    // The whole part alone is too wide, so the field is filled with asterisks instead of showing a
    // shortened, wrong number: STR(123456, 3) gives '***'.
    if (s.size() > len) s = QString(len, u'*');
    resultText(ctx, s.rightJustified(len, u' '));
}

template <int What>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    bool ok;
    const QDateTime dt = dateArg(argv[0], &ok);
    if (!ok) return resultError(ctx, conversionError(argv[0], "fecha"));
    const QDate d = dt.date();
    // One body serves three registered functions; the template argument picks the field, 0 for the
    // year, 1 for the month and anything else for the day.
    sqlite3_result_int(ctx, What == 0 ? d.year() : What == 1 ? d.month() : d.day());
}

void fnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const Part p = partOf(text(argv[0]));
    // An unknown part is an error of its own, reported before the date is read.
    if (p == Part::Bad) return resultError(ctx, badPart(argv[0]));
    const qint64 n = sqlite3_value_int64(argv[1]);
    bool ok;
    QDateTime dt = dateArg(argv[2], &ok);
    if (!ok) return resultError(ctx, conversionError(argv[2], "fecha"));
    // A negative n moves back. Years, quarters and months go by the calendar, and Qt keeps the day
    // inside the month reached: 31 January plus one month gives the last day of February. The
    // three day parts all add plain days.
    switch (p) {
    case Part::Year: dt = dt.addYears(int(n)); break;
    case Part::Quarter: dt = dt.addMonths(int(n * 3)); break;
    case Part::Month: dt = dt.addMonths(int(n)); break;
    case Part::DayOfYear: case Part::Day: case Part::Weekday: dt = dt.addDays(n); break;
    case Part::Week: dt = dt.addDays(n * 7); break;
    case Part::Hour: dt = dt.addSecs(n * 3600); break;
    case Part::Minute: dt = dt.addSecs(n * 60); break;
    case Part::Second: dt = dt.addSecs(n); break;
    case Part::Millisecond: dt = dt.addMSecs(n); break;
    case Part::Bad: break;
    }
    resultText(ctx, SqliteDateText(dt));
}

void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const Part p = partOf(text(argv[0]));
    if (p == Part::Bad) return resultError(ctx, badPart(argv[0]));
    bool ok1, ok2;
    const QDateTime a = dateArg(argv[1], &ok1), b = dateArg(argv[2], &ok2);
    if (!ok1) return resultError(ctx, conversionError(argv[1], "fecha"));
    if (!ok2) return resultError(ctx, conversionError(argv[2], "fecha"));
    // SQL Server counts the boundaries crossed.
    const qint64 days = a.date().daysTo(b.date());
    // The times of day are only used field by field. From 31 December 23:59 to 1 January 00:01,
    // two minutes later, the year, day and hour counts are each 1 and the minute count is (24 + 0
    // - 23) * 60 + 1 - 59 = 2.
    const QTime ta = a.time(), tb = b.time();
    qint64 r = 0;
    switch (p) {
    case Part::Year: r = b.date().year() - a.date().year(); break;
    case Part::Quarter:
        // Quarters are numbered through the years, so the change of year needs no special case:
        // December 2023 is 2023 * 4 + 3 = 8095 and January 2024 is 2024 * 4 + 0 = 8096, a
        // difference of 1.
        r = (b.date().year() * 4 + (b.date().month() - 1) / 3) -
            (a.date().year() * 4 + (a.date().month() - 1) / 3);
        break;
    case Part::Month:
        r = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
        break;
    case Part::DayOfYear: case Part::Day: case Part::Weekday: r = days; break;
    case Part::Week: {
        // Weeks begin on Sunday.
        auto sunday = [](const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        // Both dates are moved back to the Sunday that begins their week, so the days between are
        // a multiple of 7. Qt numbers Sunday 7, and the remainder makes it 0, so a Sunday stays
        // where it is. From a Saturday to the next day counts as 1 week.
        r = sunday(a.date()).daysTo(sunday(b.date())) / 7;
        break;
    }
    // The hours in the day difference are added first and the clock fields corrected after, so a
    // smaller clock hour on a later day still comes out right. Minutes and seconds build on the
    // same sum.
    case Part::Hour: r = days * 24 + tb.hour() - ta.hour(); break;
    case Part::Minute: r = (days * 24 + tb.hour() - ta.hour()) * 60 + tb.minute() - ta.minute(); break;
    case Part::Second:
        r = ((days * 24 + tb.hour() - ta.hour()) * 60 + tb.minute() - ta.minute()) * 60 +
            tb.second() - ta.second();
        break;
    // The exact time elapsed, unlike the other parts, since no smaller field is left to ignore.
    case Part::Millisecond: r = a.msecsTo(b); break;
    case Part::Bad: break;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDatePartNamed(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const Part p = partOf(text(argv[0]));
    if (p == Part::Bad) return resultError(ctx, badPart(argv[0]));
    bool ok;
    const QDateTime dt = dateArg(argv[1], &ok);
    if (!ok) return resultError(ctx, conversionError(argv[1], "fecha"));
    const QDate d = dt.date();
    const QTime t = dt.time();
    int r = 0;
    switch (p) {
    case Part::Year: r = d.year(); break;
    case Part::Quarter: r = (d.month() - 1) / 3 + 1; break;
    case Part::Month: r = d.month(); break;
    case Part::DayOfYear: r = d.dayOfYear(); break;
    case Part::Day: r = d.day(); break;
    // 1 January is in week 1 and each Sunday starts a new week. The weekday of 1 January is the
    // offset: in 2024 it is a Monday, offset 1, so day 6 gives (6 + 1 - 1) / 7 + 1 = 1 and day 7,
    // a Sunday, gives 2.
    case Part::Week: r = (d.dayOfYear() + (QDate(d.year(), 1, 1).dayOfWeek() % 7) - 1) / 7 + 1; break;
    case Part::Weekday: r = d.dayOfWeek() % 7 + 1; break;  // Sunday = 1
    case Part::Hour: r = t.hour(); break;
    case Part::Minute: r = t.minute(); break;
    case Part::Second: r = t.second(); break;
    case Part::Millisecond: r = t.msec(); break;
    case Part::Bad: break;
    }
    sqlite3_result_int(ctx, r);
}

// dbo.FN_SOLO_FECHA(d): the date at midnight.
void fnSoloFecha(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    bool ok = false;
    const QDateTime d = dateArg(argv[0], &ok);
    if (!ok) {
        resultError(ctx, conversionError(argv[0], "datetime"));
        return;
    }
    // The time is fixed text and not taken from d, so any two moments of one day give the same
    // result and can be compared or grouped as text.
    resultText(ctx, d.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The chosen argument goes back with its own type; a number stays a number and a text a text,
    // with no conversion between the two.
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

bool numericText(const QString& text, double* out, bool* isInt, qint64* asInt) {
    const QString s = text.trimmed();
    bool ok = false;
    // Whole numbers are tried first so that all 64 bits survive; a double holds only 53 bits
    // exactly. The double is filled in as well, for a sum whose other side is not whole. asInt is
    // set only when isInt is true.
    const qint64 i = s.toLongLong(&ok);
    if (ok) { *isInt = true; *asInt = i; *out = double(i); return true; }
    const double d = s.toDouble(&ok);  // SQL Server reads numbers with "."
    if (ok) { *isInt = false; *out = d; return true; }
    return false;
}

// One operand of the "+" fold: what a SQLite value holds.
struct PlusValue {
    int type = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes;  // TEXT (UTF-8) or BLOB
};

PlusValue plusValue(sqlite3_value* v) {
    PlusValue r;
    r.type = sqlite3_value_type(v);
    if (r.type == SQLITE_INTEGER) r.i = sqlite3_value_int64(v);
    if (r.type == SQLITE_FLOAT) r.d = sqlite3_value_double(v);
    if (r.type == SQLITE_TEXT)
        r.bytes = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    if (r.type == SQLITE_BLOB)
        r.bytes = QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    return r;
}

// a + b as SQL Server computes it (neither side Null); false with *error set
// when a text is neither a number nor, beside a number, a date.
bool plus(const PlusValue& a, const PlusValue& b, PlusValue* out, QString* error) {
    // A BLOB is treated as text throughout: beside a text it is joined, beside a number its bytes
    // are read as UTF-8.
    const bool aText = a.type == SQLITE_TEXT || a.type == SQLITE_BLOB;
    const bool bText = b.type == SQLITE_TEXT || b.type == SQLITE_BLOB;
    if (aText && bText) {
        // The result is a BLOB only when both sides are; one text among them makes it text.
        out->type = a.type == SQLITE_BLOB && b.type == SQLITE_BLOB ? SQLITE_BLOB : SQLITE_TEXT;
        out->bytes = a.bytes + b.bytes;
        return true;
    }
    // A number on at least one side: numbers add (text is read as a number,
    // or as a date to which days are added).
    auto number = [](const PlusValue& v, double* d, bool* isInt, qint64* x) {
        // Gives the double in every successful case and the exact integer only for whole values,
        // so the caller can choose integer arithmetic when both sides allow it.
        if (v.type == SQLITE_INTEGER) { *isInt = true; *x = v.i; *d = double(v.i); return true; }
        if (v.type == SQLITE_FLOAT) { *isInt = false; *d = v.d; return true; }
        return numericText(QString::fromUtf8(v.bytes), d, isInt, x);
    };
    double da = 0, db = 0;
    bool ia = false, ib = false;
    qint64 xa = 0, xb = 0;
    const bool oka = number(a, &da, &ia, &xa);
    const bool okb = number(b, &db, &ib, &xb);
    if (!oka || !okb) {
        // At least one side is a real number here, so at most one has failed: textSide is that
        // one, and days is the value of the other. Being read as a number comes before being read
        // as a date, so '20240101' + 1 never arrives here and gives 20240102.
        const PlusValue& textSide = oka ? b : a;
        const double days = oka ? da : db;
        bool isDate = false;
        QDateTime dt;
        if (textSide.type == SQLITE_TEXT)
            dt = dateText(textSide.bytes.constData(), int(textSide.bytes.size()), &isDate);
        if (isDate && (oka || okb)) {
            const qint64 whole = qint64(std::floor(days));
            // Split by rounding down, as in dateArg, so the part of a day is never negative: -0.5
            // goes back one day and then forward 12 hours. '2024-01-01' + 1.5 gives 2 January at
            // 12:00.
            dt = dt.addDays(whole).addMSecs(qint64(std::llround((days - double(whole)) * 86400000.0)));
            out->type = SQLITE_TEXT;
            out->bytes = SqliteDateText(dt).toUtf8();
            return true;
        }
        *error = QStringLiteral("Error de conversión al convertir el valor '%1' a un número.")
                     .arg(QString::fromUtf8(textSide.bytes));
        return false;
    }
    if (ia && ib) {
        qint64 r;
        // A sum that does not fit 64 bits is not wrapped around; it falls through to the
        // floating-point sum below, with the loss of precision this brings.
        if (!__builtin_add_overflow(xa, xb, &r)) {
            out->type = SQLITE_INTEGER;
            out->i = r;
            return true;
        }
    }
    out->type = SQLITE_FLOAT;
    out->d = da + db;
    return true;
}

// SQLPLUS(a, b, ...): the "+" of SQL Server over its arguments, from the left.
void fnPlus(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The function is registered for any number of arguments, so SQLite does not check the count.
    if (argc < 2) return resultError(ctx, QStringLiteral("SQLPLUS necesita al menos dos valores."));
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    PlusValue acc = plusValue(argv[0]);
    for (int k = 1; k < argc; ++k) {
        PlusValue next;
        QString error;
        // Going from the left matters where texts and numbers mix: ('1', '2', 3) joins to '12' and
        // then adds to 15, while (3, '1', '2') adds up to 6.
        if (!plus(acc, plusValue(argv[k]), &next, &error)) return resultError(ctx, error);
        acc = std::move(next);
    }
    switch (acc.type) {
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, acc.i);
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, acc.d);
    case SQLITE_BLOB:
        return sqlite3_result_blob(ctx, acc.bytes.constData(), int(acc.bytes.size()), SQLITE_TRANSIENT);
    // Only TEXT is left for this case, since a NULL argument has already ended the call.
    default:
        return sqlite3_result_text(ctx, acc.bytes.constData(), int(acc.bytes.size()), SQLITE_TRANSIENT);
    }
}

// --- SQLCONVERT ----------------------------------------------------------------

QString dateWithStyle(const QDateTime& dt, int style) {
    // The names are English whatever the regional settings are. dt must be valid: the month of an
    // invalid date is 0 and would index before the table.
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QString mon = QString::fromLatin1(months[d.month() - 1]);
    // A style such as 3 writes the year with two digits, and 103 with four: 5 March 2024 is
    // 05/03/24 or 05/03/2024. A style without a case of its own does not fail but takes the
    // default form.
    switch (style) {
    case 1: return dt.toString(QStringLiteral("MM/dd/yy"));
    case 101: return dt.toString(QStringLiteral("MM/dd/yyyy"));
    case 2: return dt.toString(QStringLiteral("yy.MM.dd"));
    case 102: return dt.toString(QStringLiteral("yyyy.MM.dd"));
    case 3: return dt.toString(QStringLiteral("dd/MM/yy"));
    case 103: return dt.toString(QStringLiteral("dd/MM/yyyy"));
    case 4: return dt.toString(QStringLiteral("dd.MM.yy"));
    case 104: return dt.toString(QStringLiteral("dd.MM.yyyy"));
    case 5: return dt.toString(QStringLiteral("dd-MM-yy"));
    case 105: return dt.toString(QStringLiteral("dd-MM-yyyy"));
    case 6: return QStringLiteral("%1 %2 %3").arg(d.day(), 2, 10, QChar(u'0')).arg(mon).arg(d.year() % 100, 2, 10, QChar(u'0'));
    case 106: return QStringLiteral("%1 %2 %3").arg(d.day(), 2, 10, QChar(u'0')).arg(mon).arg(d.year());
    case 8: case 24: case 108: return dt.toString(QStringLiteral("HH:mm:ss"));
    case 10: return dt.toString(QStringLiteral("MM-dd-yy"));
    case 110: return dt.toString(QStringLiteral("MM-dd-yyyy"));
    case 11: return dt.toString(QStringLiteral("yy/MM/dd"));
    case 111: return dt.toString(QStringLiteral("yyyy/MM/dd"));
    case 12: return dt.toString(QStringLiteral("yyMMdd"));
    case 112: return dt.toString(QStringLiteral("yyyyMMdd"));
    case 14: case 114: return dt.toString(QStringLiteral("HH:mm:ss:zzz"));
    case 20: case 120: return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case 21: case 25: case 121: return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case 23: return dt.toString(QStringLiteral("yyyy-MM-dd"));
    case 126: case 127:
        // The milliseconds appear only when they are not zero, so the length of the result varies.
        return t.msec() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                        : dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case 113: case 13:
        return QStringLiteral("%1 %2 %3 %4").arg(d.day(), 2, 10, QChar(u'0')).arg(mon).arg(d.year())
            .arg(dt.toString(QStringLiteral("HH:mm:ss:zzz")));
    default: {
        // 0 and 100: "mon dd yyyy hh:miAM".
        int h = t.hour() % 12;
        // The twelve-hour clock has no hour 0: midnight and noon are both written 12, told apart
        // by AM and PM.
        if (h == 0) h = 12;
        // Day and hour are padded with blanks and the minutes with a zero, so the columns line up:
        // 5 March 2024 at 00:07 gives 'Mar  5 2024 12:07AM'.
        return QStringLiteral("%1 %2 %3 %4:%5%6").arg(mon).arg(d.day(), 2, 10, QChar(u' '))
            .arg(d.year()).arg(h, 2, 10, QChar(u' ')).arg(t.minute(), 2, 10, QChar(u'0'))
            .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    }
}

QDateTime dateFromStyle(const QString& s, int style, bool* ok) {
    QString t = s.trimmed();
    // Forms that ParseIsoDateTime accepts are read first and the style is then ignored; the style
    // only settles the order of day, month and year in the other texts.
    QDateTime dt = ParseIsoDateTime(t);
    if (dt.isValid()) { *ok = true; return dt; }
    const QString datePart = t.section(u' ', 0, 0);
    const QString timePart = t.section(u' ', 1).trimmed();
    QDate d;
    auto fields = [&](QChar sep) { return datePart.split(sep); };
    if (style == 101 || style == 1 || style == 110 || style == 10) {
        // The separator is taken from the text and not from the style, so the month-first styles
        // accept both slashes and dashes.
        const QStringList f = fields(datePart.contains(u'/') ? u'/' : u'-');
        if (f.size() == 3) {
            int y = f[2].toInt();
            // Years of up to two digits are placed between 1950 and 2049: 49 becomes 2049 and 50
            // becomes 1950.
            if (f[2].size() <= 2) y += y < 50 ? 2000 : 1900;
            d = QDate(y, f[0].toInt(), f[1].toInt());
        }
    } else if (style == 112) {
        d = QDate::fromString(datePart, QStringLiteral("yyyyMMdd"));
    } else if (style == 111 || style == 102) {
        // Dots become slashes so that one format reads both styles.
        d = QDate::fromString(QString(datePart).replace(u'.', u'/'), QStringLiteral("yyyy/MM/dd"));
    } else {
        // 103 and the others read day first, as a Spanish login does.
        QString norm = t;
        norm.replace(u'.', u'/');
        // Only the date half has its dashes changed, and the time is put back as it was given:
        // '05-03-2024 10:30' becomes '05/03/2024 10:30'.
        if (datePart.count(u'-') == 2) norm = norm.section(u' ', 0, 0).replace(u'-', u'/') + (timePart.isEmpty() ? QString() : u' ' + timePart);
        dt = runtime::ParseDateTime(norm);
        *ok = dt.isValid();
        return dt;
    }
    QTime tm(0, 0);
    if (!timePart.isEmpty()) {
        // With no time the value means midnight. A time that fits neither form stays invalid and
        // fails the whole conversion, so that it is not silently taken for midnight.
        tm = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
        if (!tm.isValid()) tm = QTime::fromString(timePart, QStringLiteral("H:mm"));
    }
    *ok = d.isValid() && tm.isValid();
    return *ok ? QDateTime(d, tm) : QDateTime();
}

void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Only a NULL value gives NULL. A NULL style counts as no style.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString type = text(argv[0]).trimmed().toLower();
    int length = -1, scale = -1;
    const int paren = int(type.indexOf(u'('));
    // Splits the type from its sizes: 'decimal(10, 2)' gives type decimal, length 10 and scale 2,
    // and 'varchar(max)' a length no text reaches. A value of -1 means that the size was not
    // written, which the branches below tell apart from 0.
    if (paren >= 0) {
        const QString args = type.mid(paren + 1).remove(u')');
        const QString a0 = args.section(u',', 0, 0).trimmed();
        length = a0 == u"max" ? std::numeric_limits<int>::max() : a0.toInt();
        if (args.contains(u',')) scale = args.section(u',', 1, 1).trimmed().toInt();
        type = type.left(paren).trimmed();
    }
    const bool hasStyle = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const int style = hasStyle ? sqlite3_value_int(argv[2]) : 0;
    sqlite3_value* v = argv[1];
    const int vt = sqlite3_value_type(v);

    if (type == u"varchar" || type == u"nvarchar" || type == u"char" || type == u"nchar" ||
        type == u"text" || type == u"ntext" || type == u"sysname") {
        QString s;
        bool isDate = false;
        QDateTime dt;
        // A style changes only texts that read as ISO dates. Without a style, or for another text,
        // the value passes on as it is and is just cut or padded.
        if (hasStyle && vt == SQLITE_TEXT) {
            // Read as a date and a time of day, formatted without a time
            // zone: a local date-time would cost a zone lookup per row.
            QDate date;
            QTime time;
            isDate = ParseIsoDateParts(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                       sqlite3_value_bytes(v), &date, &time);
            if (isDate) dt = QDateTime(date, time, Qt::UTC);
        }
        if (isDate) s = dateWithStyle(dt, style);
        else if (vt == SQLITE_FLOAT) {
            const double d = sqlite3_value_double(v);
            // Fifteen digits are what a double can carry reliably as decimal, so 0.1 + 0.2 comes
            // out as 0.3 and not with a tail of digits.
            s = QString::number(d, 'g', 15);
        } else s = text(v);
        const bool fixed = type == u"char" || type == u"nchar";
        // A type written without a length gets 30 characters, as CONVERT does in SQL Server; text
        // and ntext are not cut.
        if (length < 0 && type != u"text" && type != u"ntext") length = 30;
        if (length >= 0 && s.size() > length) s = s.left(length);
        // The fixed types are filled with blanks up to their length: char(5) of 'ab' is 'ab' and
        // three blanks. This runs after the cut, so the result is exactly that long.
        if (fixed && length > 0) s = s.leftJustified(length, u' ');
        return resultText(ctx, s);
    }
    if (type == u"int" || type == u"integer" || type == u"bigint" || type == u"smallint" ||
        type == u"tinyint") {
        if (vt == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        // Cut toward zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
        if (vt == SQLITE_FLOAT) return sqlite3_result_int64(ctx, qint64(std::trunc(sqlite3_value_double(v))));
        const QString s = text(v).trimmed();
        // An empty or blank text converts to 0. Any other text must be a whole number, so '12.5'
        // is an error although the number 12.5 is accepted.
        if (s.isEmpty()) return sqlite3_result_int(ctx, 0);
        bool ok = false;
        const qint64 i = s.toLongLong(&ok);
        if (!ok) return resultError(ctx, conversionError(v, "int"));
        return sqlite3_result_int64(ctx, i);
    }
    if (type == u"decimal" || type == u"numeric" || type == u"money" || type == u"smallmoney" ||
        type == u"float" || type == u"real" || type == u"double") {
        double d;
        if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) d = sqlite3_value_double(v);
        else {
            bool ok = false;
            const QString s = text(v).trimmed();
            d = s.isEmpty() ? 0 : s.toDouble(&ok);
            // For an empty text ok is still false because nothing was parsed, hence the second
            // test; such a text counts as 0.
            if (!ok && !s.isEmpty()) return resultError(ctx, conversionError(v, type.toLatin1().constData()));
        }
        // -1 leaves the value unrounded, as for float and real. The money types keep 4 decimals,
        // and decimal and numeric the scale written, or none without one.
        int digits = -1;
        if (type == u"money" || type == u"smallmoney") digits = 4;
        else if (type == u"decimal" || type == u"numeric") digits = scale >= 0 ? scale : 0;
        if (digits >= 0) {
            const double f = std::pow(10.0, digits);
            d = std::round(d * f) / f;  // SQL Server rounds halves away from zero here
            // With no decimals the result is a SQLite integer, so it prints without '.0'. The
            // bound lies just under the 64-bit limit, beyond which the cast would be undefined;
            // larger values stay floating-point.
            if (digits == 0 && std::fabs(d) < 9.2e18) return sqlite3_result_int64(ctx, qint64(d));
        }
        return sqlite3_result_double(ctx, d);
    }
    if (type == u"bit") {
        if (vt == SQLITE_TEXT) {
            const QString s = text(v).trimmed();
            // The two words are recognised before the text is tried as a number, where any value
            // other than zero gives 1.
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return sqlite3_result_int(ctx, 1);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return sqlite3_result_int(ctx, 0);
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (!ok) return resultError(ctx, conversionError(v, "bit"));
            return sqlite3_result_int(ctx, d != 0);
        }
        return sqlite3_result_int(ctx, sqlite3_value_double(v) != 0);
    }
    if (type == u"datetime" || type == u"smalldatetime" || type == u"date" ||
        type == u"datetime2" || type == u"time") {
        QDateTime dt;
        bool ok = false;
        // Only a text depends on the style; a number is a count of days from 1/1/1900.
        if (vt == SQLITE_TEXT) dt = dateFromStyle(text(v), style, &ok);
        else dt = dateArg(v, &ok);
        if (!ok) return resultError(ctx, conversionError(v, "fecha"));
        if (type == u"date") return resultText(ctx, dt.toString(QStringLiteral("yyyy-MM-dd")));
        if (type == u"time") return resultText(ctx, dt.toString(QStringLiteral("HH:mm:ss")));
        if (type == u"smalldatetime") {
            QTime t = dt.time();
            // Rounded to the minute by the seconds: 10:20:29 gives 10:20 and 10:20:30 gives 10:21.
            // The minute is added to the whole date-time, so 23:59:30 moves on to the next day.
            dt = QDateTime(dt.date(), QTime(t.hour(), t.minute())).addSecs(t.second() >= 30 ? 60 : 0);
        }
        return resultText(ctx, SqliteDateText(dt));
    }
    resultError(ctx, QStringLiteral("Error de sintaxis: el tipo \"%1\" de CONVERT no es reconocido.")
                         .arg(text(argv[0])));
}

// --- UPPER, LOWER, LIKE -----------------------------------------------------------

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Qt changes accented letters and ñ too, where the built-in function of SQLite changes ASCII
    // letters only.
    resultText(ctx, text(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, text(argv[0]).toLower());
}

// SQL Server's LIKE: % any run, _ one character, [abc], [a-z], [^abc];
// letters compared without regard to case, accents counted. The pattern is
// read once into elements; matching keeps a single backtrack point (the last
// "%" seen), so a pattern of many "%"-separated words runs in linear time.
struct LikeElement {
    // Char is the default, so the parser only has to set ch for an ordinary character. A Set holds
    // positions and not characters, so the elements are good only together with the pattern they
    // were read from.
    enum Type { Any, One, Char, Set } type = Char;
    QChar ch;        // Char
    int from = 0;    // Set: the characters between the brackets, in the pattern
    int to = 0;
    bool negate = false;
};

QList<LikeElement> likeElements(const QString& p, QChar escape) {
    QList<LikeElement> out;
    const int pn = int(p.size());
    int pi = 0;
    while (pi < pn) {
        const QChar c = p[pi];
        LikeElement e;
        // The character after the escape is taken literally, even if it is a wildcard. An escape
        // at the very end has nothing to protect and is read like any other character.
        if (!escape.isNull() && c == escape && pi + 1 < pn) {
            e.ch = p[pi + 1];
            pi += 2;
        } else if (c == u'%') {
            while (pi < pn && p[pi] == u'%') ++pi;
            // A run of "%" becomes one element, since it matches nothing more than a single one
            // does.
            e.type = LikeElement::Any;
        } else if (c == u'_') {
            e.type = LikeElement::One;
            ++pi;
        } else if (c == u'[' && p.indexOf(u']', pi + 2) > pi) {
            // The search starts two places on, so a "]" right after the "[" is a member of the
            // set: '[]]' matches "]". A "[" that is never closed does not come here and stands for
            // itself.
            const int close = int(p.indexOf(u']', pi + 2));
            e.type = LikeElement::Set;
            e.from = pi + 1;
            if (p[e.from] == u'^') {
                e.negate = true;
                ++e.from;
            }
            // The end is exclusive: for '[^a-c]x' from is 2 and to is 5, and reading goes on at
            // the x.
            e.to = close;
            pi = close + 1;
        } else {
            e.ch = c;
            ++pi;
        }
        out.append(e);
    }
    return out;
}

bool likeOne(const LikeElement& e, const QString& p, QChar ch) {
    switch (e.type) {
    case LikeElement::One: return true;
    case LikeElement::Char: return e.ch == ch;
    case LikeElement::Set: {
        bool in = false;
        for (int k = e.from; k < e.to; ++k) {
            // A dash makes a range only with a character on both sides inside the brackets; in
            // '[a-]' it is a plain member. Adding 2 here and 1 in the loop passes over the three
            // characters of a range.
            if (k + 2 < e.to && p[k + 1] == u'-') {
                if (ch >= p[k] && ch <= p[k + 2]) in = true;
                k += 2;
            } else if (p[k] == ch) {
                in = true;
            }
        }
        return in != e.negate;
    }
    // likeMatch handles "%" itself before it compares a character, so this case is here to
    // complete the switch.
    case LikeElement::Any: break;
    }
    return false;
}

// True when the pattern matches s[0, k) for some k in [minEnd, s.size()]:
// the value's trailing blanks may be left unmatched.
bool likeMatch(const QString& p, const QList<LikeElement>& e, const QString& s, int minEnd) {
    const int m = int(e.size()), sn = int(s.size());
    int pi = 0, si = 0;
    // Only the last "%" has to be remembered: whatever an earlier one could gain by taking more,
    // the later one can take as well. For '%ab' and 'aab', the first try fails at the second 'a',
    // the "%" takes one character, and 'ab' then matches to the end.
    int starP = -1, starS = 0;  // the last "%": element after it, value position it took
    for (;;) {
        if (pi < m && e[pi].type == LikeElement::Any) {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi == m) {
            // When the pattern ends too early in the value this is not yet a failure; control goes
            // on to let the last "%" take more.
            if (si >= minEnd) return true;
        } else if (si < sn && likeOne(e[pi], p, s[si])) {
            ++pi;
            ++si;
            continue;
        }
        // No match here: the last "%" takes one more character.
        if (starP < 0 || starS >= sn) return false;
        // starS grows on each retry and stops at the end of the value, which is what ends the
        // loop.
        si = ++starS;
        pi = starP;
    }
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    QChar escape;
    if (argc > 2) {
        const QString e = text(argv[2]);
        if (e.size() != 1)
            return resultError(ctx, QStringLiteral("Error de sintaxis: el carácter de escape de LIKE "
                                                   "debe ser uno solo."));
        // Folded like the pattern below; otherwise an upper-case escape letter would never be
        // found in it.
        escape = e[0].toCaseFolded();
    }
    // SQLite passes the pattern first and the value second: x LIKE y calls like(y, x). Folding
    // both sides once makes every comparison afterwards ignore case.
    const QString p = text(argv[0]).toCaseFolded();
    const QString s = text(argv[1]).toCaseFolded();
    // SQL Server ignores the trailing blanks of the value matched (a padded
    // CHAR column); those of the pattern count.
    int minEnd = int(s.size());
    while (minEnd > 0 && s[minEnd - 1] == u' ') --minEnd;
    sqlite3_result_int(ctx, likeMatch(p, likeElements(p, escape), s, minEnd) ? 1 : 0);
}

}  // namespace

// Orders two UTF-8 texts and gives -1, 0 or 1: trailing blanks are ignored, then case, while
// accents decide only between texts otherwise equal. ASCII is compared byte by byte for speed, and
// other text through QString. Indexes that use the collation are stored in this order, so after a
// change to it they must be rebuilt.
int CompareSqlServerText(const char* a, int na, const char* b, int nb) {
    while (na > 0 && a[na - 1] == ' ') --na;
    while (nb > 0 && b[nb - 1] == ' ') --nb;
    const int n = std::min(na, nb);
    int i = 0;
    // Equal ASCII bytes eight at a time (keys padded with blanks share long runs).
    for (; i + 8 <= n; i += 8) {
        // memcpy because the texts need not be aligned for 64-bit reads.
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + i, 8);
        std::memcpy(&wb, b + i, 8);
        // The mask finds a byte of 0x80 or more, that is, a non-ASCII character. On leaving, i
        // still points at the start of the block, so the loop below examines these eight bytes one
        // by one.
        if (wa != wb || (wa & 0x8080808080808080ULL) != 0) break;
    }
    for (; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) {
            // The whole texts are compared, not just the rest, because a combining mark found here
            // may belong to a letter already passed. 'Ávila' and 'avila' have equal first keys, so
            // the second comparison, which keeps the accents, separates them.
            const QString qa = QString::fromUtf8(a, na), qb = QString::fromUtf8(b, nb);
            int r = primaryKey(qa).compare(primaryKey(qb));
            if (r == 0) r = qa.toCaseFolded().compare(qb.toCaseFolded());
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        // Folding to lower case also fixes where signs fall: "_" (95) sorts before every letter
        // (97 and up).
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (na == nb) return 0;
    // One is a prefix of the other: the rest decides (non-ASCII compares as above).
    const char* rest = na > nb ? a + n : b + n;
    const int restLen = (na > nb ? na : nb) - n;
    for (int i = 0; i < restLen; ++i)
        if (static_cast<unsigned char>(rest[i]) >= 0x80) {
            // The same two levels as above. They are needed here when the longer text goes on with
            // a mark or a non-ASCII letter, which the length alone could not place.
            const QString qa = QString::fromUtf8(a, na), qb = QString::fromUtf8(b, nb);
            int r = primaryKey(qa).compare(primaryKey(qb));
            if (r == 0) r = qa.toCaseFolded().compare(qb.toCaseFolded());
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
    // Only ASCII is left over and the shorter text comes first: 'ab' before 'abc'.
    return na < nb ? -1 : 1;
}

namespace {

struct DatePartEntry {
    const char16_t* name;
    DatePart part;
};

// Full names first: DatePartName gives the first name of each part.
constexpr DatePartEntry kDateParts[] = {
    {u"year", DatePart::Year},           {u"quarter", DatePart::Quarter},
    {u"month", DatePart::Month},         {u"dayofyear", DatePart::DayOfYear},
    {u"day", DatePart::Day},             {u"week", DatePart::Week},
    {u"weekday", DatePart::Weekday},     {u"hour", DatePart::Hour},
    {u"minute", DatePart::Minute},       {u"second", DatePart::Second},
    {u"millisecond", DatePart::Millisecond},
    {u"yy", DatePart::Year},       {u"yyyy", DatePart::Year},    {u"qq", DatePart::Quarter},
    {u"q", DatePart::Quarter},     {u"mm", DatePart::Month},     {u"m", DatePart::Month},
    {u"dy", DatePart::DayOfYear},  {u"y", DatePart::DayOfYear},  {u"dd", DatePart::Day},
    {u"d", DatePart::Day},         {u"wk", DatePart::Week},      {u"ww", DatePart::Week},
    {u"dw", DatePart::Weekday},    {u"w", DatePart::Weekday},    {u"hh", DatePart::Hour},
    {u"mi", DatePart::Minute},     {u"n", DatePart::Minute},     {u"ss", DatePart::Second},
    {u"s", DatePart::Second},      {u"ms", DatePart::Millisecond},
};

}  // namespace

// Case and surrounding blanks do not matter. A name that is not in the table gives Bad, which the
// date functions turn into an error.
DatePart DatePartOf(QStringView name) {
    const QStringView n = name.trimmed();
    for (const DatePartEntry& e : kDateParts)
        if (n.compare(QStringView(e.name), Qt::CaseInsensitive) == 0) return e.part;
    return DatePart::Bad;
}

QString DatePartName(DatePart part) {
    for (const DatePartEntry& e : kDateParts)
        if (e.part == part) return QString::fromUtf16(e.name);
    // Reached for Bad, which has no entry in the table.
    return {};
}

int RegisterSqliteFunctions(sqlite3* db) {
    // Functions and collations belong to one connection, so each handle needs this call after it
    // is opened and before a statement uses them. No user data is passed, hence no destructor
    // either.
    int rc = sqlite3_create_collation_v2(db, "SQLSERVER_CI", SQLITE_UTF8, nullptr, collate, nullptr);
    if (rc != SQLITE_OK) return rc;
    struct Fn {
        const char* name;
        // The number of arguments is part of a function's identity in SQLite, so a name with
        // optional arguments has one entry for each count; -1 accepts any number.
        int args;
        bool deterministic;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Fn fns[] = {
        {"LEN", 1, true, fnLen},
        {"GETDATE", 0, false, fnGetDate},
        {"CHARINDEX", 2, true, fnCharIndex},
        {"CHARINDEX", 3, true, fnCharIndex},
        {"LEFT", 2, true, fnLeft},
        {"RIGHT", 2, true, fnRight},
        {"SUBSTRING", 2, true, fnSubstring},
        {"SUBSTRING", 3, true, fnSubstring},
        {"REPLICATE", 2, true, fnReplicate},
        {"SPACE", 1, true, fnSpace},
        {"STR", 1, true, fnStr},
        {"STR", 2, true, fnStr},
        {"STR", 3, true, fnStr},
        {"YEAR", 1, true, fnDatePart<0>},
        {"MONTH", 1, true, fnDatePart<1>},
        {"DAY", 1, true, fnDatePart<2>},
        {"DATEADD", 3, true, fnDateAdd},
        {"DATEDIFF", 3, true, fnDateDiff},
        {"DATEPART", 2, true, fnDatePartNamed},
        {"ISNULL", 2, true, fnIsNull},
        {"FN_SOLO_FECHA", 1, true, fnSoloFecha},
        {"SQLPLUS", -1, true, fnPlus},
        {"SQLCONVERT", 2, true, fnConvert},
        {"SQLCONVERT", 3, true, fnConvert},
        {"UPPER", 1, true, fnUpper},
        {"LOWER", 1, true, fnLower},
        {"LIKE", 2, true, fnLike},
        {"LIKE", 3, true, fnLike},
    };
    for (const Fn& f : fns) {
        // The flag lets SQLite reuse a result for equal arguments within a statement and allows
        // the function in indexes. GETDATE must stay without it, as its result changes with the
        // clock.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Entries with the name and argument count of a built-in replace it on this handle; for
        // LIKE this changes the operator itself. The first failure ends the work, and what was
        // registered before it stays in place.
        rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr,
                                        nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace ado
