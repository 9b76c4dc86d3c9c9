#include "support/TempDir.h"
#include "viewer/ClaimsText.h"

#include <gtest/gtest.h>

using tovrin::viewer::composeClaims;

namespace {
const QString kBullet = QStringLiteral("●");
}

TEST(ViewerClaims, TypicalFileGetsBulletTagsAndBreaks)
{
    const QStringList clj = {QStringLiteral("【特許請求の範囲】"), QStringLiteral("【請求項１】"),
                             QStringLiteral("紙を送る装置。"),     QStringLiteral("【請求項２】"),
                             QStringLiteral("請求項１の装置で，"), QStringLiteral("ローラを有する装置。")};
    EXPECT_EQ(composeClaims(tovrin::jobrunner::DocumentLines(clj), kBullet),
              QStringLiteral("●【請求項１】紙を送る装置。\r\n【請求項２】請求項１の装置で，ローラを有する装置。"));
}

TEST(ViewerClaims, ClaimNumbersBecomeTags)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString expected;
    };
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

TEST(ViewerClaims, EmptySectionGivesOnlyTheBreakAndMissingFileNothing)
{
    tovrin::test::TempDir dir;
    dir.writeLines(
        QStringLiteral("AA00000001/CLJ"),
        {QStringLiteral("【特許請求の範囲】"), QStringLiteral("この文書に指定された項目はありません"), QString()});
    EXPECT_EQ(tovrin::viewer::readClaims(dir.file(QStringLiteral("AA00000001")), kBullet), QStringLiteral("\r\n"));
    EXPECT_TRUE(tovrin::viewer::readClaims(dir.file(QStringLiteral("AA00000002")), kBullet).isEmpty());
}
