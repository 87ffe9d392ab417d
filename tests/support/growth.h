// How the cost of some work grows with its size, measured within one run:
// the cost at the larger size over the cost at the smaller one. A test
// compares the ratio with what its algorithm allows (linear work on eight
// times the input: about 8; quadratic: about 64), never with a clock.
//
// GrowthRatio counts the processor time of this process (every thread of
// it), not the wall clock: on a machine that other programs keep busy, the
// time spent waiting for a processor is theirs and is not counted. The sizes
// alternate and each side keeps its cheapest run, so a run that shared its
// caches with another program does not decide. WaitRatio is for work that
// waits (a time-out): it counts the wall clock, the cheapest run of each.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>

namespace testing_support {

namespace detail {

inline qint64 ProcessorNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

template <typename Reloj>
double CheapestRatio(const std::function<void(int size)>& work, int small, int large, int runs, Reloj ahora) {
    qint64 chico = std::numeric_limits<qint64>::max(), grande = chico;
    for (int i = 0; i < runs; ++i) {
        for (int size : {small, large}) {
            const qint64 desde = ahora();
            work(size);
            qint64& mejor = size == small ? chico : grande;
            mejor = std::min(mejor, ahora() - desde);
        }
    }
    return double(std::max<qint64>(grande, 1)) / double(std::max<qint64>(chico, 1));
}

}  // namespace detail

inline double GrowthRatio(const std::function<void(int size)>& work, int small, int large, int runs = 5) {
    return detail::CheapestRatio(work, small, large, runs, detail::ProcessorNs);
}

inline double WaitRatio(const std::function<void(int size)>& work, int small, int large, int runs = 3) {
    QElapsedTimer reloj;
    reloj.start();
    return detail::CheapestRatio(work, small, large, runs, [&] { return reloj.nsecsElapsed(); });
}

}  // namespace testing_support
