/*
 * Statements and queries are sent through a DB_Dll engine, and the tests check the text that
 * reaches the connection, the error list left on it and the boxes the operator sees. Table tests
 * take MotorPrincipal() and put a hook in alEjecutar in place of real execution; the others take
 * Abierto() and work on a SQLite database that base also reads and writes. Failures are staged
 * with the fallos... counters, and the answers for op are queued before the call that will ask for
 * them. The rewrites of views and of Oracle text are static members of DB_Dll, so one assignment
 * acts on every engine. The last tests open a second object to show that connections keep their
 * errors and dialect apart.
 */
#include "fixture.h"
#include "platform/runtime/operator.h"
#include "support/test_database.h"

using namespace data_access_test;
using runtime::Error;

namespace {

// Statements, queries and lost connections on the main engine; the fixture adds nothing of its
// own.
class SqlTest : public OpenDatabaseTest {};

// ---- Statement preparation ----------------------------------------------------------

TEST_F(SqlTest, StatementPreparationTable) {
    // Stands for the secured-view rewrite: administrators read the tables.
    DB_Dll::SinonimosSeguros = [](const DB_Dll& db, const QString& sql) {
        // The prefix makes the call visible in the sent text: "SS:" in front means the statement
        // passed through here as a non-administrator.
        return db.gEsAdmin ? sql : QStringLiteral("SS:") + sql;
    };
    // A script that only drops and creates a view goes to the view rewrite. The rows below vary
    // it: a DELETE after it, an accented É in CREATE or a marker outside a literal each keep the
    // prefix away.
    const QString dropCreate = QStringLiteral("DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS");
    // Removal of the marker ignores case and leaves literals and comments as they are. Where the
    // neighbours would join into something else a space takes its place: 'a'@Admin_'b' would
    // become the single literal 'a''b', and -@Admin_- would become a comment start. It also works
    // again on its own result: @Adm@Admin_in_X gives @Admin_X, and that gives X.
    const struct {
        QString sql;
        bool admin;
        // Text expected in two places: in the engine's record and in the caller's own string after
        // the call.
        QString enviada;
    } casos[] = {
        {QStringLiteral("UPDATE @admin_MA_CUENTAS SET x = 1"), false, QStringLiteral("UPDATE MA_CUENTAS SET x = 1")},
        {QStringLiteral("update @ADMIN_T set a=1; update @Admin_U set b=2"), false,
         QStringLiteral("update T set a=1; update U set b=2")},
        {dropCreate, false, QStringLiteral("SS:") + dropCreate},
        {dropCreate, true, dropCreate},
        {QStringLiteral("drop view V1 create view V1 as select * from @Admin_MA_CUENTAS"), false,
         QStringLiteral("drop view V1 create view V1 as select * from MA_CUENTAS")},
        {dropCreate + QStringLiteral(" DELETE FROM X"), false, dropCreate + QStringLiteral(" DELETE FROM X")},
        // The words in any case among other letters; an accented letter is another letter.
        {QStringLiteral("drOp VIEW Vñ1 cReAtE VIEW Vñ1 AS SELECT 'año'"), false,
         QStringLiteral("SS:drOp VIEW Vñ1 cReAtE VIEW Vñ1 AS SELECT 'año'")},
        {QStringLiteral("DROP VIEW V1 CRÉATE VIEW V1"), false, QStringLiteral("DROP VIEW V1 CRÉATE VIEW V1")},
        {dropCreate + QStringLiteral(" DELETE FROM @Admin_X"), false, dropCreate + QStringLiteral(" DELETE FROM X")},
        // The marker inside a literal is data, not a marker.
        {QStringLiteral("INSERT INTO T (m) VALUES ('ventas@admin_sur.com')"), false,
         QStringLiteral("INSERT INTO T (m) VALUES ('ventas@admin_sur.com')")},
        {QStringLiteral("UPDATE @Admin_T SET m = '@Admin_' -- @Admin_"), false,
         QStringLiteral("UPDATE T SET m = '@Admin_' -- @Admin_")},
        // Removing a marker never merges the text around it.
        {QStringLiteral("SELECT 'a'@Admin_'b'"), false, QStringLiteral("SELECT 'a' 'b'")},
        {QStringLiteral("SELECT 1 -@Admin_- 1, 2"), false, QStringLiteral("SELECT 1 - - 1, 2")},
        {QStringLiteral("SELECT * FROM @Adm@Admin_in_X"), false, QStringLiteral("SELECT * FROM X")},
        // Nor does it spare a DROP and CREATE script the secured views.
        {dropCreate + QStringLiteral(" WHERE m = 'x@admin_y'"), false,
         QStringLiteral("SS:") + dropCreate + QStringLiteral(" WHERE m = 'x@admin_y'")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        // An engine is asked for on each row, and the count of 1 below holds only if its record of
        // statements starts empty.
        MotorPrueba& m = MotorPrincipal();
        m.gEsAdmin = c.admin;
        // The empty hook stands in for execution, so rows may name views and tables that do not
        // exist and still succeed.
        m.alEjecutar = [](DB_Dll&, const QString&) {};
        // A copy is needed because the call overwrites its argument, while c.sql is const and also
        // serves as the trace text.
        QString sql = c.sql;
        EXPECT_TRUE(m.EjecutaConsultaSQL(sql));
        // Fatal on purpose: the next line indexes the list, which must not be empty.
        ASSERT_EQ(m.ejecutadas.size(), 1);
        EXPECT_EQ(m.ejecutadas[0], c.enviada);
        EXPECT_EQ(sql, c.enviada);  // written back
    }
}

// The same rule against a real table. With the marker left in, the INSERT would name no existing
// table; with the literal stripped too, the stored name would lose its "@admin_" and no longer
// match.
TEST_F(SqlTest, TheMarkerIsDroppedButALiteralKeepsIt) {
    MotorPrueba& m = Abierto();
    long filas = 0;
    QString sql = QStringLiteral("INSERT INTO @Admin_TA_USUARIOS (Nombre, UNegocio) VALUES ('ventas@admin_sur.com', 'A')");
    EXPECT_TRUE(m.EjecutaConsultaSQL(sql, &filas));
    // The count comes back through the pointer; it started at 0, so 1 can only have been written
    // by the call.
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(base.value(QStringLiteral("SELECT Nombre FROM TA_USUARIOS")).toString(),
              QStringLiteral("ventas@admin_sur.com"));
}

// ---- Execution ---------------------------------------------------------------------------

TEST_F(SqlTest, EjecutaConsultaSQLSwallowsFailuresAndTellsThem) {
    MotorPrueba& m = Abierto();
    // The failure comes back as false and stays readable in the connection's error list. No answer
    // is queued, since this method neither opens a box nor writes the log; AbrirRecordset does
    // both.
    EXPECT_FALSE(m.EjecutaConsultaSQL(QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)")));
    EXPECT_GT(m.gCnn->errors().Count(), 0);
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("KVERR.LOG"))));

    // The next statement starts with no errors from the one before.
    long filas = -1;
    QString sql = QStringLiteral("UPDATE TA_USUARIOS SET Administrador = 1");
    EXPECT_TRUE(m.EjecutaConsultaSQL(sql, &filas));
    // The table has no rows, so the UPDATE succeeds on none of them. Starting from -1 tells a
    // written 0 apart from a count that was never set.
    EXPECT_EQ(filas, 0);
    EXPECT_EQ(m.gCnn->errors().Count(), 0);

    // And so does the next query.
    EXPECT_FALSE(m.EjecutaConsultaSQL(QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)")));
    // Opening a query has to empty the list as well, or the failed INSERT just above would be
    // taken for an error of this SELECT.
    auto rs = m.AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM TA_USUARIOS"));
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(m.gCnn->errors().Count(), 0);
}

// The third argument works in both directions: the pointer must already hold a recordset for the
// rows to be kept, and a null one stays null even though the same SELECT succeeds.
TEST_F(SqlTest, EjecutaConsultaSQLHandsBackTheRowsWhenAsked) {
    MotorPrueba& m = Abierto();
    base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre) VALUES ('ANA')"));
    // Created before the call, because an existing object is what asks for the rows.
    auto rs = std::make_shared<ado::Recordset>();
    QString sql = QStringLiteral("SELECT Nombre FROM TA_USUARIOS");
    EXPECT_TRUE(m.EjecutaConsultaSQL(sql, nullptr, &rs));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(rs->Fields(QStringLiteral("Nombre")).Value().toString(), QStringLiteral("ANA"));

    // Without a recordset on entry the rows are discarded.
    std::shared_ptr<ado::Recordset> nada;
    EXPECT_TRUE(m.EjecutaConsultaSQL(sql, nullptr, &nada));
    EXPECT_FALSE(nada);
}

// A failed statement returns false on every row; only the box differs. The conversion error is
// shown, the other four numbers stay silent, and the same conversion error is silent too once the
// text contains BEGIN TRANSACTION.
TEST_F(SqlTest, EjecutaConsultaRSQLShowsOnlyUnexpectedFailures) {
    const struct {
        long numero;
        const char* sql;
        bool caja;
    } casos[] = {
        {runtime::err::DB_E_CANTCONVERTVALUE, "UPDATE T SET a = 'x'", true},
        {runtime::err::E_FAIL, "UPDATE T SET a = 'x'", false},
        {runtime::err::DB_E_INTEGRITYVIOLATION, "UPDATE T SET a = 'x'", false},
        {runtime::err::DB_E_NOTABLE, "UPDATE T SET a = 'x'", false},
        {runtime::err::DB_E_ERRORSINCOMMAND, "UPDATE T SET a = 'x'", false},
        {runtime::err::DB_E_CANTCONVERTVALUE, "BEGIN TRANSACTION UPDATE T SET a = 'x'", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        MotorPrueba& m = MotorPrincipal();
        m.alEjecutar = [&](DB_Dll& db, const QString&) {
            // The hook receives the base type, but Falla belongs to the test engine. The cast is
            // valid because the engine running the statement is the MotorPrueba taken above.
            static_cast<MotorPrueba&>(db).Falla(*db.gCnn, c.numero, QStringLiteral("Falló"));
        };
        // An answer is queued just for the row that expects a box, together with the prompt and
        // title it must carry.
        if (c.caja) op.Answer(runtime::vbOK, QStringLiteral("Falló"), QStringLiteral("Aviso al operador!!!"));
        QString sql = QString::fromUtf8(c.sql);
        EXPECT_FALSE(m.EjecutaConsultaRSQL(sql));
        if (c.caja) {
            EXPECT_EQ(op.boxes.last().style, runtime::vbCritical);
        }
    }
}

// With native error 8152 first in the list, the list is emptied after one or two entries, or after
// three if the statement also failed. Text that begins or commits a transaction keeps its errors,
// and so does another native number such as 547.
TEST_F(SqlTest, TruncationWarningRule) {
    const struct {
        // Number of entries the hook adds to the connection's error list.
        int entradas;
        long nativo;
        // Whether the hook also throws after filling the list, which is what makes the call return
        // false.
        bool falla;
        const char* sql;
        // Whether the list must be empty afterwards; if not, all the entries must still be there.
        bool limpia;
    } casos[] = {
        {1, 8152, false, "UPDATE T SET a = 'x'", true},
        {2, 8152, false, "UPDATE T SET a = 'x'", true},
        {3, 8152, false, "UPDATE T SET a = 'x'", false},
        {1, 8152, false, "BEGIN TRANSACTION UPDATE T SET a = 'x'", false},
        {3, 8152, true, "UPDATE T SET a = 'x'", true},
        {1, 8152, true, "commit trans", false},
        {1, 547, true, "UPDATE T SET a = 'x'", false},
        {2, 547, false, "UPDATE T SET a = 'x'", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.entradas << " " << c.nativo << " " << c.falla << " " << c.sql);
        MotorPrueba& m = MotorPrincipal();
        m.alEjecutar = [&](DB_Dll& db, const QString&) {
            // Only the first entry carries the native number and the rest have 0, so a list of
            // three is recognised by its first entry alone.
            for (int i = 0; i < c.entradas; ++i)
                db.gCnn->errors().Add({runtime::err::E_FAIL, QStringLiteral("aviso"), QString(), QString(),
                                       i == 0 ? c.nativo : 0});
            if (c.falla) throw Error(runtime::err::E_FAIL, QStringLiteral("aviso"));
        };
        // Success follows the exception and not the list: entries without a throw are warnings,
        // and the call still returns true.
        EXPECT_EQ(m.EjecutaConsultaSQL(QString::fromUtf8(c.sql)), !c.falla);
        // Two rows side by side: three entries with 8152 and no throw leave 3, while the same
        // three with a throw leave 0.
        EXPECT_EQ(m.gCnn->errors().Count(), c.limpia ? 0 : c.entradas);
    }
}

TEST_F(SqlTest, OracleConnectionsGoThroughTheOracleRewrites) {
    DB_Dll::ScriptOracle = nullptr;  // the statement goes whole through ORACLE_Dicc
    DB_Dll::DialectoOracle = [](const DB_Dll&, const QString& sql) { return QStringLiteral("ORA:") + sql; };
    MotorPrueba& m = MotorPrincipal();
    // The provider named in the connection string is what selects the Oracle path; nothing else on
    // the engine is changed.
    m.gCnn->ConnectionString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=U;Password=P;");
    m.alEjecutar = [](DB_Dll&, const QString&) {};
    QString sql = QStringLiteral("UPDATE @Admin_T SET a = 1");
    long filas = 0;
    EXPECT_TRUE(m.EjecutaConsultaSQL(sql, &filas));
    // The marker is gone before the rewrite sees the text, so ORA: stands in front of a plain
    // table name.
    EXPECT_EQ(m.ejecutadas, QStringList{QStringLiteral("ORA:UPDATE T SET a = 1")});
    EXPECT_TRUE(sql.isEmpty());  // the script runner consumes the text

    // Queries: the rewrite only when asked for; the caller's text keeps its form.
    m.fallosRecordset = 2;
    // Both opens are made to fail, since no Oracle server is there to answer; the text handed over
    // is recorded all the same. Each failure asks the operator once, hence two answers.
    m.numeroFalloRecordset = runtime::err::DB_E_NOTABLE;
    op.Answer(runtime::vbAbort).Answer(runtime::vbAbort);
    QString consulta = QStringLiteral("SELECT TOP 1 * FROM T");
    auto rs = std::make_shared<ado::Recordset>();
    EXPECT_FALSE(m.AbrirRecordset(consulta, rs));
    // The last argument, false here, turns the Oracle rewrite off; the call above leaves it at its
    // default, which applies it.
    EXPECT_FALSE(m.AbrirRecordset(consulta, rs, nullptr, 0, 1, -1, false));
    EXPECT_EQ(m.consultas, (QStringList{QStringLiteral("ORA:SELECT TOP 1 * FROM T"), consulta}));
    // Unlike the secured-view rewrite, which is written back to the caller, the Oracle form is
    // used for the connection only. The caller can reuse the string without having it rewritten
    // twice.
    EXPECT_EQ(consulta, QStringLiteral("SELECT TOP 1 * FROM T"));
}

// ---- AbrirRecordset ----------------------------------------------------------------------

TEST_F(SqlTest, AbrirRecordsetWritesTheSecuredTextBack) {
    // The replacement needs a space on both sides of the name, which the query below provides. It
    // works on a copy because replace changes the string in place and sql is const.
    DB_Dll::SinonimosSeguros = [](const DB_Dll&, const QString& sql) {
        return QString(sql).replace(QStringLiteral(" MA_CUENTAS "), QStringLiteral(" TA_USUARIOS "));
    };
    MotorPrueba& m = Abierto();
    base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre) VALUES ('ANA')"));
    QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Nombre = 'ANA'");
    // Null on entry is allowed here: the call creates the recordset, in contrast to
    // EjecutaConsultaSQL, which would then discard the rows.
    std::shared_ptr<ado::Recordset> rs;
    EXPECT_TRUE(m.AbrirRecordset(sql, rs));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM TA_USUARIOS WHERE Nombre = 'ANA'"));

    // The recordset given is closed before it opens again.
    QString otra = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE Nombre = 'NADIE'");
    // The same recordset is still open on ANA's row. Eof afterwards shows that it now holds the
    // result of the new query, which finds nobody.
    EXPECT_TRUE(m.AbrirRecordset(otra, rs));
    EXPECT_TRUE(rs->Eof());
}

TEST_F(SqlTest, AFailingQueryGoesToTheErrorDialog) {
    MotorPrueba& m = Abierto();
    // Openings so far, kept as the base for comparison: any reconnection would raise the engine's
    // counter.
    const int aperturas = m.aperturas;
    op.Answer(runtime::vbIgnore, QStringLiteral("NO_EXISTE"), QStringLiteral("Motor SQLite - AbrirRecordset Aviso al operador!!! - 5 "));
    auto rs = m.AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"));
    // After Ignorar the caller still gets an object, but not an open one, so callers must look at
    // State() before reading fields.
    EXPECT_NE(rs->State(), ado::adStateOpen);
    EXPECT_EQ(m.aperturas, aperturas);  // no reconnection for a bad query
    const QString log = Archivo(folder.file(QStringLiteral("KVERR.LOG")));
    // Only the two ends of the line are compared, because the text between them is the database
    // engine's own message.
    EXPECT_TRUE(log.startsWith(QStringLiteral("01-02-2024 10:11:12 Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (")));
    EXPECT_TRUE(log.endsWith(QStringLiteral(" Respondió : Ignorar\r\n")));

    // A general failure that the provider did not list is no lost connection.
    m.fallosRecordset = 1;
    // The number is the same E_FAIL that counts as a lost connection in the next tests. What is
    // missing is the entry in the connection's error list, and without it no reconnection is
    // tried.
    m.errorDeProveedor = false;
    op.Answer(runtime::vbAbort, QStringLiteral("(-2147467259) Error general de red"));
    rs = m.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS"));
    EXPECT_NE(rs->State(), ado::adStateOpen);
    EXPECT_EQ(m.aperturas, aperturas);
}

// ---- Lost connection -----------------------------------------------------------------------

TEST_F(SqlTest, ALostConnectionRestoredAtOnceStillShowsTheDialog) {
    // Either number, when listed on the connection, is taken as a lost connection and goes the
    // same way.
    for (long numero : {runtime::err::E_FAIL, long(runtime::err::adErrObjectNotOpen)}) {
        SCOPED_TRACE(numero);
        // Lines are appended to the log and the last check compares the whole file, so the line
        // from the first pass has to go.
        QFile::remove(folder.file(QStringLiteral("KVERR.LOG")));
        MotorPrueba& m = Abierto();
        base.exec(QStringLiteral("DELETE FROM TA_USUARIOS"));
        base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre) VALUES ('ANA')"));
        // A value unlike the one set on opening: finding 5 afterwards shows that the connection
        // was set up anew and did not keep 360.
        m.gCnn->CommandTimeout = 360;
        m.fallosRecordset = 1;
        m.numeroFalloRecordset = numero;
        // The reconnection happens without asking, but the failed query is still reported. Only
        // the answer Reintentar makes it run again, on the new connection.
        op.Answer(runtime::vbRetry, QStringLiteral("Error general de red"),
                  QStringLiteral("Prueba - AbrirRecordset Aviso al operador!!! - 5 "));
        auto rs = m.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS"));
        EXPECT_EQ(rs->State(), ado::adStateOpen);
        EXPECT_FALSE(rs->Eof());
        EXPECT_EQ(m.aperturas, 2);            // the first open and the reconnection
        EXPECT_EQ(m.aperturasRecordset, 2);   // the failed open and the retry
        EXPECT_TRUE(m.gOpenFlag);
        EXPECT_EQ(m.gCnn->CommandTimeout, 5);
        EXPECT_EQ(Archivo(folder.file(QStringLiteral("KVERR.LOG"))),
                  QStringLiteral("01-02-2024 10:11:12 Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (") +
                      QString::number(numero) + QStringLiteral(") Error general de red Respondió : Reintentar\r\n"));
    }
}

TEST_F(SqlTest, AConnectionClosedUnderTheQueryIsReopened) {
    // The real engine: a closed connection answers 3709 with a listed error.
    MotorPrueba& m = Abierto();
    // Closing the connection directly goes around the methods of DB_Dll, so the failure is met
    // when the query runs.
    m.gCnn->Close();
    op.Answer(runtime::vbRetry, QStringLiteral("(3709)"),
              QStringLiteral("ADODB.Connection - AbrirRecordset Aviso al operador!!! - 5 "));
    auto rs = m.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS"));
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_EQ(m.aperturas, 2);
    EXPECT_EQ(m.aperturasRecordset, 2);
}

TEST_F(SqlTest, AnOldFailureIsNoLostConnection) {
    // Errors left on the connection by an earlier statement, then a query on
    // another connection that fails: nothing is reopened.
    MotorPrueba& m = Abierto();
    // The old entry has a number that would count as a lost connection. Together with the 3709
    // from the other connection both signs are present, yet neither says that the engine's own
    // connection failed now.
    m.gCnn->errors().Add({runtime::err::E_FAIL, QStringLiteral("viejo"), QString(), QString(), 0});
    // Never opened, so the query on it fails at once while the main connection stays usable.
    ado::Connection cerrada;
    op.Answer(runtime::vbAbort, QStringLiteral("(3709)"));
    QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS");
    std::shared_ptr<ado::Recordset> rs;
    EXPECT_FALSE(m.AbrirRecordset(sql, rs, &cerrada));
    EXPECT_NE(rs->State(), ado::adStateOpen);
    // Still the first opening alone: the failure belonged to the connection passed in, which the
    // engine does not reopen.
    EXPECT_EQ(m.aperturas, 1);
    EXPECT_TRUE(m.gOpenFlag);
}

TEST_F(SqlTest, WhileTheConnectionStaysLostTheOperatorIsAsked) {
    MotorPrueba& m = Abierto();
    m.fallosRecordset = 1;
    // Traced: attempts one and two fail without a question, the first Yes leads to the third
    // failure, and the second Yes to the attempt that succeeds.
    m.fallosApertura = 3;  // two reconnections fail, then one more after the first Yes
    const QString texto = QStringLiteral("\r\n\r\n\r\nSe perdio la conexion con la base de datos ") + base.path() +
                          QStringLiteral("\r\n Servidor SQLITE\r\n\r\nElija SI para reintentar conectarse\r\n"
                                         "Elija NO para cerrar la aplicacion\r\n\r\n\r\n");
    op.Answer(runtime::vbYes, QString(), QStringLiteral("AVISO AL OPERADOR"));
    op.Answer(runtime::vbYes, QString(), QStringLiteral("AVISO AL OPERADOR"));
    // This third box is the ordinary error dialog for the query. It comes only once the connection
    // is back, so it must be queued last.
    op.Answer(runtime::vbRetry, QStringLiteral("Error general de red"));
    auto rs = m.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS"));
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_TRUE(m.gOpenFlag);
    // One first opening, three failed reconnections and one that works make 5.
    EXPECT_EQ(m.aperturas, 5);
    ASSERT_EQ(op.boxes.size(), 3);
    EXPECT_EQ(op.boxes[0].prompt, texto);
    EXPECT_EQ(op.boxes[1].prompt, texto);
    EXPECT_EQ(op.boxes[0].style, runtime::vbYesNo + runtime::vbCritical);
    EXPECT_EQ(op.ended, 0);
}

TEST_F(SqlTest, NoEndsTheProgram) {
    MotorPrueba& m = Abierto();
    m.fallosRecordset = 1;
    // More failures than the test can use up, so the connection cannot come back before the
    // operator says No.
    m.fallosApertura = 10;
    op.Answer(runtime::vbYes, QString(), QStringLiteral("AVISO AL OPERADOR"));
    op.Answer(runtime::vbNo, QString(), QStringLiteral("AVISO AL OPERADOR"));
    // The end of the program arrives as an exception that AbrirRecordset lets through, so neither
    // the error dialog nor a retry follows.
    EXPECT_THROW(m.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS")), runtime::ProgramEnded);
    EXPECT_EQ(op.ended, 1);
    EXPECT_FALSE(m.gOpenFlag);
    // The first opening, two attempts without asking and one after the Yes; the No adds none.
    EXPECT_EQ(m.aperturas, 1 + 3);
}

}  // namespace

// ---- Each object on its own connection ---------------------------------------------------

namespace {

// Tests that open the global statistics object next to the main one, or engines through ODBC.
class OwnObjectTest : public OpenDatabaseTest {
protected:
    void TearDown() override {
        // The statistics object outlives a single test, so its slot is renewed here to keep one
        // test's connection out of the next. It goes first, while the rest of the fixture still
        // stands.
        ReemplazaDBGlobal(SlotDB::Estadisticas);
        OpenDatabaseTest::TearDown();
    }
};

TEST_F(OwnObjectTest, AStatementOnTheStatisticsObjectLeavesTheMainErrorsAlone) {
    MotorPrueba& principal = Abierto();
    DB_Dll& estadisticas = DBEstadisticas();
    estadisticas.gServidor = QStringLiteral("SQLITE");
    // Both objects open the same database, so only the connection objects can keep their errors
    // apart.
    estadisticas.gDBName = base.path();
    estadisticas.OpenServerADODB(false, 3, QString(), false, true);
    ASSERT_TRUE(estadisticas.gOpenFlag);

    // A truncation warning the main connection holds stays there.
    principal.gCnn->errors().Add({runtime::err::E_FAIL, QStringLiteral("truncado"), QString(), QString(),
                                  runtime::err::NativeTruncation});
    // Each statement first empties the error list of its connection. If this one used the main
    // connection's list, the warning added above would be gone.
    EXPECT_TRUE(estadisticas.EjecutaConsultaSQL(QStringLiteral("UPDATE TA_USUARIOS SET Nombre = Nombre")));
    EXPECT_FALSE(estadisticas.EjecutaConsultaSQL(QStringLiteral("UPDATE NO_EXISTE SET a = 1")));
    // Just the failure of the UPDATE on the missing table; the statement before it left nothing.
    EXPECT_EQ(estadisticas.gCnn->errors().Count(), 1);
    ASSERT_EQ(principal.gCnn->errors().Count(), 1);
    EXPECT_EQ(principal.gCnn->errors().Item(0).Description, QStringLiteral("truncado"));
}

TEST_F(OwnObjectTest, TheAdministratorCheckReadsTheUserTableOfTheDatabaseBeingOpened) {
    Abierto();  // the main database holds TA_USUARIOS
    // A second, empty database. Had the check gone through the main connection, it would have
    // found TA_USUARIOS there.
    const QString vacia = ado::Connection::CreateDatabase(folder.file(QStringLiteral("estadisticas.db")));
    DB_Dll& estadisticas = DBEstadisticas();
    estadisticas.gServidor = QStringLiteral("SQLITE");
    estadisticas.gDBName = vacia;
    estadisticas.gUsuario = QStringLiteral("U");
    estadisticas.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_TRUE(estadisticas.gOpenFlag);
    EXPECT_FALSE(estadisticas.gEsAdmin);  // no user table there: the flag keeps its value
    // The missing table is an accepted case, so the operator is not bothered with it.
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(OwnObjectTest, ADatabaseNamedLikeOracleOnASqlServerIsNoOracle) {
    // One counter for both Oracle hooks, so a single check of 0 proves that neither ran.
    int oracle = 0;
    DB_Dll::ScriptOracle = [&](DB_Dll&, QString&, long&) { ++oracle; };
    DB_Dll::DialectoOracle = [&](const DB_Dll&, const QString& sql) {
        ++oracle;
        return sql;
    };
    // A SQL Server whose database is named "OracleHist" (a data source of
    // a driver that is no embedded engine).
    MotorPrueba& m = AbiertoPorOdbc(QStringLiteral("OracleHist"), false);
    EXPECT_EQ(m.Dialecto(), ado::Dialect::SqlServer);
    EXPECT_TRUE(m.EjecutaConsultaSQL(QStringLiteral("CREATE TABLE HIST (ORACLE INTEGER)")));
    EXPECT_TRUE(m.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS"))->State() == ado::adStateOpen);
    EXPECT_EQ(oracle, 0);
    // The date takes the SQL Server form, year first and without separators, wrapped in the quote
    // given: 1 February 2024 becomes '20240201 00:00:00'.
    EXPECT_EQ(m.SQLValue(QDate(2024, 2, 1), QStringLiteral("'")), QStringLiteral("'20240201 00:00:00'"));

    // The same database behind the Oracle provider takes the Oracle path.
    MotorPrueba& ora = AbiertoPorOdbc(QStringLiteral("OracleHist"), true);
    EXPECT_EQ(ora.Dialecto(), ado::Dialect::Oracle);
    EXPECT_TRUE(ora.EjecutaConsultaSQL(QStringLiteral("INSERT INTO HIST VALUES (1)")));
    // Exactly one call: with a script runner set, the statement goes to it and not through
    // DialectoOracle as well.
    EXPECT_EQ(oracle, 1);
}

}  // namespace
