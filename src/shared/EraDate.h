#pragma once
#include <QString>
#include <QStringView>

#include <optional>

namespace tovrin::shared {

// Japanese era dates: 明治, 大正, 昭和, 平成 and 令和, with their one-letter forms (M, T, S, H, R).
// Every reader and writer of era
// dates goes through these, so that an era the program did not know yet is added here once.

enum class Era { Meiji, Taisho, Showa, Heisei, Reiwa };

// The western year of an era year: 令和元年 (1) is 2019, 平成1年 is 1989.
int westernYear(Era era, int eraYear);
// Whether the era had that year (平成 1 to 31, 昭和 1 to 64; 令和 from 1 on).
bool eraYearExists(Era era, int eraYear);
// The era whose name starts `text` at `at`; nullopt when none does.
std::optional<Era> eraNameAt(QStringView text, qsizetype at);

// The year label of a western year in the era that held most of it: "S63", "H1" (1989),
// "H30", "R1" (2019), "R4"; the western year itself before 明治.
QString eraYearLabel(int western);

// A date read from a text.
struct EraDate {
    Era era = Era::Heisei;
    int eraYear = 0; // 1 for "元"
    int month = 0;   // 0 when not written
    int day = 0;
    qsizetype start = 0; // where the era name (or letter) stands
    qsizetype end = 0;   // just past what was read ("日", the day's digits, or "年")
    int year() const { return westernYear(era, eraYear); }
};

// The first era date of a text: an era name, then the year (full- or half-width digits, blanks
// allowed, "元" for 1), the western year in brackets where a spreadsheet writes it
// ("平成30(2018)年") and "年", then optionally the month and "月", the day and "日".
// nullopt when no era name is followed by a year and "年".
std::optional<EraDate> findEraDate(QStringView text);

// The western year of a date text: its first era date, else the first of a short dotted date
// ("R8.1.5", "H30.4.1", a spreadsheet's "R8/1/5": an era letter, a year of that era, the month), a compact date ("20260105":
// eight digits, a year from 1868, a month and a day) or a western year of four digits (1868 to
// 2999) followed by "年", "/", ".", "-" or the text's end. 0 when none.
int yearOfDate(QStringView text);

// The year of a date that begins at `at`: an era date (era name, year, "年"), a short dotted or a
// compact date, or a western one (four or more digits, then "年", "/", ".", "-" or their
// full-width forms, then a month 1 to 12).
// nullopt when no date begins there; the year is as written, however unlikely.
std::optional<int> dateYearAt(QStringView text, qsizetype at);

// Whether a year can be a document's: from 明治 (1868) to the year after `thisYear`.
bool plausibleYear(int western, int thisYear);

// Which era names a short date form writes as their letters.
enum class EraLetters {
    All,        // every era: the six-a-page head's "S63.12.1", "H元.1.8"
    FromHeisei, // 平成 and 令和 only, earlier eras keep their names: the list's "昭和63.12.1", "R3.1.7"
};

// The first era name of a text replaced by its letter, when `which` letters that era; a "元"
// behind it stays, as every short form the program prints writes it: "令和3年1月7日" →
// "R3年1月7日", "平成元年1月8日" → "H元年1月8日". Texts without such an era name stay as they are.
QString withEraLetter(const QString& text, EraLetters which = EraLetters::All);

// The short dotted form of a date: the first era name → its letter as `which` says, the first
// "年" and "月" → ".", cut before the first "日": "平成元年1月8日" → "H元.1.8" (the six-a-page
// head), "令和3年1月7日" → "R3.1.7" and "昭和63年12月1日" → "昭和63.12.1" (the list's date column).
QString shortDottedDate(const QString& text, EraLetters which = EraLetters::All);

// The era year inside a Japanese number ("特開平10-123456", "特公昭６３－１２３４５"): numbers
// carried their era's first character and its year until 1999 (昭和 and 平成); from 2000 on the
// western year.
struct NumberEraYear {
    Era era = Era::Heisei;
    int eraYear = 0;   // as written, however unlikely
    qsizetype end = 0; // just past the year's digits
    int western() const { return westernYear(era, eraYear); }
    bool exists() const { return eraYearExists(era, eraYear); }
};
// Whether the number's year may stand apart from its era character.
enum class YearBlanks {
    None,    // the digits right behind it: the sort key's "平１０－"
    Skipped, // blanks before the digits passed over: the document keys and the statistics
};
// The era year at `at`: "平" or "昭" there, then the year's digits, half- or full-width; nullopt
// when no era character stands there or no digit follows it.
std::optional<NumberEraYear> eraYearInNumber(QStringView number, qsizetype at, YearBlanks blanks = YearBlanks::Skipped);

// The era of a number's year written without its era character (the year text of "特開平10-…"
// once split: "10"), as the abstract services' document identifiers take it ("JP+3…" 昭和,
// "JP+4…" 平成): compared as text, "41" to "64" and "01" 昭和, "02" to "11" 平成, "2000" on a
// western year (and so "40" and "65" on, which sort after it); nullopt for any other text.
enum class NumberYearEra { Showa, Heisei, Western };
std::optional<NumberYearEra> numberYearEra(QStringView yearText);

// An application date's western year moved behind the era year, as the lists, printed abstracts
// and the viewer's heading show it: "平成１０年１月２３日（１９９８．１．２３）" →
// "平成１０年（１９９８)１月２３日" (the four characters behind "（", then a half-width ")";
// what follows the bracket is dropped). A text that holds "年（" already, holds no "（", or has no
// "年" before its first "（" stays as it is.
QString westernYearBehindEraYear(const QString& date);

} // namespace tovrin::shared
