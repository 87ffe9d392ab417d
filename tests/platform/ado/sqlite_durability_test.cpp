// The embedded engine's journal, its kept statements and the file's hard
// cases: a log left by a killed program, a full disk, a second writer.
#include "ado_fixture.h"

#include "platform/ado/error_map.h"
#include "platform/ado/sqlite_engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

using ado_testing::EmbeddedDb;
using ado_testing::EmbeddedString;
using ado_testing::Scalar;
using ado_testing::Thrown;

// A second program on the same file: a plain sqlite3 handle.
struct OtroPrograma {
    sqlite3* h = nullptr;
    explicit OtroPrograma(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h, 5000);
    }
    ~OtroPrograma() { sqlite3_close_v2(h); }
    int Exec(const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
};

TEST_F(EmbeddedDb, OpensInWriteAheadLogWithNormalSync) {
    EXPECT_EQ(Scalar(cn, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("PRAGMA synchronous")).toInt(), 1);
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    Run(QStringLiteral("INSERT INTO T VALUES (1)"));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
}

// A kept statement holds no lock and no old view of the data between
// calls: another program writes and checkpoints, and the same text run
// again sees its row and a column added meanwhile.
TEST_F(EmbeddedDb, KeptStatementsHoldNoSnapshotAndFollowSchemaChanges) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    Run(QStringLiteral("INSERT INTO T VALUES (1)"));
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM T");
    const QString todo = QStringLiteral("SELECT * FROM T ORDER BY N");
    EXPECT_EQ(Scalar(cn, cuenta).toInt(), 1);
    EXPECT_EQ(cn.Execute(todo)->FieldCount(), 1);

    OtroPrograma otro(path);
    ASSERT_EQ(otro.Exec("INSERT INTO T VALUES (2)"), SQLITE_OK);
    ASSERT_EQ(otro.Exec("ALTER TABLE T ADD COLUMN M INTEGER DEFAULT 7"), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(otro.h, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "the checkpoint was blocked by a reader";
    sqlite3_finalize(st);

    EXPECT_EQ(Scalar(cn, cuenta).toInt(), 2);
    auto rs = cn.Execute(todo);
    ASSERT_EQ(rs->FieldCount(), 2);
    EXPECT_EQ(rs->Fields(1).Value().toInt(), 7);
    // The same statement inside a transaction, then the transaction undone.
    cn.BeginTrans();
    Run(QStringLiteral("INSERT INTO T (N) VALUES (3)"));
    EXPECT_EQ(Scalar(cn, cuenta).toInt(), 3);
    cn.RollbackTrans();
    EXPECT_EQ(Scalar(cn, cuenta).toInt(), 2);
    // A refused statement leaves its kept statement fit for the next run.
    Run(QStringLiteral("CREATE UNIQUE INDEX UN ON T (N)"));
    const QString dos = QStringLiteral("INSERT INTO T (N) VALUES (2)");
    EXPECT_EQ(Thrown([&] { Run(dos); }).NativeError, 2627);
    EXPECT_EQ(Thrown([&] { Run(dos); }).NativeError, 2627);
    Run(QStringLiteral("INSERT INTO T (N) VALUES (4)"));
    EXPECT_EQ(Scalar(cn, cuenta).toInt(), 3);
}

// The database and its log as a killed program leaves them: the next open
// recovers every committed row.
TEST_F(EmbeddedDb, LogLeftByAKilledProgramIsRecovered) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    for (int i = 1; i <= 50; ++i) Run(QStringLiteral("INSERT INTO T VALUES (%1)").arg(i));
    ASSERT_TRUE(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    // Copies taken while the connection is open: nothing was checkpointed.
    const QString copia = folder.file(QStringLiteral("copia.db"));
    ASSERT_TRUE(QFile::copy(path, copia));
    ASSERT_TRUE(QFile::copy(path + QStringLiteral("-wal"), copia + QStringLiteral("-wal")));

    ado::Connection otra;
    otra.Open(EmbeddedString(copia));
    EXPECT_EQ(Scalar(otra, QStringLiteral("SELECT SUM(N) FROM T")).toInt(), 1275);
    otra.Execute(QStringLiteral("INSERT INTO T VALUES (51)"));
    otra.Close();
    ado::Connection tercera;
    tercera.Open(EmbeddedString(copia));
    EXPECT_EQ(Scalar(tercera, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 51);
}

// A full disk (the file may not grow) is a clear message; the rows written
// before it stay, and the connection goes on.
TEST_F(EmbeddedDb, FullDiskIsAClearErrorAndLosesNothing) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER, B BLOB)"));
    Run(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
    const int paginas = Scalar(cn, QStringLiteral("PRAGMA page_count")).toInt();
    Run(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));
    const runtime::Error e = Thrown([&] { Run(QStringLiteral("INSERT INTO T VALUES (2, zeroblob(100000))")); });
    EXPECT_TRUE(e.Description.startsWith(
        QStringLiteral("No se puede escribir en la base de datos: el disco está lleno")))
        << e.Description.toStdString();
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    Run(QStringLiteral("INSERT INTO T (N) VALUES (3)"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT SUM(N) FROM T")).toInt(), 4);
}

// Another program in the middle of a write: the statement waits for it and
// then runs; neither write is lost.
TEST_F(EmbeddedDb, SecondWriterIsWaitedFor) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    OtroPrograma otro(path);
    ASSERT_EQ(otro.Exec("BEGIN IMMEDIATE; INSERT INTO T VALUES (1)"), SQLITE_OK);
    std::atomic<bool> confirmado{false};
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        confirmado = otro.Exec("COMMIT") == SQLITE_OK;
    });
    Run(QStringLiteral("INSERT INTO T VALUES (2)"));
    t.join();
    EXPECT_TRUE(confirmado);
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT SUM(N) FROM T")).toInt(), 3);
}

}  // namespace

namespace {

// INSERTs of one shape run as one prepared statement with their values
// bound: each row must hold exactly what the statement with its literals
// stores (the same values, types and errors), checked against SQLite run
// on the literal text.
TEST_F(EmbeddedDb, InsertedValuesAreStoredAsTheirLiteralsStore) {
    const QString tabla = QStringLiteral("(ID INTEGER PRIMARY KEY, T VARCHAR(10), N DECIMAL(18,4), I INTEGER, B BLOB)");
    Run(QStringLiteral("CREATE TABLE T ") + tabla);
    const char* valores[] = {
        "(1, 'texto', 1.5, 7, NULL)",
        "(2, 'D''Angelo', -2.25, -8, X'00FF')",
        "(3, '007', '121,00', '42', NULL)",
        "(4, '', 1e3, 9223372036854775807, NULL)",
        "(5, 'a;b', 100.00, 0x1F, NULL)",
        "(6, 'ñandú', .5, 3 + 4, NULL)",
        "(7, 'x' || 'y', 0, -9223372036854775808, 'z')",
        "(8, LTRIM('  izq'), 12, LENGTH('abc'), NULL), (9, 'dos filas', 1, 2, NULL)",
    };
    const QString espejo = folder.file(QStringLiteral("espejo.db"));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(espejo.toUtf8().constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, (QStringLiteral("CREATE TABLE T ") + tabla).toUtf8().constData(), nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    for (const char* v : valores) {
        SCOPED_TRACE(v);
        const QString sql = QStringLiteral("INSERT INTO T (ID, T, N, I, B) VALUES ") + QString::fromUtf8(v);
        Run(sql);
        ASSERT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // A refused row of the same shape: the same error, the row left out.
    EXPECT_EQ(Thrown([&] { Run(QStringLiteral("INSERT INTO T (ID, T, N, I, B) VALUES (1, 'otra', 1, 1, NULL)")); })
                  .NativeError,
              2627);
    const QString lectura = QStringLiteral(
        "SELECT ID, T, typeof(T), quote(N), typeof(N), quote(I), typeof(I), quote(B) FROM T ORDER BY ID");
    QStringList nuestro, suyo;
    for (auto rs = cn.Execute(lectura); !rs->Eof(); rs->MoveNext()) {
        QStringList fila;
        for (int i = 0; i < rs->FieldCount(); ++i) fila << rs->Fields(i).Value().toString();
        nuestro << fila.join(u'|');
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, lectura.toUtf8().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList fila;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        suyo << fila.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    EXPECT_EQ(nuestro.size(), 9);
    EXPECT_EQ(nuestro, suyo);
}

}  // namespace

namespace {

// SELECTs of one shape share a prepared statement too, the texts after
// FROM bound: each must give the columns (names included) and rows that the
// same text gives run as it is (a statement opening with WITH is run so).
// Statements that differ only in their literals share a rewrite and a
// prepared statement: each still reads and writes its own values, also in
// a guard, a select list and after a guard's literals.
TEST_F(EmbeddedDb, StatementsOfOneShapeTakeEachTheirOwnLiterals) {
    Run(QStringLiteral("CREATE TABLE T (A VARCHAR(10) PRIMARY KEY, B VARCHAR(20))"));
    for (const auto& [a, b] : {std::pair{"k1", "v1"}, {"k2", "v2"}, {"k1", "v3"}, {"k3", "D'Angelo"}}) {
        QString b2 = QString::fromUtf8(b);
        b2.replace(u'\'', QStringLiteral("''"));
        Run(QStringLiteral("IF NOT EXISTS (SELECT 1 FROM T WHERE A = '%1') INSERT INTO T (A, B) VALUES (N'%1', '%2')")
                .arg(QString::fromUtf8(a), b2));
    }
    for (const auto& [a, b] : {std::pair{"k1", "v1"}, {"k2", "v2"}, {"k3", "D'Angelo"}}) {
        SCOPED_TRACE(a);
        auto rs = cn.Execute(QStringLiteral("SELECT 'fila ' + A AS F, B FROM T WHERE A = '%1'").arg(QString::fromUtf8(a)));
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(QStringLiteral("F")).Value().toString(), QStringLiteral("fila ") + QString::fromUtf8(a));
        EXPECT_EQ(rs->Fields(QStringLiteral("B")).Value().toString(), QString::fromUtf8(b));
        rs = cn.Execute(QStringLiteral("SELECT A FROM T WHERE B = N'%1' OR A = 'ninguno'").arg(QString::fromUtf8(b).replace(u'\'', QStringLiteral("''"))));
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(QStringLiteral("A")).Value().toString(), QString::fromUtf8(a));
    }
}

TEST_F(EmbeddedDb, SelectsWithBoundTextsFindWhatTheirLiteralsFind) {
    Run(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, T VARCHAR(10), N DECIMAL(18,4), I INTEGER, B BLOB)"));
    Run(QStringLiteral("INSERT INTO T VALUES (1, 'texto', 1.5, 42, X'00FF'), (2, 'D''Angelo', -2, 7, NULL), "
                       "(3, '007', 3, 8, NULL), (4, 'a;b', 100, 9, NULL)"));
    const char* consultas[] = {
        "SELECT ID, 'lit' AS L, 'x', T FROM T WHERE T = 'D''Angelo'",
        "SELECT ID FROM T WHERE T LIKE 'd%' OR T LIKE '%;%' ORDER BY ID",
        "SELECT ID, I FROM T WHERE I = '42' OR N > '50' ORDER BY 'z', ID",
        "SELECT T FROM T WHERE ID = 1 UNION SELECT 'otro' FROM T WHERE T = 'texto' ORDER BY 1",
        "SELECT COUNT(*) AS C FROM T WHERE T IN ('a;b', '007') AND B IS NULL",
        "SELECT ID FROM T WHERE B = X'00FF'",
        "SELECT TOP 2 ID, T + '-' + 'fin' AS TT FROM T WHERE T <> 'nada' ORDER BY ID DESC",
        "SELECT a.ID FROM T a JOIN T b ON b.ID = a.ID AND b.T <> '' WHERE a.T = 'texto'",
    };
    const auto filas = [&](const QString& sql) {
        QStringList out;
        auto rs = cn.Execute(sql);
        QStringList nombres;
        for (int i = 0; i < rs->FieldCount(); ++i) nombres << rs->Fields(i).Name();
        out << nombres.join(u'|');
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs->FieldCount(); ++i) f << rs->Fields(i).Value().toString();
            out << f.join(u'|');
        }
        return out;
    };
    for (const char* c : consultas) {
        SCOPED_TRACE(c);
        const QString sql = QString::fromUtf8(c);
        const QStringList ligadas = filas(sql);
        EXPECT_GT(ligadas.size(), 1);
        EXPECT_EQ(ligadas, filas(QStringLiteral("WITH nada AS (SELECT 1) ") + sql));
        EXPECT_EQ(ligadas, filas(sql)) << "the same shape run again";
    }
}

// Another program holds the write lock (BEGIN IMMEDIATE): a statement
// waits a few seconds, not the session's time-out, and is refused as the
// database in use. Asked, Retry waits again for the same statement in the
// same transaction (a script's BEGIN is not run twice); Cancel gives it up.
TEST_F(EmbeddedDb, ADatabaseAnotherProgramHoldsIsSaidWithinSecondsAndRetryGoesOn) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    cn.CommandTimeout = 360;
    const QString guion = QStringLiteral("BEGIN TRANSACTION \r\r INSERT INTO T VALUES (1) \r COMMIT TRANSACTION");
    struct Sin {
        ~Sin() { ado::SetPreguntaBaseEnUso({}); }
    } sinPregunta;
    {
        OtroPrograma otro(path);
        ASSERT_EQ(otro.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        QElapsedTimer reloj;
        reloj.start();
        const runtime::Error e = Thrown([&] { Run(QStringLiteral("INSERT INTO T VALUES (0)")); });
        EXPECT_TRUE(ado::IsDatabaseInUse(e)) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QStringLiteral("la base de datos está en uso por otro programa")));
        EXPECT_GE(reloj.elapsed(), 4000);
        EXPECT_LT(reloj.elapsed(), 15000);

        int preguntas = 0;
        ado::SetPreguntaBaseEnUso([&](const runtime::Error&) {
            ++preguntas;
            return false;
        });
        // The script meets the hold at its BEGIN: nothing was begun.
        EXPECT_TRUE(ado::IsWaitGivenUp(Thrown([&] { Run(guion); })));
        EXPECT_EQ(preguntas, 1);
        EXPECT_EQ(cn.TransactionLevel(), 0);

        ado::SetPreguntaBaseEnUso([&](const runtime::Error& en) {
            EXPECT_TRUE(ado::IsDatabaseInUse(en));
            ++preguntas;
            EXPECT_EQ(otro.Exec("COMMIT"), SQLITE_OK);  // the other program lets go
            return true;
        });
        Run(guion);
        EXPECT_EQ(preguntas, 2);
    }
    EXPECT_EQ(cn.TransactionLevel(), 0);
    // Committed: another program sees the one row.
    OtroPrograma lector(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(lector.h, "SELECT COUNT(*) FROM T", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
}

}  // namespace
