#pragma once
#include "shared/TextFind.h"

#include <QString>

namespace tovrin::shared {

// 1-based character positions, as the page cutters count them: a search that finds nothing is 0.
inline int instr(const QString& text, const QString& needle, int from = 1)
{
    if (from < 1) from = 1;
    if (from > text.size() + 1) return 0;
    return int(shared::find(text, needle, from - 1)) + 1;
}
// `count` characters from position `pos` (1-based); fewer at the end of the text.
inline QString mid(const QString& text, int pos, int count = -1)
{
    if (pos < 1) pos = 1;
    if (pos > text.size()) return {};
    return count < 0 ? text.mid(pos - 1) : text.mid(pos - 1, count < 0 ? 0 : count);
}
inline QString left(const QString& text, int count) { return count <= 0 ? QString() : text.left(count); }

} // namespace tovrin::shared
