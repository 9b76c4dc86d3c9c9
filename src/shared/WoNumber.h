#pragma once
#include <QString>
#include <QStringView>

#include <optional>

namespace tovrin::shared {

// International (WO) publication numbers, written with a two-digit year until 2003 ("WO98/12345")
// and with a four-digit year since 2004 ("WO2005/012345"), in half- or full-width characters.
// Every number reader takes its year and serial from here.

struct WoNumber {
    int year = 0;      // western, four digits
    QString serial;    // half-width digits as written
    qsizetype end = 0; // just past the serial
    // "05" of 2005, "98" of 1998.
    QString twoDigitYear() const;
    // The document key of the search system: "OO" + two-digit year + six-digit serial.
    QString documentKey() const;
};

// The western year of the year digits of a WO number: four digits as they stand, two digits
// 19xx from 50 on and 20xx below. 0 when the text is not two or four digits.
int woYear(QStringView digits);

// The number whose year begins at `at` (blanks and one "/" before it passed over): the year
// digits, "/" (or "／"), the serial. nullopt when the year or the serial is missing.
std::optional<WoNumber> readWoNumberAt(QStringView text, qsizetype at);
// The number behind the first "WO" or "ＷＯ" of the text.
std::optional<WoNumber> findWoNumber(QStringView text);

} // namespace tovrin::shared
