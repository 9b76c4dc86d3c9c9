#pragma once
#include <QStringList>

namespace tovrin::jobrunner {

// A `field` file written as a heading alone ("【技術分野】") followed by its paragraph
// ("【０００１】本発明は、…に関する。", the number alone with the text on the next line, or the
// text without a number) becomes the one-line form "【技術分野】本発明は、…に関する。" that every
// field reader prints: the paragraph's first line joins the heading and its number goes. Empty
// lines between them go too. A heading followed by another tag or by the notice of a document
// without the item is not joined. Any other file comes back as it is, and so do the lines after
// the joined one, so a later paragraph number still ends the field.
QStringList FieldWithParagraphJoined(const QStringList& lines);

} // namespace tovrin::jobrunner
