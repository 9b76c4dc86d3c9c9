#pragma once
#include <QString>

#include <ostream>

namespace tovrin::test {

// Test texts written as UTF-8 or UTF-16 literals.
inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString s(const char16_t* utf16) { return QString::fromUtf16(utf16); }

} // namespace tovrin::test

// GoogleTest prints a QString in its messages as its text, in quotes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
