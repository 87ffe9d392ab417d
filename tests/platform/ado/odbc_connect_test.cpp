// Connecting to a SQL Server through the real FreeTDS driver and unixODBC,
// against loopback ports of the test's own: a server that takes the
// connection and never answers ends within the login time-out (the driver's,
// or the engine's own when the driver ignores it), the user's Cancelar ends
// the wait at once, a closed port fails at once. A connection that opens is
// used on the thread that asked for it.
#include "ado_fixture.h"
#include "support/env_var.h"

#include "support/cancelling_waiter.h"
#include "support/held_port.h"
#include "support/tds_server.h"
#include "support/temp_program_folder.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdlib>
#include <memory>

using namespace ado;
using ado_testing::Thrown;
using testing_support::HeldPort;

using testing_support::EnvVar;

namespace {

class OdbcConnect : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile(QStringLiteral("/etc/odbcinst.ini")).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no ODBC driver registry";
    }
    // The system's own string for a SQL Server on 127.0.0.1 and the port.
    static QString Servidor(quint16 port) {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =Ventas;UId=sa;Pwd=x;").arg(port);
    }

    testing_support::TempProgramFolder folder;
    // No data source named after the database; FreeTDS with its own defaults.
    EnvVar ini{"ODBCINI", folder.file(QStringLiteral("ninguno.ini")).toUtf8()};
    EnvVar driver{"TRESQUEL_SQLSERVER_DRIVER", QByteArray()};
    EnvVar version{"TDSVER", QByteArray()};
};

TEST_F(OdbcConnect, ASilentServerEndsWithinTheLoginTimeout) {
    struct Case {
        const char* what;
        bool driverIgnoresTimeout;
    } cases[] = {
        {"the system's string: the driver keeps the time-out", false},
        // FreeTDS's "auto" version ignores the login time-out: the engine's own ends it.
        {"a driver string with TDS_Version=auto", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldPort silent(HeldPort::Silent);
        Connection cn;
        cn.ConnectionTimeout = 2;
        const QString text =
            c.driverIgnoresTimeout
                ? QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=%1;TDS_Version=auto;UID=sa;PWD=x")
                      .arg(silent.Number())
                : Servidor(silent.Number());
        QElapsedTimer t;
        t.start();
        const runtime::Error e = Thrown([&] { cn.Open(text); });
        const qint64 ms = t.elapsed();
        EXPECT_GE(silent.Accept(0), 1);  // the server did take the connection
        EXPECT_EQ(e.Number, runtime::err::E_FAIL);
        EXPECT_EQ(e.SQLState, QStringLiteral("HYT00")) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("No se puede conectar con la base de datos")));
        EXPECT_EQ(cn.errors().Count(), 1);
        EXPECT_EQ(cn.State(), adStateClosed);
        // Two seconds, the engine's own three beyond them, and room for a loaded machine.
        EXPECT_GE(ms, 1500);
        EXPECT_LT(ms, (c.driverIgnoresTimeout ? 5000 : 2000) + 4000) << ms;
    }
}

TEST_F(OdbcConnect, CancelarEndsTheWaitAtOnceAndTheGuiThreadStaysFree) {
    HeldPort silent(HeldPort::Silent);
    // Cancelled once the driver reached the server and waits on it.
    int taken = 0;
    testing_support::CancellingWaiter waiter(600, [&] { return (taken = silent.Accept(0)) >= 1; });
    Connection cn;
    cn.ConnectionTimeout = 60;
    QElapsedTimer t;
    t.start();
    const runtime::Error e = Thrown([&] { cn.Open(Servidor(silent.Number())); });
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(waiter.texts, QStringList{QStringLiteral("Conectando con la base de datos")});
    ASSERT_GE(waiter.cancelToEnd, 0);
    EXPECT_LT(waiter.cancelToEnd, 1000);
    EXPECT_GE(waiter.ticks, 10);  // the GUI thread's timer ran while the driver waited
    EXPECT_EQ(e.SQLState, QStringLiteral("HY008"));
    EXPECT_EQ(cn.State(), adStateClosed);
    EXPECT_GE(taken, 1);
}

// A connect left to its thread, still waiting on the silent server, when
// the program ends: the process ends at once and cleanly, whether the wait
// was cancelled or timed out on the engine's side (the driver ignoring its
// own time-out).
TEST_F(OdbcConnect, AProgramEndsCleanlyWhileAnAbandonedConnectStillWaits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HeldPort silent(HeldPort::Silent);
    struct Case {
        const char* what;
        int cancelAfterMs;  // -1: no banner
        int timeout;
        const char* state;
    };
    for (const Case& c : {Case{"cancelled", 300, 60, "HY008"}, Case{"timed out", -1, 1, "HYT00"}}) {
        SCOPED_TRACE(c.what);
        QElapsedTimer t;
        t.start();
        EXPECT_EXIT(
            {
                std::unique_ptr<testing_support::CancellingWaiter> waiter;
                // Cancelled once the driver reached the server, however slow the machine.
                if (c.cancelAfterMs >= 0)
                    waiter = std::make_unique<testing_support::CancellingWaiter>(
                        c.cancelAfterMs, [&] { return silent.Accept(0) >= 1; });
                Connection cn;
                cn.ConnectionTimeout = c.timeout;
                const runtime::Error e = Thrown([&] {
                    cn.Open(QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=%1;TDS_Version=auto;UID=sa;PWD=x")
                                .arg(silent.Number()));
                });
                std::exit(e.SQLState == QLatin1String(c.state) && silent.Accept(0) >= 1 ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
        // The wait ends by the cancel or the engine's own time-out (4 s), and
        // the exit waits for nothing: well before the driver would give up.
        EXPECT_LT(t.elapsed(), 20000);
    }
}

TEST_F(OdbcConnect, AClosedPortFailsAtOnceAsAnUnreachableServer) {
    HeldPort closed(HeldPort::Closed);
    Connection cn;
    QElapsedTimer t;
    t.start();
    const runtime::Error e = Thrown([&] { cn.Open(Servidor(closed.Number())); });
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(e.Number, runtime::err::E_FAIL);
    EXPECT_EQ(e.SQLState, QStringLiteral("08001"));
    EXPECT_EQ(e.NativeError, 20009);
    EXPECT_TRUE(e.Description.contains(QStringLiteral("Adaptive Server is unavailable")))
        << e.Description.toStdString();
    EXPECT_FALSE(e.Description.contains(QStringLiteral("[FreeTDS]")));
}

// A server that refuses the login, through the real driver: a database that
// does not exist is told as such, never as a refused login (the server sends
// the login's refusal after it), and a wrong user or password as a refused login.
TEST_F(OdbcConnect, AMissingDatabaseIsNeverToldAsARefusedLogin) {
    using testing_support::TdsServer;
    const struct {
        const char* what;
        TdsServer::Rechazo rechazo;
        QString state;
        long native;
    } cases[] = {
        {"wrong user or password", TdsServer::Login, QStringLiteral("28000"), 18456},
        {"missing database", TdsServer::BaseInexistente, QStringLiteral("42000"), 4060},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsServer server(c.rechazo);
        ASSERT_TRUE(server.Started());
        Connection cn;
        cn.ConnectionTimeout = 10;
        const runtime::Error e = Thrown([&] { cn.Open(Servidor(server.Port())); });
        EXPECT_TRUE(server.Log().contains(QStringLiteral("LOGIN sa Ventas"))) << server.Log().join(u',').toStdString();
        EXPECT_EQ(e.Number, runtime::err::E_FAIL);
        EXPECT_EQ(e.SQLState, c.state) << e.Description.toStdString();
        EXPECT_EQ(e.NativeError, c.native) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("No se puede conectar con la base de datos: ")));
        EXPECT_FALSE(e.Description.contains(QStringLiteral("[FreeTDS]")));
        EXPECT_EQ(cn.State(), adStateClosed);
    }
}

QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings << text;
}

// The connection is opened on a thread of its own and handed over: the
// thread that asked uses it (through the banner's worker too), and closes
// it, without a word from Qt about objects of another thread.
TEST_F(OdbcConnect, AnOpenedConnectionServesTheThreadThatAskedForIt) {
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    const QString path = Connection::CreateDatabase(folder.file(QStringLiteral("datos.db")));
    for (bool withWaiter : {false, true}) {
        SCOPED_TRACE(withWaiter ? "behind the banner" : "in place");
        std::unique_ptr<testing_support::CancellingWaiter> waiter;
        if (withWaiter) waiter = std::make_unique<testing_support::CancellingWaiter>(60000);
        Connection cn;
        cn.Open(QStringLiteral("Driver=SQLite3;Database=%1").arg(path));
        EXPECT_EQ(cn.State(), adStateOpen);
        EXPECT_EQ(ado_testing::Scalar(cn, QStringLiteral("SELECT 40 + 2")).toInt(), 42);
        cn.Close();
        EXPECT_EQ(cn.State(), adStateClosed);
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(warnings, QStringList());
}

}  // namespace
