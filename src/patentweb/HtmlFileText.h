#pragma once
// Text helpers shared by the pieces of the HTML file job (HtmlFile*.cpp); not for other code.
#include "shared/TextFind.h"
#include "shared/HtmlEscape.h"

#include <QString>

#include <utility>

namespace tovrin::patentweb::htmlfile::detail {

inline const QString kQ = QStringLiteral("\"");
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kTarget = QStringLiteral("\" target=\"_blank\"");

inline QString esc(const QString& s) { return shared::escapeHtmlWithQuotes(s); }

// Every `what` replaced, as QString::replace(what, by) does: the places are found in the text as
// it was, from left to right without overlaps. Done here with the fast search, and in place when
// the sizes match (QString::replace builds a matcher first, which costs more than the search on a
// record's text).
inline void replaceAll(QString& text, QStringView what, QStringView by)
{
    qsizetype at = shared::find(text, what);
    if (at < 0) return;
    if (what.size() == by.size()) {
        for (; at >= 0; at = shared::find(text, what, at + what.size()))
            text.replace(at, what.size(), by.data(), by.size());
        return;
    }
    QString out;
    out.reserve(text.size() + 16 * (by.size() - what.size() > 0 ? by.size() - what.size() : 0));
    qsizetype copied = 0;
    for (; at >= 0; at = shared::find(text, what, at + what.size())) {
        out += QStringView(text).sliced(copied, at - copied);
        out += by;
        copied = at + what.size();
    }
    out += QStringView(text).sliced(copied);
    text = std::move(out);
}

inline void truncateAt(QString& text, const QString& what)
{
    const qsizetype at = shared::find(text, what);
    if (at >= 0) text.truncate(at);
}

} // namespace tovrin::patentweb::htmlfile::detail
