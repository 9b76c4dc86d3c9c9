#include "platform/Cp932.h"
#include "platform/Letters.h"
#include "platform/ScriptedDialogs.h"
#include "shared/OutputQuestion.h"
#include "shared/Spreadsheet.h"
#include "statistics/ApplicantYearStats.h"
#include "statistics/YearTable.h"
#include "shared/TableFile.h"
#include "support/DesktopEnvironment.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

// A program folder, a source folder and the download "source/dl.csv" of the header and `records`.
void placeDownload(const test::TempDir& dir, shared::SharedState& s, const QStringList& records)
{
    s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
    s.SourceFolder = dir.mkdir(QStringLiteral("source"));
    s.InputFileName = dir.writeLines(QStringLiteral("source/dl.csv"), QStringList{kHeader} + records);
}

struct AnalysisSurfaceStub : AnalysisSurface {
    void clearSurface() override {}
    void print(const QString&) override {}
};

const ApplicantTable::Row* rowOf(const ApplicantTable& t, const QString& name)
{
    for (const auto& r : t.rows())
        if (r.key == key(name)) return &r;
    return nullptr;
}

} // namespace

TEST(ApplicantYearStats, DateYearsAndKeys)
{
    const struct {
        const char16_t* field;
        int year;
    } years[] = {
        {u"平成10年5月6日", 1998},
        {u"平成１５年１月２日", 2003},
        {u"平成 9年", 1997},
        {u"昭和63年1月1日", 1988},
        {u"1998年", 1998},
        {u"平成年", 0},
        {u"平成10", 0},
        {u"公開 平成7年(1995)", 1995},
        {u"令和元年5月9日", 2019},
        {u"令和４年１月２日", 2022},
        {u"", 0},
        {u"20260105", 2026},
        {u"R8.1.5", 2026},
        {u"H30.4.1", 2018},
    };
    for (const auto& c : years) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        EXPECT_EQ(DateYear(QString::fromUtf16(c.field)), c.year);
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

    for (const auto& [text, n] : std::vector<std::pair<QString, int>>{{QStringLiteral("１０"), 10},
                                                                      {QStringLiteral(" 1 0"), 10},
                                                                      {QStringLiteral("abc"), 0},
                                                                      {QStringLiteral("3.7"), 3},
                                                                      {QString(), 0}}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TopCountFromText(text), n);
    }
}

TEST(ApplicantYearStats, ReadsRecordsIntoYears)
{
    const QStringList lines = {
        kHeader,
        // Publication year; the international date is no publication date.
        record(QStringLiteral("特開平10-123456"), QStringLiteral("平成10年5月6日"), QStringLiteral("平成3年1月1日"), {},
               {}, QStringLiteral("株式会社青葉光学")),
        // Examined number without its date: the year written in the number, never the publication date.
        record(QStringLiteral("特公平７－４５６"), QStringLiteral("平成5年1月1日"), {}, {}, {},
               QStringLiteral("青葉光学株式会社")),
        // Examined date replaces the number's year.
        record(QStringLiteral("特公平8-789"), {}, {}, QStringLiteral("平成９年２月３日"), {},
               QStringLiteral("緑川化成")),
        // One record over two lines: registration year wins over publication year.
        QStringLiteral("\"特開平11-1\",\"平成11年1月1日\",\"\",\"\",\"平成12年7"),
        QStringLiteral("月7日\",\"緑川化成,青葉光学\",\"\""),
        // Heisei 17, past the fixed years: the written years reach it.
        record(QStringLiteral("特開2005-1(P2005-1A)"), QStringLiteral("平成17年1月1日"), {}, {}, {},
               QStringLiteral("北斗電機")),
        // Showa, before the fixed years; the right holder stands in for an empty applicant.
        record(QStringLiteral("特公昭63-5"), QStringLiteral("昭和63年1月1日"), {}, {}, {}, {},
               QStringLiteral("白樺工業")),
    };
    ApplicantTable t;
    EXPECT_TRUE(t.readLines(lines));
    EXPECT_EQ(t.recordCount(), 6);
    EXPECT_EQ(t.applicantCount(), 4);
    EXPECT_EQ(t.publicationKind(), QStringLiteral("公開")); // the last number that matched ("特公昭" does not)

    const auto* aoba = rowOf(t, QStringLiteral("青葉光学"));
    ASSERT_TRUE(aoba);
    EXPECT_EQ(aoba->count(1998), 1);
    EXPECT_EQ(aoba->count(1995), 1);
    EXPECT_EQ(aoba->count(1993), 0);
    EXPECT_EQ(aoba->count(1991), 0);
    const auto* midori = rowOf(t, QStringLiteral("緑川化成"));
    ASSERT_TRUE(midori);
    EXPECT_EQ(midori->count(1997), 1);
    EXPECT_EQ(midori->count(2000), 1);
    EXPECT_EQ(midori->count(1999), 0);
    const auto* hokuto = rowOf(t, QStringLiteral("北斗電機"));
    ASSERT_TRUE(hokuto);
    EXPECT_EQ(hokuto->count(2005), 1);
    const auto* shirakaba = rowOf(t, QStringLiteral("白樺工業"));
    ASSERT_TRUE(shirakaba);
    EXPECT_EQ(shirakaba->count(1988), 1);

    // The written years run from 1988 to 2005, so every document is in a written column.
    EXPECT_EQ(t.yearRange(), std::make_pair(1988, 2005));
    const QStringList heading = t.headingLines();
    EXPECT_TRUE(heading[0].startsWith(QStringLiteral(",1988,1989,1990,")));
    EXPECT_TRUE(heading[0].endsWith(QStringLiteral(",2004,2005, 合計")));
    EXPECT_TRUE(heading[1].startsWith(QStringLiteral(",S63,H1,H2,")));
    EXPECT_TRUE(heading[1].endsWith(QStringLiteral(",H16,H17, 合計")));
    const QStringList table = t.tableLines(ApplicantOrder::AsMet);
    ASSERT_EQ(table.size(), 4);
    //                                               1988          1993          1998          2003
    EXPECT_EQ(table[0], key(QStringLiteral("青葉光学")) +
                            QStringLiteral(", 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2"));
    EXPECT_EQ(table[2], key(QStringLiteral("北斗電機")) +
                            QStringLiteral(", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1"));
    EXPECT_EQ(table[3], key(QStringLiteral("白樺工業")) +
                            QStringLiteral(", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1"));
}

// A download of today: records from 平成15 to 令和4, some over two lines, one without any date.
TEST(ApplicantYearStats, ReiwaRecordsEachCountedInAWrittenColumn)
{
    const QStringList lines = {
        kHeader,
        record(QStringLiteral("特開2003-100(P2003-100A)"), QStringLiteral("平成15年3月1日"), {}, {}, {},
               QStringLiteral("青葉光学株式会社")),
        record(QStringLiteral("特開2019-200(P2019-200A)"), QStringLiteral("平成31年4月25日"), {}, {}, {},
               QStringLiteral("緑川化成")),
        record(QStringLiteral("特開2019-201(P2019-201A)"), QStringLiteral("令和元年5月9日"), {}, {}, {},
               QStringLiteral("北斗電機")),
        // A 令和 record over two lines must not be glued onto the record before it.
        QStringLiteral("\"特開2021-300(P2021-300A)\",\"令和3年1月7日\",\"\",\"\",\"\",\"白樺"),
        QStringLiteral("工業\",\"\""),
        record(QStringLiteral("特表2022-500001(P2022-500001A)"), QStringLiteral("令和４年２月３日"), {}, {}, {},
               QStringLiteral("青葉光学")),
        record(QStringLiteral("特許7000001"), {}, {}, {}, QStringLiteral("令和4年6月1日"), {},
               QStringLiteral("紅葉精機")),
    };
    ApplicantTable t;
    ASSERT_TRUE(t.readLines(lines));
    EXPECT_EQ(t.recordCount(), 6);
    EXPECT_EQ(t.applicantCount(), 5);
    for (const auto* name : {u"青葉光学", u"緑川化成", u"北斗電機", u"白樺工業", u"紅葉精機"})
        EXPECT_TRUE(rowOf(t, QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(rowOf(t, QStringLiteral("北斗電機"))->count(2019), 1);
    EXPECT_EQ(rowOf(t, QStringLiteral("白樺工業"))->count(2021), 1);
    EXPECT_EQ(rowOf(t, QStringLiteral("紅葉精機"))->count(2022), 1);
    EXPECT_EQ(t.publicationKind(), QStringLiteral("公表"));

    const ApplicantFileHead head{QStringLiteral("見出し"), QStringLiteral("架空抄録"), QStringLiteral("/d/dl.csv"),
                                 QStringLiteral("/d/SC260105.csv"), QStringLiteral("2026/01/05")};
    const QStringList file = ApplicantFileLines(t, head, ApplicantOrder::AsMet, 0);
    EXPECT_EQ(file[3], QStringLiteral("　　全件数 = 6   出願人数 = 5"));
    EXPECT_TRUE(file[8].endsWith(QStringLiteral(",2019,2020,2021,2022, 合計"))) << file[8].toStdString();
    EXPECT_TRUE(file[9].endsWith(QStringLiteral(",H30,R1,R2,R3,R4, 合計"))) << file[9].toStdString();
    // Every record is in a written column: the totals add up to the records.
    int sum = 0;
    for (qsizetype i = 10; i < file.size(); ++i) sum += file[i].section(QLatin1Char(','), -1).trimmed().toInt();
    EXPECT_EQ(sum, 6);

    // A record without a year is written in its own column.
    ApplicantTable undated;
    ASSERT_TRUE(undated.readLines(
        {kHeader,
         record(QStringLiteral("特開2021-1"), QStringLiteral("令和3年1月7日"), {}, {}, {}, QStringLiteral("青葉光学")),
         record(QStringLiteral("特開2021-2"), QStringLiteral("令和年"), {}, {}, {}, QStringLiteral("緑川化成"))}));
    const QStringList undatedFile = ApplicantFileLines(undated, head, ApplicantOrder::AsMet, 0);
    EXPECT_TRUE(undatedFile[9].endsWith(QStringLiteral(",R3,年不明, 合計"))) << undatedFile[9].toStdString();
    EXPECT_TRUE(undatedFile[11].endsWith(QStringLiteral(", 1, 1"))) << undatedFile[11].toStdString();
}

// Downloads of today mix era and western dates: every dated field starts a record, and a line
// that no date begins is counted as a record of its own and named.
TEST(ApplicantYearStats, RecordsStartAtEveryDateForm)
{
    const QStringList lines = {
        kHeader,
        record(QStringLiteral("特開平10-1"), QStringLiteral("平成10年1月1日"), {}, {}, {}, QStringLiteral("青葉光学")),
        record(QStringLiteral("特開2019-2"), QStringLiteral("令和元年5月9日"), {}, {}, {}, QStringLiteral("緑川化成")),
        // Over two lines.
        QStringLiteral("\"特開2021-3\",\"令和３年１月７日\",\"\",\"\",\"\",\"北斗"),
        QStringLiteral("電機\",\"\""),
        record(QStringLiteral("特開2022-4"), QStringLiteral("2022/02/03"), {}, {}, {}, QStringLiteral("青葉光学")),
        record(QStringLiteral("特開2023-5"), QStringLiteral("2023年3月2日"), {}, {}, {}, QStringLiteral("緑川化成")),
        record(QStringLiteral("特許7000006"), {}, {}, {}, QStringLiteral("２０２１．４．５"), {},
               QStringLiteral("白樺工業")),
        // Over two lines, western.
        QStringLiteral("\"特開2020-7\",\"2020-06-01\",\"\",\"\",\"\",\"\",\"紅葉"),
        QStringLiteral("精機\""),
        // No date that can be read: a record of its own, named (line 11 of the file).
        record(QStringLiteral("特開2024-8"), QStringLiteral("不明"), {}, {}, {}, QStringLiteral("北斗電機")),
    };
    ApplicantTable t;
    ASSERT_TRUE(t.readLines(lines));
    EXPECT_EQ(t.recordCount(), 8);
    EXPECT_EQ(t.applicantCount(), 5);
    EXPECT_EQ(t.undatedLines().first(), QList<int>{11});
    const struct {
        const char16_t* name;
        std::vector<std::pair<int, int>> years;
        int undated;
    } expected[] = {
        {u"青葉光学", {{1998, 1}, {2022, 1}}, 0},
        {u"緑川化成", {{2019, 1}, {2023, 1}}, 0},
        {u"北斗電機", {{2021, 1}}, 1},
        {u"白樺工業", {{2021, 1}}, 0},
        {u"紅葉精機", {{2020, 1}}, 0},
    };
    for (const auto& e : expected) {
        const QString name = QString::fromUtf16(e.name);
        SCOPED_TRACE(name.toStdString());
        const auto* row = rowOf(t, name);
        ASSERT_TRUE(row);
        for (const auto& [year, n] : e.years) EXPECT_EQ(row->count(year), n) << year;
        EXPECT_EQ(int(row->counts.size()), int(e.years.size()));
        EXPECT_EQ(row->undated, e.undated);
    }
}

// A message names the first twenty lines and counts the rest after "行目".
TEST(ApplicantYearStats, LinesMessageNamesTwentyAndCountsTheRest)
{
    const auto named = [](int first, int count) {
        shared::NamedLines lines;
        for (int i = 0; i < count; ++i) lines.add(first + i);
        return lines;
    };
    const QString undated = QStringLiteral("日付の読めない行を，それぞれ１件として数えました：");
    EXPECT_EQ(UndatedLinesMessage(named(12, 1)), undated + QStringLiteral("12行目"));
    QString twenty;
    for (int line = 3; line <= 22; ++line)
        twenty += (line > 3 ? QStringLiteral("，") : QString()) + QString::number(line);
    EXPECT_EQ(UndatedLinesMessage(named(3, 20)), undated + twenty + QStringLiteral("行目"));
    const shared::NamedLines many = named(3, 20 + 123456);
    EXPECT_EQ(many.first().size(), 20);
    EXPECT_EQ(UndatedLinesMessage(many), undated + twenty + QStringLiteral("行目 ほか123456行"));
    EXPECT_TRUE(JoinedLinesMessage(many).endsWith(QStringLiteral("，22行目 ほか123456行")));
}

// The record bounds follow the quotes, not the dates alone: a record whose last field stands
// without quotes still ends at its line, so the undated records after it are counted and named;
// a field that runs over lines keeps its record whole, even where a continued line holds a date.
TEST(ApplicantYearStats, RecordBoundsFollowTheQuotes)
{
    const struct {
        const char* name;
        QStringList lines;
        int records;
        QList<int> undated, joined;
        std::vector<std::pair<const char16_t*, int>> counted; // applicant, year (0: 年不明)
    } cases[] = {
        {"last column unquoted, two undated records between dated ones",
         {quoted({QStringLiteral("公報番号"), QStringLiteral("公開日"), QStringLiteral("出願人"),
                  QStringLiteral("請求項数")}),
          QStringLiteral("\"特開2021-1\",\"令和3年1月7日\",\"青葉光学\",5"),
          QStringLiteral("\"特開2021-2\",\"\",\"緑川化成\",3"),
          QStringLiteral("\"特開2021-3\",\"不明\",\"北斗電機\",12"),
          QStringLiteral("\"特開2022-4\",\"令和4年2月1日\",\"白樺工業\",2"),
          QStringLiteral("\"特開2022-5\",\"2022/03/04\",\"紅葉精機\",1")},
         5,
         {3, 4},
         {},
         {{u"青葉光学", 2021}, {u"緑川化成", 0}, {u"北斗電機", 0}, {u"白樺工業", 2022}, {u"紅葉精機", 2022}}},
        {"abstracts over two and three lines before the dates",
         {quoted(
              {QStringLiteral("公報番号"), QStringLiteral("要約"), QStringLiteral("公開日"), QStringLiteral("出願人")}),
          QStringLiteral("\"特開2021-1\",\"充電器に関する。"),
          QStringLiteral("第二の段落\",\"令和3年1月7日\",\"青葉光学\""),
          QStringLiteral("\"特開2021-2\",\"要約\",\"令和3年2月1日\",\"緑川化成\""),
          QStringLiteral("\"特開2021-3\",\"一行目"), QStringLiteral("二行目"),
          QStringLiteral("三行目\",\"2021/03/01\",\"北斗電機\"")},
         3,
         {},
         {3, 7},
         {{u"青葉光学", 2021}, {u"緑川化成", 2021}, {u"北斗電機", 2021}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicantTable t;
        ASSERT_TRUE(t.readLines(c.lines));
        EXPECT_EQ(t.recordCount(), c.records);
        EXPECT_EQ(t.applicantCount(), int(c.counted.size()));
        EXPECT_EQ(t.undatedLines().first(), c.undated);
        EXPECT_EQ(t.joinedLines().first(), c.joined);
        for (const auto& [name, year] : c.counted) {
            const auto* row = rowOf(t, QString::fromUtf16(name));
            ASSERT_TRUE(row) << QString::fromUtf16(name).toStdString();
            EXPECT_EQ(year ? row->count(year) : row->undated, 1) << QString::fromUtf16(name).toStdString();
        }
    }

    ApplicantTable both;
    ASSERT_TRUE(both.readLines({cases[1].lines[0], cases[1].lines[1], cases[1].lines[2],
                                QStringLiteral("\"特開2021-9\",\"\",\"\",\"緑川化成\"")}));
    EXPECT_EQ(RecordBoundsMessage(both),
              QStringLiteral("日付の読めない行を，それぞれ１件として数えました：4行目\n"
                             "項目の途中で改行されていたため，日付のある行を前の件の続きとして読みました：3行目"));
    EXPECT_EQ(RecordBoundsMessage(ApplicantTable()), QString());
}

// The download as a spreadsheet saves it back: the fields a row holds, whatever its quotes,
// separators and blank lines; every date form a download holds; a quote never closed is named.
TEST(ApplicantYearStats, ReadsTheDownloadAsASpreadsheetSavesIt)
{
    const QString header = QStringLiteral("公報番号,要約,公開日,出願人");
    const QStringList saved = {
        QString(),
        header,
        // Empty cells bare, the abstract quoted with a comma in it, a compact date bare.
        QStringLiteral("特開2026-1,\"小型, 軽量\",20260105,青葉光学株式会社"),
        QStringLiteral("特開2026-2,,R8.1.5,\"緑川化成\""),
        QString(),
        QStringLiteral("特開2018-3,,H30.4.1,北斗電機"),
        QStringLiteral(",,,"),
    };
    ApplicantTable t;
    ASSERT_TRUE(t.readLines(saved));
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(rowOf(t, QStringLiteral("青葉光学"))->count(2026), 1);
    EXPECT_EQ(rowOf(t, QStringLiteral("緑川化成"))->count(2026), 1);
    EXPECT_EQ(rowOf(t, QStringLiteral("北斗電機"))->count(2018), 1);
    EXPECT_FALSE(t.anyUndated());
    EXPECT_EQ(RecordBoundsMessage(t), QString());

    // Tabs between the fields ("Unicode text").
    QStringList tabbed;
    for (const QString& line : saved)
        tabbed << QString(line)
                      .replace(QLatin1Char(','), QLatin1Char('\t'))
                      .replace(QStringLiteral("小型\t"), QStringLiteral("小型,"));
    ApplicantTable tabs;
    ASSERT_TRUE(tabs.readLines(tabbed));
    EXPECT_EQ(tabs.recordCount(), 3);
    EXPECT_EQ(rowOf(tabs, QStringLiteral("北斗電機"))->count(2018), 1);

    ApplicantTable open;
    ASSERT_TRUE(open.readLines({header, QStringLiteral("特開2026-1,,20260105,青葉光学"),
                                QStringLiteral("特開2026-2,\"要約,20260106,緑川化成"),
                                QStringLiteral("特開2026-3,,20260107,北斗電機")}));
    EXPECT_EQ(open.recordCount(), 2);
    EXPECT_EQ(open.unclosedLine(), 3);
    EXPECT_TRUE(RecordBoundsMessage(open).endsWith(QStringLiteral(
        "3行目の「\"」が閉じられていないため，そこからファイルの終わりまでを一つの項目として読みました。")))
        << RecordBoundsMessage(open).toStdString();
}

// A download a DOS tool left an end-of-file byte (0x1A) behind: the same table, counts and
// messages as without it, in Shift-JIS and in UTF-8; no undated record of the byte.
TEST(ApplicantYearStats, ADownloadEndingInADosEndByteReadsAsWithout)
{
    const QStringList lines = {
        kHeader,
        record(QStringLiteral("特開2019-1"), QStringLiteral("平成31年1月7日"), {}, {}, {},
               QStringLiteral("青葉光学株式会社")),
        record(QStringLiteral("特開2021-2"), QStringLiteral("令和3年2月1日"), {}, {}, {}, QStringLiteral("緑川化成")),
    };
    test::TempDir dir;
    const QString text = lines.join(QStringLiteral("\r\n"));
    const struct {
        const char* form;
        QByteArray plain;
    } forms[] = {
        {"Shift-JIS, a last line end", platform::cp932::encode(text + QStringLiteral("\r\n"))},
        {"Shift-JIS, no last line end", platform::cp932::encode(text)},
        {"UTF-8", (text + QStringLiteral("\r\n")).toUtf8()},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        ApplicantTable plain, ended;
        const QString plainPath = dir.write(QStringLiteral("plain.csv"), f.plain);
        const QString endedPath = dir.write(QStringLiteral("ended.csv"), f.plain + "\x1A");
        ASSERT_TRUE(plain.read(plainPath));
        ASSERT_TRUE(ended.read(endedPath));
        EXPECT_TRUE(IsApplicantDownload(endedPath));
        EXPECT_EQ(ended.recordCount(), 2);
        EXPECT_FALSE(ended.anyUndated());
        EXPECT_TRUE(ended.undatedLines().isEmpty());
        EXPECT_EQ(RecordBoundsMessage(ended), QString());
        EXPECT_EQ(ended.tableLines(ApplicantOrder::AsMet), plain.tableLines(ApplicantOrder::AsMet));
        EXPECT_EQ(ended.headingLines(), plain.headingLines());
    }
}

// Dates out of all reason ("平成99999年", a year of 20210) give no year columns: they are counted
// under "年不明", and the file's lines stay short.
TEST(ApplicantYearStats, YearsOutOfReasonAreUndated)
{
    test::TempDir dir;
    test::TestSession ts; // today 2026
    placeDownload(
        dir, ts.state(),
        {record(QStringLiteral("特開平10-1"), QStringLiteral("平成10年1月1日"), {}, {}, {}, QStringLiteral("青葉光学")),
         record(QStringLiteral("特開平99999-2"), QStringLiteral("平成99999年1月1日"), {}, {}, {},
                QStringLiteral("緑川化成")),
         record(QStringLiteral("特開20210-3"), QStringLiteral("20210/01/05"), {}, {}, {}, QStringLiteral("北斗電機")),
         record(QStringLiteral("特開2028-4"), QStringLiteral("2028/01/05"), {}, {}, {}, QStringLiteral("北斗電機")),
         record(QStringLiteral("特開2027-5"), QStringLiteral("2027/01/05"), {}, {}, {}, QStringLiteral("北斗電機"))});
    AnalysisSurfaceStub surface;
    ApplicantTable t;
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:1"), QStringLiteral("OK")});
    ASSERT_EQ(StartApplicantAnalysis(*ts.session, surface, t), StartOutcome::Ready);
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.yearRange(), std::make_pair(1993, 2027)); // next year is the last a document can have
    EXPECT_EQ(rowOf(t, QStringLiteral("緑川化成"))->undated, 1);
    EXPECT_EQ(rowOf(t, QStringLiteral("北斗電機"))->undated, 2);

    const auto res = WriteApplicantTable(
        *ts.session, t, {QStringLiteral("見出し"), QStringLiteral("SC.csv"), ApplicantOrder::AsMet, 0});
    ASSERT_TRUE(res.written);
    const QStringList file = test::readLines(res.path);
    EXPECT_EQ(file.value(3), QStringLiteral("　　全件数 = 5   出願人数 = 3"));
    EXPECT_TRUE(file.value(8).endsWith(QStringLiteral(",2026,2027,年不明, 合計"))) << file.value(8).toStdString();
    int sum = 0;
    for (qsizetype i = 10; i < file.size(); ++i) {
        EXPECT_LT(file[i].size(), 300);
        sum += file[i].section(QLatin1Char(','), -1).trimmed().toInt();
    }
    EXPECT_EQ(sum, 5);
}

TEST(ApplicantYearStats, HeaderOnlyOrMissingFileHasNoDate)
{
    ApplicantTable t;
    EXPECT_FALSE(t.readLines({kHeader}));
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_FALSE(ApplicantTable().readLines({QString(), QString()}));

    ApplicantTable noDates;
    EXPECT_FALSE(noDates.readLines({quoted({QStringLiteral("公報番号"), QStringLiteral("出願人")}),
                                    quoted({QStringLiteral("特開平10-1"), QStringLiteral("青葉光学")})}));

    ApplicantTable missing;
    EXPECT_FALSE(missing.read(QStringLiteral("/nonexistent/download.csv")));

    // Dates only in earlier records are enough.
    ApplicantTable lastWithout;
    EXPECT_TRUE(lastWithout.readLines(
        {kHeader,
         record(QStringLiteral("特開平10-1"), QStringLiteral("平成10年1月1日"), {}, {}, {}, QStringLiteral("青葉光学")),
         record(QStringLiteral("特開平10-2"), {}, {}, {}, {}, QStringLiteral("緑川化成"))}));
}

TEST(ApplicantYearStats, OrderTopRowsAndLimits)
{
    QStringList lines = {kHeader};
    auto add = [&](const QString& name, int year, int n) {
        for (int i = 0; i < n; ++i)
            lines << record(QStringLiteral("特開平%1-%2").arg(year).arg(i), QStringLiteral("平成%1年1月1日").arg(year),
                            {}, {}, {}, name);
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

    // 2005 applicants, the one met last with the largest total: every applicant is counted and
    // written, and by total the last one met leads.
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
    ASSERT_EQ(byTotal.size(), 2005);
    EXPECT_TRUE(byTotal[0].startsWith(QStringLiteral("架空2004"))) << byTotal[0].toStdString();
    EXPECT_TRUE(byTotal[0].endsWith(QStringLiteral(", 3")));
    EXPECT_TRUE(byTotal[1].startsWith(QStringLiteral("架空0　"))); // equal totals keep the order met
    EXPECT_TRUE(big.tableLines(ApplicantOrder::AsMet)[0].startsWith(QStringLiteral("架空0　")));
    EXPECT_EQ(ApplicantFileLines(big, head, ApplicantOrder::ByTotal, 0).size(), 10 + 2005);  // 全データ
    EXPECT_EQ(ApplicantFileLines(big, head, ApplicantOrder::ByTotal, 200).size(), 10 + 200); // 上位 200
}

TEST(ApplicantYearStats, WritesTheTableAndOpensIt)
{
    test::TempDir dir;
    test::TestSession ts;
    auto& s = ts.state();
    placeDownload(dir, s,
                  {record(QStringLiteral("特開平10-1"), QStringLiteral("平成10年1月1日"), {}, {}, {},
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

    // Written again under the same name with the spreadsheet of the environment: the job's own
    // table is replaced without a question.
    qputenv(shared::kSpreadsheetVariable, "/opt/calc/bin/calc");
    r.heading = QStringLiteral("二回目");
    r.writtenBefore = res.path;
    res = WriteApplicantTable(*ts.session, t, r);
    EXPECT_TRUE(ts.dialogs.messages().isEmpty());
    qunsetenv(shared::kSpreadsheetVariable);
    EXPECT_EQ(test::readLines(res.path).value(0), QStringLiteral("二回目"));
    EXPECT_EQ(test::readLines(res.path).size(), 11);
    ASSERT_EQ(ts.launcher.launches.size(), 2u);
    EXPECT_EQ(ts.launcher.launches[1].program, QStringLiteral("/opt/calc/bin/calc"));
    EXPECT_EQ(ts.launcher.launches[1].args, QStringList{res.path});

    // A table of that name this job did not write (an earlier run's) is replaced only when the
    // user says so: No keeps it byte for byte and writes nothing.
    const QByteArray second = test::readAll(res.path);
    r.writtenBefore.clear();
    r.heading = QStringLiteral("三回目");
    ts.dialogs.queue(QStringLiteral("No"));
    res = WriteApplicantTable(*ts.session, t, r);
    EXPECT_TRUE(res.declined);
    EXPECT_FALSE(res.written);
    EXPECT_EQ(test::readAll(res.path), second);
    EXPECT_TRUE(ts.dialogs.messages().value(0).startsWith(shared::kOutputExists));
    EXPECT_EQ(ts.launcher.launches.size(), 2u);
    ts.dialogs.queue(QStringLiteral("Yes"));
    res = WriteApplicantTable(*ts.session, t, r);
    EXPECT_TRUE(res.written);
    EXPECT_EQ(test::readLines(res.path).value(0), QStringLiteral("三回目"));
    ASSERT_EQ(ts.launcher.launches.size(), 3u);

    // A name with a folder is used as typed; relative to the program folder.
    r.writtenBefore.clear();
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
    EXPECT_EQ(ts.launcher.launches.size(), 4u);
    EXPECT_EQ(ts.dialogs.messages().last(), kWriteError);
}

// The table opens right in LibreOffice however it was installed: its start, from a desktop entry
// behind env and snap or flatpak, carries the Shift-JIS import options just before the file, and
// LibreOffice's conversion of the file through those options reads the Japanese text back and
// shows an applicant named like a formula as text.
TEST(ApplicantYearStats, LibreOfficeReadsTheTableThroughItsStart)
{
    // A table in Shift-JIS, and one that holds a letter Shift-JIS lacks, written in UTF-8 with its
    // mark and opened with LibreOffice's UTF-8 import options.
    const struct {
        const char* form;
        QString second;        // the second applicant
        QString importOptions; // before the file
        QString secondCell;    // as LibreOffice reads it back
    } cases[] = {
        {"Shift-JIS", QStringLiteral("=SUM(1)"), shared::kLibreOfficeCsvImport, QStringLiteral("\n'=SUM(1)　　　,0,")},
        {"UTF-8", QStringLiteral("Müller GmbH"), shared::kLibreOfficeUtf8CsvImport, QStringLiteral("\nMüller Gmb,0,")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        test::TempDir dir;
        test::TestSession ts;
        auto& s = ts.state();
        placeDownload(dir, s, {});
        // Today's download: UTF-8 with its mark.
        const QStringList lines{
            kHeader,
            record(QStringLiteral("特開2021-1"), QStringLiteral("令和3年1月7日"), {}, {}, {},
                   QStringLiteral("株式会社青葉光学")),
            record(QStringLiteral("特開2021-2"), QStringLiteral("令和3年2月7日"), {}, {}, {}, c.second)};
        dir.write(QStringLiteral("source/dl.csv"), "\xEF\xBB\xBF" + lines.join(QStringLiteral("\r\n")).toUtf8());
        ApplicantTable t;
        ASSERT_TRUE(t.read(s.InputFileName));
        const test::DesktopEnvironment desktop(dir.file(QStringLiteral("desktop")));
        dir.write(QStringLiteral("desktop/config/mimeapps.list"), "[Default Applications]\ntext/csv=calc.desktop\n");
        QStringList options;
        QString written;
        for (const char* exec :
             {"env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/libreoffice_calc.desktop "
              "/snap/bin/libreoffice --calc %U",
              "/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=libreoffice "
              "org.libreoffice.LibreOffice --calc %U"}) {
            SCOPED_TRACE(exec);
            dir.write(QStringLiteral("desktop/share/applications/calc.desktop"), test::DesktopEnvironment::entry(exec));
            ts.launcher.launches.clear();
            // The second start writes the table this job wrote: no question.
            const auto res = WriteApplicantTable(
                *ts.session, t,
                {QStringLiteral("出願人別"), QStringLiteral("SC.csv"), ApplicantOrder::AsMet, 0, written});
            written = res.path;
            ASSERT_TRUE(res.opened);
            ASSERT_EQ(ts.launcher.launches.size(), 1u);
            const QStringList args = ts.launcher.launches[0].args;
            ASSERT_GE(args.size(), 2);
            EXPECT_EQ(args.mid(args.size() - 2), (QStringList{c.importOptions, res.path}));
            options = args.mid(args.size() - 2, 1);
        }
        const QString path = s.SourceFolder + QStringLiteral("SC.csv");
        ASSERT_TRUE(QFileInfo::exists(path));

        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            GTEST_SKIP() << "soffice is not installed (scripts/setup installs libreoffice-calc-nogui)";
        QProcess lo;
        const QString out = dir.mkdir(QStringLiteral("out"));
        lo.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("/profile"),
                             QStringLiteral("--headless")} +
                     options +
                     QStringList{QStringLiteral("--convert-to"),
                                 QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                                 out, path});
        ASSERT_TRUE(lo.waitForFinished(120000)) << "soffice did not finish";
        QFile converted(out + QStringLiteral("/SC.csv"));
        ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << lo.readAllStandardError().toStdString();
        const QString text = QString::fromUtf8(converted.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("　　全件数 = 2   出願人数 = 2"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("青葉光学　　　　　　,0,"))) << text.toStdString();
        // The formula's text, not its value "1"; the letter, not "?".
        EXPECT_TRUE(text.contains(c.secondCell)) << text.toStdString();
    }
}

// The download's name, its folder and the print name stand in line 2 of the applicants table and
// of each year table: commas in them make cells of their own, and none of those may be taken for
// a formula, bare or quoted. A line 2 of names without such a cell is written as it always was.
// LibreOffice, reading every table through the program's import options, finds no formula.
TEST(ApplicantYearStats, NamesInTheSourceLineNeverMakeAFormula)
{
    const struct {
        const char* download;
        const char* folder;
        const char* title;
        const char* names; // line 2 from the download's path on, DIR the test's folder
    } cases[] = {
        {"茜雲,=3+4,要覧.csv", "鵜飼,+8-2", "架空抄録",
         "架空抄録  DIR/鵜飼,'+8-2/茜雲,'=3+4,要覧.csv  DIR/鵜飼,'+8-2/"},
        {"茜雲,\"=5*6\",要覧.csv", "鵜飼,+8-2", "架空,@抄録",
         "架空,'@抄録  DIR/鵜飼,'+8-2/茜雲,\"'=5*6\",要覧.csv  DIR/鵜飼,'+8-2/"},
        {"茜雲要覧.csv", "鵜飼", "架空抄録", "架空抄録  DIR/鵜飼/茜雲要覧.csv  DIR/鵜飼/"},
    };
    // A line with a cell that begins with a formula sign, after blanks or after an opening quote.
    const auto formulaLine = [](const QStringList& lines) {
        for (const QString& line : lines)
            for (const QString& cell : line.split(QLatin1Char(','))) {
                qsizetype i = 0;
                const auto blanks = [&] {
                    while (i < cell.size() && (cell[i] == QLatin1Char(' ') || cell[i] == QLatin1Char('\t'))) ++i;
                };
                blanks();
                if (i < cell.size() && cell[i] == QLatin1Char('"')) ++i, blanks();
                if (i < cell.size() && QStringLiteral("=+-@").contains(cell[i])) return line;
            }
        return QString();
    };
    test::TempDir dir;
    QStringList tables;
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.download);
        test::TestSession ts;
        auto& s = ts.state();
        ts.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        const QString date = SystemDateText(QDate(2026, 12, 12));
        s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
        s.SourceFolder = dir.mkdir(QString::fromUtf8(c.folder));
        s.ProductTitle = QString::fromUtf8(c.title);
        s.InputFileName = dir.writeLines(QString::fromUtf8(c.folder) + QLatin1Char('/') + QString::fromUtf8(c.download),
                                         {kHeader, record(QStringLiteral("特開2021-1"), QStringLiteral("令和3年1月7日"),
                                                          {}, {}, {}, QStringLiteral("株式会社青葉光学"))});
        const QString names = QString::fromUtf8(c.names).replace(QStringLiteral("DIR"), dir.path());

        // Applicants by year, as the window runs it.
        ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:1"), QStringLiteral("OK")});
        AnalysisSurfaceStub surface;
        ApplicantTable table;
        ASSERT_EQ(StartApplicantAnalysis(*ts.session, surface, table), StartOutcome::Ready);
        qunsetenv(shared::kSpreadsheetVariable);
        const QString sc = QStringLiteral("SC%1.csv").arg(n);
        const auto res =
            WriteApplicantTable(*ts.session, table, {QStringLiteral("見出し"), sc, ApplicantOrder::AsMet, 0});
        ASSERT_TRUE(res.written);
        const QStringList lines = test::readLines(res.path);
        EXPECT_EQ(lines.value(1),
                  QStringLiteral("   　(") + names + sc + QStringLiteral("  ") + date + QLatin1Char(')'));
        EXPECT_EQ(formulaLine(lines), QString());
        tables << res.path;

        // The year tables of every kind over the same download, written beside it.
        YearTable years;
        years.add(QStringLiteral("架空太郎"), 1998);
        s.DataFolder = s.SourceFolder;
        s.HeaderText = QStringLiteral("見出し");
        s.ItemCount = 1;
        s.PrintSelection = 1;
        int k = 0;
        for (const auto kind :
             {YearTableKind::ListNames, YearTableKind::ListCodes, YearTableKind::Inventor, YearTableKind::Ipc}) {
            YearTableOptions o;
            o.orderText = QStringLiteral("出てきた順");
            const QString sh = QStringLiteral("SH%1-%2.csv").arg(n).arg(++k);
            o.path = s.DataFolder + sh;
            const QStringList file = YearTableFileLines(s, years, kind, o, {}, QDate(2026, 12, 12));
            const QString source = names + sh + QStringLiteral("  ") + date + QLatin1Char(')');
            EXPECT_TRUE(file.contains(QStringLiteral("   　(") + source) ||
                        file.contains(QStringLiteral("　 (") + source) ||
                        file.contains(QStringLiteral("  　 (") + source))
                << k << ": " << file.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(formulaLine(file), QString()) << k;
            ASSERT_TRUE(shared::writeTableFile(o.path, file));
            tables << o.path;
        }
    }

    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup installs libreoffice-calc-nogui)";
    // Each table as a flat spreadsheet document: a formula would stand there as "table:formula".
    const QString out = dir.mkdir(QStringLiteral("out"));
    QProcess lo;
    lo.start(QStringLiteral("soffice"),
             QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("/profile"),
                         QStringLiteral("--headless"), shared::kLibreOfficeCsvImport, QStringLiteral("--convert-to"),
                         QStringLiteral("fods"), QStringLiteral("--outdir"), out} +
                 tables);
    ASSERT_TRUE(lo.waitForFinished(300000)) << "soffice did not finish";
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        const QByteArray fods =
            test::readAll(out + QLatin1Char('/') + QFileInfo(t).completeBaseName() + QStringLiteral(".fods"));
        ASSERT_FALSE(fods.isEmpty()) << lo.readAllStandardError().toStdString();
        EXPECT_FALSE(fods.contains("table:formula"));
        // The download's name is read back, its formula-like cell as text.
        if (t.contains(QStringLiteral("鵜飼,"))) EXPECT_TRUE(fods.contains("=3+4") || fods.contains("=5*6"));
    }
}

// An applicant whose name holds a letter beyond the BMP at the key's tenth letter: the key keeps
// it whole, and the table written holds it as itself (UTF-8), never as "?" or half a letter.
TEST(ApplicantYearStats, TheKeyEndsWithAWholeLetter)
{
    test::TempDir dir;
    test::TestSession ts;
    auto& s = ts.state();
    placeDownload(dir, s, {});
    // The download as a spreadsheet saves a letter Shift-JIS lacks: UTF-8 with its mark.
    dir.write(QStringLiteral("source/dl.csv"),
              "\xEF\xBB\xBF" +
                  (QStringList{kHeader, record(QStringLiteral("特開2021-1"), QStringLiteral("令和3年1月7日"), {}, {},
                                               {}, QStringLiteral("株式会社さくら光学精機工業𠮷村"))}
                       .join(QStringLiteral("\r\n")) +
                   QStringLiteral("\r\n"))
                      .toUtf8());
    ApplicantTable t;
    ASSERT_TRUE(t.read(s.InputFileName));
    qunsetenv(shared::kSpreadsheetVariable);
    const auto res = WriteApplicantTable(
        *ts.session, t, {QStringLiteral("見出し"), QStringLiteral("SC210107.csv"), ApplicantOrder::AsMet, 0});
    ASSERT_TRUE(res.written);
    const QByteArray bytes = test::readAll(res.path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // a letter CP932 lacks: UTF-8 with its mark
    EXPECT_FALSE(bytes.contains('?'));
    const QString row = test::readLines(res.path).value(10);
    EXPECT_TRUE(row.startsWith(QStringLiteral("さくら光学精機工業𠮷,"))) << row.toStdString();
    EXPECT_FALSE(platform::holdsLoneSurrogate(row));
    EXPECT_EQ(ApplicantKey(QStringLiteral("株式会社さくら光学精機工業𠮷村")), QStringLiteral("さくら光学精機工業𠮷"));
    EXPECT_EQ(ApplicantKey(QStringLiteral("𠮷岡精機")), QStringLiteral("𠮷岡精機　　　　　　"));
}
