#pragma once
#include <QStringView>

namespace tovrin::shared {

// The first `needle` in `text` at or after `from`, or -1; what QStringView::indexOf gives for a
// case-sensitive search. Candidates are taken eight places at a time by the needle's first and
// last characters, so a search of a few kilobytes costs little more than one pass over it: the
// record rendering of the Patent Web jobs searches each record for dozens of marks.
qsizetype find(QStringView text, QStringView needle, qsizetype from = 0);

inline bool holds(QStringView text, QStringView needle) { return find(text, needle) >= 0; }

} // namespace tovrin::shared
