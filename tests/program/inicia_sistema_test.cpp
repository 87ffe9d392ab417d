// The start-up on embedded databases in a temporary program folder.
#include "program/inicio_fixture.h"

#include "platform/ado/ado_types.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/error_map.h"
#include "data_access/espera_cartel.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/operator.h"

#include <QDir>
#include <QElapsedTimer>
#include <sqlite3.h>

namespace program_test {
namespace {

using data_access_test::MotorPrueba;

// The fixture's command line holds empty parts, a stray word and blanks around an equals sign; the
// named values must be read all the same. The menu parameter, which it leaves out, stays empty.
TEST_F(InicioTest, WritesTheSessionValuesAndOneAccessRow) {
    Inicia();
    const DB_Dll& db = DBPrincipal();
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_EQ(ParametroAdicional, "X1");
    EXPECT_EQ(ParametroMenu, "");
    EXPECT_EQ(CajaPuesto, "3");
    // The connected user, not "@UsuarioLogeado".
    EXPECT_EQ(UsuarioLogeado, "ADMIN");
    EXPECT_EQ(CadenaODBC, "DSN=demo; UID=ADMIN; PWD=");
    EXPECT_EQ(ClavePuesto, ArmaClavePuesto());
    EXPECT_EQ(FlatToolbars, 1.0);
    EXPECT_EQ(ArchivoAyuda(), folder.path() + "/htmlhelp/quortexia.chm");
    // No statistics database: 360 seconds, and nobody is told.
    EXPECT_EQ(TimeOutSesion, 360);
    EXPECT_EQ(db.gCnn->CommandTimeout, 360);
    EXPECT_EQ(db.gCnn->IsolationLevel, ado::adXactReadUncommitted);
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_EQ(report::Engine().CarpetaAplicacion(), folder.path() + "/");
    EXPECT_TRUE(ClsCons3().gUsarMascarasConsultas);
    EXPECT_EQ(ClsCons3().gRutaMascaraConsultas, folder.file("consultas.kvx"));
    EXPECT_TRUE(QFile::exists(folder.file("consultas.kvx")));

    ASSERT_EQ(Filas("Control_Acceso"), 1);
    EXPECT_EQ(base.value("SELECT Formulario FROM Control_Acceso").toString(), "TRESQUEL");
    EXPECT_EQ(base.value("SELECT Tarea FROM Control_Acceso").toString(), "FALTANTES DE STOCK");
    // Day first and without seconds, from the fixture's clock at 2026-03-04 09:05:30.
    EXPECT_EQ(base.value("SELECT Ingreso FROM Control_Acceso").toString(), "04/03/26 09:05");
    EXPECT_EQ(base.value("SELECT Usuario FROM Control_Acceso").toString(), "ADMIN");
    EXPECT_EQ(base.value("SELECT NombreUsuario FROM Control_Acceso").toString(), "ADMIN");
}

struct CasoTimeOut {
    const char* valor;  // nullptr: no row
    int esperado;
    const char* escrito;  // the row's value afterwards (nullptr: no row)
    bool escribe;         // whether start-up writes the row
};

class TimeOutTest : public InicioTest, public ::testing::WithParamInterface<CasoTimeOut> {};

TEST_P(TimeOutTest, ReadsTheStatisticsSetting) {
    const CasoTimeOut& c = GetParam();
    // The statistics database is made on the first call of Estadisticas(), so both branches call
    // it before the start-up: with no value the database exists but holds no row, unlike the test
    // above, where there is no such database at all.
    if (c.valor)
        Estadisticas().exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TIMEOUT', '%1')")
                                .arg(QString::fromLatin1(c.valor)));
    else
        Estadisticas();
    Inicia();
    EXPECT_EQ(TimeOutSesion, c.esperado);
    EXPECT_EQ(DBPrincipal().gCnn->CommandTimeout, c.esperado);
    // The key is stored as TIMEOUT and asked for as TimeOut, so this finds the row only while the
    // comparison ignores case.
    const QVariant escrito = Estadisticas().value("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'");
    EXPECT_EQ(escrito.toString(), QString::fromLatin1(c.escrito));
    // The row inserted above names no Grupo, so finding one shows that start-up wrote the row,
    // even where the value 0 was there before.
    if (c.escribe) {
        EXPECT_EQ(Estadisticas().value("SELECT Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'").toString(),
                  "BaseDeDatos");
        EXPECT_EQ(Estadisticas().value("SELECT CLAVE FROM TA_CONFIGURACION").toString(), "TIMEOUT");
    }
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_EQ(Filas("Control_Acceso"), 1);
}

// 120 is used as it stands. No row, 0 and abc all give 360 and leave a row holding 0; 40000 gives
// 360 as well, but its row is not touched.
INSTANTIATE_TEST_SUITE_P(Casos, TimeOutTest,
                         ::testing::Values(CasoTimeOut{nullptr, 360, "0", true}, CasoTimeOut{"120", 120, "120", false},
                                           CasoTimeOut{"0", 360, "0", true}, CasoTimeOut{"40000", 360, "40000", false},
                                           CasoTimeOut{"abc", 360, "0", true}));

TEST_F(InicioTest, DeferredWorkIsHandedOverInOrderAndDoneWhenRun) {
    Estadisticas().exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TIMEOUT', '120')"));
    QList<std::function<void()>> diferidos;
    QString conexion;
    // The last argument receives work to be done later instead of it being run inside the
    // start-up; here it is only collected, so the state in between can be checked.
    IniciaSistema(false, QString(), conexion, 3, [&](std::function<void()> t) { diferidos << std::move(t); });
    // Only the statistics connection waits: the rest ran in order, the main
    // connection under the session's time-out as it stood (not the
    // connection's default), the access row written.
    EXPECT_TRUE(DBPrincipal().gOpenFlag);
    EXPECT_EQ(CadenaODBC, "DSN=demo; UID=ADMIN; PWD=");
    EXPECT_EQ(UsuarioLogeado, "ADMIN");
    EXPECT_EQ(DBPrincipal().gCnn->IsolationLevel, ado::adXactReadUncommitted);
    EXPECT_EQ(DBPrincipal().gCnn->CommandTimeout, 360);
    EXPECT_EQ(Filas("Control_Acceso"), 1);
    ASSERT_EQ(diferidos.size(), 1);
    diferidos[0]();
    EXPECT_EQ(TimeOutSesion, 120);
    EXPECT_EQ(DBPrincipal().gCnn->CommandTimeout, 120);
    EXPECT_EQ(Filas("Control_Acceso"), 1);
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(InicioTest, ASecondCallOpensNothingAndAddsARow) {
    MotorPrueba& m = MotorPrincipal();
    Inicia();
    ASSERT_TRUE(m.gOpenFlag);
    const int aperturas = m.aperturas;
    // User and command line are changed before the second call. Since the connection is already
    // open, the new line has no effect: the database and Caja stay as they were, and an access row
    // is added.
    UsuarioLogeado = QStringLiteral("cambiado");
    linea = QStringLiteral("@server=OTRO; @dbname=otra; @usuario=X; @Caja=9;");
    Inicia();
    EXPECT_EQ(m.aperturas, aperturas);
    EXPECT_EQ(m.gDBName, "demo");
    EXPECT_EQ(CajaPuesto, "3");
    EXPECT_EQ(Filas("Control_Acceso"), 2);
}

TEST_F(InicioTest, AnEmptyCommandLineAsksAndACancelEndsTheProgram) {
    data_access_test::AccesoGuionado acceso;
    acceso.Luego([](data_access::ValoresAcceso& v) { v.Aceptar = false; });
    linea.clear();
    // Ending the program is an exception here, so the test can go on and see that the dialog came
    // up once and no access row was written.
    EXPECT_THROW(Inicia(), runtime::ProgramEnded);
    EXPECT_EQ(op.ended, 1);
    EXPECT_EQ(runtime::EndStatus(), 1);
    EXPECT_EQ(acceso.vistos.size(), 1);
    EXPECT_EQ(Filas("Control_Acceso"), 0);
}

TEST_F(InicioTest, ADatabaseThatDoesNotOpenEndsTheProgramAfterTheConnectionBox) {
    linea = QStringLiteral("@server=SQLITE; @dbname=no_existe; @usuario=ADMIN; @Password=;");
    op.Answer(runtime::vbNo, QStringLiteral("Desea Intentarlo Nuevamente"));
    EXPECT_THROW(Inicia(), runtime::ProgramEnded);
    EXPECT_EQ(op.ended, 1);
    EXPECT_EQ(runtime::EndStatus(), 1);  // a start that failed is no success for the caller
    EXPECT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(Filas("Control_Acceso"), 0);
}

// Another program keeps the database in its exclusive locking mode: the
// start-up waits, asks "Base de datos en uso" after the wait, and the
// answer rules: Cancelar ends the program at once (no connection box, no
// connection dialog, no access row); Reintentar once the other program let
// go starts as usual.
TEST_F(InicioTest, ADatabaseAnotherProgramHoldsAsksAndTheAnswerRules) {
    data_access::InstalaEsperaConCartel();
    data_access_test::AccesoGuionado acceso;  // fails the test when shown
    // Takes the installed question out again on each way out of the test, also when an ASSERT
    // returns early; otherwise it would stay in place for later tests.
    struct Quita {
        ~Quita() { ado::SetPreguntaBaseEnUso({}); }
    } quita;
    // The exclusive mode keeps the open out; a write lock lets the open
    // through and meets the start-up at its access row.
    const struct {
        const char* toma;
        int respuesta;
    } casos[] = {{"PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; COMMIT", runtime::vbCancel},
                 {"PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; COMMIT", runtime::vbRetry},
                 {"BEGIN IMMEDIATE", runtime::vbCancel},
                 {"BEGIN IMMEDIATE", runtime::vbRetry}};
    for (const auto& [toma, respuesta] : casos) {
        SCOPED_TRACE(std::string(toma) + " " + std::to_string(respuesta));
        // A start-up on an open connection opens nothing, so each round needs a cleared session
        // and a new main engine to meet the lock again.
        Limpia();
        ReemplazaDBGlobal(SlotDB::Principal);
        op.boxes.clear();
        // Rows from earlier rounds remain, so the check at the end compares with this count. It is
        // read before base closes.
        const long accesos = Filas("Control_Acceso");
        // The exclusive mode is only taken while nobody else has the file open.
        base.connection().Close();
        sqlite3* otro = nullptr;
        sqlite3_open_v2(folder.file(QStringLiteral("demo.db")).toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE,
                        nullptr);
        // In its exclusive mode SQLite keeps the file lock after COMMIT. The plain BEGIN IMMEDIATE
        // has no COMMIT, so its write lock lasts until the handle is closed.
        ASSERT_EQ(sqlite3_exec(otro, toma, nullptr, nullptr, nullptr), SQLITE_OK);
        QElapsedTimer reloj;
        reloj.start();
        qint64 hastaLaPregunta = -1;
        // Runs while the box is up: for Reintentar the other handle is closed first, so the new
        // attempt finds the file free. The pointer is cleared so that it is not closed a second
        // time below.
        op.onBox = [&](const testing_support::ScriptedOperator::Box& b) {
            if (b.title != QStringLiteral("Base de datos en uso")) return;
            hastaLaPregunta = reloj.elapsed();
            if (respuesta == runtime::vbRetry) {
                sqlite3_close_v2(otro);
                otro = nullptr;
            }
        };
        op.Answer(respuesta, QStringLiteral("la base de datos está en uso por otro programa"),
                  QStringLiteral("Base de datos en uso"));
        if (respuesta == runtime::vbCancel) {
            EXPECT_THROW(Inicia(), runtime::ProgramEnded);
            EXPECT_EQ(runtime::EndStatus(), 1);
            EXPECT_EQ(op.boxes.size(), 1) << "a second box after Cancelar";
            ado::EsperasReanudadas();
        } else {
            Inicia();
            EXPECT_TRUE(DBPrincipal().gOpenFlag);
        }
        op.onBox = nullptr;
        // The start value of -1 fails here too, should the question never have come up.
        EXPECT_GE(hastaLaPregunta, 4000) << "asked before the wait";
        if (otro) sqlite3_close_v2(otro);
        // The other handle goes first, then the start-up's connection, and base opens again last:
        // Filas reads through base, and the next round needs the file held by nobody else.
        if (DBPrincipal().gCnn->State() == ado::adStateOpen) DBPrincipal().gCnn->Close();
        base.connection().Open(base.connectionString());
        EXPECT_EQ(Filas("Control_Acceso") - accesos, respuesta == runtime::vbRetry ? 1 : 0);
    }
}

// A line of blanks counts as empty, so the dialog is asked. With no @Caja to read, CajaPuesto is
// 1.
TEST_F(InicioTest, AnEmptyCommandLineConnectsThroughTheDialog) {
    data_access_test::AccesoGuionado acceso;
    acceso.Luego([](data_access::ValoresAcceso& v) {
        v.TxtServidor = QStringLiteral("SQLITE");
        v.TxtDbName = QStringLiteral("demo");
        v.TxtUserId = QStringLiteral("ADMIN");
        v.Aceptar = true;
    });
    linea = QStringLiteral("   ");
    Inicia();
    EXPECT_TRUE(DBPrincipal().gOpenFlag);
    EXPECT_EQ(CajaPuesto, "1");
    EXPECT_EQ(Filas("Control_Acceso"), 1);
}

// Records the connection string the open is given, then opens the test's
// embedded database in its place.
class MotorOracle : public DB_Dll {
public:
    explicit MotorOracle(QString real) : real_(std::move(real)) {}
    QStringList cadenas;

protected:
    void AbreConexion(const QString& cs, const QString& user, const QString& pwd) override {
        cadenas << cs;
        DB_Dll::AbreConexion(real_, user, pwd);
    }

private:
    QString real_;
};

TEST_F(InicioTest, AnOracleServerOpensWithTheProvidersString) {
    auto motor = std::make_unique<MotorOracle>(base.connectionString());
    // Taken before the move: the object stays where it is and the slot owns it, so the reference
    // holds as long as the slot is not replaced.
    MotorOracle& m = *motor;
    ReemplazaDBGlobal(SlotDB::Principal, std::move(motor));
    auto est = std::make_unique<MotorPrueba>();
    est->fallosApertura = 5;
    ReemplazaDBGlobal(SlotDB::Estadisticas, std::move(est));
    linea = QStringLiteral("@server=#ORCL; @dbname=XE; @usuario=ADMIN; @Password=pw; @Caja=2;");
    Inicia();
    ASSERT_EQ(m.cadenas.size(), 1);
    EXPECT_EQ(m.cadenas[0], "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=ADMIN;Password=pw;");
    // The # marks the server as Oracle and is dropped from its name. The string's Data Source is
    // the database name, XE.
    EXPECT_EQ(m.gServidor, "ORCL");
    EXPECT_EQ(TimeOutSesion, 360);
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The connection strings read back to the values they were built from,
// whatever a typed password holds; plain values keep the usual text.
TEST(CadenasConexion, TypedValuesCannotAddAClause) {
    EXPECT_EQ(CadenaConexionOracle("XE", "ADMIN", "pw"),
              "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=ADMIN;Password=pw;");
    EXPECT_EQ(CadenaConexionODBC("demo", "ADMIN", ""), "DSN=demo; UID=ADMIN; PWD=");
    // Each password holds a character with a meaning in such strings. Written raw, x;Provider=otro
    // would add a second Provider; the counts of 4 and 3 parts show that nothing was added.
    for (const QString clave : {"a;b", "x;Provider=otro", "{ab}", " pw ", "a=b", "'q"}) {
        SCOPED_TRACE(clave.toStdString());
        const auto oracle = ado::ParseConnectionString(CadenaConexionOracle("XE", "ADMIN", clave));
        EXPECT_EQ(ado::ConnectionValue(oracle, "password"), clave);
        EXPECT_EQ(ado::ConnectionValue(oracle, "provider"), "OraOLEDB.Oracle.1");
        EXPECT_EQ(oracle.size(), 4);
        const auto odbc = ado::ParseConnectionString(CadenaConexionODBC("demo", "ADMIN", clave));
        EXPECT_EQ(ado::ConnectionValue(odbc, "pwd"), clave);
        EXPECT_EQ(ado::ConnectionValue(odbc, "dsn"), "demo");
        EXPECT_EQ(odbc.size(), 3);
    }
}

// The name is looked up without regard to case, so the file is neither replaced nor joined by a
// lower-case one, and the stored path keeps the spelling found on disk.
TEST_F(InicioTest, AnExistingLookupFileIsKeptInAnyCase) {
    const QByteArray propio(1202, 'x');
    folder.write(QStringLiteral("CONSULTAS.KVX"), propio);
    Inicia();
    EXPECT_FALSE(QFile::exists(folder.file("consultas.kvx")));
    EXPECT_EQ(folder.read(QStringLiteral("CONSULTAS.KVX")), propio);
    EXPECT_EQ(ClsCons3().gRutaMascaraConsultas, folder.file("CONSULTAS.KVX"));
}

TEST_F(InicioTest, AFailingStepIsLoggedAndTheRestRuns) {
    // A folder where the lookup file should be: writing the defaults fails.
    QDir(folder.path()).mkdir(QStringLiteral("consultas.kvx"));
    Inicia();
    EXPECT_EQ(Filas("Control_Acceso"), 1);
    const QString log = Log();
    // The failure is written to the log as if answered with Ignorar, with no box shown, and the
    // start-up still writes its access row.
    EXPECT_TRUE(log.contains("Rutina: - IniciaSistema Mensaje Ha ocurrido el Siguiente Error")) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Respondió : Ignorar"))) << log.toStdString();
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The section is named by ArmaClavePuesto(), so the entry holds for this workstation; without it
// the first test gets 1.
TEST_F(InicioTest, TheToolbarStyleComesFromTheWorkstationsEntry) {
    folder.write(QStringLiteral("tv310hk.ini"),
                 (QStringLiteral("[") + ArmaClavePuesto() + QStringLiteral("]\r\nFlatToolbars=0\r\n")).toUtf8());
    Inicia();
    EXPECT_EQ(FlatToolbars, 0.0);
}

}  // namespace
}  // namespace program_test
