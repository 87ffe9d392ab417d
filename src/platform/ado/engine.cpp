/*
 * Translates between what an engine stores or declares and what ADO shows. A declared column type
 * becomes an ADO type number, and that number then steers both value conversions: ValueForColumn
 * for values read, which hands back what it cannot convert, and AssignedValue for values the
 * program sets, which throws instead. Dates stored as text pass through the ISO parser on the way
 * out and SqliteDateText for text columns on the way in. SingleBaseTable works apart from these,
 * on the tokens of a SELECT, to tell whether its rows come from one table. No state is kept
 * between calls.
 */
#include "engine.h"

#include "error_map.h"
#include "sql_tokens.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/regional.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>

namespace ado {

// Cuts the declaration at its first parenthesis, looks the name up in the exact table and falls
// back to substring tests. "varchar(30) not null" gives the base VARCHAR and size 30, as text
// after the parenthesis is dropped. Only an empty base name gives adEmpty; an unmatched name such
// as "FOO" ends as adNumeric. definedSize may be null.
int AdoTypeFromDeclared(const QString& declared, int* definedSize) {
    int size = 0;
    QString d = declared.trimmed().toUpper();
    QString base = d;
    const int paren = int(d.indexOf(u'('));
    if (paren >= 0) {
        base = d.left(paren).trimmed();
        const int close = int(d.indexOf(u')', paren));
        // Without a closing parenthesis the length is -1, which makes mid() take the rest of the
        // text. Only the first argument counts, so "NUMERIC(18,2)" yields 18; an argument that is
        // not a number yields 0.
        const QString args = d.mid(paren + 1, close > paren ? close - paren - 1 : -1);
        const QString first = args.section(u',', 0, 0).trimmed();
        size = first == QLatin1String("MAX") ? std::numeric_limits<int>::max() : first.toInt();
    }
    // Runs of inner blanks shrink to one, so that "DOUBLE   PRECISION" still meets its table
    // entry.
    base = base.simplified();
    int type = adEmpty;
    struct Entry { const char* name; int type; };
    static const Entry exact[] = {
        {"INT", adInteger}, {"INTEGER", adInteger}, {"MEDIUMINT", adInteger},
        {"SMALLINT", adSmallInt}, {"TINYINT", adTinyInt}, {"BIGINT", adBigInt},
        {"INT8", adBigInt}, {"BIT", adBoolean}, {"BOOLEAN", adBoolean}, {"BOOL", adBoolean},
        {"MONEY", adCurrency}, {"SMALLMONEY", adCurrency}, {"CURRENCY", adCurrency},
        {"DECIMAL", adNumeric}, {"NUMERIC", adNumeric}, {"REAL", adDouble}, {"FLOAT", adDouble},
        {"DOUBLE", adDouble}, {"DOUBLE PRECISION", adDouble}, {"DATETIME", adDBTimeStamp},
        {"DATETIME2", adDBTimeStamp}, {"SMALLDATETIME", adDBTimeStamp}, {"DATE", adDBTimeStamp},
        {"TIMESTAMP", adDBTimeStamp}, {"CHAR", adChar}, {"CHARACTER", adChar}, {"NCHAR", adWChar},
        {"VARCHAR", adVarChar}, {"CHARACTER VARYING", adVarChar}, {"NVARCHAR", adVarWChar},
        {"VARYING CHARACTER", adVarChar}, {"TEXT", adLongVarChar}, {"CLOB", adLongVarChar},
        {"NTEXT", adLongVarWChar}, {"BLOB", adLongVarBinary}, {"IMAGE", adLongVarBinary},
        {"VARBINARY", adVarBinary}, {"BINARY", adBinary},
    };
    for (const Entry& e : exact)
        if (base == QLatin1String(e.name)) { type = e.type; break; }
    // The order of the tests decides: any name holding INT is an integer before the others are
    // tried, as with "INT IDENTITY". The DATE and TIME test is an addition to SQLite's rules,
    // which know no date affinity; it must come before the numeric default, or "DATETIMEOFFSET"
    // would read as a number.
    if (type == adEmpty && !base.isEmpty()) {
        // SQLite's affinity rules for the rest.
        if (base.contains(QLatin1String("INT"))) type = adInteger;
        else if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("CLOB")) ||
                 base.contains(QLatin1String("TEXT")))
            type = size > 0 ? adVarChar : adLongVarChar;
        else if (base.contains(QLatin1String("BLOB"))) type = adLongVarBinary;
        else if (base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("FLOA")) ||
                 base.contains(QLatin1String("DOUB")))
            type = adDouble;
        else if (base.contains(QLatin1String("DATE")) || base.contains(QLatin1String("TIME")))
            type = adDBTimeStamp;
        else type = adNumeric;
    }
    if (type == adVarChar && size == 0 && paren < 0) size = 255;  // VARCHAR without a length
    // VARBINARY(MAX) has the largest int as its size here and so stays adVarBinary; only a missing
    // or unreadable length turns it into the long type.
    if (type == adVarBinary && size == 0) type = adLongVarBinary;
    if (definedSize) {
        // A declared length is used for text and binary types only. NUMERIC(18,2) therefore
        // reports the default 19, not 18.
        if (IsTextType(type) || type == adBinary || type == adVarBinary)
            *definedSize = size > 0 ? size : DefaultDefinedSize(type);
        else *definedSize = DefaultDefinedSize(type);
    }
    return type;
}

// Fixed types give their width in bytes and the long types the largest int. The 255 at the end
// also serves adVarChar, adVarBinary and adEmpty.
int DefaultDefinedSize(int t) {
    switch (t) {
    case adTinyInt: return 1;
    case adSmallInt: case adBoolean: return 2;
    case adInteger: case adSingle: return 4;
    case adBigInt: case adDouble: case adCurrency: case adDate: return 8;
    case adNumeric: case adDecimal: return 19;
    case adDBTimeStamp: case adDBDate: case adDBTime: return 16;
    case adLongVarChar: case adLongVarWChar: case adLongVarBinary:
        return std::numeric_limits<int>::max();
    default: return 255;
    }
}

bool IsTextType(int t) {
    switch (t) {
    case adChar: case adWChar: case adVarChar: case adVarWChar: case adLongVarChar:
    case adLongVarWChar: case adBSTR: return true;
    default: return false;
    }
}
bool IsDateType(int t) { return t == adDBTimeStamp || t == adDBDate || t == adDate || t == adDBTime; }
bool IsIntegerType(int t) {
    return t == adInteger || t == adSmallInt || t == adTinyInt || t == adBigInt;
}
// Currency and the exact numerics count as floating, so ValueForColumn and AssignedValue carry
// their values as double.
bool IsFloatType(int t) {
    return t == adDouble || t == adSingle || t == adCurrency || t == adNumeric || t == adDecimal;
}

namespace {

// Reads exactly n ASCII digits and leaves out untouched on failure. The caller must have checked
// that n characters are there.
bool digits(const char* s, int n, int& out) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

// Matches fixed positions, checking the length before it looks at an index. The date and time are
// written once the shape fits, even if they are not valid: "2024-02-30" stores an invalid date and
// returns false, so the outputs count only when the result is true.
bool ParseIsoDateParts(const char* s, int n, QDate* date, QTime* time) {
    while (n > 0 && s[n - 1] == ' ') --n;
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    int i;
    if (n >= 10 && s[4] == '-' && s[7] == '-') {
        if (!digits(s, 4, y) || !digits(s + 5, 2, mo) || !digits(s + 8, 2, d)) return false;
        i = 10;
    } else if (n >= 8 && digits(s, 4, y) && digits(s + 4, 2, mo) && digits(s + 6, 2, d) &&
               (n == 8 || s[8] == ' ')) {
        i = 8;
    } else {
        return false;
    }
    if (i < n) {
        // A time needs six more characters, the separator and "HH:mm", so "2024-03-15 10" is
        // refused.
        if ((s[i] != ' ' && s[i] != 'T') || n < i + 6 || s[i + 3] != ':') return false;
        if (!digits(s + i + 1, 2, h) || !digits(s + i + 4, 2, mi)) return false;
        i += 6;
        if (i < n) {
            if (s[i] != ':' || n < i + 3 || !digits(s + i + 1, 2, sec)) return false;
            i += 3;
            if (i < n) {
                if (s[i] != '.') return false;
                // Keeps milliseconds: digits past the third are read but dropped without rounding,
                // and missing ones are filled with zeros. ".1239" gives 123 and ".5" gives 500.
                int k = i + 1, frac = 0, count = 0;
                while (k < n && s[k] >= '0' && s[k] <= '9') {
                    if (count < 3) { frac = frac * 10 + (s[k] - '0'); ++count; }
                    ++k;
                }
                // Anything after the fraction, such as a "Z" or a zone offset, makes the whole
                // text invalid, and so does a point with no digit behind it.
                if (k != n || count == 0) return false;
                while (count < 3) { frac *= 10; ++count; }
                ms = frac;
            }
        }
    }
    *date = QDate(y, mo, d);
    *time = QTime(h, mi, sec, ms);
    return date->isValid() && time->isValid();
}

QDateTime ParseIsoDateTime(const char* s, int n) {
    QDate date;
    QTime time;
    if (!ParseIsoDateParts(s, n, &date, &time)) return {};
    return QDateTime(date, time);
}

QDateTime ParseIsoDateTime(const QString& text) {
    // One byte per character keeps the parser's fixed positions right.
    const QByteArray b = text.toLatin1();
    return ParseIsoDateTime(b.constData(), int(b.size()));
}

// Milliseconds are dropped: 10:30:15.500 is written as 10:30:15. With fixed-width fields, largest
// unit first, comparing the texts compares the dates.
QString SqliteDateText(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// SQLite lets a column hold values of another type than it declares, so a value that does not
// convert comes back as it was instead of failing. A null gives an invalid QVariant whatever the
// column type.
QVariant ValueForColumn(const QVariant& raw, int t) {
    if (raw.isNull() || !raw.isValid()) return {};
    if (IsIntegerType(t)) {
        bool ok = false;
        const qlonglong v = raw.toLongLong(&ok);
        if (!ok) {
            // Text such as "2.5" in an integer column is no whole number but is still a number,
            // and comes back as the double 2.5. "abc" fails both conversions and stays text.
            const double dv = raw.toDouble(&ok);
            return ok ? QVariant(dv) : raw;
        }
        // A value beyond 32 bits keeps its 64-bit form even when the column is not a bigint:
        // 3000000000 in an INTEGER column is not cut.
        if (t != adBigInt && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(v);
    }
    if (t == adBoolean) {
        // The words are tested before the number, since "true" has no numeric reading. Any other
        // text goes on, so "0" is false and "-1" is true.
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        }
        bool ok = false;
        const double v = raw.toDouble(&ok);
        return ok ? QVariant(v != 0) : raw;
    }
    if (IsFloatType(t)) {
        if (raw.userType() == qMetaTypeId<runtime::Currency>())
            return raw.value<runtime::Currency>().toDouble();
        bool ok = false;
        const double v = raw.toDouble(&ok);
        return ok ? QVariant(v) : raw;
    }
    if (IsDateType(t)) {
        // Text that is no ISO date, and a number held in a date column, are returned unchanged;
        // callers cannot count on getting a QDateTime.
        if (raw.typeId() == QMetaType::QDateTime) return raw;
        if (raw.typeId() == QMetaType::QDate) return QDateTime(raw.toDate(), QTime(0, 0));
        if (raw.typeId() == QMetaType::QString) {
            QDateTime dt = ParseIsoDateTime(raw.toString());
            return dt.isValid() ? QVariant(dt) : raw;
        }
        return raw;
    }
    if (IsTextType(t)) {
        if (raw.typeId() == QMetaType::QString) return raw;
        return raw.toString();
    }
    return raw;
}

// The strict counterpart of ValueForColumn: a value that has no reading in a date, numeric or
// boolean column throws an error naming the field. Null is accepted for any column, as nullability
// is not checked here.
QVariant AssignedValue(const QVariant& value, const FieldInfo& column) {
    if (value.isNull() || !value.isValid()) return {};
    const int t = column.type;
    // All three texts go in with one arg() call, so a "%2" inside the user's value is not taken
    // for a placeholder.
    auto fail = [&](const QString& what) -> runtime::Error {
        return runtime::Error(runtime::err::DB_E_CANTCONVERTVALUE,
                              QStringLiteral("No se puede convertir \"%1\" en %2 para el campo %3.")
                                  .arg(value.toString(), what, column.name),
                              QString::fromLatin1(kSourceField));
    };
    const bool isText = value.typeId() == QMetaType::QString;
    const bool isCurrency = value.userType() == qMetaTypeId<runtime::Currency>();
    if (IsDateType(t)) {
        if (value.typeId() == QMetaType::QDateTime) return value;
        if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
        if (isText) {
            QDateTime dt = runtime::ParseDateTime(value.toString().trimmed());
            if (!dt.isValid()) throw fail(QStringLiteral("una fecha"));
            return dt;
        }
        bool ok = false;
        const double serial = value.toDouble(&ok);  // a date serial: days since 30/12/1899
        if (!ok) throw fail(QStringLiteral("una fecha"));
        // Splits the serial into whole days and a part of a day: 45366.75 gives 45366 days,
        // 15/03/2024, and 0.75 * 86400000 = 64800000 ms, 18:00. A fraction that rounds up to a
        // full day rolls over to the next date through addMSecs.
        const qint64 days = qint64(std::floor(serial));
        const qint64 msecs = qint64(std::llround((serial - double(days)) * 86400000.0));
        return QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0)).addMSecs(msecs);
    }
    if (IsIntegerType(t) || IsFloatType(t) || t == adBoolean) {
        double v = 0;
        if (isCurrency) {
            v = value.value<runtime::Currency>().toDouble();
        } else if (isText) {
            const QString s = value.toString().trimmed();
            bool ok = false;
            if (t == adBoolean && (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                   s.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0))
                return true;
            if (t == adBoolean && (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                                   s.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0))
                return false;
            v = runtime::ParseNumber(s, &ok);
            // Empty or blank text is refused whatever ParseNumber says of it, so clearing a number
            // field takes a Null, not "".
            if (!ok || s.isEmpty()) throw fail(QStringLiteral("un número"));
        } else if (value.typeId() == QMetaType::Bool) {
            v = value.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            v = value.toDouble(&ok);
            if (!ok) throw fail(QStringLiteral("un número"));
        }
        if (t == adBoolean) return v != 0;
        if (IsIntegerType(t)) {
            const double r = std::nearbyint(v);  // halves to even, as the runtime rounds
            // Same rule as in ValueForColumn: a result outside the int range goes on as 64-bit
            // instead of overflowing the cast.
            if (t == adBigInt || r < std::numeric_limits<int>::min() ||
                r > std::numeric_limits<int>::max())
                return QVariant(qlonglong(r));
            return QVariant(int(r));
        }
        return v;
    }
    if (IsTextType(t)) {
        if (isCurrency) return value.value<runtime::Currency>().toString();
        // Gives a date put in a text column the same form as the embedded engine's date columns.
        if (value.typeId() == QMetaType::QDateTime) return SqliteDateText(value.toDateTime());
        return value.toString();
    }
    return value;
}

// ---------------------------------------------------------------------------
// SingleBaseTable and BareIdentifier read the statement with the shared SQL
// tokenizer; a text it cannot read (an unclosed literal) is no single table.

namespace {

using sql::Token;
using sql::TokenKind;

// Turns the tokenizer's exception into false, leaving out as it was.
bool ReadTokens(const QString& text, QList<Token>* out) {
    try {
        *out = sql::SignificantTokens(sql::Tokenize(text, QString()));
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

// Keywords are words too, so a caller that looks for an alias must rule out the clause keywords
// itself.
bool IsName(const Token& t) {
    return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedIdentifier;
}

bool InWords(const Token& t, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (t.IsWord(w)) return true;
    return false;
}

}  // namespace

// Takes the last token, so dbo.[Order Details] gives Order Details. Only text the tokenizer cannot
// read, or that holds no token, reaches the plain cut of the first and last character below.
QString BareIdentifier(const QString& identifier) {
    QString id = identifier.trimmed();
    // The last part of owner.table.
    QList<Token> toks;
    if (ReadTokens(id, &toks) && !toks.isEmpty()) {
        const Token& last = toks.last();
        return last.kind == TokenKind::QuotedIdentifier ? sql::LiteralValue(last) : last.text.toString();
    }
    if (id.size() >= 2 && (id.startsWith(u'[') || id.startsWith(u'"') || id.startsWith(u'`')))
        id = id.mid(1, id.size() - 2);
    return id;
}

// Walks the tokens once with i: the select list, FROM, the table name, its hints and alias, then
// the clauses behind it. Whatever does not fit that shape returns "", so new syntax is refused
// until it is handled here.
QString SingleBaseTable(const QString& select, int* fromPos) {
    QList<Token> t;
    if (!ReadTokens(select, &t)) return {};
    const QList<int> depth = sql::ParenDepths(t);
    qsizetype i = 0;
    if (t.isEmpty() || !t[0].IsWord(u"SELECT")) return {};
    ++i;
    // One row of a DISTINCT result may stand for several rows of the table.
    if (i < t.size() && t[i].IsWord(u"DISTINCT")) return {};
    // The top-level FROM.
    while (i < t.size() && !(depth[i] == 0 && t[i].IsWord(u"FROM"))) ++i;
    if (i >= t.size()) return {};
    // Set before the rest of the statement is checked, so the position may be filled in although
    // the result is "".
    if (fromPos) *fromPos = int(t[i].pos);
    ++i;
    if (i >= t.size() || !IsName(t[i])) return {};
    QString table = t[i].text.toString();
    ++i;
    // Follows any number of owner parts: db.dbo.Clientes ends as Clientes. In db..Clientes a
    // second point follows the first, the loop stops there and the statement is refused below.
    while (i + 1 < t.size() && t[i].IsOp(u'.') && IsName(t[i + 1])) {
        table = t[i + 1].text.toString();  // owner.table: the table
        i += 2;
    }
    const auto isStop = [](const Token& k) {
        return InWords(k, {u"WHERE", u"ORDER", u"LIMIT", u"OFFSET"});
    };
    const auto isRefused = [](const Token& k) {
        return InWords(k, {u"JOIN", u"INNER", u"LEFT", u"RIGHT", u"FULL", u"CROSS", u"NATURAL",
                           u"OUTER", u"GROUP", u"HAVING", u"UNION", u"EXCEPT", u"INTERSECT", u"ON",
                           u"WINDOW"});
    };
    // Table hints WITH (NOLOCK) and an alias.
    const auto skipHint = [&]() {
        if (i + 1 < t.size() && t[i].IsWord(u"WITH") && t[i + 1].IsOp(u'(')) {
            const qsizetype close = sql::ClosingParen(t, i + 1);
            i = close < 0 ? t.size() : close + 1;
        }
    };
    // A hint may stand before or after the alias, hence the second call further down.
    skipHint();
    if (i < t.size() && t[i].IsWord(u"AS")) ++i;
    // Without the keyword tests, the WHERE of "FROM Clientes WHERE ..." would be swallowed as an
    // alias. A refused word is left in place for the next check to reject.
    if (i < t.size() && IsName(t[i]) && !isStop(t[i]) && !isRefused(t[i]) && !t[i].IsWord(u"WITH"))
        ++i;
    skipHint();
    // A comma, a JOIN or any other token left here means more than one plain table.
    if (i < t.size() && !(isStop(t[i]) || t[i].IsOp(u';'))) return {};
    // Looks past the WHERE for a clause that combines or groups rows. Only depth 0 counts, so a
    // GROUP BY inside "WHERE id IN (SELECT ...)" does not disqualify the outer SELECT.
    for (; i < t.size(); ++i)
        if (depth[i] == 0 && InWords(t[i], {u"UNION", u"EXCEPT", u"INTERSECT", u"GROUP", u"HAVING"}))
            return {};
    return BareIdentifier(table);
}

}  // namespace ado
