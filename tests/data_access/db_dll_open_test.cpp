/*
 * Runs the opening routines of the data access object against an embedded test database and checks
 * what they leave behind: connection string, open flag, connection state, number of attempts and
 * message boxes. A test fills in the connection fields, then sets counters such as fallosApertura
 * to make coming opens fail, and queues the answers for dialogs and boxes. All of that has to
 * happen before the call, because the boxes are answered while it runs. Plain DB_Dll objects stand
 * beside the scripted ones where the behaviour of the real engine matters.
 */
#include "fixture.h"
#include "platform/ado/schema_loader.h"
#include "platform/runtime/operator.h"
#include "support/test_database.h"

#include <QFileDialog>

using namespace data_access_test;
using data_access::ValoresAcceso;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so base is constructed anew and rows
// inserted by one test are not relied on by another.
class OpenServerTest : public DataAccessTest {
protected:
    // A main object that will open the embedded database of the test.
    MotorPrueba& Principal(const QString& usuario = QStringLiteral("U")) {
        // The server name SQLITE with a file path as the database is what sends the open to the
        // embedded engine. Failure counters are set by the caller after this returns. A second
        // call in the same test gives an object whose counts start again: one test sees aperturas
        // reach 2 on the first object and 1 on the next.
        MotorPrueba& m = MotorPrincipal();
        m.gServidor = QStringLiteral("SQLITE");
        m.gDBName = base.path();
        m.gUsuario = usuario;
        m.gUserPassWord = QStringLiteral("P");
        return m;
    }

    // The path comes from folder, which the base fixture supplies; base class parts are built
    // before this member and destroyed after it.
    testing_support::TestDatabase base{folder.file(QStringLiteral("base.db"))};
};

// The connection string is stored before the open is tried, so it can be checked on a failed open,
// with no SQL Server or Oracle at hand.
TEST_F(OpenServerTest, BuildsTheConnectionStringsOfTheSystem) {
    MotorPrueba& m = MotorPrincipal();
    m.gServidor = QStringLiteral("S");
    m.gDBName = QStringLiteral("D");
    m.gUsuario = QStringLiteral("U");
    m.gUserPassWord = QStringLiteral("P");
    m.gExtended = QStringLiteral("Application Name=Tresquel;");
    // One scripted failure is used up by one open, hence the new assignment before each of the
    // three calls.
    m.fallosApertura = 1;
    m.OpenServerADODB(false, 3, QString(), false, false);
    // The comparison is exact, including the space in "Database =". gExtended is appended as it
    // stands after the password, so it has to bring its own closing semicolon.
    EXPECT_EQ(m.gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=U;Pwd=P;Application Name=Tresquel;"));
    EXPECT_EQ(m.gProveedor, QStringLiteral("SQLOLEDB"));
    EXPECT_FALSE(m.gOpenFlag);

    // The SQL Server form names SQLOLEDB whatever the provider says; an
    // Oracle server ("#") takes the database as data source, without gExtended.
    m.gProveedor = QStringLiteral("Otro");
    m.fallosApertura = 1;
    // A given string of blanks counts as no string at all: the result is built from the fields
    // again.
    m.OpenServerADODB(false, 3, QStringLiteral("   "), false, false);
    EXPECT_TRUE(m.gConnString.startsWith(QStringLiteral("PROVIDER=SQLOLEDB;Server=S;")));
    m.gServidor = QStringLiteral("#ORA");
    m.fallosApertura = 1;
    m.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_EQ(m.gConnString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=U;Password=P;"));
    // Three calls, three attempts: failed opens are counted too, and with the last argument false
    // none of them is retried.
    EXPECT_EQ(m.aperturas, 3);
}

TEST_F(OpenServerTest, OpensTheEmbeddedEngineAndKeepsAGivenString) {
    MotorPrueba& m = Principal();
    m.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_EQ(m.gCnn->State(), ado::adStateOpen);
    EXPECT_EQ(m.gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =") + base.path() +
                                 QStringLiteral(";UId=U;Pwd=P;"));
    EXPECT_EQ(m.gCnn->CursorLocation, 3);
    EXPECT_TRUE(m.gEsAdmin);

    // This object has no server, database or user set, so the given string alone must be enough to
    // open, and it is kept unchanged in gConnString.
    DB_Dll otro;
    otro.OpenServerADODB(false, 3, base.connectionString(), false, true);
    EXPECT_TRUE(otro.gOpenFlag);
    EXPECT_EQ(otro.gConnString, base.connectionString());
}

TEST_F(OpenServerTest, TheDialogStepTakesTheValuesBack) {
    // Each Luego step answers one dialog, in the order queued; vistos keeps the values a dialog
    // was shown with, before its step changed them. That is why vistos[0] still holds SQLITE
    // although the step writes ORA1.
    AccesoGuionado dialogo;
    dialogo.Luego([](ValoresAcceso& v) {
        v.TxtServidor = QStringLiteral("ORA1");
        v.TxtDbName = QStringLiteral("ORADB");
        v.CboPlataformaDB = 1;
        v.Aceptar = true;
    });
    dialogo.Luego([](ValoresAcceso& v) {
        v.TxtServidor = QStringLiteral("#ORA2");
        v.CboPlataformaDB = 2;
        v.Aceptar = true;
    });
    MotorPrueba& m = Principal();
    // Two failures cover both calls of this test, one attempt each, so nothing is set again before
    // the second call.
    m.fallosApertura = 2;
    m.OpenServerADODB(true, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=X;"), false, false);
    ASSERT_EQ(dialogo.vistos.size(), 1);
    EXPECT_EQ(dialogo.vistos[0].TxtDbName, base.path());
    EXPECT_EQ(dialogo.vistos[0].TxtServidor, QStringLiteral("SQLITE"));
    EXPECT_EQ(dialogo.vistos[0].TxtUserId, QStringLiteral("U"));
    EXPECT_EQ(dialogo.vistos[0].TxtUserPassword, QStringLiteral("P"));
    EXPECT_EQ(dialogo.vistos[0].CboPlataformaDB, 0);
    // Oracle chosen: "#" in front of the server, and the Oracle string
    // replaces the one the caller gave.
    EXPECT_EQ(m.gServidor, QStringLiteral("#ORA1"));
    EXPECT_EQ(m.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_EQ(m.gConnString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=U;Password=P;"));

    // The first call left the server as "#ORA1". The second step types "#ORA2" with the mark
    // already in place, and it must come back as it is, not as "##ORA2".
    m.OpenServerADODB(true, 3, QString(), false, false);
    EXPECT_EQ(m.gServidor, QStringLiteral("#ORA2"));
}

TEST_F(OpenServerTest, SqlServerChosenInTheDialogOpens) {
    AccesoGuionado dialogo;
    dialogo.Luego([](ValoresAcceso& v) {
        v.TxtUserId = QStringLiteral("OTRO");
        v.Aceptar = true;
    });
    MotorPrueba& m = Principal();
    // Starts from a leftover Oracle provider. The step changes only the user and leaves the
    // platform as the dialog was given it, so the server name without "#" has to bring SQLOLEDB
    // back.
    m.gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    m.OpenServerADODB(true, 3, QString(), false, true);
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_EQ(m.gProveedor, QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(m.gUsuario, QStringLiteral("OTRO"));
    EXPECT_TRUE(m.gConnString.contains(QStringLiteral(";UId=OTRO;")));
}

TEST_F(OpenServerTest, ACancelledDialogLeavesNoConnection) {
    {
        // The inner block ends the life of the scripted dialog, so the second half runs with no
        // dialog installed. Zero attempts in both halves shows that cancelling stops the call
        // before any open.
        AccesoGuionado dialogo;
        dialogo.Luego([](ValoresAcceso& v) { v.Aceptar = false; });
        MotorPrueba& m = Principal();
        m.OpenServerADODB(true, 3, QString(), true, true);
        EXPECT_FALSE(m.gOpenFlag);
        EXPECT_EQ(m.aperturas, 0);
    }
    // Until the form installs itself the dialog answers "cancelled".
    MotorPrueba& m = Principal();
    m.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(m.gOpenFlag);
    EXPECT_EQ(m.aperturas, 0);
}

TEST_F(OpenServerTest, TheConnectionErrorBoxByteForByte) {
    MotorPrueba& m = Principal();
    m.fallosApertura = 1;
    // The answer must be queued first, since the box comes up inside the call; No ends it without
    // another attempt.
    op.Answer(runtime::vbNo);
    m.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(m.gOpenFlag);
    ASSERT_EQ(op.boxes.size(), 1);
    // Title and text are compared whole, so the leading space here and the line breaks and closing
    // space of the prompt are part of what is expected.
    EXPECT_EQ(op.boxes[0].title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(op.boxes[0].style, runtime::vbYesNo + runtime::vbCritical);
    // The cause, the driver's codes on one line (its words go to the log), the
    // hint that fits the cause.
    EXPECT_EQ(op.boxes[0].prompt,
              QStringLiteral("No se pudo llegar al servidor SQLITE (puerto 1433): verifique que esté en marcha, su "
                             "nombre o dirección y que el puerto esté abierto.\r\n"
                             "Detalle del controlador: estado 08001, código 17\r\n"
                             "\r\n"
                             "Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                             "instancia, por ejemplo : SQLITE\\QUORTEX\r\n"
                             "\r\n"
                             " - Desea Intentarlo Nuevamente??? "));
}

TEST_F(OpenServerTest, YesOnTheConnectionErrorAsksAgainAndRetries) {
    AccesoGuionado dialogo;
    const QString buena = base.path();
    // The first argument of the call is false, so this dialog appears only because of the Yes. It
    // is filled with the values that failed ("mala"), and the corrected name must reach the new
    // string. The lambda holds buena by reference, which therefore has to outlive the call.
    dialogo.Luego([&](ValoresAcceso& v) {
        EXPECT_EQ(v.TxtDbName, QStringLiteral("mala"));
        v.TxtDbName = buena;
        v.Aceptar = true;
    });
    MotorPrueba& m = Principal();
    m.gDBName = QStringLiteral("mala");
    m.fallosApertura = 1;
    op.Answer(runtime::vbYes, QStringLiteral("Desea Intentarlo Nuevamente"));
    m.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(m.gOpenFlag);
    // One scripted failure plus the successful retry. The error list is also expected empty below,
    // so the first failure must not linger after a good open.
    EXPECT_EQ(m.aperturas, 2);
    EXPECT_EQ(m.gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(m.gConnString.contains(QStringLiteral("Database =") + buena + QStringLiteral(";")));
    EXPECT_EQ(m.gCnn->errors().Count(), 0);

    // Yes, then the dialog cancelled: no connection, no further attempt.
    dialogo.Luego([](ValoresAcceso& v) { v.Aceptar = false; });
    MotorPrueba& otro = Principal();
    otro.fallosApertura = 1;
    op.Answer(runtime::vbYes, QStringLiteral("Desea Intentarlo Nuevamente"));
    otro.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_FALSE(otro.gOpenFlag);
    EXPECT_EQ(otro.aperturas, 1);
}

TEST_F(OpenServerTest, AFailedOpenIsNeverReportedAsOpen) {
    // An error the provider did not list: its description in a plain box.
    MotorPrueba& m = Principal();
    m.fallosApertura = 1;
    // With this off, the failure leaves nothing in the provider's error list, and the operator
    // gets an untitled box with only OK instead of the titled one that offers a retry.
    m.errorDeProveedor = false;
    m.numeroFalloApertura = runtime::err::adErrProviderNotFound;
    op.Answer(runtime::vbOK, QStringLiteral("No se puede abrir la conexión"));
    m.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(m.gOpenFlag);
    EXPECT_EQ(op.boxes.last().title, QString());
    EXPECT_EQ(op.boxes.last().style, runtime::vbOKOnly);

    // Databases the embedded engine cannot open, shown through the real
    // engine: no empty database is made in their place.
    for (const QString& nombre : {folder.file(QStringLiteral("no/existe/base.db")), QStringLiteral("NoExiste")}) {
        SCOPED_TRACE(nombre.toStdString());
        // A plain DB_Dll has no scripted failures, so the refusal comes from the engine itself.
        // The two names cover a path in a folder that does not exist and a bare name; for the
        // latter the test also looks for a new file with ".db" added.
        DB_Dll db;
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = nombre;
        op.Answer(runtime::vbNo, QStringLiteral("Desea Intentarlo Nuevamente"));
        db.OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_FALSE(db.gOpenFlag);
        EXPECT_NE(db.gCnn->State(), ado::adStateOpen);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("NoExiste.db"))));
}

TEST_F(OpenServerTest, AFailureAfterAGoodOpenKeepsTheConnection) {
    // The database refused after the connection opened: the flag still tells
    // the truth, whether the operator declines to retry or nobody is asked.
    MotorPrueba& m = Principal();
    // This counter fails a step that comes after the open, so an error is raised while the
    // connection is already up. The flag has to follow the connection, not the error.
    m.fallosBaseDefecto = 1;
    op.Answer(runtime::vbNo, QStringLiteral("Detalle del controlador: estado 42000, código 4060"), QStringLiteral(" Error de Conexion a Base de Datos"));
    m.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_EQ(m.gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(m.gOpenFlag);

    MotorPrueba& otro = Principal();
    otro.fallosBaseDefecto = 1;
    // With the last argument false no box is shown, so no answer is queued here.
    otro.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_EQ(otro.gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(otro.gOpenFlag);
}

TEST_F(OpenServerTest, AnOpenConnectionIsClosedOnceAndOpenedAgain) {
    MotorPrueba& m = Principal();
    m.fallosApertura = 1;
    m.errorDeProveedor = false;
    // This error number makes the call close the connection and open it once more: one failed
    // attempt and one good one give the 2 below.
    m.numeroFalloApertura = runtime::err::adErrObjectOpen;
    m.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_EQ(m.aperturas, 2);

    // The same on the real engine: opening an open connection.
    DB_Dll db;
    db.OpenServerADODB(false, 3, base.connectionString(), false, true);
    db.OpenServerADODB(false, 3, base.connectionString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn->State(), ado::adStateOpen);

    // A second "already open" in the same call is not retried again.
    m.fallosApertura = 2;
    m.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_FALSE(m.gOpenFlag);
    EXPECT_EQ(m.aperturas, 4);
}

TEST_F(OpenServerTest, AdministratorRules) {
    base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ADMIN', 1)"));
    base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('COMUN', 0)"));
    base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('VACIO', NULL)"));
    base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('O''Brien', 1)"));
    // COMUN comes out as administrator unless validaAdmin and muestraError are both true. With
    // both true, a row with Administrador 1 is needed: NULL (VACIO) and no row (NADIE) both give
    // false, while blanks around the name do not matter.
    const struct {
        const char* usuario;
        bool validaAdmin, muestraError, admin;
    } casos[] = {
        {"COMUN", false, true, true},   {"COMUN", true, false, true},
        {"ADMIN", true, true, true},    {" ADMIN ", true, true, true},
        {"COMUN", true, true, false},   {"VACIO", true, true, false},
        {"NADIE", true, true, false},   {"O'Brien", true, true, true},
        {"x' OR '1'='1", true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        MotorPrueba& m = Principal(QString::fromUtf8(c.usuario));
        m.OpenServerADODB(false, 3, QString(), c.validaAdmin, c.muestraError);
        EXPECT_TRUE(m.gOpenFlag);
        EXPECT_EQ(m.gEsAdmin, c.admin);
    }
    // A new object, so consultas holds just the query of this one call. The apostrophe is doubled
    // inside the literal, which keeps the whole name one value; the same holds for the last name
    // in the table, which matches no row.
    MotorPrueba& m = Principal(QStringLiteral("O'Brien"));
    m.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_EQ(m.consultas.size(), 1);
    EXPECT_EQ(m.consultas[0], QStringLiteral("SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE "
                                             "LTRIM(RTRIM(nombre)) ='O''Brien' "));
}

TEST_F(OpenServerTest, WithoutTheUserTableTheAdministratorFlagStays) {
    const QString vacia = folder.file(QStringLiteral("vacia.db"));
    ado::CreateDatabase(vacia, {});
    for (bool antes : {false, true}) {
        MotorPrueba& m = MotorPrincipal();
        m.gServidor = QStringLiteral("SQLITE");
        m.gDBName = vacia;
        // Both starting values are tried, because a flag that was reset to a fixed value would
        // pass with one of them. The empty consultas shows that the user query is not even sent
        // when the table is absent.
        m.gEsAdmin = antes;
        m.OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_TRUE(m.gOpenFlag);
        EXPECT_EQ(m.gEsAdmin, antes);
        EXPECT_TRUE(m.consultas.isEmpty());
    }
}

TEST_F(OpenServerTest, AnApostropheInUserOrPasswordDoesNoHarm) {
    // No row exists for this name, so the flag must end false. Errors are set to be shown, so an
    // apostrophe that broke the connection string or the query would appear as a box.
    MotorPrueba& m = Principal(QStringLiteral("D'Angelo"));
    m.gUserPassWord = QStringLiteral("cl'ave");
    m.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_FALSE(m.gEsAdmin);
    EXPECT_TRUE(op.boxes.isEmpty());
}

// ---- ReintentaConectar ----------------------------------------------------------

TEST_F(OpenServerTest, ReintentaConectarReopensWithAShortTimeOut) {
    MotorPrueba& m = Principal();
    m.OpenServerADODB(false, 3, QString(), false, true);
    // Set far from 5 so that the later check proves the reconnection changed it; the error added
    // next stands for the network failure that leads to a reconnection.
    m.gCnn->CommandTimeout = 360;
    m.gCnn->errors().Add({runtime::err::E_FAIL, QStringLiteral("Error general de red"), QString(), QString(), 11});
    m.ReintentaConectar();
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_EQ(m.gCnn->errors().Count(), 0);  // the failure that led here is gone
    EXPECT_EQ(m.gCnn->State(), ado::adStateOpen);
    EXPECT_EQ(m.gCnn->CommandTimeout, 5);
    EXPECT_EQ(m.aperturas, 2);

    // A general failure ends at once, without a box.
    m.fallosApertura = 1;
    m.ReintentaConectar();
    EXPECT_FALSE(m.gOpenFlag);
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(OpenServerTest, ReintentaConectarAsksOnOtherFailures) {
    MotorPrueba& m = Principal();
    m.OpenServerADODB(false, 3, QString(), false, true);
    m.numeroFalloApertura = -2147217843;  // login refused
    const QString titulo = QStringLiteral("Prueba - AbrirRecordset Aviso al operador!!! - 5 ");

    // The single failure is spent on the first attempt, so Retry leads to an open that succeeds.
    // The counter is set again before the Ignore and Abort cases.
    m.fallosApertura = 1;
    op.Answer(runtime::vbRetry, QString(), titulo);
    m.ReintentaConectar();
    EXPECT_TRUE(m.gOpenFlag);

    // Ignore goes on, and the flag tells the truth: the connection is closed.
    m.fallosApertura = 1;
    op.Answer(runtime::vbIgnore, QString(), titulo);
    m.ReintentaConectar();
    EXPECT_FALSE(m.gOpenFlag);
    EXPECT_NE(m.gCnn->State(), ado::adStateOpen);

    m.fallosApertura = 1;
    op.Answer(runtime::vbAbort, QString(), titulo);
    m.ReintentaConectar();
    EXPECT_FALSE(m.gOpenFlag);

    const QString log = Archivo(folder.file(QStringLiteral("KVERR.LOG")));
    // The three answers add one entry each to the same log, in order, so the file must end with
    // the one for Abort.
    EXPECT_EQ(log.count(QStringLiteral(" Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (-2147217843) No se puede abrir la conexión Respondió : ")), 3);
    EXPECT_TRUE(log.endsWith(QStringLiteral("Respondió : Abortar\r\n")));
}

// ---- OpenLocalADODB ----------------------------------------------------------------

TEST_F(OpenServerTest, OpenLocalOpensADatabaseFile) {
    DB_Dll db;
    db.gProveedor = DB_Dll::pJETOLEDB40();
    db.gDBName = base.path();
    // The last two arguments are the keywords written for user and password in the string. Their
    // values come from the object's fields, unset here, hence "User Id=;Password=;".
    db.OpenLocalADODB(QString(), QStringLiteral("User Id"), QStringLiteral("Password"));
    EXPECT_EQ(db.gCnn->State(), ado::adStateOpen);
    EXPECT_EQ(db.gConnString, QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =") + base.path() +
                                  QStringLiteral(";User Id=;Password=;"));
}

TEST_F(OpenServerTest, OpenLocalAsksAgainForAMissingFile) {
    const QString buena = base.path();
    // The handler runs inside OpenLocalADODB when the dialog opens, and its return value serves as
    // the dialog's result. The static_cast is valid only while that dialog is a QFileDialog.
    op.Modal([&](QDialog& d) {
        auto& dialogo = static_cast<QFileDialog&>(d);
        EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Buscar Base de Datos"));
        dialogo.selectFile(buena);
        return int(QDialog::Accepted);
    });
    DB_Dll db;
    db.gProveedor = DB_Dll::pJETOLEDB40();
    db.gDBName = folder.file(QStringLiteral("falta.mdb"));
    db.OpenLocalADODB(QString(), QStringLiteral("User Id"), QStringLiteral("Password"));
    EXPECT_EQ(db.gCnn->State(), ado::adStateOpen);
    // The chosen file replaces the missing name in the object, and the missing file must not be
    // created along the way.
    EXPECT_EQ(db.gDBName, buena);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("falta.mdb"))));

    // Cancelled: nothing opens, nothing is said.
    op.Modal([](QDialog&) { return int(QDialog::Rejected); });
    DB_Dll otro;
    otro.gProveedor = DB_Dll::pJETOLEDB40();
    otro.OpenLocalADODB(QString(), QStringLiteral("User Id"), QStringLiteral("Password"));
    EXPECT_NE(otro.gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(OpenServerTest, OpenLocalShowsAFileThatIsNoDatabase) {
    const QString archivo = folder.write(QStringLiteral("texto.mdb"), "esto no es una base");
    DB_Dll db;
    db.gProveedor = DB_Dll::pJETOLEDB40();
    db.gDBName = archivo;
    op.Answer(runtime::vbOK, QStringLiteral("-2147467259  No se puede abrir la base de datos"));
    db.OpenLocalADODB(QString(), QStringLiteral("User Id"), QStringLiteral("Password"));
    EXPECT_NE(db.gCnn->State(), ado::adStateOpen);
    // Unlike OpenServerADODB, which keeps the string of a failed open, this leaves gConnString
    // empty. The file's contents are compared at the end because a failed open must not alter it.
    EXPECT_TRUE(db.gConnString.isEmpty());
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].style, runtime::vbCritical);
    EXPECT_EQ(folder.read(QStringLiteral("texto.mdb")), QByteArray("esto no es una base"));
}

}  // namespace
