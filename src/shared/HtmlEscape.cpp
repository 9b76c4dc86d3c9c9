/*
 * Escapes text for HTML. escaped first scans for a character that needs an entity and returns the
 * text itself when there is none. Otherwise it copies that untouched prefix once and rebuilds the
 * rest character by character. Both public forms share it, differing only in whether '"' counts.
 */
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
    // The 16 extra places leave room for a few entities before the buffer has to grow.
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

} // namespace tovrin::shared
