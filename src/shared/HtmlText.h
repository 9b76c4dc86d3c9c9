#pragma once
// The text of a piece of a page as a browser shows it.
#include <QString>
#include <QStringView>

namespace tovrin::shared {

// Every character reference replaced by its letters, in one pass over the text, so that a letter
// a reference gives is never read again ("&#0038;lt;" gives "&lt;"): numeric ones, decimal or hex,
// padded or not, ";" or not ("&#38;", "&#x26;", "&#0038;"; zero, a surrogate or past U+10FFFF
// gives U+FFFD, 128 to 159 the letters of windows-1252 as browsers read them), and every named
// reference of the HTML standard ("&amp;", "&eacute;", "&NotEqualTilde;"; the old names without
// their ";" too, "&copy"). A no-break space from a reference becomes a plain blank. A "&" that
// starts no reference stays. A text without "&" is shared, not copied.
QString decodeCharacterReferences(QStringView text);
QString decodeCharacterReferences(const QString& text);
// The letters of one named reference of the HTML standard's table, its name as written after
// "&" ("amp;", "nbsp;"; the old names without their ";" too, "copy"); empty when none has that
// name. A no-break space stays U+00A0.
QString namedReferenceLetters(QStringView name);

// The text a fragment of a page shows: its tags ("<b>", "</B>", "<img …>"), comments and
// declarations cut, then its character references decoded (decodeCharacterReferences). A "<"
// that starts no tag ("a < b") stays; a tag the fragment ends inside goes. Line ends and blanks
// stay as they are: each reader folds them by its own rule.
QString fragmentText(QStringView html);

} // namespace tovrin::shared
