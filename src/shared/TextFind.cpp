#include "shared/TextFind.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOVRIN_FIND_X86 1
#endif

namespace tovrin::shared {

namespace {

// The first candidate of a bit mask (two bits a character, from place `i`) that the search's
// matchesAt() takes, or -1.
template <typename S>
inline qsizetype firstCandidate(const S& search, unsigned mask, qsizetype i)
{
    while (mask) {
        const int bit = __builtin_ctz(mask);
        if (search.matchesAt(i + bit / 2)) return i + bit / 2;
        mask &= ~(3u << bit);
    }
    return -1;
}

struct Search {
    const char16_t* t;
    const char16_t* p;
    qsizetype m;
    qsizetype lastStart; // the last place a match can begin
    std::size_t middleBytes;

    bool matchesAt(qsizetype at) const { return std::memcmp(t + at + 1, p + 1, middleBytes) == 0; }

    qsizetype firstIn(unsigned mask, qsizetype i) const { return firstCandidate(*this, mask, i); }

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
        // Two steps at a time; a block with a candidate is looked at step by step.
        for (; i + 32 <= lastStart + 1; i += 32) {
            const auto* u = reinterpret_cast<const __m256i*>(t + i);
            const auto* v = reinterpret_cast<const __m256i*>(t + i + m - 1);
            const __m256i c0 = _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_loadu_si256(u), first),
                                                _mm256_cmpeq_epi16(_mm256_loadu_si256(v), last));
            const __m256i c1 = _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_loadu_si256(u + 1), first),
                                                _mm256_cmpeq_epi16(_mm256_loadu_si256(v + 1), last));
            if (_mm256_testz_si256(_mm256_or_si256(c0, c1), _mm256_or_si256(c0, c1))) continue;
            if (const unsigned mask = unsigned(_mm256_movemask_epi8(c0)))
                if (const qsizetype at = firstIn(mask, i); at >= 0) return at;
            if (const unsigned mask = unsigned(_mm256_movemask_epi8(c1)))
                if (const qsizetype at = firstIn(mask, i + 16); at >= 0) return at;
        }
        for (; i + 16 <= lastStart + 1; i += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + m - 1));
            const unsigned mask =
                unsigned(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi16(a, first), _mm256_cmpeq_epi16(b, last))));
            if (mask)
                if (const qsizetype at = firstIn(mask, i); at >= 0) return at;
        }
        return sse2(i);
    }
#endif
};

#if TOVRIN_FIND_X86
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// A needle character as findNoCase() compares it: `c` matches when (c | orBits) == want or
// c == other. A letter's lower case is its upper case with 0x20 added, so the bit matches only
// the two; for a character that is not a letter, both compare it as it is.
struct Folded {
    char16_t orBits;
    char16_t want;
    char16_t other;

    bool matches(char16_t c) const { return char16_t(c | orBits) == want || c == other; }
};

Folded fold(char16_t n)
{
    const char16_t lower = n | 0x20;
    if (n >= 0x80 || lower < u'a' || lower > u'z') return {0, n, n};
    return {0x20, lower, lower == u's' ? char16_t(0x017F) : lower == u'k' ? char16_t(0x212A) : lower};
}

// Search with folded comparisons. It stays apart from Search: one template for both made the
// exact search, the hot one of the record rendering, measurably slower.
struct NoCaseSearch {
    const char16_t* t;
    const char16_t* p;
    qsizetype m;
    qsizetype lastStart;
    Folded first;
    Folded last;

    bool matchesAt(qsizetype at) const
    {
        for (qsizetype k = 1; k + 1 < m; ++k)
            if (!fold(p[k]).matches(t[at + k])) return false;
        return true;
    }

    qsizetype firstIn(unsigned mask, qsizetype i) const { return firstCandidate(*this, mask, i); }

    qsizetype scalar(qsizetype i) const
    {
        for (; i <= lastStart; ++i)
            if (first.matches(t[i]) && last.matches(t[i + m - 1]) && matchesAt(i)) return i;
        return -1;
    }

#if TOVRIN_FIND_X86
    static __m128i lanes(__m128i v, const Folded& f)
    {
        return _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(short(f.orBits))), _mm_set1_epi16(short(f.want))),
                            _mm_cmpeq_epi16(v, _mm_set1_epi16(short(f.other))));
    }

    qsizetype sse2(qsizetype i) const
    {
        for (; i + 8 <= lastStart + 1; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(lanes(a, first), lanes(b, last))));
            if (mask)
                if (const qsizetype at = firstIn(mask, i); at >= 0) return at;
        }
        return scalar(i);
    }

    __attribute__((target("avx2"))) static __m256i lanes256(__m256i v, const Folded& f)
    {
        return _mm256_or_si256(
            _mm256_cmpeq_epi16(_mm256_or_si256(v, _mm256_set1_epi16(short(f.orBits))), _mm256_set1_epi16(short(f.want))),
            _mm256_cmpeq_epi16(v, _mm256_set1_epi16(short(f.other))));
    }

    __attribute__((target("avx2"))) qsizetype avx2(qsizetype i) const
    {
        for (; i + 32 <= lastStart + 1; i += 32) {
            const auto* u = reinterpret_cast<const __m256i*>(t + i);
            const auto* v = reinterpret_cast<const __m256i*>(t + i + m - 1);
            const __m256i c0 = _mm256_and_si256(lanes256(_mm256_loadu_si256(u), first), lanes256(_mm256_loadu_si256(v), last));
            const __m256i c1 = _mm256_and_si256(lanes256(_mm256_loadu_si256(u + 1), first), lanes256(_mm256_loadu_si256(v + 1), last));
            if (_mm256_testz_si256(_mm256_or_si256(c0, c1), _mm256_or_si256(c0, c1))) continue;
            if (const unsigned mask = unsigned(_mm256_movemask_epi8(c0)))
                if (const qsizetype at = firstIn(mask, i); at >= 0) return at;
            if (const unsigned mask = unsigned(_mm256_movemask_epi8(c1)))
                if (const qsizetype at = firstIn(mask, i + 16); at >= 0) return at;
        }
        for (; i + 16 <= lastStart + 1; i += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + m - 1));
            const unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(lanes256(a, first), lanes256(b, last))));
            if (mask)
                if (const qsizetype at = firstIn(mask, i); at >= 0) return at;
        }
        return sse2(i);
    }
#endif
};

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

qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0) from = std::max<qsizetype>(0, from + n);
    if (m == 0) return from <= n ? from : -1;
    if (from > n - m) return -1;
    const NoCaseSearch s{text.utf16(), needle.utf16(), m, n - m, fold(needle.front().unicode()), fold(needle.back().unicode())};
#if TOVRIN_FIND_X86
    return kHasAvx2 ? s.avx2(from) : s.sse2(from);
#else
    return s.scalar(from);
#endif
}

namespace {

#if TOVRIN_FIND_X86
// Lanes of `v` within [lo, lo + span]: v - lo, wrapped, is at most span, so nothing is left of it
// after subtracting span with saturation.
__attribute__((target("avx2"))) qsizetype unitInAvx2(const char16_t* t, qsizetype n, qsizetype i, char16_t lo, char16_t span)
{
    const __m256i low = _mm256_set1_epi16(short(lo));
    const __m256i width = _mm256_set1_epi16(short(span));
    for (; i + 16 <= n; i += 16) {
        const __m256i v = _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i)), low);
        const unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_subs_epu16(v, width), _mm256_setzero_si256())));
        if (mask) return i + __builtin_ctz(mask) / 2;
    }
    return i;
}

qsizetype unitInSse2(const char16_t* t, qsizetype n, qsizetype i, char16_t lo, char16_t span)
{
    const __m128i low = _mm_set1_epi16(short(lo));
    const __m128i width = _mm_set1_epi16(short(span));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i)), low);
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, width), _mm_setzero_si128())));
        if (mask) return i + __builtin_ctz(mask) / 2;
    }
    return i;
}
#endif

} // namespace

qsizetype findUnitIn(QStringView text, char16_t lo, char16_t hi, qsizetype from)
{
    const qsizetype n = text.size();
    if (from < 0) from = std::max<qsizetype>(0, from + n);
    if (hi < lo) return -1;
    const char16_t* t = text.utf16();
    const char16_t span = hi - lo;
    qsizetype i = from;
#if TOVRIN_FIND_X86
    // Either stops at a hit or leaves fewer than a step's units for the loop below.
    i = kHasAvx2 ? unitInAvx2(t, n, i, lo, span) : i;
    i = unitInSse2(t, n, i, lo, span);
#endif
    for (; i < n; ++i)
        if (char16_t(t[i] - lo) <= span) return i;
    return -1;
}

} // namespace tovrin::shared
