// How the time of some work grows with its size, measured within one run:
// the median time at the larger size over the median at the smaller one.
// The sizes alternate, so a slow moment of a loaded machine falls on both.
// A test compares the ratio with what its algorithm allows (linear work on
// four times the input: about 4; quadratic: about 16), never with a clock.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace testing_support {

inline double GrowthRatio(const std::function<void(int size)>& work, int small, int large, int runs = 5) {
    std::vector<qint64> chico, grande;
    for (int i = 0; i < runs; ++i) {
        for (int size : {small, large}) {
            QElapsedTimer t;
            t.start();
            work(size);
            (size == small ? chico : grande).push_back(t.nsecsElapsed());
        }
    }
    auto mediana = [](std::vector<qint64>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return double(std::max<qint64>(v[v.size() / 2], 1));
    };
    return mediana(grande) / mediana(chico);
}

}  // namespace testing_support
