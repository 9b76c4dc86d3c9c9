/*
 * Drives the options window KEISIKI through ScriptRunner sessions and checks three things: what it
 * writes back to prog/QZsrk.INF, what it leaves in the shared state, and whether the job runner
 * window QZAB2 opens. Most tests go through runToTheRunner, which registers a bare Form under the
 * name QZAB2, so pressing "設定" ends at an opened window instead of a real job. The other test uses
 * runDriveScript with a script file from tests/data. Each settings file starts from
 * shared::settings::defaultLines and is edited line by line before the run.
 */
#include "ScriptRunner.h"
#include "support/Text.h"
#include "intake/e2e/DriveScript.h"
#include "platform/FileRead.h"
#include "shared/SettingsFile.h"
#include "support/FrontDoor.h"
#include "support/InputForms.h"
#include "support/TempDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using tovrin::test::S;

// The log's objects, one a line.
QList<QJsonObject> logObjects(const QString& path)
{
    // Blank lines are skipped, and a line that is not valid JSON becomes an empty object because
    // QJsonDocument::fromJson then yields a null document.
    QList<QJsonObject> out;
    for (const QByteArray& line : test::readAll(path).split('\n'))
        if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}
// Runs a script with a bare window standing in for the job runner, whose own job is not these
// tests': the log and the state go to files in `dir`.
test::DriveResult runToTheRunner(const QStringList& script, const test::TempDir& dir)
{
    drive::ScriptRunner::Options o;
    o.logPath = dir.file(QStringLiteral("log.jsonl"));
    o.statePath = dir.file(QStringLiteral("state.json"));
    test::DriveResult r;
    {
        // The QZAB2 form must be registered after the runner is built and before run, or the
        // runner would open its own job window. The runner sits in its own block, so the files are
        // read only once it is destroyed.
        drive::ScriptRunner runner(o);
        runner.runtime().registry.registerForm(
            QStringLiteral("QZAB2"), [](Session& s) { return new shared::ui::Form(s, QStringLiteral("QZAB2")); });
        r.ok = runner.run(script, QStringLiteral("options"));
        r.error = runner.error();
    }
    r.log = logObjects(o.logPath);
    r.state = QJsonDocument::fromJson(test::readAll(o.statePath)).object();
    return r;
}
} // namespace

TEST(OptionsDrive, BatchSessionFromStateToTheRunner)
{
    test::TempDir dir;
    // The settings default to a data root of dir/data, and the batch folder holds one item folder
    // with a bij file for the session to find.
    const QString prog = dir.mkdir(QStringLiteral("prog"));
    dir.write(QStringLiteral("data/batch/00000001/bij"), "x");
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                   shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data"))));
    const QString batch = dir.file(QStringLiteral("data/batch"));
    // The state lines stand in for the start window's choice: one batch item folder, with the
    // input name ending in a slash. Each "answer" line comes before the action whose dialog it
    // answers, so "answer OK" closes the help box that the right-click on Option4 opens.
    const QString script = QStringLiteral("program-folder %1\n"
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
    const auto r = runToTheRunner(script.split(QLatin1Char('\n')), dir);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const auto& log = r.log;
    bool help = false, frame3 = false, runner2 = false;
    // Each flag keeps the value from the last matching entry, so help reflects the last message
    // box and frame3 reflects the last dump of Frame3.
    for (const auto& e : log) {
        if (e.value(S("dialog")).toString() == S("msgbox"))
            help = e.value(S("title")).toString() == S("全クレーム・図の説明");
        if (e.value(S("control")).toString() == S("KEISIKI.Frame3")) frame3 = e.value(S("enabled")).toBool();
        if (e.value(S("window")).toString() == S("QZAB2") && e.value(S("event")).toString() == S("open"))
            runner2 = true;
    }
    EXPECT_TRUE(help);
    EXPECT_TRUE(frame3);
    EXPECT_TRUE(runner2);
    // Options 1, 9 and 24 must leave mode code "14" in the state, and the settings lines below
    // must be written exactly, including the spaces in "出力順序= 2 ".
    EXPECT_EQ(r.state.value(S("OutputModeCode")).toString(), S("14"));
    const QStringList lines = test::readLines(dir.file(QStringLiteral("prog/QZsrk.INF")));
    EXPECT_TRUE(lines.contains(S("3件=2")));
    EXPECT_TRUE(lines.contains(S("図面大小=2")));
    EXPECT_TRUE(lines.contains(S("出力順序= 2 ")));
    EXPECT_TRUE(lines.contains(S("データフォルダ=") + batch));
}

// Enter on the focused "キャンセル" is "キャンセル": the settings stay as they were, no job starts.
TEST(OptionsDrive, EnterOnTheFocusedCancelStoresNothing)
{
    test::TempDir dir;
    dir.write(QStringLiteral("data/batch/00000001/bij"), "x");
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                   shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data"))));
    // The settings are compared byte for byte, so any rewrite counts as a failure, even one that
    // keeps the same values.
    const QByteArray before = test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF")));
    const auto r = test::runDriveScript(QStringLiteral("intake/drive/options_enter_cancel.drive"),
                                        {{QStringLiteral("TMP"), dir.path()}}, dir.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF"))), before);
    EXPECT_FALSE(r.openedWindows().contains(QStringLiteral("QZAB2")));
    EXPECT_TRUE(r.state.value(S("OutputModeCode")).toString().isEmpty());
    EXPECT_TRUE(r.dialogs().isEmpty());
    QStringList ends;
    for (const auto& e : r.log)
        if (e.contains(S("end"))) ends << e.value(S("end")).toString();
    // Exactly one end must be logged, and it must be the cancel of KEISIKI.
    EXPECT_EQ(ends, QStringList{S("KEISIKI: キャンセル")});
}

// US batch data: only "３件/頁", "６件/頁" (the compact list) and "ﾌｧｲﾙ作成" are offered; "ﾌｧｲﾙ作成"
// without a list kind is refused at "設定" with nothing stored, and so is nothing else.
TEST(OptionsDrive, UsDataIsOfferedOnlyWhatTheUsJobDoes)
{
    test::TempDir dir;
    dir.write(QStringLiteral("data/us/US05123451/usbij"), "x");
    // The stored kind is "２件/頁", which US data cannot do; no list kind is stored.
    QStringList settings = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
    // The settings are set to kind 2, which US data cannot do, and the list-file value is emptied,
    // so the window has to choose its own offer.
    for (QString& line : settings) {
        if (line.startsWith(S("種類="))) line = S("種類=2");
        if (line.startsWith(S("リストファイル="))) line = S("リストファイル=");
    }
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"), settings);
    const QByteArray before = test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF")));
    QString script =
        QString::fromUtf8(test::readAll(QStringLiteral(TOVRIN_TEST_DATA "/intake/drive/options_us_kinds.drive")));
    // runToTheRunner takes script lines rather than a file, so "${TMP}" is replaced here by hand.
    script.replace(S("${TMP}"), dir.path());
    const auto r = runToTheRunner(script.split(QLatin1Char('\n')), dir);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.state.value(S("InputKind")).toInt(), 2);
    // Each row gives the enabled and checked state expected from the last dump of that option. For
    // example, Option1 must be offered and checked while Option2 must be disabled and unchecked.
    const struct {
        const char* control;
        bool enabled;
        bool checked;
    } offered[] = {
        {"KEISIKI.Option1", true, true},   {"KEISIKI.Option2", false, false}, {"KEISIKI.Option3", false, false},
        {"KEISIKI.Option4", false, false}, {"KEISIKI.Option7", false, false}, {"KEISIKI.Option22", true, false},
        {"KEISIKI.Option5", true, false},  {"KEISIKI.Option9", false, false}, {"KEISIKI.Option11", true, true}};
    for (const auto& o : offered) {
        // Adds the control name to any failure message inside this loop.
        SCOPED_TRACE(o.control);
        EXPECT_EQ(r.dump(S(o.control)).value(S("enabled")).toBool(), o.enabled);
        EXPECT_EQ(r.dump(S(o.control)).value(S("checked")).toBool(), o.checked);
    }
    // "ﾌｧｲﾙ作成" with no list kind: said, nothing stored, the window stays.
    const auto prompts = r.dialogs();
    ASSERT_GE(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].value(S("text")).toString().startsWith(S("US特許のデータでは，この形式は処理できません。")));
    // "６件/頁" on US data is the compact list ("3"), which the US job window does: stored.
    EXPECT_EQ(prompts.size(), 1);
    EXPECT_EQ(r.state.value(S("OutputModeCode")).toString(), S("3"));
    EXPECT_NE(test::readAll(dir.file(QStringLiteral("prog/QZsrk.INF"))), before);
    EXPECT_TRUE(r.openedWindows().contains(QStringLiteral("QZAB2")));
}

// A settings file a Linux editor wrote (UTF-8, LF) whose print name, header and family sender hold
// a letter Shift-JIS lacks: from the start window, "設定" with nothing changed writes them back as
// they stand, in UTF-8, and says nothing.
TEST(OptionsDrive, WhatTheSettingsHoldIsWrittenBackUnsaid)
{
    using namespace test::forms;
    test::TempDir dir;
    const QString batch = dir.file(QStringLiteral("root/batch"));
    dir.write(QStringLiteral("root/batch/00000001/bij"), "x");
    QStringList lines = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("root")));
    // 𡈽 lies outside the Basic Multilingual Plane, so it cannot be written as Shift-JIS and forces
    // the file to stay UTF-8. It is placed in the first line, the header and the family sender.
    lines[0] = S("[QZsrk.INF]𡈽井精機");
    for (QString& line : lines) {
        if (line.startsWith(S("ヘッダ="))) line = S("ヘッダ=𡈽井の出願動向");
        if (line.startsWith(S("ファミリー="))) line = S("ファミリー=/d/台帳.csv,/d/0301.htm,/d/0401.htm,𡈽井");
    }
    const WrittenTextForm editor = writtenTextForms().front();
    // The first form the tests write must be UTF-8, or this test would not exercise the case it
    // describes.
    ASSERT_EQ(editor.set, WrittenSet::Utf8);
    const QString path = dir.write(QStringLiteral("prog/QZsrk.INF"), writtenText(editor, lines));
    // The start-window lines reach KEISIKI, and a single "設定" follows with nothing changed.
    const auto r = runToTheRunner(test::startWindow(dir, batch) << S("click KEISIKI.Command1"), dir);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.openedWindows().contains(QStringLiteral("QZAB2")));
    EXPECT_TRUE(r.dialogs().isEmpty()) << r.dialogs().value(0).value(S("text")).toString().toStdString();
    // readLinesInSet yields the lines together with the set they were read in; an empty result
    // means the file could not be read.
    const auto after = platform::readLinesInSet(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->set, platform::TableSet::Utf8);
    for (const QString& kept : {lines[0], S("ヘッダ=𡈽井の出願動向"),
                                S("ファミリー=/d/台帳.csv,/d/0301.htm,/d/0401.htm,𡈽井"), S("データフォルダ=") + batch})
        EXPECT_TRUE(after->lines.contains(kept)) << kept.toStdString();
    // The whole file must equal its lines rewritten in UTF-8 with CRLF ends, so the LF ends the
    // editor wrote are replaced while the text is kept.
    EXPECT_EQ(test::readAll(path), writtenText({editor.name, editor.set, "\r\n"}, after->lines));
}
