/*
 * Rewrites test HTML pages into the form a browser gives them when it saves them. RewriteTags goes
 * through every tag with one regular expression and changes the case of the tag name and attribute
 * names. When asked, it also quotes each attribute value anew, and it copies all text between tags
 * unchanged. AsSavedByBrowser calls RewriteTags for lower case and double quotes, then writes out
 * the decimal character references of the result.
 */
#include "BrowserSavedPage.h"

#include <QRegularExpression>

namespace tovrin::test {

QString RewriteTags(const QString& html, bool upper, QChar quote)
{
    // Only names that begin with a letter count as tags, so "<!DOCTYPE …>" and "<!-- … -->" are
    // copied as they stand.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)([^<>]*)>"));
    static const QRegularExpression attribute(
        QStringLiteral("([^\\s=/>]+)(?:\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s\"'>]+))?"));
    auto cased = [upper](const QString& s) { return upper ? s.toUpper() : s.toLower(); };
    QString out;
    qsizetype last = 0;
    for (auto m = tag.globalMatch(html); m.hasNext();) {
        const auto t = m.next();
        out += QStringView(html).mid(last, t.capturedStart() - last);
        out += QLatin1Char('<') + t.captured(1) + cased(t.captured(2));
        const QString rest = t.captured(3);
        for (auto a = attribute.globalMatch(rest); a.hasNext();) {
            const auto at = a.next();
            out += QLatin1Char(' ') + cased(at.captured(1));
            // An attribute with no "=" is written as its bare name.
            if (at.captured(2).isNull()) continue;
            QString value = at.captured(2);
            if (!quote.isNull()) {
                if (value.startsWith(u'"') || value.startsWith(u'\'')) value = value.mid(1, value.size() - 2);
                value = quote + value + quote;
            }
            out += QLatin1Char('=') + value;
        }
        // The attribute pattern leaves a lone "/" out of names, so the self-closing slash is put
        // back here; "<br/>" becomes "<br />".
        if (rest.trimmed().endsWith(u'/')) out += QStringLiteral(" /");
        out += QLatin1Char('>');
        last = t.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

QString AsSavedByBrowser(const QString& html)
{
    static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    const QString page = RewriteTags(html, false, u'"');
    QString out;
    qsizetype last = 0;
    for (auto m = reference.globalMatch(page); m.hasNext();) {
        const auto r = m.next();
        out += QStringView(page).mid(last, r.capturedStart() - last);
        const char32_t code = r.captured(1).toUInt();
        // Only the references that would become markup are escaped again, so decoding never adds a
        // tag or entity; "&#0038;" gives 38, which is written as "&amp;", while "&#046;" gives
        // ".".
        if (code == u'&') out += QStringLiteral("&amp;");
        else if (code == u'<') out += QStringLiteral("&lt;");
        else if (code == u'>') out += QStringLiteral("&gt;");
        else if (code == 0xA0) out += QStringLiteral("&nbsp;");
        else out += QString::fromUcs4(&code, 1);
        last = r.capturedEnd();
    }
    out += QStringView(page).mid(last);
    return out;
}

} // namespace tovrin::test
