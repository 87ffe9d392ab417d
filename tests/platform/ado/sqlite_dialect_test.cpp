// The SQL Server dialect rewritten for SQLite, checked on the text: the
// tokenizer, each rewrite rule, the script splitter and the errors.
#include "platform/ado/engine.h"
#include "platform/ado/sql_tokens.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/runtime/error.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

// Readable failures for texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using ado::dialect::Kind;
using ado::dialect::Piece;
using ado::dialect::RewriteStatement;
using ado::dialect::ToSqlite;
using ado::sql::Token;
using ado::sql::TokenKind;

namespace {

// One input text and the result it must give, held as plain C strings so that the parameter lists
// can be written as literals. In the statement suites expected is the rewritten SQL. In the script
// suites it is what Describe makes of the pieces, joined by " | ", and it is empty when the script
// leaves no piece.
struct Case {
    const char* input;
    const char* expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the SQL input as the
// parameter's value, so a failing case can be recognised by its statement instead of by two
// pointers.
void PrintTo(const Case& c, std::ostream* os) { *os << c.input; }

// Decodes UTF-8, which the accented literals such as 'Peña' depend on: the source file must be
// saved in that encoding for the expected texts to match.
QString Q(const char* s) { return QString::fromUtf8(s); }

// A script's pieces as text (forward; below with the script cases).
QString Describe(const QList<Piece>& pieces);

// The pieces of a text as ToSqlite or the rewrite cache give them, or the
// error they throw.
template <class F>
QString Outcome(F rewrite) {
    // Result and failure are folded into one string, so two rewrites can be compared with a single
    // EXPECT_EQ even when both throw. Just runtime::Error is turned into text; another exception
    // type passes through and fails the test that called this.
    try {
        return Describe(rewrite());
    } catch (const runtime::Error& e) {
        // The prefix keeps an error apart from the text of ordinary pieces. The Number and Source
        // of the error do not enter the comparison, just its Description.
        return Q("error: ") + e.Description;
    }
}

// The text with each string literal's value changed: `suffix` added, or
// the literal emptied when `suffix` is null.
QString OtherLiterals(const QString& text, const char* suffix) {
    // Works on tokens and not on the raw characters, so that a quote inside a comment or a
    // bracketed name is not mistaken for the start of a literal.
    QList<Token> tokens;
    try {
        // The source name given to the tokenizer can be empty here, because the error that would
        // carry it is swallowed just below.
        tokens = ado::sql::Tokenize(text, QString());
    } catch (const runtime::Error&) {
        // A text that cannot be tokenized comes back unchanged. CachedAlike then repeats the same
        // bad text, which still checks that the cache reports the same error each time it is
        // asked.
        return text;
    }
    QString out;
    for (const Token& t : tokens) {
        // Whatever is not a string literal is copied as it stands, with blanks, comments and Jet
        // dates included, so the variants differ from the text in literal values and in nothing
        // else.
        if (t.kind != TokenKind::String) {
            out += t.text;
        } else if (!suffix) {
            // What stands before the first quote is kept, so a national literal keeps its prefix
            // when it is emptied: N'x' becomes N'' and 'x' becomes ''.
            out += t.text.left(t.text.indexOf(u'\''));
            out += Q("''");
        } else {
            // The closing quote is cut off, the suffix is added and the quote is put back: with
            // "z", 'it''s' becomes 'it''sz'. The suffix goes in unescaped, so it must hold no
            // single quote of its own, or the literal would end early.
            out += t.text.chopped(1);
            out += Q(suffix) + u'\'';
        }
    }
    return out;
}

// The rewrite cache gives what ToSqlite gives, for the text and, from the
// rewrite it keeps, for the same text with other literal values.
void CachedAlike(const QString& text) {
    // One cache serves the whole loop. With a fresh one for each text, no rewrite could be reused
    // for other literal values, and the reuse is what this check is about.
    ado::dialect::RewriteCache cache;
    // The order matters: the text comes first to fill the cache, then longer values, empty values
    // and values that look like a Jet date, and last the first text again. That repeat shows that
    // the variants in between have not altered what is kept for it.
    for (const QString& t : {text, OtherLiterals(text, "z"), OtherLiterals(text, nullptr),
                             OtherLiterals(text, "#1/2/2024# x"), text}) {
        // ToSqlite is the reference, called anew for each text. Both sides go through Outcome, so
        // a text that fails must fail with the same description from the cache as from the direct
        // call.
        EXPECT_EQ(Outcome([&] { return cache.Rewrite(t); }), Outcome([&] { return ToSqlite(t); })) << t.toStdString();
    }
}

// --- tokenizer --------------------------------------------------------------

TEST(SqlTokens, KindsAndPositions) {
    // The text packs the awkward neighbours together: a block comment nested in another, a number
    // that ends where a # name begins, and a # that opens a date right after an operator. The
    // token list below shows that #t is read as a word and #01/02/2024# as one date.
    const QString text = Q("SELECT [a b],\"c\" , N'it''s' -- note\n/* x /* y */ z */ 12.5e3#t @@IDENTITY<>#01/02/2024#");
    const QList<Token> t = ado::sql::Tokenize(text, Q("prueba"));
    QList<std::pair<TokenKind, QString>> sig;
    for (const Token& k : t) {
        // Checked for blanks too, before they are filtered out: pos and text of a token must point
        // at the same stretch of the source. Code that uses a position to cut the original
        // statement relies on this.
        EXPECT_EQ(text.mid(k.pos, k.text.size()), k.text.toString());
        // Blanks are left out of the compared list to keep it readable, while comments stay in it,
        // since they are tokens with a kind of their own.
        if (k.kind != TokenKind::Whitespace) sig.append({k.kind, k.text.toString()});
    }
    const QList<std::pair<TokenKind, QString>> expected = {
        {TokenKind::Word, Q("SELECT")},
        {TokenKind::QuotedIdentifier, Q("[a b]")},
        {TokenKind::Operator, Q(",")},
        {TokenKind::QuotedIdentifier, Q("\"c\"")},
        {TokenKind::Operator, Q(",")},
        {TokenKind::String, Q("N'it''s'")},
        {TokenKind::Comment, Q("-- note")},
        {TokenKind::Comment, Q("/* x /* y */ z */")},
        {TokenKind::Number, Q("12.5e3")},
        {TokenKind::Word, Q("#t")},
        {TokenKind::Word, Q("@@IDENTITY")},
        {TokenKind::Operator, Q("<>")},
        {TokenKind::DateLiteral, Q("#01/02/2024#")},
    };
    EXPECT_EQ(sig, expected);
    // Joining the complete token list gives the source back character for character, so the
    // tokenizer may neither drop nor normalise anything, not even blanks or comments.
    EXPECT_EQ(ado::sql::Join(t), text);
    for (const Token& k : t)
        if (k.kind == TokenKind::String) {
            // The value is what the literal means and not how it is written: the N prefix and the
            // outer quotes go, and the doubled quote becomes one, so N'it''s' yields it's.
            EXPECT_EQ(ado::sql::LiteralValue(k), Q("it's"));
        }
}

TEST(SqlTokens, UnclosedLiteralsAreErrors) {
    // One text for each kind of opening that is never closed: string, bracket, double quote and
    // block comment. The last is open as well, because the two quotes after the a count as one
    // escaped quote, which leaves none to close the literal.
    for (const char* text : {"SELECT 'abc", "SELECT [abc", "SELECT \"abc", "SELECT 1 /* x",
                             "SELECT 'a''"}) {
        try {
            // The second argument is the name the error must carry as its Source, which is
            // compared in the handler below.
            ado::sql::Tokenize(Q(text), Q("Motor SQLite"));
            ADD_FAILURE() << text;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, runtime::err::DB_E_ERRORSINCOMMAND) << text;
            EXPECT_EQ(e.Source, Q("Motor SQLite"));
            // Only the fixed start of the message is compared, so the details after it may differ
            // from one kind of opening to another.
            EXPECT_TRUE(e.Description.startsWith(Q("La sentencia SQL no se puede leer"))) << text;
        }
    }
}

TEST(SqlTokens, Navigation) {
    // The text holds a blank between a name and its parenthesis, a nested pair, a comment before a
    // comma and a backquoted name with a doubled backquote, one trap for each helper tested below.
    const QString text = Q("SELECT f (a, (b)) /* c */ , `x``y` FROM t");
    const QList<Token> t = ado::sql::Tokenize(text, Q("prueba"));
    // Gives the index of the first token with exactly this text, or -1 when there is none. The
    // result is used as an index without a check, so the names asked for must occur in the text.
    // With "(" it finds the parenthesis of f, not the inner one.
    const auto at = [&](const char* s) {
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i].text == QString::fromUtf8(s)) return i;
        return qsizetype(-1);
    };
    // Searches from the end for the last closing parenthesis, which is the one that pairs with the
    // first opening one. A search from the start would stop at the inner pair around b.
    qsizetype close = t.size() - 1;
    while (!t[close].IsOp(u')')) --close;
    const qsizetype f = at("f"), open = at("(");
    // The blank between f and its parenthesis does not stop it from being a call.
    EXPECT_EQ(ado::sql::CallParen(t, f), open);
    // A parenthesis is not a name that can be called, so asking from the parenthesis itself gives
    // -1.
    EXPECT_EQ(ado::sql::CallParen(t, open), -1);
    EXPECT_EQ(ado::sql::ClosingParen(t, open), close);
    // The search starts at the closing parenthesis, so the comma found is the one after the
    // comment and not the one between the arguments of f.
    qsizetype comma = close;
    while (!t[comma].IsOp(u',')) ++comma;
    EXPECT_EQ(ado::sql::NextSignificant(t, close), comma);  // over the comment
    EXPECT_EQ(ado::sql::PrevSignificant(t, comma), close);
    // An index of -1 means before the first token, which lets a caller start a forward walk
    // without treating the first token apart. Walking back from the first token gives -1 in turn,
    // as the next line checks.
    EXPECT_EQ(ado::sql::NextSignificant(t, -1), 0);
    EXPECT_EQ(ado::sql::PrevSignificant(t, 0), -1);
    // The second argument caps the count: the text has many more significant tokens than three,
    // and three come back.
    EXPECT_EQ(ado::sql::SignificantTokens(t, 3).size(), 3);
    EXPECT_EQ(ado::sql::LiteralValue(t[at("`x``y`")]), Q("x`y"));
    const QList<int> depth = ado::sql::ParenDepths(t);
    EXPECT_EQ(depth[at("a")], 1);
    EXPECT_EQ(depth[at("b")], 2);
    // A closing parenthesis has the depth of what surrounds it: a is at 1, b is at 2, and the last
    // parenthesis is back at 0 like the FROM after it. A scan for tokens at depth 0 therefore
    // meets the closing parenthesis itself.
    EXPECT_EQ(depth[close], 0);
    EXPECT_EQ(depth[at("FROM")], 0);
}

// The table an updatable query reads, found with the same tokenizer.
TEST(SqlTokens, SingleBaseTable) {
    // A select text with the name of its one base table, without owner and with its quoting
    // undone. An empty name stands for a text that has no such table: joins, comma lists,
    // DISTINCT, UNION, GROUP BY, a text that cannot be read and a statement that is not a SELECT.
    const struct {
        const char* select;
        const char* table;
    } cases[] = {
        {"SELECT a, b FROM dbo.[T x] WITH (NOLOCK) WHERE a = 'FROM u'", "T x"},
        {"select * from T alias order by 1", "T"},
        {"SELECT (SELECT MAX(x) FROM U) AS m FROM T", "T"},
        {"SELECT a FROM `A``B`", "A`B"},
        {"SELECT a FROM [a]]b]", "a]b"},
        {"SELECT a FROM T INNER JOIN U ON 1 = 1", ""},
        {"SELECT a FROM T, U", ""},
        {"SELECT DISTINCT a FROM T", ""},
        {"SELECT a FROM T UNION SELECT a FROM U", ""},
        {"SELECT a FROM T GROUP BY a", ""},
        {"SELECT 'a FROM T", ""},
        {"UPDATE T SET a = 1", ""},
    };
    for (const auto& c : cases) {
        // Receives the position of the FROM in the text, counted in characters. It starts at -1,
        // and it is looked at only in the cases that expect a table.
        int from = -1;
        // The unclosed literal among the cases shows that a text the tokenizer refuses gives an
        // empty name here and not an exception.
        EXPECT_EQ(ado::SingleBaseTable(Q(c.select), &from), Q(c.table)) << c.select;
        if (*c.table) {
            // The four characters at that position must spell FROM in any letter case, since some
            // cases write it in lower case.
            EXPECT_EQ(Q(c.select).mid(from, 4).toUpper(), Q("FROM")) << c.select;
        }
    }
}

// --- one statement ----------------------------------------------------------

class DialectRewrite : public ::testing::TestWithParam<Case> {};

// Runs three checks on each parameter: the rewrite itself, the rewrite of its own result, and the
// cache against ToSqlite. A new Case in one of the DialectRewrite suites must therefore have an
// expected text that the rewriter leaves alone.
TEST_P(DialectRewrite, GivesSqliteText) {
    EXPECT_EQ(RewriteStatement(Q(GetParam().input)), Q(GetParam().expected));
    // The text rewritten is SQLite's already: a second rewrite keeps it.
    EXPECT_EQ(RewriteStatement(Q(GetParam().expected)), Q(GetParam().expected));
    // The input also goes through ToSqlite here, so it must give the same outcome there with
    // longer, emptied and date-like literals as the cache gives, even though the expected text
    // above covers just the values as written.
    CachedAlike(Q(GetParam().input));
}

// TOP moves to the end of its own SELECT as LIMIT, ahead of a trailing comment, which would
// otherwise swallow it. In a UNION a bare LIMIT would bind to the whole compound, so the member is
// wrapped in SELECT * FROM (...), and an ORDER BY after the last member stays with the whole. TOP
// 100 PERCENT limits nothing and just disappears. TOPE is a name, not the keyword.
INSTANTIATE_TEST_SUITE_P(
    DialectTop, DialectRewrite,
    ::testing::Values(
        Case{"SELECT TOP 1 * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'A'",
             "SELECT * FROM TA_CONFIGURACION  WHERE CLAVE = 'A' LIMIT 1"},
        Case{"select     top 10 a, b from t order by a desc",
             "select     a, b from t order by a desc LIMIT 10"},
        Case{"SELECT DISTINCT TOP (5) a FROM t", "SELECT DISTINCT a FROM t LIMIT (5)"},
        Case{"SELECT TOP 100 PERCENT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a"},
        Case{"SELECT a, (SELECT TOP 1 f.Descripcion FROM V_TA_FAMILIAS f WHERE f.IdFamilia = "
             "x.IdFamilia ORDER BY f.Descripcion) AS Familia FROM T x WHERE x.k = 1",
             "SELECT a, (SELECT f.Descripcion FROM V_TA_FAMILIAS f WHERE f.IdFamilia = "
             "x.IdFamilia ORDER BY f.Descripcion LIMIT 1) AS Familia FROM T x WHERE x.k = 1"},
        Case{"SELECT TOP 2 a FROM t WHERE a IN (SELECT TOP 3 b FROM u) -- fin",
             "SELECT a FROM t WHERE a IN (SELECT b FROM u LIMIT 3) LIMIT 2 -- fin"},
        Case{"SELECT TOP 1 a FROM t UNION SELECT b FROM u",
             "SELECT * FROM (SELECT a FROM t LIMIT 1) UNION SELECT b FROM u"},
        Case{"SELECT a FROM t UNION ALL SELECT TOP 2 b FROM u ORDER BY 1",
             "SELECT a FROM t UNION ALL SELECT * FROM (SELECT b FROM u LIMIT 2) ORDER BY 1"},
        Case{"(SELECT TOP 1 a FROM t ORDER BY a) UNION (SELECT TOP 1 a FROM u ORDER BY a DESC)",
             "SELECT * FROM (SELECT a FROM t ORDER BY a LIMIT 1) UNION SELECT * FROM (SELECT a "
             "FROM u ORDER BY a DESC LIMIT 1)"},
        Case{"INSERT INTO t (a) SELECT TOP 3 a FROM u", "INSERT INTO t (a) SELECT a FROM u LIMIT 3"},
        Case{"SELECT TOPE, Topes FROM t", "SELECT TOPE, Topes FROM t"}));

// The statements the lookups build, as they are sent.
INSTANTIATE_TEST_SUITE_P(
    DialectLookups, DialectRewrite,
    ::testing::Values(
        Case{"SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
             "ORDER BY DESCRIPCION",
             "SELECT DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION LIMIT 1000"},
        Case{"select top 1 * from V_TA_RUBROS", "select * from V_TA_RUBROS LIMIT 1"},
        Case{"SELECT TOP 250 Descripcion,IdDeposito,UnidadNegocio FROM SS_V_TA_DEPOSITO  ORDER BY IDDEPOSITO",
             "SELECT Descripcion,IdDeposito,UnidadNegocio FROM SS_V_TA_DEPOSITO  ORDER BY IDDEPOSITO LIMIT 250"},
        Case{"SELECT TOP 1000  *  FROM T_FECHAS ", "SELECT *  FROM T_FECHAS LIMIT 1000"},
        Case{"SELECT TOP 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
             "STK_MA_ARTICULOS  with(nolock)  WHERE  (Stock > 0)  ORDER BY STK_MA_ARTICULOS.DESCRIPCION ",
             "SELECT STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM STK_MA_ARTICULOS  "
             "WHERE  (Stock > 0)  ORDER BY STK_MA_ARTICULOS.DESCRIPCION LIMIT 1000"},
        Case{"SELECT IdArticulo,DESCRIPCION,CUENTAPROVEEDOR AS PROVEEDOR FROM VT_MA_ARTICULOS  WHERE  "
             "(Suspendido = 0)  ORDER BY IdArticulo ",
             "SELECT IdArticulo,DESCRIPCION,CUENTAPROVEEDOR AS PROVEEDOR FROM VT_MA_ARTICULOS  WHERE  "
             "(Suspendido = 0)  ORDER BY IdArticulo"},
        Case{"SELECT top 1000 a.Descripcion AS D FROM VT_CLIENTES a  with(nolock)  WHERE  (x = 1)  "
             "ORDER BY a.Descripcion",
             "SELECT a.Descripcion AS D FROM VT_CLIENTES a  WHERE  (x = 1)  ORDER BY a.Descripcion LIMIT 1000"},
        // The family tree's query, as sent for a user who is no administrator.
        Case{"SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM v_ta_familias a   "
             "Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  "
             "ORDER BY idfamilia DESC) AS [relative] FROM dbo.SS_V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia",
             "SELECT     IdFamilia, Descripcion, (SELECT     idfamilia FROM v_ta_familias a   Where a.IdFamilia < "
             "b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia "
             "DESC LIMIT 1) AS [relative] FROM SS_V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia"},
        // The LIKE lookups: the recipients' joined key, the price join after the hint.
        Case{"SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios WHERE Nombre LIKE "
             "'%D''A%'  ",
             "SELECT  Nombre, Domicilio, SQLPLUS(Cliente, Codigo, Sucursal) AS Id From ma_destinatarios WHERE Nombre "
             "LIKE '%D''A%'"},
        Case{"SELECT top 1000 DESCRIPCION,IDARTICULO,V_MA_PRECIOS.PRECIO1 FROM VT_MA_ARTICULOS with(nolock)   LEFT "
             "OUTER JOIN V_MA_Precios ON VT_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo  WHERE DESCRIPCION "
             "LIKE '%tor%12%'  AND idlista = 1",
             "SELECT DESCRIPCION,IDARTICULO,V_MA_PRECIOS.PRECIO1 FROM VT_MA_ARTICULOS   LEFT OUTER JOIN V_MA_Precios "
             "ON VT_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo  WHERE DESCRIPCION LIKE '%tor%12%'  AND "
             "idlista = 1 LIMIT 1000"}));

// The list lookup's F5 filters and the shortage row, as they are sent.
INSTANTIATE_TEST_SUITE_P(
    DialectListFilters, DialectRewrite,
    ::testing::Values(
        Case{"SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0  and "
             "DESCRIPCION like '%o''b%r[ae]_%' ORDER BY DESCRIPCION  ",
             "SELECT DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  WHERE SUSPENDIDO = 0  and DESCRIPCION like "
             "'%o''b%r[ae]_%' ORDER BY DESCRIPCION LIMIT 1000"},
        Case{"SELECT TOP 250 IdRubro, COUNT(*) AS N FROM V_MA_ARTICULOS with(nolock)  where IdRubro like 'R%' "
             "GROUP BY IdRubro ORDER BY IdRubro ",
             "SELECT IdRubro, COUNT(*) AS N FROM V_MA_ARTICULOS  where IdRubro like 'R%' GROUP BY IdRubro ORDER BY "
             "IdRubro LIMIT 250"},
        Case{"INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values('2026-12-12 17:10:40',"
             "'                    00123','TUERCA D''ALESSIO','U')",
             "INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values('2026-12-12 17:10:40',"
             "'                    00123','TUERCA D''ALESSIO','U')"}));

// Locking hints go, whether written WITH (...), with(...) or as a bare (NOLOCK) after a table or
// its alias, and a list goes as a whole with an INDEX(...) in it. A parenthesis with some other
// name, such as NOLOCK2, stays. LEFT and RIGHT are bracketed when a parenthesis follows, so that
// they are read as functions, while LEFT JOIN and RIGHT JOIN keep the bare word.
INSTANTIATE_TEST_SUITE_P(
    DialectHints, DialectRewrite,
    ::testing::Values(
        Case{"SELECT * FROM A WITH (NOLOCK) LEFT OUTER JOIN B with(nolock) ON A.k = B.k",
             "SELECT * FROM A LEFT OUTER JOIN B ON A.k = B.k"},
        Case{"SELECT LEFT(a, 2), Right (b,1) FROM A LEFT JOIN B ON 1 = 1 RIGHT JOIN C ON 1 = 1",
             "SELECT [LEFT](a, 2), [RIGHT] (b,1) FROM A LEFT JOIN B ON 1 = 1 RIGHT JOIN C ON 1 = 1"},
        Case{"SELECT * FROM A WITH (NOLOCK, READPAST) WHERE 1 = 1",
             "SELECT * FROM A WHERE 1 = 1"},
        Case{"SELECT * FROM A (NOLOCK) INNER JOIN B x(nolock) ON 1 = 1",
             "SELECT * FROM A INNER JOIN B x ON 1 = 1"},
        Case{"UPDATE T WITH(ROWLOCK) SET a = 1", "UPDATE T SET a = 1"},
        Case{"SELECT * FROM A WITH (INDEX(ix_a), NOLOCK)", "SELECT * FROM A"},
        Case{"SELECT * FROM t WHERE a IN (NOLOCK2)", "SELECT * FROM t WHERE a IN (NOLOCK2)"}));

INSTANTIATE_TEST_SUITE_P(
    DialectNames, DialectRewrite,
    ::testing::Values(
        Case{"SELECT * FROM dbo.T INNER JOIN [dbo].[U] ON dbo.T.k = [U].k",
             "SELECT * FROM T INNER JOIN [U] ON T.k = [U].k"},
        Case{"SELECT * FROM Gestion.dbo.T, Otra..U", "SELECT * FROM T, U"},
        Case{"SELECT dbo FROM t", "SELECT dbo FROM t"},
        Case{"SELECT LEN(Nombre) AS LEN, Len FROM t", "SELECT LEN(Nombre) AS LEN, Len FROM t"},
        Case{"SELECT [relative] FROM t", "SELECT [relative] FROM t"}));

// A type or a date part cannot be passed to a function as a bare word, so it becomes a text
// argument in a normal form: varchar (10) gives 'varchar(10)', DECIMAL(18, 2) gives
// 'decimal(18,2)', dd gives 'day'. CAST to int is left to SQLite, while the casts to datetime and
// varchar become SQLCONVERT. ISNULL changes only as a call, so IS NULL is not touched.
INSTANTIATE_TEST_SUITE_P(
    DialectFunctions, DialectRewrite,
    ::testing::Values(
        Case{"SELECT ISNULL(a, 'x'), isnull (b,0) FROM t WHERE c IS NULL",
             "SELECT COALESCE(a, 'x'), COALESCE (b,0) FROM t WHERE c IS NULL"},
        Case{"SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE",
             "SELECT last_insert_rowid() AS ID FROM AUX_MV_CPTE"},
        Case{"SELECT SCOPE_IDENTITY()", "SELECT last_insert_rowid()"},
        Case{"SELECT GETDATE(), Len('ab  ')", "SELECT GETDATE(), Len('ab  ')"},
        Case{"SELECT N'Peña', n'x'", "SELECT 'Peña', 'x'"},
        Case{"SELECT CONVERT(varchar (10), Fecha, 103), CONVERT(DECIMAL(18, 2), x)",
             "SELECT SQLCONVERT('varchar(10)', Fecha, 103), SQLCONVERT('decimal(18,2)', x)"},
        Case{"SELECT CAST(a AS int), CAST(b + 1 AS DateTime), CAST(c AS varchar(20))",
             "SELECT CAST(a AS int), SQLCONVERT('datetime', SQLPLUS(b, 1)), "
             "SQLCONVERT('varchar(20)', c)"},
        Case{"SELECT DATEADD(dd, -1, GETDATE()), DATEDIFF(Month, a, b)",
             "SELECT DATEADD('day', -1, GETDATE()), DATEDIFF('month', a, b)"}));

// The statements of the voucher print-table fill.
INSTANTIATE_TEST_SUITE_P(
    DialectVoucherFill, DialectRewrite,
    ::testing::Values(
        Case{"DELETE Aux_MV_Cpte where USUARIO = 'PC|x' ", "DELETE FROM Aux_MV_Cpte where USUARIO = 'PC|x'"},
        Case{"DELETE AUX_MV_CPTEQR WHERE TC = '  FC'", "DELETE FROM AUX_MV_CPTEQR WHERE TC = '  FC'"},
        Case{"delete from t where a = 1", "delete from t where a = 1"},
        Case{"DELETE t FROM t INNER JOIN u ON t.k = u.k", "DELETE t FROM t INNER JOIN u ON t.k = u.k"},
        Case{"SELECT * FROM t WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = '2024-03-15'",
             "SELECT * FROM t WHERE FN_SOLO_FECHA(FECHA_HORA) = '2024-03-15' COLLATE SQLSERVER_CI"},
        Case{"select * from stk_despachos where ltrim(rtrim(NroLote)) = 'A '",
             "select * from stk_despachos where ltrim(rtrim(NroLote)) = 'A ' COLLATE SQLSERVER_CI"},
        Case{"SELECT * FROM t WHERE LTRIM(RTRIM(f)) ='v' COLLATE SQLSERVER_CI",
             "SELECT * FROM t WHERE LTRIM(RTRIM(f)) ='v' COLLATE SQLSERVER_CI"},
        Case{"SELECT * FROM t WHERE (a) = 'v' AND f = 'w'", "SELECT * FROM t WHERE (a) = 'v' AND f = 'w'"},
        // Every comparison of a function's result takes the collation; a
        // number's function needs none; a second rewrite changes nothing.
        Case{"SELECT * FROM t WHERE LTRIM(f) <> 'v' OR RTRIM(f) >= 'w'",
             "SELECT * FROM t WHERE LTRIM(f) <> 'v' COLLATE SQLSERVER_CI OR RTRIM(f) >= 'w' COLLATE SQLSERVER_CI"},
        Case{"SELECT * FROM t WHERE 'v' < LTRIM(f)", "SELECT * FROM t WHERE 'v' COLLATE SQLSERVER_CI < LTRIM(f)"},
        Case{"SELECT * FROM t WHERE LTRIM(f) <= RTRIM(g)",
             "SELECT * FROM t WHERE LTRIM(f) COLLATE SQLSERVER_CI <= RTRIM(g)"},
        Case{"SELECT * FROM t WHERE LTRIM(f) NOT IN ('a', 'b') AND RTRIM(g) BETWEEN 'a' AND 'b'",
             "SELECT * FROM t WHERE LTRIM(f) COLLATE SQLSERVER_CI NOT IN ('a', 'b') AND "
             "RTRIM(g) COLLATE SQLSERVER_CI BETWEEN 'a' AND 'b'"},
        Case{"SELECT * FROM t WHERE LTRIM(f) COLLATE SQLSERVER_CI <= RTRIM(g)",
             "SELECT * FROM t WHERE LTRIM(f) COLLATE SQLSERVER_CI <= RTRIM(g)"},
        Case{"SELECT * FROM t WHERE LEN(f) < LEN(g) AND f IN ('a')",
             "SELECT * FROM t WHERE LEN(f) < LEN(g) AND f IN ('a')"},
        // A Jet date is a literal like any other; the collation never joins
        // the word after it.
        Case{"SELECT * FROM t WHERE LTRIM(f) = #01/02/2024# AND LEN(f) < #01/02/2024#",
             "SELECT * FROM t WHERE LTRIM(f) = '2024-02-01 00:00:00' COLLATE SQLSERVER_CI AND "
             "LEN(f) < '2024-02-01 00:00:00' COLLATE SQLSERVER_CI"},
        Case{"SELECT * FROM t WHERE LTRIM(f) = 'a' + g AND RTRIM(f) >= SQLPLUS(a, b)",
             "SELECT * FROM t WHERE LTRIM(f) = SQLPLUS('a' COLLATE SQLSERVER_CI, g) AND RTRIM(f) >= SQLPLUS(a, b)"},
        Case{"SELECT * FROM t WHERE LTRIM(f)='v'AND g = 1",
             "SELECT * FROM t WHERE LTRIM(f)='v' COLLATE SQLSERVER_CI AND g = 1"},
        Case{"SELECT @@IDENTITY<>#01/02/2024#, 'x' = @@IDENTITY",
             "SELECT last_insert_rowid()<>'2024-02-01 00:00:00' COLLATE SQLSERVER_CI, "
             "'x' COLLATE SQLSERVER_CI = last_insert_rowid()"},
        // The rewrite's own SQLPLUS( is no table for DELETE's FROM.
        Case{"DELETE SQLPLUS('a', 'b') WHERE x = 1", "DELETE SQLPLUS('a', 'b') WHERE x = 1"},
        Case{"DELETE 'a'+'b' WHERE x = 1", "DELETE SQLPLUS('a', 'b') WHERE x = 1"},
        Case{"SELECT CASE WHEN a + 'b' = 'c' THEN 1 END", "SELECT CASE WHEN SQLPLUS(a, 'b') = 'c' THEN 1 END"},
        Case{"SELECT CASE WHEN SQLPLUS(a, 'b') = 'c' THEN 1 END", "SELECT CASE WHEN SQLPLUS(a, 'b') = 'c' THEN 1 END"},
        Case{"SELECT TOP 0 * FROM AUX_MV_CPTEQR", "SELECT * FROM AUX_MV_CPTEQR LIMIT 0"}));

// Dates are read day first, so #01/02/2024# is the first of February. A missing time becomes
// 00:00:00 and the year 24 becomes 2024. In the twelve-hour clock 11 PM gives 23, 12:30 PM stays
// 12:30 and 12:15 AM becomes 00:15. A # that starts no date, as in #tmp, belongs to a name.
INSTANTIATE_TEST_SUITE_P(
    DialectJetDates, DialectRewrite,
    ::testing::Values(
        Case{"SELECT * FROM t WHERE Fecha = #01/02/2024# ", "SELECT * FROM t WHERE Fecha = '2024-02-01 00:00:00'"},
        Case{"SELECT #5/12/24 10:30#, #31/12/1999 11:05:09 PM#",
             "SELECT '2024-12-05 10:30:00', '1999-12-31 23:05:09'"},
        Case{"SELECT #5/3/2024 12:30 PM#", "SELECT '2024-03-05 12:30:00'"},
        Case{"SELECT #5/3/2024 12:15 AM#", "SELECT '2024-03-05 00:15:00'"},
        Case{"SELECT * FROM #tmp", "SELECT * FROM #tmp"},
        // A hint after "#6" stays: without it "#6 9#" would read as a date.
        Case{"CT #6(NOLOCK)9#M#", "CT #6(NOLOCK)9#M#"}, Case{"CT #6 WITH(NOLOCK)9#", "CT #6 WITH(NOLOCK)9#"},
        Case{"SELECT a #0/Base..m#1", "SELECT a #0/Base..m#1"}));

// SQL Server's + joins texts or adds numbers depending on its operands, so it becomes SQLPLUS
// unless both sides are plainly numbers, as in 1 + 2. A run of + shares one call, and a minus ends
// the run: 'a' + b - c + d + e gives SQLPLUS(SQLPLUS('a', b) - c, d, e). Multiplication and
// division bind tighter and stay inside an argument, and a sign in front of an operand is no
// addition.
INSTANTIATE_TEST_SUITE_P(
    DialectPlus, DialectRewrite,
    ::testing::Values(
        Case{"SELECT 'a' + 'b'", "SELECT SQLPLUS('a', 'b')"},
        Case{"SELECT 1 + 2, -3 + 4", "SELECT 1 + 2, -3 + 4"},
        Case{"SELECT 'a'+b+'c' AS x", "SELECT SQLPLUS('a', b, 'c') AS x"},
        Case{"SELECT Cliente + Codigo + Sucursal AS Id FROM ma_destinatarios",
             "SELECT SQLPLUS(Cliente, Codigo, Sucursal) AS Id FROM ma_destinatarios"},
        Case{"SELECT a + b * c - d + e / 2", "SELECT SQLPLUS(SQLPLUS(a, b * c) - d, e / 2)"},
        Case{"SELECT a - b + c", "SELECT SQLPLUS(a - b, c)"},
        Case{"SELECT t.a + LTRIM(RTRIM(u.[b c])) x FROM t, u",
             "SELECT SQLPLUS(t.a, LTRIM(RTRIM(u.[b c]))) x FROM t, u"},
        Case{"SELECT * FROM t WHERE a + 1 > b AND c = 'x' + d OR e = -f",
             "SELECT * FROM t WHERE SQLPLUS(a, 1) > b AND c = SQLPLUS('x', d) OR e = -f"},
        Case{"SELECT (a + b) * 2, f(a + 1, +2)", "SELECT (SQLPLUS(a, b)) * 2, f(SQLPLUS(a, 1), +2)"},
        Case{"SELECT CASE WHEN a = 1 THEN 'x' + b ELSE +1 END + 'z'",
             "SELECT SQLPLUS(CASE WHEN a = 1 THEN SQLPLUS('x', b) ELSE +1 END, 'z')"},
        Case{"SELECT a + -b, a+ /* c */ b", "SELECT SQLPLUS(a, -b), SQLPLUS(a, b)"},
        Case{"SELECT a + (SELECT TOP 1 b FROM u)", "SELECT SQLPLUS(a, (SELECT b FROM u LIMIT 1))"},
        Case{"SELECT 'a' -- x + y\n + 'b'", "SELECT SQLPLUS('a', 'b')"},
        Case{"SELECT 'a' + b - c + d + e", "SELECT SQLPLUS(SQLPLUS('a', b) - c, d, e)"}));

// What is dropped leaves a blank; a literal made by the rewrite never joins
// its neighbours; the type of CONVERT/CAST is written compactly; comments and
// bracketed names reach SQLite in a form it reads as they were written.
INSTANTIATE_TEST_SUITE_P(
    DialectNeighbours, DialectRewrite,
    ::testing::Values(
        Case{"SELECT * FROM[dbo].T", "SELECT * FROM T"},
        Case{"SELECT * FROM T WITH(NOLOCK)WHERE a = 1", "SELECT * FROM T WHERE a = 1"},
        Case{"SELECT * FROM T (NOLOCK)WHERE a = 1", "SELECT * FROM T WHERE a = 1"},
        Case{"SEL[dbo].ECT TOP 1 a FROM T", "SEL ECT TOP 1 a FROM T"},
        Case{"SELECT IS[dbo].NULL(a, 0)", "SELECT IS NULL(a, 0)"},
        Case{"SELECT N'a'N'b'", "SELECT 'a' 'b'"},
        Case{"SELECT 'a'#1/2/2024#'b'", "SELECT 'a' '2024-02-01 00:00:00' 'b'"},
        Case{"SELECT DATEADD(dd'x', 1, f)", "SELECT DATEADD('day' 'x', 1, f)"},
        Case{"SELECT CAST(x AS Double  Precision)", "SELECT SQLCONVERT('double precision', x)"},
        Case{"SELECT 1 /* x /* y */ + 1 -- */ , 5", "SELECT 1   , 5"},
        Case{"SELECT 1 -- c\r, 2\n, 3", "SELECT 1  \r, 2\n, 3"},
        Case{"SELECT 1 -- c\r\n, 2", "SELECT 1 -- c\r\n, 2"},
        Case{"SELECT [b]]c], [d] FROM T", "SELECT `b]c`, [d] FROM T"},
        Case{"SELECT a FROM T -- c\n WITH (NOLOCK) WHERE b = 1", "SELECT a FROM T -- c\n  WHERE b = 1"},
        Case{"SELECT CASE WHEN b = 1 THEN a(NOLOCK)END", "SELECT CASE WHEN b = 1 THEN a END"},
        Case{"SELECT CASE WHEN f(a) = 'c'(b) = 'd' THEN 1 END", "SELECT CASE WHEN f(a) = 'c'(b) = 'd' THEN 1 END"},
        Case{"SELECT a FROM Base..#1/Base..#1", "SELECT a FROM Base..#1/Base..#1"},
        Case{"SELECT a FROM T WHERE b = c COLLATE x (NOLOCK)",
             "SELECT a FROM T WHERE b = c COLLATE x (NOLOCK)"},
        Case{"SELECT CASE WHEN[a] + 'b' = 'c' THEN 1 END",
             "SELECT CASE WHEN SQLPLUS([a], 'b') = 'c' THEN 1 END"},
        Case{"SELECT TOP (SELECT COUNT(*) FROM U WITH (NOLOCK)) a FROM T",
             "SELECT a FROM T LIMIT (SELECT COUNT(*) FROM U)"}));

// Literals, comments and quoted names come out byte-identical.
INSTANTIATE_TEST_SUITE_P(
    DialectUntouched, DialectRewrite,
    ::testing::Values(
        Case{"SELECT 'TOP 1', 'with(nolock)', 'a + b', 'dbo.T', '#01/02/2024#', '@@IDENTITY', "
             "'@Admin_x', 'ISNULL(', 'it''s' FROM t",
             "SELECT 'TOP 1', 'with(nolock)', 'a + b', 'dbo.T', '#01/02/2024#', '@@IDENTITY', "
             "'@Admin_x', 'ISNULL(', 'it''s' FROM t"},
        Case{"SELECT [TOP 1 + dbo.x] /* TOP 1 with(nolock) */ FROM t -- SELECT TOP 1",
             "SELECT [TOP 1 + dbo.x] /* TOP 1 with(nolock) */ FROM t -- SELECT TOP 1"}));

// Where the rewriter finds no faithful SQLite form it must throw, since a statement that runs with
// another meaning is worse than one that does not run. TOP 50 PERCENT and WITH TIES have no
// counterpart in LIMIT, the 31st of February is no date, and two TOPs in one SELECT contradict
// each other.
TEST(DialectRewrite, ErrorsForWhatCannotRunRight) {
    for (const char* text :
         {"SELECT (a FROM t", "SELECT a) FROM t", "SELECT CASE WHEN a THEN b FROM t",
          "SELECT TOP 50 PERCENT a FROM t", "SELECT TOP 1 WITH TIES a FROM t ORDER BY a",
          "SELECT TOP a FROM t", "SELECT #31/02/2024#", "SELECT CONVERT(int)",
          "SELECT 'sin cerrar", "SELECT CAST(AS'\"')", "SELECT TOP 1TOP 0 a FROM T",
          "SELECT TOP 10 TOP 5 a FROM T",
          // The type of CONVERT/CAST is a type name, never a value.
          "SELECT CONVERT(CHAR('A B'), 1)", "SELECT CAST(x AS varchar(N'10'))",
          "SELECT CONVERT(varchar(1 + 2), x)", "SELECT CAST(x AS CASE WHEN 1 = 1 THEN int END)",
          "SELECT CAST(x AS #1/2/2024#)", "SELECT CONVERT(@@IDENTITY, x)", "SELECT CAST(x AS [int])",
          // A row count holds no text (it moves behind the statement's other texts).
          "SELECT DATEADD(d+d, 2, f)", "SELECT DATEDIFF(day . x, a, b)",
          "SELECT * FROM T WITH (NOLOCK WITH (NOLOCK))", "SELECT * FROM T (WITH (NOLOCK))",
          "SELECT TOP ( N'x' ) a", "SELECT TOP (SELECT COUNT(*) FROM U WHERE c = 'x') a FROM T WHERE b = 'y'"}) {
        // Runs before the direct call, so that failures are compared too: the cache must give the
        // description ToSqlite gives, also after the literals have been changed.
        CachedAlike(Q(text));
        try {
            RewriteStatement(Q(text));
            ADD_FAILURE() << "no error for: " << text;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, runtime::err::DB_E_ERRORSINCOMMAND) << text;
            // RewriteStatement takes no source name, so this one is set by the rewriter itself,
            // unlike in the tokenizer tests, where the caller passes it.
            EXPECT_EQ(e.Source, Q("Motor SQLite")) << text;
            EXPECT_FALSE(e.Description.isEmpty());
        }
    }
}

// The values of the string literals of a text, in order (Jet dates aside).
QStringList LiteralValues(const QString& text) {
    // Reads the values through the tokenizer and throws if the text cannot be read. A Jet date is
    // not a string token before the rewrite but is one after it, so the list of a rewritten text
    // can be longer than that of its input.
    QStringList out;
    for (const Token& t : ado::sql::Tokenize(text, Q("prueba")))
        if (t.kind == TokenKind::String) out << ado::sql::LiteralValue(t);
    return out;
}

// Every literal of the statement keeps its value and its place, and the
// rewritten text is rewritten to itself.
// Texts whose literals are dropped, moved next to a date or made by the
// rewrite itself: the cache gives ToSqlite's pieces for each value.
TEST(DialectRewrite, CacheGivesEachTextItsOwnLiterals) {
    // Among these are a literal in a hint that is dropped, a statement that vanishes ahead of a
    // literal, the same value used in a guard and in its statement, type names turned into
    // literals, and literals holding a # beside a real date. In each, the literals of the result
    // do not match those of the input one for one, which is where reuse with new values could put
    // one in the wrong place.
    for (const char* text :
         {"SELECT * FROM T WITH (INDEX('ix'), NOLOCK) WHERE a = 'x'", "SET NOCOUNT ON; SELECT 'a' AS b",
          "IF EXISTS (SELECT 1 FROM T WHERE a = N'x') UPDATE T SET b = 'y' WHERE a = 'x'",
          "IF NOT EXISTS (SELECT 1 FROM T WHERE a = 'x') INSERT INTO T (a) VALUES ('x')",
          "SELECT LTRIM(a) FROM T WHERE RTRIM(b) = 'x ' AND 'y' <> LEFT(c, 2) AND d IN ('p', 'q')",
          "INSERT INTO T (a, b, c) VALUES (N'o''clock', '#1/2/2024#', 'a' + b + 'c')",
          "SELECT CAST('12' AS decimal(18,2)) + 'x', CONVERT(varchar(10), 'y', 103)",
          "SELECT a FROM Base.dbo.T WHERE b = '#' AND c = #1/2/2024# AND d = '1/2/2024#'",
          "SELECT TOP 3 a FROM T WHERE b = 'x' UNION ALL SELECT TOP 2 a FROM U WHERE c = N'y' ORDER BY 1",
          "SELECT DATEADD(d, 1, '2024-01-02'), ISNULL(a, 'sin dato') FROM T -- 'comentario'\n"}) {
        CachedAlike(Q(text));
    }
}

// These texts set literals and names against things that are dropped or replaced, where a missing
// blank would fuse two tokens. The expected SQL is not written out: the test asks just for a
// stable result and for the literals to survive.
TEST(DialectRewrite, KeepsLiteralsAndIsIdempotent) {
    for (const char* text :
         {"SELECT N'a'N'b', 'c'", "SELECT 'a'#1/2/2024#'b'", "SELECT DATEADD(dd'x', 1, f)",
          "SELECT CONVERT(char(3), 'A B') + 'it''s'", "SELECT * FROM[dbo].T WHERE a = N'x'",
          "SEL[dbo].ECT TOP 1 a FROM T", "SELECT IS[dbo].NULL(a, 'z')",
          "SELECT * FROM T WITH(NOLOCK)WHERE a = 'q'", "SELECT 1 /* x /* y */ + 1 -- */ , '5'",
          "SELECT 'a' -- c\r, 'b'\n, 'c'", "SELECT [b]]c], 'v' FROM T",
          "SELECT TOP 3 'a' + b + 'c' FROM T UNION SELECT TOP 1 'd' FROM U ORDER BY 1",
          "SELECT CASE WHEN a = 'x' THEN N'y' ELSE 'z' END + 'w' FROM Base..T (NOLOCK)",
          "SELECT CAST(a + 'b' AS varchar (10)), ISNULL(dbo.T.c, 'x') FROM dbo.T",
          "SELECT #(NOLOCK)9#", "SELECT #5/dbo.#", "SELECT 1 -[dbo].-1",
          "SELECT NOLOCK + NOLOCK", "SELECT SCOPE_IDENTITY(NOLOCK) ()", "SELECT a FROM Base..#1/2/2024# + 1",
          "SELECT CASE WHEN b.END + 1 = 2 THEN 1 END", "SELECT TOP ( 2 ) a + 'x'",
          "SELECT CASE WHEN f(a) = 'v' (NOLOCK)END", "SELECT a FROM Base..#1/Base..#1+ 1"}) {
        SCOPED_TRACE(text);
        const QString once = RewriteStatement(Q(text));
        // A second pass must change nothing. A difference here usually means that the first pass
        // put two tokens side by side that read differently together, or made a form that it does
        // not recognise as its own.
        EXPECT_EQ(RewriteStatement(once), once);
        const QStringList in = LiteralValues(Q(text));
        const QStringList out = LiteralValues(once);
        // A single cursor runs forward through the output, so the input's literals must turn up in
        // the same order, while extra ones made by the rewrite are skipped. For CONVERT(char(3),
        // 'A B') + 'it''s' the type name 'char(3)' is passed over, and then A B and it's are
        // matched in turn.
        qsizetype at = 0;
        for (const QString& v : in) {
            while (at < out.size() && out[at] != v) ++at;
            // When a value is not found, the cursor has run to the end. The check does not stop
            // the test, so the literals after it are reported as well, and the size test in the
            // loop keeps the index in range.
            EXPECT_LT(at, out.size()) << "literal lost or changed: " << v.toStdString();
            // Steps past the match, so a value that occurs twice in the input needs two separate
            // places in the output.
            ++at;
        }
    }
}

// Nesting is bounded with a clear error; long and wide statements rewrite.
TEST(DialectRewrite, DeepAndLongStatements) {
    // Builds SELECT, the opening text repeated, a 1 and the closing text repeated, for instance
    // SELECT ((1)) at depth 2.
    const auto nested = [](int depth, const QString& open, const QString& close) {
        return Q("SELECT ") + open.repeated(depth) + Q("1") + close.repeated(depth);
    };
    // Parentheses and CASE blocks are both tried far beyond the limit. The last text has openings
    // alone, so the depth must also be dealt with when no closing token is ever found. Without a
    // bound, a recursive reading of such texts could exhaust the stack and end the whole test
    // program.
    for (const QString& sql : {nested(20000, Q("("), Q(")")), nested(100000, Q("("), Q(")")),
                               nested(20000, Q("CASE WHEN 1 = 1 THEN "), Q(" END")),
                               Q("SELECT ") + Q("(").repeated(20000)}) {
        // Runs each text through both entry points, RewriteStatement first and ToSqlite second,
        // since the script splitter has to withstand the depth as well.
        for (int script = 0; script < 2; ++script) {
            try {
                if (script) ToSqlite(sql); else RewriteStatement(sql);
                ADD_FAILURE() << "no error at " << sql.size() << " characters";
            } catch (const runtime::Error& e) {
                EXPECT_EQ(e.Number, runtime::err::DB_E_ERRORSINCOMMAND);
                // Excessive nesting is reported like a text that cannot be read, with the same
                // number and the same start of the message as an unclosed literal.
                EXPECT_TRUE(e.Description.startsWith(Q("La sentencia SQL no se puede leer")));
            }
        }
    }
    // The other side of the limit: 900 levels must still be accepted, and since nothing in the
    // text needs rewriting, it must come back unchanged. As a script it must remain a single
    // piece.
    const QString deepOk = nested(900, Q("("), Q(")"));
    EXPECT_EQ(RewriteStatement(deepOk), deepOk);
    EXPECT_EQ(ToSqlite(deepOk).size(), 1);

    // A "+" of 500 texts: calls of at most 100 values, not 499 nested calls.
    QString plus = Q("SELECT 'x'");
    // Starts at 1 because the first 'x' is already in the text, which makes 500 operands in all.
    for (int i = 1; i < 500; ++i) plus += Q(" + 'x'");
    const QString rewritten = RewriteStatement(plus);
    // Six is the least that can hold them at 100 values a call. Five calls have 500 places, but
    // four of those go to the nested calls, which leaves 496. Six calls have 600 places less five,
    // which is enough for the 500 texts.
    EXPECT_EQ(rewritten.count(Q("SQLPLUS(")), 6);
    // Splitting the run into several calls may neither lose nor repeat an operand.
    EXPECT_EQ(rewritten.count(Q("'x'")), 500);

    // A megabyte of statement.
    QString wide = Q("SELECT 'x'");
    while (wide.size() < 1024 * 1024) wide += Q(", 'y' AS [c]]d], N'z'");
    const QString wideOut = RewriteStatement(wide);
    // A name with a closing bracket in it is rewritten with backquotes, [c]]d] to `c]d`. The
    // number expected is counted in the input, so it holds for however many repeats were needed to
    // reach the length.
    EXPECT_EQ(wideOut.count(Q("`c]d`")), wide.count(Q("[c]]d]")));

    // A UNION of many TOPs: each member gets its own LIMIT.
    QStringList members;
    // Each member reads a table of its own, t0 to t1999, joined below by UNION ALL into one long
    // compound statement.
    for (int i = 0; i < 2000; ++i) members << Q("SELECT TOP 1 a FROM t%1").arg(i);
    const QString unionOut = RewriteStatement(members.join(Q(" UNION ALL ")));
    // Each of the 2000 members must have its own wrapper, and the next line looks for the LIMIT
    // inside the closing parenthesis. A LIMIT outside it would cut the compound as a whole.
    EXPECT_EQ(unionOut.count(Q("SELECT * FROM (SELECT a FROM t")), 2000);
    EXPECT_EQ(unionOut.count(Q(" LIMIT 1)")), 2000);
}

// --- scripts ----------------------------------------------------------------

QString Describe(const QList<Piece>& pieces) {
    // Pieces are gathered in order and joined at the end, so a script with no pieces gives an
    // empty text. The separator is not escaped; it serves for comparing and reading, not for
    // splitting the text again.
    QStringList out;
    for (const Piece& p : pieces) {
        // Transaction steps appear as tags because their wording is not kept: COMMIT, COMMIT WORK
        // and COMMIT TRANSACTION all come out as <commit>.
        switch (p.kind) {
        case Kind::BeginTran: out << Q("<begin>"); break;
        case Kind::CommitTran: out << Q("<commit>"); break;
        case Kind::RollbackTran: out << Q("<rollback>"); break;
        case Kind::Statement: {
            // A guarded statement is shown behind its condition as [query = 1] or [query = 0], the
            // value the guard must return for the statement to run. Both placeholders are filled
            // by one call to arg, so a %1 or %2 inside the guard's own SQL, for instance in a LIKE
            // pattern, is not taken for a placeholder.
            QString s = p.sql;
            if (!p.guard.isEmpty())
                s = Q("[%1 = %2] ").arg(p.guard, p.guardWants ? Q("1") : Q("0")) + s;
            out << s;
            break;
        }
        }
    }
    // The separator has blanks around the bar, so it stands apart from a bar inside a literal such
    // as 'PC|x'.
    return out.join(Q(" | "));
}

// A fixture of its own, although it adds nothing, so that the script suites are run by the test
// below through ToSqlite and not by the one for single statements.
class DialectScript : public ::testing::TestWithParam<Case> {};

// There is no second pass here as there is for statements: the expected text is Describe's
// rendering with its bars and tags, which is not SQL that could be rewritten again.
TEST_P(DialectScript, SplitsIntoPieces) {
    EXPECT_EQ(Describe(ToSqlite(Q(GetParam().input))), Q(GetParam().expected));
    CachedAlike(Q(GetParam().input));
}

// A script is cut at semicolons, at GO on a line of its own in any case, and where a new statement
// begins without a separator. A SELECT stays with what it belongs to: the INSERT it feeds, a
// UNION, a view or a WITH. A trigger keeps the semicolons of its body, a plain BEGIN ... END block
// is unwrapped, SET NOCOUNT yields no piece, and neither does a script with just a comment.
INSTANTIATE_TEST_SUITE_P(
    DialectSplit, DialectScript,
    ::testing::Values(
        Case{"SELECT 1; SELECT 'a;b';\nGO\nDELETE FROM t\r\ngo\r\n",
             "SELECT 1 | SELECT 'a;b' | DELETE FROM t"},
        Case{"INSERT INTO t VALUES (1) INSERT INTO t VALUES (2)\r\nUPDATE t SET a = 2 DELETE FROM u",
             "INSERT INTO t VALUES (1) | INSERT INTO t VALUES (2) | UPDATE t SET a = 2 | DELETE FROM u"},
        Case{"INSERT INTO t (a) SELECT a FROM u UNION SELECT b FROM v SELECT @@IDENTITY",
             "INSERT INTO t (a) SELECT a FROM u UNION SELECT b FROM v | SELECT last_insert_rowid()"},
        Case{"SELECT * FROM t WHERE EXISTS (SELECT 1 FROM u) AND a = CASE WHEN b = 1 THEN 2 END",
             "SELECT * FROM t WHERE EXISTS (SELECT 1 FROM u) AND a = CASE WHEN b = 1 THEN 2 END"},
        Case{"UPDATE t SET a = 1 SET NOCOUNT OFF", "UPDATE t SET a = 1"},
        Case{"SET NOCOUNT ON\nINSERT INTO t VALUES ('GO')\nGO\nset nocount off;",
             "INSERT INTO t VALUES ('GO')"},
        Case{"CREATE VIEW v AS SELECT a FROM t SELECT * FROM v",
             "CREATE VIEW v AS SELECT a FROM t | SELECT * FROM v"},
        Case{"WITH x AS (SELECT 1 AS a) SELECT a FROM x", "WITH x AS (SELECT 1 AS a) SELECT a FROM x"},
        Case{"CREATE TABLE IF NOT EXISTS t (a INTEGER REFERENCES u(k) ON DELETE CASCADE)",
             "CREATE TABLE IF NOT EXISTS t (a INTEGER REFERENCES u(k) ON DELETE CASCADE)"},
        Case{"CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE u SET n = n + 1; DELETE FROM v; END;",
             "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE u SET n = SQLPLUS(n, 1); DELETE FROM v; END"},
        Case{"SELECT a INTO t2 FROM t", "SELECT a INTO t2 FROM t"},
        Case{"PRAGMA table_info(t); PRAGMA foreign_keys=ON; VALUES (1)",
             "PRAGMA table_info(t) | PRAGMA foreign_keys=ON | VALUES (1)"},
        Case{"BEGIN\n INSERT INTO t VALUES (1)\n INSERT INTO t VALUES (2)\nEND",
             "INSERT INTO t VALUES (1) | INSERT INTO t VALUES (2)"},
        Case{"  -- solo un comentario\n ; ;", ""}));

// Transaction statements become kinds of their own and lose the name or the extra words they
// carry, such as T1, WORK or IMMEDIATE. A BEGIN followed by a semicolon or by nothing starts a
// transaction, whereas a BEGIN followed by statements and an END is a block, as the split cases
// show.
INSTANTIATE_TEST_SUITE_P(
    DialectTransactions, DialectScript,
    ::testing::Values(
        Case{"BEGIN TRANSACTION \r\rINSERT INTO t VALUES (1)\r\nINSERT INTO t VALUES (2)\r\nCOMMIT TRANSACTION",
             "<begin> | INSERT INTO t VALUES (1) | INSERT INTO t VALUES (2) | <commit>"},
        Case{"begin tran T1 delete from t rollback tran T1", "<begin> | delete from t | <rollback>"},
        Case{"BEGIN TRAN; COMMIT; COMMIT WORK; ROLLBACK; ROLLBACK TRANSACTION; BEGIN; BEGIN IMMEDIATE TRANSACTION",
             "<begin> | <commit> | <commit> | <rollback> | <rollback> | <begin> | <begin>"},
        Case{"ROLLBACK TRANSACTION", "<rollback>"}));

// SQLite has no IF statement, so the condition becomes a query that returns 1 or 0 and is kept
// beside the statement it governs. IF EXISTS wants 1 and IF NOT EXISTS wants 0; another condition
// is wrapped in a CASE and wants 1. The guard is rewritten too, TOP to LIMIT included, and it
// covers one statement: the SELECT 2 after the UPDATE has none.
INSTANTIATE_TEST_SUITE_P(
    DialectGuards, DialectScript,
    ::testing::Values(
        Case{"if not exists(select Usuario from Aux_MV_Cpte where Usuario = 'u' and Tipo = 'XX')  "
             "INSERT INTO Aux_MV_Cpte(Usuario,Tipo) VALUES ('u','XX')",
             "[SELECT EXISTS(select Usuario from Aux_MV_Cpte where Usuario = 'u' and Tipo = 'XX') = 0] "
             "INSERT INTO Aux_MV_Cpte(Usuario,Tipo) VALUES ('u','XX')"},
        Case{"IF EXISTS (SELECT TOP 1 * FROM dbo.t WITH (NOLOCK)) UPDATE t SET a = a + 1\nSELECT 2",
             "[SELECT EXISTS(SELECT * FROM t LIMIT 1) = 1] UPDATE t SET a = SQLPLUS(a, 1) | SELECT 2"},
        Case{"IF NOT EXIST (SELECT 1 FROM t) INSERT INTO t SELECT 1",
             "[SELECT EXISTS(SELECT 1 FROM t) = 0] INSERT INTO t SELECT 1"},
        Case{"IF (SELECT COUNT(*) FROM t) = 0 SELECT 'vacio'",
             "[SELECT CASE WHEN (SELECT COUNT(*) FROM t) = 0 THEN 1 ELSE 0 END = 1] SELECT 'vacio'"}));

TEST(DialectScript, ErrorsForWhatCannotRunRight) {
    // One bad statement fails the whole script, even when the one before it is fine, as in SELECT
    // 1; SELECT (2. A guard covers a single statement, so ELSE, a block after IF and an IF with
    // nothing to run are refused, as are a stray END, a BEGIN without its END and surplus words
    // after COMMIT TRANSACTION.
    for (const char* text :
         {"INSERT INTO t VALUES ('a)", "SELECT 1; SELECT (2", "SELECT 1) ; SELECT 2",
          "IF EXISTS (SELECT 1 FROM t) UPDATE t SET a = 1 ELSE INSERT INTO t VALUES (1)",
          "IF EXISTS (SELECT 1 FROM t) BEGIN UPDATE t SET a = 1 END",
          "IF EXISTS (SELECT 1 FROM t)", "IF @@TRANCOUNT > 0 COMMIT TRANSACTION",
          "SELECT 1 END", "BEGIN INSERT INTO t VALUES (1)", "COMMIT TRANSACTION 1 2"}) {
        try {
            // The result is dropped on purpose: the call must throw before it hands back pieces,
            // so that a caller has no first half of a bad script to run.
            ToSqlite(Q(text));
            ADD_FAILURE() << "no error for: " << text;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, runtime::err::DB_E_ERRORSINCOMMAND) << text;
            EXPECT_EQ(e.Source, Q("Motor SQLite")) << text;
        }
    }
}

// The receipt builder's applied-voucher and header statements: the joined
// point of sale, number and letter concatenates the texts; the account
// filter keeps its two blanks; the header query keeps its two blanks.
INSTANTIATE_TEST_SUITE_P(
    DialectReceiptLeftHalf, DialectRewrite,
    ::testing::Values(
        Case{"SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL + NUMERO + LETRA = "
             "'000100001240A'  AND CUENTA = 'X' ",
             "SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '  FC' AND SQLPLUS(SUCURSAL, NUMERO, LETRA) = "
             "'000100001240A'  AND CUENTA = 'X'"},
        Case{"SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL + NUMERO + LETRA = "
             "'000100001240A' ",
             "SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '  FC' AND SQLPLUS(SUCURSAL, NUMERO, LETRA) = "
             "'000100001240A'"},
        Case{"SELECT FECHA,IMPORTE FROM C_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '000100001234A'  AND "
             "CUENTA = 'X' ",
             "SELECT FECHA,IMPORTE FROM C_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '000100001234A'  AND "
             "CUENTA = 'X'"},
        Case{"SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL = '0001' "
             "AND NUMERO = '00001240' AND LETRA = 'A'  AND CUENTA = 'X' ",
             "SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL = '0001' "
             "AND NUMERO = '00001240' AND LETRA = 'A'  AND CUENTA = 'X'"},
        Case{"SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '  FC' AND SUCURSAL_ORIGEN = '0001' AND "
             "NUMERO_ORIGEN = '00001240' AND LETRA_ORIGEN = 'A' AND CUENTA = 'X' ",
             "SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '  FC' AND SUCURSAL_ORIGEN = '0001' AND "
             "NUMERO_ORIGEN = '00001240' AND LETRA_ORIGEN = 'A' AND CUENTA = 'X'"},
        Case{"SELECT * From V_MV_CPTE  WHERE TC = '  CB' AND IDCOMPROBANTE = '000100000045X'",
             "SELECT * From V_MV_CPTE  WHERE TC = '  CB' AND IDCOMPROBANTE = '000100000045X'"}));

// The statements of the receipt's payment-line step: the account checks and
// withholding lookups, the per-account setting and the bank name.
INSTANTIATE_TEST_SUITE_P(
    DialectReceiptPaymentLine, DialectRewrite,
    ::testing::Values(
        Case{"SELECT TOP 1  * FROM ma_cuentas with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='1.1.01'",
             "SELECT * FROM ma_cuentas  WHERE LTRIM(RTRIM(Codigo)) ='1.1.01' COLLATE SQLSERVER_CI LIMIT 1"},
        Case{"select * from ma_cuentas where codigo = '2.1.08 ' and MedioDePago = 'RO'",
             "select * from ma_cuentas where codigo = '2.1.08 ' and MedioDePago = 'RO'"},
        Case{"SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'CTA_RET_OTRA_2.1''08'",
             "SELECT VALOR, valoraux FROM TA_CONFIGURACION  WHERE CLAVE = 'CTA_RET_OTRA_2.1''08'"},
        Case{"SELECT TOP 1 * FROM V_TA_BANCOS with(nolock)  WHERE LTRIM(RTRIM(IDBANCO)) ='011' ",
             "SELECT * FROM V_TA_BANCOS  WHERE LTRIM(RTRIM(IDBANCO)) ='011' COLLATE SQLSERVER_CI LIMIT 1"},
        Case{"SELECT TOP 1 * FROM V_TA_BANCOS with(nolock)  WHERE LTRIM(RTRIM(IDBANCO)) ='' ",
             "SELECT * FROM V_TA_BANCOS  WHERE LTRIM(RTRIM(IDBANCO)) ='' COLLATE SQLSERVER_CI LIMIT 1"}));

// The statements of the receipt print rows and the account checks.
INSTANTIATE_TEST_SUITE_P(
    DialectReceiptFrame, DialectRewrite,
    ::testing::Values(
        Case{"SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='1.1.01' ",
             "SELECT * FROM ma_cuentas  WHERE LTRIM(RTRIM(Codigo)) ='1.1.01' COLLATE SQLSERVER_CI LIMIT 1"},
        Case{"SELECT * FROM TA_CUENTASIVA with(nolock)  ", "SELECT * FROM TA_CUENTASIVA"},
        Case{"select * from ma_cuentas where codigo = '2.1''05' and MedioDePago = 'RI'",
             "select * from ma_cuentas where codigo = '2.1''05' and MedioDePago = 'RI'"},
        Case{"DELETE AUX_MV_CPTE WHERE USUARIO = 'PC1|JUAN'", "DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'PC1|JUAN'"},
        Case{"SELECT TOP 1 * FROM AUX_MV_CPTE ", "SELECT * FROM AUX_MV_CPTE LIMIT 1"},
        Case{"SELECT CUENTA, SUM(IMPORTE) AS IMPORTE, TC_PRINT From MV_APLICACION  WHERE TC_PRINT = '  CB' "
             "GROUP BY CUENTA, TC_PRINT ORDER BY CUENTA",
             "SELECT CUENTA, SUM(IMPORTE) AS IMPORTE, TC_PRINT From MV_APLICACION  WHERE TC_PRINT = '  CB' "
             "GROUP BY CUENTA, TC_PRINT ORDER BY CUENTA"},
        // Types stored padded ("  NC") compare trimmed, in any case.
        Case{"SELECT * FROM MV_APLICACION WHERE TC_PRINT = '  CB' AND (LTRIM(RTRIM(TC)) = 'nc' OR "
             "LTRIM(RTRIM(TC)) = 'CB')  AND (TC + IDCOMPROBANTE <> '  CB000100000045X') ORDER BY IDCOMPROBANTE_PRINT",
             "SELECT * FROM MV_APLICACION WHERE TC_PRINT = '  CB' AND (LTRIM(RTRIM(TC)) = 'nc' COLLATE SQLSERVER_CI OR "
             "LTRIM(RTRIM(TC)) = 'CB' COLLATE SQLSERVER_CI)  AND (SQLPLUS(TC, IDCOMPROBANTE) <> "
             "'  CB000100000045X') ORDER BY IDCOMPROBANTE_PRINT"},
        Case{" INSERT INTO AUX_MV_CPTE (TC, USUARIO, Tipo, COLUMNA1) SELECT TC, USUARIO, '2', COLUMNA1 FROM "
             "AUX_MV_CPTE WHERE TC = '  CB' AND Tipo = '1' ORDER BY ID",
             "INSERT INTO AUX_MV_CPTE (TC, USUARIO, Tipo, COLUMNA1) SELECT TC, USUARIO, '2', COLUMNA1 FROM "
             "AUX_MV_CPTE WHERE TC = '  CB' AND Tipo = '1' ORDER BY ID"}));


// Statements that must also run on db/schema.sql as they are sent: each
// names columns that only the schema can confirm (unqualified names of a
// join in one table only, bracketed names).
class DialectOnSchema : public ::testing::TestWithParam<Case> {};

// Adds a real run to the comparison of texts. A rewrite can look right and still fail in SQLite on
// an ambiguous or unknown column, which just the schema can show.
TEST_P(DialectOnSchema, GivesSqliteTextThatRunsOnTheSchema) {
    EXPECT_EQ(RewriteStatement(Q(GetParam().input)), Q(GetParam().expected));
    // Made anew for each parameter, so a statement does not see what another one may have left
    // behind.
    testing_support::TestDatabase db;
    try {
        // The connection is given the statement as the program sends it, not the expected text, so
        // the engine's own path through the dialect is exercised too. The rows returned are not
        // looked at: a query that finds nothing passes.
        db.connection().Execute(Q(GetParam().input));
    } catch (const runtime::Error& e) {
        // Turns the exception into a test failure that shows the engine's message, which names the
        // cause more clearly than an uncaught exception would.
        ADD_FAILURE() << e.Description.toStdString();
    }
}

// The printer set-up of a voucher type, the payment breakdown of a voucher
// and the mail recipients of an account.
INSTANTIATE_TEST_SUITE_P(
    DialectVoucherPrinting, DialectOnSchema,
    ::testing::Values(
        Case{"SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = '  FC' AND LETRA = 'A' AND USUARIO = "
             "'p''c|juan'",
             "SELECT * FROM TA_CONFIG_IMP_CPTE  WHERE TC = '  FC' AND LETRA = 'A' AND USUARIO = 'p''c|juan'"},
        Case{"SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = '  PE' AND LETRA = 'X' AND USUARIO IS NULL",
             "SELECT * FROM TA_CONFIG_IMP_CPTE  WHERE TC = '  PE' AND LETRA = 'X' AND USUARIO IS NULL"},
        Case{"select * from mv_aplicacion where (tc = 'CBCT' ) and sucursal_origen = '0001' and numero_origen = "
             "'00000077' and letra_origen = 'A'",
             "select * from mv_aplicacion where (tc = 'CBCT' ) and sucursal_origen = '0001' and numero_origen = "
             "'00000077' and letra_origen = 'A'"},
        Case{"Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN "
             "ma_cuentas on cuenta = codigo where tc = 'CBFP' and sucursal = '0002' and numero = '00000011' and "
             "letra = 'X'  and not MedioDePago is null",
             "Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN "
             "ma_cuentas on cuenta = codigo where tc = 'CBFP' and sucursal = '0002' and numero = '00000011' and "
             "letra = 'X'  and not MedioDePago is null"},
        Case{"Select * from ma_contactos where mailPGCB = 1 and CuentaRel = 'O''C' and email <> ''",
             "Select * from ma_contactos where mailPGCB = 1 and CuentaRel = 'O''C' and email <> ''"},
        Case{"SELECT TOP 1 * FROM ma_cuentasadic with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='C1' ",
             "SELECT * FROM ma_cuentasadic  WHERE LTRIM(RTRIM(Codigo)) ='C1' COLLATE SQLSERVER_CI LIMIT 1"}));

// A voucher's class, business unit, electronic copies and tax condition, and
// the entries of an accounting voucher on a date.
INSTANTIATE_TEST_SUITE_P(
    DialectVoucherClassAndEntries, DialectOnSchema,
    ::testing::Values(
        Case{"SELECT TOP 1 * FROM V_TA_CPTE with(nolock)  WHERE CODIGO='  FC' AND SISTEMA='CONTABLE'",
             "SELECT * FROM V_TA_CPTE  WHERE CODIGO='  FC' AND SISTEMA='CONTABLE' LIMIT 1"},
        Case{"Select UNegocio from v_mv_cpte WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000045A'",
             "Select UNegocio from v_mv_cpte WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000045A'"},
        Case{"SELECT TOP 1 * FROM V_MV_CPTE_ELECTRONICOS with(nolock)  WHERE  TC='  FC' AND "
             "IDCOMPROBANTE='000100000045A'",
             "SELECT * FROM V_MV_CPTE_ELECTRONICOS  WHERE  TC='  FC' AND IDCOMPROBANTE='000100000045A' LIMIT 1"},
        Case{"SELECT TOP 1 * FROM TA_CONDIVA with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='R''I' ",
             "SELECT * FROM TA_CONDIVA  WHERE LTRIM(RTRIM(Codigo)) ='R''I' COLLATE SQLSERVER_CI LIMIT 1"},
        Case{"SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM MV_ASIENTOS "
             "with(nolock) WHERE TC='  CB' AND SUCURSAL='0001' AND NUMERO='00000046' AND LETRA='X' AND "
             "FECHA='2024-03-15 00:00:00' GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO "
             "ASIENTO],MES_OPERATIVO,PERIODO",
             "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM MV_ASIENTOS WHERE "
             "TC='  CB' AND SUCURSAL='0001' AND NUMERO='00000046' AND LETRA='X' AND FECHA='2024-03-15 00:00:00' "
             "GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO"}));

// An order ticket's voucher, its items (owner prefixes dropped; the
// unqualified TC and IDCOMPROBANTE name only the items' columns) and waiter.
INSTANTIATE_TEST_SUITE_P(
    DialectOrderTicket, DialectOnSchema,
    ::testing::Values(
        Case{"SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = '  PE' AND IDCOMPROBANTE = '0001''0000012X'",
             "SELECT * FROM V_MV_CPTE WHERE TC = '  PE' AND IDCOMPROBANTE = '0001''0000012X'"},
        Case{"SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
             "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, "
             "V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS "
             "LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO "
             "WHERE TC = '  PE' AND IDCOMPROBANTE = '000100000012X' ORDER BY V_MV_CpteInsumos.ID",
             "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
             "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, "
             "V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS "
             "LEFT OUTER JOIN V_MA_ARTICULOS ON V_MV_CpteInsumos.IDARTICULO = V_MA_ARTICULOS.IDARTICULO "
             "WHERE TC = '  PE' AND IDCOMPROBANTE = '000100000012X' ORDER BY V_MV_CpteInsumos.ID"},
        Case{"SELECT TOP 1 * FROM V_TA_VENDEDORES with(nolock)  WHERE LTRIM(RTRIM(IdVendedor)) ='O''B' ",
             "SELECT * FROM V_TA_VENDEDORES  WHERE LTRIM(RTRIM(IdVendedor)) ='O''B' COLLATE SQLSERVER_CI LIMIT 1"}));

}  // namespace
