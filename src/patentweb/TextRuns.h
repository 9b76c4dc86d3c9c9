#pragma once
#include "shared/TextFind.h"

#include <QString>

namespace tovrin::patentweb {

// Removes every piece from the first `open` to the first `close` after it, again and again until
// an `open` has no `close`; the text that a removal joins is searched again. One pass over the text.
void RemoveRuns(QString& text, const QString& open, const QString& close);

// The text without its leading half-width blanks.
inline QString WithoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    return text.mid(i);
}

// The first `what` replaced by `by`; a text without one is left as it is.
inline void ReplaceFirst(QString& text, const QString& what, const QString& by)
{
    const qsizetype at = shared::find(text, what);
    if (at >= 0) text.replace(at, what.size(), by);
}

} // namespace tovrin::patentweb
