// What every benchmark prints and how it times. Each target is judged on
// the median of paired runs: the program's side and its baseline (or the
// two sizes of a scaling target) timed back to back, the one going first
// alternating from pair to pair, and the figure of each pair taken alone, so
// that a busy moment of a shared machine weighs on both sides of the pairs
// it falls on and the median leaves it out. One line per target, in the
// form scripts/bench collects:
//   target <name>: <median> (target <= <limit>) holds|MISSED; spread over <n> runs: interquartile <q1>-<q3>, min-max <a>-<b>
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

// The value below which the fraction `p` of the figures lies, read between
// the two nearest ones (p = 0.5: the median).
inline double Cuantil(const std::vector<double>& figuras, double p) {
    if (figuras.empty()) return 0;
    std::vector<double> v(figuras);
    std::sort(v.begin(), v.end());
    const double pos = p * double(v.size() - 1);
    const size_t abajo = size_t(pos);
    const size_t arriba = std::min(abajo + 1, v.size() - 1);
    return v[abajo] + (v[arriba] - v[abajo]) * (pos - double(abajo));
}

inline double Mediana(const std::vector<double>& v) { return Cuantil(v, 0.5); }

// Run by run, a[i] / b[i] * factor: two sides timed in alternation. A
// scaling target's time per item at two sizes is
// Razones(grande, chico, double(itemsChico) / itemsGrande).
inline std::vector<double> Razones(const std::vector<double>& a, const std::vector<double>& b, double factor = 1) {
    std::vector<double> r;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0) r.push_back(a[i] / b[i] * factor);
    return r;
}

// Runs `a` and `b` back to back, `a` first when `vez` is even and `b` first
// when it is odd: called with the pair's number, the order alternates.
template <class A, class B>
void Alterna(int vez, A&& a, B&& b) {
    if (vez % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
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

// How long this thread has waited, runnable, for a processor that other
// work held (the kernel's run-queue wait, /proc/thread-self/schedstat), in
// seconds; 0 where the kernel does not tell.
inline double EsperaDeTurno() {
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f) return 0;
    unsigned long long enCpu = 0, enEspera = 0;
    const bool leido = std::fscanf(f, "%llu %llu", &enCpu, &enEspera) == 2;
    std::fclose(f);
    return leido ? double(enEspera) * 1e-9 : 0;
}

// A job's own wall-clock time on this thread: the wall clock less the turns
// other work took the processor from it. Waiting on a device (a port
// draining) still counts; on a busy machine the others' share does not, on
// either side of a comparison.
class RelojPropio {
public:
    double Segundos() const { return bench::Segundos(pared_) - (EsperaDeTurno() - espera_); }

private:
    std::chrono::steady_clock::time_point pared_ = std::chrono::steady_clock::now();
    double espera_ = EsperaDeTurno();
};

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

// Prints the target line of the figures of every pair (ratios, or the
// figure itself where the target is absolute); true when their median is
// within the limit. With `minimo` the median must reach the limit instead.
// No figure is a missed target.
inline bool Objetivo(const char* nombre, const std::vector<double>& figuras, double limite, bool minimo = false) {
    const double mediana = Mediana(figuras);
    const bool cumple = !figuras.empty() && (minimo ? mediana >= limite : mediana <= limite);
    std::printf("target %s: %.2f (target %s %.2f) %s; spread over %zu runs: interquartile %.2f-%.2f, "
                "min-max %.2f-%.2f\n",
                nombre, mediana, minimo ? ">=" : "<=", limite, cumple ? "holds" : "MISSED", figuras.size(),
                Cuantil(figuras, 0.25), Cuantil(figuras, 0.75), Cuantil(figuras, 0), Cuantil(figuras, 1));
    std::fflush(stdout);
    return cumple;
}

}  // namespace bench
