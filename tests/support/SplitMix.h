#pragma once
#include <QString>

#include <cstddef>

namespace tovrin::test {

// splitmix64: the same sequence on every platform, for generated fixtures and bench/ batches.
class SplitMix {
public:
    explicit SplitMix(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    template <size_t N> QString pick(const char16_t* const (&pool)[N])
    {
        return QString::fromUtf16(pool[below(int(N))]);
    }

private:
    quint64 m_state;
};

} // namespace tovrin::test
