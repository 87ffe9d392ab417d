// The embedded database held by another program, or no database at all:
// every kind of hold against every way the program meets it, with the
// three ways it ends (the other program lets go within the wait, lets go
// later and the operator answers Reintentar, the operator answers
// Cancelar). The database is judged by a dump taken through a handle of
// its own, never through the connection under test.
#include "ado_fixture.h"

#include "platform/ado/error_map.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <thread>

namespace {

using ado_testing::EmbeddedString;
using ado_testing::Thrown;

// How the other program holds the file.
enum class Toma { Immediate, Exclusive, ModoExclusivo };

const char* Nombre(Toma t) {
    constexpr const char* nombres[] = {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE", "locking_mode=EXCLUSIVE"};
    return nombres[int(t)];
}

// Another program on the same file: a plain sqlite3 handle that takes the
// hold at once and lets go when closed (an open transaction rolls back).
class Tenedor {
public:
    Tenedor(const QString& path, Toma toma) {
        sqlite3_open_v2(path.toUtf8().constData(), &h_, SQLITE_OPEN_READWRITE, nullptr);
        const char* sql = toma == Toma::Immediate   ? "BEGIN IMMEDIATE"
                          : toma == Toma::Exclusive ? "BEGIN EXCLUSIVE"
                                                    : "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
                                                      "INSERT INTO T VALUES (99); DELETE FROM T WHERE N = 99; COMMIT";
        ok_ = sqlite3_exec(h_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Tenedor() { Suelta(); }
    bool Ok() const { return ok_; }
    void Suelta() {
        if (h_) sqlite3_close_v2(h_);
        h_ = nullptr;
    }

private:
    sqlite3* h_ = nullptr;
    bool ok_ = false;
};

// The rows of every table and the schema, read through a handle of its own.
QString Volcado(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QString out;
    const auto lee = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
            out += QStringLiteral("<error %1>").arg(QString::fromUtf8(sqlite3_errmsg(h)));
            return;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))) + u'|';
            out += u'\n';
        }
        sqlite3_finalize(st);
    };
    lee("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    lee("SELECT N FROM T ORDER BY N");
    sqlite3_close_v2(h);
    return out;
}

// What meets the hold.
enum class Encuentro { Abre, LeeYEscribe, EscribePrimero };

const char* Nombre(Encuentro e) {
    constexpr const char* nombres[] = {"open", "read-then-write transaction", "write-first transaction"};
    return nombres[int(e)];
}

// A script as the program writes one: a guard that reads, then the write.
const QString kLeeYEscribe = QStringLiteral(
    "BEGIN TRANSACTION \r IF NOT EXISTS (SELECT 1 FROM T WHERE N = 1) INSERT INTO T VALUES (1) \r COMMIT TRANSACTION");
const QString kEscribePrimero =
    QStringLiteral("BEGIN TRANSACTION \r INSERT INTO T VALUES (1) \r SELECT COUNT(*) FROM T \r COMMIT TRANSACTION");

class Tomas : public ::testing::Test {
protected:
    void SetUp() override {
        path = ado::Connection::CreateDatabase(QStringLiteral("tomada"));
        ado::Connection cn;
        cn.Open(EmbeddedString(QStringLiteral("tomada")));
        cn.Execute(QStringLiteral("CREATE TABLE T (N INTEGER)"));
        cn.Execute(QStringLiteral("INSERT INTO T VALUES (7)"));
        cn.Close();
    }
    void TearDown() override { ado::SetPreguntaBaseEnUso({}); }

    // Meets the database the way `e` says: opens it, or runs the script on
    // a connection opened before the hold (a wait of one second).
    void Encuentra(Encuentro e, ado::Connection& cn) {
        if (e == Encuentro::Abre) {
            cn.Open(EmbeddedString(QStringLiteral("tomada")));
            return;
        }
        cn.Execute(e == Encuentro::LeeYEscribe ? kLeeYEscribe : kEscribePrimero);
    }

    // The one row a meeting wrote is there; it is taken away for the next case.
    void QuitaLaFilaEscrita() {
        EXPECT_EQ(Filas(1), 1);
        ado::Connection limpia;
        limpia.Open(EmbeddedString(QStringLiteral("tomada")));
        limpia.Execute(QStringLiteral("DELETE FROM T WHERE N = 1"));
        limpia.Close();
    }

    // The rows of T holding n, counted through a handle of its own.
    int Filas(int n) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM T WHERE N = ?", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, n);
        const int filas = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
        return filas;
    }

    testing_support::TempProgramFolder folder;
    QString path;
};

TEST_F(Tomas, EveryHoldIsWaitedForAskedAfterTheWaitAndEndsAsTheOperatorSays) {
    for (Toma toma : {Toma::Immediate, Toma::Exclusive, Toma::ModoExclusivo}) {
        for (Encuentro e : {Encuentro::Abre, Encuentro::LeeYEscribe, Encuentro::EscribePrimero}) {
            SCOPED_TRACE(std::string(Nombre(toma)) + " met by " + Nombre(e));
            // The exclusive locking mode is only taken while no other
            // connection is open on the file: the program meets it at the open.
            if (toma == Toma::ModoExclusivo && e != Encuentro::Abre) continue;
            // A transaction's hold lets readers in (write-ahead log): only the
            // exclusive locking mode keeps an open out.
            const bool bloquea = e != Encuentro::Abre || toma == Toma::ModoExclusivo;
            const bool escribe = e != Encuentro::Abre;

            // 1. The other program lets go within the wait: nobody is asked.
            {
                ado::Connection cn;
                if (escribe) cn.Open(EmbeddedString(QStringLiteral("tomada")));
                cn.CommandTimeout = 3;
                Tenedor otro(path, toma);
                ASSERT_TRUE(otro.Ok());
                int preguntas = 0;
                ado::SetPreguntaBaseEnUso([&](const runtime::Error&) { return ++preguntas, false; });
                std::thread suelta([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    otro.Suelta();
                });
                QElapsedTimer reloj;
                reloj.start();
                try {
                    Encuentra(e, cn);
                } catch (const runtime::Error& error) {
                    ADD_FAILURE() << error.Description.toStdString();
                }
                suelta.join();
                EXPECT_EQ(preguntas, 0);
                if (bloquea) {
                    EXPECT_GE(reloj.elapsed(), 300);
                }
                cn.Close();
                if (escribe) QuitaLaFilaEscrita();
            }
            if (!bloquea) continue;
            const QString antes = Volcado(path);

            // 2. It lets go later: the box comes after the wait, and
            // Reintentar writes exactly one row.
            {
                ado::Connection cn;
                if (escribe) cn.Open(EmbeddedString(QStringLiteral("tomada")));
                cn.CommandTimeout = 1;
                Tenedor otro(path, toma);
                ASSERT_TRUE(otro.Ok());
                QElapsedTimer reloj;
                reloj.start();
                int preguntas = 0;
                qint64 hastaLaPregunta = 0;
                ado::SetPreguntaBaseEnUso([&](const runtime::Error& en) {
                    EXPECT_TRUE(ado::IsDatabaseInUse(en)) << en.Description.toStdString();
                    EXPECT_TRUE(en.Description.contains(QStringLiteral("en uso por otro programa")));
                    if (preguntas++ == 0) hastaLaPregunta = reloj.elapsed();
                    otro.Suelta();
                    return true;
                });
                Encuentra(e, cn);
                EXPECT_EQ(preguntas, 1);
                EXPECT_GE(hastaLaPregunta, escribe ? 900 : 4500) << "asked before the wait";
                EXPECT_EQ(cn.TransactionLevel(), 0);
                cn.Close();
                if (escribe) QuitaLaFilaEscrita();
            }
            EXPECT_EQ(Volcado(path), antes);

            // 3. Cancelar: the operation ends with the cause, nothing written,
            // and nobody is asked again within it.
            {
                ado::Connection cn;
                if (escribe) cn.Open(EmbeddedString(QStringLiteral("tomada")));
                cn.CommandTimeout = 1;
                Tenedor otro(path, toma);
                ASSERT_TRUE(otro.Ok());
                int preguntas = 0;
                ado::SetPreguntaBaseEnUso([&](const runtime::Error&) { return ++preguntas, false; });
                const runtime::Error error = Thrown([&] { Encuentra(e, cn); });
                EXPECT_TRUE(ado::IsWaitGivenUp(error)) << error.Description.toStdString();
                EXPECT_TRUE(error.Description.contains(QStringLiteral("en uso por otro programa")));
                EXPECT_FALSE(error.Description.contains(QStringLiteral("servidor")));
                EXPECT_EQ(preguntas, 1);
                if (escribe) {
                    // The rest of the operation fails at once, unasked.
                    QElapsedTimer reloj;
                    reloj.start();
                    EXPECT_TRUE(ado::IsWaitGivenUp(Thrown([&] { cn.Execute(kEscribePrimero); })));
                    EXPECT_LT(reloj.elapsed(), 500);
                    EXPECT_EQ(preguntas, 1);
                    EXPECT_EQ(cn.TransactionLevel(), 0);
                }
                ado::EsperasReanudadas();
                otro.Suelta();
                if (cn.State() == ado::adStateOpen) cn.Close();
            }
            EXPECT_EQ(Volcado(path), antes);
        }
    }
}

// A transaction that read before another program wrote could never write
// after it (its snapshot is stale): with the write lock taken at BEGIN, the
// read-then-write script waits on the BEGIN instead, and after Reintentar
// sees the other program's row, so its guard holds and nothing is doubled.
TEST_F(Tomas, AReadThenWriteScriptSeesWhatTheOtherProgramCommitted) {
    ado::Connection cn;
    cn.Open(EmbeddedString(QStringLiteral("tomada")));
    cn.CommandTimeout = 1;
    sqlite3* otro = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE; INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    int preguntas = 0;
    ado::SetPreguntaBaseEnUso([&](const runtime::Error&) {
        ++preguntas;
        EXPECT_EQ(sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        return true;
    });
    cn.Execute(kLeeYEscribe);
    EXPECT_EQ(preguntas, 1);
    sqlite3_close_v2(otro);
    EXPECT_EQ(Filas(1), 1);
}

// Inside this program's own connection a conflict is no other program's:
// never "en uso", never a question.
TEST_F(Tomas, AConflictWithinTheProgramIsNotAnotherProgram) {
    ado::Connection cn;
    cn.Open(EmbeddedString(QStringLiteral("tomada")));
    int preguntas = 0;
    ado::SetPreguntaBaseEnUso([&](const runtime::Error&) { return ++preguntas, true; });
    const runtime::Error propio = ado::MapSqliteError(SQLITE_LOCKED, QStringLiteral("database table is locked"));
    EXPECT_FALSE(ado::IsDatabaseInUse(propio));
    EXPECT_FALSE(propio.Description.contains(QStringLiteral("otro programa")));
    const runtime::Error viejo = ado::MapSqliteError(SQLITE_BUSY_SNAPSHOT, QStringLiteral("database is locked"));
    EXPECT_FALSE(ado::IsDatabaseInUse(viejo));
    EXPECT_EQ(viejo.NativeError, 1205);
    EXPECT_EQ(preguntas, 0);
}

// Files that are no usable database: said as such, never as a server or a
// port, and left byte for byte as they were, with nothing beside them.
TEST_F(Tomas, AFileThatIsNoDatabaseIsNamedSoAndLeftAsItIs) {
    QFile demo(path);
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QByteArray entera = demo.readAll();
    demo.close();
    ASSERT_GT(entera.size(), 4096);
    const struct {
        const char* que;
        QByteArray bytes;
        QString causa;
    } casos[] = {
        {"empty", QByteArray(), QStringLiteral("está vacío")},
        {"text", QByteArray("CLAVE,VALOR\r\nNOMBRE,Mi Empresa\r\n"), QStringLiteral("no es una base de datos válida")},
        {"damaged (cut short)", entera.left(3000), QStringLiteral("está dañada")},
        {"header only", entera.left(10), QStringLiteral("no es una base de datos válida")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QString archivo = folder.path() + QStringLiteral("/mala.db");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        int preguntas = 0;
        ado::SetPreguntaBaseEnUso([&](const runtime::Error&) { return ++preguntas, true; });
        ado::Connection cn;
        const runtime::Error e = Thrown([&] { cn.Open(EmbeddedString(archivo)); });
        EXPECT_TRUE(e.Description.contains(c.causa)) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(archivo)) << e.Description.toStdString();
        EXPECT_FALSE(e.Description.contains(QStringLiteral("servidor"))) << e.Description.toStdString();
        EXPECT_FALSE(e.SQLState.startsWith(QStringLiteral("08")));
        EXPECT_FALSE(ado::IsDatabaseInUse(e));
        EXPECT_EQ(preguntas, 0);
        EXPECT_EQ(cn.State(), ado::adStateClosed);
        QFile g(archivo);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll(), c.bytes);
        for (const char* resto : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(archivo + QLatin1String(resto))) << resto;
    }
}

}  // namespace
