#include "LineReadings.h"

#include "Cp932.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tovrin::platform {

namespace {

constexpr uint8_t kLight = 1, kMedium = 3, kHeavy = 8;
// A letter's entry: its weight in the low four bits, and what it is.
constexpr uint8_t kWeight = 0x0F, kIdeograph = 0x10, kLetter = 0x20, kForeign = 0x80;
// A CP932 double-byte code that is none.
constexpr uint8_t kNoCode = 0xFF;

bool isLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
int leadIndex(uint8_t b) { return b <= 0x9F ? b - 0x81 : b - 0xE0 + 31; }
bool isAsciiLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool isControl(uint32_t c) { return (c < 0x20 && c != '\t') || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

// The weight of a CP932 double-byte code by where it stands in the code page.
uint8_t codeWeight(unsigned code)
{
    if ((code >= 0x839F && code <= 0x83D6) || (code >= 0x8440 && code <= 0x8491)) return kMedium; // Greek, Cyrillic
    if (code >= 0x81B8 && code <= 0x81FC) return kLight; // signs of sets, logic and music
    if (code >= 0x989F && code <= 0xEAFC) return kLight; // second level
    if ((code >= 0xED40 && code <= 0xEEFC) || (code >= 0xFA40 && code <= 0xFC4B)) return kLight; // IBM kanji
    if (code >= 0xF040 && code <= 0xF9FC) return kHeavy;                                         // user-defined
    return 0;
}

struct Tables {
    std::vector<uint8_t> letters = std::vector<uint8_t>(0x10000, kHeavy); // by UTF-16 unit
    std::vector<uint8_t> codes = std::vector<uint8_t>(60 * 256, kNoCode); // by CP932 code
    std::array<uint8_t, 128> ascii{};
};

const Tables& tables()
{
    static const Tables t = [] {
        Tables t;
        auto range = [&t](uint32_t from, uint32_t to, uint8_t entry) {
            for (uint32_t c = from; c <= to; ++c) t.letters[c] = entry;
        };
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(uint8_t(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t c = cp932::letterOfCode(uchar(lead), uchar(trail));
                if (!c) continue;
                const uint8_t w = codeWeight(lead << 8 | trail);
                t.codes[size_t(leadIndex(uint8_t(lead)) * 256 + trail)] = w;
                // A letter of two codes (an NEC and an IBM one) weighs as the lighter.
                t.letters[c] = std::min<uint8_t>(t.letters[c] & kWeight, w);
            }
        }
        for (uint32_t c = 0; c < 0x80; ++c) {
            t.ascii[c] = isControl(c) ? kHeavy : 0;
            t.letters[c] = isControl(c) ? kHeavy | kForeign : isAsciiLetter(uint8_t(c)) ? kLetter : 0;
        }
        range(0xFF61, 0xFF9F, kLight);            // half-width katakana
        range(0x00A0, 0x00BF, kMedium);           // Latin-1 signs
        range(0x00C0, 0x024F, kMedium | kLetter); // accented Latin
        range(0x1E00, 0x1EFF, kMedium | kLetter);
        range(0x0370, 0x04FF, kMedium | kLetter); // Greek, Cyrillic
        range(0x0080, 0x009F, kHeavy | kForeign); // control codes
        range(0x0250, 0x02AF, kHeavy | kForeign); // IPA
        range(0x0300, 0x036F, kHeavy | kForeign); // combining marks, unless after a letter
        range(0x0530, 0x058F, kHeavy | kForeign); // Armenian
        range(0x0590, 0x05FF, kHeavy | kForeign); // Hebrew
        range(0x0600, 0x06FF, kHeavy | kForeign); // Arabic
        range(0x0700, 0x074F, kHeavy | kForeign); // Syriac
        range(0x0750, 0x077F, kHeavy | kForeign); // Arabic
        range(0x0780, 0x07BF, kHeavy | kForeign); // Thaana
        range(0x07C0, 0x07FF, kHeavy | kForeign); // N'Ko
        range(0x08A0, 0x08FF, kHeavy | kForeign); // Arabic
        range(0xFB1D, 0xFDFF, kHeavy | kForeign); // Hebrew and Arabic forms
        range(0xFE70, 0xFEFE, kHeavy | kForeign);
        range(0x3400, 0x4DBF, kHeavy | kForeign | kIdeograph); // CJK Extension A
        // Where a CP932 letter's second byte is left behind (0x40-0x7E), the UTF-8 reading of
        // its first byte and the letter before is an ideograph or a sign of these blocks.
        for (const auto& [from, to] :
             {std::pair{0x2010u, 0x2BFFu}, {0x3100u, 0x33FFu}, {0x4E00u, 0x9FFFu}, {0xF900u, 0xFAFFu}})
            for (uint32_t c = from; c <= to; ++c) t.letters[c] |= kIdeograph;
        return t;
    }();
    return t;
}

// Walks the UTF-8 letters of `line`, each with its table entry (a combining mark after a letter
// weighs as an accented letter); false when the bytes are no valid UTF-8.
template <typename Letter> bool forEachUtf8Letter(QByteArrayView line, const Tables& t, Letter letter)
{
    const auto* p = reinterpret_cast<const uint8_t*>(line.data());
    const auto* const e = p + line.size();
    bool afterLetter = false;
    auto cont = [](uint8_t b) { return (b & 0xC0) == 0x80; };
    while (p < e) {
        const uint8_t b = *p;
        uint32_t c;
        int n;
        if (b < 0x80) {
            c = b, n = 1;
        } else if (b < 0xC2) {
            return false;
        } else if (b < 0xE0) {
            if (e - p < 2 || !cont(p[1])) return false;
            c = uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F), n = 2;
        } else if (b < 0xF0) {
            if (e - p < 3 || !cont(p[1]) || !cont(p[2])) return false;
            c = uint32_t(b & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F), n = 3;
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return false;
        } else if (b < 0xF5) {
            if (e - p < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3])) return false;
            c = uint32_t(b & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 | uint32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            n = 4;
            if (c < 0x10000 || c > 0x10FFFF) return false;
        } else {
            return false;
        }
        uint8_t entry = c < 0x10000 ? t.letters[c] : kHeavy;
        if (c >= 0x0300 && c <= 0x036F && afterLetter) entry = kMedium | kLetter;
        afterLetter = entry & kLetter;
        letter(c, entry);
        p += n;
    }
    return true;
}

// The table entry of the UTF-8 letter of `line` whose last byte is at `end`, a line of valid UTF-8.
uint8_t utf8LetterEndingAt(QByteArrayView line, qsizetype end, const Tables& t)
{
    const auto* const d = reinterpret_cast<const uint8_t*>(line.data());
    qsizetype s = end;
    while (s > 0 && end - s < 3 && (d[s] & 0xC0) == 0x80) --s;
    if (end - s != 2 || (d[s] & 0xF0) != 0xE0) return 0; // no letter of three bytes: no ideograph
    return t.letters[uint32_t(d[s] & 0x0F) << 12 | uint32_t(d[s + 1] & 0x3F) << 6 | (d[s + 2] & 0x3F)];
}

// Walks the CP932 reading of `line`, adding up its weight; false when the bytes are no valid CP932.
// A lone half-width katakana between two double-byte letters (the middle of a UTF-8 letter, as
// "蜀ｷ蟐" reads "冷媒") weighs as a shape. With `utf8Weight` (the line is valid UTF-8), a letter
// whose second byte of 0x40-0x7E stands right after an ideograph or sign of the UTF-8 reading adds
// a shape to it.
bool weighCp932(QByteArrayView line, const Tables& t, int& weight, int* utf8Weight = nullptr)
{
    const auto* const start = reinterpret_cast<const uint8_t*>(line.data());
    const auto* p = start;
    const auto* const e = p + line.size();
    bool afterKana = false, afterLetter = false;
    // The half-width katakana right before, when one stands alone after a double-byte letter.
    enum { None, Double, DoubleKana } before = None;
    int w = 0;
    while (p < e) {
        const uint8_t b = *p;
        if (b < 0x80) {
            const bool letter = isAsciiLetter(b);
            w += t.ascii[b] + (afterKana && letter ? kHeavy : 0);
            afterKana = false, afterLetter = letter, before = None;
            ++p;
        } else if (b >= 0xA1 && b <= 0xDF) {
            w += kLight + (afterLetter ? kHeavy : 0);
            afterKana = true, afterLetter = false, before = before == Double ? DoubleKana : None;
            ++p;
        } else {
            if (!isLead(b) || e - p < 2) return false;
            const uint8_t entry = t.codes[size_t(leadIndex(b) * 256 + p[1])];
            if (entry == kNoCode) return false;
            w += entry + (before == DoubleKana ? kHeavy : 0);
            if (utf8Weight && p[1] >= 0x40 && p[1] <= 0x7E && (utf8LetterEndingAt(line, p - start, t) & kIdeograph))
                *utf8Weight += kHeavy;
            afterKana = afterLetter = false, before = Double;
            p += 2;
        }
    }
    weight = w;
    return true;
}

bool cp932Valid(QByteArrayView line, const Tables& t)
{
    int unused = 0;
    return weighCp932(line, t, unused);
}

} // namespace

LineReadings weighReadings(QByteArrayView line)
{
    const Tables& t = tables();
    LineReadings r;
    int w = 0;
    r.utf8 = forEachUtf8Letter(line, t, [&w](uint32_t, uint8_t entry) { w += entry & kWeight; });
    if (!r.utf8) {
        r.cp932 = cp932Valid(line, t);
        return r;
    }
    r.cp932 = weighCp932(line, t, r.cp932Weight, &w);
    r.utf8Weight = w;
    return r;
}

bool foreignOnlyInUtf8(QByteArrayView line)
{
    const Tables& t = tables();
    bool foreign = false, control = false;
    forEachUtf8Letter(line, t, [&](uint32_t c, uint8_t entry) {
        foreign |= (entry & kForeign) != 0;
        control |= c < 0x80 && t.ascii[c] != 0;
    });
    // A control code reads alike in both sets.
    return foreign && !control && cp932Valid(line, t);
}

} // namespace tovrin::platform
