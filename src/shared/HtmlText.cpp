/*
 * Turns pieces of HTML into the text they show. fragmentText cuts tags, comments and declarations
 * in one scan, then hands what is left to decodeCharacterReferences. That function copies text up
 * to each "&" and lets takeReference append what a numeric or named reference gives. Named
 * references are found by binary search in kNamed, the table included from HtmlEntities.inc, which
 * lower_bound needs sorted by name. Numeric codes pass through appendCode, and
 * namedReferenceLetters uses the same named lookup for one name.
 */
#include "shared/HtmlText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace tovrin::shared {

namespace {

// One named reference: its name as written after "&" (";" included where the table writes one),
// and the letters it gives as the first `size` UTF-16 units of `units`.
struct NamedReference {
    const char* name;
    std::array<char16_t, 2> units;
    int size;
};

constexpr NamedReference kNamed[] = {
#include "shared/HtmlEntities.inc"
};
// Longest run of letters and digits read as a name; the name buffers are two longer, leaving room
// for the ";".
constexpr qsizetype kLongestName = 32;

// What browsers read for the references of 128 to 159: the letters of windows-1252 there.
constexpr std::array<char16_t, 32> kC1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const NamedReference* findNamed(std::string_view name)
{
    const auto* end = std::end(kNamed);
    // Compares with std::string_view's byte order, so kNamed must be sorted in that same order or
    // names are missed.
    const auto* it = std::lower_bound(std::begin(kNamed), end, name, [](const NamedReference& r, std::string_view n) {
        return std::string_view(r.name) < n;
    });
    return it != end && std::string_view(it->name) == name ? it : nullptr;
}

bool isAsciiAlnum(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

void appendCode(QString& out, char32_t code)
{
    // Zero, surrogates and codes past U+10FFFF all give U+FFFD; 128 to 159 are looked up in kC1,
    // so "&#128;" gives kC1[0].
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    else if (code >= 0x80 && code <= 0x9F) code = kC1[code - 0x80];
    if (code == 0xA0) code = u' ';
    // A code above U+FFFF is written as a surrogate pair.
    if (code > 0xFFFF) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(char16_t(code));
    }
}

// The reference at `at` (a "&") appended to `out`; the number of characters it took, 0 for none.
qsizetype takeReference(QStringView t, qsizetype at, QString& out)
{
    qsizetype i = at + 1;
    const qsizetype n = t.size();
    if (i < n && t[i] == u'#') {
        ++i;
        const bool hex = i < n && (t[i] == u'x' || t[i] == u'X');
        if (hex) ++i;
        const qsizetype digits = i;
        char32_t code = 0;
        for (; i < n; ++i) {
            const char16_t u = t[i].unicode();
            int d = -1;
            if (u >= u'0' && u <= u'9') d = u - u'0';
            else if (hex && u >= u'a' && u <= u'f') d = u - u'a' + 10;
            else if (hex && u >= u'A' && u <= u'F') d = u - u'A' + 10;
            if (d < 0) break;
            // Clamping keeps a long run of digits from overflowing: "&#99999999999;" stays at
            // 0x110000, which appendCode turns into U+FFFD.
            code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(d), 0x110000);
        }
        // "&#" or "&#x" with no digit behind it is no reference; 0 leaves the "&" as text.
        if (i == digits) return 0;
        if (i < n && t[i] == u';') ++i;
        appendCode(out, code);
        return i - at;
    }
    qsizetype run = 0;
    while (i + run < n && run < kLongestName && isAsciiAlnum(t[i + run].unicode())) ++run;
    if (run == 0) return 0;
    char name[kLongestName + 2];
    for (qsizetype k = 0; k < run; ++k) name[k] = char(t[i + k].unicode());
    // The longest name that matches: the whole run with its ";", else an old name without one.
    const NamedReference* found = nullptr;
    qsizetype taken = 0;
    // Example: "&copyx" has no ";", so the run "copyx" is tried and then shorter prefixes; "copy"
    // matches, 5 characters are taken and the "x" stays as text.
    if (i + run < n && t[i + run] == u';') {
        name[run] = ';';
        if ((found = findNamed(std::string_view(name, size_t(run + 1))))) taken = run + 1;
    }
    for (qsizetype len = run; !found && len > 0; --len)
        if ((found = findNamed(std::string_view(name, size_t(len))))) taken = len;
    if (!found) return 0;
    if (found->size == 1 && found->units[0] == 0xA0) out += u' ';
    else out += QStringView(found->units.data(), found->size);
    // One more for the "&".
    return 1 + taken;
}

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

} // namespace

QString decodeCharacterReferences(QStringView text)
{
    qsizetype at = text.indexOf(u'&');
    if (at < 0) return text.toString();
    QString out;
    out.reserve(text.size());
    out += text.first(at);
    for (qsizetype i = at; i < text.size();) {
        if (text[i] == u'&') {
            if (const qsizetype took = takeReference(text, i, out)) {
                i += took;
                continue;
            }
        }
        // A "&" that begins no reference, and every other character, is copied as it is.
        out += text[i++];
    }
    return out;
}

QString decodeCharacterReferences(const QString& text)
{
    if (!text.contains(u'&')) return text;
    return decodeCharacterReferences(QStringView(text));
}

QString namedReferenceLetters(QStringView name)
{
    // A name longer than kLongestName letters plus its ";" cannot be in the table or fit the
    // buffer.
    if (name.isEmpty() || name.size() > kLongestName + 1) return {};
    char ascii[kLongestName + 2];
    for (qsizetype k = 0; k < name.size(); ++k) {
        const char16_t u = name[k].unicode();
        // Only ASCII letters and digits are allowed, with ";" only as the last character; anything
        // else gives an empty result.
        if (!isAsciiAlnum(u) && !(u == u';' && k == name.size() - 1)) return {};
        ascii[k] = char(u);
    }
    const NamedReference* found = findNamed(std::string_view(ascii, size_t(name.size())));
    // Unlike decoding, a no-break space is returned as U+00A0 here.
    return found ? QString(reinterpret_cast<const QChar*>(found->units.data()), found->size) : QString();
}

QString fragmentText(QStringView html)
{
    QString cut;
    cut.reserve(html.size());
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = html[i];
        const QChar next = i + 1 < n ? html[i + 1] : QChar();
        // Only a "<" followed by a letter, "/", "!" or "?" starts markup, so "a < b" is kept as
        // text.
        if (c != u'<' || !(isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?')) {
            cut += c;
            ++i;
            continue;
        }
        qsizetype end = -1;
        // A comment runs to its "-->"; when that is never found, end stays -1 and the rest of the
        // fragment is dropped.
        if (html.sliced(i).startsWith(u"<!--")) {
            end = html.indexOf(u"-->", i + 4);
            if (end >= 0) end += 3;
        } else if (next == u'/' && !(i + 2 < n && isAsciiLetter(html[i + 2]))) {
            // "</" without a name: "</>" goes, anything else is a comment to its ">".
            end = html.indexOf(u'>', i);
            if (end >= 0) ++end;
        } else {
            // A tag to its ">", past quoted values.
            QChar quote;
            for (qsizetype k = i + 1; k < n; ++k) {
                const QChar d = html[k];
                if (!quote.isNull()) {
                    if (d == quote) quote = QChar();
                } else if ((d == u'"' || d == u'\'') && k > i + 1 && (html[k - 1] == u'=' || html[k - 1].isSpace())) {
                    quote = d;
                } else if (d == u'>') {
                    end = k + 1;
                    break;
                }
            }
        }
        if (end < 0) break; // the fragment ends inside the tag
        i = end;
    }
    // Decoding comes after the cut, so "&lt;b&gt;" shows as the text "<b>" and is never cut as a
    // tag.
    return decodeCharacterReferences(cut);
}

} // namespace tovrin::shared
