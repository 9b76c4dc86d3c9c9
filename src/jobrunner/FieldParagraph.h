#pragma once
#include <QStringList>

namespace tovrin::jobrunner {

// A `field` file written as a heading alone ("【技術分野】") followed by a numbered paragraph
// ("【０００１】本発明は、…に関する。", or the number alone with the text on the next line)
// becomes the one-line form "【技術分野】本発明は、…に関する。" that every field reader prints:
// the paragraph's text joins the heading and its number goes. Empty lines between them go too.
// Any other file comes back as it is, and so do the lines after the joined paragraph, so a later
// paragraph number still ends the field.
QStringList FieldWithParagraphJoined(const QStringList& lines);

} // namespace tovrin::jobrunner
