// The SQL Server dialect that the system writes, rewritten for SQLite.
// Works on tokens, so string literals are never touched. The text handed
// back is for the engine only, never written back to the caller.
//
// Functions the rewritten text calls, which the engine registers on every
// SQLite connection:
//   SQLPLUS(a, b, ...)       the "+" of SQL Server from the left (texts
//                            concatenate, numbers add, Null when any is Null)
//   SQLCONVERT(type, v)      CONVERT(type, v) and CAST(v AS type); `type` is
//   SQLCONVERT(type, v, st)  names in lower case, blanks only between two
//                            names: 'varchar(10)', 'decimal(18,2)', 'datetime'. CAST to int,
//                            integer, bigint, smallint, tinyint, real and
//                            text stays a native CAST.
//   DATEADD(part, n, d), DATEDIFF(part, a, b), DATEPART(part, d): the part
//                            arrives as a text literal with its full name
//                            ('year', 'quarter', 'month', 'dayofyear',
//                            'day', 'week', 'weekday', 'hour', 'minute',
//                            'second', 'millisecond'), abbreviations expanded.
// and, passed through as written: LEN(1), GETDATE(0), CHARINDEX(2|3),
// LEFT(2), RIGHT(2), SUBSTRING(3), REPLICATE(2), SPACE(1), STR(1|2|3),
// YEAR(1), MONTH(1), DAY(1). ISNULL( becomes COALESCE(, @@IDENTITY and
// SCOPE_IDENTITY() become last_insert_rowid(): no registration needed.
//
// A function's result has no collation in SQLite, where the server compares
// it as any text: a comparison of one (=, <>, !=, <, >, <=, >=, IN, BETWEEN,
// either side) gets COLLATE SQLSERVER_CI, on the literal it is compared with
// or else on the function's side. Functions that give numbers (LEN, YEAR
// ...) get none against another operand than a literal.
#pragma once

#include "sql_tokens.h"

#include <QHash>
#include <QList>
#include <QString>

namespace ado::dialect {

enum class Kind {
    Statement,      // anything SQLite runs as it is (after the rewrite)
    BeginTran,      // BEGIN TRAN[SACTION]
    CommitTran,     // COMMIT [TRAN[SACTION]] / COMMIT WORK
    RollbackTran,   // ROLLBACK [TRAN[SACTION]] / ROLLBACK WORK
};

// One statement of a script, ready for SQLite.
struct Piece {
    Kind kind = Kind::Statement;
    QString sql;          // rewritten statement (empty for the transaction kinds)
    // "IF [NOT] EXISTS (query) statement": the engine runs `guard` (a query
    // of one value, 0 or 1) and runs `sql` only when it gives `guardWants`.
    QString guard;
    bool guardWants = true;
};

// Splits a script into statements (at ";", "GO" lines and at the keywords
// that begin a statement, never inside literals or parentheses) and
// rewrites each one. Throws runtime::Error 0x80040E14 with a clear
// description when the text cannot be read (an unclosed literal, say, or
// parentheses and CASE nested more than 1,000 deep).
//
// The rewritten text means what the statement means on SQL Server: what a
// rule drops leaves a blank where its neighbours would otherwise join,
// literals keep their values and never join the token beside them, a
// comment SQLite would read differently (a nested /* */, a -- ended by a
// lone CR) becomes a blank, and [a]]b] goes out as `a]b`. Rewriting the
// result again gives it back unchanged.
QList<Piece> ToSqlite(const QString& sqlServerText);

// The rewrites of texts run lately, for one connection. Texts that differ
// only in the values of their string literals share one rewrite: the
// rewrite never reads a literal's value (each literal keeps its text, its
// place and its order; an N prefix goes), so the text is rewritten once with
// its literals masked and each text gets its own literals put back. Texts
// longer than `longest` are rewritten every time; when `kept` rewrites are
// held, the set starts again.
class RewriteCache {
public:
    explicit RewriteCache(qsizetype kept = 256, qsizetype longest = 8192) : kept_(kept), longest_(longest) {}
    // A piece's statement as kept, its literals masked, and the literals
    // (views into the text rewritten) put back into it, in order. `masked`
    // is empty when the text was rewritten on its own.
    struct Shared {
        QString masked;
        QList<QStringView> literals;
    };
    // The value a masked literal reads as (LiteralValue of it).
    static bool IsMaskedValue(const QString& value);
    // What ToSqlite(text) gives, or throws. With `shared`, one entry per piece.
    QList<Piece> Rewrite(const QString& text, QList<Shared>* shared = nullptr);
    void Clear() { byShape_.clear(); }

private:
    qsizetype kept_, longest_;
    QHash<QString, QList<Piece>> byShape_;
    QList<sql::Token> tokens_;  // the text in hand's tokens, the buffer kept from text to text
};

// The rewrite of one statement (no splitting): TOP n, TOP 100 PERCENT,
// lock hints, "dbo." prefixes, ISNULL(, "+" between values, Jet dates
// #d/m/y#, @@IDENTITY, CONVERT/CAST of the types used.
QString RewriteStatement(const QString& statement);

}  // namespace ado::dialect
