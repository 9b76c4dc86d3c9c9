#include "Cp932.h"

#include <algorithm>
#include <cstdint>

namespace tovrin::platform::cp932 {

namespace {
#include "Cp932Table.inc"

constexpr char16_t kUnmapped = u'\u30FB';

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

char16_t lookupDouble(uint16_t code)
{
    const auto* end = kCp932Decode + std::size(kCp932Decode);
    const auto* it = std::lower_bound(kCp932Decode, end, code,
                                      [](const uint16_t(&e)[2], uint16_t c) { return e[0] < c; });
    if (it != end && (*it)[0] == code) return char16_t((*it)[1]);
    return kUnmapped;
}

int encodeChar(char16_t c)
{
    if (c < 0x80) return c;
    if (c == 0x0080) return 0x80;
    if (c == 0xF8F0) return 0xA0;
    if (c >= 0xF8F1 && c <= 0xF8F3) return 0xFD + (c - 0xF8F1);
    if (c >= 0xFF61 && c <= 0xFF9F) return 0xA1 + (c - 0xFF61);
    const auto* end = kCp932Encode + std::size(kCp932Encode);
    const auto* it = std::lower_bound(kCp932Encode, end, uint16_t(c),
                                      [](const uint16_t(&e)[2], uint16_t u) { return e[0] < u; });
    if (it != end && (*it)[0] == c) return (*it)[1];
    return -1;
}
} // namespace

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = uint8_t(bytes[i]);
        if (isLead(b)) {
            if (i + 1 < n && isTrail(uint8_t(bytes[i + 1]))) {
                out.append(QChar(lookupDouble(uint16_t((b << 8) | uint8_t(bytes[i + 1])))));
                ++i;
            } else {
                out.append(QLatin1Char('?'));
            }
            continue;
        }
        out.append(QChar(decodeSingle(b)));
    }
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar ch : text) {
        const int code = encodeChar(ch.unicode());
        if (code < 0) {
            out.append('?');
        } else if (code > 0xFF) {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        } else {
            out.append(char(code));
        }
    }
    return out;
}

bool canEncode(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return encodeChar(c.unicode()) >= 0; });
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

QStringList splitLines(const QString& text)
{
    QStringList lines;
    forEachLine(text, [&lines](QStringView l) {
        lines.append(l.toString());
        return true;
    });
    return lines;
}

} // namespace tovrin::platform::cp932
