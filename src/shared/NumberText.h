#pragma once
#include <QString>

namespace tovrin::shared {

// Numbers as the program prints them: a sign place before and one blank after (" 2 ", "-2 ").
QString printedNumber(double n);
// A number turned into text: the sign place only (" 1", "-1").
QString numberText(double n);
// Lenient number reading: blanks around are ignored; a text that does not start with a number is 0.
double leniantNumber(const QString& text);
int leniantInt(const QString& text);

} // namespace tovrin::shared
