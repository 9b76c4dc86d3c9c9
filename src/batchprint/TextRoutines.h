#pragma once
#include "batchprint/BatchBlock.h"

#include <QString>

namespace tovrin::batchprint {

// Removes the window's mark-up runs: the hit marks "<H0>" and "</H0>" as every reader removes
// them (`platform::withoutHitMarks`); for all but two a page then their broken forms ("<H0",
// "<H", "</H0", "</H", "</"), one after the other. A run that an earlier removal forms is
// removed too. Any other "<" is text ("0.1<x<5" stays whole).
QString StripMarkupTags(Layout layout, const QString& text);

// Index of the next hit mark ("<H0>" or "</H0>") at or after `from`; -1 when there is none.
qsizetype FindHitMark(const QString& text, qsizetype from);
// text[from, to) of a marked text, its ends moved out of any hit mark they would cut and a hit
// left open at its end closed, so that no piece of a mark is printed as text.
QString MarkedSpan(const QString& text, qsizetype from, qsizetype to);
// Characters of a marked text that are printed (the hit marks not counted).
qsizetype VisibleLength(const QString& text);

// Holder names: the first "株式会社" goes; six a page also cuts each name before a foreign
// company ending ("　インコーポ", "・カンパニ" …).
QString ShortenCompanyName(Layout layout, const QString& names);
// The foreign company endings step alone (six a page).
QString CutForeignCompanyEnding(const QString& names);

// The next printed line of a text and what remains, at n characters a line.
struct FittedLine {
    QString line;
    QString rest;
};
FittedLine FitLineWidth(const QString& text, int n);

// 1-based position of `what` in `text` from position `from` on; 0 when absent.
int pos(const QString& text, const QString& what, int from = 1);

} // namespace tovrin::batchprint
