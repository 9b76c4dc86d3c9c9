#include "../../intake/e2e/DriveScript.h"
#include "support/Text.h"
#include "../SavedPages.h"
#include "support/LoopbackServer.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

using tovrin::test::S;

struct PatentWebDrive : ::testing::Test {
    test::TempDir dir;
    test::LoopbackServer server;
    QHash<QString, QString> vars{{S("TMP"), dir.path()}, {S("HOST"), server.hostPort()}};
    QString pdf = dir.file(S("out.pdf"));
    test::DriveResult run(const char* script)
    {
        return test::runDriveScript(S("patentweb/drive/") + QLatin1String(script), vars, dir.path(), pdf);
    }
};

} // namespace

TEST_F(PatentWebDrive, ClaimsDownloadTranslationAndSettings)
{
    dir.writeLines(S("data/PW030512.htm"), test::savedPage(test::threeRecords()));
    dir.write(S("translated.txt"),
              S("US5123456B1 , - 1/ 3-\n:TI： モータ制御装置\nAB：本装置は、モータを含む。\nED：\n").toUtf8());
    server.queue("/netacgi/nph-Parser", {200, "<HTML>Maximum number of users exceeded</HTML>"});
    server.on("/netacgi/nph-Parser", {200, "<HTML><HR>What is claimed is:<BR>1. A motor.<HR>" + QByteArray(100, 'x')});

    const auto r = run("claims_translation.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto captions = r.dumps(S("KEISIKI.Command12"));
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(captions[0].value(S("caption")).toString(), S("●ﾕｰｻﾞ超過。待機中 20秒● 1/3"));
    EXPECT_EQ(captions[0].value(S("background")).toString(), S("#bbff99"));
    EXPECT_EQ(captions[1].value(S("caption")).toString(), S("●ﾕｰｻﾞ超過。待機中 1秒● 1/3"));
    EXPECT_TRUE(captions[2].value(S("caption")).toString().startsWith(S("読込完了,対象3件")));
    EXPECT_EQ(server.requests.size(), 3);

    const QString merged = dir.file(S("data/PW030512C.htm"));
    EXPECT_EQ(r.state.value(S("InputFileName")).toString(), merged);
    EXPECT_EQ(test::readLines(merged).join(S("\n")).count(S("<B>Claim(s):</B>")), 3);
    EXPECT_EQ(r.state.value(S("TranslationPending")).toInt(), 1);
    EXPECT_EQ(r.state.value(S("OutputModeCode")).toString(), S("41"));

    bool launched = false;
    for (const auto& e : r.log)
        if (e.value(S("launch")).toString() == S("/opt/pattranser/patej4"))
            launched = e.value(S("args")).toArray() == QJsonArray{S("/C")};
    EXPECT_TRUE(launched);
    // "設定" saved the translator's answer.
    EXPECT_TRUE(test::readLines(dir.file(S("data/JPN.txt"))).contains(S("AB：本装置は、モータを含む。")));
    EXPECT_TRUE(r.openedWindows().contains(S("PatWeb1")));

    // PatWeb1 printed the claims-merged page, one record a page, with the translation.
    const auto ends = r.dialogs();
    ASSERT_FALSE(ends.isEmpty());
    EXPECT_EQ(ends.last().value(S("text")).toString(), S("終了 (PatWeb1)"));
    const QString text = test::pdfText(pdf);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3) << text.toStdString();
    for (const char* part :
         {"(全ｸ)", "- 3 -", "Brake unit", "Claim(s): 1. A motor.", "モータ制御装置", "本装置は、モータを含む。"})
        EXPECT_TRUE(text.contains(S(part))) << part;
}

TEST_F(PatentWebDrive, TranslatorThatDoesNotStartIsReported)
{
    dir.writeLines(S("data/PW030512.htm"), test::savedPage(test::threeRecords()));
    const auto r = run("translator_missing.drive");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList texts;
    for (const auto& d : r.dialogs()) texts << d.value(S("text")).toString();
    EXPECT_TRUE(texts.contains(S("★翻訳できません。翻訳ソフトPatTranserのありかを確認してください。")))
        << texts.join(S("|")).toStdString();
    // Nothing was translated: "設定" has no translation to save.
    EXPECT_EQ(r.state.value(S("TranslationPending")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(dir.file(S("data/JPN.txt"))));
}
