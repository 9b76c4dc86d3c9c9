#include "shared/NarrowText.h"

#include <QHash>
#include <QStringList>

namespace tovrin::shared {

namespace {

using NarrowTable = QHash<QChar, QString>;

// Full-width katakana and Japanese signs with their half-width forms (a voiced one as two
// characters), then the characters a caller adds.
NarrowTable kanaTable(const QString& fullExtra, const QStringList& halfExtra)
{
    const QString full =
        QStringLiteral("ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノ"
                       "ハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロワヲンヴ。「」、・ー゛゜") +
        fullExtra;
    const QStringList half =
        QStringLiteral(
            "ｧ ｱ ｨ ｲ ｩ ｳ ｪ ｴ ｫ ｵ ｶ ｶﾞ ｷ ｷﾞ ｸ ｸﾞ ｹ ｹﾞ ｺ ｺﾞ ｻ ｻﾞ ｼ ｼﾞ ｽ ｽﾞ ｾ ｾﾞ ｿ ｿﾞ ﾀ ﾀﾞ ﾁ ﾁﾞ ｯ ﾂ ﾂﾞ ﾃ ﾃﾞ ﾄ ﾄﾞ "
            "ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾊﾞ ﾊﾟ ﾋ ﾋﾞ ﾋﾟ ﾌ ﾌﾞ ﾌﾟ ﾍ ﾍﾞ ﾍﾟ ﾎ ﾎﾞ ﾎﾟ ﾏ ﾐ ﾑ ﾒ ﾓ ｬ ﾔ ｭ ﾕ ｮ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ｦ ﾝ ｳﾞ "
            "｡ ｢ ｣ ､ ･ ｰ ﾞ ﾟ")
            .split(QLatin1Char(' ')) +
        halfExtra;
    NarrowTable t;
    for (int i = 0; i < full.size() && i < half.size(); ++i) t.insert(full.at(i), half.at(i));
    return t;
}

// Full-width ASCII and the ideographic space to ASCII, the rest through the table.
QString narrowWith(const QString& text, const NarrowTable& table)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) out += QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000) out += QLatin1Char(' ');
        else if (const auto it = table.constFind(c); it != table.constEnd()) out += it.value();
        else out += c;
    }
    return out;
}

} // namespace

QString narrowUpper(const QString& text)
{
    // The small and old kana narrow to their nearest half-width forms.
    static const NarrowTable table =
        kanaTable(QStringLiteral("ヮヰヱヵヶ"), {QStringLiteral("ﾜ"), QStringLiteral("ｲ"), QStringLiteral("ｴ"),
                                                 QStringLiteral("ｶ"), QStringLiteral("ｹ")});
    QString out = narrowWith(text, table);
    // Upper case for Latin letters only; kana and kanji have none.
    for (auto& c : out)
        if (c.unicode() >= u'a' && c.unicode() <= u'z') c = QChar(char16_t(c.unicode() - 32));
    return out;
}

QString ToHalfWidth(const QString& text)
{
    // Typographic quotes and the minus sign as their ASCII forms; the small and old kana stay.
    static const NarrowTable table = kanaTable(
        QString::fromUtf16(u"\u2019\u2018\u201D\u201C\u2212"),
        {QStringLiteral("'"), QStringLiteral("`"), QStringLiteral("\""), QStringLiteral("\""), QStringLiteral("-")});
    return narrowWith(text, table);
}

QString narrowDigits(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(char16_t(c.unicode() - 0xFF10 + u'0'));
    return out;
}

} // namespace tovrin::shared
