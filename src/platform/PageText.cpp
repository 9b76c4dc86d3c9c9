#include "platform/PageText.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"

#include <array>
#include <cstring>

namespace tovrin::platform {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isLabelChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':';
}

// Where `word` starts in `text` at or after `from`, ASCII letters in either case; -1 for none.
qsizetype findNoCase(QByteArrayView text, const char* word, qsizetype from)
{
    const qsizetype n = qsizetype(std::strlen(word));
    for (qsizetype i = from; i + n <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < n && lowerAscii(text[i + k]) == word[k]) ++k;
        if (k == n) return i;
    }
    return -1;
}

// The label after "charset" or "encoding" at `at`: blanks, "=", blanks, an optional quote.
std::optional<PageCharset> labelAfter(QByteArrayView head, qsizetype at)
{
    qsizetype i = at;
    const auto blanks = [&] {
        while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
    };
    blanks();
    if (i >= head.size() || head[i] != '=') return std::nullopt;
    ++i;
    blanks();
    if (i < head.size() && (head[i] == '"' || head[i] == '\'')) ++i;
    const qsizetype start = i;
    while (i < head.size() && isLabelChar(head[i])) ++i;
    return pageCharsetNamed(head.sliced(start, i - start));
}

// EUC-JP bytes rewritten as the Shift-JIS bytes of the same characters (JIS X 0208 and the
// half-width katakana); a JIS X 0212 character, which code page 932 lacks, becomes "?".
QByteArray eucJpAsShiftJis(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const auto b = uchar(in[i]);
        if (b < 0x80) {
            out += char(b);
        } else if (b == 0x8E && i + 1 < in.size() && uchar(in[i + 1]) >= 0xA1 && uchar(in[i + 1]) <= 0xDF) {
            out += in[++i];
        } else if (b == 0x8F && i + 2 < in.size() && uchar(in[i + 1]) >= 0xA1 && uchar(in[i + 2]) >= 0xA1) {
            i += 2;
            out += '?';
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < in.size() && uchar(in[i + 1]) >= 0xA1 && uchar(in[i + 1]) <= 0xFE) {
            const int j1 = b - 0x80;
            const int j2 = uchar(in[++i]) - 0x80;
            const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
            const int s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
            out += char(s1);
            out += char(s2);
        } else {
            out += '?';
        }
    }
    return out;
}

} // namespace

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

PageCharset declaredPageCharset(QByteArrayView head)
{
    if (byteOrderMarkSize(head)) return PageCharset::Utf8;
    head = head.first(std::min(head.size(), kPageHeadBytes));
    // The first declaration that names a set we read wins; one of another set is passed over.
    for (const char* word : {"charset", "encoding"}) {
        for (qsizetype at = findNoCase(head, word, 0); at >= 0; at = findNoCase(head, word, at + 1))
            if (const auto cs = labelAfter(head, at + qsizetype(std::strlen(word)))) return *cs;
    }
    return PageCharset::Cp932;
}

QString decodePageBytes(QByteArrayView bytes, PageCharset charset)
{
    switch (charset) {
    case PageCharset::Utf8: return QString::fromUtf8(bytes);
    case PageCharset::EucJp: return cp932::decode(eucJpAsShiftJis(bytes));
    case PageCharset::Cp932: break;
    }
    return cp932::decode(bytes.toByteArray());
}

QString decodePage(QByteArrayView bytes)
{
    const PageCharset cs = declaredPageCharset(bytes);
    return decodePageBytes(bytes.sliced(byteOrderMarkSize(bytes)), cs);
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
