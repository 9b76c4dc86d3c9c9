#include "statistics/ClaimsPagesStats.h"
#include "statistics/TextItems.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "platform/Utf8Check.h"
#include "support/TempDir.h"
#include "support/Text.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::statistics;

TEST(ClaimsPagesStats, ItemsAndNumberTexts)
{
    EXPECT_EQ(ReadItems({QStringLiteral("  a, b ,\"c,d\" , e"), QString(), QStringLiteral("【全頁数】１２")}),
              (QStringList{"a", "b", "c,d", "e", "", QStringLiteral("【全頁数】１２")}));

    const struct {
        double x;
        int count;
        const char* text;
    } averages[] = {{10, 3, "  3.3"},    {9, 3, "   3."},    {1, 2, "   .5"},     {0, 3, "    ."},
                    {12.34, 1, " 12.3"}, {3.96, 1, "   4."}, {12345, 1, "2345."}, {5, 0, "    ."}};
    for (const auto& c : averages) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AverageText(c.x, c.count), QLatin1String(c.text));
    }
    EXPECT_EQ(TotalText(3), QStringLiteral("       3"));
    EXPECT_EQ(TotalText(12.5), QStringLiteral("    12.5"));
    EXPECT_EQ(TotalText(-4), QStringLiteral("      -4"));
    EXPECT_EQ(TotalText(123456789), QStringLiteral("23456789"));
}

TEST(ClaimsPagesStats, DependentClaims)
{
    const struct {
        const char16_t* text;
        int claims;
        int dependent;
    } cases[] = {
        {u"【請求項１】ローラとモータとを有する紙送り装置。", 1, 0},
        {u"【請求項２】請求項１に記載の紙送り装置。", 1, 1},
        {u"【請求項３】請求項１において，歯車を備える装置。", 1, 1},
        {u"【請求項４】前記請求項２の装置。", 1, 1},
        {u"【請求項５】ローラを回すことを特徴とする請求の装置。", 1, 1},
        {u"【請求項６】料金を請求する架空の装置であって，遠くの窓口から受け付ける装置。", 1, 0},
        {u"【請求項７】請求項１又は請求項２に記載の装置。", 1, 1},
        // No heading: no claim, so no dependent claim (a heading lost in the file).
        {u"架空の部材を備えた請求項１に記載の装置。", 0, 0},
        // A stray "【" after the reference: the claim is dependent once.
        {u"【請求項８】請求項１に記載の装置であって【図１】に示す請求項１に記載の部材。", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        ClaimCounts n;
        CountClaimText(QString::fromUtf16(c.text), n);
        EXPECT_EQ(n.claims, c.claims);
        EXPECT_EQ(n.dependent, c.dependent);
    }
}

TEST(ClaimsPagesStats, ClaimsFile)
{
    test::TempDir dir;
    const QString heading = QStringLiteral("【書類名】特許請求の範囲】");
    auto folder = [&](const QString& name, const QStringList& lines) {
        dir.writeLines(name + QStringLiteral("/CLJ"), lines);
        return dir.file(name);
    };
    const struct {
        const char* name;
        QStringList lines;
        std::optional<std::pair<int, int>> counts;
    } cases[] = {
        {"two",
         {heading, QStringLiteral("【請求項１】"), QStringLiteral("ローラを有する<H0>紙送り</H0>装置。"),
          QStringLiteral("【請求項２】"), QStringLiteral("請求項１に"), QStringLiteral("記載の紙送り装置。")},
         std::pair{2, 1}},
        {"open",
         {heading, QStringLiteral("【請求項１】ローラを有する装置。"), QStringLiteral("【請求項２】請求項１に記載の")},
         std::nullopt},
        {"second",
         {heading, QStringLiteral("【請求項１】ローラ。"), heading, QStringLiteral("【請求項２】モータ。")},
         std::pair{1, 0}},
        {"none", {heading, QStringLiteral("この文書に指定された項目はありません")}, std::pair{0, 0}},
        {"dropped",
         {heading, QStringLiteral("【請求項１】途中で"), QString(), QStringLiteral("【請求項２】歯車。")},
         std::pair{1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = CountDocumentClaims(folder(QLatin1String(c.name), c.lines));
        ASSERT_EQ(n.has_value(), c.counts.has_value());
        if (!n) continue;
        EXPECT_EQ(n->claims, c.counts->first);
        EXPECT_EQ(n->dependent, c.counts->second);
    }
    EXPECT_FALSE(CountDocumentClaims(dir.mkdir(QStringLiteral("empty"))));
}

// An editor's last line of blanks and an empty line after a claim heading: the figures of the
// same file without them. A line of blanks inside a claim stays part of it.
TEST(ClaimsPagesStats, OddLinesGiveTheFiguresOfTheFileWithout)
{
    test::TempDir dir;
    const QString heading = QStringLiteral("【書類名】特許請求の範囲】");
    const QString h1 = QStringLiteral("【請求項１】");
    const QString h2 = QStringLiteral("<H0>【請求項２】</H0>");
    const QString c1 = QStringLiteral("ローラを有する紙送り装置。");
    const QString c2 = QStringLiteral("架空の歯車を備えた請求項１に記載の紙送り装置。");
    const QString blanks = QStringLiteral(" 　 ");
    const struct {
        const char* name;
        QStringList lines;
        QStringList plain; // the same file without the odd lines
        std::pair<int, int> counts;
    } cases[] = {
        {"last line of blanks", {heading, h1 + c1, h2 + c2, blanks}, {heading, h1 + c1, h2 + c2}, {2, 1}},
        {"empty line after each heading",
         {heading, h1, QString(), c1, h2, QString(), c2},
         {heading, h1, c1, h2, c2},
         {2, 1}},
        {"two empty lines and a last line of blanks",
         {heading, h1, QString(), QString(), c1, h2, QString(), c2, blanks},
         {heading, h1, c1, h2, c2},
         {2, 1}},
        {"an unfinished claim before a last line of blanks",
         {heading, h1 + c1, h2 + QStringLiteral("請求項１に"), blanks},
         {heading, h1 + c1, h2 + QStringLiteral("請求項１に"), QString()},
         {1, 0}},
        {"a line of blanks inside a claim",
         {heading, h1 + QStringLiteral("ローラを"), blanks, QStringLiteral("有する装置。")},
         {heading, h1 + QStringLiteral("ローラを") + blanks + QStringLiteral("有する装置。")},
         {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeLines(QStringLiteral("odd/CLJ"), c.lines);
        dir.writeLines(QStringLiteral("plain/CLJ"), c.plain);
        const auto odd = CountDocumentClaims(dir.file(QStringLiteral("odd")));
        const auto plain = CountDocumentClaims(dir.file(QStringLiteral("plain")));
        ASSERT_TRUE(odd);
        ASSERT_TRUE(plain);
        EXPECT_EQ(std::pair(odd->claims, odd->dependent), c.counts);
        EXPECT_EQ(std::pair(plain->claims, plain->dependent), c.counts);
    }
    // An empty line after text that is more than a heading still drops the claim (the claims file's rule).
    dir.writeLines(QStringLiteral("cut/CLJ"),
                   {heading, h1 + QStringLiteral("ローラを"), QString(), QStringLiteral("有する装置。")});
    const auto cut = CountDocumentClaims(dir.file(QStringLiteral("cut")));
    ASSERT_TRUE(cut);
    EXPECT_EQ(std::pair(cut->claims, cut->dependent), std::pair(0, 0));
}

TEST(ClaimsPagesStats, PagesAndTitleCarryOver)
{
    test::TempDir dir;
    dir.writeLines(QStringLiteral("a/bij"),
                   {QStringLiteral("【全頁数】１２"), QStringLiteral("【発明の名称】<H0>紙送り</H0>装置,付記")});
    dir.writeLines(QStringLiteral("b/bij"), {QStringLiteral("【考案の名称】歯車")});
    QString lineBuf;
    const auto a = ReadPageAndTitle(dir.file(QStringLiteral("a")), {}, lineBuf);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pageText, QStringLiteral("12"));
    EXPECT_EQ(a->titleText, QStringLiteral("紙送り装置"));
    EXPECT_EQ(lineBuf, QStringLiteral("付記"));
    const auto b = ReadPageAndTitle(dir.file(QStringLiteral("b")), *a, lineBuf);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pageText, QStringLiteral("12")); // not in this file: the last document's stays
    EXPECT_EQ(b->titleText, QStringLiteral("歯車"));
    EXPECT_FALSE(ReadPageAndTitle(dir.mkdir(QStringLiteral("c")), {}, lineBuf));
}

// The data file grows by blocks in Shift-JIS; the first block holding a letter Shift-JIS lacks
// (a comment "Kälte 𠮷野") turns the whole file into UTF-8 with its mark, later blocks follow in
// UTF-8 without a second mark; every block reads back as written.
TEST(ClaimsPagesStats, SummaryBlocksKeepEveryLetter)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("QZBNSK2.DAT"));
    const QStringList first{QStringLiteral("統計 一回目 〜"), QStringLiteral("件数 3")};
    const QStringList second{QStringLiteral("コメント Kälte 𠮷野"), QStringLiteral("件数 4")};
    const QStringList third{QStringLiteral("三回目 Straße")};
    ASSERT_TRUE(AppendSummaryBlock(path, first));
    EXPECT_FALSE(test::readAll(path).startsWith("\xEF\xBB\xBF"));
    const QStringList blank{QString(), QString()};
    // "〜" comes back in its Windows form, as every Shift-JIS file gives it.
    const QStringList firstRead{QStringLiteral("統計 一回目 ～"), QStringLiteral("件数 3")};
    EXPECT_EQ(test::readLines(path), firstRead + blank);
    ASSERT_TRUE(AppendSummaryBlock(path, second));
    ASSERT_TRUE(AppendSummaryBlock(path, third));
    const QByteArray bytes = test::readAll(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
    EXPECT_EQ(test::readLines(path), firstRead + blank + second + blank + third + blank);
}

namespace {

enum class DataSet { Cp932, Utf8, Utf8Marked, Utf16Le };

// Why the bytes are not one file of the set, else empty.
QString notInSet(const QByteArray& bytes, DataSet set)
{
    const QByteArray mark("\xEF\xBB\xBF");
    platform::Utf8Check utf8;
    switch (set) {
    case DataSet::Cp932:
        if (bytes.startsWith(mark)) return QStringLiteral("a mark");
        return platform::cp932::encode(platform::cp932::decode(bytes)) == bytes ? QString()
                                                                                : QStringLiteral("not CP932");
    case DataSet::Utf8:
    case DataSet::Utf8Marked:
        if (bytes.count(mark) != (set == DataSet::Utf8Marked ? 1 : 0))
            return QStringLiteral("marks: %1").arg(bytes.count(mark));
        if (set == DataSet::Utf8Marked && !bytes.startsWith(mark)) return QStringLiteral("the mark not at the start");
        utf8.add(bytes);
        return utf8.valid() ? QString() : QStringLiteral("not UTF-8");
    case DataSet::Utf16Le: {
        if (!bytes.startsWith("\xFF\xFE")) return QStringLiteral("no UTF-16 mark");
        QStringDecoder decode(QStringConverter::Utf16LE);
        const QString text = decode(QByteArrayView(bytes).sliced(2));
        if (decode.hasError() || bytes.size() % 2) return QStringLiteral("not UTF-16");
        return text.contains(QChar(0xFEFF)) ? QStringLiteral("a second mark") : QString();
    }
    }
    return {};
}

} // namespace

// A data file the user keeps is appended to in the set it is read in (its mark, else UTF-8 when
// it is valid UTF-8 beyond ASCII, else Shift-JIS): a block of the summary, then one holding "ß",
// leave every earlier line as the table reader read it, and the file in one set. Only a
// Shift-JIS file becomes UTF-8 with its mark, once.
TEST(ClaimsPagesStats, DataFileIsAppendedInItsOwnSet)
{
    using test::S;
    auto utf16 = [](const QString& text) {
        QByteArray b("\xFF\xFE");
        for (const QChar c : text) b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return b;
    };
    struct Case {
        const char* name;
        QByteArray old;
        QStringList oldLines;
        DataSet afterOrdinary, afterSharpS;
    };
    const Case cases[] = {
        {"UTF-8 without a mark, typed in an editor",
         S("前回の記録 〜 開発部\n総件数 3\n").toUtf8(),
         {S("前回の記録 〜 開発部"), S("総件数 3")},
         DataSet::Utf8,
         DataSet::Utf8},
        {"UTF-8 without a line end at its end", S("記録 〜").toUtf8(), {S("記録 〜")}, DataSet::Utf8, DataSet::Utf8},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + S("記録 Müller\r\n").toUtf8(),
         {S("記録 Müller")},
         DataSet::Utf8Marked,
         DataSet::Utf8Marked},
        {"Shift-JIS, as the program wrote it",
         platform::cp932::encode(S("前回の記録\r\n")),
         {S("前回の記録")},
         DataSet::Cp932,
         DataSet::Utf8Marked},
        {"ASCII only", QByteArray("run 1\r\n"), {S("run 1")}, DataSet::Cp932, DataSet::Utf8Marked},
        {"UTF-16 with tabs, as LibreOffice saves text",
         utf16(S("番号\t件数\r\n1\t3\r\n")),
         {S("番号\t件数"), S("1\t3")},
         DataSet::Utf16Le,
         DataSet::Utf16Le},
        // A DOS tool's end-of-file byte behind the table: the block takes its place.
        {"Shift-JIS ending in 0x1A",
         platform::cp932::encode(S("前回の記録\r\n")) + "\x1A",
         {S("前回の記録")},
         DataSet::Cp932,
         DataSet::Utf8Marked},
        {"UTF-8 ending in 0x1A after its last text",
         S("記録 〜").toUtf8() + "\x1A",
         {S("記録 〜")},
         DataSet::Utf8,
         DataSet::Utf8},
        {"UTF-16 ending in the letter U+001A",
         utf16(S("番号\t件数\r\n\x1A")),
         {S("番号\t件数")},
         DataSet::Utf16Le,
         DataSet::Utf16Le},
    };
    const QStringList ordinary{S("総件数　　　　　＝       3"), S("条件など　前回と同じ")};
    const QStringList sharpS{S("条件など　Straße 𠮷野")};
    const QStringList blank{QString(), QString()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString path = dir.write(QStringLiteral("QZBNSK2.DAT"), c.old);
        ASSERT_TRUE(AppendSummaryBlock(path, ordinary));
        EXPECT_EQ(test::readTableLines(path)->all(), c.oldLines + ordinary + blank);
        EXPECT_EQ(notInSet(test::readAll(path), c.afterOrdinary), QString());
        ASSERT_TRUE(AppendSummaryBlock(path, sharpS));
        EXPECT_EQ(test::readTableLines(path)->all(), c.oldLines + ordinary + blank + sharpS + blank);
        EXPECT_EQ(notInSet(test::readAll(path), c.afterSharpS), QString());
    }
}
