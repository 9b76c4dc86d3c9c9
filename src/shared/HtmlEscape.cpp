#include "shared/HtmlEscape.h"

#include "platform/Cp932.h"

namespace tovrin::shared {

namespace {
QString escaped(const QString& text, bool quotes)
{
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&' || c == u'<' || c == u'>' || (quotes && c == u'"')) break;
    }
    if (i == text.size()) return text;
    QString out;
    out.reserve(text.size() + 16);
    out += QStringView(text).first(i);
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') out += QLatin1String("&amp;");
        else if (c == u'<') out += QLatin1String("&lt;");
        else if (c == u'>') out += QLatin1String("&gt;");
        else if (quotes && c == u'"') out += QLatin1String("&quot;");
        else out += c;
    }
    return out;
}
} // namespace

QString escapeHtmlKeepingQuotes(const QString& text) { return escaped(text, false); }

QString escapeHtmlWithQuotes(const QString& text) { return escaped(text, true); }

QString withCharacterReferences(const QString& text)
{
    if (platform::cp932::canEncode(text)) return text;
    QString out;
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (c.unicode() < 0x80 || platform::cp932::canEncode(QString(c))) {
            out += c;
        } else {
            out += QStringLiteral("&#%1;").arg(c.unicode());
        }
    }
    return out;
}

QString lettersOfReferences(const QString& text)
{
    qsizetype at = text.indexOf(QLatin1String("&#"));
    if (at < 0) return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(QLatin1String("&#"), at + 2)) {
        qsizetype i = at + 2;
        const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex) ++i;
        const qsizetype digits = i;
        char32_t code = 0;
        for (; i < text.size() && i - digits < 8; ++i) {
            const char16_t u = text[i].unicode();
            int d = -1;
            if (u >= u'0' && u <= u'9') d = u - u'0';
            else if (hex && u >= u'a' && u <= u'f') d = u - u'a' + 10;
            else if (hex && u >= u'A' && u <= u'F') d = u - u'A' + 10;
            if (d < 0) break;
            code = code * (hex ? 16 : 10) + char32_t(d);
        }
        if (i == digits || i >= text.size() || text[i] != u';') continue;
        if (code < 0xA0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;
        out += QStringView(text).mid(from, at - from);
        out += QString::fromUcs4(&code, 1);
        from = i + 1;
        at = i - 1;
    }
    if (from == 0) return text;
    out += QStringView(text).mid(from);
    return out;
}

} // namespace tovrin::shared
