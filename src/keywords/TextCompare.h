#pragma once
#include <QString>
#include <QStringView>

namespace tovrin::keywords {

// The keyword window compares texts as the Japanese locale does: letter case, character width
// and kana type are ignored; a character typed on Linux in place of a Windows form (〜, −) is
// compared as that form. Folding maps each character to one character, so positions found
// in a folded text are positions in the original.
QChar foldChar(QChar c);
QString fold(QStringView text);

bool textEqual(QStringView a, QStringView b);
// Negative, zero or positive as a sorts before, equal to or after b: folded, then in code-page order.
int textCompare(QStringView a, QStringView b);

// Position (0-based) of needle in haystack from `from`, or -1. `exact` searches by code, both in
// the form the code page gives them.
qsizetype textFind(QStringView haystack, QStringView needle, qsizetype from = 0, bool exact = false);

} // namespace tovrin::keywords
