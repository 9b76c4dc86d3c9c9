#pragma once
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

} // namespace tovrin::patentweb
