#include "platform/PageText.h"

#include "platform/Cp932.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "platform/RawText.h"
#include "platform/Utf8Check.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace tovrin::platform {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool isLabelChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':';
}

// Where `word` (lower case) starts in `text` at or after `from`, ASCII letters in either case;
// -1 for none.
qsizetype findNoCase(QByteArrayView text, QByteArrayView word, qsizetype from)
{
    const qsizetype n = word.size();
    for (qsizetype i = from; i + n <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < n && lowerAscii(text[i + k]) == word[k]) ++k;
        if (k == n) return i;
    }
    return -1;
}

// The label after "charset" at `at` in a content type: blanks, "=", blanks, an optional quote.
std::optional<PageHead::Label> labelAfter(QByteArrayView bytes, qsizetype at, qsizetype end)
{
    qsizetype i = at;
    const auto blanks = [&] {
        while (i < end && isBlank(bytes[i])) ++i;
    };
    blanks();
    if (i >= end || bytes[i] != '=') return std::nullopt;
    ++i;
    blanks();
    if (i < end && (bytes[i] == '"' || bytes[i] == '\'')) ++i;
    const qsizetype start = i;
    while (i < end && isLabelChar(bytes[i])) ++i;
    if (i == start) return std::nullopt;
    return PageHead::Label{start, i - start};
}

// The label a value holds: its label characters after leading blanks.
std::optional<PageHead::Label> labelOfValue(QByteArrayView bytes, qsizetype at, qsizetype end)
{
    while (at < end && isBlank(bytes[at])) ++at;
    qsizetype i = at;
    while (i < end && isLabelChar(bytes[i])) ++i;
    if (i == at) return std::nullopt;
    return PageHead::Label{at, i - at};
}

// Whether `name` is `word` (lower case), ASCII letters in either case.
bool isNamed(QByteArrayView name, QByteArrayView word)
{
    if (name.size() != word.size()) return false;
    for (qsizetype k = 0; k < name.size(); ++k)
        if (lowerAscii(name[k]) != word[k]) return false;
    return true;
}

// An attribute's name and value where they stand in the page: nothing is copied, so that a tag
// of millions of attributes costs no more than its bytes.
struct Attribute {
    QByteArrayView name;
    qsizetype valueAt = 0;
    qsizetype valueSize = 0;
};

// The attributes of a tag from `i` (after its name) to its ">", values quoted or not; `i` ends
// past the ">". False when the bytes end first. Without `out` they are only passed over.
bool readAttributes(QByteArrayView b, qsizetype& i, std::vector<Attribute>* out)
{
    const qsizetype n = b.size();
    for (;;) {
        while (i < n && (isBlank(b[i]) || b[i] == '/')) ++i;
        if (i >= n) return false;
        if (b[i] == '>') {
            ++i;
            return true;
        }
        Attribute a;
        const qsizetype nameStart = i;
        while (i < n && !isBlank(b[i]) && b[i] != '>' && b[i] != '/' && (b[i] != '=' || i == nameStart)) ++i;
        a.name = b.sliced(nameStart, i - nameStart);
        qsizetype j = i;
        while (j < n && isBlank(b[j])) ++j;
        if (j < n && b[j] == '=') {
            ++j;
            while (j < n && isBlank(b[j])) ++j;
            if (j >= n) return false;
            if (b[j] == '"' || b[j] == '\'') {
                const qsizetype close = b.indexOf(b[j], j + 1);
                if (close < 0) return false;
                a.valueAt = j + 1;
                a.valueSize = close - j - 1;
                i = close + 1;
            } else {
                a.valueAt = j;
                while (j < n && !isBlank(b[j]) && b[j] != '>') ++j;
                a.valueSize = j - a.valueAt;
                i = j;
            }
        }
        if (i >= n) return false;
        if (out) out->push_back(a);
    }
}

// A tag's name from `i`, where it stands; `i` ends past it.
QByteArrayView tagName(QByteArrayView b, qsizetype& i)
{
    const qsizetype start = i;
    while (i < b.size() && !isBlank(b[i]) && b[i] != '>' && b[i] != '/') ++i;
    return b.sliced(start, i - start);
}

// The raw-text element of a tag name in any case; nullptr for any other element.
const RawTextElement* rawTextOf(QByteArrayView name)
{
    for (const RawTextElement& e : kRawTextElements)
        if (isNamed(name, QByteArrayView(e.name.data(), qsizetype(e.name.size())))) return &e;
    return nullptr;
}
// Elements that belong in a head; any other starts the body.
bool belongsInHead(QByteArrayView name)
{
    static const std::array<const char*, 14> names{"html",     "head",    "meta",     "link",     "title",
                                                   "script",   "style",   "base",     "noscript", "template",
                                                   "basefont", "bgsound", "noframes", "command"};
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return isNamed(name, n); });
}

// The labels a meta element or an XML declaration declares.
void takeLabels(QByteArrayView b, const std::vector<Attribute>& attributes, bool xml, std::vector<PageHead::Label>& out)
{
    for (const Attribute& a : attributes) {
        const qsizetype end = a.valueAt + a.valueSize;
        if ((xml && isNamed(a.name, "encoding")) || (!xml && isNamed(a.name, "charset"))) {
            if (const auto l = labelOfValue(b, a.valueAt, end)) out.push_back(*l);
        } else if (!xml && isNamed(a.name, "content")) {
            const qsizetype c = findNoCase(b.first(end), "charset", a.valueAt);
            if (c >= 0)
                if (const auto l = labelAfter(b, c + 7, end)) out.push_back(*l);
        }
    }
}

// EUC-JP bytes as text: JIS X 0208 and the half-width katakana through the Shift-JIS bytes of
// the same characters (so that they read as code page 932 reads them), JIS X 0212 through Qt's
// EUC-JP codec; what is neither becomes "?".
QString decodeEucJp(QByteArrayView in)
{
    QString out;
    QByteArray sjis;
    sjis.reserve(in.size());
    std::optional<QStringDecoder> x0212;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const auto b = uchar(in[i]);
        if (b < 0x80) {
            sjis += char(b);
        } else if (b == 0x8E && i + 1 < in.size() && uchar(in[i + 1]) >= 0xA1 && uchar(in[i + 1]) <= 0xDF) {
            sjis += in[++i];
        } else if (b == 0x8F && i + 2 < in.size() && uchar(in[i + 1]) >= 0xA1 && uchar(in[i + 1]) <= 0xFE &&
                   uchar(in[i + 2]) >= 0xA1 && uchar(in[i + 2]) <= 0xFE) {
            if (!x0212) x0212.emplace("EUC-JP");
            const QString letter = x0212->isValid() ? x0212->decode(in.sliced(i, 3)) : QString();
            i += 2;
            if (letter.isEmpty() || letter.contains(QChar::ReplacementCharacter)) {
                sjis += '?';
                continue;
            }
            out += cp932::decode(sjis);
            sjis.clear();
            out += letter;
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < in.size() && uchar(in[i + 1]) >= 0xA1 &&
                   uchar(in[i + 1]) <= 0xFE) {
            const int j1 = b - 0x80;
            const int j2 = uchar(in[++i]) - 0x80;
            const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
            const int s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
            sjis += char(s1);
            sjis += char(s2);
        } else {
            sjis += '?';
        }
    }
    out += cp932::decode(sjis);
    return out;
}

// The set the head's first label that names one declares: a declaration of UTF-16 means UTF-8
// and one of x-user-defined windows-1252, as browsers read a page's own declaration.
std::optional<PageCharset> firstKnown(QByteArrayView page, const PageHead& head)
{
    for (const auto& l : head.labels)
        if (const auto cs = pageCharsetNamed(page.sliced(l.at, l.size))) {
            if (*cs == PageCharset::Utf16Le || *cs == PageCharset::Utf16Be) return PageCharset::Utf8;
            if (*cs == PageCharset::XUserDefined) return PageCharset::Windows1252;
            return cs;
        }
    return std::nullopt;
}

// The set a byte order mark names, with the mark's size.
std::optional<std::pair<PageCharset, qsizetype>> markedCharset(QByteArrayView head)
{
    if (head.startsWith(QByteArrayView(kUtf8Mark))) return std::pair{PageCharset::Utf8, qsizetype(3)};
    if (head.startsWith(QByteArrayView("\xFF\xFE"))) return std::pair{PageCharset::Utf16Le, qsizetype(2)};
    if (head.startsWith(QByteArrayView("\xFE\xFF"))) return std::pair{PageCharset::Utf16Be, qsizetype(2)};
    return std::nullopt;
}

struct CharsetEntry {
    PageCharset charset;
    const char* name;      // the encoding standard's
    const char* converter; // the converter's name of the same table; null for one decoded here
    std::vector<const char*> labels;
};

// The encoding standard's label table (with three more labels of Shift_JIS and two of EUC-JP
// that pages of Japanese servers write).
const std::vector<CharsetEntry>& charsetTable()
{
    using C = PageCharset;
    static const std::vector<CharsetEntry> table{
        {C::Utf8,
         "UTF-8",
         nullptr,
         {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"}},
        {C::Ibm866, "IBM866", "IBM866", {"866", "cp866", "csibm866", "ibm866"}},
        {C::Iso8859_2,
         "ISO-8859-2",
         "ISO-8859-2",
         {"csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2", "iso_8859-2:1987", "l2",
          "latin2"}},
        {C::Iso8859_3,
         "ISO-8859-3",
         "ISO-8859-3",
         {"csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3", "iso_8859-3:1988", "l3",
          "latin3"}},
        {C::Iso8859_4,
         "ISO-8859-4",
         "ISO-8859-4",
         {"csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4", "iso_8859-4:1988", "l4",
          "latin4"}},
        {C::Iso8859_5,
         "ISO-8859-5",
         "ISO-8859-5",
         {"csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595", "iso_8859-5",
          "iso_8859-5:1988"}},
        {C::Iso8859_6,
         "ISO-8859-6",
         "ISO-8859-6",
         {"arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114", "iso-8859-6",
          "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596", "iso_8859-6", "iso_8859-6:1987"}},
        {C::Iso8859_7,
         "ISO-8859-7",
         "ISO-8859-7",
         {"csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126", "iso8859-7",
          "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"}},
        {C::Iso8859_8,
         "ISO-8859-8",
         "ISO-8859-8",
         {"csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138", "iso8859-8",
          "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual"}},
        {C::Iso8859_8I, "ISO-8859-8-I", "ISO-8859-8", {"csiso88598i", "iso-8859-8-i", "logical"}},
        {C::Iso8859_10,
         "ISO-8859-10",
         "ISO-8859-10",
         {"csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10", "iso885910", "l6", "latin6"}},
        {C::Iso8859_13, "ISO-8859-13", "ISO-8859-13", {"iso-8859-13", "iso8859-13", "iso885913"}},
        {C::Iso8859_14, "ISO-8859-14", "ISO-8859-14", {"iso-8859-14", "iso8859-14", "iso885914"}},
        {C::Iso8859_15,
         "ISO-8859-15",
         "ISO-8859-15",
         {"csisolatin9", "iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9"}},
        {C::Iso8859_16, "ISO-8859-16", "ISO-8859-16", {"iso-8859-16"}},
        {C::Koi8R, "KOI8-R", "KOI8-R", {"cskoi8r", "koi", "koi8", "koi8-r", "koi8_r"}},
        {C::Koi8U, "KOI8-U", "KOI8-U", {"koi8-ru", "koi8-u"}},
        {C::Macintosh, "macintosh", "macintosh", {"csmacintosh", "mac", "macintosh", "x-mac-roman"}},
        {C::Windows874,
         "windows-874",
         "windows-874",
         {"dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620", "windows-874"}},
        {C::Windows1250, "windows-1250", "windows-1250", {"cp1250", "windows-1250", "x-cp1250"}},
        {C::Windows1251, "windows-1251", "windows-1251", {"cp1251", "windows-1251", "x-cp1251"}},
        {C::Windows1252,
         "windows-1252",
         "windows-1252",
         {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1", "iso-ir-100",
          "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1", "us-ascii", "windows-1252",
          "x-cp1252"}},
        {C::Windows1253, "windows-1253", "windows-1253", {"cp1253", "windows-1253", "x-cp1253"}},
        {C::Windows1254,
         "windows-1254",
         "windows-1254",
         {"cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9", "iso_8859-9:1989",
          "l5", "latin5", "windows-1254", "x-cp1254"}},
        {C::Windows1255, "windows-1255", "windows-1255", {"cp1255", "windows-1255", "x-cp1255"}},
        {C::Windows1256, "windows-1256", "windows-1256", {"cp1256", "windows-1256", "x-cp1256"}},
        {C::Windows1257, "windows-1257", "windows-1257", {"cp1257", "windows-1257", "x-cp1257"}},
        {C::Windows1258, "windows-1258", "windows-1258", {"cp1258", "windows-1258", "x-cp1258"}},
        {C::XMacCyrillic, "x-mac-cyrillic", "x-mac-cyrillic", {"x-mac-cyrillic", "x-mac-ukrainian"}},
        {C::Gbk,
         "GBK",
         "GB18030",
         {"chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "gbk", "iso-ir-58", "x-gbk"}},
        {C::Gb18030, "gb18030", "GB18030", {"gb18030"}},
        {C::Big5, "Big5", "Big5-HKSCS", {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
        {C::EucJp, "EUC-JP", nullptr, {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp", "eucjp", "ujis"}},
        {C::Iso2022Jp, "ISO-2022-JP", "ISO-2022-JP", {"csiso2022jp", "iso-2022-jp"}},
        {C::Cp932,
         "Shift_JIS",
         nullptr,
         {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j", "x-sjis", "cp932",
          "x-ms-cp932", "ibm-943"}},
        {C::EucKr,
         "EUC-KR",
         "windows-949",
         {"cseuckr", "csksc56011987", "euc-kr", "iso-ir-149", "korean", "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601",
          "ksc_5601", "windows-949"}},
        {C::Replacement,
         "replacement",
         nullptr,
         {"csiso2022kr", "hz-gb-2312", "iso-2022-cn", "iso-2022-cn-ext", "iso-2022-kr", "replacement"}},
        {C::Utf16Be, "UTF-16BE", nullptr, {"unicodefffe", "utf-16be"}},
        {C::Utf16Le,
         "UTF-16LE",
         nullptr,
         {"csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le"}},
        {C::XUserDefined, "x-user-defined", nullptr, {"x-user-defined"}},
    };
    return table;
}

const CharsetEntry& entryOf(PageCharset charset)
{
    const auto& table = charsetTable();
    return *std::find_if(table.begin(), table.end(), [charset](const CharsetEntry& e) { return e.charset == charset; });
}

// Bytes decoded by the converter; one decoder a set and thread, its state reset after each use.
QString convert(QByteArrayView bytes, PageCharset charset)
{
    thread_local std::map<PageCharset, QStringDecoder> decoders;
    auto it = decoders.find(charset);
    if (it == decoders.end()) {
        const char* name = entryOf(charset).converter;
        it = decoders.emplace(charset, name ? QStringDecoder(name) : QStringDecoder()).first;
    }
    QStringDecoder& d = it->second;
    if (!d.isValid()) return bytes.isEmpty() ? QString() : QString(QChar::ReplacementCharacter);
    QString out = d.decode(bytes);
    d.resetState();
    return out;
}

} // namespace

PageHead scanPageHead(QByteArrayView b)
{
    PageHead out;
    const qsizetype n = b.size();
    bool inHead = true;
    qsizetype i = 0;
    for (;;) {
        const qsizetype lt = b.indexOf('<', i);
        const qsizetype textEnd = lt < 0 ? n : lt;
        for (qsizetype k = i; inHead && k < textEnd; ++k)
            if (!isBlank(b[k])) inHead = false;
        // Past the first bytes, what follows the end of the head is not looked at.
        if (!inHead && textEnd > kPageHeadBytes) {
            out.ended = true;
            return out;
        }
        if (lt < 0 || lt + 1 >= n) return out;
        const char c = b[lt + 1];
        if (b.sliced(lt).startsWith("<!--")) {
            const qsizetype e = b.indexOf("-->", lt + 4);
            if (e < 0) return out;
            i = e + 3;
        } else if (c == '!' || c == '?' || c == '/') {
            qsizetype j = lt + 2;
            const QByteArrayView name = tagName(b, j);
            std::vector<Attribute> attributes;
            if (c == '?' && isNamed(name, "xml")) {
                if (!readAttributes(b, j, &attributes)) return out;
                takeLabels(b, attributes, true, out.labels);
                i = j;
            } else {
                const qsizetype e = b.indexOf('>', j);
                if (e < 0) return out;
                i = e + 1;
                if (c == '/' && isNamed(name, "head")) inHead = false;
            }
        } else if (isLetter(c)) {
            qsizetype j = lt + 1;
            const QByteArrayView name = tagName(b, j);
            const bool meta = isNamed(name, "meta");
            std::vector<Attribute> attributes;
            if (!readAttributes(b, j, meta ? &attributes : nullptr)) return out;
            if (meta) takeLabels(b, attributes, false, out.labels);
            if (!belongsInHead(name)) inHead = false;
            i = j;
            if (const RawTextElement* raw = rawTextOf(name)) {
                if (!raw->closes) return out; // the rest of the page is its text
                QByteArray end = "</";
                for (const char ch : name) end += lowerAscii(ch);
                const qsizetype e = findNoCase(b, end, j);
                if (e < 0) return out;
                i = e;
            }
        } else {
            i = lt + 1; // a "<" of the text
        }
    }
}

std::optional<PageCharset> pageCharsetNamed(QByteArrayView label)
{
    QByteArray l;
    for (const char c : label.trimmed()) l += lowerAscii(c);
    for (const CharsetEntry& e : charsetTable())
        for (const char* n : e.labels)
            if (l == n) return e.charset;
    return std::nullopt;
}

QByteArrayView pageCharsetName(PageCharset charset) { return entryOf(charset).name; }

bool canDecodePageCharset(PageCharset charset)
{
    switch (charset) {
    case PageCharset::Cp932:
    case PageCharset::Utf8:
    case PageCharset::EucJp:
    case PageCharset::Utf16Le:
    case PageCharset::Utf16Be:
    case PageCharset::XUserDefined: return true;
    case PageCharset::Replacement: return false;
    default: break;
    }
    static std::map<PageCharset, bool> known;
    static std::mutex lock;
    const std::lock_guard guard(lock);
    const auto it = known.find(charset);
    if (it != known.end()) return it->second;
    return known[charset] = QStringDecoder(entryOf(charset).converter).isValid();
}

namespace {
// Valid UTF-8 holding a letter beyond ASCII: what the page is read as whatever set it declares.
bool utf8BeyondAscii(QByteArrayView bytes)
{
    Utf8Check check;
    check.add(bytes);
    return check.valid() && check.multiByte();
}

// The label of the head that keeps the page from being read, the bytes' own reading aside.
std::optional<QByteArray> unreadableLabelOfHead(QByteArrayView page)
{
    if (markedCharset(page)) return std::nullopt;
    const PageHead head = scanPageHead(page);
    if (head.labels.empty()) return std::nullopt;
    for (const auto& l : head.labels) {
        const QByteArrayView label = page.sliced(l.at, l.size);
        if (pageCharsetNamed(label)) {
            if (canDecodePageCharset(*firstKnown(page, PageHead{{l}, true}))) return std::nullopt;
            return label.toByteArray();
        }
    }
    const auto& first = head.labels.front();
    return page.sliced(first.at, first.size).toByteArray();
}
} // namespace

std::optional<QByteArray> unreadablePageLabel(QByteArrayView page)
{
    if (markedCharset(page) || utf8BeyondAscii(page)) return std::nullopt;
    return unreadableLabelOfHead(page);
}

qsizetype byteOrderMarkSize(QByteArrayView head)
{
    const auto marked = markedCharset(head);
    return marked ? marked->second : 0;
}

PageCharset declaredPageCharset(QByteArrayView page)
{
    if (const auto marked = markedCharset(page)) return marked->first;
    return firstKnown(page, scanPageHead(page)).value_or(PageCharset::Cp932);
}

PageCharset pageCharset(QByteArrayView page)
{
    const PageCharset declared = declaredPageCharset(page);
    if (markedCharset(page) || declared == PageCharset::Utf8) return declared;
    // Text of another set with letters beyond ASCII is almost never valid UTF-8: bytes that are
    // were written as UTF-8 under a declaration left as it was (a page's source saved from an
    // editor, a DOM written out).
    return utf8BeyondAscii(page) ? PageCharset::Utf8 : declared;
}

QString decodePageBytes(QByteArrayView bytes, PageCharset charset)
{
    switch (charset) {
    case PageCharset::Cp932: return cp932::decode(bytes.toByteArray());
    case PageCharset::Utf8: return QString::fromUtf8(bytes);
    case PageCharset::EucJp: return decodeEucJp(bytes);
    case PageCharset::Utf16Le: return QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
    case PageCharset::Utf16Be: return QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    case PageCharset::XUserDefined: {
        QString out(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = uchar(bytes[i]);
            out[i] = QChar(b < 0x80 ? char16_t(b) : char16_t(0xF780 + b - 0x80));
        }
        return out;
    }
    default: return convert(bytes, charset);
    }
}

QString decodePage(QByteArrayView bytes)
{
    const PageCharset cs = pageCharset(bytes);
    return decodePageBytes(bytes.sliced(byteOrderMarkSize(bytes)), cs);
}

namespace {
QByteArray reference(char32_t code) { return "&#" + QByteArray::number(uint(code)) + ';'; }

// ISO-2022-JP's bytes end in its initial state (ASCII): "ESC ( B" where the last escape
// switched to another.
void endInAscii(QByteArray& bytes)
{
    const qsizetype esc = bytes.lastIndexOf('\x1b');
    if (esc >= 0 && !QByteArrayView(bytes).sliced(esc).startsWith("\x1b(B")) bytes += "\x1b(B";
}

// Each letter in the set's bytes, or a reference to it; ASCII as it is.
QByteArray referencesBeyondAscii(const QString& text)
{
    QByteArray out;
    for (const char32_t c : text.toUcs4()) out += c < 0x80 ? QByteArray(1, char(c)) : reference(c);
    return out;
}
} // namespace

QByteArray encodePageText(const QString& text, PageCharset charset)
{
    if (charset != PageCharset::Cp932) checkWholeLetters(text); // the CP932 form checks its own
    switch (charset) {
    case PageCharset::Utf8: return text.toUtf8();
    case PageCharset::Utf16Le: return QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case PageCharset::Utf16Be: return QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case PageCharset::Cp932: return cp932::encode(cp932::withCharacterReferences(text));
    default: break;
    }
    const char* name = charset == PageCharset::EucJp ? "EUC-JP" : entryOf(charset).converter;
    if (!name || !QStringEncoder(name).isValid() || !canDecodePageCharset(charset)) return text.toUtf8();
    const bool stateful = charset == PageCharset::Iso2022Jp;
    // The letters the set holds go to the converter in runs, one call a run, each run ending in
    // the set's initial state; a letter it lacks stands between runs as its reference.
    QByteArray out;
    QString expected; // what the bytes must decode to
    QString run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        QByteArray bytes = QStringEncoder(name).encode(run);
        if (stateful) endInAscii(bytes);
        out += bytes;
        expected += run;
        run.clear();
    };
    QStringEncoder one(name);
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString letter = text.mid(i, pair ? 2 : 1);
        i += letter.size();
        if (!pair && letter[0].unicode() < 0x80) {
            run += letter;
            continue;
        }
        // A letter the set lacks comes back from the converter as another one.
        const QByteArray bytes = one.encode(letter);
        one.resetState();
        if (!bytes.isEmpty() && decodePageBytes(bytes, charset) == letter) {
            run += letter;
            continue;
        }
        flush();
        const QByteArray ref = reference(pair ? QChar::surrogateToUcs4(letter[0], letter[1]) : letter[0].unicode());
        out += ref;
        expected += QString::fromLatin1(ref);
    }
    flush();
    // The whole is read back: where the runs do not give the text, every letter beyond ASCII
    // goes in as its reference, which every set but UTF-16 writes as ASCII.
    if (decodePageBytes(out, charset) != expected) return referencesBeyondAscii(text);
    return out;
}

namespace {
// Byte offsets at which a page's bytes may be cut so that each side decodes as it does in the
// whole: before "<", CR and LF and after ">", CR and LF, which no multi-byte letter of the web's
// sets holds; in ISO-2022-JP only where it stands in ASCII; in UTF-16 at whole code units.
std::vector<qsizetype> cutPoints(QByteArrayView b, PageCharset charset)
{
    std::vector<qsizetype> cuts{0};
    const bool utf16 = charset == PageCharset::Utf16Le || charset == PageCharset::Utf16Be;
    const qsizetype unit = utf16 ? 2 : 1;
    const bool known = canDecodePageCharset(charset) && charset != PageCharset::XUserDefined;
    bool ascii = true; // ISO-2022-JP's state
    for (qsizetype i = 0; known && i + unit <= b.size(); i += unit) {
        char16_t u = uchar(b[i]);
        if (utf16)
            u = charset == PageCharset::Utf16Le ? char16_t(uchar(b[i]) | uchar(b[i + 1]) << 8)
                                                : char16_t(uchar(b[i]) << 8 | uchar(b[i + 1]));
        if (charset == PageCharset::Iso2022Jp && u == 0x1b) {
            const QByteArrayView esc = b.sliced(i);
            ascii = esc.startsWith("\x1b(B");
            continue;
        }
        if (!ascii) continue;
        if (u == u'<' || u == u'\r' || u == u'\n')
            if (cuts.back() != i) cuts.push_back(i);
        if (u == u'>' || u == u'\r' || u == u'\n') cuts.push_back(i + unit);
    }
    if (cuts.back() != b.size()) cuts.push_back(b.size());
    return cuts;
}
} // namespace

std::optional<QByteArray> editPageBytes(QByteArrayView bytes, PageCharset charset, const QString& text)
{
    // The bytes in pieces that decode on their own; where the pieces do not add up to the whole,
    // the whole is one piece.
    std::vector<qsizetype> cuts = cutPoints(bytes, charset);
    std::vector<qsizetype> at{0}; // where each cut stands in the decoded text
    QString old;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        old += decodePageBytes(bytes.sliced(cuts[k], cuts[k + 1] - cuts[k]), charset);
        at.push_back(old.size());
    }
    if (cuts.size() > 2 && old != decodePageBytes(bytes, charset)) {
        cuts = {0, bytes.size()};
        old = decodePageBytes(bytes, charset);
        at = {0, old.size()};
    }
    // What changed, widened to the cuts around it.
    qsizetype head = 0;
    const qsizetype most = std::min(old.size(), text.size());
    while (head < most && old[head] == text[head]) ++head;
    qsizetype tail = 0;
    while (tail < most - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail]) ++tail;
    size_t from = 0;
    while (from + 1 < at.size() && at[from + 1] <= head) ++from;
    size_t to = at.size() - 1;
    while (to > from && at[to - 1] >= old.size() - tail) --to;
    const qsizetype c1 = at[from], c2 = at[to];
    const QString was = old.mid(c1, c2 - c1);
    const QString now = text.mid(c1, text.size() - (old.size() - c2) - c1);
    const QByteArrayView wasBytes = bytes.sliced(cuts[from], cuts[to] - cuts[from]);
    // Text kept from the old piece is written again: only where its bytes come back as they were.
    if (!was.isEmpty() && !now.isEmpty() && encodePageText(was, charset) != wasBytes) return std::nullopt;
    const QByteArray nowBytes = encodePageText(now, charset);
    QByteArray out = bytes.first(cuts[from]).toByteArray();
    out += nowBytes;
    out += bytes.sliced(cuts[to]);
    // Read whole, the bytes give the text, a letter the set lacks as its reference.
    if (decodePageBytes(out, charset) != old.left(c1) + decodePageBytes(nowBytes, charset) + old.sliced(c2))
        return std::nullopt;
    return out;
}

namespace {
// The start of a page file: read until its head ends, declares a set or the file ends.
std::optional<QByteArray> readHead(QFile& f)
{
    QByteArray head;
    for (qsizetype block = 64 * 1024;; block = std::max<qsizetype>(block, head.size())) {
        const QByteArray more = f.read(block);
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        head += more;
        if (markedCharset(head)) break;
        const PageHead scan = scanPageHead(head);
        if (firstKnown(head, scan) || scan.ended || more.isEmpty()) break;
    }
    return head;
}
} // namespace

std::optional<PageCharset> pageCharsetOfFile(const QString& path, qint64 bound)
{
    OpenedFile file;
    if (!file.open(path, bound)) return std::nullopt;
    return pageCharsetOf(file.device());
}

namespace {
// Whether the file, from its head read already, is valid UTF-8 with a letter beyond ASCII; read
// on in blocks until its end or its first byte that is not; nullopt when it cannot be read.
std::optional<bool> utf8BeyondAsciiOf(QFile& f, const QByteArray& head)
{
    Utf8Check check;
    check.add(head);
    while (!check.failed()) {
        const QByteArray block = f.read(1 << 20);
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        if (block.isEmpty()) break;
        check.add(block);
    }
    return check.valid() && check.multiByte();
}
} // namespace

std::optional<PageCharset> pageCharsetOf(QFile& f)
{
    auto head = readHead(f);
    if (!head) return std::nullopt;
    const PageCharset declared = declaredPageCharset(*head);
    if (markedCharset(*head) || declared == PageCharset::Utf8) return declared;
    const auto utf8 = utf8BeyondAsciiOf(f, *head);
    if (!utf8) return std::nullopt;
    return *utf8 ? PageCharset::Utf8 : declared;
}

PageTrouble pageTrouble(const QString& path, QString* detail, qint64 bound)
{
    // Opened once and judged on the opened file: a pipe put under the name after a look at it is
    // never waited on, nor read.
    OpenedFile file;
    Refusal refused;
    if (!file.open(path, bound, &refused)) {
        if (refused.why == ReadRefusal::TooLarge) return PageTrouble::TooLarge;
        if (refused.why == ReadRefusal::NotRegular) return PageTrouble::NotAFile;
        switch (file.openError()) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP: return PageTrouble::Missing;
        case EISDIR: return PageTrouble::NotAFile;
        case EACCES:
        case EPERM:
            // A folder the user may not read is still a folder.
            return QFileInfo(path).isDir() ? PageTrouble::NotAFile : PageTrouble::NoPermission;
        default:
            if (detail) *detail = qt_error_string(file.openError());
            return PageTrouble::ReadError;
        }
    }
    QFile& f = file.device();
    const auto head = readHead(f);
    if (!head) {
        if (detail) *detail = f.errorString();
        return PageTrouble::ReadError;
    }
    if (const auto label = unreadableLabelOfHead(*head)) {
        // Bytes that are UTF-8 are read so whatever the head declares.
        const auto utf8 = utf8BeyondAsciiOf(f, *head);
        if (!utf8) {
            if (detail) *detail = f.errorString();
            return PageTrouble::ReadError;
        }
        if (*utf8) return PageTrouble::None;
        if (detail) *detail = QString::fromLatin1(*label);
        return PageTrouble::UnknownCharset;
    }
    return PageTrouble::None;
}

std::optional<QString> readPageText(const QString& path, qint64 bound, Refusal* refused)
{
    const auto bytes = readFileBytes(path, bound, refused);
    if (!bytes) return std::nullopt;
    return decodePage(*bytes);
}

PageLines::PageLines(QByteArray bytes) : m_charset(pageCharset(bytes))
{
    const qsizetype mark = byteOrderMarkSize(bytes);
    if (m_charset == PageCharset::Utf16Le || m_charset == PageCharset::Utf16Be) {
        m_text = decodePageBytes(QByteArrayView(bytes).sliced(mark), m_charset);
        m_decoded = true;
        return;
    }
    m_bytes = std::move(bytes);
    m_start = m_pos = mark;
}

std::optional<PageLines> PageLines::read(const QString& path, qint64 bound, Refusal* refused)
{
    auto bytes = readFileBytes(path, bound, refused);
    if (!bytes) return std::nullopt;
    return PageLines(std::move(*bytes));
}

std::optional<QString> PageLines::next()
{
    if (m_decoded) {
        const auto line = cp932::nextLine(m_text, m_pos);
        return line ? std::optional<QString>(line->toString()) : std::nullopt;
    }
    const char* data = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    if (m_pos >= n) return std::nullopt;
    qsizetype i = m_pos;
    while (i < n && data[i] != '\r' && data[i] != '\n') ++i;
    const QByteArray line = QByteArray::fromRawData(data + m_pos, i - m_pos);
    if (i < n && data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
    m_pos = i + 1;
    return m_charset == PageCharset::Cp932 ? cp932::decode(line) : decodePageBytes(line, m_charset);
}

void PageLines::decodeWhole()
{
    if (m_decoded) return;
    m_text = text();
    m_bytes = QByteArray();
    m_decoded = true;
    m_start = m_pos = 0;
}

QString PageLines::text() const
{
    if (m_decoded) return m_text;
    switch (m_charset) {
    case PageCharset::Cp932:
    case PageCharset::Utf8:
    case PageCharset::EucJp:
    case PageCharset::XUserDefined: return decodePageBytes(QByteArrayView(m_bytes).sliced(m_start), m_charset);
    default: {
        PageLines lines = *this;
        lines.rewind();
        QString out;
        while (const auto line = lines.next()) {
            out += *line;
            out += QLatin1Char('\n');
        }
        return out;
    }
    }
}

} // namespace tovrin::platform
