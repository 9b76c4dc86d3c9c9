#include "ScriptRunner.h"
#include "shared/SettingsFile.h"
#include "support/TempDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// The log's objects, one a line.
QList<QJsonObject> logObjects(const QString& path)
{
    QList<QJsonObject> out;
    for (const QByteArray& line : test::readAll(path).split('\n'))
        if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}
} // namespace

TEST(OptionsDrive, BatchSessionFromStateToTheRunner)
{
    test::TempDir dir;
    const QString prog = dir.mkdir(QStringLiteral("prog"));
    dir.write(QStringLiteral("data/batch/00000001/bij"), "x");
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"), shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data"))));
    drive::ScriptRunner::Options o;
    o.logPath = dir.file(QStringLiteral("log.jsonl"));
    o.statePath = dir.file(QStringLiteral("state.json"));
    drive::ScriptRunner runner(o);
    // The job runner's own job is not this test's: a bare window stands in for it.
    runner.runtime().registry.registerForm(QStringLiteral("QZAB2"),
                                           [](Session& s) { return new shared::ui::Form(s, QStringLiteral("QZAB2")); });
    const QString batch = dir.file(QStringLiteral("data/batch"));
    const QString script = QStringLiteral(
                               "program-folder %1\n"
                               "today 2004-03-15\n"
                               "state ProductTitle TovrinEx\n"
                               "state InputFileName %2/\n"
                               "state SourceFolder %2\n"
                               "state ItemFolders(1,1) %2/00000001\n"
                               "state FolderTotal 1\n"
                               "open KEISIKI\n"
                               "answer OK\n"
                               "rclick KEISIKI.Option4\n"
                               "click KEISIKI.Option1\n"
                               "click KEISIKI.Option9\n"
                               "click KEISIKI.Option24\n"
                               "dump KEISIKI.Frame3\n"
                               "click KEISIKI.Command1\n")
                               .arg(prog, batch);
    ASSERT_TRUE(runner.run(script.split(QLatin1Char('\n')), QStringLiteral("batch"))) << runner.error().toStdString();

    const auto log = logObjects(o.logPath);
    bool help = false, frame3 = false, runner2 = false;
    for (const auto& e : log) {
        if (e.value(S("dialog")).toString() == S("msgbox"))
            help = e.value(S("title")).toString() == S("全クレーム・図の説明");
        if (e.value(S("control")).toString() == S("KEISIKI.Frame3")) frame3 = e.value(S("enabled")).toBool();
        if (e.value(S("window")).toString() == S("QZAB2") && e.value(S("event")).toString() == S("open")) runner2 = true;
    }
    EXPECT_TRUE(help);
    EXPECT_TRUE(frame3);
    EXPECT_TRUE(runner2);
    const auto state = QJsonDocument::fromJson(test::readAll(o.statePath)).object();
    EXPECT_EQ(state.value(S("OutputModeCode")).toString(), S("14"));
    const QStringList lines = test::readLines(dir.file(QStringLiteral("prog/QZsrk.INF")));
    EXPECT_TRUE(lines.contains(S("3件=2")));
    EXPECT_TRUE(lines.contains(S("図面大小=2")));
    EXPECT_TRUE(lines.contains(S("出力順序= 2 ")));
    EXPECT_TRUE(lines.contains(S("データフォルダ=") + batch));
}
