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

} // namespace tovrin::shared
