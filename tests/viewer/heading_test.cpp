/*
 * Checks how composeHeading turns a document's tagged bij lines and a HeadingContext (position,
 * item count, large type) into the heading's number, key, parties, class and title strings. The
 * expected strings show full-width digits becoming half-width, a fixed order of date and number
 * fields, and overlong parts cut at a type-size-dependent width and ended with '+'. The table
 * cases pin which tag supplies the key and document numbers when several are present. Separate
 * calls share no state. readHeading yields no value for a folder that cannot be read.
 */
#include "viewer/DocumentHeading.h"

#include <gtest/gtest.h>

using tovrin::viewer::composeHeading;
using tovrin::viewer::DocumentHeading;
using tovrin::viewer::HeadingContext;

namespace {

// Builds the context each test passes to composeHeading; position and count become the leading "
// position／count" of the number line, and large selects the shorter large-type cut widths.
HeadingContext at(int position, int count, bool large = false)
{
    HeadingContext c;
    c.position = position;
    c.itemCount = count;
    c.largeType = large;
    return c;
}

// Registered-patent lines with no party, class or title tags, so the parties line falls back to
// its placeholder.
const QStringList kRegistered = {
    QStringLiteral("【特許番号】特許第２５１２３４５号"),
    QStringLiteral("【発行日】平成８年７月３日（１９９６．７．３）"),
    QStringLiteral("【出願番号】特願平１－２３４５６７"),
    QStringLiteral("【出願日】平成元年９月８日（１９８９．９．８）"),
    QStringLiteral("【請求項の数】３"),
    QStringLiteral("【全頁数】５"),
};

} // namespace

TEST(ViewerHeading, RegisteredPatentNumberLine)
{
    const DocumentHeading h = composeHeading(kRegistered, at(1, 3));
    EXPECT_EQ(h.NumberLine,
              QStringLiteral(" 1／3 特許2512345 発行平成8年7月3日 特願平1-234567 平成元年(1989)9月8日 3項(5頁)"));
    EXPECT_EQ(h.DocNumber, QStringLiteral("特許2512345"));
    EXPECT_EQ(h.KeyNumber, QStringLiteral("特許2512345"));
    // With no applicant or inventor tag, both party slots print as bracketed full-width blanks.
    EXPECT_EQ(h.PartiesLine, QStringLiteral("(　　　　　)(　　　　　)"));
}

TEST(ViewerHeading, PublishedApplicationWithAllParts)
{
    const QStringList bij = {
        QStringLiteral("<H0>【公開番号】特開平１１－１００（Ｐ１１－１００Ａ）</H0>"),
        QStringLiteral("【公開日】平成１１年５月７日（１９９９．５．７）"),
        QStringLiteral("【出願番号】特願平９－２００"),
        QStringLiteral("【出願日】平成９年８月２９日（１９９７．８．２９）"),
        QStringLiteral("【審査請求】有"),
        QStringLiteral("【請求項の数】５"),
        QStringLiteral("【全頁数】１２"),
        QStringLiteral("【発明の名称】紙送り装置"),
        QStringLiteral("【出願人】"),
        QStringLiteral("【氏名又は名称】株式会社 甲製作所"),
        QStringLiteral("【住所又は居所】架空県"),
        QStringLiteral("【発明者】"),
        QStringLiteral("【氏名】山田 一郎"),
        QStringLiteral("【氏名】川村　二郎"),
        QStringLiteral("【国際特許分類第６版】"),
        QStringLiteral("B41J  2/01"),
        QStringLiteral("G06F 15/00"),
        QStringLiteral("【Ｆターム（参考）】"),
        QStringLiteral("2C056 EA01"),
        QStringLiteral("2C058 AB12"),
        QStringLiteral("END"),
        QStringLiteral("9Z999 ZZ99"),
    };
    // Position 3 of 25 leads the number line; the lines after "END" show that the short line stops
    // F-term collection.
    const DocumentHeading h = composeHeading(bij, at(3, 25));
    EXPECT_EQ(h.NumberLine,
              QStringLiteral(" 3／25 特開平11-100 平成11年5月7日 特願平9-200 平成9年(1997)8月29日 請求有5項(12頁)"));
    EXPECT_EQ(h.DocNumber, QStringLiteral("特開平11-100"));
    EXPECT_EQ(h.KeyNumber, QStringLiteral("特開平11-100(P11-100A)")); // the key keeps the bracketed part
    // Party names keep their blanks; inventor names lose half-width ones.
    EXPECT_EQ(h.PartiesLine, QStringLiteral(" 甲製作所　　　発明者　山田一郎；川村　二郎"));
    // The short line ends the F terms; what follows is not taken.
    EXPECT_EQ(h.ClassLine, QStringLiteral("B41J 2/01;G06F 15/00，　Ｆﾀｰﾑ 2C056 EA01; 2C058 AB12"));
    EXPECT_EQ(h.TitleLine, QStringLiteral("紙送り装置"));
}

TEST(ViewerHeading, TagOrderAndReplacementRules)
{
    struct Case {
        const char* name;
        QStringList bij;
        QString key, doc, numberPart;
    };
    // Each case gives the expected key and document numbers and a part the number line must
    // contain. In the first case the registration number comes first in the number line even
    // though its tag came second.
    const Case cases[] = {
        {"registration wins whatever the order",
         {QStringLiteral("【公開番号】特開平５－１２３"), QStringLiteral("【特許番号】特許第１２３４５６７号")},
         QStringLiteral("特許1234567"),
         QStringLiteral("特許1234567"),
         QStringLiteral("特許1234567  特開平5-123")},
        {"utility model registration: eight characters cut at 号",
         {QStringLiteral("【登録番号】実用新案登録第３０１２３４５号")},
         QStringLiteral("実用新案3012345"),
         QStringLiteral("実用新案3012345"),
         QStringLiteral("実用新案3012345")},
        {"examined number is the key when first",
         {QStringLiteral("【公告番号】特公平７－９９"),
          QStringLiteral("【公告日】平成７年１月１日（１９９５．１．１）"), QStringLiteral("【公開番号】特開平５－１")},
         QStringLiteral("特公平7-99"),
         QStringLiteral("特開平5-1"),
         QStringLiteral("特公平7-99 平成7年1月1日 特開平5-1")},
        {"international publication after the translation is ignored",
         {QStringLiteral("【公表番号】特表平１０－５０００００"),
          QStringLiteral("【国際公開番号】ＷＯ９８／１２３４５")},
         QStringLiteral("特表平10-500000"),
         QStringLiteral("特表平10-500000"),
         QStringLiteral("特表平10-500000")},
        {"international publication of a four-digit year",
         {QStringLiteral("【国際公開番号】ＷＯ２００５／０１２３４５")},
         QStringLiteral("WO2005/012345"),
         QStringLiteral("WO2005/012345"),
         QStringLiteral("WO2005/012345")},
        {"international publication before the translation is replaced",
         {QStringLiteral("【国際公開番号】ＷＯ９８／１２３４５"),
          QStringLiteral("【公表番号】特表平１０－５０００００")},
         QStringLiteral("WO98/12345"),
         QStringLiteral("特表平10-500000"),
         QStringLiteral("特表平10-500000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentHeading h = composeHeading(c.bij, at(1, 1));
        EXPECT_EQ(h.KeyNumber, c.key);
        EXPECT_EQ(h.DocNumber, c.doc);
        // Only a substring is checked, so the counter and the other fields stay unpinned; the
        // whole line is streamed on failure.
        EXPECT_TRUE(h.NumberLine.contains(c.numberPart)) << h.NumberLine.toStdString();
    }
}

TEST(ViewerHeading, ExaminationRequestAndDates)
{
    // Fixes position 2 of 9 so every expectation starts with " 2／9".
    const auto line = [](const QStringList& bij) { return composeHeading(bij, at(2, 9)).NumberLine; };
    // A lone tag leaves the other slots as blanks, and "(頁)" is written even without a page count;
    // "有" becomes "請求有" while "未請求" passes through as it is.
    EXPECT_EQ(line({QStringLiteral("【審査請求】有")}), QStringLiteral(" 2／9   請求有(頁)"));
    EXPECT_EQ(line({QStringLiteral("【審査請求】未請求")}), QStringLiteral(" 2／9   未請求(頁)"));
    // A date that already carries "年（" stays; one without brackets stays whole.
    EXPECT_EQ(line({QStringLiteral("【出願日】平成２年（１９９０）１月２日")}),
              QStringLiteral(" 2／9  平成2年(1990)1月2日 (頁)"));
    EXPECT_EQ(line({QStringLiteral("【国際出願日】平成２年１月２日")}), QStringLiteral(" 2／9  平成2年1月2日 (頁)"));
    // "【発行日】" gives both the prefixed issue date and the publication date.
    const DocumentHeading h = composeHeading({QStringLiteral("【特許番号】特許第７６５４３２１号"),
                                              QStringLiteral("【発行日】平成１０年１月５日（１９９８．１．５）"),
                                              QStringLiteral("【公開番号】特開平８－５")},
                                             at(1, 1));
    // startsWith leaves the claim and page part unchecked.
    EXPECT_TRUE(
        h.NumberLine.startsWith(QStringLiteral(" 1／1 特許7654321 発行平成10年1月5日 特開平8-5 平成10年1月5日 ")))
        << h.NumberLine.toStdString();
}

TEST(ViewerHeading, CutsToTheirRoom)
{
    struct Case {
        int length;
        bool large;
        bool cut;
    };
    // The parties line is cut at 53 characters (50 in large type).
    for (const Case c : {Case{53, false, false}, Case{54, false, true}, Case{50, true, false}, Case{51, true, true}}) {
        SCOPED_TRACE(c.length);
        // 7 for the inventor placeholder, the rest the applicant's name.
        const QString name(c.length - 7, QChar(0x7532));
        const DocumentHeading h = composeHeading(
            {QStringLiteral("【出願人】"), QStringLiteral("【氏名又は名称】") + name}, at(1, 1, c.large));
        const int limit = c.large ? 50 : 53;
        // A cut line keeps limit characters plus '+'. For the normal 54 case that is 53 + 1 = 54,
        // the same size as an uncut line, so the '+' check below is what tells the two apart.
        EXPECT_EQ(h.PartiesLine.size(), c.cut ? limit + 1 : c.length);
        EXPECT_EQ(h.PartiesLine.endsWith(QLatin1Char('+')), c.cut);
    }
    // The class line is cut after its last blank within 100 (92) characters.
    QStringList ipc = {QStringLiteral("【国際特許分類第７版】")};
    // Twelve entries of about ten characters each overflow the 100-character class line.
    for (int i = 0; i < 12; ++i) ipc << QStringLiteral("G06F 17/%1").arg(10 + i);
    const DocumentHeading normal = composeHeading(ipc, at(1, 1));
    // 101 allows the 100 kept characters plus the '+'.
    EXPECT_LE(normal.ClassLine.size(), 101);
    EXPECT_TRUE(normal.ClassLine.endsWith(QStringLiteral(" +"))) << normal.ClassLine.toStdString();
    // A 120-character entry with no blank inside the limit leaves nothing before the cut, so only
    // "+" remains.
    EXPECT_TRUE(
        composeHeading({QStringLiteral("【国際特許分類】"), QString(120, QLatin1Char('X'))}, at(1, 1)).ClassLine ==
        QStringLiteral("+"));
    const DocumentHeading large = composeHeading(ipc, at(1, 1, true));
    EXPECT_LE(large.ClassLine.size(), 93);
    // Title: 53 (49 in large type).
    const QString title(60, QChar(0x4E59));
    // 60 characters exceed 53, so the title keeps its first 53 and gains '+'.
    EXPECT_EQ(composeHeading({QStringLiteral("【発明の名称】") + title}, at(1, 1)).TitleLine,
              title.left(53) + QLatin1Char('+'));
    EXPECT_EQ(composeHeading({QStringLiteral("【発明の名称】") + title}, at(1, 1, true)).TitleLine,
              title.left(49) + QLatin1Char('+'));
}

// The utility-model owner tag in the first call labels the inventor "考案者"; the second call, with a
// patent holder tag, must label it "発明者" again. The half-width blank inside each inventor name is
// dropped.
TEST(ViewerHeading, UtilityModelMarkerDoesNotCarryToTheNextDocument)
{
    const DocumentHeading model =
        composeHeading({QStringLiteral("【実用新案権者】"), QStringLiteral("【氏名又は名称】丙工業"),
                        QStringLiteral("【氏名】考案 太郎")},
                       at(1, 2));
    EXPECT_EQ(model.PartiesLine, QStringLiteral("丙工業　　　考案者　考案太郎"));
    const DocumentHeading patent = composeHeading(
        {QStringLiteral("【特許権者】"), QStringLiteral("【氏名又は名称】丁電機"), QStringLiteral("【氏名】発明 花子")},
        at(2, 2));
    EXPECT_EQ(patent.PartiesLine, QStringLiteral("丁電機　　　発明者　発明花子"));
}

TEST(ViewerHeading, MissingBijIsNoHeading)
{
    // readHeading returns an empty optional rather than a heading built from no lines.
    EXPECT_FALSE(tovrin::viewer::readHeading(QStringLiteral("/nonexistent/AA00000001"), at(1, 1)).has_value());
}
