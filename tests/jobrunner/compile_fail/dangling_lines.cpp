// Compiled once per CASE by the test jobrunner_dangling_lines_N: each case is a use of
// DocumentLines that would outlive what it walks, and must not compile; case 0 is the safe use of
// each, which must.
#include "jobrunner/DocumentLines.h"

using tovrin::jobrunner::DocumentLines;
using tovrin::jobrunner::SectionText;

namespace {
QStringList listOf() { return {QStringLiteral("a")}; }
QString textOf() { return QStringLiteral("a"); }
SectionText sectionOf() { return SectionText(textOf()); }
} // namespace

bool walk()
{
#if CASE == 0
    const QStringList list = listOf();
    const QString text = textOf();
    const SectionText section = sectionOf();
    return DocumentLines(list).isEmpty() && DocumentLines::ofText(text).isEmpty() && section.lines().isEmpty();
#elif CASE == 1
    return DocumentLines(listOf()).isEmpty();
#elif CASE == 2
    return DocumentLines::ofText(textOf()).isEmpty();
#elif CASE == 3
    return sectionOf().lines().isEmpty();
#elif CASE == 4
    const QStringList list = listOf();
    const DocumentLines lines = list; // the constructor is explicit
    return lines.isEmpty();
#endif
}
