#include "shared/HtmlTag.h"

namespace tovrin::shared {

namespace {
bool isTagBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }
} // namespace

std::optional<QString> tagAttribute(QStringView whole, qsizetype tagStart, QStringView attribute)
{
    // A tag never closed ends at the next "<": each tag is read within its own stretch of the
    // text, so that reading every tag of a page is one pass over it.
    const qsizetype next = whole.indexOf(u'<', tagStart + 1);
    const QStringView text = whole.first(next < 0 ? whole.size() : next);
    qsizetype i = tagStart + 1;
    while (i < text.size() && !isTagBlank(text[i]) && text[i] != u'>') ++i; // the element's name
    while (i < text.size() && text[i] != u'>') {
        while (i < text.size() && (isTagBlank(text[i]) || text[i] == u'/')) ++i;
        const qsizetype name = i;
        while (i < text.size() && !isTagBlank(text[i]) && text[i] != u'=' && text[i] != u'>') ++i;
        const bool wanted = i > name && text.sliced(name, i - name).compare(attribute, Qt::CaseInsensitive) == 0;
        while (i < text.size() && isTagBlank(text[i])) ++i;
        if (i >= text.size() || text[i] != u'=') {
            if (wanted) return QString();
            continue;
        }
        ++i;
        while (i < text.size() && isTagBlank(text[i])) ++i;
        qsizetype v = i, ve = i;
        if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
            v = i + 1;
            ve = text.indexOf(text[i], v);
            if (ve < 0) return std::nullopt; // a quote never closed: no tag a browser would read
            i = ve + 1;
        } else {
            while (i < text.size() && !isTagBlank(text[i]) && text[i] != u'>') ++i;
            ve = i;
        }
        if (wanted) return text.sliced(v, ve - v).toString();
    }
    return std::nullopt;
}

qsizetype findStartTag(QStringView text, QStringView name, qsizetype from)
{
    for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
        const qsizetype end = at + 1 + name.size();
        if (end >= text.size()) return -1;
        if (text.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0) continue;
        if (isTagBlank(text[end]) || text[end] == u'>' || text[end] == u'/') return at;
    }
    return -1;
}

} // namespace tovrin::shared
