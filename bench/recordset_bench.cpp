// Opens a 100,000-row, 10-column query through Recordset and through a plain
// sqlite3_step loop over the same query, and prints the ratio of the two.
// Target: Recordset at most 1.5 times the plain loop. Run a Release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target recordset_bench
//   build-release/bin/recordset_bench
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/runtime/allocator.h"

#include "bench_target.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#ifdef HAVE_GOOGLE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

constexpr int kRows = 100000;
const char* const kQuery = "SELECT ID, CODIGO, DESCRIPCION, PRECIO, STOCK, FECHA, ACTIVO, RUBRO, NOTAS, PESO "
                           "FROM ARTICULOS";
QString dbPath;

void makeDatabase(const QString& path) {
    ado::Connection::CreateDatabase(path);
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h,
                 "CREATE TABLE ARTICULOS (ID INTEGER PRIMARY KEY, CODIGO CHAR(10), DESCRIPCION VARCHAR(60), "
                 "PRECIO MONEY, STOCK DECIMAL(12,2), FECHA DATETIME, ACTIVO BIT, RUBRO INTEGER, NOTAS TEXT, "
                 "PESO FLOAT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                 "INSERT INTO ARTICULOS SELECT i, printf('%10d', i), 'Artículo de prueba número ' || i, "
                 "i * 1.25, i % 500 + 0.5, printf('2024-%02d-%02d 10:%02d:00', i % 12 + 1, i % 28 + 1, i % 60), "
                 "i % 2, i % 40, CASE WHEN i % 3 = 0 THEN NULL ELSE 'nota ' || i END, i / 7.0 FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The plain loop: every cell read in its stored form.
long long plainLoop() {
    sqlite3* h = nullptr;
    // Opened as the engine opens its file (no per-call locking).
    sqlite3_open_v2(dbPath.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, kQuery, -1, &st, nullptr);
    long long sum = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: sum += (long long)sqlite3_column_double(st, i); break;
            case SQLITE_TEXT: sum += (long long)(sqlite3_column_text(st, i) != nullptr) + sqlite3_column_bytes(st, i); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return sum;
}

long long throughRecordset() {
    ado::Connection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =%1;").arg(dbPath));
    ado::Recordset rs;
    rs.Open(QString::fromLatin1(kQuery), cn, ado::adOpenStatic, ado::adLockReadOnly);
    return rs.RecordCount();
}

double secondsOf(long long (*f)()) {
    const auto t0 = std::chrono::steady_clock::now();
    volatile long long sink = f();
    (void)sink;
    return bench::Segundos(t0);
}

#ifdef HAVE_GOOGLE_BENCHMARK
void BM_PlainLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plainLoop());
    state.SetItemsProcessed(state.iterations() * kRows);
}
void BM_Recordset(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(throughRecordset());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recordset)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    runtime::TuneAllocator();  // as the program's main() does, for both sides
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    dbPath = dir.filePath(QStringLiteral("bench.db"));
    makeDatabase(dbPath);
#ifdef HAVE_GOOGLE_BENCHMARK
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#endif
    // Fifteen pairs, each side's run back to back with the other's, the
    // first alternating: the ratio of a pair sees one state of the machine.
    constexpr int kPairs = 15;
    std::vector<double> plain, recordset;
    for (int pair = 0; pair < kPairs; ++pair)
        bench::Alterna(pair, [&] { plain.push_back(secondsOf(plainLoop)); },
                       [&] { recordset.push_back(secondsOf(throughRecordset)); });
    std::printf("%d rows x 10 columns, median of %d: plain loop %.1f ms, Recordset %.1f ms\n", kRows, kPairs,
                bench::Mediana(plain) * 1000, bench::Mediana(recordset) * 1000);
    return bench::Objetivo("Recordset / plain loop, 100,000 rows x 10 columns", bench::Razones(recordset, plain), 1.5)
               ? 0
               : 1;
}
