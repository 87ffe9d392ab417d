// What every benchmark prints and how it times: the median of runs, and one
// line per target in the form scripts/bench collects:
//   target <name>: <figure> (target <= <limit>) holds|MISSED
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

inline double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Seconds since `desde`.
inline double Segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// This thread's processor time, in seconds. On a machine that others share
// the wall clock also counts their time; the processor time of the thread
// doing the work does not.
inline double CpuHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A run's wall-clock and processor time, from its start.
struct Medida {
    double pared = -1, cpu = -1;
};
class Cronometro {
public:
    Medida Ahora() const { return {Segundos(pared_), CpuHilo() - cpu_}; }

private:
    std::chrono::steady_clock::time_point pared_ = std::chrono::steady_clock::now();
    double cpu_ = CpuHilo();
};

// Prints the target line; true when the figure is within the limit. With
// `minimo` the figure must reach the limit instead.
inline bool Objetivo(const char* nombre, double figura, double limite, bool minimo = false) {
    const bool cumple = minimo ? figura >= limite : figura <= limite;
    std::printf("target %s: %.2f (target %s %.2f) %s\n", nombre, figura, minimo ? ">=" : "<=", limite,
                cumple ? "holds" : "MISSED");
    std::fflush(stdout);
    return cumple;
}

}  // namespace bench
