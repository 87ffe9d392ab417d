// The SQLite dialect rewrite. Properties: every string literal of the
// input keeps its value, in order, in the pieces (read by the project's
// tokenizer and by SQLite's lexer); rewriting a piece again changes nothing;
// the rewrite cache gives ToSqlite's pieces (or its error), for the input
// and, from the rewrite it keeps, for the input with other literal values.
#include "fuzz_support.h"
#include "platform/ado/sql_tokens.h"
#include "platform/ado/sqlite_dialect.h"

#include <functional>

namespace {

QString Outcome(const std::function<QList<ado::dialect::Piece>()>& rewrite) {
    try {
        QString out;
        for (const auto& p : rewrite())
            out += QStringLiteral("%1|%2|%3|%4\n").arg(int(p.kind)).arg(p.guard).arg(p.guardWants).arg(p.sql);
        return out;
    } catch (const runtime::Error& e) {
        return QStringLiteral("error: ") + e.Description;
    }
}

// Each string literal's value with "x'" added.
QString OtherLiterals(const QString& sql) {
    QString out;
    try {
        for (const auto& t : ado::sql::Tokenize(sql, QString())) {
            if (t.kind != ado::sql::TokenKind::String) {
                out += t.text;
                continue;
            }
            out += t.text.chopped(1);
            out += QStringLiteral("x'''");
        }
    } catch (const runtime::Error&) {
        return sql;
    }
    return out;
}

void CacheGivesTheSame(const QString& sql) {
    ado::dialect::RewriteCache cache;
    for (const QString& t : {sql, OtherLiterals(sql)}) {
        const QString cached = Outcome([&] { return cache.Rewrite(t); });
        const QString direct = Outcome([&] { return ado::dialect::ToSqlite(t); });
        if (cached != direct)
            fuzz::Broken("the rewrite cache gives other pieces", t, cached + QStringLiteral(" <> ") + direct);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = fuzz::Text(data, size);
    CacheGivesTheSame(sql);
    QList<ado::dialect::Piece> pieces;
    try {
        pieces = ado::dialect::ToSqlite(sql);
    } catch (const runtime::Error&) {
        return 0;  // refused with a clear error
    }
    auto entrada = fuzz::Literals(sql);
    if (!entrada) fuzz::Broken("the rewrite accepted a text its tokenizer cannot read", sql);
    // A SET NOCOUNT statement is dropped whole, literals and all, and so is
    // a table hint with an INDEX('name') or INDEX = 'name' in it: such
    // texts are checked for idempotency only.
    {
        const QString copia = sql;
        QList<ado::sql::Token> tokens;
        for (const auto& t : ado::sql::Tokenize(copia, QString()))
            if (t.IsSignificant()) tokens << t;
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (i > 0 && tokens[i - 1].IsWord(u"SET") && tokens[i].IsWord(u"NOCOUNT")) entrada = QStringList();
            if (!tokens[i].IsWord(u"INDEX") || i + 1 >= tokens.size()) continue;
            if (tokens[i + 1].IsOp(u'=') && i + 2 < tokens.size() &&
                tokens[i + 2].kind == ado::sql::TokenKind::String)
                entrada = QStringList();
            const qsizetype close = tokens[i + 1].IsOp(u'(') ? ado::sql::ClosingParen(tokens, i + 1) : -1;
            for (qsizetype j = i + 2; j < close; ++j)
                if (tokens[j].kind == ado::sql::TokenKind::String) entrada = QStringList();
        }
    }

    QStringList propios, sqlite;
    for (const auto& p : pieces) {
        for (const QString* texto : {&p.guard, &p.sql}) {
            if (texto->isEmpty()) continue;
            const auto a = fuzz::Literals(*texto);
            const auto b = fuzz::SqliteLiterals(*texto);
            if (!a) fuzz::Broken("a piece the tokenizer cannot read", sql, *texto);
            if (!b) {
                // SQLite refuses it with an error: a fault only when the
                // text given could be read by SQLite's rules.
                if (fuzz::SqliteLiterals(sql)) fuzz::Broken("a piece SQLite cannot read", sql, *texto);
                return 0;
            }
            propios << *a;
            sqlite << *b;
            QString otraVez;
            try {
                otraVez = ado::dialect::RewriteStatement(*texto);
            } catch (const runtime::Error& e) {
                fuzz::Broken("rewriting a piece again fails", sql, *texto + QStringLiteral(" -> ") + e.Description);
            }
            if (otraVez != *texto)
                fuzz::Broken("rewriting a piece again changes it", sql, *texto + QStringLiteral("  ->  ") + otraVez);
        }
    }
    if (!fuzz::InOrder(*entrada, propios))
        fuzz::Broken("string literals changed (tokenizer)", sql, propios.join(QStringLiteral(" | ")));
    if (!fuzz::InOrder(*entrada, sqlite))
        fuzz::Broken("string literals changed (SQLite)", sql, sqlite.join(QStringLiteral(" | ")));
    return 0;
}
