#pragma once
#include "jobrunner/DocumentLines.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::jobrunner {

// The text of the paragraph under a heading that stands alone on the line at `heading` (its text on the
// lines below, as today's publications write every section): the first line of text after it,
// its paragraph number "【０…】" dropped; a number alone on its line takes the text from the next
// line. Empty lines between go. `next`, when given, gets the position behind the lines taken.
// nullopt when another tag, a second number, the notice of a document without the item or the
// file's end comes first: the heading has no text.
std::optional<QString> ParagraphUnderHeading(DocumentLines lines, qsizetype heading, qsizetype* next = nullptr);

// Whether a section file opens with a heading alone that has no paragraph text under it (as
// ParagraphUnderHeading finds none): the section has no text, and no reader takes the next
// heading or paragraph for it.
bool HeadingWithoutText(DocumentLines lines);

// A `field` file written as a heading alone ("【技術分野】") followed by its paragraph
// ("【０００１】本発明は、…に関する。", the number alone with the text on the next line, or the
// text without a number) becomes the one-line form "【技術分野】本発明は、…に関する。" that every
// field reader prints: the paragraph's first line joins the heading (ParagraphUnderHeading). A
// heading alone with no paragraph text under it (another heading, a lone number and then another
// heading, the notice, nothing) leaves the field without text: no line at all, so that no reader
// prints a bare label or the next heading as the field. Any other file comes back as it is, and
// so do the lines after the joined one, so a later paragraph number still ends the field.
QStringList FieldWithParagraphJoined(const QStringList& lines);
// The same lines handed one by one to `line`, the file's own in place; stops when it returns false.
void ForEachFieldLine(DocumentLines lines, const std::function<bool(QStringView)>& line);

} // namespace tovrin::jobrunner
