#include "shared/TextFind.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOVRIN_FIND_X86 1
#endif

namespace tovrin::shared {

namespace {

struct Search {
    const char16_t* t;
    const char16_t* p;
    qsizetype m;
    qsizetype lastStart; // the last place a match can begin
    std::size_t middleBytes;

    bool matchesAt(qsizetype at) const { return std::memcmp(t + at + 1, p + 1, middleBytes) == 0; }

    // Tests the candidates of a bit mask of two bits a character, from place `i`.
    qsizetype firstIn(unsigned mask, qsizetype i) const
    {
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (matchesAt(i + bit / 2)) return i + bit / 2;
            mask &= ~(3u << bit);
        }
        return -1;
    }

    qsizetype scalar(qsizetype i) const
    {
        for (; i <= lastStart; ++i)
            if (t[i] == p[0] && t[i + m - 1] == p[m - 1] && matchesAt(i)) return i;
        return -1;
    }

#if TOVRIN_FIND_X86
    qsizetype sse2(qsizetype i) const
    {
        const __m128i first = _mm_set1_epi16(short(p[0]));
        const __m128i last = _mm_set1_epi16(short(p[m - 1]));
        for (; i + 8 <= lastStart + 1; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
            if (mask)
                if (const qsizetype at = firstIn(mask, i); at >= 0) return at;
        }
        return scalar(i);
    }

    __attribute__((target("avx2"))) qsizetype avx2(qsizetype i) const
    {
        const __m256i first = _mm256_set1_epi16(short(p[0]));
        const __m256i last = _mm256_set1_epi16(short(p[m - 1]));
        for (; i + 16 <= lastStart + 1; i += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + m - 1));
            const unsigned mask =
                unsigned(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi16(a, first), _mm256_cmpeq_epi16(b, last))));
            if (mask) {
                // Two bits a character, 32 bits for the 16 places.
                unsigned rest = mask;
                while (rest) {
                    const int bit = __builtin_ctz(rest);
                    if (matchesAt(i + bit / 2)) return i + bit / 2;
                    rest &= ~(3u << bit);
                }
            }
        }
        return sse2(i);
    }
#endif
};

#if TOVRIN_FIND_X86
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

qsizetype find(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0) from = std::max<qsizetype>(0, from + n);
    if (m == 0) return from <= n ? from : -1;
    if (m == 1) return text.indexOf(needle.front(), from);
    if (from > n - m) return -1;
    const Search s{text.utf16(), needle.utf16(), m, n - m, std::size_t(m - 2) * sizeof(char16_t)};
#if TOVRIN_FIND_X86
    return kHasAvx2 ? s.avx2(from) : s.sse2(from);
#else
    return s.scalar(from);
#endif
}

} // namespace tovrin::shared
