#include "ScriptRunner.h"
#include "platform/Dialogs.h"
#include "support/TempDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tovrin;
using tovrin::drive::ScriptRunner;

namespace {
// A window that asks a question when its button is pressed.
class AskingForm : public shared::ui::Form {
public:
    explicit AskingForm(Session& s) : Form(s, QStringLiteral("Asking"))
    {
        auto* b = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("ＯＫ"));
        auto* t = make<QLineEdit>(QStringLiteral("Text1"));
        connect(b, &QPushButton::clicked, this, [this, t] {
            const bool yes = session().io.dialogs.askYesNo(QStringLiteral("件数は妥当ですか？"), QStringLiteral("確認"));
            t->setText(yes ? QStringLiteral("yes") : QStringLiteral("no"));
            if (yes) session().io.programEnd.end(QStringLiteral("done"));
        });
    }
};

QStringList lines(const char* text) { return QString::fromUtf8(text).split(QLatin1Char('\n')); }
} // namespace

TEST(Drive, RunsCommandsAndLogsThem)
{
    test::TempDir dir;
    ScriptRunner::Options o;
    o.logPath = dir.file(QStringLiteral("log.jsonl"));
    o.statePath = dir.file(QStringLiteral("state.json"));
    ScriptRunner runner(o);
    runner.runtime().registry.registerForm(QStringLiteral("Asking"), [](Session& s) { return new AskingForm(s); });
    const QString script = QStringLiteral("program-folder %1\nstate HeaderText \"A B\"\nopen Asking\nanswer Yes\n"
                                          "click Asking.Command1\ndump Asking.Text1\nopen ZZPLACE\nexpect-end\n")
                               .arg(dir.file(QStringLiteral("prog")));
    ASSERT_TRUE(runner.run(script.split(QLatin1Char('\n')), QStringLiteral("t"))) << runner.error().toStdString();
    const QString log = QString::fromUtf8(test::readAll(o.logPath));
    EXPECT_TRUE(log.contains(QStringLiteral("\"dialog\":\"msgbox\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("件数は妥当ですか？")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"text\":\"yes\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("{\"event\":\"open\",\"placeholder\":true,\"window\":\"ZZPLACE\"}")));
    EXPECT_TRUE(log.contains(QStringLiteral("{\"end\":\"done\"}")));
    const auto state = QJsonDocument::fromJson(test::readAll(o.statePath)).object();
    EXPECT_EQ(state.value(QStringLiteral("HeaderText")).toString(), QStringLiteral("A B"));
}

TEST(Drive, FailsOnUnansweredPromptAndUnknownControl)
{
    {
        ScriptRunner runner({});
        runner.runtime().registry.registerForm(QStringLiteral("Asking"), [](Session& s) { return new AskingForm(s); });
        EXPECT_FALSE(runner.run(lines("open Asking\nclick Asking.Command1"), QStringLiteral("s")));
        EXPECT_TRUE(runner.error().contains(QStringLiteral("件数は妥当ですか？"))) << runner.error().toStdString();
        EXPECT_TRUE(runner.error().contains(QStringLiteral("s:2"))) << runner.error().toStdString();
    }
    {
        ScriptRunner runner({});
        EXPECT_FALSE(runner.run(lines("open ZZPLACE\nclick ZZPLACE.Command99"), QStringLiteral("s")));
        EXPECT_TRUE(runner.error().contains(QStringLiteral("unknown control"))) << runner.error().toStdString();
    }
    {
        ScriptRunner runner({});
        EXPECT_FALSE(runner.run(lines("open ZZPLACE\nexpect-end"), QStringLiteral("s")));
    }
}

TEST(Drive, SplitsQuotedArguments)
{
    EXPECT_EQ(ScriptRunner::splitCommand(QStringLiteral("set W.Text1 \"a b\"  c")),
              (QStringList{QStringLiteral("set"), QStringLiteral("W.Text1"), QStringLiteral("a b"), QStringLiteral("c")}));
    EXPECT_EQ(ScriptRunner::splitCommand(QStringLiteral("clipboard \"\"")), (QStringList{QStringLiteral("clipboard"), QString()}));
}
