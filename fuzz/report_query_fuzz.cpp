// A report's query and a selection formula, split at the first \x1f.
// Properties, judged by the SQLite dialect's own statement splitter:
// a query the report reader accepts is one SELECT statement; the query
// written for the selection keeps the reader's query word for word, stays
// one statement, and every text literal it adds is a text of the formula.
#include "fuzz_support.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/report/report_query.h"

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
    const auto [query, formula] = fuzz::Split(fuzz::Text(data, size), QChar(0x1f));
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
    // Every field the formula names is a column, text or numeric by turns.
    const report::ColumnsOf columns = [&](const QString&) {
        QList<ado::FieldInfo> out;
        for (const QString& f : selection.Fields()) {
            ado::FieldInfo c;
            c.name = f.mid(1, f.size() - 2);
            c.type = out.size() % 2 ? ado::adInteger : ado::adVarChar;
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
    for (const ado::sql::Token& t : ado::sql::Tokenize(sql, QString()))
        if (t.pos > where + 1 && t.kind == ado::sql::TokenKind::String && !texts.contains(ado::sql::LiteralValue(t)))
            fuzz::Broken("the WHERE holds a text the formula does not", query + u'\x1f' + formula, sql);
    return 0;
}
