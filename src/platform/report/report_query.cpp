#include "report_query.h"

#include "definition.h"
#include "report_error.h"

#include "platform/ado/sql_tokens.h"
#include "platform/runtime/error.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace report {

namespace {

using ado::sql::Token;
using ado::sql::TokenKind;

// Words that begin or make another statement, or write: none has a place in
// a report's query (SELECT ... INTO creates a table).
const QSet<QString>& Refused() {
    static const QSet<QString> words = {
        QStringLiteral("INSERT"),   QStringLiteral("UPDATE"),    QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),    QStringLiteral("INTO"),      QStringLiteral("CREATE"),
        QStringLiteral("DROP"),     QStringLiteral("ALTER"),     QStringLiteral("TRUNCATE"),
        QStringLiteral("EXEC"),     QStringLiteral("EXECUTE"),   QStringLiteral("DECLARE"),
        QStringLiteral("SET"),      QStringLiteral("IF"),        QStringLiteral("WHILE"),
        QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),    QStringLiteral("ROLLBACK"),
        QStringLiteral("SAVE"),     QStringLiteral("GRANT"),     QStringLiteral("REVOKE"),
        QStringLiteral("DENY"),     QStringLiteral("USE"),       QStringLiteral("PRINT"),
        QStringLiteral("RETURN"),   QStringLiteral("GOTO"),      QStringLiteral("WAITFOR"),
        QStringLiteral("BULK"),     QStringLiteral("BACKUP"),    QStringLiteral("RESTORE"),
        QStringLiteral("DBCC"),     QStringLiteral("KILL"),      QStringLiteral("SHUTDOWN"),
        QStringLiteral("RECONFIGURE"), QStringLiteral("OUTPUT"), QStringLiteral("OPENROWSET"),
        QStringLiteral("OPENQUERY"), QStringLiteral("OPENDATASOURCE"), QStringLiteral("PRAGMA"),
        QStringLiteral("ATTACH"),   QStringLiteral("DETACH"),    QStringLiteral("VACUUM"),
    };
    return words;
}

bool IsWord(const Token& t, const char* upper) {
    return t.kind == TokenKind::Word && t.text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

// The significant tokens of a query with their parenthesis depth, trailing
// ";" left out.
struct Query {
    QString text;  // the tokens' views point into it
    QList<Token> tokens;
    QList<int> depth;
    QList<bool> goLine;  // the batch line "GO", where a script is split
    qsizetype end = 0;  // where the trailing ";" begin (the text's end when none)
};

Query Read(const QString& sql) {
    Query q;
    q.text = sql;
    const QList<Token> all = ado::sql::Tokenize(q.text, ErrorSource());
    const QList<int> depths = ado::sql::ParenDepths(all);
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].IsSignificant()) {
            q.tokens << all[i];
            q.depth << depths[i];
            q.goLine << ado::sql::IsGoLine(all, i);
        }
    q.end = q.text.size();
    while (!q.tokens.isEmpty() && q.tokens.last().IsOp(u';')) {
        q.end = q.tokens.last().pos;
        q.tokens.removeLast();
        q.depth.removeLast();
        q.goLine.removeLast();
    }
    return q;
}

// A SELECT that starts a statement of its own: at the outer level and not
// joined to the one before by UNION, EXCEPT or INTERSECT.
bool JoinedToTheOneBefore(const Query& q, qsizetype i) {
    if (i == 0) return false;
    const Token& before = q.tokens[i - 1];
    return IsWord(before, "UNION") || IsWord(before, "ALL") || IsWord(before, "EXCEPT") ||
           IsWord(before, "INTERSECT");
}

bool StartsStatement(const Query& q, qsizetype i) {
    return IsWord(q.tokens[i], "SELECT") && q.depth[i] == 0 && !JoinedToTheOneBefore(q, i);
}

// A SELECT inside parentheses that is neither their first word nor joined
// to the one before: a second statement inside a subquery or a WITH list
// ("(SELECT 1 SELECT 2)"), which the server would run apart.
bool StatementInsideParentheses(const Query& q, qsizetype i) {
    return IsWord(q.tokens[i], "SELECT") && q.depth[i] > 0 && !q.tokens[i - 1].IsOp(u'(') &&
           !JoinedToTheOneBefore(q, i);
}

// The main SELECT of a checked query (after its WITH list), or -1.
qsizetype MainSelect(const Query& q) {
    for (qsizetype i = 0; i < q.tokens.size(); ++i)
        if (StartsStatement(q, i)) return i;
    return -1;
}

// The names of the main SELECT's columns when every one has a name of its
// own; empty when one has none ("*", an expression without AS) or when the
// query cannot stand inside parentheses as written.
QStringList ColumnNames(const Query& q, qsizetype select) {
    const auto& t = q.tokens;
    for (qsizetype i = select + 1; i < t.size(); ++i)
        if (q.depth[i] == 0)
            for (const char* w : {"ORDER", "FOR", "OPTION", "COMPUTE", "INTO"})
                if (IsWord(t[i], w)) return {};
    qsizetype i = select + 1;
    while (i < t.size() && (IsWord(t[i], "DISTINCT") || IsWord(t[i], "ALL"))) ++i;
    if (i < t.size() && IsWord(t[i], "TOP")) return {};
    static const QSet<QString> ends = {QStringLiteral("FROM"),   QStringLiteral("WHERE"), QStringLiteral("GROUP"),
                                       QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"),
                                       QStringLiteral("INTERSECT")};
    auto isName = [](const Token& k) {
        return k.kind == TokenKind::QuotedIdentifier ||
               (k.kind == TokenKind::Word && !k.text.startsWith(u'@'));
    };
    QStringList names;
    QSet<QString> seen;
    while (i < t.size()) {
        qsizetype end = i;
        while (end < t.size() && !(q.depth[end] == 0 && (t[end].IsOp(u',') ||
                                                          (t[end].kind == TokenKind::Word &&
                                                           ends.contains(t[end].text.toString().toUpper())))))
            ++end;
        const qsizetype n = end - i;
        if (n == 0) return {};
        QString name;
        const Token& last = t[end - 1];
        if (isName(last)) {
            // AS name; or a column (a.b.c); or "expression name".
            bool column = true;
            for (qsizetype k = i; k < end; ++k)
                if ((k - i) % 2 == 0 ? !isName(t[k]) : !t[k].IsOp(u'.')) column = false;
            const Token* before = n >= 2 ? &t[end - 2] : nullptr;
            const bool alias = before && (IsWord(*before, "AS") || before->kind == TokenKind::QuotedIdentifier ||
                                          before->IsOp(u')') || before->kind == TokenKind::String ||
                                          before->kind == TokenKind::Number ||
                                          (before->kind == TokenKind::Word && !IsWord(*before, "COLLATE") &&
                                           !IsWord(*before, "END") && !IsWord(*before, "NULL")));
            if ((column && n % 2 == 1) || alias) name = ado::sql::LiteralValue(last);
            if (IsWord(last, "END") || IsWord(last, "NULL")) name.clear();
        }
        if (name.isEmpty()) return {};
        const QString key = name.toCaseFolded();
        if (seen.contains(key)) return {};
        seen.insert(key);
        names << name;
        if (end >= t.size() || !t[end].IsOp(u',')) break;
        i = end + 1;
    }
    return names;
}

bool IsTextColumn(int type) {
    switch (type) {
    case ado::adChar:
    case ado::adVarChar:
    case ado::adWChar:
    case ado::adVarWChar:
    case ado::adBSTR: return true;
    default: return false;
    }
}

// Booleans are left out: the server turns a number compared with a bit
// into a bit first.
bool IsNumericColumn(int type) {
    switch (type) {
    case ado::adTinyInt:
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adBigInt:
    case ado::adSingle:
    case ado::adDouble:
    case ado::adCurrency:
    case ado::adDecimal:
    case ado::adNumeric: return true;
    default: return false;
    }
}

// A date, or a date and time (a time of day alone is left out).
bool IsDateColumn(int type) { return type == ado::adDate || type == ado::adDBDate || type == ado::adDBTimeStamp; }

// What the server may be asked about a column of the wrapped query.
enum class Kind { None, Text, Number, Date };

// A column the server compares as the report does: a plain column of a
// base table (never an expression, nor one part of a UNION, whose other
// parts may give other values), a text one only under the collation that
// ignores case and trailing blanks.
Kind KindOf(const ado::FieldInfo& column, bool compound) {
    if (compound || column.baseTable.isEmpty() || column.baseColumn.isEmpty()) return Kind::None;
    if (IsTextColumn(column.type) && column.collation.compare(u"SQLSERVER_CI", Qt::CaseInsensitive) == 0)
        return Kind::Text;
    if (IsNumericColumn(column.type)) return Kind::Number;
    if (IsDateColumn(column.type)) return Kind::Date;
    return Kind::None;
}

// Doubles hold every integer up to 2^53: a number below it compares the
// same whether the server reads the column as an integer or as a double.
bool ExactNumber(double value) { return std::isfinite(value) && std::fabs(value) < 9007199254740992.0; }

// The SQL of one comparison on the wrapped query's column; empty when the
// server would not keep every row the report keeps. The report tests each
// row again, so a condition may keep more than the comparison does.
QString Condition(const FieldComparison& c, const ado::FieldInfo& column, bool compound) {
    const QString operand = QStringLiteral("q.") + ado::sql::BracketedName(column.name);
    const Kind kind = KindOf(column, compound);
    if (c.value.typeId() == QMetaType::QString) {
        if (kind != Kind::Text || (c.op != u"=" && c.op != u"<>")) return {};
        // The collation ignores trailing blanks, so TrimRight changes nothing
        // and the column stays bare, where its index serves it.
        const QString plain = operand + u' ' + c.op + u' ' + ado::sql::TextLiteral(c.value.toString());
        if (!c.trimLeft) return plain;
        // A value with leading blanks lies between '' and '!' under the
        // collation: those rows go to the report, which trims and compares.
        return QStringLiteral("(%1 OR (%2 > '' AND %2 < '!'))").arg(plain, operand);
    }
    const double value = c.value.toDouble();
    if (kind != Kind::Number || c.trimLeft || c.trimRight || !ExactNumber(value)) return {};
    return operand + u' ' + c.op + u' ' + ado::sql::NumberLiteral(value);
}

// A query wrapped as "SELECT * FROM (<query>) q WHERE ", its columns
// learnt from the server.
struct Wrapped {
    QString head;  // empty when the query cannot stand as a subquery
    QList<ado::FieldInfo> columns;
    QHash<QString, int> byKey;  // FieldKey -> column
    bool compound = false;      // UNION, EXCEPT or INTERSECT somewhere in it

    const ado::FieldInfo* Column(const QString& field) const {
        const int i = byKey.value(FieldKey(field), -1);
        return i < 0 ? nullptr : &columns[i];
    }
};

Wrapped Wrap(const QString& query, const ColumnsOf& columnsOf) {
    Wrapped w;
    const Query q = Read(query);
    const qsizetype select = MainSelect(q);
    if (select < 0 || ColumnNames(q, select).isEmpty()) return w;
    for (const Token& t : q.tokens)
        w.compound = w.compound || IsWord(t, "UNION") || IsWord(t, "EXCEPT") || IsWord(t, "INTERSECT");
    // The query's own text from its main SELECT up to the end (trailing ";"
    // left out), its WITH list in front; the line ends keep a final
    // "-- comment" from swallowing the WHERE.
    const qsizetype from = q.tokens[select].pos;
    w.head = query.left(from) + QStringLiteral("SELECT * FROM (\n") + query.mid(from, q.end - from) +
             QStringLiteral("\n) q WHERE ");
    w.columns = columnsOf(w.head + QStringLiteral("1 = 0"));
    for (int i = 0; i < w.columns.size(); ++i)
        if (!w.byKey.contains(FieldKey(w.columns[i].name))) w.byKey.insert(FieldKey(w.columns[i].name), i);
    return w;
}

}  // namespace

void RequireOneSelect(const QString& query, const QString& path, const QString& where) {
    const auto NotOneSelect = [&](const QString& why) {
        InvalidReport(path, QStringLiteral("la consulta%1 debe ser una sola sentencia SELECT (%2)").arg(where, why));
    };
    Query q;
    try {
        q = Read(query);
    } catch (const runtime::Error& e) {
        InvalidReport(path, QStringLiteral("la consulta%1 no se puede leer: %2").arg(where, e.Description));
    }
    if (q.tokens.isEmpty()) InvalidReport(path, QStringLiteral("la consulta está vacía%1").arg(where));
    const Token& first = q.tokens.first();
    if (!IsWord(first, "SELECT") && !IsWord(first, "WITH"))
        NotOneSelect(QStringLiteral("empieza con «%1»").arg(first.text));
    // "SELECT..x" or "WITH.x" is a qualified name, not the statement's word.
    if (q.tokens.size() > 1 && q.tokens[1].IsOp(u'.'))
        NotOneSelect(QStringLiteral("empieza con el nombre «%1.»").arg(first.text));
    // WITH names its list first ("WITH x AS (…)"); "WITH (NOLOCK)" is a hint
    // of no statement.
    if (IsWord(first, "WITH") && (q.tokens.size() < 2 || (q.tokens[1].kind != TokenKind::Word &&
                                                         q.tokens[1].kind != TokenKind::QuotedIdentifier)))
        NotOneSelect(QStringLiteral("falta el nombre después de WITH"));
    int statements = 0;
    for (qsizetype i = 0; i < q.tokens.size(); ++i) {
        const Token& t = q.tokens[i];
        if (t.IsOp(u';')) NotOneSelect(QStringLiteral("sigue otra sentencia después del «;»"));
        // The statement splitter breaks a script at a "GO" line, wherever it is.
        if (q.goLine[i]) NotOneSelect(QStringLiteral("sigue otra sentencia después de la línea «GO»"));
        if (t.kind == TokenKind::Word && Refused().contains(t.text.toString().toUpper()))
            NotOneSelect(QStringLiteral("«%1» no se admite").arg(t.text));
        // An outer SELECT starts a statement unless joined to the one before;
        // after UNION with no SELECT before it ("WITH x … UNION ALL SELECT")
        // it joins nothing and starts the statement.
        const bool starts =
            IsWord(t, "SELECT") && q.depth[i] == 0 && (statements == 0 || !JoinedToTheOneBefore(q, i));
        if ((starts && ++statements > 1) || StatementInsideParentheses(q, i))
            NotOneSelect(QStringLiteral("sigue otra sentencia SELECT"));
    }
    if (statements == 0) NotOneSelect(QStringLiteral("falta el SELECT después de WITH"));
}

QString QueryForSelection(const QString& query, const SelectionFormula& selection, const ColumnsOf& columnsOf) {
    const QList<FieldComparison> chain = selection.AndChain();
    if (chain.isEmpty()) return query;
    const Wrapped w = Wrap(query, columnsOf);
    if (w.head.isEmpty()) return query;
    QStringList conditions;
    for (const FieldComparison& c : chain) {
        const ado::FieldInfo* column = w.Column(c.field);
        if (!column) continue;
        const QString sql = Condition(c, *column, w.compound);
        if (!sql.isEmpty() && !conditions.contains(sql)) conditions << sql;
    }
    if (conditions.isEmpty()) return query;
    return w.head + conditions.join(QStringLiteral(" AND "));
}

namespace {

// One link the server can look up: its operand in the wrapped query and,
// per main row, the literal of its value and the key the report matches it by.
struct PushedLink {
    QString operand;
    QStringList literals, keys;
    // A date link: the column and the day of each main row. Its lists are
    // ranges on the stored value, which an index serves; the rows whose
    // stored value is not in the server's own form come apart (see DayCondition).
    QString dateColumn;
    QList<QDate> days;
};

// A link's values as literals the server compares as the report matches
// them; false when one cannot be (Null, another kind than the column, a
// number of 2^53 or more, a date in a column that holds no dates).
bool LinkLiterals(const QList<QVariant>& values, Kind kind, PushedLink& out) {
    for (const QVariant& v : values) {
        const QString key = CellKey(v);
        if (key.isEmpty()) return false;
        switch (kind) {
        case Kind::Text:
            if (key[0] != u't' || v.typeId() != QMetaType::QString) return false;
            out.literals << ado::sql::TextLiteral(v.toString());
            break;
        case Kind::Number: {
            if (key[0] != u'n') return false;
            const double d = v.toDouble();
            if (!ExactNumber(d)) return false;
            out.literals << ado::sql::NumberLiteral(d == 0 ? 0.0 : d);
            break;
        }
        case Kind::Date: {
            // The report links dates by their day.
            if (key[0] != u'd' || (v.typeId() != QMetaType::QDateTime && v.typeId() != QMetaType::QDate)) return false;
            const QDate day = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
            out.literals << ado::sql::TextLiteral(day.toString(QStringLiteral("yyyy-MM-dd")));
            out.days << day;
            break;
        }
        case Kind::None: return false;
        }
        out.keys << key;
    }
    return true;
}

constexpr qsizetype kBatch = 500;  // values in one IN list

// A day as CONVERT reads it on either engine ('yyyymmdd', style 112), as a
// date-time at midnight or as a date. On the embedded engine these are the
// texts 'yyyy-mm-dd 00:00:00' and 'yyyy-mm-dd': every stored value of the
// day before in the server's form lies below the date, and so does the day
// alone ('yyyy-mm-dd'), which the ranges leave to the rows stored apart.
QString DayAs(const char* type, const QDate& day) {
    return QStringLiteral("CONVERT(%1, '%2', 112)").arg(QLatin1String(type), day.toString(QStringLiteral("yyyyMMdd")));
}

// The rows of a date link whose day is one of `days` (their literals
// 'yyyy-mm-dd' in `literals`): a range on the stored value for each run of
// consecutive days, which the column's index serves and which costs no
// conversion per row. A stored value not in the server's own form
// ('2021-8-1', '2021-08-01', '15/06/2021' on the embedded engine) does not
// fall in a range as text; the report may still read its day, so those rows
// come apart: by their converted day in the list that holds that day, and,
// when no day can be read from them at all, with the first list only, so
// that no query fetches a row another one fetched.
QString DayCondition(const PushedLink& l, const QStringList& literals, QList<QDate> days, bool first) {
    std::sort(days.begin(), days.end());
    QStringList ranges;
    for (qsizetype i = 0; i < days.size();) {
        qsizetype j = i + 1;
        while (j < days.size() && days[j] == days[j - 1].addDays(1)) ++j;
        ranges << QStringLiteral("(%1 >= %2 AND %1 < %3)")
                      .arg(l.dateColumn, DayAs("datetime", days[i]), DayAs("date", days[j - 1].addDays(1)));
        i = j;
    }
    QString odd = l.operand + QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) + u')';
    if (first) odd = QStringLiteral("(%1 OR %2 NOT LIKE '____-__-__')").arg(odd, l.operand);
    ranges << QStringLiteral("(%1 NOT LIKE '____-__-__ __:__:__' AND %2)").arg(l.dateColumn, odd);
    return u'(' + ranges.join(QStringLiteral(" OR ")) + u')';
}

// The conditions for the main rows `rows`, link `k` onwards: each link's
// distinct values in IN lists of at most kBatch, the next link's lists made
// from the rows of each batch alone. A sub-report row falls in one batch
// of each link, so no query fetches a row another one fetched.
void SplitByLinks(const QList<PushedLink>& links, qsizetype k, const QList<qsizetype>& rows, const QString& before,
                  QStringList& out) {
    const PushedLink& l = links[k];
    QStringList distinct;            // literals, first seen first
    QList<QDate> days;               // their days, for a date link
    QHash<QString, qsizetype> slot;  // key -> index in distinct
    QList<qsizetype> slotOfRow;
    for (qsizetype r : rows) {
        auto it = slot.constFind(l.keys[r]);
        if (it == slot.constEnd()) {
            it = slot.insert(l.keys[r], distinct.size());
            distinct << l.literals[r];
            if (!l.days.isEmpty()) days << l.days[r];
        }
        slotOfRow << *it;
    }
    for (qsizetype from = 0; from < distinct.size(); from += kBatch) {
        const QString in = l.dateColumn.isEmpty()
                               ? l.operand + QStringLiteral(" IN (") + distinct.mid(from, kBatch).join(QStringLiteral(", ")) + u')'
                               : DayCondition(l, distinct.mid(from, kBatch), days.mid(from, kBatch), from == 0);
        const QString condition = before + in;
        if (k + 1 == links.size()) {
            out << condition;
            continue;
        }
        QList<qsizetype> inBatch;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (slotOfRow[i] >= from && slotOfRow[i] < from + kBatch) inBatch << rows[i];
        SplitByLinks(links, k + 1, inBatch, condition + QStringLiteral(" AND "), out);
    }
}

}  // namespace

QStringList QueriesForLinks(const QString& query, const QList<LinkValues>& links, const ColumnsOf& columnsOf) {
    if (links.isEmpty()) return {};
    const Wrapped w = Wrap(query, columnsOf);
    if (w.head.isEmpty()) return {};
    QList<PushedLink> pushed;
    std::optional<PushedLink> date;  // one date link, looked up last
    for (const LinkValues& link : links) {
        const ado::FieldInfo* column = w.Column(link.field);
        if (!column) continue;
        const Kind kind = KindOf(*column, w.compound);
        PushedLink p;
        const QString name = QStringLiteral("q.") + ado::sql::BracketedName(column->name);
        if (kind == Kind::Date) {
            // The day of the column, as ranges on the stored value (see
            // DayCondition). The rows of no readable day come with the first
            // list; only the last link's lists can carry them without
            // fetching a row twice.
            if (date) continue;
            p.operand = QStringLiteral("CONVERT(varchar(10), %1, 23)").arg(name);
            p.dateColumn = name;
            if (LinkLiterals(link.values, kind, p)) date = p;
            continue;
        }
        p.operand = name;
        if (LinkLiterals(link.values, kind, p)) pushed << p;
    }
    if (date) pushed << *date;
    if (pushed.isEmpty()) return {};
    const qsizetype rows = pushed.first().keys.size();
    if (rows == 0) return {w.head + QStringLiteral("1 = 0")};
    QList<qsizetype> all(rows);
    std::iota(all.begin(), all.end(), 0);
    QStringList conditions;
    SplitByLinks(pushed, 0, all, {}, conditions);
    for (QString& c : conditions) c.prepend(w.head);
    return conditions;
}

}  // namespace report
