#pragma once
// The time one physics step of a benchmark level takes, measured over a run of steps so the clock's own cost
// and a single slow step do not decide the figure.

#include <chrono>

namespace bench {

// `Level` has StepOnce(bool wake): one fixed step, with the pile kept awake when `wake`.
template <class Level>
double MillisecondsPerStep(Level& level, bool wake, int steps) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        level.StepOnce(wake);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           steps;
}

} // namespace bench
