#pragma once
#include <QString>
#include <QStringView>

namespace tovrin::shared {

// A number written in groups of three ("10,987,654", "5,918,273"): a first group of one to three
// digits that no comma or digit precedes, then each "," followed by exactly three digits and no
// digit after them. The end of such a number whose first digit stands at `at` (just past its
// last group); -1 when the digits there are not so written ("5918273,918", "1,2345").
qsizetype digitGroupsEnd(QStringView text, qsizetype at);

// "US 10,987,654" → "US 10987654": the commas of every number written in groups of three go;
// every other comma stays.
QString joinDigitGroups(QStringView text);

// Whether `c`, standing after a number's digits, ends the number as a reader's eye ends it: a
// closing bracket (")", "）"), or a sentence mark (".", ";", ":", "!", "?", their full-width
// forms, "。") that no digit follows (`next`; a null QChar at the text's end): "(EP1876543)",
// "US6853712." and "特開2016-087654: title" end at the mark; "5.918.273" holds together.
bool closesNumber(QChar c, QChar next);

} // namespace tovrin::shared
