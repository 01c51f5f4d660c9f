#pragma once
// Counters that only ever grow (runs, missions, upgrade levels) stop at the largest 32-bit value instead of
// wrapping to a negative number, which the tables and the save document could not serve.

#include <limits>

namespace game {

inline void CountUp(int& counter) {
    if (counter < std::numeric_limits<int>::max()) {
        ++counter;
    }
}

} // namespace game
