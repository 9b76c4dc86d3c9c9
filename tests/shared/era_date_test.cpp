#include "shared/EraDate.h"
#include "shared/WoNumber.h"

#include <gtest/gtest.h>

using namespace tovrin::shared;

TEST(EraDate, ReadsEveryEraAndDigitForm)
{
    const struct {
        const char16_t* text;
        int year, month, day;
    } cases[] = {
        {u"令和3年1月7日", 2021, 1, 7},
        {u"令和元年5月9日", 2019, 5, 9},
        {u"令和元年５月９日", 2019, 5, 9},
        {u"発行令和４年１２月３１日", 2022, 12, 31},
        {u"平成11年1月26日", 1999, 1, 26},
        {u"平成３１年４月３０日", 2019, 4, 30},
        {u"平成 9年", 1997, 0, 0},
        {u"昭和64年1月7日", 1989, 1, 7},
        {u"昭和６３年", 1988, 0, 0},
        {u"大正15年", 1926, 0, 0},
        {u"明治45年7月", 1912, 7, 0},
        {u"公開 平成7年(1995)", 1995, 0, 0},
        // a spreadsheet's era date with its western year in brackets behind the era year
        {u"平成30(2018)年4月1日", 2018, 4, 1},
        {u"令和８（２０２６）年１月５日", 2026, 1, 5},
        {u"平成30 (2018) 年4月1日", 2018, 4, 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto d = findEraDate(text);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->year(), c.year);
        EXPECT_EQ(d->month, c.month);
        EXPECT_EQ(d->day, c.day);
        EXPECT_EQ(yearOfDate(text), c.year);
    }
    // No era year: nothing, or the western year when one is written.
    for (const char16_t* text : {u"平成年", u"平成10", u"令和", u"", u"特開平10-123"})
        EXPECT_FALSE(findEraDate(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    EXPECT_EQ(yearOfDate(QStringLiteral("2021年1月7日")), 2021);
    EXPECT_EQ(yearOfDate(QStringLiteral("2021/01/07")), 2021);
    EXPECT_EQ(yearOfDate(QStringLiteral("２０２２．３．１")), 2022);
    EXPECT_EQ(yearOfDate(QStringLiteral("12345年")), 0);
    EXPECT_EQ(yearOfDate(QStringLiteral("平成年")), 0);

    // Today's downloads and the program's own short forms: compact and era-letter dates.
    for (const auto& [text, year] :
         std::vector<std::pair<const char16_t*, int>>{{u"20260105", 2026},
                                                      {u"２０２６０１０５", 2026},
                                                      {u"R8.1.5", 2026},
                                                      {u"H30.4.1", 2018},
                                                      {u"H元.1.8", 1989},
                                                      {u"Ｒ８．１．５", 2026},
                                                      {u"S63.12.1", 1988},
                                                      {u"発行 R3.1.7", 2021},
                                                      // a spreadsheet's Japanese-calendar format
                                                      {u"R8/1/5", 2026},
                                                      {u"Ｒ８／１／５", 2026},
                                                      {u"H30/4/1", 2018},
                                                      {u"平成30(2018)年", 2018},
                                                      {u"R8/13/5", 0},
                                                      {u"平成30(20)年", 0},
                                                      // not dates: a month or day that cannot be, a longer number, an
                                                      // era year that never was, a letter inside a word, no month
                                                      {u"20261305", 0},
                                                      {u"20260100", 0},
                                                      {u"202601051", 0},
                                                      {u"H35.1.1", 0},
                                                      {u"PH3.1.5", 0},
                                                      {u"R8", 0},
                                                      {u"R8.", 0},
                                                      {u"18000105", 0}}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(yearOfDate(QString::fromUtf16(text)), year);
    }
}

// Where a field opens with a date: the record start of the applicants download.
TEST(EraDate, DateAtAPlace)
{
    const struct {
        const char16_t* text;
        int year; // 0: no date begins there
    } cases[] = {
        {u"平成10年5月6日", 1998},
        {u"令和元年5月9日", 2019},
        {u"令和３年１月７日", 2021},
        {u"2022/02/03", 2022},
        {u"2023年3月2日", 2023},
        {u"２０２１．４．５", 2021},
        {u"2020-06-01", 2020},
        {u"平成99999年", 101987},
        {u"20210/01/05", 20210},
        {u"2021-123456", 0},
        {u"令和年", 0},
        {u"不明", 0},
        {u" 2022/02/03", 0},
        {u"2022", 0},
        {u"123/4/5", 0},
        {u"20260105", 2026},
        {u"R8.1.5", 2026},
        {u"H30.4.1", 2018},
        {u"R8/1/5", 2026},
        {u"平成30(2018)年4月1日", 2018},
        {u"12345678", 0},
        {u"Hokuto", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(dateYearAt(text, 0).value_or(0), c.year);
    }
    EXPECT_EQ(dateYearAt(QStringLiteral("\"2022/2/3\""), 1), 2022);

    for (const auto& [year, ok] : std::vector<std::pair<int, bool>>{
             {1867, false}, {1868, true}, {2026, true}, {2027, true}, {2028, false}, {101987, false}, {0, false}})
        EXPECT_EQ(plausibleYear(year, 2026), ok) << year;
}

TEST(EraDate, LabelsAndLetters)
{
    const std::pair<int, const char*> labels[] = {{1988, "S63"}, {1989, "H1"}, {1993, "H5"},
                                                  {2018, "H30"}, {2019, "R1"}, {2022, "R4"}};
    for (const auto& [year, label] : labels) EXPECT_EQ(eraYearLabel(year), QLatin1String(label)) << year;
}

// One row for each caller's own printed form: the letter replaces the era name, "元" stays, "年"
// and "月" become ".", cut before "日".
TEST(EraDate, EveryCallersShortForm)
{
    const struct {
        const char* caller; // what the caller prints from it
        EraLetters which;
        const char16_t* text;
        const char16_t* dotted;
    } rows[] = {
        {"six-a-page head H元.1.8", EraLetters::All, u"平成元年1月8日", u"H元.1.8"},
        {"six-a-page head S元.12.25", EraLetters::All, u"昭和元年12月25日", u"S元.12.25"},
        {"six-a-page head S63.12.1", EraLetters::All, u"昭和63年12月1日", u"S63.12.1"},
        {"six-a-page head 発行R元.5.9", EraLetters::All, u"発行令和元年5月9日", u"発行R元.5.9"},
        {"six-a-page head 発行H13.1.15", EraLetters::All, u"発行平成13年1月15日", u"発行H13.1.15"},
        {"six-a-page head H13.5.8", EraLetters::All, u"平成13年5月8日", u"H13.5.8"},
        {"six-a-page head R3.1.7", EraLetters::All, u"令和3年1月7日", u"R3.1.7"},
        {"six-a-page head 2005.3.1", EraLetters::All, u"2005年3月1日", u"2005.3.1"},
        {"six-a-page head number", EraLetters::All, u"特開平10-123456", u"特開平10-123456"},
        {"list R3.1.7", EraLetters::FromHeisei, u"令和3年1月7日", u"R3.1.7"},
        {"list R元.5.9", EraLetters::FromHeisei, u"令和元年5月9日", u"R元.5.9"},
        {"list H元.1.8", EraLetters::FromHeisei, u"平成元年1月8日", u"H元.1.8"},
        {"list 昭和63.12.1", EraLetters::FromHeisei, u"昭和63年12月1日", u"昭和63.12.1"},
        {"list 大正15.12.1", EraLetters::FromHeisei, u"大正15年12月1日", u"大正15.12.1"},
        {"list 2001.12.3", EraLetters::FromHeisei, u"2001年12月3日", u"2001.12.3"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(shortDottedDate(QString::fromUtf16(r.text), r.which), QString::fromUtf16(r.dotted)) << r.caller;
        EXPECT_TRUE(withEraLetter(QString::fromUtf16(r.text), r.which)
                        .startsWith(QString::fromUtf16(r.dotted).section(QLatin1Char('.'), 0, 0)))
            << r.caller;
    }
}

// The era year inside a number, one row for each caller's form: where the era character stands,
// whether blanks may stand before the digits, and what the caller reads.
TEST(EraDate, EraYearInEveryCallersNumber)
{
    const struct {
        const char* caller;
        const char16_t* number;
        qsizetype at;
        YearBlanks blanks;
        int eraYear; // 0: none read
        int western;
        qsizetype end;
    } rows[] = {
        {"document key 特開平10-", u"特開平10-123456", 2, YearBlanks::Skipped, 10, 1998, 5},
        {"document key 実開昭63-", u"実開昭63-12345", 2, YearBlanks::Skipped, 63, 1988, 5},
        {"document key 特表平 5-", u"特表平 5-500001", 2, YearBlanks::Skipped, 5, 1993, 5},
        {"document key 特開2001- (western)", u"特開2001-123456", 2, YearBlanks::Skipped, 0, 0, 0},
        {"sort key 平１０－", u"【４特開平１０－１２３４５６", 4, YearBlanks::None, 10, 1998, 7},
        {"sort key 昭６３－", u"【公特公昭６３－１２３４５", 4, YearBlanks::None, 63, 1988, 7},
        {"sort key 平 １０－ (blank)", u"【４特開平 １０－１２３", 4, YearBlanks::None, 0, 0, 0},
        {"server page 特開平11-", u"特開平11-123456", 2, YearBlanks::Skipped, 11, 1999, 5},
        {"server page 実公平３- (full-width digit)", u"実公平３-12345", 2, YearBlanks::Skipped, 3, 1991, 4},
        {"statistics 特公平１０－ (list item)", u"特公平１０－１２３４５ 発明", 2, YearBlanks::Skipped, 10, 1998, 5},
        {"statistics 特開平 8-", u"特開平 8-123456", 2, YearBlanks::Skipped, 8, 1996, 5},
        {"statistics 特開平-1 (no year)", u"特開平-1", 2, YearBlanks::Skipped, 0, 0, 0},
        {"no era character there", u"特開平10-1", 1, YearBlanks::Skipped, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caller);
        const auto y = eraYearInNumber(QString::fromUtf16(r.number), r.at, r.blanks);
        ASSERT_EQ(y.has_value(), r.eraYear > 0);
        if (!y) continue;
        EXPECT_EQ(y->eraYear, r.eraYear);
        EXPECT_EQ(y->western(), r.western);
        EXPECT_EQ(y->end, r.end);
    }
    // Whether the era had that year: the statistics count 平成 1 to 31 only.
    EXPECT_TRUE(eraYearInNumber(u"特開平31-1", 2)->exists());
    EXPECT_FALSE(eraYearInNumber(u"特開平32-1", 2)->exists());
}

// The era of a year split from its number, as the two link builders name it ("JP+3", "JP+4").
TEST(EraDate, EraOfANumbersYearText)
{
    using E = NumberYearEra;
    const std::pair<const char*, std::optional<E>> rows[] = {
        {"41", E::Showa},
        {"63", E::Showa},
        {"64", E::Showa},
        {"01", E::Showa},
        {"02", E::Heisei},
        {"10", E::Heisei},
        {"11", E::Heisei},
        {"2005", E::Western},
        {"2000", E::Western},
        {"12", std::nullopt},
        {"", std::nullopt},
        // Compared as text: "1" sorts between "02" and "11", "40" and "65" on after "2000".
        {"1", E::Heisei},
        {"40", E::Western},
        {"65", E::Western},
    };
    for (const auto& [year, era] : rows) EXPECT_EQ(numberYearEra(QString::fromLatin1(year)), era) << year;
}

// One row for each caller's form: the lists and printed abstracts read the application date with it
// (then narrowed), and so does the viewer's heading.
TEST(EraDate, WesternYearBehindTheEraYear)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"平成１０年１月２３日（１９９８．１．２３）",
         u"平成１０年（１９９８)１月２３日"}, // a list's application date
        {u"平成１１年１０月２２日（１９９９．１０．２２）",
         u"平成１１年（１９９９)１０月２２日"}, // the viewer's heading
        {u"令和元年５月９日（２０１９．５．９）", u"令和元年（２０１９)５月９日"},
        {u"平成１０年（１９９８）１月２３日", u"平成１０年（１９９８）１月２３日"}, // ordered already
        {u"平成１０年１月２３日", u"平成１０年１月２３日"},                         // no bracket
        {u"（１９９８．１．２３）", u"（１９９８．１．２３）"},                     // no era year: kept whole
        {u"１月２３日（１９９８．１．２３）平成１０年", u"１月２３日（１９９８．１．２３）平成１０年"},
        {u"", u""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(QString::fromUtf16(in).toStdString());
        EXPECT_EQ(westernYearBehindEraYear(QString::fromUtf16(in)), QString::fromUtf16(out));
    }
}

TEST(WoNumber, TwoAndFourDigitYears)
{
    const struct {
        const char16_t* text;
        int year;
        const char* key;
    } cases[] = {
        {u"WO2005/012345", 2005, "OO05012345"}, {u"ＷＯ２００５／０１２３４５", 2005, "OO05012345"},
        {u"WO98/12345", 1998, "OO98012345"},    {u"ＷＯ９８／１２３４５", 1998, "OO98012345"},
        {u"WO 01/2345", 2001, "OO01002345"},    {u"WO/92/22643", 1992, "OO92022643"},
        {u"WO2005012345", 2005, "OO05012345"},  {u"再表 WO2019/123456", 2019, "OO19123456"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto n = findWoNumber(text);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->year, c.year);
        EXPECT_EQ(n->documentKey(), QLatin1String(c.key));
    }
    for (const char16_t* text : {u"NETWORK", u"WO2005/", u"WO123/45", u"WO"})
        EXPECT_FALSE(findWoNumber(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}
