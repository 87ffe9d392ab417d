// The figures scripts/bench judges: quantiles read between the two nearest
// runs (the oracle: hand-worked values of that rule, as a spreadsheet's
// QUARTILE.INC gives them), ratios taken pair by pair, the order of a pair
// alternating, and a target judged on the median of its runs, printed in
// the line scripts/bench collects.
#include "bench_target.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(BenchTarget, QuantilesAreReadBetweenTheNearestRuns) {
    struct Case {
        std::vector<double> runs;
        double p, expected;
    };
    const Case cases[] = {
        {{4, 1, 3, 2}, 0.5, 2.5},  // unsorted; an even count takes the middle two
        {{4, 1, 3, 2}, 0.25, 1.75},
        {{4, 1, 3, 2}, 0.75, 3.25},
        {{4, 1, 3, 2}, 0, 1},
        {{4, 1, 3, 2}, 1, 4},
        {{10, 30, 20}, 0.5, 20},
        {{10, 30, 20, 1000}, 0.5, 25},  // one stray run does not move the median far
        {{7}, 0.25, 7},
        {{}, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.runs) + " p=" + std::to_string(c.p));
        EXPECT_DOUBLE_EQ(bench::Cuantil(c.runs, c.p), c.expected);
    }
    EXPECT_DOUBLE_EQ(bench::Mediana({5, 1, 9}), 5);
}

TEST(BenchTarget, RatiosArePairByPairAndScaled) {
    // Run i of one side over run i of the other; a pair without a time of
    // the second side is left out; a scaling target's time per item.
    EXPECT_EQ(bench::Razones({2, 6, 9}, {1, 3, 0}), (std::vector<double>{2, 2}));
    EXPECT_EQ(bench::Razones({2, 6, 9, 12}, {1, 2}), (std::vector<double>{2, 3}));
    const std::vector<double> porItem = bench::Razones({8, 12}, {1, 2}, 500.0 / 2000);
    ASSERT_EQ(porItem.size(), 2u);
    EXPECT_DOUBLE_EQ(porItem[0], 2);
    EXPECT_DOUBLE_EQ(porItem[1], 1.5);
}

TEST(BenchTarget, PairsAlternateWhichSideGoesFirst) {
    std::string orden;
    for (int vez = 0; vez < 4; ++vez) bench::Alterna(vez, [&] { orden += 'a'; }, [&] { orden += 'b'; });
    EXPECT_EQ(orden, "abbaabba");
}

TEST(BenchTarget, ATargetIsJudgedOnTheMedianAndPrintedWithItsSpread) {
    struct Case {
        std::vector<double> runs;
        double limit;
        bool minimo, holds;
        const char* line;
    };
    const Case cases[] = {
        // The least run holds, the median does not.
        {{0.5, 2.5, 2.7}, 2.0, false, false,
         "target t: 2.50 (target <= 2.00) MISSED; spread over 3 runs: interquartile 1.50-2.60, min-max 0.50-2.70\n"},
        // One stray run: the mean misses, the median holds.
        {{1.0, 1.2, 9.0}, 2.0, false, true,
         "target t: 1.20 (target <= 2.00) holds; spread over 3 runs: interquartile 1.10-5.10, min-max 1.00-9.00\n"},
        {{2.0, 2.0}, 2.0, false, true,
         "target t: 2.00 (target <= 2.00) holds; spread over 2 runs: interquartile 2.00-2.00, min-max 2.00-2.00\n"},
        // A figure that must reach its limit.
        {{1.2, 0.8, 1.0}, 0.9, true, true,
         "target t: 1.00 (target >= 0.90) holds; spread over 3 runs: interquartile 0.90-1.10, min-max 0.80-1.20\n"},
        {{0.6, 0.8, 1.2}, 0.9, true, false,
         "target t: 0.80 (target >= 0.90) MISSED; spread over 3 runs: interquartile 0.70-1.00, min-max 0.60-1.20\n"},
        // No run at all is no figure: missed.
        {{}, 2.0, false, false,
         "target t: 0.00 (target <= 2.00) MISSED; spread over 0 runs: interquartile 0.00-0.00, min-max 0.00-0.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        const bool holds = bench::Objetivo("t", c.runs, c.limit, c.minimo);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(holds, c.holds);
    }
}

}  // namespace

TEST(BenchTarget, AJobsOwnTimeKeepsItsWaitsAndLeavesOutOtherWorksTurns) {
    if (!std::filesystem::exists("/proc/thread-self/schedstat")) GTEST_SKIP() << "the kernel keeps no run-queue wait";
    // A wait on something else (here a sleep) is the job's own time.
    {
        const bench::RelojPropio reloj;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_GE(reloj.Segundos(), 0.055);
    }
    // Two spinning threads on one processor: each waits about half the time
    // for its turn, which the job's own time leaves out.
    cpu_set_t uno;
    CPU_ZERO(&uno);
    CPU_SET(sched_getcpu(), &uno);
    cpu_set_t antes;
    ASSERT_EQ(sched_getaffinity(0, sizeof antes, &antes), 0);
    ASSERT_EQ(sched_setaffinity(0, sizeof uno, &uno), 0);
    std::atomic_bool fin{false};
    std::thread otro([&] {
        sched_setaffinity(0, sizeof uno, &uno);
        while (!fin) {
        }
    });
    const auto desde = std::chrono::steady_clock::now();
    const bench::RelojPropio reloj;
    while (bench::Segundos(desde) < 0.4) {
    }
    const double propio = reloj.Segundos(), pared = bench::Segundos(desde);
    fin = true;
    otro.join();
    sched_setaffinity(0, sizeof antes, &antes);
    EXPECT_LT(propio, 0.8 * pared) << "own " << propio << " s of " << pared << " s";
    EXPECT_GT(propio, 0.1 * pared);
}
