#pragma once
#include <QString>

namespace tovrin::shared {

// Text written into an HTML page or list, in two forms; a text with nothing to escape is shared,
// not copied.
// For the text of a page: "&", "<" and ">" become entities, quotes stay.
QString escapeHtmlKeepingQuotes(const QString& text);
// For a quoted attribute value (and wherever a quote must not stand bare): '"' becomes "&quot;"
// as well.
QString escapeHtmlWithQuotes(const QString& text);

} // namespace tovrin::shared
