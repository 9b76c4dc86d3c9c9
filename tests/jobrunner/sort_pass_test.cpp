#include "jobrunner/Bibliography.h"
#include "jobrunner/SortPass.h"
#include "support/Text.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "support/DocFolderBuilder.h"
#include "support/SplitMix.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::jobrunner;

namespace {
using tovrin::test::s;

// The five kinds of number line, in a table order that is not their sort order.
std::vector<test::DocFolderBuilder> fiveNumberKinds()
{
    return {
        test::DocFolderBuilder(QStringLiteral("PP03123456")).bijLine(s(u"【特許番号】特許第３１２３４５６号")),
        test::DocFolderBuilder(QStringLiteral("AA01000123")).bijLine(s(u"【公開番号】特開２００１－１２３")),
        test::DocFolderBuilder(QStringLiteral("AA98123456"))
            .bijLine(s(u"【公開番号】特開平１０－１２３４５６（Ｐ１９９８－１２３４５６Ａ）")),
        test::DocFolderBuilder(QStringLiteral("OO98012345")).bijLine(s(u"【国際公開番号】ＷＯ９８／１２３４５")),
        test::DocFolderBuilder(QStringLiteral("KK95123456")).bijLine(s(u"【公告番号】特公平７－１２３４５６")),
    };
}

QStringList recordKeys(const SortFile& f)
{
    QStringList out;
    for (int r = 1; r <= f.recordCount(); ++r) out << f.record(r).section(QLatin1Char(','), 0, 0);
    return out;
}
} // namespace

TEST(SortPass, NumberKeysFromSingleLines)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"【公開番号】特開平１０－１２３４５６（Ｐ１９９８－１２３４５６Ａ）",
         u"【４開番号】特開１９９８－１２３４５６"},
        {u"【公開番号】特開２００１－１２３", u"【４開番号】特開２００１－０００１２３"},
        {u"【特許番号】特許第３１２３４５６号", u"【８許番号】第３１２３４５６号"},
        {u"【公告番号】特公平７－１２３４５６", u"【告番号】特公１９９５－１２３４５６"},
        {u"【国際公開番号】ＷＯ９８／１２３４５", u"【２開番号】再公１９９８－０１２３４５"},
        {u"【国際公開番号】ＷＯ２００５／０１２３４５", u"【２開番号】再公２００５－０１２３４５"},
        {u"【国際公開番号】ＷＯ０３／１２３４５", u"【２開番号】再公２００３－０１２３４５"},
        {u"【公開番号】特開２００２－１２３４５６７８", u"【４開番号】特開２００２－３４５６７８"},
        {u"【登録番号】実用新案登録第３０１２３４５号", u"【７録番号】第３０１２３４５号"},
        {u"【公表番号】特表平１１－５０００００", u"【３表番号】特表１９９９－５０００００"},
        {u"【公開番号】特開昭６３－１２３", u"【４開番号】特開１９８８－０００１２３"},
        {u"<H0>【公開番号】特開平１－１２</H0>", u"【４開番号】特開１９８９－００００１２"},
        {u"【発明の名称】紙送り装置", u""},
    };
    for (const auto& [line, key] : cases) {
        SCOPED_TRACE(s(line).toStdString());
        EXPECT_EQ(SortKeysFromLines({s(line)}, 1).numberKey, s(key));
        EXPECT_EQ(SortKeysFromBij(platform::cp932::encode(s(line)), 1).numberKey, s(key));
    }
    // The first tag wins, except that a patent number always replaces an earlier key.
    EXPECT_EQ(SortKeysFromLines({s(u"【公開番号】特開２００１－１２３"), s(u"【特許番号】特許第３１２３４５６号")}, 1)
                  .numberKey,
              s(u"【８許番号】第３１２３４５６号"));
    EXPECT_EQ(
        SortKeysFromLines({s(u"【公開番号】特開２００１－１２３"), s(u"【公表番号】特表２００２－５")}, 1).numberKey,
        s(u"【４開番号】特開２００１－０００１２３"));
    // Reading stops at the first empty line.
    EXPECT_EQ(
        SortKeysFromLines({s(u"【発明の名称】紙"), QString(), s(u"【公開番号】特開２００１－１２３")}, 1).numberKey,
        QString());
}

// The bracketed part behind a number, in either width or missing, never reaches the key: within a
// year the serial alone orders the documents.
TEST(SortPass, NumberKeysEndAtEitherBracket)
{
    struct Kind {
        const char16_t* line;
        const char16_t* narrow;
        const char16_t* wide;
        const char16_t* key;
    };
    const Kind kinds[] = {
        {u"【公開番号】特開２０２６－０５５５０１", u"(P2026-055501A)", u"（Ｐ２０２６－０５５５０１Ａ）",
         u"【４開番号】特開２０２６－０５５５０１"},
        {u"【公開番号】特開平１０－１２３４５６", u"(P1998-123456A)", u"（Ｐ１９９８－１２３４５６Ａ）",
         u"【４開番号】特開１９９８－１２３４５６"},
        {u"【公表番号】特表２０２６－５０１２３４", u"(P2026-501234A)", u"（Ｐ２０２６－５０１２３４Ａ）",
         u"【３表番号】特表２０２６－５０１２３４"},
        {u"【国際公開番号】ＷＯ２０２４／０１２３４５", u"(WO2024/012345)", u"（ＷＯ２０２４／０１２３４５）",
         u"【２開番号】再公２０２４－０１２３４５"},
        {u"【国際公開番号】ＷＯ９８／１２３４５", u"(WO98/12345)", u"（ＷＯ９８／１２３４５）",
         u"【２開番号】再公１９９８－０１２３４５"},
        {u"【特許番号】特許第７１２３４５６号", u"(P7123456)", u"（Ｐ７１２３４５６）",
         u"【８許番号】第７１２３４５６号"},
        {u"【登録番号】実用新案登録第３２１２３４５号", u"(U3212345)", u"（Ｕ３２１２３４５）",
         u"【７録番号】第３２１２３４５号"},
        {u"【公開番号】実開２０２６－０００１２３", u"(U2026-000123A)", u"（Ｕ２０２６－０００１２３Ａ）",
         u"【４開番号】実開２０２６－０００１２３"},
    };
    for (const Kind& k : kinds) {
        for (const char16_t* tail : {u"", k.narrow, k.wide}) {
            const QString line = s(k.line) + s(tail);
            SCOPED_TRACE(line.toStdString());
            EXPECT_EQ(SortKeysFromLines({line}, 1).numberKey, s(k.key));
            EXPECT_EQ(SortKeysFromBij(platform::cp932::encode(line), 1).numberKey, s(k.key));
        }
    }
    // Serials that differ before their last digits keep their order whatever follows them.
    const auto key = [](const char16_t* line) { return SortKeysFromLines({s(line)}, 1).numberKey; };
    EXPECT_LT(key(u"【公開番号】特開２０２６－０５５５０１(P2026-055501A)"),
              key(u"【公開番号】特開２０２６－１２３４５６(P2026-123456A)"));
    EXPECT_LT(key(u"【公開番号】特開２０２６－１０５５０１(P2026-105501A)"),
              key(u"【公開番号】特開２０２６－２０００１１（Ｐ２０２６－２０００１１Ａ）"));
}

TEST(SortPass, OrderFields)
{
    const QStringList ipc = {s(u"【国際特許分類第７版】"), QStringLiteral("B41J  2/01 ,B41J 2/02"),
                             s(u"【公開番号】特開２００１－１")};
    EXPECT_EQ(SortKeysFromLines(ipc, 5).orderField, QStringLiteral("B41J  2/") + QString(12, QLatin1Char(' ')));
    EXPECT_EQ(SortKeysFromLines(ipc, 3).orderField, QStringLiteral("B41J  2/01") + QString(10, QLatin1Char(' ')));
    // The IPC line ends the reading: the number below it is never seen.
    EXPECT_EQ(SortKeysFromLines(ipc, 3).numberKey, QString());
    EXPECT_EQ(SortKeysFromLines(ipc, 1).orderField, QString());
    // Full-width only: no half-width "/" gives no field and ends the reading.
    EXPECT_EQ(SortKeysFromLines(
                  {s(u"【国際特許分類第７版】"), s(u"Ｂ４１Ｊ　２／０１"), s(u"【公開番号】特開２００１－１")}, 4)
                  .orderField,
              QString());
    // Tag and blanks before the symbol are dropped.
    EXPECT_EQ(SortKeysFromLines({s(u"【国際特許分類第７版】"), s(u"【主】　 G06F17/30")}, 3).orderField,
              QStringLiteral("G06F17/30").leftJustified(20));

    const QStringList applicants = {s(u"【出願人】"),
                                    s(u"【氏名又は名称】　株式会社東西電機"),
                                    s(u"【住所又は居所】架空県"),
                                    s(u"【出願人】"),
                                    s(u"【識別番号】１"),
                                    s(u"【氏名又は名称】財団法人南北研究所,支所")};
    EXPECT_EQ(SortKeysFromLines(applicants.mid(0, 3), 7).orderField, s(u"東西電機") + QString(16, QLatin1Char(' ')));
    // Several applicants: the first, as the lists print it.
    EXPECT_EQ(SortKeysFromLines(applicants, 8).orderField, s(u"東西電機").leftJustified(20));
    const auto second = SortKeysFromLines(applicants.mid(3), 8);
    EXPECT_EQ(second.orderField, s(u"南北研究所,支所").leftJustified(20));
    // Registered documents name their holder; "株式会社" goes wherever it stands, as printed; an
    // address before any name ends the block.
    const std::pair<QStringList, const char16_t*> holders[] = {
        {{s(u"【特許権者】"), s(u"【識別番号】１"), s(u"【氏名又は名称】青葉光学株式会社")}, u"青葉光学"},
        {{s(u"【実用新案権者】"), s(u"【氏名又は名称】有限会社北斗製作所")}, u"北斗製作所"},
        {{s(u"【特許権者】"), s(u"【住所又は居所】架空県"), s(u"【発明者】"), s(u"【氏名又は名称】誤り")}, u""},
    };
    for (const auto& [lines, name] : holders) {
        SCOPED_TRACE(lines.join(QLatin1Char('/')).toStdString());
        EXPECT_EQ(SortKeysFromLines(lines, 7).orderField, s(name).isEmpty() ? QString() : s(name).leftJustified(20));
        EXPECT_EQ(SortKeysFromBij(platform::cp932::encode(lines.join(QStringLiteral("\r\n"))), 7).orderField,
                  s(name).isEmpty() ? QString() : s(name).leftJustified(20));
    }
    // A comma in the order field never moves the record's folder.
    const QString record = RecordText(second, QStringLiteral("/data/batch,1/AA01000001"));
    EXPECT_TRUE(record.startsWith(s(u"南北研究所，支所")));
    EXPECT_EQ(FolderOfRecord(record), QStringLiteral("/data/batch,1/AA01000001"));
    EXPECT_EQ(FolderOfRecord(QString()), QString());
}

// The sort pass looks for a text's bytes before it decodes a line: a text whose bytes are not its
// CP932 encoding would be missed there and found by the line reader.
TEST(SortPass, KeyTextsAreTheirBytes)
{
    QSet<QString> seen;
    for (const SortKeyText& t : SortKeyTexts()) {
        const QString text = QString::fromUtf16(t.text.data(), qsizetype(t.text.size()));
        EXPECT_EQ(platform::cp932::encode(text), QByteArray(t.cp932.data(), qsizetype(t.cp932.size())))
            << text.toStdString();
        EXPECT_FALSE(seen.contains(text)) << text.toStdString();
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 12);
}

// The applicant order takes the first holder the record reader lists, in the form the lists
// print it: its first "株式会社" dropped, then leading blanks and a leading legal form, cut to 20.
TEST(SortPass, OrderHolderIsTheRecordsFirstHolder)
{
    struct Row {
        QStringList bij;
        const char16_t* holder; // the first of the record's Applicants
        const char16_t* key;    // the order field, without its padding
    };
    const Row rows[] = {
        {{s(u"【出願人】"), s(u"【識別番号】１"), s(u"【氏名又は名称】株式会社東西電機"), s(u"【住所又は居所】架空県")},
         u"東西電機",
         u"東西電機"},
        {{s(u"【出願人】【氏名又は名称】南北光学")}, u"南北光学", u"南北光学"},
        {{s(u"【特許権者】"), s(u"【氏名又は名称】青葉光学株式会社")}, u"青葉光学", u"青葉光学"},
        {{s(u"【実用新案権者】"), s(u"【氏名又は名称】有限会社北斗製作所")}, u"有限会社北斗製作所", u"北斗製作所"},
        {{s(u"【出願人】"), s(u"【氏名又は名称】財団法人南北研究所,支所")},
         u"財団法人南北研究所,支所",
         u"南北研究所,支所"},
        {{s(u"<H0>【出願人】</H0>"), s(u"<H0>【氏名又は名称】</H0>　西山化学")}, u"　西山化学", u"西山化学"},
        {{s(u"【出願人】"), s(u"【氏名又は名称】甲製作所"), s(u"【出願人】"), s(u"【氏名又は名称】乙電気")},
         u"甲製作所",
         u"甲製作所"},
        {{s(u"【氏名又は名称】前の名"), s(u"【出願人】"), s(u"【氏名又は名称】後の名")}, u"後の名", u"後の名"},
        {{s(u"【出願人】"), s(u"【発明の名称】紙送り装置")}, u"紙送り装置", u"紙送り装置"},
        {{s(u"【特許権者】"), s(u"【住所又は居所】架空県"), s(u"【氏名又は名称】誤り")}, u"", u""},
        {{s(u"【出願人】【住所又は居所】架空県"), s(u"【氏名又は名称】誤り")}, u"", u""},
        {{s(u"【発明者】"), s(u"【氏名】山田　一郎")}, u"", u""},
        {{s(u"【出願人】"), s(u"【氏名又は名称】あいうえおかきくけこさしすせそたちつてとなにぬ")},
         u"あいうえおかきくけこさしすせそたちつてとなにぬ",
         u"あいうえおかきくけこさしすせそたちつてと"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bij.join(QLatin1Char('/')).toStdString());
        const QString holder = ParseBibliography(row.bij).Applicants.section(QLatin1Char(';'), 0, 0);
        EXPECT_EQ(holder, s(row.holder));
        const QString key = s(row.key).isEmpty() ? QString() : s(row.key).leftJustified(20);
        for (const int order : {7, 8}) {
            EXPECT_EQ(SortKeysFromLines(row.bij, order).orderField, key);
            EXPECT_EQ(SortKeysFromBij(platform::cp932::encode(row.bij.join(QStringLiteral("\r\n"))), order).orderField,
                      key);
        }
        // The key is the holder's name, never another text of the file.
        EXPECT_TRUE(holder.contains(key.trimmed()));
        EXPECT_EQ(holder.isEmpty(), key.isEmpty());
    }
}

// The sort pass orders records from their parts; the order must be that of the texts written.
TEST(SortPass, RecordsCompareAsTheirTexts)
{
    // Short texts from characters on both sides of ",", a full-width comma and a surrogate pair,
    // so that keys and folders are often the start of one another.
    const char16_t* const pool[] = {u" ", u"!", u",", u"-", u"/", u"a", u"，", u"Ａ", u"\U00020B9F"};
    test::SplitMix rng(31);
    auto text = [&] {
        QString t;
        for (int n = rng.below(4); n > 0; --n) t += rng.pick(pool);
        return t;
    };
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (int i = 0; i < 20000; ++i) {
        const SortKeys a{text(), text()};
        const SortKeys b = rng.below(4) == 0 ? a : SortKeys{text(), text()};
        const QString folderA = text();
        const QString folderB = rng.below(4) == 0 ? folderA + text() : text();
        const QString textA = RecordText(a, folderA);
        const QString textB = RecordText(b, folderB);
        ASSERT_EQ(sign(CompareRecords(RecordKey(a), folderA, RecordKey(b), folderB)), sign(textA.compare(textB)))
            << textA.toStdString() << " | " << textB.toStdString();
    }
}

TEST(SortPass, Arrangements)
{
    struct Case {
        int n, sortMode, order;
        std::vector<int> places; // 1-based ascending indexes, in written order
    };
    const Case cases[] = {
        {7, 2, 1, {1, 4, 6, 2, 5, 7, 3}},
        {4, 0, 1, {1, 3, 4, 2}},
        {4, 3, 2, {2, 4, 3, 1}},
        {1, 2, 1, {1}},
        {2, 2, 1, {1, 2}},
        {5, 1, 1, {1, 2, 3, 4, 5}},
        {5, 1, 8, {5, 4, 3, 2, 1}},
        {0, 2, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " mode=" << c.sortMode << " order=" << c.order);
        auto got = Arrangement(c.n, c.sortMode, c.order);
        for (auto& g : got) ++g;
        EXPECT_EQ(got, c.places);
    }
}

TEST(SortPass, WritesEveryOrderWithFoldersIntact)
{
    test::TestSession ts;
    test::TempDir dir;
    auto& st = ts.state();
    st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    const auto folders = test::writeBatch(dir.file(QStringLiteral("batch")), fiveNumberKinds());
    test::recordBatch(st, dir.file(QStringLiteral("batch")), folders);
    st.SortMode = 1;

    QStringList progress;
    st.OutputOrder = 1;
    ASSERT_TRUE(RunSortPass(*ts.session, [&](const QString& l) { progress << l; }).written);
    const QStringList ascending = {s(u"【告番号】特公１９９５－１２３４５６"),
                                   s(u"【２開番号】再公１９９８－０１２３４５"),
                                   s(u"【４開番号】特開１９９８－１２３４５６"),
                                   s(u"【４開番号】特開２００１－０００１２３"), s(u"【８許番号】第３１２３４５６号")};
    auto file = SortFile::open(st);
    EXPECT_EQ(recordKeys(file), ascending);
    EXPECT_EQ(file.folder(1), folders[4]);
    EXPECT_EQ(file.record(1).size(), kSortRecordWidth);
    EXPECT_EQ(st.SortCount, 5);
    EXPECT_EQ(st.FolderTotal, 2);
    EXPECT_EQ(progress, QStringList({s(u"　　ソート中  5 ％"), s(u"　　ソート中  60 ％"), s(u"　　ソート中  80 ％"),
                                     s(u"　　ソート中  95 ％"), s(u"　　ソート中  100 ％")}));

    st.OutputOrder = 2;
    ASSERT_TRUE(RunSortPass(*ts.session).written);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(recordKeys(SortFile::open(st)), descending);

    // Any order outside 1 to 9 sorts like 1.
    st.OutputOrder = 0;
    ASSERT_TRUE(RunSortPass(*ts.session).written);
    EXPECT_EQ(recordKeys(SortFile::open(st)), ascending);

    // A record longer than 150 characters keeps its whole folder.
    const QString deep =
        dir.file(QStringLiteral("batch/") + QString(160, QLatin1Char('d')) + QStringLiteral("/AA00000009"));
    test::DocFolderBuilder(QStringLiteral("AA00000009")).writeTo(QFileInfo(deep).path());
    st.ItemFolders.set(1, 6, deep);
    st.ItemCount = 6;
    st.OutputOrder = 1;
    ASSERT_TRUE(RunSortPass(*ts.session).written);
    file = SortFile::open(st);
    EXPECT_EQ(file.folder(1), deep); // no number key: sorts first
    EXPECT_GT(file.record(1).size(), kSortRecordWidth);
    st.CurItemIndex = 0;
    EXPECT_EQ(FetchSortedDocument(st, file), deep);
    st.CurItemIndex = 6;
    EXPECT_EQ(FetchSortedDocument(st, file), QString());
}

TEST(SortPass, IpcAndApplicantOrdersWithThrees)
{
    test::TestSession ts;
    test::TempDir dir;
    auto& st = ts.state();
    st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    // Seven documents whose IPC and applicant orders differ from their number order.
    std::vector<test::DocFolderBuilder> docs;
    const QStringList ipcs = {QStringLiteral("H04N 1/00"), QStringLiteral("B41J 2/01"), QStringLiteral("G06F 3/12"),
                              QStringLiteral("A61B 5/00"), QStringLiteral("F16H 1/28"), QStringLiteral("C08L 1/02"),
                              QStringLiteral("E04B 1/00")};
    const QStringList names = {s(u"株式会社ケ"), s(u"キ"),         s(u"有限会社カ"), s(u"コ"),
                               s(u"ク"),         s(u"財団法人オ"), s(u"エ")};
    for (int i = 0; i < 7; ++i)
        docs.push_back(test::DocFolderBuilder(QStringLiteral("AA0100000%1").arg(i + 1))
                           .tag(s(u"公開番号"), s(u"特開２００１－") + QString(QChar(0xFF11 + i)))
                           .applicant(names[i])
                           .ipc({ipcs[i]}));
    const auto folders = test::writeBatch(dir.path(), docs);
    test::recordBatch(st, dir.path(), folders);

    auto writtenFolders = [&] {
        QStringList out;
        const auto f = SortFile::open(st);
        for (int r = 1; r <= f.recordCount(); ++r) out << f.folder(r).right(1);
        return out.join(QString());
    };
    struct Case {
        int order, mode;
        const char* expected; // last digit of the folders, in written order
    };
    const Case cases[] = {
        {1, 1, "1234567"}, {3, 1, "4267531"}, {6, 1, "1357624"}, {7, 1, "7632514"},
        {8, 1, "4152367"}, {1, 2, "1462573"}, {2, 2, "3752641"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " mode " << c.mode);
        st.OutputOrder = c.order;
        st.SortMode = c.mode;
        ASSERT_TRUE(RunSortPass(*ts.session).written);
        EXPECT_EQ(writtenFolders(), QString::fromLatin1(c.expected));
    }
}

TEST(SortPass, FoldersOfSeveralTableFoldersAndProgress)
{
    test::TestSession ts;
    test::TempDir dir;
    auto& st = ts.state();
    st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    st.OutputOrder = 1;
    st.SortMode = 1;
    // Folders of 2, 7 and 1 documents with ItemCount 7: running indexes 1-2, 3-9, 10; only 1-7 count.
    int n = 0;
    for (int f = 1; f <= 3; ++f)
        for (int j = 1; j <= (f == 1 ? 2 : f == 2 ? 7 : 1); ++j) {
            ++n;
            const auto folder = test::DocFolderBuilder(QStringLiteral("AA010000%1").arg(n, 2, 10, QLatin1Char('0')))
                                    .tag(s(u"公開番号"), s(u"特開２００１－") + QString::number(100 - n))
                                    .writeTo(dir.file(QStringLiteral("f%1").arg(f)));
            st.ItemFolders.set(f, j, folder);
        }
    st.ItemCount = 7;
    ASSERT_TRUE(RunSortPass(*ts.session).written);
    const auto file = SortFile::open(st);
    ASSERT_EQ(file.recordCount(), 7);
    EXPECT_TRUE(file.folder(1).endsWith(QStringLiteral("AA01000007")));
    EXPECT_TRUE(file.folder(7).endsWith(QStringLiteral("AA01000001")));
    EXPECT_EQ(st.FolderTotal, 4);

    // One folder of 250: progress at 100 and 200 documents.
    st = shared::SharedState{};
    st.ProgramFolder = dir.file(QStringLiteral("prog"));
    std::vector<test::DocFolderBuilder> many;
    for (int i = 1; i <= 250; ++i)
        many.push_back(test::DocFolderBuilder(QStringLiteral("AA02%1").arg(i, 6, 10, QLatin1Char('0'))));
    test::recordBatch(st, dir.file(QStringLiteral("many")), test::writeBatch(dir.file(QStringLiteral("many")), many));
    QStringList progress;
    ASSERT_TRUE(RunSortPass(*ts.session, [&](const QString& l) { progress << l; }).written);
    EXPECT_EQ(progress, QStringList({s(u"　　ソート中  5 ％"), s(u"　　ソート中  25 ％"), s(u"　　ソート中  45 ％"),
                                     s(u"　　ソート中  60 ％"), s(u"　　ソート中  80 ％"), s(u"　　ソート中  95 ％"),
                                     s(u"　　ソート中  100 ％")}));
}

TEST(SortPass, SortFileRecordsAreReadAsAsked)
{
    test::TestSession ts;
    test::TempDir dir;
    auto& st = ts.state();
    st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    EXPECT_FALSE(SortFile::open(st).exists());

    const struct {
        QByteArray bytes;
        QStringList records;
    } cases[] = {
        {"", {}},
        {"\n", {QString()}},
        {"a,/x,\r\nb,/y,\r\n", {QStringLiteral("a,/x,"), QStringLiteral("b,/y,")}},
        {"a\n\r\n\xe7\xac\xac,/z,", {QStringLiteral("a"), QString(), s(u"第,/z,")}}, // no last line end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        dir.write(QStringLiteral("prog/sortdt.txt"), c.bytes);
        const auto file = SortFile::open(st);
        ASSERT_TRUE(file.exists());
        ASSERT_EQ(file.recordCount(), c.records.size());
        for (int r = c.records.size(); r >= 1; --r) EXPECT_EQ(file.record(r), c.records[r - 1]); // any order
        EXPECT_EQ(file.record(0), QString());
        EXPECT_EQ(file.record(c.records.size() + 1), QString());
    }

    // A sort file replaced or removed after opening still reads as it was opened.
    const auto file = SortFile::open(st);
    ASSERT_TRUE(platform::atomicWrite(sortFilePath(st), "other,/w,\r\n"));
    EXPECT_EQ(file.folder(3), QStringLiteral("/z"));
    QFile::remove(sortFilePath(st));
    EXPECT_EQ(file.folder(3), QStringLiteral("/z"));
}

TEST(SortPass, ReuseOfTheLastSortFileIsChecked)
{
    test::TestSession ts;
    test::TempDir dir;
    auto& st = ts.state();
    st.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    const auto folders = test::writeBatch(dir.file(QStringLiteral("batch")), fiveNumberKinds());
    test::recordBatch(st, dir.file(QStringLiteral("batch")), folders);
    const QString unfit = MissingBibliographyMessage(st, QString());
    ASSERT_TRUE(unfit.endsWith(QStringLiteral("/prog/sortdt.txt")));
    EXPECT_EQ(CheckReusableSortFile(st), unfit); // no file
    st.OutputOrder = 1;
    st.SortMode = 1;
    ASSERT_TRUE(RunSortPass(*ts.session).written);
    EXPECT_EQ(CheckReusableSortFile(st), QString());

    // Kept files, as folder numbers of the table (0: a folder of another job, -1: no folder).
    const struct {
        const char* name;
        std::vector<int> records;
        bool fits;
    } cases[] = {
        {"the job's documents in another order", {5, 3, 1, 2, 4}, true},
        {"fewer documents", {3, 1, 2}, false},
        {"more documents", {1, 2, 3, 4, 5, 0}, false},
        {"another job's document", {1, 2, 0, 4, 5}, false},
        {"one document twice", {1, 2, 2, 4, 5}, false},
        {"a record without folder", {1, 2, -1, 4, 5}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text;
        for (const int i : c.records) {
            const QString folder = i > 0 ? folders[size_t(i - 1)] : dir.file(QStringLiteral("other/AA99999999"));
            text += (i < 0 ? QStringLiteral("key\r\n") : QStringLiteral("key,") + folder + QStringLiteral(",\r\n"))
                        .toUtf8();
        }
        ASSERT_TRUE(platform::atomicWrite(sortFilePath(st), text));
        EXPECT_EQ(CheckReusableSortFile(st), c.fits ? QString() : unfit);
    }
}

// Keys found on a bij's bytes, decoding only the lines that can hold one, are those of its
// decoded lines, whatever the bytes: heading tags, other line ends, a lead byte before a line
// end, a tag's bytes standing one byte off (after the first byte of a character), text that is
// not CP932.
TEST(SortPass, KeysFromBytesAreThoseOfTheDecodedLines)
{
    const QByteArray number = platform::cp932::encode(s(u"【公開番号】特開２００１－１２３（Ｐ）"));
    const QByteArray ipcTag = platform::cp932::encode(s(u"【国際特許分類第７版】"));
    const QByteArray applicant = platform::cp932::encode(s(u"【出願人】"));
    const QByteArray name = platform::cp932::encode(s(u"【氏名又は名称】株式会社東西電機"));
    // "番号】" behind the lead byte 0x88: its bytes are there, one byte off, but no such text.
    const QByteArray offByOne = QByteArray("\x88") + platform::cp932::encode(s(u"番号】")) + "x";
    const QByteArray cases[] = {
        number + "\r\n" + ipcTag + "\r\nB41J  2/01  101\r\n" + applicant + "\r\n" + name + "\r\n",
        "<H0>" + number + "</H0>\n" + ipcTag + "\n  G03G 15/00\n",
        applicant + "\r" + name + "\r" + number,
        number + "\x81\r\n" + ipcTag + "\x81\r\nA61B\r\n",
        offByOne + "\r\n" + number,
        "\r\n" + number,
        "<H0></H0>\r\n" + number,
        platform::cp932::encode(s(u"【特<H0>許番号】特許第３１２３４５６号")) + "\r\n" + number,
        QByteArray("\xfd\xa0\x80\x82") + "\r\n" + ipcTag + "\r\n" + "\x82\xa0/\r\n",
        QByteArray(),
    };
    for (const QByteArray& bytes : cases) {
        const QStringList lines = platform::cp932::splitLines(platform::cp932::decode(bytes));
        for (int order = 1; order <= 8; ++order) {
            const SortKeys fromLines = SortKeysFromLines(lines, order);
            const SortKeys fromBytes = SortKeysFromBij(bytes, order);
            EXPECT_EQ(fromBytes.numberKey, fromLines.numberKey) << bytes.toHex().constData() << " order " << order;
            EXPECT_EQ(fromBytes.orderField, fromLines.orderField) << bytes.toHex().constData() << " order " << order;
        }
    }
    // The cases find something: the comparison is not between empty keys only.
    EXPECT_FALSE(SortKeysFromBij(cases[0], 3).orderField.isEmpty());
    EXPECT_FALSE(SortKeysFromBij(cases[0], 7).orderField.isEmpty());
    EXPECT_FALSE(SortKeysFromBij(cases[1], 1).numberKey.isEmpty());
}
