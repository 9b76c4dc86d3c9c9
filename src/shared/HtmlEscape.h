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

// Text for an HTML page written in code page 932: every character the code page lacks ("ä",
// "—", "®", an emoji) becomes a numeric character reference ("&#228;"), so that no letter is
// lost. A text the code page holds whole is shared, not copied.
QString withCharacterReferences(const QString& text);

} // namespace tovrin::shared
