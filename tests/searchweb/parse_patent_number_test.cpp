/*
 * Checks ParsePatentNumber, which scans pasted text for patent designations and returns one item
 * each. An item holds its kind mark, its designation folded to half width without blanks or 号, and
 * its life-status text. SplitPatentNumber and ToWesternYear are checked with it: they break an
 * item into number part, year and serial, and turn a two-digit era year into two western digits.
 * Cases cover lists split by commas, line breaks, brackets, colons, full stops and spreadsheet
 * quotes, marked hit-list lines, status labels with a date, and the cap of kMaxPatentNumbers
 * items.
 */
#include "searchweb/ParsePatentNumber.h"
#include "support/Text.h"

#include <gtest/gtest.h>

using namespace tovrin::searchweb;

namespace {

// One row of expected results, all as UTF-8 C strings compared after QString::fromUtf8.
struct SplitCase {
    const char* input;
    const char* kind;
    const char* designation;
    const char* numberPart;
    const char* year;
    const char* serial;
    const char* western; // "" when ToWesternYear refuses or the kind has no year
};

} // namespace

TEST(ParsePatentNumber, SingleDesignationsSplitAndYear)
{
    // Rows show the folding: full-width digits, hyphen and slash become half width, blanks in "特許
    // 第" and "WO 2019" are removed, and 号 is dropped. WO and 再表 forms share kind 再, and the patent
    // forms have neither year nor serial.
    const SplitCase cases[] = {
        {"特開平5-123", "開", "特開平5-123", "5-123", "05", "123", "93"},
        {"特公昭62-222", "公", "特公昭62-222", "62-222", "62", "222", "87"},
        {"特開49-123", "開", "特開49-123", "49-123", "49", "123", "74"},
        {"ＷＯ92/22643", "再", "WO92/22643", "WO92/22643", "92", "22643", ""},
        {"ＷＯ２００５／０１２３４５", "再", "WO2005/012345", "WO2005/012345", "2005", "012345", ""},
        {"WO 2019/123456", "再", "WO2019/123456", "WO2019/123456", "2019", "123456", ""},
        {"再表92/22643", "再", "再表92/22643", "92/22643", "92", "22643", ""},
        {"特許第12345号", "特許", "特許第12345", "12345", "", "", ""},
        {"特許 第12345号", "特許", "特許第12345", "12345", "", "", ""},
        {"実用新案 12345号", "実用新案", "実用新案12345", "12345", "", "", ""},
        {"特許公開5-555", "開", "特許公開5-555", "5-555", "05", "555", "93"},
        {"実用新案公告8-888", "公", "実用新案公告8-888", "8-888", "08", "888", "96"},
        {"特開平１２－１", "開", "特開平12-1", "12-1", "12", "1", ""},
        {"特開2000-1", "開", "特開2000-1", "2000-1", "2000", "1", "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto items = ParsePatentNumber(QString::fromUtf8(c.input));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].KindMark, QString::fromUtf8(c.kind));
        EXPECT_EQ(items[0].Designation, QString::fromUtf8(c.designation));
        EXPECT_TRUE(items[0].Status.isEmpty());
        const auto parts = SplitPatentNumber(items[0]);
        ASSERT_TRUE(parts.ok()) << parts.error.toStdString();
        EXPECT_EQ(parts.NumberPart, QString::fromUtf8(c.numberPart));
        EXPECT_EQ(parts.YearText, QString::fromUtf8(c.year));
        EXPECT_EQ(parts.Serial, QString::fromUtf8(c.serial));
        // The western year is checked only for hyphenated designations with a year. 特開平１２－１
        // expects "" because "12" is refused, and 特開2000-1 gives "00".
        if (*c.year && QString::fromUtf8(c.designation).contains(QLatin1Char('-')))
            EXPECT_EQ(ToWesternYear(parts.YearText).value_or(QString()), QString::fromUtf8(c.western));
    }
}

TEST(ParsePatentNumber, ListsCommasAndOrdinaryText)
{
    // A full-width comma separates the two numbers, and the title and class symbol after them make
    // no item.
    auto items = ParsePatentNumber(QStringLiteral("特開10-500234，特開2001-12345 半導体装置 H01L21/00 "));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Designation, QStringLiteral("特開10-500234"));
    EXPECT_EQ(items[1].Designation, QStringLiteral("特開2001-12345"));
    // A four-digit year such as 2001 keeps its last two digits.
    EXPECT_EQ(ToWesternYear(SplitPatentNumber(items[1]).YearText).value(), QStringLiteral("01"));

    // 特許 and 実用新案 inside ordinary words, with no number after them, give no item.
    EXPECT_TRUE(ParsePatentNumber(QStringLiteral("特許請求の範囲と実用新案登録請求の範囲")).empty());
    // Empty input gives an empty list.
    EXPECT_TRUE(ParsePatentNumber(QString()).empty());

    // A line break ends the number at the inserted mark.
    items = ParsePatentNumber(QStringLiteral("特開平5-123\r\n特開平6-7"));
    ASSERT_EQ(items.size(), 2u);
    // The first designation stops before the line break and does not take in the next line.
    EXPECT_EQ(items[0].Designation, QStringLiteral("特開平5-123"));

    // A publication followed by its bracketed form, full- or half-width: the number ends at the bracket.
    for (const QString& line : {QStringLiteral("特開2026-055501(P2026-055501A)"),
                                QStringLiteral("特開２０２６－０５５５０１（Ｐ２０２６－０５５５０１Ａ）")}) {
        // The bracketed P form after the number makes no second item, in either half or full
        // width.
        items = ParsePatentNumber(line);
        ASSERT_EQ(items.size(), 1u) << line.toStdString();
        EXPECT_EQ(items[0].Designation, QStringLiteral("特開2026-055501"));
        // The serial keeps its leading zero, 055501.
        EXPECT_EQ(SplitPatentNumber(items[0]).Serial, QStringLiteral("055501"));
    }

    // "WO" is a designation only with a digit after it (blanks and "/" between are allowed).
    EXPECT_TRUE(ParsePatentNumber(QStringLiteral("network")).empty());
    // The same word between two numbers neither ends the list nor joins the first number.
    items = ParsePatentNumber(QStringLiteral("特開平7-2468 network interface\r\n特開平8-1357"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Designation, QStringLiteral("特開平8-1357"));
    for (const QString& wo :
         {QStringLiteral("WO 92/22643"), QStringLiteral("ＷＯ／92/22643"), QStringLiteral("wo92/22643")}) {
        items = ParsePatentNumber(wo);
        ASSERT_EQ(items.size(), 1u) << wo.toStdString();
        // A blank, a full-width slash or lower case between WO and the digits still gives serial
        // 22643.
        EXPECT_EQ(SplitPatentNumber(items[0]).Serial, QStringLiteral("22643"));
    }

    // 実用新案, a blank and 第: the number end search starts at 第.
    items = ParsePatentNumber(QStringLiteral("実用新案 第12345号"));
    ASSERT_EQ(items.size(), 1u);
    // Unlike "実用新案 12345号" in the first table, the 第 after the blank leaves SplitPatentNumber no
    // number.
    EXPECT_EQ(SplitPatentNumber(items[0]).error, kSplitNoNumber);

    // A keyword at the very end.
    items = ParsePatentNumber(QStringLiteral("abc 特開"));
    // The keyword alone still makes an item; only the split reports that it has no number.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(SplitPatentNumber(items[0]).error, kSplitNoNumber);
}

TEST(ParsePatentNumber, LifeStatusAndDate)
{
    // With a full-width blank instead of "=", the status is the label alone, without the value
    // after it.
    auto items = ParsePatentNumber(QStringLiteral("特開５－１２３　◆現状　拒絶確定"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Status, QStringLiteral("  出願の生死情報"));

    // With "=", the value up to the next blank is appended to the label.
    items = ParsePatentNumber(QStringLiteral("特開5-123 ◆現状=拒絶確定 "));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Status, QStringLiteral("  出願の生死情報拒絶確定"));

    // The second number finds the already rewritten label: no leading blanks.
    items = ParsePatentNumber(QStringLiteral("特開5-1 特開5-2 ◆現状=消滅 "));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Status, QStringLiteral("  出願の生死情報消滅"));
    EXPECT_EQ(items[1].Status, QStringLiteral("出願の生死情報消滅"));

    // A date before a number with a status is appended, and repeated for a later one.
    items = ParsePatentNumber(QStringLiteral("2002/05/30 abcdefgh 特開5-1 ◆現状=生存 特開5-2 ◆現状=消滅 "));
    ASSERT_EQ(items.size(), 2u);
    // The date found before the number follows the value, in brackets with 時点.
    EXPECT_EQ(items[0].Status, QStringLiteral("  出願の生死情報生存 (2002/05/30時点)"));
    EXPECT_TRUE(items[1].Status.endsWith(QStringLiteral(" (2002/05/30時点)")));
}

TEST(ParsePatentNumber, MarkedHitList)
{
    // A hit-list line starts with a bracketed mark, and the mark together with the label after it
    // chooses the kind. P with 公開番号 gives 特開, U with 公告番号 gives 実公, and the era text of the number
    // is kept.
    auto items = ParsePatentNumber(QStringLiteral("(P ) 2002/05/30 ｻﾝﾌﾟﾙ 公開番号 平5-123 以下"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].KindMark, QStringLiteral("開"));
    EXPECT_EQ(items[0].Designation, QStringLiteral("特開平5-123"));

    items = ParsePatentNumber(QStringLiteral("(U ) 1999/01/01 x 公告番号 平7-77 y"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Designation, QStringLiteral("実公平7-77"));

    // Western years of every year of this century.
    items = ParsePatentNumber(QStringLiteral("(P ) 2022/05/30 x 公開番号 2021-123456 y"));
    // A four-digit year after the label gives 特開2021.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Designation, QStringLiteral("特開2021-123456"));

    // A mark without ") " after it is consumed once, not forever.
    items = ParsePatentNumber(QStringLiteral("(P)公開番号 平5-1"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].KindMark, QStringLiteral("開"));

    // A mark with no label or number after it gives no item.
    EXPECT_TRUE(ParsePatentNumber(QStringLiteral("(P ) nothing here")).empty());
}

TEST(ParsePatentNumber, WesternYearBounds)
{
    // Traced against the table: "46" to "64" come back as year plus 25 (46 gives 71, 64 gives 89),
    // and "01" to "11" as year plus 88 (01 gives 89, 11 gives 99). The four-digit years 2000 and
    // 2012 keep their last two digits. "12", "45", "65", a single digit, "1999" and a non-digit
    // are refused.
    const struct {
        const char* year;
        const char* result;
    } cases[] = {{"46", "71"}, {"64", "89"}, {"01", "89"}, {"11", "99"},   {"12", ""},     {"45", ""},
                 {"65", ""},   {"0", ""},    {"1999", ""}, {"2000", "00"}, {"2012", "12"}, {"X1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(ToWesternYear(QString::fromUtf8(c.year)).value_or(QString()), QString::fromUtf8(c.result));
    }
}

// A number written in brackets, or followed by a colon and its title, ends before the mark: the
// serial and the registration number hold digits only. A full stop and ";" end it as well.
TEST(ParsePatentNumber, ABracketOrAMarkAfterANumberEndsIt)
{
    // The two designations every case should yield once each bracket, 号, colon, full stop or ";"
    // is left out.
    const QString publication = QStringLiteral("特開2016-087654");
    const QString patent = QStringLiteral("特許第4123456");
    const struct {
        QString pasted;
        QStringList designations;
    } cases[] = {
        {QStringLiteral("(特開2016-087654)"), {publication}},
        {QStringLiteral("（特開２０１６－０８７６５４）"), {publication}},
        {QStringLiteral("(特許第4123456)"), {patent}},
        {QStringLiteral("（特許第４１２３４５６号）"), {patent}},
        {QStringLiteral("特開2016-087654: title"), {publication}},
        {QStringLiteral("特開2016-087654：発明の名称"), {publication}},
        {QStringLiteral("特開2016-087654:\r\n特許第4123456!"), {publication, patent}},
        {QStringLiteral("見よ(特開2016-087654)\u00A0(特許第4123456)\t特開2016-087654: 蓋\n"),
         {publication, patent, publication}},
        {QStringLiteral("特開2016-087654. 特許第4123456; 特開2016-087654."), {publication, patent, publication}},
    };
    // Designations must match in order. Patent items are then checked by number part and the rest
    // by serial, so no trailing mark may reach the digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        const auto items = ParsePatentNumber(c.pasted);
        QStringList designations;
        for (const auto& item : items) designations << item.Designation;
        EXPECT_EQ(designations, c.designations);
        for (const auto& item : items) {
            const auto parts = SplitPatentNumber(item);
            if (item.KindMark == QStringLiteral("特許")) EXPECT_EQ(parts.NumberPart, QStringLiteral("4123456"));
            else EXPECT_EQ(parts.Serial, QStringLiteral("087654"));
        }
    }
}

// A spreadsheet puts a cell of several lines in double quotes: a quote ends a number.
TEST(ParsePatentNumber, QuotedCellsOfASpreadsheet)
{
    // A quoted cell holds two lines. The opening quote, the inner line feed and the closing quote
    // each end a number, and so does the tab between cells.
    const auto items = ParsePatentNumber(QStringLiteral(
        "特開平5-123\r\n\"WO98/33150\n特開2004-118820\"\r\n\"特表2005-501234\"\t\"特許第２５１２３４５号\""));
    QStringList designations;
    for (const auto& item : items) designations << item.Designation;
    EXPECT_EQ(designations, (QStringList{QStringLiteral("特開平5-123"), QStringLiteral("WO98/33150"),
                                         QStringLiteral("特開2004-118820"), QStringLiteral("特表2005-501234"),
                                         QStringLiteral("特許第2512345")}));
    ASSERT_EQ(items.size(), 5u);
    // The third item, taken from inside the quotes, keeps serial 118820 with no quote.
    EXPECT_EQ(SplitPatentNumber(items[2]).Serial, QStringLiteral("118820"));
}

TEST(ParsePatentNumber, ListIsBounded)
{
    QString text;
    // Five numbers past the cap, each followed by a blank.
    for (int i = 0; i < kMaxPatentNumbers + 5; ++i) text += QStringLiteral("特開5-%1 ").arg(i);
    // Numbers past the cap are dropped rather than failing the parse.
    EXPECT_EQ(int(ParsePatentNumber(text).size()), kMaxPatentNumbers);
    // Quoted cells of a spreadsheet column: the first numbers, each without its quote.
    text.clear();
    for (int i = 0; i < kMaxPatentNumbers + 5; ++i) text += QStringLiteral("\"特開5-%1\"\r\n").arg(i);
    const auto items = ParsePatentNumber(text);
    ASSERT_EQ(int(items.size()), kMaxPatentNumbers);
    // The last item kept is number kMaxPatentNumbers - 1, so the list keeps the first numbers in
    // their order.
    EXPECT_EQ(items.back().Designation, QStringLiteral("特開5-%1").arg(kMaxPatentNumbers - 1));
}
