#pragma once
// A deterministic source of choices for the demo data. The engine's output is
// fixed by the C++ standard, and the reductions below are our own, so a seed
// gives the same inventory with every standard library.

#include <cstdint>
#include <random>
#include <vector>

namespace dbtool {

class Random {
public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}

    // 0 <= result < n; 0 when n <= 0.
    int below(int n) {
        if (n <= 0) return 0;
        return int((std::uint64_t(m_engine()) * std::uint64_t(n)) >> 32);
    }
    int between(int low, int high) { return low + below(high - low + 1); } // both included
    bool chance(int percent) { return below(100) < percent; }

    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[std::size_t(below(int(items.size())))];
    }

private:
    std::mt19937 m_engine;
};

} // namespace dbtool
