// A report's query and a selection formula, split at the first \x1f; each
// \x1e of the query is a "GO" line, where the statement splitter breaks.
// Properties, judged by the SQLite dialect's own statement splitter:
// a query the report reader accepts is one SELECT statement; the query
// written for the selection keeps the reader's query word for word, stays
// one statement, and every text literal it adds is a text of the formula;
// its WHERE names only the columns the server compares as the report does
// (a collated text or a number of the base table) and holds no number of
// 2^53 or more.
#include "fuzz_support.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/report/report_query.h"

#include <QSet>
#include <cmath>

namespace {

// The statements the dialect makes of a text; nullopt when it cannot read it.
std::optional<QList<ado::dialect::Piece>> Pieces(const QString& sql) {
    try {
        return ado::dialect::ToSqlite(sql);
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

bool OneSelect(const QList<ado::dialect::Piece>& pieces) {
    if (pieces.size() != 1 || pieces[0].kind != ado::dialect::Kind::Statement || !pieces[0].guard.isEmpty())
        return false;
    const QString first = pieces[0].sql.trimmed().section(u' ', 0, 0).toUpper();
    return first.startsWith(QStringLiteral("SELECT")) || first.startsWith(QStringLiteral("WITH"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto [query, formula] = fuzz::Split(fuzz::Text(data, size), QChar(0x1f));
    query.replace(QChar(0x1e), QStringLiteral("\nGO\n"));
    try {
        report::RequireOneSelect(query, QStringLiteral("fuzz.rpt"));
    } catch (const runtime::Error&) {
        return 0;
    }
    const auto pieces = Pieces(query);
    if (pieces && !OneSelect(*pieces)) fuzz::Broken("the reader took what is not one SELECT", query);

    report::SelectionFormula selection;
    try {
        selection = report::SelectionFormula::Parse(formula);
    } catch (const runtime::Error&) {
        return 0;
    }
    // Every field the formula names is a column of the base table, by turns
    // a collated text, a number, a text without the collation and a number
    // that is an expression.
    QSet<QString> pushable;  // names of the columns the WHERE may compare
    const report::ColumnsOf columns = [&](const QString&) {
        QList<ado::FieldInfo> out;
        QSet<QString> keys;  // the first column of a name is the one found
        for (const QString& f : selection.Fields()) {
            ado::FieldInfo c;
            c.name = f.mid(1, f.size() - 2);
            const int turn = int(out.size() % 4);
            c.type = turn % 2 ? ado::adInteger : ado::adVarChar;
            if (turn != 3) {
                c.baseTable = QStringLiteral("T");
                c.baseColumn = c.name;
            }
            if (turn == 0) c.collation = QStringLiteral("SQLSERVER_CI");
            if (turn < 2 && !keys.contains(report::FieldKey(c.name))) pushable.insert(c.name);
            keys.insert(report::FieldKey(c.name));
            out << c;
        }
        return out;
    };
    QString sql;
    try {
        sql = report::QueryForSelection(query, selection, columns);
    } catch (const runtime::Error& e) {
        fuzz::Broken("a checked query could not be written for a selection", query + u'\x1f' + formula,
                     e.Description);
    }
    if (sql == query) return 0;
    // Taking out what the wrap adds gives the query back, but for its final
    // ";" (and what follows them: blanks and comments).
    const QString open = QStringLiteral("SELECT * FROM (\n"), close = QStringLiteral("\n) q WHERE ");
    const qsizetype where = sql.lastIndexOf(close);
    bool kept = false;
    for (qsizetype k = sql.indexOf(open); k >= 0 && k < where && !kept; k = sql.indexOf(open, k + 1)) {
        const QString back = sql.left(k) + sql.mid(k + open.size(), where - k - open.size());
        if (!query.startsWith(back)) continue;
        kept = true;
        // The tokens are views into the text: it must outlive them.
        const QString rest = query.mid(back.size());
        for (const ado::sql::Token& t : ado::sql::Tokenize(rest, QString()))
            if (t.IsSignificant() && !t.IsOp(u';')) kept = false;
    }
    if (!kept) fuzz::Broken("the query was not kept word for word", query, sql);
    const auto wrapped = Pieces(sql);
    if (pieces && (!wrapped || !OneSelect(*wrapped)))
        fuzz::Broken("the query with the selection is not one SELECT", query + u'\x1f' + formula, sql);

    QStringList texts;
    for (const report::FieldComparison& c : selection.AndChain())
        if (c.value.typeId() == QMetaType::QString) texts << c.value.toString();
    for (const ado::sql::Token& t : ado::sql::Tokenize(sql, QString())) {
        if (t.pos <= where + 1) continue;
        if (t.kind == ado::sql::TokenKind::String && !t.text.isEmpty() && t.text != u"''" && t.text != u"'!'" &&
            !texts.contains(ado::sql::LiteralValue(t)))
            fuzz::Broken("the WHERE holds a text the formula does not", query + u'\x1f' + formula, sql);
        if (t.kind == ado::sql::TokenKind::QuotedIdentifier && !pushable.contains(ado::sql::LiteralValue(t)))
            fuzz::Broken("the WHERE compares a column the server compares otherwise", query + u'\x1f' + formula, sql);
        if (t.kind == ado::sql::TokenKind::Number && !(std::fabs(t.text.toDouble()) < 9007199254740992.0))
            fuzz::Broken("the WHERE holds a number the server reads otherwise", query + u'\x1f' + formula, sql);
    }
    return 0;
}
