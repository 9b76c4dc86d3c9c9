#include "shared/TextFind.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TOVRIN_FIND_SSE2 1
#endif

namespace tovrin::shared {

namespace {

// The first candidate of a bit mask (two bits a character, from place `i`) that the search's
// matchesAt() takes, or -1.
template <typename S> inline qsizetype firstCandidate(const S& search, unsigned mask, qsizetype i)
{
    while (mask) {
        const int bit = __builtin_ctz(mask);
        if (search.matchesAt(i + bit / 2)) return i + bit / 2;
        mask &= ~(3u << bit);
    }
    return -1;
}

#if TOVRIN_FIND_SSE2
// The vector scan of both searches. A search gives its text `t`, needle size `m`, `lastStart`,
// matchesAt() and scalar(), and the lanes where a match may begin among 8 places (lanes128(),
// from the characters at those places and at the places m - 1 on).
template <typename S> qsizetype scanSse2(const S& s, qsizetype i)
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
#endif

template <typename S> qsizetype scan(const S& s, qsizetype from, bool vector)
{
#if TOVRIN_FIND_SSE2
    if (vector) return scanSse2(s, from);
#endif
    return s.scalar(from);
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

#if TOVRIN_FIND_SSE2
    struct Lanes128 {
        __m128i first, last;
        __m128i operator()(__m128i a, __m128i b) const
        {
            return _mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last));
        }
    };
    Lanes128 lanes128() const { return {_mm_set1_epi16(short(p[0])), _mm_set1_epi16(short(p[m - 1]))}; }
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

#if TOVRIN_FIND_SSE2
    // A folded character's lanes: its three values broadcast.
    struct Folded128 {
        __m128i orBits, want, other;
        explicit Folded128(const Folded& f)
            : orBits(_mm_set1_epi16(short(f.orBits))), want(_mm_set1_epi16(short(f.want))),
              other(_mm_set1_epi16(short(f.other)))
        {
        }
        __m128i operator()(__m128i v) const
        {
            return _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, orBits), want), _mm_cmpeq_epi16(v, other));
        }
    };
    struct Lanes128 {
        Folded128 first, last;
        __m128i operator()(__m128i a, __m128i b) const { return _mm_and_si128(first(a), last(b)); }
    };
    Lanes128 lanes128() const { return {Folded128(first), Folded128(last)}; }
#endif
};

qsizetype findIn(QStringView text, QStringView needle, qsizetype from, bool vector)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0) from = std::max<qsizetype>(0, from + n);
    if (m == 0) return from <= n ? from : -1;
    if (m == 1) return text.indexOf(needle.front(), from);
    if (from > n - m) return -1;
    return scan(Search{text.utf16(), needle.utf16(), m, n - m, std::size_t(m - 2) * sizeof(char16_t)}, from, vector);
}

qsizetype findNoCaseIn(QStringView text, QStringView needle, qsizetype from, bool vector)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0) from = std::max<qsizetype>(0, from + n);
    if (m == 0) return from <= n ? from : -1;
    if (from > n - m) return -1;
    return scan(NoCaseSearch{text.utf16(), needle.utf16(), m, n - m, fold(needle.front().unicode()),
                             fold(needle.back().unicode())},
                from, vector);
}

#if TOVRIN_FIND_SSE2
// Lanes of `v` within [lo, lo + span]: v - lo, wrapped, is at most span, so nothing is left of it
// after subtracting span with saturation. Stops at a hit or leaves fewer than 8 units.
qsizetype unitInSse2(const char16_t* t, qsizetype n, qsizetype i, char16_t lo, char16_t span)
{
    const __m128i low = _mm_set1_epi16(short(lo));
    const __m128i width = _mm_set1_epi16(short(span));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i)), low);
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, width), _mm_setzero_si128())));
        if (mask) return i + __builtin_ctz(mask) / 2;
    }
    return i;
}
#endif

qsizetype findUnitInRange(QStringView text, char16_t lo, char16_t hi, qsizetype from, bool vector)
{
    const qsizetype n = text.size();
    if (from < 0) from = std::max<qsizetype>(0, from + n);
    if (hi < lo) return -1;
    const char16_t* t = text.utf16();
    const char16_t span = hi - lo;
    qsizetype i = from;
#if TOVRIN_FIND_SSE2
    if (vector) i = unitInSse2(t, n, i, lo, span);
#endif
    for (; i < n; ++i)
        if (char16_t(t[i] - lo) <= span) return i;
    return -1;
}

} // namespace

qsizetype find(QStringView text, QStringView needle, qsizetype from) { return findIn(text, needle, from, true); }
qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from)
{
    return findNoCaseIn(text, needle, from, true);
}
qsizetype findUnitIn(QStringView text, char16_t lo, char16_t hi, qsizetype from)
{
    return findUnitInRange(text, lo, hi, from, true);
}

namespace plain {
qsizetype find(QStringView text, QStringView needle, qsizetype from) { return findIn(text, needle, from, false); }
qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from)
{
    return findNoCaseIn(text, needle, from, false);
}
qsizetype findUnitIn(QStringView text, char16_t lo, char16_t hi, qsizetype from)
{
    return findUnitInRange(text, lo, hi, from, false);
}
} // namespace plain

qsizetype MarkFinder::find(qsizetype from)
{
    if (m_from >= 0 && from >= m_from && (m_at < 0 || from <= m_at)) return m_at;
    if (m_from >= 0 && from < m_from) {
        // Only the stretch before the known one needs looking at.
        const qsizetype upto = std::min(m_text.size(), m_from + m_mark.size() - 1);
        const qsizetype q = QStringView(m_text).left(upto).indexOf(m_mark, from);
        m_from = from;
        if (q >= 0) m_at = q;
        return m_at;
    }
    m_from = from;
    m_at = m_text.indexOf(m_mark, from);
    return m_at;
}

void MarkFinder::removed(qsizetype at)
{
    const qsizetype len = m_mark.size();
    if (m_from < 0) return;
    if (at < m_from) {
        --m_from;
        if (m_at >= 0) --m_at;
        return;
    }
    if (m_at >= 0 && at >= m_at + len) return;
    if (m_at >= 0 && at >= m_at) {
        m_from = -1; // the mark found was cut
        return;
    }
    if (m_at >= 0) --m_at;
    // A mark the removal made starts just before `at`.
    const qsizetype upto = std::min(m_text.size(), at + len - 1);
    const qsizetype q = QStringView(m_text).left(upto).indexOf(m_mark, std::max(m_from, at - len + 1));
    if (q >= 0 && (m_at < 0 || q < m_at)) m_at = q;
}

} // namespace tovrin::shared
