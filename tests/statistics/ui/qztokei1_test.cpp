/*
 * Tests the QZTOKEI1 menu window, reached through the session's window registry after QZAB2, with
 * dialog answers queued ahead and checked against the dialog transcript. The fixture gives each
 * test a program and source folder and a CSV download of three rows with two applicants, one of
 * them on two rows. The tests cover the menu as first shown, the reopened keyword analysis that
 * skips it, ending by close or abort, the applicant analysis and the table file it writes, an
 * overlong heading, a cancelled or dateless run, and the runner handing output code 51 to the
 * menu.
 */
#include "jobrunner/ui/RunnerFixture.h"
#include "statistics/ApplicantYearStats.h"
#include "shared/Spreadsheet.h"
#include "statistics/ui/QZTOKEI1.h"
#include "statistics/ui/Register.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tovrin;
using statistics::ui::QZTOKEI1;

namespace {

class QZTOKEI1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        statistics::ui::registerWindows(ts.windows);
        // Removing the spreadsheet variable makes each test start without it, whatever the
        // environment of the machine running the tests holds.
        qunsetenv(shared::kSpreadsheetVariable);
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("program"));
        s.SourceFolder = dir.mkdir(QStringLiteral("source"));
        s.ProductTitle = QStringLiteral("架空抄録");
        s.HeaderText = QStringLiteral("架空の見出し");
        // Two of the three rows share the applicant 緑川化成, so the table read from this download
        // holds two applicants.
        s.InputFileName = dir.writeLines(QStringLiteral("source/dl.csv"),
                                         {QStringLiteral("\"公報番号\",\"公開日\",\"出願人\""),
                                          QStringLiteral("\"特開平10-1\",\"平成10年1月1日\",\"株式会社青葉光学\""),
                                          QStringLiteral("\"特開平11-2\",\"平成11年1月1日\",\"緑川化成\""),
                                          QStringLiteral("\"特開平11-3\",\"平成11年2月1日\",\"緑川化成\"")});
    }

    // QZAB2 is shown first, as it is when the menu is reached from it. The cast gives null if the
    // form is not a QZTOKEI1, and callers assert against that.
    QZTOKEI1* open()
    {
        ts.windows.show(QStringLiteral("QZAB2"));
        ts.windows.show(QStringLiteral("QZTOKEI1"));
        return qobject_cast<QZTOKEI1*>(ts.windows.form(QStringLiteral("QZTOKEI1")));
    }
    // A missing child is reported as a failure that names it, and the caller gets null back.
    template <class W> W* control(QWidget* w, const char* name)
    {
        auto* c = w->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }

    test::TempDir dir;
    test::TestSession ts;
};

} // namespace

TEST_F(QZTOKEI1Test, MenuShowsNoteAndButtons)
{
    QZTOKEI1* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(ts.windows.isVisible(QStringLiteral("QZAB2")));
    EXPECT_EQ(control<QPushButton>(w, "Command1")->text(), QStringLiteral("１．出願人，発行年別件数　　　"));
    EXPECT_FALSE(control<QPushButton>(w, "Command3")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "Command2")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "Command6")->isDefault());
    EXPECT_FALSE(control<QGroupBox>(w, "Frame1")->isVisible());
    const QString note = control<QPlainTextEdit>(w, "Text2")->toPlainText();
    const QStringList noteLines = note.split(QLatin1Char('\n'));
    // The note text ends with a newline, so splitting it gives seventeen parts, the last one
    // empty.
    ASSERT_EQ(noteLines.size(), 17); // sixteen lines, the last one ended too
    EXPECT_EQ(noteLines[0], QStringLiteral("■注意．"));
    EXPECT_EQ(noteLines[6], QStringLiteral(" "));
    EXPECT_EQ(noteLines[15], QStringLiteral("■ワード分析は，結果を画面表示します。"));
    EXPECT_EQ(noteLines[16], QString());

    // Help and the disabled buttons do nothing.
    control<QPushButton>(w, "Command4")->click();
    control<QPushButton>(w, "Command3")->click();
    // The only placeholder opening is QZAB2 from open(), which shows that neither Help nor the
    // disabled Command3 opened anything.
    EXPECT_EQ(ts.windows.placeholderOpenings(), QStringList{QStringLiteral("QZAB2")});
    EXPECT_FALSE(ts.programEnd.ended());
    // The screenshot is only saved for looking at by hand; nothing checks it.
    w->grab().save(QStringLiteral("/tmp/statistics-QZTOKEI1.png"));

    // A CSV download carries no marks to leave out.
    EXPECT_FALSE(control<QCheckBox>(w, "CheckBox1")->isEnabled());

    // The keyword analysis replaces the menu.
    control<QPushButton>(w, "Command6")->click();
    // value(1) is the opening that follows QZAB2.
    EXPECT_EQ(ts.windows.placeholderOpenings().value(1), QStringLiteral("QzpWebWDbun"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(QZTOKEI1Test, ReopenedKeywordAnalysisSkipsTheMenu)
{
    // With ReopenWordData at 1, open() goes straight on to the keyword analysis: the menu stays
    // hidden and QZAB2 stays visible.
    ts.state().ReopenWordData = 1;
    QZTOKEI1* w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ts.windows.isVisible(QStringLiteral("QZAB2")));
    EXPECT_EQ(ts.windows.placeholderOpenings().value(1), QStringLiteral("QzpWebWDbun"));
}

TEST_F(QZTOKEI1Test, ClosingOrAbortEndsTheProgram)
{
    // Each way of ending gets its own session, so the first ending cannot carry over to the
    // second. In both cases no dialog is shown.
    for (const char* how : {"close", "Command5"}) {
        SCOPED_TRACE(how);
        test::TestSession session;
        statistics::ui::registerWindows(session.windows);
        session.windows.show(QStringLiteral("QZTOKEI1"));
        auto* w = session.windows.form(QStringLiteral("QZTOKEI1"));
        ASSERT_TRUE(w);
        if (QLatin1String(how) == QLatin1String("close")) w->close();
        else w->findChild<QPushButton*>(QStringLiteral("Command5"))->click();
        EXPECT_TRUE(session.programEnd.ended());
        EXPECT_TRUE(session.dialogs.transcript.empty());
    }
}

TEST_F(QZTOKEI1Test, ApplicantAnalysisRunsInTheMenu)
{
    QZTOKEI1* w = open();
    ASSERT_TRUE(w);
    control<QCheckBox>(w, "CheckBox1")->setChecked(true);
    // A full-width answer is refused and the questions start again on a cleared window.
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:１"), QStringLiteral("OK"), QStringLiteral("text:2"),
                      QStringLiteral("OK")});
    // The five answers are: OK to the note, the refused "１", OK to the note shown again, "2", and
    // a final OK. The note's title at transcript entries 0 and 2 confirms that the questions
    // started over.
    control<QPushButton>(w, "Command1")->click();
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    EXPECT_EQ(ts.state().PrintSelection, 2);
    EXPECT_EQ(ts.dialogs.transcript.size(), 5u);
    EXPECT_EQ(ts.dialogs.transcript[0].title, QStringLiteral("使用上の注意"));
    EXPECT_EQ(ts.dialogs.transcript[2].title, QStringLiteral("使用上の注意"));
    // surfaceLines holds what was drawn on the cleared window: the format heading, the one format
    // offered, a rule, and the number chosen.
    EXPECT_EQ(w->surfaceLines(), (QStringList{{},
                                              {},
                                              QStringLiteral("　分析処理のフォーマット"),
                                              {},
                                              QStringLiteral("　1. 横；公開年や発行年，縦；出願人"),
                                              QStringLiteral("-------------------------"),
                                              QStringLiteral("分析番号 ＝ 2")}));
    for (const char* hidden : {"Label1", "Command1", "Command2", "Command3", "Command5", "Command6"})
        EXPECT_FALSE(control<QWidget>(w, hidden)->isVisible()) << hidden;
    auto* frame = control<QGroupBox>(w, "Frame1");
    EXPECT_TRUE(frame->isVisible());
    // The file name box and the heading box are filled before any choice; the heading comes from
    // HeaderText.
    EXPECT_EQ(control<QLineEdit>(w, "Text5")->text(), QStringLiteral("SC260105.csv"));
    EXPECT_EQ(control<QLineEdit>(w, "Text3")->text(), QStringLiteral("架空の見出し"));
    EXPECT_EQ(w->applicantTable().applicantCount(), 2);
    w->grab().save(QStringLiteral("/tmp/statistics-QZTOKEI1-frame.png"));

    // By total, top 1 (which writes every line).
    control<QRadioButton>(w, "Option2")->click();
    control<QRadioButton>(w, "Option4")->click();
    auto* text4 = control<QLineEdit>(w, "Text4");
    EXPECT_TRUE(text4->isEnabled());
    text4->setText(QStringLiteral("１"));
    control<QLineEdit>(w, "Text3")->setText(QStringLiteral("出願人別"));
    control<QPushButton>(w, "Command7")->click();
    const QString path = ts.state().SourceFolder + QStringLiteral("SC260105.csv");
    EXPECT_EQ(w->lastTablePath(), path);
    QStringList lines = test::readLines(path);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("出願人別"));
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("緑川化成")));
    // Writing the table launches one program, with the table's path as its only argument.
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.launcher.launches[0].args, QStringList{path});

    // "全データ" greys the count but keeps its text, and writes every line.
    text4->setText(QStringLiteral("2"));
    control<QRadioButton>(w, "Option1")->click();
    control<QRadioButton>(w, "Option3")->click();
    EXPECT_FALSE(text4->isEnabled());
    EXPECT_EQ(text4->text(), QStringLiteral("2"));
    control<QPushButton>(w, "Command7")->click();
    lines = test::readLines(path);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("青葉光学")));
    EXPECT_FALSE(ts.programEnd.ended());

    control<QPushButton>(w, "Command8")->click();
    // Only Command8 ends the program here; both writes above left it running.
    EXPECT_TRUE(ts.programEnd.ended());
}

// A "ヘッダ=" setting longer than Qt's bound of a one-line box heads the applicant table whole.
TEST_F(QZTOKEI1Test, LongHeadingSettingHeadsTheTableWhole)
{
    // 40000 characters is above the default maxLength of 32767 for a QLineEdit. The box and the
    // file's first line are both compared at the full length.
    QString heading;
    while (heading.size() < 40000) heading += QStringLiteral("出願人別件数表");
    heading.truncate(40000);
    ts.state().HeaderText = heading;
    QZTOKEI1* w = open();
    ASSERT_TRUE(w);
    // The answers are OK to the note, format 1, and OK.
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:1"), QStringLiteral("OK")});
    control<QPushButton>(w, "Command1")->click();
    ASSERT_TRUE(control<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_EQ(control<QLineEdit>(w, "Text3")->text().size(), heading.size());
    control<QPushButton>(w, "Command7")->click();
    const QStringList lines = test::readLines(ts.state().SourceFolder + QStringLiteral("SC260105.csv"));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0].size(), heading.size());
    EXPECT_TRUE(lines[0] == heading);
}

TEST_F(QZTOKEI1Test, CancelledOrDatelessAnalysis)
{
    QZTOKEI1* w = open();
    ASSERT_TRUE(w);
    // A Cancel at the first dialog still leaves the window cleared, with the frame and menu
    // buttons hidden and Help and the note shown. PrintSelection stays at 1.
    ts.dialogs.queue(QStringLiteral("Cancel"));
    control<QPushButton>(w, "Command1")->click();
    EXPECT_FALSE(control<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_FALSE(control<QPushButton>(w, "Command1")->isVisible());
    EXPECT_TRUE(control<QPushButton>(w, "Command4")->isVisible());
    EXPECT_TRUE(control<QPlainTextEdit>(w, "Text2")->isVisible());
    EXPECT_EQ(ts.state().PrintSelection, 1);
    EXPECT_FALSE(ts.programEnd.ended());

    // A download without dates ends the program with the message.
    test::TestSession other;
    statistics::ui::registerWindows(other.windows);
    // The header has no date column.
    other.state().InputFileName =
        dir.writeLines(QStringLiteral("nodate.csv"), {QStringLiteral("\"公報番号\",\"出願人\"")});
    other.windows.show(QStringLiteral("QZTOKEI1"));
    auto* menu = other.windows.form(QStringLiteral("QZTOKEI1"));
    ASSERT_TRUE(menu);
    // The last OK dismisses the no-date message. The program then ends, and no table is launched.
    other.dialogs.queue({QStringLiteral("OK"), QStringLiteral("text:1"), QStringLiteral("OK"), QStringLiteral("OK")});
    menu->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(other.dialogs.messages().last(), statistics::kNoDateError);
    EXPECT_TRUE(other.programEnd.ended());
    EXPECT_TRUE(other.launcher.launches.empty());
}

TEST(QZTOKEI1HandOver, RunnerShowsTheMenuForCode51)
{
    test::RunnerFixture f;
    statistics::ui::registerWindows(f.ts.windows);
    f.batch(test::RunnerFixture::numbered(1));
    f.ts.state().OutputModeCode = QStringLiteral("51");
    f.run();
    // With output code 51 the runner shows QZTOKEI1 itself instead of QZAB2: nothing is recorded
    // as a placeholder opening and no output call is made.
    EXPECT_TRUE(f.ts.windows.placeholderOpenings().isEmpty());
    EXPECT_TRUE(f.ts.windows.isVisible(QStringLiteral("QZTOKEI1")));
    EXPECT_FALSE(f.ts.windows.isVisible(QStringLiteral("QZAB2")));
    EXPECT_FALSE(f.ts.programEnd.ended());
    EXPECT_TRUE(f.output.calls.isEmpty());

    // A batch has marks to leave out; it has no CSV download for the applicant analysis, which
    // says so and leaves the menu as it was.
    auto* menu = f.ts.windows.form(QStringLiteral("QZTOKEI1"));
    ASSERT_TRUE(menu);
    // Unlike the CSV download in the fixture, a batch leaves CheckBox1 enabled.
    EXPECT_TRUE(menu->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isEnabled());
    menu->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // The only dialog is the kChooseCsvDownload message, and both menu buttons stay visible
    // afterwards.
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList{statistics::kChooseCsvDownload});
    EXPECT_FALSE(f.ts.programEnd.ended());
    EXPECT_TRUE(menu->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible());
    EXPECT_TRUE(menu->findChild<QPushButton*>(QStringLiteral("Command6"))->isVisible());
}
