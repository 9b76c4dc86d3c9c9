/*
 * Tests how claim sections become display text. composeClaims drops the section heading and puts
 * the bullet before a first full-width claim tag and a line break before each later one. It also
 * turns leading claim numbers into tags, repairs damaged tags and removes blanks near each line's
 * start. readClaims does the same from a document folder's CLJ file.
 */
#include "platform/Letters.h"
#include "support/TempDir.h"
#include "viewer/ClaimsText.h"

#include <gtest/gtest.h>

using tovrin::viewer::composeClaims;

namespace {
// Passed to every call as the mark set before the first claim tag; it counts as one character for
// the blank rule.
const QString kBullet = QStringLiteral("●");
}

// The heading line is dropped and the lines between tags are joined with no break, so each claim
// ends up on one line.
TEST(ViewerClaims, TypicalFileGetsBulletTagsAndBreaks)
{
    const QStringList clj = {QStringLiteral("【特許請求の範囲】"), QStringLiteral("【請求項１】"),
                             QStringLiteral("紙を送る装置。"),     QStringLiteral("【請求項２】"),
                             QStringLiteral("請求項１の装置で，"), QStringLiteral("ローラを有する装置。")};
    EXPECT_EQ(composeClaims(tovrin::jobrunner::DocumentLines(clj), kBullet),
              QStringLiteral("●【請求項１】紙を送る装置。\r\n【請求項２】請求項１の装置で，ローラを有する装置。"));
}

// A number such as (1), 1. or 請求項３、 becomes a tag only where a claim can start: at the text's
// start or after a line ending in a full stop. After a line ending in a comma it stays as written.
// Every form except the half-width (1) is followed by a full-width blank after its tag.
TEST(ViewerClaims, ClaimNumbersBecomeTags)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString expected;
    };
    // The tag keeps the digit width of the source, so 1 stays half-width and ２ stays full-width.
    const Case cases[] = {
        {"(1) half-width bracket", {QStringLiteral("(1) 紙送り装置。")}, QStringLiteral("\r\n【請求項1】紙送り装置。")},
        {"1. with a dot", {QStringLiteral("1. 紙送り装置。")}, QStringLiteral("\r\n【請求項1】　紙送り装置。")},
        {"full-width number and dot",
         {QStringLiteral("１．紙送り装置。")},
         QStringLiteral("\r\n【請求項１】　紙送り装置。")},
        {"（２） after a closed line",
         {QStringLiteral("装置。"), QStringLiteral("（２）ローラ。")},
         QStringLiteral("装置。\r\n【請求項２】　ローラ。")},
        {"（２） after an open line stays",
         {QStringLiteral("装置で，"), QStringLiteral("（２）ローラ。")},
         QStringLiteral("装置で，（２）ローラ。")},
        {"請求項３、", {QStringLiteral("請求項３、ローラ。")}, QStringLiteral("\r\n【請求項３】　ローラ。")},
        {"1.5 mm stays", {QStringLiteral("1.5 mm の紙。")}, QStringLiteral("1.5mmの紙。")},
        {"10.0 becomes claim 10", {QStringLiteral("10.0 の紙。")}, QStringLiteral("\r\n【請求項10】　0 の紙。")},
        {"damaged tag is repaired",
         {QStringLiteral("【講求項３】ローラ。")},
         QStringLiteral("\r\n【請求項３】ローラ。")},
        {"a formula tag stays",
         {QStringLiteral("請求項３の【化１】で示す。")},
         QStringLiteral("請求項３の【化１】で示す。")},
        {"half-width first tag gets no bullet",
         {QStringLiteral("【請求項1】"), QStringLiteral("装置。")},
         QStringLiteral("\r\n【請求項1】装置。")},
        {"a claim without full stop is closed by the next tag",
         {QStringLiteral("【請求項１】"), QStringLiteral("装置"), QStringLiteral("【請求項２】"),
          QStringLiteral("ローラ。")},
         QStringLiteral("●【請求項１】装置。\r\n【請求項２】ローラ。")},
        {"markers and double blanks",
         {QStringLiteral("<H0>【請求項１】</H0>"), QStringLiteral("あいうえおかきくけこさ  し  す。")},
         QStringLiteral("●【請求項１】あいうえおかきくけこさ し す。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composeClaims(tovrin::jobrunner::DocumentLines(c.lines), kBullet), c.expected);
    }
}

// A CLJ file holding only the heading, the line saying no item was given and an empty line yields
// the single break. A document with no CLJ file yields an empty string.
TEST(ViewerClaims, EmptySectionGivesOnlyTheBreakAndMissingFileNothing)
{
    tovrin::test::TempDir dir;
    dir.writeLines(
        QStringLiteral("AA00000001/CLJ"),
        {QStringLiteral("【特許請求の範囲】"), QStringLiteral("この文書に指定された項目はありません"), QString()});
    EXPECT_EQ(tovrin::viewer::readClaims(dir.file(QStringLiteral("AA00000001")), kBullet), QStringLiteral("\r\n"));
    EXPECT_TRUE(tovrin::viewer::readClaims(dir.file(QStringLiteral("AA00000002")), kBullet).isEmpty());
}

// The half-width blanks among a line's first eleven characters go, each later character moving up
// in place of one, until those eleven hold none; the count is of UTF-16 units after the bullet and
// a tag's line break, a full-width blank, a tab and each half of a surrogate pair counting as one.
TEST(ViewerClaims, BlanksLeaveTheFirstElevenCharacters)
{
    const QString blanks10(10, QLatin1Char(' ')), blanks20(20, QLatin1Char(' '));
    const QString wide10(10, QChar(0x3000)), tabs10(10, QLatin1Char('\t'));
    const QString pair = QStringLiteral("𠮷");
    // Counting is done on the composed text. In the "1. a b c" row, the break (2 units), 【請求項1】
    // (6) and the full-width blank (1) put a at index 9. The blank at index 10 goes, and the one
    // that then sits at index 11 stays.
    const struct {
        QString line, shown;
    } rows[] = {
        {QStringLiteral(" abcdefghijklmn"), QStringLiteral("abcdefghijklmn")},
        {QStringLiteral("a bcdefghijklmn"), QStringLiteral("abcdefghijklmn")},
        {QStringLiteral("abcde fghijklmn"), QStringLiteral("abcdefghijklmn")},
        {QStringLiteral("abcdefghij klmn"), QStringLiteral("abcdefghijklmn")},
        {QStringLiteral("abcdefghijk lmn"), QStringLiteral("abcdefghijk lmn")},
        {QStringLiteral("abcdefghijkl mn"), QStringLiteral("abcdefghijkl mn")},
        {QStringLiteral("abcd") + blanks10, QStringLiteral("abcd")},
        {QStringLiteral("abcd") + blanks10 + QStringLiteral("efghijk   lmn"), QStringLiteral("abcdefghijk lmn")},
        {QStringLiteral("a") + blanks20 + QStringLiteral("b") + blanks20 + QStringLiteral("c"), QStringLiteral("abc")},
        {QStringLiteral("abcdefghijk") + blanks20 + QStringLiteral("l"), QStringLiteral("abcdefghijk l")},
        {QStringLiteral("a b"), QStringLiteral("ab")},
        {QStringLiteral("a "), QStringLiteral("a")},
        {QStringLiteral("   "), QString()},
        {wide10 + QStringLiteral(" a"), wide10 + QStringLiteral("a")},
        {wide10 + QStringLiteral("　 a"), wide10 + QStringLiteral("　 a")},
        {QStringLiteral("a\tb c"), QStringLiteral("a\tbc")},
        {QStringLiteral("a") + tabs10 + QStringLiteral(" b"), QStringLiteral("a") + tabs10 + QStringLiteral(" b")},
        {pair.repeated(5) + QStringLiteral(" a"), pair.repeated(5) + QStringLiteral("a")},
        {pair.repeated(5) + QStringLiteral("a b"), pair.repeated(5) + QStringLiteral("a b")},
        {QStringLiteral("【請求項１】 a"), QStringLiteral("●【請求項１】a")},
        {QStringLiteral("【請求項１】abcd e"), QStringLiteral("●【請求項１】abcd e")},
        {QStringLiteral("x【請求項２】 a"), QStringLiteral("x\r\n【請求項２】a")},
        {QStringLiteral("1. a b c"), QStringLiteral("\r\n【請求項1】　ab c")},
    };
    for (const auto& r : rows) {
        const QStringList lines{r.line};
        EXPECT_EQ(composeClaims(tovrin::jobrunner::DocumentLines(lines), kBullet), r.shown) << r.line.toStdString();
    }

    // Every line of up to 14 letters and blanks, against the removal done one blank at a time.
    for (int n = 1; n <= 14; ++n) {
        // Bit i of bits makes position i a blank, else the letter 'a'+i, so all 32766 patterns of
        // lengths 1 to 14 are tried.
        for (int bits = 0; bits < (1 << n); ++bits) {
            QString line;
            for (int i = 0; i < n; ++i) line += bits & (1 << i) ? QLatin1Char(' ') : QLatin1Char(char('a' + i));
            QString oneAtATime = line;
            while (oneAtATime.startsWith(QLatin1Char(' '))) oneAtATime.remove(0, 1);
            // Removing a blank pulls the rest of the line left, so a blank that started outside
            // the first eleven can move inside and is then removed as well.
            for (qsizetype at = oneAtATime.indexOf(QLatin1Char(' ')); at >= 0 && at < 11;
                 at = oneAtATime.indexOf(QLatin1Char(' ')))
                oneAtATime.remove(at, 1);
            const QStringList lines{line};
            // ASSERT_EQ ends the test at the first mismatch, so one wrong rule reports one line
            // instead of thousands.
            ASSERT_EQ(composeClaims(tovrin::jobrunner::DocumentLines(lines), kBullet),
                      tovrin::platform::collapseBlanks(oneAtATime))
                << line.toStdString();
        }
    }
}
