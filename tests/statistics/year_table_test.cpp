#include "statistics/InventorIpcAnalysis.h"
#include "statistics/YearTable.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::statistics;

namespace {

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
    EXPECT_EQ(MakeIpcKey(QStringLiteral("   B65H  5/06")), QStringLiteral("B65H  5/06    "));

    const struct {
        const char16_t* in;
        const char16_t* out;
    } names[] = {
        {u"株式会社青葉光学;緑川化成株式会社　　　発明者　山田　太郎", u"青葉光学　　"},
        {u"北斗電機工業株式会社　　　発明者　鈴木　一郎", u"北斗電機工業"},
        {u"ABC  Corp", u"ABC　Co"},
    };
    for (const auto& c : names) EXPECT_EQ(MakeListNameKey(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));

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
        {u"【公開番号】特開平10-123456 (P)", true, u"公開", 7, u"特開平10-123456"},
        {u"特公平７－456", true, u"公告", 4, u"特公平７－456"},
        {u"特開２００２－１２３４", true, u"公開", 11, u"特開２００２－１２３４"},
        {u"特開２００３－１", true, u"公開", 12, u"特開２００３－１"},
        {u"特開２００９－１", true, u"公開", 18, u"特開２００９－１"}, // past the written Heisei 5-14 columns
        {u"特開２０２５－１", true, u"公開", 30, u"特開２０２５－１"}, // held in the last, unwritten column
        {u"【発行日】平成12年3月4日 x", false, u"登録", 9, u"平成12年3月4日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.item).toStdString());
        bool broken = true;
        const auto p = TakePublicationLine(QString::fromUtf16(c.item), c.kindWords, &broken);
        ASSERT_TRUE(p);
        EXPECT_FALSE(broken);
        EXPECT_EQ(p->kind, QString::fromUtf16(c.kind));
        EXPECT_EQ(p->yearColumn, c.column);
        EXPECT_EQ(p->text, QString::fromUtf16(c.text));
    }
    bool broken = false;
    EXPECT_FALSE(TakePublicationLine(QStringLiteral("特開平10"), true, &broken));
    EXPECT_TRUE(broken);
    EXPECT_FALSE(TakePublicationLine(QStringLiteral("特開平10-1"), false, &broken));
    EXPECT_FALSE(broken);
}

TEST(YearTable, LinesSortAndFile)
{
    YearTable t;
    t.add(QStringLiteral("G06F"), 2);
    t.add(QStringLiteral("A61B"), 11);
    t.add(QStringLiteral("A61B"), 12); // Heisei 15: never written
    t.add(QStringLiteral("H01L"), 3);
    t.add(QStringLiteral("H01L"), 4);
    t.add(QStringLiteral("B41J"), 1); // Heisei 4 counts nowhere; the row stays
    auto keys = [](const QStringList& lines) {
        QStringList k;
        for (const auto& l : lines) k << l.left(4);
        return k;
    };
    EXPECT_EQ(keys(t.lines(YearTable::Sort::AsMet)), (QStringList{"G06F", "A61B", "H01L", "B41J"}));
    EXPECT_EQ(keys(t.lines(YearTable::Sort::ByTotal)), (QStringList{"H01L", "G06F", "A61B", "B41J"}));
    EXPECT_EQ(keys(t.lines(YearTable::Sort::ByKey14)), (QStringList{"A61B", "B41J", "G06F", "H01L"}));
    EXPECT_EQ(t.lines(YearTable::Sort::AsMet)[1], QStringLiteral("A61B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1"));
    EXPECT_EQ(t.lines(YearTable::Sort::AsMet)[3], QStringLiteral("B41J, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));

    // The cut comes after the placing: a key met last with the largest total still leads.
    YearTable late;
    for (int i = 0; i < 300; ++i) late.add(QStringLiteral("K%1").arg(i), 2);
    late.add(QStringLiteral("K299"), 3);
    EXPECT_EQ(late.lines(YearTable::Sort::ByTotal, 200).first().left(5), QStringLiteral("K299,"));
    // A full table takes no new key but tells how many there were.
    YearTable small(2);
    EXPECT_TRUE(small.add(QStringLiteral("a"), 2));
    EXPECT_TRUE(small.add(QStringLiteral("b"), 2));
    EXPECT_FALSE(small.add(QStringLiteral("c"), 2));
    EXPECT_FALSE(small.add(QStringLiteral("c"), 3));
    EXPECT_TRUE(small.add(QStringLiteral("a"), 3));
    EXPECT_TRUE(small.full());
    EXPECT_EQ(TableFullMessage(small), QStringLiteral("エラー終了（分析表に入る項目は 2 件までです。今回のデータには 3 件あります）"));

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
    const QStringList file = YearTableFileLines(s, t, YearTableKind::Inventor, o,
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
        QStringLiteral(",H5,H6,H7,H8,H9,H10,H11,H12,H13,H14,合計"),
        t.lines(YearTable::Sort::ByTotal)[0],
        t.lines(YearTable::Sort::ByTotal)[1],
        QStringLiteral("発明者数＝ 4 "),
    };
    EXPECT_EQ(file, expected);

    o.sort = YearTable::Sort::ByCode6;
    o.topRows = 0;
    const QStringList codes = YearTableFileLines(s, t, YearTableKind::ListCodes, o, YearFileHead{}, QDate(2026, 1, 5));
    ASSERT_EQ(codes.size(), 6 + 4);
    EXPECT_EQ(codes[1], QStringLiteral("　 (架空抄録  /d/batch/  /d/SH260105.csv  2026/01/05)"));
    EXPECT_EQ(codes[4], QString());
    EXPECT_TRUE(codes[6].startsWith(QStringLiteral("CD=A61B")));
    EXPECT_TRUE(codes[9].startsWith(QStringLiteral("CD=H01L")));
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
    const Case cases[] = {
        {"as met, no range", YearTableKind::Inventor, {"text:1", "text:Y", "text:t.csv", "text:Y"}, true, "1", 0, "t.csv", 4},
        {"full-width order asked again", YearTableKind::Inventor,
         {"text:２", "text:2", "text:Y", "text:2", "text:Y", "text:40", "text:Y", "text:t.csv", "text:Y"}, true, "2", 40, "t.csv", 9},
        {"full-width rows back to range", YearTableKind::Ipc,
         {"text:2", "text:Y", "text:2", "text:Y", "text:４０", "text:1", "text:Y", "text:t.csv", "text:Y"}, true, "2", 0, "t.csv", 9},
        {"N goes back", YearTableKind::Ipc, {"text:3", "text:N", "text:1", "text:Y", "text:t.csv", "text:n", "text:u.csv", "text:Y"},
         true, "1", 0, "u.csv", 8},
        {"cancel at order confirmation", YearTableKind::Inventor, {"text:1", "Cancel"}, false, "", 0, "", 2},
        {"list codes: no range", YearTableKind::ListCodes, {"text:2", "text:Y", "text:c.csv", "text:Y"}, true, "2", 0, "c.csv", 4},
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
        EXPECT_EQ(ts.state().DataFolder, QStringLiteral("/data/folder/"));
    }

    // Offered file names: the folder mode always, the list's name table only after the range question.
    test::TestSession ts;
    ts.dialogs.queue({QStringLiteral("text:1"), QStringLiteral("text:Y"), QStringLiteral("text:"), QStringLiteral("text:n.csv"),
                      QStringLiteral("text:Y")});
    LogView view;
    ASSERT_TRUE(AskYearTableOptions(*ts.session, view, YearTableKind::ListNames));
    EXPECT_EQ(ts.dialogs.transcript.size(), 5u); // the empty name was asked again
    EXPECT_EQ(view.lines.last(), QStringLiteral("ファイルの名称＝ n.csv"));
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
    ReadListForNames(items, nc, names, buf);
    EXPECT_EQ(buf, items.last());
    EXPECT_EQ(nc.publicationKind, QStringLiteral("登録"));
    ASSERT_EQ(names.keyCount(), 2);
    EXPECT_EQ(names.rows()[0].key, QStringLiteral("青葉光学　　"));
    EXPECT_EQ(names.rows()[0].counts[7], 2);
    EXPECT_EQ(names.rows()[1].counts[4], 1);

    YearTable codes;
    ListCount cc;
    ASSERT_TRUE(ReadListForCodes(items, cc, codes, buf));
    ASSERT_EQ(codes.keyCount(), 2);
    EXPECT_EQ(codes.rows()[1].key, QStringLiteral("G06F17"));
    EXPECT_EQ(codes.rows()[1].counts[7], 2); // the granted patent's code counts for the last "特開平"
    EXPECT_EQ(codes.rows()[0].counts[0], 1);

    YearTable broken;
    EXPECT_FALSE(ReadListForCodes({QStringLiteral("特開平10")}, cc, broken, buf));
    EXPECT_FALSE(ReadListForCodes({QStringLiteral("特開平40-1")}, cc, broken, buf));
}
