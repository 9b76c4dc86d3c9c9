/*
 * Small text helpers: one cuts out the first full-width bracketed part, the other returns the text
 * after a tag.
 */
#include "viewer/TextSteps.h"

namespace tovrin::viewer {

QString removeBrackets(const QString& text)
{
    const qsizetype open = text.indexOf(QStringLiteral("（"));
    if (open < 0) return text;
    // Only the first pair is removed: "a（b）c（d）" gives "ac（d）".
    const qsizetype close = text.indexOf(QStringLiteral("）"), open);
    if (close < 0) return text; // an unclosed bracket is kept as read
    return text.left(open) + text.mid(close + 1);
}

QString restAfter(const QString& line, const QString& tag)
{
    const qsizetype at = line.indexOf(tag);
    return at < 0 ? QString() : line.mid(at + tag.size());
}

} // namespace tovrin::viewer
