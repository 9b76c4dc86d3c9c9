#include "shared/NarrowText.h"

#include <QHash>
#include <QStringList>

namespace tovrin::shared {

namespace {

const QHash<QChar, QString>& katakanaTable()
{
    static const QHash<QChar, QString> table = [] {
        const QString full = QStringLiteral(
            "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノ"
            "ハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲンヴヵヶ。「」、・ー゛゜");
        const QStringList half = QStringLiteral(
            "ｧ ｱ ｨ ｲ ｩ ｳ ｪ ｴ ｫ ｵ ｶ ｶﾞ ｷ ｷﾞ ｸ ｸﾞ ｹ ｹﾞ ｺ ｺﾞ ｻ ｻﾞ ｼ ｼﾞ ｽ ｽﾞ ｾ ｾﾞ ｿ ｿﾞ ﾀ ﾀﾞ ﾁ ﾁﾞ ｯ ﾂ ﾂﾞ ﾃ ﾃﾞ ﾄ ﾄﾞ "
            "ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾊﾞ ﾊﾟ ﾋ ﾋﾞ ﾋﾟ ﾌ ﾌﾞ ﾌﾟ ﾍ ﾍﾞ ﾍﾟ ﾎ ﾎﾞ ﾎﾟ ﾏ ﾐ ﾑ ﾒ ﾓ ｬ ﾔ ｭ ﾕ ｮ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ﾜ ｲ ｴ ｦ ﾝ ｳﾞ ｶ ｹ "
            "｡ ｢ ｣ ､ ･ ｰ ﾞ ﾟ").split(QLatin1Char(' '));
        QHash<QChar, QString> t;
        for (int i = 0; i < full.size() && i < half.size(); ++i) t.insert(full.at(i), half.at(i));
        return t;
    }();
    return table;
}

} // namespace

QString narrowUpper(const QString& text)
{
    const auto& kana = katakanaTable();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) out += QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000) out += QLatin1Char(' ');
        else if (const auto it = kana.constFind(c); it != kana.constEnd()) out += it.value();
        else out += c;
    }
    // Upper case for Latin letters only; kana and kanji have none.
    for (auto& c : out)
        if (c.unicode() >= u'a' && c.unicode() <= u'z') c = QChar(char16_t(c.unicode() - 32));
    return out;
}

} // namespace tovrin::shared
