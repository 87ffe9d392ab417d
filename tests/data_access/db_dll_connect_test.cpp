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
    op.onBox = [&](const testing_support::ScriptedOperator::Box&) {
        if (cancelado.isValid()) hastaElCuadro = cancelado.elapsed();
    };
    op.Answer(runtime::vbNo, QStringLiteral("Se canceló la conexión con el servidor."));
    db.OpenServerADODB(false, 3, QString(), true, true);
    runtime::SetWaiter(nullptr);

    EXPECT_TRUE(visible);
    EXPECT_EQ(titulo, QStringLiteral("Procesando Datos"));
    EXPECT_EQ(texto, QStringLiteral("Conectando con la base de datos"));
    ASSERT_GE(hastaElCuadro, 0);
    EXPECT_LT(hastaElCuadro, 1000);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_GE(silencioso.Accept(0), 1);
}

// The box says first, in Spanish, why; the suite's own text follows, and the
// instance hint names the host alone when the server carries a port.
TEST_F(ConexionServidorTest, TheErrorBoxNamesTheCauseFirst) {
    struct Caso {
        const char* que;
        HeldPort::Mode modo;
        QString causa;
        QString estado;
        qint64 hastaMs;  // the login time-out is 2 s; room for a loaded machine
    };
    const Caso casos[] = {
        {"closed port", HeldPort::Closed,
         QStringLiteral("No se pudo llegar al servidor 127.0.0.1 (puerto %1): verifique que esté en marcha, su "
                        "nombre o dirección y que el puerto esté abierto.\r\n\r\n"),
         QStringLiteral("08001"), 4000},
        {"silent server", HeldPort::Silent,
         QStringLiteral("El servidor 127.0.0.1,%1 no respondió a tiempo: verifique que el servidor de base de "
                        "datos esté en marcha y que el puerto sea el suyo.\r\n\r\n"),
         QStringLiteral("HYT00"), 2000 + 4000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        HeldPort puerto(c.modo);
        DB_Dll& db = Principal(puerto.Number(), 2);
        op.Answer(runtime::vbNo);
        QElapsedTimer t;
        t.start();
        db.OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_LT(t.elapsed(), c.hastaMs);
        EXPECT_FALSE(db.gOpenFlag);
        ASSERT_FALSE(op.boxes.isEmpty());
        const QString texto = op.boxes.takeLast().prompt;
        const QString causa = c.causa.arg(puerto.Number());
        EXPECT_TRUE(texto.startsWith(causa + QStringLiteral(" Estado de Sql: ") + c.estado))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Numero de Error: -2147467259\r")));
        EXPECT_TRUE(texto.contains(
            QStringLiteral("\r\n2. Verifique el nombre del servidor y el puerto; con el nombre de la instancia no "
                           "hace falta el puerto, por ejemplo : 127.0.0.1\\QUORTEX\r\n")))
            << texto.toStdString();
    }
}

TEST_F(ConexionServidorTest, TheCauseLineFollowsTheDriversState) {
    struct Caso {
        QString estado;
        long nativo;
        QString servidor;
        QString causa;  // "" : no line of its own
    };
    const Caso casos[] = {
        {"08S01", 20009, "SRV01", "No se pudo llegar al servidor SRV01 (puerto 1433): verifique que esté en "
                                  "marcha, su nombre o dirección y que el puerto esté abierto."},
        {"28000", 18456, "SRV01", "El servidor rechazó el inicio de sesión: verifique el usuario y la contraseña."},
        {"42000", 4060, "SRV01", "El servidor no tiene la base de datos indicada, o el usuario no puede abrirla."},
        {"HYT01", 0, "SRV01,1500", "El servidor SRV01,1500 no respondió a tiempo: verifique que el servidor de base "
                                   "de datos esté en marcha y que el puerto sea el suyo."},
        {"42000", 102, "SRV01", ""},  // a statement's error names no cause of a connection
        {"HY000", 0, "SRV01", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado.toStdString());
        auto falla = std::make_unique<ServidorQueFalla>();
        falla->error = {runtime::err::E_FAIL, QStringLiteral("x"), QStringLiteral("ODBC"), c.estado, c.nativo};
        falla->gServidor = c.servidor;
        falla->gDBName = QStringLiteral("GESTION");
        DB_Dll& db = *falla;
        ReemplazaDBGlobal(SlotDB::Principal, std::move(falla));
        op.Answer(runtime::vbNo);
        db.OpenServerADODB(false, 3, QString(), false, true);
        ASSERT_FALSE(op.boxes.isEmpty());
        const QString texto = op.boxes.takeLast().prompt;
        const QString suite = QStringLiteral(" Estado de Sql: ") + c.estado + QStringLiteral("\r");
        EXPECT_TRUE(texto.startsWith(c.causa.isEmpty() ? suite : c.causa + QStringLiteral("\r\n\r\n") + suite))
            << texto.toStdString();
        // Without a port the suite's hint stands as it is.
        if (!c.servidor.contains(u',')) {
            EXPECT_TRUE(texto.contains(QStringLiteral("quizas necesite agregarle el nombre de la instancia, por "
                                                      "ejemplo : SRV01\\QUORTEX\r\n")));
        }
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
