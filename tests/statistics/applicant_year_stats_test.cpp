#include "platform/ScriptedDialogs.h"
#include "statistics/ApplicantYearStats.h"
#include "shared/Spreadsheet.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::statistics;

namespace {

const QString kSp = QStringLiteral("　");

QString key(const QString& name) { return (name + kSp.repeated(10)).left(10); }

QString quoted(const QStringList& fields)
{
    QStringList q;
    for (const auto& f : fields) q << QLatin1Char('"') + f + QLatin1Char('"');
    return q.join(QLatin1Char(','));
}

const QString kHeader = quoted({QStringLiteral("公報番号"), QStringLiteral("公開日"), QStringLiteral("国際公開日"),
                                QStringLiteral("公告公報発行日"), QStringLiteral("登録日，公告日"),
                                QStringLiteral("出願人"), QStringLiteral("特許権者または実用新案権者")});

QString record(const QString& number, const QString& published, const QString& international, const QString& examined,
               const QString& registered, const QString& applicant, const QString& holder = {})
{
    return quoted({number, published, international, examined, registered, applicant, holder});
}

const ApplicantTable::Row* rowOf(const ApplicantTable& t, const QString& name)
{
    for (const auto& r : t.rows())
        if (r.key == key(name)) return &r;
    return nullptr;
}

} // namespace

TEST(ApplicantYearStats, HeiseiYearAndKeys)
{
    const struct {
        const char16_t* field;
        int year;
    } years[] = {
        {u"平成10年5月6日", 10}, {u"平成１５年１月２日", 15}, {u"平成 9年", 9},   {u"昭和63年1月1日", 0},
        {u"1998年", 0},          {u"平成年", 0},              {u"平成10", 0},     {u"公開 平成7年(1995)", 7},
    };
    for (const auto& c : years) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        EXPECT_EQ(HeiseiYear(QString::fromUtf16(c.field)), c.year);
    }

    const struct {
        const char16_t* field;
        const char16_t* name;
    } keys[] = {
        {u"株式会社青葉光学", u"青葉光学"},
        {u"青葉光学株式会社", u"青葉光学"},
        {u"北斗電機工業有限会社研究所", u"北斗電機工業有限会社"},
        {u"緑川化成,青葉光学", u"緑川化成"},
        {u"架空電機　外２名", u"架空電機"},
        {u"ABC  Corp", u"ABC　Corp"},
    };
    for (const auto& c : keys) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        const QString k = ApplicantKey(QString::fromUtf16(c.field));
        EXPECT_EQ(k.size(), 10);
        EXPECT_EQ(k, key(QString::fromUtf16(c.name)));
    }

    EXPECT_EQ(QuotedFields(QStringLiteral("\"a\",\"b\",,\"\" ,x\"c")), (QStringList{"a", "b", "", "c"}));
    EXPECT_EQ(QuotedFields(QStringLiteral("\"a\",\"open")), (QStringList{"a", "open"}));

    for (const auto& [text, n] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("１０"), 10}, {QStringLiteral(" 1 0"), 10}, {QStringLiteral("abc"), 0},
             {QStringLiteral("3.7"), 3}, {QString(), 0}}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TopCountFromText(text), n);
    }
}

TEST(ApplicantYearStats, ReadsRecordsIntoYears)
{
    const QStringList lines = {
        kHeader,
        // Publication year; the international date is no publication date.
        record(QStringLiteral("特開平10-123456"), QStringLiteral("平成10年5月6日"), QStringLiteral("平成3年1月1日"), {}, {},
               QStringLiteral("株式会社青葉光学")),
        // Examined number without its date: the year written in the number, never the publication date.
        record(QStringLiteral("特公平７－４５６"), QStringLiteral("平成5年1月1日"), {}, {}, {}, QStringLiteral("青葉光学株式会社")),
        // Examined date replaces the number's year.
        record(QStringLiteral("特公平8-789"), {}, {}, QStringLiteral("平成９年２月３日"), {}, QStringLiteral("緑川化成")),
        // One record over two lines: registration year wins over publication year.
        QStringLiteral("\"特開平11-1\",\"平成11年1月1日\",\"\",\"\",\"平成12年7"),
        QStringLiteral("月7日\",\"緑川化成,青葉光学\",\"\""),
        // Heisei 17: counted as a record, its applicant gets a row of zeros.
        record(QStringLiteral("特開2005-1(P2005-1A)"), QStringLiteral("平成17年1月1日"), {}, {}, {}, QStringLiteral("北斗電機")),
        // Showa only; the right holder stands in for an empty applicant.
        record(QStringLiteral("特公昭63-5"), QStringLiteral("昭和63年1月1日"), {}, {}, {}, {}, QStringLiteral("白樺工業")),
    };
    ApplicantTable t;
    EXPECT_TRUE(t.readLines(lines));
    EXPECT_EQ(t.recordCount(), 6);
    EXPECT_EQ(t.applicantCount(), 4);
    EXPECT_EQ(t.publicationKind(), QStringLiteral("公開")); // the last number that matched ("特公昭" does not)

    const auto* aoba = rowOf(t, QStringLiteral("青葉光学"));
    ASSERT_TRUE(aoba);
    EXPECT_EQ(aoba->counts[10 - 3], 1);
    EXPECT_EQ(aoba->counts[7 - 3], 1);
    EXPECT_EQ(aoba->counts[5 - 3], 0);
    EXPECT_EQ(aoba->counts[3 - 3], 0);
    const auto* midori = rowOf(t, QStringLiteral("緑川化成"));
    ASSERT_TRUE(midori);
    EXPECT_EQ(midori->counts[9 - 3], 1);
    EXPECT_EQ(midori->counts[12 - 3], 1);
    EXPECT_EQ(midori->counts[11 - 3], 0);
    const auto* hokuto = rowOf(t, QStringLiteral("北斗電機"));
    ASSERT_TRUE(hokuto);
    EXPECT_EQ(hokuto->counts[17 - 3], 1);
    ASSERT_TRUE(rowOf(t, QStringLiteral("白樺工業")));

    // Heisei 17 never reaches the written counts or the total.
    const QStringList table = t.tableLines(ApplicantOrder::AsMet);
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[0], key(QStringLiteral("青葉光学")) + QStringLiteral(", 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2"));
    EXPECT_EQ(table[2], key(QStringLiteral("北斗電機")) + QStringLiteral(", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
}

TEST(ApplicantYearStats, HeaderOnlyOrMissingFileHasNoDate)
{
    ApplicantTable t;
    EXPECT_FALSE(t.readLines({kHeader}));
    EXPECT_EQ(t.recordCount(), 1); // the empty last record counts

    ApplicantTable noDates;
    EXPECT_FALSE(noDates.readLines({quoted({QStringLiteral("公報番号"), QStringLiteral("出願人")}),
                                    quoted({QStringLiteral("特開平10-1"), QStringLiteral("青葉光学")})}));

    ApplicantTable missing;
    EXPECT_FALSE(missing.read(QStringLiteral("/nonexistent/download.csv")));

    // Dates only in earlier records are enough.
    ApplicantTable lastWithout;
    EXPECT_TRUE(lastWithout.readLines({kHeader, record(QStringLiteral("特開平10-1"), QStringLiteral("平成10年1月1日"), {}, {}, {},
                                                        QStringLiteral("青葉光学")),
                                       record(QStringLiteral("特開平10-2"), {}, {}, {}, {}, QStringLiteral("緑川化成"))}));
}

TEST(ApplicantYearStats, OrderTopRowsAndLimits)
{
    QStringList lines = {kHeader};
    auto add = [&](const QString& name, int year, int n) {
        for (int i = 0; i < n; ++i)
            lines << record(QStringLiteral("特開平%1-%2").arg(year).arg(i), QStringLiteral("平成%1年1月1日").arg(year), {}, {}, {},
                            name);
    };
    add(QStringLiteral("甲"), 10, 1);
    add(QStringLiteral("乙"), 11, 3);
    add(QStringLiteral("丙"), 12, 1);
    add(QStringLiteral("丁"), 13, 3);
    ApplicantTable t;
    ASSERT_TRUE(t.readLines(lines));

    auto names = [](const QStringList& table) {
        QStringList out;
        for (const auto& l : table) out << l.left(1);
        return out;
    };
    EXPECT_EQ(names(t.tableLines(ApplicantOrder::AsMet)), (QStringList{"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(names(t.tableLines(ApplicantOrder::ByTotal)), (QStringList{"乙", "丁", "甲", "丙"}));

    const ApplicantFileHead head{QStringLiteral("見出し"), QStringLiteral("架空抄録"), QStringLiteral("/d/dl.csv"),
                                 QStringLiteral("/d/SC260105.csv"), QStringLiteral("2026/01/05")};
    for (const auto& [top, count] : std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 2}, {3, 3}, {10, 4}}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(ApplicantFileLines(t, head, ApplicantOrder::ByTotal, top).size(), 10 + count);
    }

    const QStringList file = ApplicantFileLines(t, head, ApplicantOrder::ByTotal, 0);
    EXPECT_EQ(file[0], QStringLiteral("見出し"));
    EXPECT_EQ(file[1], QStringLiteral("   　(架空抄録  /d/dl.csv  /d/SC260105.csv  2026/01/05)"));
    EXPECT_EQ(file[2], QString());
    EXPECT_EQ(file[3], QStringLiteral("　　全件数 = 8   出願人数 = 4"));
    EXPECT_EQ(file[6], QStringLiteral("　　　注２．データ＝公開公報"));
    EXPECT_EQ(file[8], QStringLiteral(",1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2003,2004, 合計"));
    EXPECT_EQ(file[9], QStringLiteral(",H5,H6,H7,H8,H9,H10,H11,H12,H13,H14,H15,H16, 合計"));
    EXPECT_EQ(file[10].split(QLatin1Char(',')).size(), 14);

    // 2005 applicants, the one met last with the largest total: every applicant is counted,
    // the file gets at most 200 lines, and by total the last one met leads.
    QStringList many = {kHeader};
    for (int i = 0; i < 2005; ++i)
        many << record(QStringLiteral("特開平10-%1").arg(i), QStringLiteral("平成10年1月1日"), {}, {}, {},
                       QStringLiteral("架空%1").arg(i));
    for (int i = 0; i < 2; ++i)
        many << record(QStringLiteral("特開平10-9%1").arg(i), QStringLiteral("平成10年1月1日"), {}, {}, {},
                       QStringLiteral("架空2004"));
    ApplicantTable big;
    ASSERT_TRUE(big.readLines(many));
    EXPECT_EQ(big.recordCount(), 2007);
    EXPECT_EQ(big.applicantCount(), 2005);
    const QStringList byTotal = big.tableLines(ApplicantOrder::ByTotal);
    ASSERT_EQ(byTotal.size(), 200);
    EXPECT_TRUE(byTotal[0].startsWith(QStringLiteral("架空2004"))) << byTotal[0].toStdString();
    EXPECT_TRUE(byTotal[0].endsWith(QStringLiteral(", 3")));
    EXPECT_TRUE(byTotal[1].startsWith(QStringLiteral("架空0　"))); // equal totals keep the order met
    EXPECT_TRUE(big.tableLines(ApplicantOrder::AsMet)[0].startsWith(QStringLiteral("架空0　")));
}

TEST(ApplicantYearStats, WritesTheTableAndOpensIt)
{
    test::TempDir dir;
    test::TestSession ts;
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
    s.SourceFolder = dir.mkdir(QStringLiteral("source"));
    s.InputFileName = dir.writeLines(QStringLiteral("source/dl.csv"),
                                     {kHeader, record(QStringLiteral("特開平10-1"), QStringLiteral("平成10年1月1日"), {}, {}, {},
                                                      QStringLiteral("青葉光学"))});
    s.ProductTitle = QStringLiteral("架空抄録");
    ApplicantTable t;
    ASSERT_TRUE(t.read(s.InputFileName));

    qunsetenv(shared::kSpreadsheetVariable);
    ApplicantWriteRequest r{QStringLiteral("一回目"), QStringLiteral("SC260105.csv"), ApplicantOrder::AsMet, 0};
    auto res = WriteApplicantTable(*ts.session, t, r);
    EXPECT_TRUE(res.written);
    EXPECT_EQ(res.path, s.SourceFolder + QStringLiteral("SC260105.csv"));
    EXPECT_TRUE(s.SourceFolder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(s.HeaderText, QStringLiteral("一回目"));
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.launcher.launches[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(ts.launcher.launches[0].args, QStringList{res.path});
    const QByteArray bytes = test::readAll(res.path);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(test::readLines(res.path).value(3), QStringLiteral("　　全件数 = 1   出願人数 = 1"));

    // Written again under the same name with the spreadsheet of the environment: replaced.
    qputenv(shared::kSpreadsheetVariable, "/opt/calc/bin/calc");
    r.heading = QStringLiteral("二回目");
    res = WriteApplicantTable(*ts.session, t, r);
    qunsetenv(shared::kSpreadsheetVariable);
    EXPECT_EQ(test::readLines(res.path).value(0), QStringLiteral("二回目"));
    EXPECT_EQ(test::readLines(res.path).size(), 11);
    ASSERT_EQ(ts.launcher.launches.size(), 2u);
    EXPECT_EQ(ts.launcher.launches[1].program, QStringLiteral("/opt/calc/bin/calc"));
    EXPECT_EQ(ts.launcher.launches[1].args, QStringList{res.path});

    // A name with a folder is used as typed; relative to the program folder.
    r.fileName = QStringLiteral("out/t.csv");
    dir.mkdir(QStringLiteral("program/out"));
    res = WriteApplicantTable(*ts.session, t, r);
    EXPECT_EQ(res.path, s.ProgramFolder + QStringLiteral("/out/t.csv"));
    EXPECT_TRUE(QFileInfo::exists(res.path));

    // A folder that does not exist: reported, nothing opened.
    r.fileName = dir.path() + QStringLiteral("/missing/t.csv");
    res = WriteApplicantTable(*ts.session, t, r);
    EXPECT_FALSE(res.written);
    EXPECT_FALSE(res.opened);
    EXPECT_EQ(ts.launcher.launches.size(), 3u);
    EXPECT_EQ(ts.dialogs.messages().value(0), kWriteError);
}
