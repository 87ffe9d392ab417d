// What every benchmark prints and how it times: the median of runs, and one
// line per target in the form scripts/bench collects:
//   target <name>: <figure> (target <= <limit>) holds|MISSED
// A target figured from run-by-run ratios prints their spread after it:
//   ... holds; spread over <n> runs: interquartile <q1>-<q3>, min-max <a>-<b>
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

// The value below which the fraction `p` of the figures lies, read between
// the two nearest ones (p = 0.5: the median).
inline double Cuantil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = p * double(v.size() - 1);
    const size_t abajo = size_t(pos);
    const size_t arriba = std::min(abajo + 1, v.size() - 1);
    return v[abajo] + (v[arriba] - v[abajo]) * (pos - double(abajo));
}

inline double Mediana(const std::vector<double>& v) { return Cuantil(v, 0.5); }

// Run by run, a[i] / b[i]: two sides timed in alternation.
inline std::vector<double> Razones(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0) r.push_back(a[i] / b[i]);
    return r;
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

// The target line of the median of run-by-run ratios, with their spread.
inline bool Objetivo(const char* nombre, const std::vector<double>& razones, double limite) {
    const double figura = Mediana(razones);
    const bool cumple = !razones.empty() && figura <= limite;
    std::printf("target %s: %.2f (target <= %.2f) %s; spread over %zu runs: interquartile %.2f-%.2f, "
                "min-max %.2f-%.2f\n",
                nombre, figura, limite, cumple ? "holds" : "MISSED", razones.size(), Cuantil(razones, 0.25),
                Cuantil(razones, 0.75), Cuantil(razones, 0), Cuantil(razones, 1));
    std::fflush(stdout);
    return cumple;
}

}  // namespace bench
