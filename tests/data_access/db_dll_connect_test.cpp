// The main connection to a SQL Server that is down, closed or silent, through
// the real FreeTDS driver on loopback ports of the test's own: the wait runs
// behind the "Procesando Datos" banner with its Cancelar, the error box names
// the cause first, and the port of "Control de Acceso" is the one connected to.
#include "data_access/espera_cartel.h"
#include "support/env_var.h"
#include "data_access/frm_acceso.h"
#include "data_access/lbf_ctrl_display.h"
#include "fixture.h"
#include "support/held_port.h"
#include "support/tds_server.h"
#include "platform/ado/error_map.h"
#include "support/file_bytes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace data_access_test;
using testing_support::HeldPort;

using Entorno = testing_support::EnvVar;

namespace {

// A server that refuses every connection with the given error.
class ServidorQueFalla : public DB_Dll {
public:
    ado::ErrorItem error;

protected:
    void AbreConexion(const QString&, const QString&, const QString&) override {
        gCnn->errors().Add(error);
        throw runtime::Error(error.Number, error.Description, error.Source, error.NativeError, error.SQLState);
    }
};

class ConexionServidorTest : public DataAccessTest {
protected:
    void SetUp() override {
        DataAccessTest::SetUp();
        if (!QFile(QStringLiteral("/etc/odbcinst.ini")).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no ODBC driver registry";
    }
    void TearDown() override {
        data_access::SetAcceso(nullptr);
        DataAccessTest::TearDown();
    }
    // The main object aimed at 127.0.0.1 and the port, with the login time-out.
    DB_Dll& Principal(quint16 puerto, int espera) {
        DB_Dll& db = DBPrincipal();
        db.gServidor = QStringLiteral("127.0.0.1,%1").arg(puerto);
        db.gDBName = QStringLiteral("GESTION");
        db.gUsuario = QStringLiteral("sa");
        db.gUserPassWord = QStringLiteral("secreto");
        db.gCnn->ConnectionTimeout = espera;
        return db;
    }

    Entorno ini{"ODBCINI", folder.file(QStringLiteral("ninguno.ini")).toUtf8()};
    Entorno driver{"TRESQUEL_SQLSERVER_DRIVER", QByteArray()};
    Entorno version{"TDSVER", QByteArray()};
};

TEST_F(ConexionServidorTest, TheBannerShowsAndItsCancelarEndsTheWaitAtOnce) {
    EsperaConCartel espera(150);
    runtime::SetWaiter(&espera);
    HeldPort silencioso(HeldPort::Silent);
    DB_Dll& db = Principal(silencioso.Number(), 60);
    bool visible = false;
    QString texto, titulo;
    QElapsedTimer cancelado;
    qint64 hastaElCuadro = -1;
    QTimer::singleShot(800, [&] {
        Lbf_CtrlDisplay* cartel = espera.Ventana();
        ASSERT_NE(cartel, nullptr);
        visible = cartel->isVisible();
        texto = cartel->LblCtrol[0]->text();
        titulo = cartel->windowTitle();
        cancelado.start();
        QTest::mouseClick(cartel->CmdDisplayCancelar, Qt::LeftButton);
    });
    // Cancelar is no error: no box, the access window again with the values
    // given, where the operator gives up.
    AccesoGuionado acceso;
    acceso.Luego([&](data_access::ValoresAcceso& v) {
        if (cancelado.isValid()) hastaElCuadro = cancelado.elapsed();
        v.Aceptar = false;
    });
    db.OpenServerADODB(false, 3, QString(), true, true);
    runtime::SetWaiter(nullptr);

    EXPECT_TRUE(visible);
    EXPECT_EQ(titulo, QStringLiteral("Procesando Datos"));
    EXPECT_EQ(texto, QStringLiteral("Conectando con la base de datos"));
    ASSERT_GE(hastaElCuadro, 0);
    EXPECT_LT(hastaElCuadro, 1000);
    EXPECT_TRUE(op.boxes.isEmpty());
    ASSERT_EQ(acceso.vistos.size(), 1);
    EXPECT_EQ(acceso.vistos[0].TxtServidor, db.gServidor);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_GE(silencioso.Accept(0), 1);
    EXPECT_FALSE(QFile::exists(db.RutaLogErrores()));
}

// The box says first, in Spanish, the one cause, naming the server one way
// (host and port); the driver's codes follow on one line, then only the hint
// that fits the cause. The driver's own words (English) stay out of the box;
// KVERR.LOG gets one line with the cause, those words and the answer.
TEST_F(ConexionServidorTest, TheErrorBoxNamesTheCauseFirst) {
    struct Caso {
        const char* que;
        HeldPort::Mode modo;
        QString causa;
        QString detalle;  // the driver's words, in the log only
        QString codigos;  // the detail line's end
        qint64 hastaMs;   // the login time-out is 2 s; room for a loaded machine
    };
    const Caso casos[] = {
        {"closed port", HeldPort::Closed,
         QStringLiteral("No se pudo llegar al servidor 127.0.0.1 (puerto %1): verifique que esté en marcha, su "
                        "nombre o dirección y que el puerto esté abierto."),
         QStringLiteral("Adaptive Server is unavailable or does not exist"),
         QStringLiteral("estado 08001, código 20009"), 4000},
        {"silent server", HeldPort::Silent,
         QStringLiteral("El servidor 127.0.0.1 (puerto %1) no respondió a tiempo: verifique que el servidor de "
                        "base de datos esté en marcha y que el puerto sea el suyo."),
         QString(), QStringLiteral("estado HYT00, código "), 2000 + 4000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        HeldPort puerto(c.modo);
        DB_Dll& db = Principal(puerto.Number(), 2);
        QFile::remove(db.RutaLogErrores());
        op.Answer(runtime::vbNo);
        QElapsedTimer t;
        t.start();
        db.OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_LT(t.elapsed(), c.hastaMs);
        EXPECT_FALSE(db.gOpenFlag);
        ASSERT_EQ(op.boxes.size(), 1);
        const QString texto = op.boxes.takeLast().prompt;
        const QString causa = c.causa.arg(puerto.Number());
        const QStringList lineas = texto.split(QStringLiteral("\r\n"));
        ASSERT_GE(lineas.size(), 3) << texto.toStdString();
        EXPECT_EQ(lineas[0], causa);
        EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("Detalle del controlador: "))) << lineas[1].toStdString();
        EXPECT_EQ(lineas[1].left(25 + c.codigos.size()), QStringLiteral("Detalle del controlador: ") + c.codigos)
            << lineas[1].toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Adaptive Server"))) << texto.toStdString();
        EXPECT_EQ(lineas[2], QString());
        EXPECT_EQ(lineas.filter(QStringLiteral("Detalle")).size(), 1);
        EXPECT_FALSE(texto.contains(QStringLiteral("contraseña"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Numero de Error")));
        EXPECT_TRUE(texto.contains(
            QStringLiteral("\r\n\r\nVerifique el nombre del servidor y el puerto; con el nombre de la instancia no "
                           "hace falta el puerto, por ejemplo : 127.0.0.1\\QUORTEX\r\n")))
            << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
        const QStringList log = runtime::FromCp1252(testing_support::ReadFile(db.RutaLogErrores()))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("01-02-2024 10:11:12 Rutina: - OpenServerADODB Mensaje Ha "
                                                     "ocurrido el Siguiente Error (-2147467259) ") +
                                      causa + QStringLiteral(" Detalle del controlador: ")))
            << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(c.detalle)) << log[0].toStdString();
        EXPECT_TRUE(log[0].endsWith(QStringLiteral(" Respondió : No"))) << log[0].toStdString();
    }
}

// A SQL Server that refuses the login: the box blames user and password
// only when the server refused them, never for a database it does not have.
TEST_F(ConexionServidorTest, AMissingDatabaseIsNotBlamedOnTheLogin) {
    using testing_support::TdsServer;
    const struct {
        const char* que;
        TdsServer::Rechazo rechazo;
        QString causa;
    } casos[] = {
        {"wrong password", TdsServer::Login,
         QStringLiteral("El servidor rechazó el inicio de sesión: verifique el usuario y la contraseña.")},
        {"missing database", TdsServer::BaseInexistente,
         QStringLiteral("El servidor no tiene la base de datos indicada, o el usuario no puede abrirla.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        TdsServer servidor(c.rechazo);
        ASSERT_TRUE(servidor.Started());
        DB_Dll& db = Principal(servidor.Port(), 10);
        QFile::remove(db.RutaLogErrores());
        op.Answer(runtime::vbNo);
        db.OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_FALSE(db.gOpenFlag);
        EXPECT_TRUE(servidor.Log().contains(QStringLiteral("LOGIN sa GESTION")));
        ASSERT_EQ(op.boxes.size(), 1);
        const QStringList lineas = op.boxes.takeLast().prompt.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lineas.value(0), c.causa);
        EXPECT_TRUE(lineas.value(1).startsWith(QStringLiteral("Detalle del controlador: "))) << lineas.value(1).toStdString();
        EXPECT_EQ(lineas.filter(QStringLiteral("contraseña")).size(), c.rechazo == TdsServer::Login ? 1 : 0);
        const QByteArray log = testing_support::ReadFile(db.RutaLogErrores());
        EXPECT_EQ(log.count("\r\n"), 1);
        EXPECT_TRUE(runtime::FromCp1252(log).contains(c.causa));
    }
}

// What the driver says, as QODBC hands it on (the codes of every record, or
// only the last record's number, with the texts of all), to the one cause the
// box names first. A missing database comes with the login's refusal after
// it: it is never told as a refused login.
TEST_F(ConexionServidorTest, TheDriversNumbersAndTextGiveTheCause) {
    const QString kLlegar = QStringLiteral("No se pudo llegar al servidor SRV01 (puerto 1433): verifique que esté en "
                                           "marcha, su nombre o dirección y que el puerto esté abierto.");
    const QString kSesion =
        QStringLiteral("El servidor rechazó el inicio de sesión: verifique el usuario y la contraseña.");
    const QString kBase =
        QStringLiteral("El servidor no tiene la base de datos indicada, o el usuario no puede abrirla.");
    const QString kTiempo = QStringLiteral("El servidor SRV01 (puerto 1433) no respondió a tiempo: verifique que el "
                                           "servidor de base de datos esté en marcha y que el puerto sea el suyo.");
    const QString kOtra = QStringLiteral("No se pudo conectar con la base de datos.");
    const QString kFaltaBase = QStringLiteral(
        "[FreeTDS][SQL Server]Cannot open database \"GESTIONX\" requested by the login. The login failed. "
        "[FreeTDS][SQL Server]Login failed for user 'sa'.");
    struct Caso {
        const char* que;
        QString nativos, texto;
        QString causa, estado;
        long nativo;
    };
    const Caso casos[] = {
        {"closed port", "20009",
         "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist", kLlegar, "08001",
         20009},
        {"unknown host", "20012", "[FreeTDS][SQL Server]Server name not found in configuration files", kLlegar,
         "08001", 20012},
        {"unknown host, no number", "0", "[FreeTDS][SQL Server]Unknown host machine name.", kLlegar, "08001", 20009},
        {"time-out", "20003", "[FreeTDS][SQL Server]Adaptive Server connection timed out", kTiempo, "HYT00", 20003},
        {"login refused", "18456", "[FreeTDS][SQL Server]Login failed for user 'sa'.", kSesion, "28000", 18456},
        {"login refused, the last record numberless", "0",
         "[FreeTDS][SQL Server]Login failed for user 'sa'. [FreeTDS][SQL Server]Unable to connect to data source",
         kSesion, "28000", 18456},
        {"database missing, every record's code", "4060;18456", kFaltaBase, kBase, "42000", 4060},
        {"database missing, the last record's code", "18456", kFaltaBase, kBase, "42000", 4060},
        {"database missing, a Spanish server", "18456",
         QStringLiteral("No se puede abrir la base de datos \"GESTIONX\" solicitada por el inicio de sesión. Error "
                        "de inicio de sesión. Error de inicio de sesión del usuario 'sa'."),
         kBase, "42000", 4060},
        {"no cause", "", "[unixODBC][Driver Manager]Data source name not found", kOtra, "HY000", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const runtime::Error dado = ado::MapOdbcConnectError(c.nativos, c.texto, QString());
        EXPECT_EQ(dado.SQLState, c.estado);
        EXPECT_EQ(dado.NativeError, c.nativo);
        EXPECT_FALSE(dado.Description.contains(QStringLiteral("[FreeTDS]")));
        auto falla = std::make_unique<ServidorQueFalla>();
        falla->error = {dado.Number, dado.Description, dado.Source, dado.SQLState, dado.NativeError};
        falla->gServidor = QStringLiteral("SRV01");
        falla->gDBName = QStringLiteral("GESTIONX");
        falla->gUsuario = QStringLiteral("sa");
        DB_Dll& db = *falla;
        ReemplazaDBGlobal(SlotDB::Principal, std::move(falla));
        op.Answer(runtime::vbNo);
        db.OpenServerADODB(false, 3, QString(), false, true);
        ASSERT_EQ(op.boxes.size(), 1);
        const QString texto = op.boxes.takeLast().prompt;
        EXPECT_TRUE(texto.startsWith(c.causa + QStringLiteral("\r\nDetalle del controlador: "))) << texto.toStdString();
        // The suite's checklist only when the driver named no cause.
        EXPECT_EQ(texto.contains(QStringLiteral("1. Verifique el Usuario, contraseña y base de datos")),
                  c.estado == "HY000");
        EXPECT_EQ(texto.contains(QStringLiteral("contraseña")), c.estado == "28000" || c.estado == "HY000");
    }
}

// A registered entry goes to its own port, or to the default one when it
// names none, even while the port box still shows an earlier entry's (as the
// list leaves it); a port the operator types counts.
TEST_F(ConexionServidorTest, ARegisteredEntryGoesToItsOwnPortOrTheDefault) {
    data_access::InstalaFrmAcceso();
    struct Caso {
        const char* que;
        QList<int> filas;
        bool teclea;
        bool conPuerto;
    } casos[] = {
        {"the entry with the port", {1, 0}, false, true},
        {"the entry without, after the one with", {0, 1}, false, false},
        {"the entry without, with the port typed", {0, 1}, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        HeldPort silencioso(HeldPort::Silent);
        const QString puerto = QString::number(silencioso.Number());
        folder.write(QStringLiteral("BASES.TXT"), ("CON PUERTO,GESTION,GESTION,x,127.0.0.1:" + puerto +
                                                   "\r\nSIN PUERTO,GESTION,GESTION,x,127.0.0.1\r\n")
                                                      .toUtf8());
        DB_Dll& db = Principal(silencioso.Number(), 2);
        db.gServidor.clear();
        QString cajaPuerto;
        op.Modal([&](QDialog& d) {
            auto& f = dynamic_cast<frmAcceso&>(d);
            for (int fila : c.filas) f.SeleccionaConexion(fila);
            cajaPuerto = f.TxtPuerto->text();
            if (c.teclea) {
                f.TxtPuerto->clear();
                QTest::keyClicks(f.TxtPuerto, puerto);
            }
            f.TxtUserId->setText(QStringLiteral("sa"));
            f.bcAceptar_Click();
            return d.result();
        });
        op.Answer(runtime::vbNo);
        db.OpenServerADODB(true, 3, QString(), true, true);
        EXPECT_EQ(cajaPuerto, puerto);  // the list leaves the earlier port in the box
        EXPECT_EQ(db.gServidor, c.conPuerto ? QStringLiteral("127.0.0.1,") + puerto : QStringLiteral("127.0.0.1"));
        EXPECT_EQ(silencioso.Accept(c.conPuerto ? 3000 : 200) > 0, c.conPuerto);
        EXPECT_FALSE(db.gOpenFlag);
    }
}

// With 14330 typed in the port box the connection goes to 14330 (here the
// test's silent port), and after "Sí" the box shows it again.
TEST_F(ConexionServidorTest, ThePortBoxIsWhereTheConnectionGoesAndItStaysOnRetry) {
    HeldPort silencioso(HeldPort::Silent);
    const QString puerto = QString::number(silencioso.Number());
    data_access::InstalaFrmAcceso();
    DB_Dll& db = Principal(silencioso.Number(), 2);
    db.gServidor.clear();
    op.Modal([&](QDialog& d) {
        auto& f = dynamic_cast<frmAcceso&>(d);
        f.TxtServidor->setText(QStringLiteral("127.0.0.1"));
        f.TxtPuerto->setText(puerto);
        f.TxtDbName->setText(QStringLiteral("GESTION"));
        f.TxtUserId->setText(QStringLiteral("sa"));
        f.bcAceptar_Click();
        return d.result();
    });
    op.Answer(runtime::vbYes, QStringLiteral("no respondió a tiempo"));
    QString servidorVisto, puertoVisto;
    op.Modal([&](QDialog& d) {
        auto& f = dynamic_cast<frmAcceso&>(d);
        servidorVisto = f.TxtServidor->text();
        puertoVisto = f.TxtPuerto->text();
        f.bcCancelar_Click();
        return d.result();
    });
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_GE(silencioso.Accept(0), 1);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, QStringLiteral("127.0.0.1,") + puerto);
    EXPECT_EQ(servidorVisto, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(puertoVisto, puerto);
}

}  // namespace
