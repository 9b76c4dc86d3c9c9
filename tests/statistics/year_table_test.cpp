/*
 * Tests the year table behind the inventor, IPC and list analyses. It covers the key makers,
 * reading publication numbers and issue dates into western years, adding, sorting and cutting
 * rows, the CSV file lines, the option dialog, and counting lists and document folders. Tables are
 * built directly and read back through rows(), lines() and headingLine(). The dialog tests drive
 * AskYearTableOptions from a TestSession's queued answers, with LogView catching what it prints.
 * In the shown tables, the year columns span at least H5 to H14 and widen to the dated years met.
 */
#include "shared/OutputQuestion.h"
#include "statistics/InventorIpcAnalysis.h"
#include "statistics/YearTable.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::statistics;

namespace {

// clearSurface empties the list and print appends a line, so lines holds only what was shown since
// the last clear.
struct LogView : YearAnalysisView {
    void clearSurface() override { lines.clear(); }
    void print(const QString& line) override { lines << line; }
    QStringList lines;
};

} // namespace

TEST(YearTable, Keys)
{
    const QString sp = QStringLiteral("　");
    const struct {
        const char16_t* in;
        const char16_t* out;
    } inventors[] = {
        {u"山田　太郎", u"山田太郎　　　"},
        {u"山田太郎", u"山田太郎　　　"},
        {u"山 田 太 郎", u"山田太郎　　　"},
        {u"架空架空架空架空架空架空", u"架空架空架空架"},
    };
    for (const auto& c : inventors) EXPECT_EQ(MakeInventorKey(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    // IPC keys lose their leading blanks and are padded with half-width spaces to fourteen
    // characters: the ten of B65H  5/06 plus four.
    EXPECT_EQ(MakeIpcKey(QStringLiteral("   B65H  5/06")), QStringLiteral("B65H  5/06    "));

    const struct {
        const char16_t* in;
        const char16_t* out;
    } names[] = {
        {u"株式会社青葉光学;緑川化成株式会社　　　発明者　山田　太郎", u"青葉光学　　"},
        {u"北斗電機工業株式会社　　　発明者　鈴木　一郎", u"北斗電機工業"},
        {u"ABC  Corp", u"ABC　Co"},
    };
    // List names take the first company before ;, drop 株式会社 and stop at the blank run, giving
    // six-letter keys. In ABC  Corp the two half-width spaces come out as one full-width space.
    for (const auto& c : names) EXPECT_EQ(MakeListNameKey(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));

    // Code keys need CD= or ＣＤ＝ at the very start and take six characters after it, skipping a ;.
    // H01L;21/00 gives H01L21. A shorter code, stopped at a blank, is padded with half-width
    // spaces to six.
    EXPECT_EQ(MakeListCodeKey(QStringLiteral("CD=G06F17/30 ABC")), QStringLiteral("G06F17"));
    EXPECT_EQ(MakeListCodeKey(QStringLiteral("ＣＤ＝Ａ６１Ｂ　xyz")), QStringLiteral("Ａ６１Ｂ  "));
    EXPECT_EQ(MakeListCodeKey(QStringLiteral("CD=H01L;21/00 x")), QStringLiteral("H01L21"));
    EXPECT_FALSE(MakeListCodeKey(QStringLiteral("A CD=H01L")));
    (void)sp;
}

TEST(YearTable, PublicationLines)
{
    const struct {
        const char16_t* item;
        bool kindWords;
        const char16_t* kind;
        int column;
        const char16_t* text;
    } cases[] = {
        {u"【公開番号】特開平10-123456 (P)", true, u"公開", 1998, u"特開平10-123456"},
        {u"特公平７－456", true, u"公告", 1995, u"特公平７－456"},
        {u"特開２００２－１２３４", true, u"公開", 2002, u"特開２００２－１２３４"},
        {u"特開２００３－１", true, u"公開", 2003, u"特開２００３－１"},
        {u"特開２０２１－１", true, u"公開", 2021, u"特開２０２１－１"},
        {u"特表２０２２－５００００１", true, u"公表", 2022, u"特表２０２２－５００００１"},
        {u"【発行日】平成12年3月4日 x", false, u"登録", 2000, u"平成12年3月4日"},
        {u"【発行日】令和3年1月7日 x", false, u"登録", 2021, u"令和3年1月7日"},
        {u"【発行日】令和元年５月９日", false, u"登録", 2019, u"令和元年５月９日"},
        {u"【発行日】昭和63年1月1日", false, u"登録", 1988, u"昭和63年1月1日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.item).toStdString());
        bool broken = true;
        // broken starts true to show that a good line clears it. Each line yields its kind, its
        // western year, and its number or date text without the bracketed tag, trailing words or
        // (P).
        const auto p = TakePublicationLine(QString::fromUtf16(c.item), c.kindWords, &broken);
        ASSERT_TRUE(p);
        EXPECT_FALSE(broken);
        EXPECT_EQ(p->kind, QString::fromUtf16(c.kind));
        EXPECT_EQ(p->year, c.column);
        EXPECT_EQ(p->text, QString::fromUtf16(c.text));
    }
    bool broken = false;
    // A number without its part after the hyphen is no match and is marked broken.
    EXPECT_FALSE(TakePublicationLine(QStringLiteral("特開平10"), true, &broken));
    EXPECT_TRUE(broken);
    // broken was left true by the call before, so the false here shows each call resets it. With
    // kindWords false, a 特開 number is simply no match.
    EXPECT_FALSE(TakePublicationLine(QStringLiteral("特開平10-1"), false, &broken));
    EXPECT_FALSE(broken);
    // A 平成 year that never was, an issue date without its year.
    for (const char* item : {"特開平40-1", "【発行日】令和年1月", "【発行日】令和3"}) {
        EXPECT_FALSE(TakePublicationLine(QString::fromUtf8(item), true, &broken)) << item;
        EXPECT_TRUE(broken) << item;
    }
}

TEST(YearTable, LinesSortAndFile)
{
    YearTable t;
    t.add(QStringLiteral("G06F"), 1993);
    t.add(QStringLiteral("A61B"), 2002);
    t.add(QStringLiteral("A61B"), 2003); // past the fixed years: the written years reach it
    t.add(QStringLiteral("H01L"), 1994);
    t.add(QStringLiteral("H01L"), 1995);
    t.add(QStringLiteral("B41J"), 1992); // before them: likewise
    t.add(QStringLiteral("C07D"), 0);    // no year: its own column
    auto keys = [](const QStringList& lines) {
        QStringList k;
        for (const auto& l : lines) k << l.left(4);
        return k;
    };
    // ByTotal keeps met order among equal totals: A61B before H01L at two, then G06F, B41J and
    // C07D at one.
    EXPECT_EQ(keys(t.lines(YearTable::Sort::AsMet)), (QStringList{"G06F", "A61B", "H01L", "B41J", "C07D"}));
    EXPECT_EQ(keys(t.lines(YearTable::Sort::ByTotal)), (QStringList{"A61B", "H01L", "G06F", "B41J", "C07D"}));
    EXPECT_EQ(keys(t.lines(YearTable::Sort::ByKey14)), (QStringList{"A61B", "B41J", "C07D", "G06F", "H01L"}));
    // The dated years 1992 and 2003 widen the H5–H14 of the fixed table to H4–H15. C07D's year 0
    // adds 年不明, which the fixed table lacks.
    EXPECT_EQ(t.headingLine(), QStringLiteral(",H4,H5,H6,H7,H8,H9,H10,H11,H12,H13,H14,H15,年不明,合計"));
    EXPECT_EQ(t.lines(YearTable::Sort::AsMet)[1], QStringLiteral("A61B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 2"));
    // B41J's 1992 falls in H4, the first column, and the last number is the total.
    EXPECT_EQ(t.lines(YearTable::Sort::AsMet)[3], QStringLiteral("B41J, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1"));
    EXPECT_EQ(t.lines(YearTable::Sort::AsMet)[4], QStringLiteral("C07D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1"));
    // A key that a spreadsheet would take for a formula is written as text; it sorts as it is.
    YearTable odd;
    odd.add(QStringLiteral("=1+1"), 1998);
    odd.add(QStringLiteral("-3"), 1998);
    odd.add(QStringLiteral("@A"), 1998);
    odd.add(QStringLiteral("(x"), 1998);
    // Keys starting with -, = or @ get a leading ' in the row, while (x does not. ByKey14 orders
    // by the raw keys, ( before - before = before @, so (x leads even though ' sorts before (.
    EXPECT_EQ(keys(odd.lines(YearTable::Sort::ByKey14)), (QStringList{"(x, ", "'-3,", "'=1+", "'@A,"}));
    EXPECT_TRUE(odd.lines(YearTable::Sort::AsMet)[1].startsWith(QStringLiteral("'-3, 0,")));
    YearTable fixed;
    fixed.add(QStringLiteral("G06F"), 1998);
    EXPECT_EQ(fixed.headingLine(), QStringLiteral(",H5,H6,H7,H8,H9,H10,H11,H12,H13,H14,合計"));

    // The cut comes after the placing: a key met last with the largest total still leads.
    YearTable late;
    for (int i = 0; i < 300; ++i) late.add(QStringLiteral("K%1").arg(i), 2);
    late.add(QStringLiteral("K299"), 3);
    // K299, met last, has the only total of 2. A limit of 200 rows sorts all 300 keys before
    // cutting, so K299 comes first.
    EXPECT_EQ(late.lines(YearTable::Sort::ByTotal, 200).first().left(5), QStringLiteral("K299,"));
    // A full table takes no new key but tells how many there were.
    YearTable small(2);
    EXPECT_TRUE(small.add(QStringLiteral("a"), 2));
    EXPECT_TRUE(small.add(QStringLiteral("b"), 2));
    EXPECT_FALSE(small.add(QStringLiteral("c"), 2));
    EXPECT_FALSE(small.add(QStringLiteral("c"), 3));
    EXPECT_TRUE(small.add(QStringLiteral("a"), 3));
    EXPECT_TRUE(small.full());
    EXPECT_EQ(TableFullMessage(small),
              QStringLiteral("エラー終了（分析表に入る項目は 2 件までです。今回のデータには 3 件あります）"));

    test::TestSession ts;
    auto& s = ts.state();
    s.ProductTitle = QStringLiteral("架空抄録");
    s.InputFileName = QStringLiteral("/d/batch/");
    s.HeaderText = QStringLiteral("見出し");
    s.ItemCount = 5;
    s.PrintSelection = 2;
    YearTableOptions o;
    o.order = QStringLiteral("2");
    o.orderText = QStringLiteral("合計件数多い順");
    o.sort = YearTable::Sort::ByTotal;
    o.topRows = 2;
    o.path = QStringLiteral("/d/SH260105.csv");
    // ItemCount 5 less the 1 given in YearFileHead leaves 4 in note 3. topRows 2 writes only two
    // rows, but the count line says 5, the table's number of keys.
    const QStringList file = YearTableFileLines(
        s, t, YearTableKind::Inventor, o,
        YearFileHead{QStringLiteral("1"), QStringLiteral("対象＝全発明者"), QStringLiteral("公開"), 1},
        QDate(2026, 1, 5));
    const QStringList expected = {
        QStringLiteral("　　　　　　　◆ 発明者分析 ◆"),
        QString(),
        QStringLiteral("見出し"),
        QStringLiteral("  　 (架空抄録  /d/batch/  /d/SH260105.csv  2026/01/05)"),
        QString(),
        QStringLiteral("　　※ソート順；合計件数多い順"),
        QString(),
        QStringLiteral("  　注１．複数発明者の場合，各発明者ごと１件として集計。"),
        QStringLiteral("　　　　　対象＝全発明者"),
        QStringLiteral("　　注２．データ＝公開公報"),
        QStringLiteral("　　注３．対象；全データ 5 件のうち，｢不要｣とされている 1件を除いた 4 件。"),
        QString(),
        QStringLiteral(",H4,H5,H6,H7,H8,H9,H10,H11,H12,H13,H14,H15,年不明,合計"),
        t.lines(YearTable::Sort::ByTotal)[0],
        t.lines(YearTable::Sort::ByTotal)[1],
        QStringLiteral("発明者数＝ 5 "),
    };
    EXPECT_EQ(file, expected);

    o.sort = YearTable::Sort::ByCode6;
    o.topRows = 0;
    // ListCodes writes a six-line head with no sort line or notes, then all five rows since there
    // is no row limit. The rows start with CD= and run in code order, A61B first.
    const QStringList codes = YearTableFileLines(s, t, YearTableKind::ListCodes, o, YearFileHead{}, QDate(2026, 1, 5));
    ASSERT_EQ(codes.size(), 6 + 5);
    EXPECT_EQ(codes[1], QStringLiteral("　 (架空抄録  /d/batch/  /d/SH260105.csv  2026/01/05)"));
    EXPECT_EQ(codes[4], QString());
    EXPECT_TRUE(codes[6].startsWith(QStringLiteral("CD=A61B")));
    EXPECT_TRUE(codes[10].startsWith(QStringLiteral("CD=H01L")));
}

TEST(YearTable, Dialogue)
{
    struct Case {
        const char* name;
        YearTableKind kind;
        QStringList answers;
        bool done;
        QString order;
        int topRows;
        QString fileName;
        int questions;
    };
    // Each case gives the answers, whether options come back, the order, the row limit, the file
    // name and the number of questions. Full-width digits bring the question again, and order 1 or
    // list codes ask for no range. A full-width row count goes back to the range question, where 1
    // means no limit, and N or n at a confirmation repeats the question before it.
    const Case cases[] = {
        {"as met, no range",
         YearTableKind::Inventor,
         {"text:1", "text:Y", "text:t.csv", "text:Y"},
         true,
         "1",
         0,
         "t.csv",
         4},
        {"full-width order asked again",
         YearTableKind::Inventor,
         {"text:２", "text:2", "text:Y", "text:2", "text:Y", "text:40", "text:Y", "text:t.csv", "text:Y"},
         true,
         "2",
         40,
         "t.csv",
         9},
        {"full-width rows back to range",
         YearTableKind::Ipc,
         {"text:2", "text:Y", "text:2", "text:Y", "text:４０", "text:1", "text:Y", "text:t.csv", "text:Y"},
         true,
         "2",
         0,
         "t.csv",
         9},
        {"N goes back",
         YearTableKind::Ipc,
         {"text:3", "text:N", "text:1", "text:Y", "text:t.csv", "text:n", "text:u.csv", "text:Y"},
         true,
         "1",
         0,
         "u.csv",
         8},
        {"cancel at order confirmation", YearTableKind::Inventor, {"text:1", "Cancel"}, false, "", 0, "", 2},
        {"list codes: no range",
         YearTableKind::ListCodes,
         {"text:2", "text:Y", "text:c.csv", "text:Y"},
         true,
         "2",
         0,
         "c.csv",
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestSession ts;
        ts.state().DataFolder = QStringLiteral("/data/folder");
        for (const auto& a : c.answers) ts.dialogs.queue(a);
        LogView view;
        YearTableOptions cancelled;
        const auto o = AskYearTableOptions(*ts.session, view, c.kind, &cancelled);
        EXPECT_EQ(o.has_value(), c.done);
        EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
        EXPECT_EQ(int(ts.dialogs.transcript.size()), c.questions);
        if (!o) continue;
        EXPECT_EQ(o->order, c.order);
        EXPECT_EQ(o->topRows, c.topRows);
        EXPECT_EQ(o->path, QStringLiteral("/data/folder/") + c.fileName);
        // The state's data folder gains a trailing /, and the path joins it to the chosen file
        // name.
        EXPECT_EQ(ts.state().DataFolder, QStringLiteral("/data/folder/"));
    }

    // Offered file names: the folder mode always, the list's name table only after the range question.
    test::TestSession ts;
    ts.dialogs.queue({QStringLiteral("text:1"), QStringLiteral("text:Y"), QStringLiteral("text:"),
                      QStringLiteral("text:n.csv"), QStringLiteral("text:Y")});
    LogView view;
    ASSERT_TRUE(AskYearTableOptions(*ts.session, view, YearTableKind::ListNames));
    EXPECT_EQ(ts.dialogs.transcript.size(), 5u); // the empty name was asked again
    EXPECT_EQ(view.lines.last(), QStringLiteral("ファイルの名称＝ n.csv"));
}

// A table of the name given that stands already: asked before anything is written; No comes back
// to the name, offered as given, for another.
TEST(YearTable, AnExistingTableIsReplacedOnlyWhenTheUserSaysSo)
{
    // On No, the name question comes again and u.csv is taken; on Yes, t.csv stays the path. The
    // file still reads earlier either way, since asking writes nothing.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        test::TempDir dir;
        dir.write(QStringLiteral("data/t.csv"), "earlier");
        test::TestSession ts;
        ts.state().DataFolder = dir.file(QStringLiteral("data"));
        ts.dialogs.queue({QStringLiteral("text:1"), QStringLiteral("text:Y"), QStringLiteral("text:t.csv"),
                          QStringLiteral("text:Y")});
        if (replace) ts.dialogs.queue(QStringLiteral("Yes"));
        else ts.dialogs.queue({QStringLiteral("No"), QStringLiteral("text:u.csv"), QStringLiteral("text:Y")});
        LogView view;
        const auto o = AskYearTableOptions(*ts.session, view, YearTableKind::Inventor);
        ASSERT_TRUE(o);
        EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
        EXPECT_EQ(o->path, dir.file(replace ? QStringLiteral("data/t.csv") : QStringLiteral("data/u.csv")));
        ASSERT_GE(ts.dialogs.transcript.size(), 5u);
        // After the order, its confirmation, the name and its confirmation, the fifth question is
        // the one about the existing file.
        EXPECT_TRUE(ts.dialogs.transcript[4].text.startsWith(shared::kOutputExists));
        EXPECT_EQ(test::readAll(dir.file(QStringLiteral("data/t.csv"))), QByteArray("earlier"));
    }
}

TEST(YearTable, ListReaders)
{
    const QStringList items = {
        QStringLiteral("ＣＤ＝Ｇ０６Ｆ　x"), // before any number: column 0
        QStringLiteral("特開平10-123 平成10年5月6日"),
        QStringLiteral("株式会社青葉光学;緑川化成株式会社　　　発明者　山田　太郎"),
        QStringLiteral("CD=G06F17/30 x"),
        QStringLiteral("特公平７-456 公告"),
        QStringLiteral("北斗電機工業株式会社　　　発明者　鈴木　一郎"),
        QStringLiteral("特許271 発行平成10年3月4日"),
        QStringLiteral("青葉光学　　　発明者　山田　太郎"),
        QStringLiteral("CD=G06F17/99 y"),
    };
    YearTable names;
    ListCount nc;
    QString buf;
    // Names count under the year of the last number line. 青葉光学 gets 1998 twice, under 特開平10 and
    // under 特許271 issued 平成10, and 北斗電機工業 gets 1995 under 特公平７. buf ends on the last item, and the
    // kind is that of the last number, 登録.
    ReadListForNames(items, nc, names, buf);
    EXPECT_EQ(buf, items.last());
    EXPECT_EQ(nc.publicationKind, QStringLiteral("登録"));
    ASSERT_EQ(names.keyCount(), 2);
    EXPECT_EQ(names.rows()[0].key, QStringLiteral("青葉光学　　"));
    EXPECT_EQ(names.rows()[0].count(1998), 2);
    EXPECT_EQ(names.rows()[1].count(1995), 1);

    YearTable codes;
    ListCount cc;
    ASSERT_TRUE(ReadListForCodes(items, cc, codes, buf));
    ASSERT_EQ(codes.keyCount(), 2);
    EXPECT_EQ(codes.rows()[1].key, QStringLiteral("G06F17"));
    EXPECT_EQ(codes.rows()[1].count(1998), 2); // the granted patent's code counts for the last "特開平"
    EXPECT_EQ(codes.rows()[0].undated, 1);     // before any number: no year

    YearTable broken;
    // A number line without its hyphen part, or with the impossible 平成40, makes the code reader
    // return false.
    EXPECT_FALSE(ReadListForCodes({QStringLiteral("特開平10")}, cc, broken, buf));
    EXPECT_FALSE(ReadListForCodes({QStringLiteral("特開平40-1")}, cc, broken, buf));

    // Lists of today: western-year numbers and 令和 issue dates, each in its own year.
    const QStringList today = {
        QStringLiteral("特開2021-123 令和3年1月7日"),
        QStringLiteral("青葉光学　　　発明者　山田　太郎"),
        QStringLiteral("CD=G06F17/30 x"),
        QStringLiteral("特許7000001 発行令和元年5月9日"),
        QStringLiteral("青葉光学　　　発明者　山田　太郎"),
        QStringLiteral("特表2022-500001 令和4年2月3日"),
        QStringLiteral("緑川化成　　　発明者　鈴木　一郎"),
    };
    YearTable todayNames;
    ListCount tn;
    ReadListForNames(today, tn, todayNames, buf);
    ASSERT_EQ(todayNames.keyCount(), 2);
    EXPECT_EQ(todayNames.rows()[0].count(2021), 1);
    EXPECT_EQ(todayNames.rows()[0].count(2019), 1);
    EXPECT_EQ(todayNames.rows()[1].count(2022), 1);
    // Years 2019, 2021 and 2022 stretch the heading from H5 to R4, and no entry is undated, so
    // there is no 年不明 column.
    EXPECT_EQ(todayNames.headingLine(),
              QStringLiteral(",H5,H6,H7,H8,H9,H10,H11,H12,H13,H14,H15,H16,H17,H18,H19,H20,H21,"
                             "H22,H23,H24,H25,H26,H27,H28,H29,H30,R1,R2,R3,R4,合計"));
    YearTable todayCodes;
    ListCount tc;
    ASSERT_TRUE(ReadListForCodes(today, tc, todayCodes, buf));
    EXPECT_EQ(todayCodes.rows()[0].count(2021), 1);
}

// Years out of all reason in a list give no year columns of their own: the publications are
// counted under "年不明".
TEST(YearTable, YearsOutOfReasonAreUndated)
{
    const QStringList items = {
        QStringLiteral("特開20088888888888881-000001 平成99999年1月1日"),
        QStringLiteral("青葉光学　　　発明者　山田　太郎"),
        QStringLiteral("特開2021-123 令和3年1月7日"),
        QStringLiteral("緑川化成　　　発明者　鈴木　一郎"),
        QStringLiteral("特許7000001 発行平成99999年5月9日"),
        QStringLiteral("緑川化成　　　発明者　鈴木　一郎"),
    };
    YearTable names;
    // This year is set to 2026, the limit that decides which years get a column.
    names.setThisYear(2026);
    ListCount count;
    QString buf;
    ReadListForNames(items, count, names, buf);
    ASSERT_EQ(names.keyCount(), 2);
    EXPECT_EQ(names.rows()[0].undated, 1);
    EXPECT_EQ(names.rows()[1].undated, 1);
    EXPECT_EQ(names.rows()[1].count(2021), 1);
    // Both impossible years go to 年不明, so the range runs from 1993 only to 2021.
    EXPECT_EQ(names.yearRange(), std::make_pair(1993, 2021));
    EXPECT_TRUE(names.headingLine().endsWith(QStringLiteral(",R3,年不明,合計")));

    YearTable t;
    t.setThisYear(2026);
    // 1867, 2028, 20210 and 101987 all count as undated, 4 in all. 2027, one past the set year,
    // still gets a column and ends the range.
    for (const int year : {1867, 2028, 20210, 101987}) t.add(QStringLiteral("G06F"), year);
    t.add(QStringLiteral("G06F"), 2027);
    EXPECT_EQ(t.yearRange(), std::make_pair(1993, 2027));
    EXPECT_EQ(t.rows()[0].undated, 4);
}

// A batch published over 平成 and 令和: every inventor's document in its own year, in a column
// the file writes.
TEST(YearTable, ReiwaBatchCountsEachDocumentInItsYear)
{
    test::TempDir dir;
    test::TestSession ts;
    auto& s = ts.state();
    auto doc = [](const QString& name, const QString& numberTag, const QString& number, const QString& inventor) {
        return test::DocFolderBuilder(name)
            .tag(numberTag, number)
            .inventor(inventor)
            .title(QStringLiteral("紙送り装置"));
    };
    const auto folders = test::writeBatch(
        dir.path(), {doc(QStringLiteral("AA98000001"), QStringLiteral("公開番号"), QStringLiteral("特開平１０－１"),
                         QStringLiteral("山川　一郎")),
                     doc(QStringLiteral("AA19000002"), QStringLiteral("公開番号"), QStringLiteral("特開２０１９－２"),
                         QStringLiteral("山川　一郎")),
                     doc(QStringLiteral("AA21000003"), QStringLiteral("公開番号"), QStringLiteral("特開２０２１－３"),
                         QStringLiteral("川上　花子")),
                     test::DocFolderBuilder(QStringLiteral("PP07000004"))
                         .tag(QStringLiteral("特許番号"), QStringLiteral("特許第７０００００４号"))
                         .tag(QStringLiteral("発行日"), QStringLiteral("令和元年５月９日（２０１９．５．９）"))
                         .inventor(QStringLiteral("川上　花子"))});
    test::recordBatch(s, dir.path(), folders);
    s.PrintSelection = 1;
    FolderCount count;
    count.analysisFormat = QStringLiteral("1");
    YearTable table;
    // Format 1 counts inventors. 山川 is named in 平成10 (1998) and 2019, and 川上 in 2021 and in the
    // registration issued 令和元 (2019).
    ASSERT_TRUE(CountFolderDocuments(s, count, table));
    ASSERT_EQ(table.keyCount(), 2);
    EXPECT_EQ(table.rows()[0].count(1998), 1);
    EXPECT_EQ(table.rows()[0].count(2019), 1);
    EXPECT_EQ(table.rows()[1].count(2021), 1);
    EXPECT_EQ(table.rows()[1].count(2019), 1);
    EXPECT_TRUE(table.headingLine().endsWith(QStringLiteral(",H30,R1,R2,R3,合計")));
    const QStringList lines = table.lines(YearTable::Sort::AsMet);
    // Each inventor's two documents sit in two dated columns, so every row ends with a total of 2.
    for (const QString& l : lines) EXPECT_TRUE(l.endsWith(QStringLiteral(", 2"))) << l.toStdString();
    // An issue date without its year stops the run at its document, which is named.
    const auto broken = test::writeBatch(dir.mkdir(QStringLiteral("broken")),
                                         {test::DocFolderBuilder(QStringLiteral("PP07000005"))
                                              .tag(QStringLiteral("特許番号"), QStringLiteral("特許第７０００００５号"))
                                              .tag(QStringLiteral("発行日"), QStringLiteral("令和年５月９日"))
                                              .inventor(QStringLiteral("川上　花子"))});
    test::recordBatch(s, dir.file(QStringLiteral("broken")), broken);
    FolderCount again;
    YearTable none;
    // The run stops at the document whose issue date lacks a year, and failedFolder holds that
    // document's folder.
    EXPECT_FALSE(CountFolderDocuments(s, again, none));
    EXPECT_EQ(again.failedFolder, broken[0]);
}
