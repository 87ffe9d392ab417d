// The SQL text paths of the embedded engine: the registered LIKE and the
// dialect rewrite. Prints, from the same run:
//   - LIKE of a twelve-word pattern ("%a%a%...%b%") over 200 characters
//     against a one-word pattern ("%b%") over the same value. Target: at
//     most 3 times.
//   - the rewrite of a UNION of 1,000 and of 8,000 "SELECT TOP 1" members,
//     per member. Target: at 8,000 at most 1.5 times the cost at 1,000.
//   - the rewrite of a 10 KB statement (well under a millisecond).
// The allocator is set as the program's main() sets it (runtime::TuneAllocator).
// Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target sql_bench
//   build-rel/bin/sql_bench
#include "platform/ado/sqlite_dialect.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/runtime/allocator.h"
#include "bench_target.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

#ifdef HAVE_GOOGLE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

// --- LIKE -----------------------------------------------------------------

const QByteArray kValue(200, 'a');
const QByteArray kTwelveWords = "%a%a%a%a%a%a%a%a%a%a%a%b%";
const QByteArray kOneWord = "%b%";

class LikeRunner {
public:
    LikeRunner() {
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        ado::RegisterSqliteFunctions(db_);
        sqlite3_prepare_v2(db_, "SELECT ?1 LIKE ?2", -1, &st_, nullptr);
    }
    ~LikeRunner() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    int Run(const QByteArray& value, const QByteArray& pattern) {
        sqlite3_bind_text(st_, 1, value.constData(), int(value.size()), SQLITE_STATIC);
        sqlite3_bind_text(st_, 2, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        sqlite3_step(st_);
        const int r = sqlite3_column_int(st_, 0);
        sqlite3_reset(st_);
        return r;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// --- the rewrite ------------------------------------------------------------

QString UnionOfTops(int members) {
    QStringList parts;
    for (int i = 0; i < members; ++i)
        parts << QStringLiteral("SELECT TOP 1 Codigo, Descripcion FROM MA_ARTICULOS WHERE Rubro = %1").arg(i);
    return parts.join(QStringLiteral(" UNION ALL "));
}

QString LongStatement() {
    QString sql = QStringLiteral("SELECT TOP 10 a.Codigo + ' - ' + a.Descripcion AS Texto");
    while (sql.size() < 10 * 1024)
        sql += QStringLiteral(", ISNULL(dbo.T.c, 'x') + 'it''s' + CONVERT(varchar(10), a.Fecha, 103) AS c");
    sql += QStringLiteral(" FROM dbo.MA_ARTICULOS a WITH (NOLOCK) WHERE a.Codigo = 'TOP 1' ORDER BY 1");
    return sql;
}

// The time of f, in seconds of this thread's processor time: the work is
// all on this thread, and other programs on a shared machine then weigh on
// neither side (page faults and the allocator's system calls still count).
template <class F>
double Cpu(F f) {
    const double t0 = bench::CpuHilo();
    f();
    return bench::CpuHilo() - t0;
}

#ifdef HAVE_GOOGLE_BENCHMARK
void BM_LikeOneWord(benchmark::State& state) {
    LikeRunner like;
    for (auto _ : state) benchmark::DoNotOptimize(like.Run(kValue, kOneWord));
}
void BM_LikeTwelveWords(benchmark::State& state) {
    LikeRunner like;
    for (auto _ : state) benchmark::DoNotOptimize(like.Run(kValue, kTwelveWords));
}
void BM_RewriteUnionOfTops(benchmark::State& state) {
    const QString sql = UnionOfTops(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ado::dialect::ToSqlite(sql));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_RewriteLongStatement(benchmark::State& state) {
    const QString sql = LongStatement();
    for (auto _ : state) benchmark::DoNotOptimize(ado::dialect::ToSqlite(sql));
}
BENCHMARK(BM_LikeOneWord);
BENCHMARK(BM_LikeTwelveWords);
BENCHMARK(BM_RewriteUnionOfTops)->Arg(1000)->Arg(8000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteLongStatement)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    runtime::TuneAllocator();
#ifdef HAVE_GOOGLE_BENCHMARK
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#else
    (void)argc;
    (void)argv;
#endif
    // Each pair times both sides back to back, the first alternating; each
    // target is the median of the pairs' ratios.
    constexpr int kPairs = 15;
    LikeRunner like;
    const int calls = 20000;
    std::vector<double> ones, twelves;
    for (int pair = 0; pair < kPairs; ++pair)
        bench::Alterna(
            pair, [&] { ones.push_back(Cpu([&] { for (int i = 0; i < calls; ++i) like.Run(kValue, kOneWord); }) / calls); },
            [&] {
                twelves.push_back(Cpu([&] { for (int i = 0; i < calls; ++i) like.Run(kValue, kTwelveWords); }) / calls);
            });
    std::printf("LIKE over 200 characters, median of %d: one word %.2f us, twelve words %.2f us\n", kPairs,
                bench::Mediana(ones) * 1e6, bench::Mediana(twelves) * 1e6);
    bool ok = bench::Objetivo("LIKE twelve words / one word", bench::Razones(twelves, ones), 3.0);

    // The same number of members on both sides: eight rewrites of 1,000
    // against one of 8,000.
    const QString small = UnionOfTops(1000), large = UnionOfTops(8000);
    std::vector<double> perSmall, perLarge;
    for (int pair = 0; pair < kPairs; ++pair)
        bench::Alterna(
            pair,
            [&] {
                perSmall.push_back(Cpu([&] {
                    for (int i = 0; i < 8; ++i) ado::dialect::ToSqlite(small);
                }) / 8000);
            },
            [&] { perLarge.push_back(Cpu([&] { ado::dialect::ToSqlite(large); }) / 8000); });
    std::printf("UNION of SELECT TOP 1, median of %d: %.2f us a member at 1,000, %.2f us at 8,000\n", kPairs,
                bench::Mediana(perSmall) * 1e6, bench::Mediana(perLarge) * 1e6);
    ok = bench::Objetivo("UNION rewrite per member 8,000 / 1,000", bench::Razones(perLarge, perSmall), 1.5) && ok;

    const QString longSql = LongStatement();
    std::vector<double> longTimes;
    for (int r = 0; r < 20; ++r) longTimes.push_back(Cpu([&] { ado::dialect::ToSqlite(longSql); }));
    const double longTime = bench::Mediana(longTimes);
    std::printf("Rewrite of a %lld-character statement: %.3f ms (median of 20)\n", static_cast<long long>(longSql.size()),
                longTime * 1e3);
    return ok ? 0 : 2;
}
