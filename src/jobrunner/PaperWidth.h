#pragma once
#include <QString>

#include <functional>

namespace tovrin::jobrunner {

// Width of a text in mm, in the font it is printed in.
using TextWidthFn = std::function<double(const QString&)>;

// How much of the front of `text` fits `room` mm: the longest start no wider than the room,
// measured with the real font, so that a line broken there stays on the paper and the rest of
// the text continues on the next line. With `atBlank`, a start that leaves text behind is cut
// after its last blank (when one stands past its first character), so words stay whole; that
// blank, which takes no ink, may stand at the room's edge. With
// `atLineStart`, at least one character is taken even when none fits, so a line always moves
// the text on; otherwise 0 means that the text begins on the next line.
qsizetype fittingLength(const QString& text, double room, const TextWidthFn& width, bool atBlank, bool atLineStart = true);

} // namespace tovrin::jobrunner
