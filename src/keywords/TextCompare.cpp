#include "keywords/TextCompare.h"

#include "platform/Cp932.h"

#include <array>

namespace tovrin::keywords {

namespace {
// Half-width katakana FF66..FF9D to their full-width forms (voiced marks stay separate).
constexpr char16_t kHalfKana[] =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
} // namespace

QChar foldChar(QChar c)
{
    // A dash or sign typed on Linux (〜 U+301C, − U+2212…) compares as the form the code page
    // gives it, the one a page or a list file holds.
    char16_t u = platform::cp932::windowsForm(c).unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) u = char16_t(u - 0xFF01 + 0x21); // full-width ASCII
    else if (u == 0x3000) u = u' ';
    else if (u >= 0xFF66 && u <= 0xFF9D) u = kHalfKana[u - 0xFF66];
    else if (u == 0xFF61) u = u'。';
    else if (u == 0xFF64) u = u'、';
    else if (u == 0xFF62) u = u'「';
    else if (u == 0xFF63) u = u'」';
    else if (u == 0xFF65) u = u'・';
    if (u >= 0x30A1 && u <= 0x30F6) u = char16_t(u - 0x60); // katakana to hiragana
    if (u >= u'A' && u <= u'Z') u = char16_t(u + 32);
    return QChar(u);
}

QString fold(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = foldChar(text[i]);
    return out;
}

bool textEqual(QStringView a, QStringView b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i])) return false;
    return true;
}

namespace {
// Sort weight of a folded character: its code in the system code page, which puts kana in
// syllabary order and first-level kanji by reading; characters outside it sort after.
int weight(QChar c)
{
    static std::array<int, 65536> cache{};
    int& w = cache[c.unicode()];
    if (w == 0) {
        const QByteArray b =
            c.unicode() < 0x80 ? QByteArray(1, char(c.unicode())) : platform::cp932::encode(QString(c));
        if (b == "?" && c != QLatin1Char('?')) w = 0x10000 + c.unicode();
        else if (b.size() == 1 && quint8(b[0]) >= 0xFD) w = 0x20000 + quint8(b[0]); // code 255 sorts last
        else if (b.size() == 1) w = quint8(b[0]) + 1;
        else w = quint8(b[0]) * 256 + quint8(b[1]) + 1;
    }
    return w;
}
} // namespace

int textCompare(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = weight(foldChar(a[i])), y = weight(foldChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

qsizetype textFind(QStringView haystack, QStringView needle, qsizetype from, bool exact)
{
    if (from < 0) from = 0;
    if (exact) return platform::cp932::windowsForms(haystack).indexOf(platform::cp932::windowsForms(needle), from);
    if (needle.isEmpty()) return from <= haystack.size() ? from : -1;
    const QString h = fold(haystack), n = fold(needle);
    return h.indexOf(n, from);
}

} // namespace tovrin::keywords
