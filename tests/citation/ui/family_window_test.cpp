/*
 * Drives the family window through a test session: the fixture writes a work page with one family
 * group, a ledger CSV and a program folder, and open() shows two other windows before the family
 * window so a test can see them hidden. Tests fill the four boxes Text1 to Text4 (ledger, previous
 * page, current page, sender) and queue dialog answers before the click that raises them. They
 * then press Command1 and check the dialog transcript, the program end, the settings file
 * prog/QZsrk.INF and the per-member reports. A parameterized suite repeats the settings round trip
 * for every written text form, and a standalone test chains monthly sessions that share only the
 * temp folder.
 */
#include "support/FamilyReportPage.h"
#include "citation/FamilyReport.h"
#include "citation/FamilySettings.h"
#include "citation/ui/PwFam.h"
#include "citation/ui/Register.h"
#include "platform/FileRead.h"
#include "shared/ui/FileControls.h"
#include "support/InputForms.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/Text.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tovrin;
using citation::ui::PwFam;

namespace {

// Fixture for the window tests; gtest builds a fresh instance, and so a fresh folder and session,
// for each test.
class PwFamTest : public ::testing::Test {
protected:
    // Windows are registered on the session before anything is shown; ProgramFolder is where the
    // tests below find QZsrk.INF read and written.
    void SetUp() override
    {
        citation::ui::registerWindows(ts.windows);
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.VersionText = QStringLiteral("V8.342");
        // The work page holds one family group of two members, EP0512345 and US5123456; the run
        // tests look for the report of the first one.
        s.InputFileName =
            dir.writeLines(QStringLiteral("prog/wk.htm"),
                           test::familyPage({{{QStringLiteral("EP0512345")}, {QStringLiteral("US5123456")}}}));
        // One ledger row; the run tests put this path into Text1.
        ledger = dir.writeLines(QStringLiteral("fam/daicho.csv"), {QStringLiteral("1,EP512345,Title,Note")});
    }
    // FileSel and QZAB2 are shown first so that the family window's load has open windows to hide;
    // the cast yields null when the form is not a PwFam, which callers assert on.
    PwFam* open()
    {
        ts.windows.show(QStringLiteral("FileSel"));
        ts.windows.show(QStringLiteral("QZAB2"));
        ts.windows.show(citation::ui::kFamilyWindow);
        return qobject_cast<PwFam*>(ts.windows.form(citation::ui::kFamilyWindow));
    }
    // Finds a child by object name; when it is missing, a non-fatal failure tagged with the name
    // is recorded and null is returned.
    template <class W> W* control(QWidget* w, const char* name)
    {
        auto* c = w->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Text of the box Text<i>; for example i = 2 looks up "Text2", the previous page box.
    QString box(QWidget* w, int i)
    {
        return control<QLineEdit>(w, QStringLiteral("Text%1").arg(i).toLatin1().constData())->text();
    }

    // Declared before ts, so the session is destroyed first and the temp folder after it.
    test::TempDir dir;
    test::TestSession ts;
    // Path of fam/daicho.csv, written in SetUp.
    QString ledger;
};

} // namespace

// The settings hold two family lines and the boxes show the later one. Box 4 takes what follows
// the third comma, so "知財部,第二課" stays whole although it holds a comma, and FamilySetting keeps the
// whole line.
TEST_F(PwFamTest, LoadFillsTheBoxesFromTheSettingsAndHidesTheOtherWindows)
{
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("ファミリー=0"),
                    QStringLiteral("ファミリー=/d/a.csv,/d/b.htm,/d/c.htm,知財部,第二課")});
    PwFam* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(box(w, 1), QStringLiteral("/d/a.csv"));
    EXPECT_EQ(box(w, 2), QStringLiteral("/d/b.htm"));
    EXPECT_EQ(box(w, 3), QStringLiteral("/d/c.htm"));
    EXPECT_EQ(box(w, 4), QStringLiteral("知財部,第二課"));
    EXPECT_EQ(ts.state().FamilySetting, QStringLiteral("/d/a.csv,/d/b.htm,/d/c.htm,知財部,第二課"));
    // Loading the family window hides the two windows open() showed first.
    EXPECT_FALSE(ts.windows.isVisible(QStringLiteral("QZAB2")));
    EXPECT_FALSE(ts.windows.isVisible(QStringLiteral("FileSel")));
    EXPECT_TRUE(control<QLabel>(w, "Label8")->text().startsWith(QStringLiteral("ご注意・・・このシステムは，")));
    // Both frames start hidden; Frame2 is the one the run tests see during a run.
    EXPECT_FALSE(control<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_FALSE(control<QGroupBox>(w, "Frame2")->isVisible());
    // A picture of the window is kept in the temp folder.
    w->grab().save(dir.file(QStringLiteral("pwfam.png")));
}

// Command4 and Command5 open the one file frame Frame1 for boxes 2 and 3, Command3 opens it too;
// where it sits depends on the button, and a chosen file goes to that button's box.
TEST_F(PwFamTest, TheFileFrameFillsTheBoxOfItsButton)
{
    // Two pages beside the ledger, so the file list below has three names in name order.
    dir.write(QStringLiteral("fam/fam0101.htm"), "x");
    dir.write(QStringLiteral("fam/fam0201.htm"), "x");
    PwFam* w = open();
    auto* frame = control<QGroupBox>(w, "Frame1");
    auto* dir1 = control<shared::ui::FolderList>(w, "Dir1");
    auto* file1 = control<shared::ui::FileList>(w, "File1");

    // An empty box: the frame opens on the program folder.
    control<QPushButton>(w, "Command4")->click();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(dir1->path(), ts.state().ProgramFolder);
    // Opened from Command4 the frame's top sits 44 mm down, converted to pixels; opened from
    // Command5 it sits 60 mm down.
    EXPECT_EQ(frame->geometry().top(), shared::ui::mmToPx(44));

    // A box with a path: the frame opens on its folder; a click fills the box, the frame stays.
    control<QLineEdit>(w, "Text2")->setText(dir.file(QStringLiteral("fam/none.htm")));
    control<QPushButton>(w, "Command4")->click();
    EXPECT_EQ(dir1->path(), dir.file(QStringLiteral("fam")));
    EXPECT_EQ(file1->names(), (QStringList{QStringLiteral("daicho.csv"), QStringLiteral("fam0101.htm"),
                                           QStringLiteral("fam0201.htm")}));
    // scriptSet selects a name as a single click would; the assert stops the test when the name is
    // not in the list.
    ASSERT_TRUE(file1->scriptSet(QStringLiteral("fam0101.htm")));
    EXPECT_EQ(box(w, 2), dir.file(QStringLiteral("fam/fam0101.htm")));
    EXPECT_TRUE(frame->isVisible());
    // The frame's "キャンセル" keeps the clicked file in the box.
    control<QPushButton>(w, "Command7")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(box(w, 2), dir.file(QStringLiteral("fam/fam0101.htm")));

    // A double click fills the box of the button that opened the frame and closes it.
    control<QPushButton>(w, "Command5")->click();
    EXPECT_EQ(frame->geometry().top(), shared::ui::mmToPx(60));
    // Under the lowest box too the frame and its lists lie inside the window.
    EXPECT_TRUE(w->rect().contains(frame->geometry()));
    for (const char* inner : {"Dir1", "File1", "Drive1", "Command6", "Command7"})
        EXPECT_TRUE(frame->rect().contains(control<QWidget>(w, inner)->geometry())) << inner;
    ASSERT_TRUE(file1->scriptSet(QStringLiteral("fam0201.htm")));
    // The double click writes box 3 and leaves box 2 with the file chosen earlier.
    ASSERT_TRUE(file1->scriptClick(QStringLiteral("dblclick")));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(box(w, 3), dir.file(QStringLiteral("fam/fam0201.htm")));
    EXPECT_EQ(box(w, 2), dir.file(QStringLiteral("fam/fam0101.htm")));

    // A volume that cannot be read: the message, and the lists stay.
    ts.dialogs.queue(QStringLiteral("OK"));
    control<QPushButton>(w, "Command3")->click();
    // A path that was never created stands for a drive that cannot be read.
    emit control<shared::ui::DriveList>(w, "Drive1")->driveChosen(dir.file(QStringLiteral("gone")));
    ASSERT_EQ(ts.dialogs.transcript.size(), 1u);
    EXPECT_EQ(ts.dialogs.transcript[0].text, QStringLiteral("デバイスが用意されていません。"));
    EXPECT_EQ(ts.dialogs.transcript[0].title, QStringLiteral("ﾌｧｲﾙを開く"));
    // The folder list still shows fam, the folder it had before the failed choice.
    EXPECT_EQ(dir1->path(), dir.file(QStringLiteral("fam")));
}

// A run with box 2 empty: the two answers cover the notice that no previous file is given and the
// closing message, as the edited-settings test below lists them.
TEST_F(PwFamTest, OkRunsTheComparisonAndEndsTheProgram)
{
    PwFam* w = open();
    control<QLineEdit>(w, "Text1")->setText(ledger);
    control<QLineEdit>(w, "Text3")->setText(dir.file(QStringLiteral("fam/fam0201.htm")));
    control<QLineEdit>(w, "Text4")->setText(QStringLiteral("知財部"));
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK")});
    control<QPushButton>(w, "Command1")->click();
    // Every queued answer was taken.
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    EXPECT_TRUE(ts.programEnd.ended());
    // Frame2, shown while the run reads the page, is hidden again at the end.
    EXPECT_FALSE(control<QGroupBox>(w, "Frame2")->isVisible());
    // The report goes into a folder named after the current page, fam0201, one file per member,
    // and carries the first-report notice.
    EXPECT_TRUE(platform::readTextFile(dir.file(QStringLiteral("fam/fam0201/EP0512345.htm")))
                    .value_or(QString())
                    .contains(citation::kFirstReportNotice));
    // No settings file existed, so after the run it holds only the family line: ledger, an empty
    // previous field between the two commas, current page, sender.
    EXPECT_EQ(platform::readTextLines(dir.file(QStringLiteral("prog/QZsrk.INF"))).value(),
              QStringList{QStringLiteral("ファミリー=") + ledger + QStringLiteral(",,") +
                          dir.file(QStringLiteral("fam/fam0201.htm")) + QStringLiteral(",知財部")});
}

// A settings file a user wrote anew in an editor: the four boxes show its family line, and
// "Ｏ Ｋ" writes the line back in the file's own set, every other line as it read. A sender the
// file holds is saved as it stands, though Shift-JIS lacks a letter of it (a Unicode file), and
// not mentioned; a sender newly typed with such a letter keeps the stored one, named, the new
// files saved all the same.
class PwFamOnEditedSettings : public PwFamTest, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};
TEST_P(PwFamOnEditedSettings, KeepsTheFilesSet)
{
    using namespace test::forms;
    // formIndex picks one of the written text forms; typedSender says whether box 4 gets a new
    // sender before the run.
    const auto [formIndex, typedSender] = GetParam();
    const WrittenTextForm& form = writtenTextForms().at(formIndex);
    SCOPED_TRACE(form.name);
    const QString sender = form.set == WrittenSet::ShiftJis ? QStringLiteral("月岡") : QStringLiteral("𡈽井");
    const QString home = dir.mkdir(QStringLiteral("帆布"));
    const QString ledgerFile = home + QStringLiteral("/台帳.csv");
    // The keys around the family line and the text after the header bracket must come back
    // unchanged; only lines[3] is rewritten below.
    QStringList lines{QStringLiteral("[QZsrk.INF]月岡精機"), QStringLiteral("データフォルダ=") + home,
                      QStringLiteral("ヘッダ=帆布の出願動向"),
                      QStringLiteral("ファミリー=") + ledgerFile + QStringLiteral(",") + home +
                          QStringLiteral("/先月.htm,") + home + QStringLiteral("/今月.htm,") + sender,
                      QStringLiteral("ホームページ=http://guide.example.org/")};
    // writtenText encodes the lines in the form's character set and line ending.
    const QString path = dir.write(QStringLiteral("prog/QZsrk.INF"), writtenText(form, lines));
    PwFam* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(box(w, 1), ledgerFile);
    EXPECT_EQ(box(w, 2), home + QStringLiteral("/先月.htm"));
    EXPECT_EQ(box(w, 3), home + QStringLiteral("/今月.htm"));
    EXPECT_EQ(box(w, 4), sender);
    control<QLineEdit>(w, "Text1")->setText(ledger);
    // With box 2 cleared, the run gives the no-previous-file notice first.
    control<QLineEdit>(w, "Text2")->clear();
    control<QLineEdit>(w, "Text3")->setText(dir.file(QStringLiteral("fam/fam0201.htm")));
    if (typedSender) control<QLineEdit>(w, "Text4")->setText(QStringLiteral("開発部 𠮷岡"));
    // Three answers fit the case with a typed sender; without one, an answer stays queued, which
    // this test does not check.
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    control<QPushButton>(w, "Command1")->click();
    EXPECT_TRUE(ts.programEnd.ended());
    QStringList said{QStringLiteral("前回のファイル名がありません。新規処理とみなします。")};
    if (typedSender)
        said << QStringLiteral("送信者名：この文字列はShift-JISで保存できません: 開発部 𠮷岡"
                               "（前の送信者名のまま保存しました。実行は続けます）");
    const QStringList messages = ts.dialogs.messages();
    // Every message but the last matches said in order; the last is the closing message.
    EXPECT_EQ(messages.mid(0, messages.size() - 1), said);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("◆終了◆")));
    // The expected family line holds the three new files but keeps the sender the file held, even
    // when a new one was typed.
    lines[3] = QStringLiteral("ファミリー=") + ledger + QStringLiteral(",,") +
               dir.file(QStringLiteral("fam/fam0201.htm")) + QStringLiteral(",") + sender;
    // The file comes back in the form's set but with CRLF line ends, whatever ending the form
    // used.
    EXPECT_EQ(test::readAll(path), writtenText({form.name, form.set, "\r\n"}, lines));
}
// Each written form runs twice, with and without a typed sender.
INSTANTIATE_TEST_SUITE_P(Forms, PwFamOnEditedSettings,
                         ::testing::Combine(::testing::Range(size_t(0), test::forms::writtenTextForms().size()),
                                            ::testing::Bool()));

// With box 3 empty, the run stops before reading anything: one message, the program still running,
// the window kept.
TEST_F(PwFamTest, AStoppedRunLeavesTheWindowOpenAndCancelDuringTheRunEndsAtOnce)
{
    PwFam* w = open();
    control<QLineEdit>(w, "Text1")->setText(ledger);
    control<QLineEdit>(w, "Text2")->setText(dir.write(QStringLiteral("fam/fam0101.htm"), "<html></html>"));
    ts.dialogs.queue(QStringLiteral("OK"));
    control<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("今回のファイル名がありません。実行できません。")});
    EXPECT_FALSE(ts.programEnd.ended());

    // "キャンセル" pressed while the page is read.
    control<QLineEdit>(w, "Text3")->setText(dir.file(QStringLiteral("fam/fam0201.htm")));
    bool pressed = false;
    // onPump runs whenever the session pumps events during the run; it clicks Command2 the first
    // time Frame2 is visible, and the flag keeps it from clicking again.
    ts.events.onPump = [&] {
        if (pressed || !control<QGroupBox>(w, "Frame2")->isVisible()) return;
        pressed = true;
        control<QPushButton>(w, "Command2")->click();
    };
    control<QPushButton>(w, "Command1")->click();
    // Cleared so that later event pumps no longer touch the window.
    ts.events.onPump = nullptr;
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(ts.programEnd.ended());
    // The cancelled run adds no message of its own, not even the closing one.
    EXPECT_EQ(ts.dialogs.messages().size(), 1); // no closing message
    // No kiroku.txt was written in the fam0201 output folder.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("fam/fam0201/kiroku.txt"))));
}

// Three monthly runs through the window. April's sender holds a letter Shift-JIS lacks: the
// settings line keeps April's three files and March's sender, the message names the field, and
// May's window opens on April's files, not on March's.
TEST(PwFamMonths, ASenderTheSettingsCannotHoldCostsOnlyTheSender)
{
    test::TempDir dir;
    const QString program = dir.mkdir(QStringLiteral("prog"));
    const QString ledger = dir.writeLines(QStringLiteral("fam/daicho.csv"), {QStringLiteral("1,EP512345,Title,Note")});
    const QString march = dir.file(QStringLiteral("fam/fam0301.htm"));
    const QString april = dir.file(QStringLiteral("fam/fam0401.htm"));
    const QString sender = QStringLiteral("知財部");
    const QString aprilSender = QStringLiteral("開発部 𠮷岡");
    // One entry per run: the work page's groups, boxes 2 to 4, and the answers to queue.
    struct Month {
        std::vector<test::FamGroup> page;
        QString previous, current, sender;
        QStringList answers;
    };
    // March has no previous page and a sender Shift-JIS holds, so its answers cover the
    // no-previous notice and the closing message. April names March as previous, adds JP0612345
    // and uses a sender with a letter Shift-JIS lacks, so its answers cover the sender message and
    // the closing one.
    const Month months[] = {
        {{{{QStringLiteral("EP0512345")}, {QStringLiteral("US5123456")}}},
         {},
         march,
         sender,
         {QStringLiteral("OK"), QStringLiteral("OK")}},
        {{{{QStringLiteral("EP0512345")}, {QStringLiteral("US5123456")}, {QStringLiteral("JP0612345")}}},
         march,
         april,
         aprilSender,
         {QStringLiteral("OK"), QStringLiteral("OK")}},
    };
    // Each session registers the windows and points at the same program folder, so every run reads
    // and writes one settings file; no other window is shown first.
    auto openWindow = [&](test::TestSession& ts) {
        citation::ui::registerWindows(ts.windows);
        ts.state().ProgramFolder = program;
        ts.state().VersionText = QStringLiteral("V8.342");
        ts.windows.show(citation::ui::kFamilyWindow);
        return ts.windows.form(citation::ui::kFamilyWindow);
    };
    QStringList aprilMessages;
    // A fresh session per month, destroyed at the end of each pass; only files in dir carry over.
    for (const Month& month : months) {
        test::TestSession ts;
        ts.state().InputFileName = dir.writeLines(QStringLiteral("prog/wk.htm"), test::familyPage(month.page));
        QWidget* w = openWindow(ts);
        ASSERT_TRUE(w);
        const QStringList texts{ledger, month.previous, month.current, month.sender};
        for (int i = 0; i < 4; ++i) w->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1))->setText(texts[i]);
        for (const QString& a : month.answers) ts.dialogs.queue(a);
        w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        ASSERT_TRUE(ts.programEnd.ended());
        EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
        // Overwritten on each pass, so after the loop it holds the messages of the last month,
        // April.
        aprilMessages = ts.dialogs.messages();
    }
    ASSERT_EQ(aprilMessages.size(), 2);
    EXPECT_EQ(aprilMessages[0], QStringLiteral("送信者名：この文字列はShift-JISで保存できません: 開発部 𠮷岡"
                                               "（前の送信者名のまま保存しました。実行は続けます）"));
    EXPECT_TRUE(aprilMessages[1].startsWith(QStringLiteral("◆終了◆")));
    // April's report carries the sender as typed.
    EXPECT_TRUE(platform::readTextFile(dir.file(QStringLiteral("fam/fam0401/EP0512345.htm")))
                    .value_or(QString())
                    .contains(QStringLiteral("&#134071;岡")));
    // The single line pairs April's three files with March's sender.
    const QStringList settings = platform::readTextLines(dir.file(QStringLiteral("prog/QZsrk.INF"))).value();
    EXPECT_EQ(settings,
              QStringList{QStringLiteral("ファミリー=") + ledger + u',' + march + u',' + april + u',' + sender});

    // May opens with no box set, so what the boxes show comes from the settings file alone.
    test::TestSession may;
    QWidget* w = openWindow(may);
    ASSERT_TRUE(w);
    const QStringList offered{ledger, march, april, sender};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1))->text(), offered[i]) << i + 1;
}
