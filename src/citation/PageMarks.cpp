/*
 * Locates fixed marks in page HTML. MarkCase picks a case-sensitive search when the old form of a
 * mark occurs as is, and FindMark then searches with that choice. AfterImageLink and AfterZeroLink
 * find a link whose last attribute is followed by ">" and "</a>". They return the position after
 * "</a>" so a caller can read on from there, or -1.
 */
#include "citation/PageMarks.h"

#include "shared/TextFind.h"

namespace tovrin::citation {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

qsizetype skipBlanks(QStringView t, qsizetype i)
{
    while (i < t.size() && isBlank(t.at(i))) ++i;
    return i;
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// From just after an attribute value (and its closing quote): blanks, an optional "/", ">" and
// "</a>". The position after "</a>", or -1.
qsizetype afterLinkClose(QStringView t, qsizetype i)
{
    static constexpr QStringView anchorClose(u"</a>");
    i = skipBlanks(t, i);
    if (i < t.size() && t.at(i) == u'/') i = skipBlanks(t, i + 1);
    // ">" must follow right after the optional "/" and blanks, and "</a>" (any case) right after
    // it: " /></A>" passes, "> </a>" does not.
    if (i >= t.size() || t.at(i) != u'>') return -1;
    ++i;
    if (t.mid(i, anchorClose.size()).compare(anchorClose, Qt::CaseInsensitive) != 0) return -1;
    return i + anchorClose.size();
}

// `name=value` at `i` (blanks around "=", the value quoted or not, in any case). The position
// after the value and its closing quote, or -1.
qsizetype afterAttribute(QStringView t, qsizetype i, const LinkAttribute& a)
{
    if (t.mid(i, a.name.size()).compare(a.name, Qt::CaseInsensitive) != 0) return -1;
    i = skipBlanks(t, i + a.name.size());
    if (i >= t.size() || t.at(i) != u'=') return -1;
    i = skipBlanks(t, i + 1);
    const QChar quote = i < t.size() && isQuote(t.at(i)) ? t.at(i) : QChar();
    if (!quote.isNull()) ++i;
    if (t.mid(i, a.value.size()).compare(a.value, Qt::CaseInsensitive) != 0) return -1;
    i += a.value.size();
    // An unquoted value must end at a blank, "/" or ">", so value 10 does not match "100". A
    // quoted value must close with the same quote it opened with.
    if (quote.isNull()) return i < t.size() && (isBlank(t.at(i)) || t.at(i) == u'/' || t.at(i) == u'>') ? i : -1;
    return i < t.size() && t.at(i) == quote ? i + 1 : -1;
}

} // namespace

Qt::CaseSensitivity MarkCase(QStringView text, QStringView oldForm)
{
    return shared::holds(text, oldForm) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

Qt::CaseSensitivity MarkCase(const QStringList& lines, QStringView oldForm)
{
    for (const QString& line : lines)
        if (shared::holds(line, oldForm)) return Qt::CaseSensitive;
    return Qt::CaseInsensitive;
}

qsizetype FindMark(QStringView text, QStringView mark, qsizetype from, Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseSensitive ? shared::find(text, mark, from) : shared::findNoCase(text, mark, from);
}

qsizetype AfterImageLink(QStringView t, qsizetype from, std::initializer_list<LinkAttribute> attributes)
{
    // With no attributes there is no first name to search for.
    if (attributes.size() == 0) return -1;
    const LinkAttribute& first = *attributes.begin();
    // Each occurrence of the first name is tried in turn, and every later attribute needs at least
    // one blank before it. A failure moves on to the next occurrence, so name=a value=b"></a>
    // matches after an earlier partial match fails.
    for (qsizetype at = FindMark(t, first.name, from); at >= 0; at = FindMark(t, first.name, at + 1)) {
        qsizetype i = at;
        for (const LinkAttribute& a : attributes) {
            if (&a != &first) {
                const qsizetype blanks = skipBlanks(t, i);
                i = blanks > i ? blanks : -1;
            }
            if (i >= 0) i = afterAttribute(t, i, a);
            if (i < 0) break;
        }
        if (i < 0) continue;
        if (const qsizetype end = afterLinkClose(t, i); end >= 0) return end;
    }
    return -1;
}

qsizetype AfterZeroLink(QStringView t, qsizetype from)
{
    // Each "0" is tried, with an optional quote after it: 0"></a> gives the position after "</a>".
    for (qsizetype at = t.indexOf(u'0', from); at >= 0; at = t.indexOf(u'0', at + 1)) {
        qsizetype i = at + 1;
        if (i < t.size() && isQuote(t.at(i))) ++i;
        if (const qsizetype end = afterLinkClose(t, i); end >= 0) return end;
    }
    return -1;
}

} // namespace tovrin::citation
