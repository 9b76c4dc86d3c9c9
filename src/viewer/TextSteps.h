#pragma once
#include <QString>

namespace tovrin::viewer {

// Deletes the part from the first "（" to the first "）" after it, both included; a text
// without "（" (or without a closing "）" after it) stays whole.
QString removeBrackets(const QString& text);
// The text after the first occurrence of `tag`; empty when the tag is not there.
QString restAfter(const QString& line, const QString& tag);

} // namespace tovrin::viewer
