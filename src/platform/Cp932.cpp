#include "Cp932.h"

#include "Letters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TOVRIN_CP932_SSE2 1
#endif

namespace tovrin::platform::cp932 {

namespace {
#include "Cp932Table.inc"

constexpr char16_t kUnmapped = u'\u30FB';

// Characters that Linux and Mac desktops type in place of the Windows forms (the JIS mapping of
// the same codes): each is written as the code of its Windows twin, which decodes to the Windows
// form.
constexpr uint16_t kJisForms[][2] = {
    {0x301C, 0x8160}, // 〜 WAVE DASH, as ～
    {0x2016, 0x8161}, // ‖ DOUBLE VERTICAL LINE, as ∥
    {0x2212, 0x817C}, // − MINUS SIGN, as －
    {0x00A2, 0x8191}, // ¢, as ￠
    {0x00A3, 0x8192}, // £, as ￡
    {0x00AC, 0x81CA}, // ¬, as ￢
    {0x2014, 0x815C}, // — EM DASH, as ―
};

bool isLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

char16_t decodeSingle(uint8_t b)
{
    if (b < 0x80) return char16_t(b);
    if (b == 0x80) return u'\u0080';
    if (b == 0xA0) return u'\uF8F0';
    if (b >= 0xA1 && b <= 0xDF) return char16_t(0xFF61 + (b - 0xA1));
    if (b >= 0xFD) return char16_t(0xF8F1 + (b - 0xFD));
    return u'?';
}

// Every double-byte code of a lead byte (0x81-0x9F, 0xE0-0xFC) and any second byte, as a flat
// table built once from the sorted list: unmapped codes hold kUnmapped.
int leadIndex(uint8_t b) { return b <= 0x9F ? b - 0x81 : b - 0xE0 + 31; }

const char16_t* doubleTable()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(60 * 256, kUnmapped);
        for (const auto& e : kCp932Decode)
            t[size_t(leadIndex(uint8_t(e[0] >> 8)) * 256 + (e[0] & 0xFF))] = char16_t(e[1]);
        return t;
    }();
    return table.data();
}

// Every UTF-16 unit to its code (-1: none), built once.
const int32_t* encodeTable()
{
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> t(0x10000, -1);
        for (const auto& e : kCp932Encode) t[e[0]] = e[1];
        for (const auto& e : kJisForms) t[e[0]] = e[1];
        for (int c = 0; c < 0x80; ++c) t[size_t(c)] = c;
        t[0x0080] = 0x80;
        t[0xF8F0] = 0xA0;
        for (int c = 0xF8F1; c <= 0xF8F3; ++c) t[size_t(c)] = 0xFD + (c - 0xF8F1);
        for (int c = 0xFF61; c <= 0xFF9F; ++c) t[size_t(c)] = 0xA1 + (c - 0xFF61);
        return t;
    }();
    return table.data();
}

int encodeChar(char16_t c) { return encodeTable()[c]; }
} // namespace

char16_t letterOfCode(unsigned char lead, unsigned char trail)
{
    if (!isLead(lead) || !isTrail(trail)) return 0;
    const char16_t c = doubleTable()[leadIndex(lead) * 256 + trail];
    return c == kUnmapped && !(lead == 0x81 && trail == 0x45) ? 0 : c;
}

QString decode(const QByteArray& bytes)
{
    const char16_t* table = doubleTable();
    const auto n = bytes.size();
    QString out(n, Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(out.data());
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = in[i];
        if (b < 0x80) {
            o[w++] = char16_t(b);
        } else if (isLead(b)) {
            if (i + 1 < n && isTrail(in[i + 1])) {
                o[w++] = table[leadIndex(b) * 256 + in[i + 1]];
                ++i;
            } else {
                o[w++] = u'?';
            }
        } else {
            o[w++] = decodeSingle(b);
        }
    }
    out.truncate(w);
    return out;
}

namespace {

// One character the vector loops leave to the table: anything from 0x80 on, and an LF that is to
// get its CR.
template <bool CrBeforeLoneLf> inline char* putChar(const char16_t* s, qsizetype i, char* o, const int32_t* table)
{
    const char16_t c = s[i];
    if (c < 0x80) {
        if (CrBeforeLoneLf && c == u'\n' && (i == 0 || s[i - 1] != u'\r')) *o++ = '\r';
        *o++ = char(c);
        return o;
    }
    const int code = table[c];
    if (code < 0) {
        *o++ = '?';
    } else if (code > 0xFF) {
        *o++ = char(code >> 8);
        *o++ = char(code & 0xFF);
    } else {
        *o++ = char(code);
    }
    return o;
}

// Plain ASCII maps to itself: runs of it are packed many characters at a time, the rest goes
// through the table. No character takes more than two bytes (an LF with its CR included), so
// a vector store at the write position stays within the 2 * n bytes of room while characters
// remain for it.
template <bool CrBeforeLoneLf> struct Encoder {
    const char16_t* s;
    qsizetype n;
    const int32_t* table;

    static bool special(char16_t c) { return c >= 0x80 || (CrBeforeLoneLf && c == u'\n'); }

    // From a character the vector loops leave, on to the next that they can take.
    qsizetype slowRun(qsizetype i, char*& o) const
    {
        do o = putChar<CrBeforeLoneLf>(s, i, o, table);
        while (++i < n && special(s[i]));
        return i;
    }

    char* scalar(qsizetype i, char* o) const
    {
        for (; i < n; ++i) o = putChar<CrBeforeLoneLf>(s, i, o, table);
        return o;
    }

#if TOVRIN_CP932_SSE2
    // Lanes of 0xFFFF for the characters packed as they are.
    static __m128i asIs(__m128i v)
    {
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
        if (!CrBeforeLoneLf) return ascii;
        return _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\n')), ascii);
    }

    char* sse2(qsizetype i, char* o) const
    {
        while (i + 16 <= n) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
            const unsigned stop = ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(asIs(a), asIs(b)))) & 0xFFFFu;
            if (!stop) {
                i += 16;
                o += 16;
                continue;
            }
            const int k = __builtin_ctz(stop);
            o += k;
            i = slowRun(i + k, o);
        }
        return scalar(i, o);
    }
#endif

    char* run(char* o, bool vector) const
    {
#if TOVRIN_CP932_SSE2
        if (vector) return sse2(0, o);
#endif
        return scalar(0, o);
    }
};

} // namespace

namespace {
qsizetype encodeWith(QStringView text, char* out, bool crBeforeLoneLf, bool vector)
{
    const auto* s = reinterpret_cast<const char16_t*>(text.utf16());
    const int32_t* table = encodeTable();
    char* end = crBeforeLoneLf ? Encoder<true>{s, text.size(), table}.run(out, vector)
                               : Encoder<false>{s, text.size(), table}.run(out, vector);
    return end - out;
}
} // namespace

qsizetype encodeInto(QStringView text, char* out, bool crBeforeLoneLf)
{
    return encodeWith(text, out, crBeforeLoneLf, true);
}

qsizetype plain::encodeInto(QStringView text, char* out, bool crBeforeLoneLf)
{
    return encodeWith(text, out, crBeforeLoneLf, false);
}

QByteArray encode(const QString& text)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    out.truncate(encodeInto(text, out.data()));
    return out;
}

bool canEncode(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return encodeChar(c.unicode()) >= 0; });
}

bool decodesAsIs(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return encodeChar(c.unicode()) >= 0 && std::none_of(std::begin(kJisForms), std::end(kJisForms),
                                                            [c](const auto& e) { return e[0] == c.unicode(); });
    });
}

QChar windowsForm(QChar c)
{
    if (c.unicode() < 0xA2) return c;
    // Each JIS form with the character its code decodes to.
    static const auto twins = [] {
        std::array<std::pair<char16_t, QChar>, std::size(kJisForms)> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const char code[] = {char(kJisForms[i][1] >> 8), char(kJisForms[i][1] & 0xFF)};
            t[i] = {char16_t(kJisForms[i][0]), decode(QByteArray(code, 2)).at(0)};
        }
        return t;
    }();
    for (const auto& [jis, twin] : twins)
        if (jis == c.unicode()) return twin;
    return c;
}

QString windowsForms(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) c = windowsForm(c);
    return out;
}

void forEachLine(QStringView text, const std::function<bool(QStringView)>& line)
{
    qsizetype start = 0;
    const auto n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (!line(text.mid(start, i - start))) return;
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < n) line(text.mid(start));
}

std::optional<QStringView> nextLine(QStringView text, qsizetype& pos)
{
    const qsizetype n = text.size();
    if (pos >= n) return std::nullopt;
    qsizetype i = pos;
    while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) ++i;
    const QStringView line = text.sliced(pos, i - pos);
    if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    pos = i + 1;
    return line;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    forEachLine(text, [&lines](QStringView l) {
        lines.append(l.toString());
        return true;
    });
    return lines;
}

QString withCharacterReferences(const QString& text)
{
    if (canEncode(text)) return text;
    checkWholeLetters(text);
    QString out;
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (c.unicode() < 0x80 || canEncode(QString(c))) {
            out += c;
        } else {
            out += QStringLiteral("&#%1;").arg(c.unicode());
        }
    }
    return out;
}

} // namespace tovrin::platform::cp932
