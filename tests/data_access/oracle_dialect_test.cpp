#include "data_access/db_dll.h"
#include "data_access/oracle_dialect.h"
#include "fixture.h"
#include "support/growth.h"

#include <QStringList>

using namespace data_access_test;

namespace {

TEST(OracleDialectTest, RewriteTable) {
    const struct {
        const char* sql;
        const char* oracle;
    } casos[] = {
        // a single word
        {"LEN", "LENGTH"},
        {"len", "LENGTH"},
        {"Codigo", "Codigo"},
        // TOP n: the whole query, WHERE and ORDER BY included, under ROWNUM
        {"SELECT TOP 10 Codigo FROM MA_ARTICULOS",
         "SELECT * FROM (SELECT Codigo FROM MA_ARTICULOS) WHERE ROWNUM <= 10"},
        {"SELECT TOP 5 * FROM T WHERE a = 1 OR b = 2 ORDER BY c",
         "SELECT * FROM (SELECT * FROM T WHERE a = 1 OR b = 2 ORDER BY c) WHERE ROWNUM <= 5"},
        {"select distinct top 3 a from T group by a",
         "SELECT * FROM (select distinct a from T group by a) WHERE ROWNUM <= 3"},
        {"SELECT a FROM T WHERE b IN (SELECT TOP 1 b FROM U ORDER BY c) ORDER BY a",
         "SELECT a FROM T WHERE b IN (SELECT * FROM (SELECT b FROM U ORDER BY c) WHERE ROWNUM <= 1) ORDER BY a"},
        {"SELECT laptop FROM T WHERE top_n = 1 AND x = 'TOP 5'",
         "SELECT laptop FROM T WHERE top_n = 1 AND x = 'TOP 5'"},
        // LEN( with blanks before the parenthesis; not inside literals
        {"SELECT LEN(a), LEN  (b) FROM T WHERE c = 'LEN(x)'",
         "SELECT LENGTH(a), LENGTH(b) FROM T WHERE c = 'LEN(x)'"},
        // brackets outside literals only
        {"SELECT [Fecha Desde] FROM T WHERE CLAVE = '[FECHA DESDE]'",
         "SELECT \"Fecha Desde\" FROM T WHERE CLAVE = '[FECHA DESDE]'"},
        // date literals, with their time when they have one
        {"SELECT * FROM T WHERE F >= '01/02/2024' AND G < '2024-03-05 10:20:30' AND H = 'hola'",
         "SELECT * FROM T WHERE F >= TO_DATE('01/02/2024','DD/MM/YYYY') AND "
         "G < TO_DATE('05/03/2024 10:20:30','DD/MM/YYYY HH24:MI:SS') AND H = 'hola'"},
        {"SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')",
         "SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = '2024-02-03'",
         "SELECT * FROM T WHERE F = TO_DATE('03/02/2024','DD/MM/YYYY')"},
        // CHARINDEX(sub, text) -> InStr(text, sub)
        {"SELECT CHARINDEX('-', Codigo), charindex('/', Codigo, 3) FROM T",
         "SELECT InStr(Codigo, '-'), InStr(Codigo, '/', 3) FROM T"},
        {"SELECT CHARINDEX('a', SUBSTRING(x, CHARINDEX('b', y), 2)) FROM T",
         "SELECT InStr(SUBSTR(x, InStr(y, 'b'), 2), 'a') FROM T"},
        // CONVERT and style 103
        {"SELECT CONVERT(NVARCHAR, Fecha, 103), CONVERT(INT, Codigo) FROM T",
         "SELECT TO_CHAR(Fecha, 'DD/MM/YYYY'), TO_NUMBER(Codigo) FROM T"},
        {"SELECT ROUND(a, 103) FROM T WHERE b = 103", "SELECT ROUND(a, 103) FROM T WHERE b = 103"},
        // empty texts after the first WHERE; >= and <> stay
        {"SELECT CASE WHEN a = '' THEN 1 END FROM T WHERE b = '' AND c='' AND d >= '' AND e <> ''",
         "SELECT CASE WHEN a = '' THEN 1 END FROM T WHERE b IS NULL AND c IS NULL AND d >= '' AND e <> ''"},
        {"UPDATE T SET a = '' WHERE b = 'x = '''", "UPDATE T SET a = '' WHERE b = 'x = '''"},
        // SUBSTRING and ISNULL
        {"SELECT ISNULL(SUBSTRING(a, 1, 2), 'x') FROM T", "SELECT NVL(SUBSTR(a, 1, 2), 'x') FROM T"},
        // lock hints
        {"SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = '[FECHA DESDE]'",
         "SELECT VALOR, valoraux FROM TA_CONFIGURACION   WHERE CLAVE = '[FECHA DESDE]'"},
        // an unclosed literal: left alone
        {"SELECT LEN(a) FROM T WHERE b = 'x", "SELECT LEN(a) FROM T WHERE b = 'x"},
        // a date or a limit is never glued to the word next to it
        {"SELECT * FROM T WHERE F BETWEEN'01/02/2024' AND'03/02/2024'",
         "SELECT * FROM T WHERE F BETWEEN TO_DATE('01/02/2024','DD/MM/YYYY') AND "
         "TO_DATE('03/02/2024','DD/MM/YYYY')"},
        {"SELECT 'a'WITH(NOLOCK)'b'", "SELECT 'a' 'b'"},
        {"SELECT TOP 1 [a]UNION SELECT TOP 2 b FROM T",
         "SELECT * FROM (SELECT \"a\") WHERE ROWNUM <= 1 UNION SELECT * FROM (SELECT b FROM T) WHERE ROWNUM <= 2"},
        // queries limited side by side and one inside the other
        {"SELECT TOP 1 a FROM (SELECT TOP 2 b FROM T UNION SELECT c FROM U) X; SELECT TOP 3 d FROM V",
         "SELECT * FROM (SELECT a FROM (SELECT * FROM (SELECT b FROM T) WHERE ROWNUM <= 2 UNION SELECT c FROM U) X) "
         "WHERE ROWNUM <= 1; SELECT * FROM (SELECT d FROM V) WHERE ROWNUM <= 3"},
        {"SELECT CHARINDEX(CHARINDEX('a', b), c), CHARINDEX(d), CHARINDEX(e, (f, g)) FROM T",
         "SELECT InStr(c, InStr(b, 'a')), CHARINDEX(d), InStr((f, g), e) FROM T"},
        // a -- comment that ends an argument keeps the line end that closes it
        {"SELECT CHARINDEX('x', f -- c\n) FROM T WHERE g = 'lit'",
         "SELECT InStr(f -- c\n, 'x') FROM T WHERE g = 'lit'"},
        {"SELECT CHARINDEX('x' -- c\r\n , f) FROM T WHERE g = 'lit'",
         "SELECT InStr(f, 'x' -- c\r\n ) FROM T WHERE g = 'lit'"},
        {"SELECT CHARINDEX('x', f /* c */\n) FROM T", "SELECT InStr(f /* c */, 'x') FROM T"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ReescribeOracle(QString::fromLatin1(c.sql)).toStdString(), std::string(c.oracle));
    }
}

// Long statements are rewritten in one pass: thousands of limited queries
// or CHARINDEX calls take a moment, not minutes.
TEST(OracleDialectTest, ThousandsOfRewritesScaleLinearly) {
    auto consultas = [](int n) {
        QStringList consultas, llamadas;
        for (int i = 0; i < n; ++i) {
            consultas << QStringLiteral("SELECT TOP 1 a%1 FROM T WHERE b = 'x'").arg(i);
            llamadas << QStringLiteral("CHARINDEX('%1', a)").arg(i);
        }
        return std::make_pair(consultas.join(QStringLiteral(" UNION ")),
                              QStringLiteral("SELECT ") + llamadas.join(QStringLiteral(", ")) + QStringLiteral(" FROM T"));
    };
    const auto [union8000, llamadas8000] = consultas(8000);
    const QString top = ReescribeOracle(union8000);
    const QString instr = ReescribeOracle(llamadas8000);
    EXPECT_EQ(top.count(QLatin1String("SELECT * FROM (SELECT a")), 8000);
    EXPECT_TRUE(top.endsWith(QLatin1String("SELECT * FROM (SELECT a7999 FROM T WHERE b = 'x') WHERE ROWNUM <= 1")));
    EXPECT_EQ(instr.count(QLatin1String("InStr(a, '")), 8000);
    EXPECT_FALSE(instr.contains(QLatin1String("CHARINDEX")));

    // Four times the statements, about four times the work (a rewrite that
    // went back over the text for each one would take about sixteen).
    const auto chico = consultas(500), grande = consultas(2000);
    const double crece = testing_support::GrowthRatio(
        [&](int n) {
            const auto& c = n == 500 ? chico : grande;
            ReescribeOracle(c.first);
            ReescribeOracle(c.second);
        },
        500, 2000, 3);
    EXPECT_LT(crece, 9.0) << crece;
}

TEST(OracleDialectTest, OnlyAnOracleConnectionIsRewritten) {
    DB_Dll db;
    const QString sql = QStringLiteral("SELECT TOP 1 ISNULL(a, 0) FROM T");
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=U;Pwd=P;");
    EXPECT_EQ(DialectoOracle(db, sql), sql);
    EXPECT_EQ(DialectoOracle(db, QStringLiteral("len")), QStringLiteral("len"));
    db.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=U;Password=P;");
    EXPECT_EQ(DialectoOracle(db, sql), QStringLiteral("SELECT * FROM (SELECT NVL(a, 0) FROM T) WHERE ROWNUM <= 1"));
}

// ---- Scripts ------------------------------------------------------------------------------

// Records what the runner does; the statements named in fallan fail.
struct Grabadora {
    QStringList hechos;
    QStringList fallan;
    long filas = 1;  // rows of each statement: 1, 2, 3, ...

    OperacionesScript ops() {
        OperacionesScript o;
        o.Inicia = [this] { hechos << QStringLiteral("begin"); };
        o.Confirma = [this] { hechos << QStringLiteral("commit"); };
        o.Deshace = [this] { hechos << QStringLiteral("rollback"); };
        o.Ejecuta = [this](const QString& sql) -> long {
            hechos << sql;
            if (fallan.contains(sql))
                throw runtime::Error(runtime::err::DB_E_ERRORSINCOMMAND, QStringLiteral("ORA-00001"));
            return filas++;
        };
        return o;
    }
};

TEST(OracleScriptTest, StatementsAndTransactionCommands) {
    const struct {
        QString script;
        QStringList hechos;
        long filas;
    } casos[] = {
        {QStringLiteral("BEGIN TRANSACTION \r\r\nINSERT INTO T (a) VALUES (1)\r\n"
                        "INSERT INTO T (a) VALUES ('01/02/2024')\r\nCOMMIT TRANSACTION"),
         {"begin", "INSERT INTO T (a) VALUES (1)",
          "INSERT INTO T (a) VALUES (TO_DATE('01/02/2024','DD/MM/YYYY'))", "commit"},
         3},
        {QStringLiteral("begin trans update T set a = 1 rollback trans"),
         {"begin", "update T set a = 1", "rollback"},
         1},
        // SET NOCOUNT and GO go; literals are never split or rewritten
        {QStringLiteral("SET NOCOUNT ON\r\nGO\r\nINSERT INTO T (a) VALUES ('x UPDATE y = '''' DELETE ')\r\nGO\r\n"
                        "UPDATE T SET a = '' WHERE b = ''\r\nSET NOCOUNT OFF"),
         {"INSERT INTO T (a) VALUES ('x UPDATE y = '''' DELETE ')", "UPDATE T SET a = '' WHERE b IS NULL"},
         3},
        // keywords inside parentheses or after ON / FOR begin no statement
        {QStringLiteral("DELETE FROM T WHERE c IN (SELECT c FROM U WHERE d = 'INSERT ')\r\n"
                        "ALTER TABLE T ADD CONSTRAINT F FOREIGN KEY (a) REFERENCES U (a) ON DELETE CASCADE"),
         {"DELETE FROM T WHERE c IN (SELECT c FROM U WHERE d = 'INSERT ')",
          "ALTER TABLE T ADD CONSTRAINT F FOREIGN KEY (a) REFERENCES U (a) ON DELETE CASCADE"},
         3},
        // text before the first keyword is dropped
        {QStringLiteral("PRINT 'x' CREATE TABLE T (a INT)"), {"CREATE TABLE T (a INT)"}, 1},
        // a guarded INSERT keeps its guard
        {QStringLiteral("IF NOT EXISTS (SELECT * FROM T WHERE a = 1) INSERT INTO T (a, b) VALUES (1, 'x')"),
         {"INSERT INTO T (a, b) SELECT 1, 'x' FROM DUAL WHERE NOT EXISTS (SELECT * FROM T WHERE a = 1)"},
         1},
        {QStringLiteral("IF NOT EXIST(SELECT 1 FROM T WHERE a = 1)\r\nINSERT INTO T (a) SELECT TOP 1 a FROM U"),
         {"INSERT INTO T (a) SELECT * FROM (SELECT * FROM (SELECT a FROM U) WHERE ROWNUM <= 1) "
          "WHERE NOT EXISTS (SELECT 1 FROM T WHERE a = 1)"},
         1},
        // other guards are dropped; IF EXISTS runs as a statement of its own
        {QStringLiteral("IF NOT EXISTS (SELECT * FROM T) CREATE TABLE T (a INT)"), {"CREATE TABLE T (a INT)"}, 1},
        {QStringLiteral("IF EXISTS (SELECT * FROM T) DROP TABLE T"),
         {"IF EXISTS (SELECT * FROM T)", "DROP TABLE T"},
         3},
        {QStringLiteral("GRANT SELECT ON T TO PUBLIC"), {"GRANT SELECT ON T TO PUBLIC"}, 1},
        // the privileges of a GRANT are no statements of their own
        {QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON T TO PUBLIC\r\nDELETE FROM T"),
         {"GRANT SELECT, INSERT, UPDATE, DELETE ON T TO PUBLIC", "DELETE FROM T"},
         3},
        // TRAN is TRANSACTION's short form
        {QStringLiteral("BEGIN TRAN INSERT INTO T VALUES (1) COMMIT TRAN"),
         {"begin", "INSERT INTO T VALUES (1)", "commit"},
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.script.toStdString());
        Grabadora g;
        QString script = c.script;
        long filas = 0;
        EjecutaScriptOracle(script, filas, g.ops());
        EXPECT_EQ(g.hechos.join(QStringLiteral(" | ")).toStdString(),
                  c.hechos.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(script, QString());
    }
}

// A script of 100,000 statements runs them one by one, in time linear in
// its length (the script is made here, not stored).
TEST(OracleScriptTest, AHugeScriptRunsInLinearTime) {
    long inicios = 0, ejecutadas = 0;
    OperacionesScript ops;
    ops.Inicia = [&] { ++inicios; };
    ops.Confirma = [] {};
    ops.Deshace = [] {};
    ops.Ejecuta = [&](const QString&) { ++ejecutadas; return 1L; };
    QString script = QStringLiteral("SET TRANSACTION ").repeated(100000);
    long filas = 0;
    EjecutaScriptOracle(script, filas, ops);
    EXPECT_EQ(inicios, 100000);
    EXPECT_EQ(ejecutadas, 0);
    EXPECT_EQ(script, QString());
    script = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED ").repeated(20000) +
             QStringLiteral("INSERT INTO T VALUES (1) ").repeated(20000);
    EjecutaScriptOracle(script, filas, ops);
    EXPECT_EQ(ejecutadas, 40000);
    EXPECT_EQ(filas, 40000);

    // Four times the statements, about four times the work.
    const double crece = testing_support::GrowthRatio(
        [&](int n) {
            QString s = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED ").repeated(n) +
                        QStringLiteral("INSERT INTO T VALUES (1) ").repeated(n);
            long f = 0;
            EjecutaScriptOracle(s, f, ops);
        },
        1500, 6000, 3);
    EXPECT_LT(crece, 9.0) << crece;
}

TEST(OracleScriptTest, AScriptWithoutKeywordsRunsNothing) {
    Grabadora g;
    QString script = QStringLiteral("SELECT * FROM T WHERE a = 'INSERT '");
    long filas = 7;
    EjecutaScriptOracle(script, filas, g.ops());
    EXPECT_TRUE(g.hechos.isEmpty());
    EXPECT_EQ(filas, 7);
    EXPECT_EQ(script, QStringLiteral("SELECT * FROM T WHERE a = 'INSERT '"));
}

// A failing statement stops the script; a transaction the script began
// and meant to commit is rolled back, one begun by the caller is left.
TEST(OracleScriptTest, AFailureStopsTheScript) {
    const struct {
        QString script;
        QStringList hechos;
        QString resto;
    } casos[] = {
        {QStringLiteral("BEGIN TRANSACTION INSERT INTO T VALUES (1) INSERT INTO T VALUES (2) "
                        "INSERT INTO T VALUES (3) COMMIT TRANSACTION"),
         {"begin", "INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)", "rollback"},
         QStringLiteral("INSERT INTO T VALUES (2) INSERT INTO T VALUES (3) COMMIT TRANSACTION")},
        {QStringLiteral("INSERT INTO T VALUES (1) INSERT INTO T VALUES (2) COMMIT TRANSACTION"),
         {"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"},
         QStringLiteral("INSERT INTO T VALUES (2) COMMIT TRANSACTION")},
        {QStringLiteral("BEGIN TRANSACTION INSERT INTO T VALUES (2)"),
         {"begin", "INSERT INTO T VALUES (2)"},
         QStringLiteral("INSERT INTO T VALUES (2)")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.script.toStdString());
        Grabadora g;
        g.fallan << QStringLiteral("INSERT INTO T VALUES (2)");
        QString script = c.script;
        long filas = 0;
        EXPECT_THROW(EjecutaScriptOracle(script, filas, g.ops()), runtime::Error);
        EXPECT_EQ(g.hechos.join(QStringLiteral(" | ")).toStdString(),
                  c.hechos.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(script.toStdString(), c.resto.toStdString());
    }
}

// Through the data layer: an Oracle connection runs the script statement by
// statement; a lone error 265929 left behind is cleared.
using OracleConnectionTest = DataAccessTest;

TEST_F(OracleConnectionTest, ScriptsRunThroughTheRunner) {
    InstalaReescrituras();
    MotorPrueba& m = MotorPrincipal();
    m.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=U;Password=P;");
    m.gCnn->ConnectionString = m.gConnString;
    m.alEjecutar = [](DB_Dll& db, const QString& sql) {
        if (sql.startsWith(QLatin1String("UPDATE")))
            db.gCnn->errors().Add({265929, QStringLiteral("aviso"), QStringLiteral("Prueba"), {}, 0});
    };
    QString sql = QStringLiteral("INSERT INTO @Admin_T (a) VALUES (ISNULL(NULL, 1))\r\nUPDATE T SET b = LEN(c)");
    EXPECT_TRUE(m.EjecutaConsultaSQL(sql));
    EXPECT_EQ(m.ejecutadas, QStringList({QStringLiteral("INSERT INTO T (a) VALUES (NVL(NULL, 1))"),
                                         QStringLiteral("UPDATE T SET b = LENGTH(c)")}));
    EXPECT_EQ(m.gCnn->errors().Count(), 0);
    EXPECT_EQ(sql, QString());
}

}  // namespace
