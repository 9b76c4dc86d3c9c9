#pragma once
#include <QString>

namespace tovrin::shared {

// Text written into an HTML page or list, in two forms: for the text of a page "&", "<" and ">"
// become entities and quotes stay; for a quoted attribute value (and wherever a quote must not
// stand bare) '"' becomes "&quot;" as well.
QString escapeHtmlText(const QString& text);
// A text with nothing to escape is shared, not copied.
QString escapeHtml(const QString& text);

} // namespace tovrin::shared
