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

#if TOVRIN_FIND_X86
// The vector scans of both searches. A search gives its text `t`, needle size `m`, `lastStart`,
// matchesAt() and scalar(), and the lanes where a match may begin among 8 places (lanes128(),
// from the characters at those places and at the places m - 1 on) or 16 (lanes256()).
template <typename S>
qsizetype scanSse2(const S& s, qsizetype i)
{
    const auto lanes = s.lanes128();
    for (; i + 8 <= s.lastStart + 1; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.t + i + s.m - 1));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(lanes(a, b))))
            if (const qsizetype at = firstCandidate(s, mask, i); at >= 0) return at;
    }
    return s.scalar(i);
}

// Two blocks of 16 places a step, both skipped at once when neither holds a candidate; then one
// block a step, then the SSE2 scan for the rest.
template <typename S, typename L>
__attribute__((target("avx2"))) inline __m256i lanesAt(const S& s, const L& lanes, qsizetype k)
{
    return lanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.t + k)),
                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.t + k + s.m - 1)));
}

template <typename S>
__attribute__((target("avx2"))) qsizetype scanAvx2(const S& s, qsizetype i)
{
    const auto lanes = s.lanes256();
    for (; i + 32 <= s.lastStart + 1; i += 32) {
        const __m256i c0 = lanesAt(s, lanes, i);
        const __m256i c1 = lanesAt(s, lanes, i + 16);
        if (_mm256_testz_si256(_mm256_or_si256(c0, c1), _mm256_or_si256(c0, c1))) continue;
        if (const unsigned mask = unsigned(_mm256_movemask_epi8(c0)))
            if (const qsizetype found = firstCandidate(s, mask, i); found >= 0) return found;
        if (const unsigned mask = unsigned(_mm256_movemask_epi8(c1)))
            if (const qsizetype found = firstCandidate(s, mask, i + 16); found >= 0) return found;
    }
    for (; i + 16 <= s.lastStart + 1; i += 16)
        if (const unsigned mask = unsigned(_mm256_movemask_epi8(lanesAt(s, lanes, i))))
            if (const qsizetype found = firstCandidate(s, mask, i); found >= 0) return found;
    return scanSse2(s, i);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

template <typename S>
qsizetype scan(const S& s, qsizetype from)
{
#if TOVRIN_FIND_X86
    return kHasAvx2 ? scanAvx2(s, from) : scanSse2(s, from);
#else
    return s.scalar(from);
#endif
}

struct Search {
    const char16_t* t;
    const char16_t* p;
    qsizetype m;
    qsizetype lastStart; // the last place a match can begin
    std::size_t middleBytes;

    bool matchesAt(qsizetype at) const { return std::memcmp(t + at + 1, p + 1, middleBytes) == 0; }

    qsizetype scalar(qsizetype i) const
    {
        for (; i <= lastStart; ++i)
            if (t[i] == p[0] && t[i + m - 1] == p[m - 1] && matchesAt(i)) return i;
        return -1;
    }

#if TOVRIN_FIND_X86
    struct Lanes128 {
        __m128i first, last;
        __m128i operator()(__m128i a, __m128i b) const { return _mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last)); }
    };
    Lanes128 lanes128() const { return {_mm_set1_epi16(short(p[0])), _mm_set1_epi16(short(p[m - 1]))}; }

    struct Lanes256 {
        __m256i first, last;
        __attribute__((target("avx2"))) __m256i operator()(__m256i a, __m256i b) const
        {
            return _mm256_and_si256(_mm256_cmpeq_epi16(a, first), _mm256_cmpeq_epi16(b, last));
        }
    };
    __attribute__((target("avx2"))) Lanes256 lanes256() const
    {
        return {_mm256_set1_epi16(short(p[0])), _mm256_set1_epi16(short(p[m - 1]))};
    }
#endif
};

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

// Search with folded comparisons.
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

    qsizetype scalar(qsizetype i) const
    {
        for (; i <= lastStart; ++i)
            if (first.matches(t[i]) && last.matches(t[i + m - 1]) && matchesAt(i)) return i;
        return -1;
    }

#if TOVRIN_FIND_X86
    // A folded character's lanes: its three values broadcast.
    struct Folded128 {
        __m128i orBits, want, other;
        explicit Folded128(const Folded& f)
            : orBits(_mm_set1_epi16(short(f.orBits))), want(_mm_set1_epi16(short(f.want))), other(_mm_set1_epi16(short(f.other)))
        {
        }
        __m128i operator()(__m128i v) const { return _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, orBits), want), _mm_cmpeq_epi16(v, other)); }
    };
    struct Lanes128 {
        Folded128 first, last;
        __m128i operator()(__m128i a, __m128i b) const { return _mm_and_si128(first(a), last(b)); }
    };
    Lanes128 lanes128() const { return {Folded128(first), Folded128(last)}; }

    struct Folded256 {
        __m256i orBits, want, other;
        __attribute__((target("avx2"))) explicit Folded256(const Folded& f)
            : orBits(_mm256_set1_epi16(short(f.orBits))), want(_mm256_set1_epi16(short(f.want))),
              other(_mm256_set1_epi16(short(f.other)))
        {
        }
        __attribute__((target("avx2"))) __m256i operator()(__m256i v) const
        {
            return _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_or_si256(v, orBits), want), _mm256_cmpeq_epi16(v, other));
        }
    };
    struct Lanes256 {
        Folded256 first, last;
        __attribute__((target("avx2"))) __m256i operator()(__m256i a, __m256i b) const { return _mm256_and_si256(first(a), last(b)); }
    };
    __attribute__((target("avx2"))) Lanes256 lanes256() const { return {Folded256(first), Folded256(last)}; }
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
    return scan(Search{text.utf16(), needle.utf16(), m, n - m, std::size_t(m - 2) * sizeof(char16_t)}, from);
}

qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0) from = std::max<qsizetype>(0, from + n);
    if (m == 0) return from <= n ? from : -1;
    if (from > n - m) return -1;
    return scan(NoCaseSearch{text.utf16(), needle.utf16(), m, n - m, fold(needle.front().unicode()), fold(needle.back().unicode())},
                from);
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
