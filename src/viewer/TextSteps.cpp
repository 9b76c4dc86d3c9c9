#include "viewer/TextSteps.h"

#include <QHash>

namespace tovrin::viewer {

namespace {

// Full-width katakana and their half-width forms (voiced and semi-voiced ones take two characters).
const QHash<QChar, QString>& katakanaTable()
{
    static const QHash<QChar, QString> table = [] {
        QHash<QChar, QString> t;
        const QString full = QStringLiteral(
            "ァアィイゥウェエォオカキクケコサシスセソタチッツテトナニヌネノハヒフヘホマミムメモャヤュユョヨラリルレロワヲンー・「」、。゛゜");
        const QString half = QStringLiteral(
            "ｧｱｨｲｩｳｪｴｫｵｶｷｸｹｺｻｼｽｾｿﾀﾁｯﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜｦﾝｰ･｢｣､｡ﾞﾟ");
        for (qsizetype i = 0; i < full.size() && i < half.size(); ++i) t.insert(full[i], QString(half[i]));
        const QString voiced = QStringLiteral("ガギグゲゴザジズゼゾダヂヅデドバビブベボ");
        const QString voicedBase = QStringLiteral("ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ");
        for (qsizetype i = 0; i < voiced.size(); ++i) t.insert(voiced[i], QString(voicedBase[i]) + QChar(0xFF9E));
        const QString semi = QStringLiteral("パピプペポ");
        const QString semiBase = QStringLiteral("ﾊﾋﾌﾍﾎ");
        for (qsizetype i = 0; i < semi.size(); ++i) t.insert(semi[i], QString(semiBase[i]) + QChar(0xFF9F));
        t.insert(QChar(0x30F4), QStringLiteral("ｳﾞ")); // ヴ
        t.insert(QChar(0x30EE), QStringLiteral("ﾜ"));  // ヮ
        t.insert(QChar(0x30F5), QStringLiteral("ｶ"));  // ヵ
        t.insert(QChar(0x30F6), QStringLiteral("ｹ"));  // ヶ
        return t;
    }();
    return table;
}

} // namespace

QString narrow(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const auto& kana = katakanaTable();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            out += QChar(char16_t(u - 0xFF01 + 0x21));
        } else if (u == 0x3000) {
            out += QLatin1Char(' ');
        } else if (u == 0xFFE5) {
            out += QLatin1Char('\\'); // ￥
        } else if (u == 0xFFE3) {
            out += QLatin1Char('~'); // ￣
        } else if (const auto it = kana.constFind(c); it != kana.constEnd()) {
            out += it.value();
        } else {
            out += c;
        }
    }
    return out;
}

QString removeMarkers(const QString& text)
{
    QString t = text;
    t.remove(QStringLiteral("<H0>"));
    t.remove(QStringLiteral("</H0>"));
    return t;
}

QString removeBrackets(const QString& text)
{
    const qsizetype open = text.indexOf(QStringLiteral("（"));
    if (open < 0) return text;
    const qsizetype close = text.indexOf(QStringLiteral("）"), open);
    if (close < 0) return text; // an unclosed bracket is kept as read
    return text.left(open) + text.mid(close + 1);
}

QString markCut(const QString& text, int n)
{
    if (text.size() <= n) return text;
    return text.left(n) + QLatin1Char('+');
}

QString restAfter(const QString& line, const QString& tag)
{
    const qsizetype at = line.indexOf(tag);
    return at < 0 ? QString() : line.mid(at + tag.size());
}

} // namespace tovrin::viewer
