#include "platform/PageText.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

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

struct Attribute {
    QByteArray name; // lower case
    qsizetype valueAt = 0;
    qsizetype valueSize = 0;
};

// The attributes of a tag from `i` (after its name) to its ">", values quoted or not; `i` ends
// past the ">". False when the bytes end first.
bool readAttributes(QByteArrayView b, qsizetype& i, std::vector<Attribute>& out)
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
        while (i < n && !isBlank(b[i]) && b[i] != '>' && b[i] != '/' && (b[i] != '=' || i == nameStart)) a.name += lowerAscii(b[i++]);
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
        out.push_back(std::move(a));
    }
}

// A tag's name from `i`, lower case; `i` ends past it.
QByteArray tagName(QByteArrayView b, qsizetype& i)
{
    QByteArray name;
    while (i < b.size() && !isBlank(b[i]) && b[i] != '>' && b[i] != '/') name += lowerAscii(b[i++]);
    return name;
}

// Elements whose text the parser takes as it stands, to their end tag.
bool isRawText(QByteArrayView name)
{
    static const std::array<const char*, 9> names{"script", "style",   "title",    "textarea", "xmp",
                                                  "iframe", "noembed", "noframes", "noscript"};
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
}
// Elements that belong in a head; any other starts the body.
bool belongsInHead(QByteArrayView name)
{
    static const std::array<const char*, 14> names{"html",  "head",     "meta",     "link",    "title",    "script",
                                                   "style", "base",     "noscript", "template", "basefont", "bgsound",
                                                   "noframes", "command"};
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
}

// The labels a meta element or an XML declaration declares.
void takeLabels(QByteArrayView b, const std::vector<Attribute>& attributes, bool xml, std::vector<PageHead::Label>& out)
{
    for (const Attribute& a : attributes) {
        const qsizetype end = a.valueAt + a.valueSize;
        if ((xml && a.name == "encoding") || (!xml && a.name == "charset")) {
            if (const auto l = labelOfValue(b, a.valueAt, end)) out.push_back(*l);
        } else if (!xml && a.name == "content") {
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
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < in.size() && uchar(in[i + 1]) >= 0xA1 && uchar(in[i + 1]) <= 0xFE) {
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

// The set of the head's first label that names one we read.
std::optional<PageCharset> firstKnown(QByteArrayView page, const PageHead& head)
{
    for (const auto& l : head.labels)
        if (const auto cs = pageCharsetNamed(page.sliced(l.at, l.size))) return cs;
    return std::nullopt;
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
            const QByteArray name = tagName(b, j);
            std::vector<Attribute> attributes;
            if (c == '?' && name == "xml") {
                if (!readAttributes(b, j, attributes)) return out;
                takeLabels(b, attributes, true, out.labels);
                i = j;
            } else {
                const qsizetype e = b.indexOf('>', j);
                if (e < 0) return out;
                i = e + 1;
                if (c == '/' && name == "head") inHead = false;
            }
        } else if (isLetter(c)) {
            qsizetype j = lt + 1;
            const QByteArray name = tagName(b, j);
            std::vector<Attribute> attributes;
            if (!readAttributes(b, j, attributes)) return out;
            if (name == "meta") takeLabels(b, attributes, false, out.labels);
            if (!belongsInHead(name)) inHead = false;
            i = j;
            if (isRawText(name)) {
                const qsizetype e = findNoCase(b, QByteArray("</" + name), j);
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
    for (const char c : label) l += lowerAscii(c);
    static const std::array<const char*, 3> utf8{"utf-8", "utf8", "unicode-1-1-utf-8"};
    static const std::array<const char*, 11> sjis{"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis",
                                                  "windows-31j", "cp932", "ms932", "x-ms-cp932", "ibm-943"};
    static const std::array<const char*, 5> euc{"euc-jp", "eucjp", "x-euc-jp", "cseucpkdfmtjapanese", "ujis"};
    for (const char* n : utf8)
        if (l == n) return PageCharset::Utf8;
    for (const char* n : sjis)
        if (l == n) return PageCharset::Cp932;
    for (const char* n : euc)
        if (l == n) return PageCharset::EucJp;
    return std::nullopt;
}

qsizetype byteOrderMarkSize(QByteArrayView head)
{
    return head.startsWith(QByteArrayView("\xEF\xBB\xBF")) ? 3 : 0;
}

PageCharset declaredPageCharset(QByteArrayView page)
{
    if (byteOrderMarkSize(page)) return PageCharset::Utf8;
    return firstKnown(page, scanPageHead(page)).value_or(PageCharset::Cp932);
}

PageCharset pageCharset(QByteArrayView page)
{
    const PageCharset declared = declaredPageCharset(page);
    if (declared != PageCharset::Cp932) return declared;
    Utf8Check check;
    check.add(page);
    return check.valid() && check.multiByte() ? PageCharset::Utf8 : PageCharset::Cp932;
}

void Utf8Check::add(QByteArrayView b)
{
    if (m_bad || b.isEmpty()) return;
    const auto length = [](uchar lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; };
    qsizetype start = 0;
    if (!m_carry.isEmpty()) {
        const qsizetype need = length(uchar(m_carry[0])) - m_carry.size();
        if (b.size() < need) {
            m_carry += b;
            return;
        }
        m_carry += b.first(need);
        if (!QByteArrayView(m_carry).isValidUtf8()) {
            m_bad = true;
            return;
        }
        m_carry.clear();
        start = need;
    }
    // A sequence the block ends inside waits for the next block.
    qsizetype end = b.size();
    for (qsizetype k = 1; k <= 3 && end - k >= start; ++k) {
        const auto c = uchar(b[end - k]);
        if ((c & 0xC0) == 0x80) continue;
        if (c >= 0xC0 && length(c) > k) end -= k;
        break;
    }
    const QByteArrayView body = b.sliced(start, end - start);
    if (!body.isValidUtf8()) {
        m_bad = true;
        return;
    }
    if (!m_multiByte) m_multiByte = std::any_of(body.begin(), body.end(), [](char c) { return uchar(c) >= 0x80; });
    m_carry = b.sliced(end).toByteArray();
    if (!m_carry.isEmpty()) m_multiByte = true;
}

QString decodePageBytes(QByteArrayView bytes, PageCharset charset)
{
    switch (charset) {
    case PageCharset::Utf8: return QString::fromUtf8(bytes);
    case PageCharset::EucJp: return decodeEucJp(bytes);
    case PageCharset::Cp932: break;
    }
    return cp932::decode(bytes.toByteArray());
}

QString decodePage(QByteArrayView bytes)
{
    const PageCharset cs = pageCharset(bytes);
    return decodePageBytes(bytes.sliced(byteOrderMarkSize(bytes)), cs);
}

std::optional<PageCharset> pageCharsetOfFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // The head, read until it ends or declares a set we read.
    QByteArray head;
    for (qsizetype block = 64 * 1024;; block = std::max<qsizetype>(block, head.size())) {
        const QByteArray more = f.read(block);
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        head += more;
        if (byteOrderMarkSize(head)) return PageCharset::Utf8;
        const PageHead scan = scanPageHead(head);
        const auto declared = firstKnown(head, scan);
        if (declared && *declared != PageCharset::Cp932) return declared;
        if (declared || scan.ended || more.isEmpty()) break;
    }
    Utf8Check check;
    check.add(head);
    head.clear();
    while (!check.failed()) {
        const QByteArray block = f.read(1 << 20);
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        if (block.isEmpty()) break;
        check.add(block);
    }
    return check.valid() && check.multiByte() ? PageCharset::Utf8 : PageCharset::Cp932;
}

PageTrouble pageTrouble(const QString& path, QString* systemText)
{
    const QFileInfo info(path);
    if (!info.exists()) return PageTrouble::Missing;
    if (!info.isFile()) return PageTrouble::NotAFile;
    if (!info.isReadable()) return PageTrouble::NoPermission;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (systemText) *systemText = f.errorString();
        return PageTrouble::ReadError;
    }
    char first = 0;
    if (f.read(&first, 1) < 0) {
        if (systemText) *systemText = f.errorString();
        return PageTrouble::ReadError;
    }
    return PageTrouble::None;
}

std::optional<QString> readPageText(const QString& path)
{
    const auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return decodePage(*bytes);
}

std::optional<QStringList> readPageLines(const QString& path)
{
    const auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return cp932::splitLines(decodePage(*bytes));
}

bool forEachPageLine(const QString& path, const std::function<bool(const QString&)>& line)
{
    TextLineReader reader;
    if (!reader.openPage(path)) return false;
    while (const auto l = reader.next())
        if (!line(*l)) return true;
    return !reader.failed();
}

} // namespace tovrin::platform
