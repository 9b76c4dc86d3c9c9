#pragma once
#include <QString>

namespace tovrin::shared {

// The text in upper case and narrow forms: full-width Latin letters, digits and signs and the
// ideographic space become ASCII, full-width katakana and Japanese punctuation become their
// half-width forms; kanji and hiragana stay.
QString narrowUpper(const QString& text);

} // namespace tovrin::shared
