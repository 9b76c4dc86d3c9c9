/*
 * Drives the citation window PWCit through a test session. WindowFixture gives each test a temp
 * folder with data and program folders; open() puts text on the clipboard before showing the
 * window, and the tests show the window choosing number mode or full-text mode from it. A test
 * either analyses a saved citing page with Option1 and Command2, answering owner questions with
 * clicks, or works from numbers. It then checks controls, dialog messages, printer and chart ops,
 * and the settings file. Chart tests walk the drawn ops with test::walkChart, once on the window
 * and once on paper, against the same expectations.
 */
#include "citation/ui/PWCit.h"
#include "citation/ui/Register.h"
#include "shared/ServiceHosts.h"
#include "support/ChartSheets.h"
#include "support/CitingPageBuilder.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::citation;

namespace {

// A plain struct rather than a gtest fixture, so a test can build several, as the last test does
// on each loop pass.
struct WindowFixture {
    test::TempDir dir;
    test::TestSession ts;
    WindowFixture()
    {
        ui::registerWindows(ts.windows);
        // The silent-reply test checks that this folder holds no file after the window is closed.
        ts.state().DataFolder = dir.mkdir(QStringLiteral("data"));
        ts.state().ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        ts.state().VersionText = QStringLiteral("V8.342");
    }
    ui::PWCit* open(const QString& clipboard)
    {
        // The clipboard is set before the window is shown, since the mode and numbers it opens
        // with come from it.
        ts.clipboard.setText(clipboard);
        ts.windows.show(kCitationWindow);
        // Null when no window, or one of another class, is found; callers assert on it.
        return qobject_cast<ui::PWCit*>(ts.windows.find(kCitationWindow));
    }
    // The chart of a saved citing page whose owners raise no question.
    ui::PWCit* chart(const test::SavedPageSpec& spec)
    {
        ts.state().InputFileName = dir.writeLines(QStringLiteral("page.htm"), test::SavedCitingPage(spec));
        auto* w = open(QString());
        if (!w) return nullptr;
        // Option1 picks the saved page. The one queued answer is for the closing message, so a
        // page whose owners raised a question would fail the expectation below.
        control<QRadioButton>(w, "Option1")->click();
        ts.dialogs.queue(QStringLiteral("OK"));
        control<QPushButton>(w, "Command2")->click();
        EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("引例分析終わり")});
        return w;
    }
    // Static, so it can be called through the fixture or without one; a missing child records a
    // failure with its name and yields null.
    template <class W> static W* control(QWidget* w, const char* name)
    {
        auto* c = w->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

} // namespace

TEST(PWCitWindow, NumberModeFromTheClipboard)
{
    WindowFixture f;
    // Three numbers in mixed case and separators become "5123456 5234567 RE35123  合計 3件": the US
    // prefix is dropped, re is upper-cased and the count is appended. The report is named from the
    // first number, CT5123456.htm.
    auto* w = f.open(QStringLiteral("US5123456, us5234567 re35123"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Patent Web／Citation"));
    // Option3 and Option2 are both checked, so they belong to different exclusive groups.
    EXPECT_TRUE(f.control<QRadioButton>(w, "Option3")->isChecked());
    EXPECT_TRUE(f.control<QRadioButton>(w, "Option2")->isChecked());
    EXPECT_TRUE(f.control<QGroupBox>(w, "Frame5")->isVisible());
    EXPECT_EQ(f.control<QPlainTextEdit>(w, "Text6")->toPlainText(),
              QStringLiteral("5123456 5234567 RE35123  合計 3件"));
    EXPECT_EQ(f.control<QLineEdit>(w, "Text1")->text(), QStringLiteral("CT5123456.htm"));
    // Text4 is a read-only help text for number input.
    EXPECT_TRUE(f.control<QPlainTextEdit>(w, "Text4")->isReadOnly());
    EXPECT_TRUE(
        f.control<QPlainTextEdit>(w, "Text4")->toPlainText().startsWith(QStringLiteral("■ ご参考；番号入力の場合 ■")));

    auto* check2 = f.control<QCheckBox>(w, "Check2");
    // Checking Check2 disables these five controls; unchecking restores them and leaves Option2 as
    // it was.
    check2->click();
    for (const char* n : {"Option1", "Option2", "Check1", "Label1", "Text1"})
        EXPECT_FALSE(w->findChild<QWidget*>(QString::fromLatin1(n))->isEnabled()) << n;
    check2->click();
    EXPECT_TRUE(f.control<QLineEdit>(w, "Text1")->isEnabled());
    EXPECT_TRUE(f.control<QRadioButton>(w, "Option2")->isChecked());
    w->grab().save(f.dir.file(QStringLiteral("pwcit-number.png")));
    // With TOVRIN_KEEP_GRABS set, a copy also goes to /tmp, where it outlives the temp folder.
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS")) w->grab().save(QStringLiteral("/tmp/pwcit-number.png"));
}

TEST(PWCitWindow, FullTextModeNamesTheReportAfterThePage)
{
    WindowFixture f;
    f.ts.state().InputFileName = f.dir.writeLines(QStringLiteral("page.htm"), test::SavedCitingPage({}));
    // A 2001-letter clipboard opens the window in full-text mode; the report is then named after
    // the saved page, with its US prefix kept.
    auto* w = f.open(QString(2001, QLatin1Char('x')));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(f.control<QRadioButton>(w, "Option4")->isChecked());
    EXPECT_FALSE(f.control<QGroupBox>(w, "Frame5")->isVisible());
    EXPECT_EQ(f.control<QLineEdit>(w, "Text1")->text(), QStringLiteral("CTUS5123456.htm"));
}

TEST(PWCitWindow, QuestionAnsweredByClicksThenChartAndPrint)
{
    WindowFixture f;
    test::SavedPageSpec spec;
    // The first two owners differ only after "Sony", and the window asks whether they are the same
    // owner.
    spec.citing = {{"US6000001B1", "19990105", "Sony Corporation"},
                   {"US6000002B1", "20000105", "Sony Electronics Inc."},
                   {"US6000003B1", "20000105", "Hewlett-Packard Company"}};
    f.ts.state().InputFileName = f.dir.writeLines(QStringLiteral("page.htm"), test::SavedCitingPage(spec));
    auto* w = f.open(QString());
    ASSERT_NE(w, nullptr);
    f.control<QRadioButton>(w, "Option1")->click();
    // The analysis stops at the question and the click returns, leaving Command2 disabled until
    // the question is answered.
    f.control<QPushButton>(w, "Command2")->click();
    // The click returns with the question on screen.
    auto* frame2 = f.control<QGroupBox>(w, "Frame2");
    EXPECT_TRUE(frame2->isVisible());
    // Owner names are shown shortened and followed by a space, here "Sony Corporation" as "Sony
    // Corp. ".
    EXPECT_EQ(f.control<QLineEdit>(w, "Text2")->text(), QStringLiteral("Sony Corp. "));
    EXPECT_EQ(f.control<QLineEdit>(w, "Text3")->text(), QStringLiteral("Sony Electronics Inc. "));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral(" 2件目"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label4"))->text(),
              QStringLiteral("権利者として類似のものがあります。同じとするかどうか決めてください。"));
    EXPECT_FALSE(f.control<QPushButton>(w, "Command2")->isEnabled());
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS")) w->grab().save(QStringLiteral("/tmp/pwcit-question.png"));
    f.ts.dialogs.queue(QStringLiteral("OK"));
    // Command4 answers the question; the analysis then ends with its message and draws the chart,
    // and the window stays open.
    f.control<QPushButton>(w, "Command4")->click();
    EXPECT_FALSE(frame2->isVisible());
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList{QStringLiteral("引例分析終わり")});
    EXPECT_FALSE(f.ts.programEnd.ended());
    auto* print = f.control<QPushButton>(w, "Command1");
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(f.control<QPlainTextEdit>(w, "Text4")->isVisible());
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS")) w->grab().save(QStringLiteral("/tmp/pwcit-chart.png"));

    // Printing keeps the window and its Print button; the last printer op ends the job.
    print->click();
    const QStringList printed = f.ts.printedTexts();
    EXPECT_TRUE(printed.contains(QStringLiteral("引用特許分析")));
    EXPECT_TRUE(printed.contains(QStringLiteral("US6000001")));
    EXPECT_TRUE(print->isVisible());
    EXPECT_EQ(f.ts.printer.ops().back().kind, platform::PrintOp::Kind::End);

    // Only closing the window ends the program.
    w->close();
    EXPECT_TRUE(f.ts.programEnd.ended());
}

TEST(PWCitWindow, CancelEndsTheProgram)
{
    WindowFixture f;
    auto* w = f.open(QStringLiteral("5123456"));
    ASSERT_NE(w, nullptr);
    // Command3 ends the program.
    f.control<QPushButton>(w, "Command3")->click();
    EXPECT_TRUE(f.ts.programEnd.ended());
}

TEST(PWCitWindow, ClosingDuringASilentReplyEndsTheProgramAtOnce)
{
    WindowFixture f;
    // The loopback server takes every request and never answers; the host map sends the patent web
    // host to it.
    test::LoopbackServer server;
    test::LoopbackServer::Reply silent;
    silent.silent = true;
    server.onAny(silent);
    f.ts.http.hostMap().insert(shared::patentWebHost(), server.hostPort());
    auto* w = f.open(QStringLiteral("5123456"));
    ASSERT_NE(w, nullptr);
    // The 150 s timeout lies far past the test's bound, so only the close at 300 ms can end the
    // wait.
    w->setTimeoutMs(150000);
    QTimer::singleShot(300, w, [w] { w->close(); });
    QElapsedTimer clock;
    clock.start();
    f.control<QPushButton>(w, "Command2")->click();
    EXPECT_LT(clock.elapsed(), 100000); // closing ended the wait, not the request's 150 s
    EXPECT_TRUE(f.ts.programEnd.ended());
    // One request went out, no dialog was shown and no file was left in the data folder.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(f.ts.dialogs.transcript.empty());
    EXPECT_TRUE(QDir(f.ts.state().DataFolder).entryList(QDir::Files).isEmpty());
}

TEST(PWCitWindow, NumberModeShowsTheTargetBoxAlsoWhenOpenedWithoutNumbers)
{
    WindowFixture f;
    // With no clipboard text the window opens in full-text mode; choosing Option3 still shows the
    // number box Frame5, empty, and Option4 hides it again.
    auto* w = f.open(QString());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(f.control<QRadioButton>(w, "Option4")->isChecked());
    EXPECT_FALSE(f.control<QGroupBox>(w, "Frame5")->isVisible());
    f.control<QRadioButton>(w, "Option3")->click();
    EXPECT_TRUE(f.control<QGroupBox>(w, "Frame5")->isVisible());
    EXPECT_TRUE(f.control<QPlainTextEdit>(w, "Text6")->toPlainText().isEmpty());
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS")) w->grab().save(QStringLiteral("/tmp/pwcit-no-numbers.png"));
    f.control<QRadioButton>(w, "Option4")->click();
    EXPECT_FALSE(f.control<QGroupBox>(w, "Frame5")->isVisible());
}

TEST(PWCitWindow, PrintedChartNumbersFitTheirColumns)
{
    WindowFixture f;
    test::SavedPageSpec spec;
    // Twelve owners, each citing twice: once with a number like US20010000003A1 (for i = 3, seven
    // digits padded with zeros) and once with one like US6000003B1.
    const QStringList owners =
        QStringLiteral("Alpha Bravo Charlie Delta Echo Foxtrot Golf Hotel India Juliett Kilo Lima")
            .split(QLatin1Char(' '));
    for (int i = 0; i < 12; ++i) {
        spec.citing.push_back({QStringLiteral("US2001%1A1").arg(i, 7, 10, QLatin1Char('0')), "20010105",
                               owners[i] + QStringLiteral(" Inc.")});
        spec.citing.push_back(
            {QStringLiteral("US%1B1").arg(6000000 + i), "20010105", owners[i] + QStringLiteral(" Inc.")});
    }
    auto* w = f.chart(spec);
    ASSERT_NE(w, nullptr);
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS")) w->grab().save(QStringLiteral("/tmp/pwcit-chart-long.png"));
    // Only text ops in a font of 8 or less with y below kChartBase are checked; 24 are expected,
    // one per citing number.
    f.control<QPushButton>(w, "Command1")->click();
    int numbers = 0;
    for (const auto& op : f.ts.printer.ops()) {
        if (op.kind != platform::PrintOp::Kind::Text || op.font.size > 8 || op.y >= kChartBase) continue;
        ++numbers;
        SCOPED_TRACE(op.text.toStdString());
        // The right edge of the column an op starts in: with x at 2.5 columns, floor gives 2 and
        // the edge lies at 3 columns. The measured text must end before it.
        const double columnRight = kChartColumn * (std::floor(op.x / kChartColumn) + 1);
        EXPECT_LT(op.x + ChartTextWidth(op.text, op.font.size), columnRight);
    }
    EXPECT_EQ(numbers, 24);
}

// A target cited 120 times over eighteen years, 100 of them by one owner: 400 mm of year bands,
// more than three frames' worth.
TEST(PWCitWindow, AChartOfEighteenYearsGoesOnOverSheetsOnTheWindowAndOnPaper)
{
    WindowFixture f;
    test::SavedPageSpec spec;
    QStringList numbers, years;
    QHash<QString, QString> yearOf;
    const QString owners[] = {QStringLiteral("Acme Widget Inc."), QStringLiteral("Zenith Optics Ltd."),
                              QStringLiteral("Kobold Motors GmbH")};
    // cite numbers each patent from the running count, so all 120 are distinct, and it records the
    // year for the band check.
    auto cite = [&](int year, const QString& owner) {
        const QString number = QStringLiteral("US%1").arg(6000000 + numbers.size());
        spec.citing.push_back({number + QStringLiteral("B1"), QString::number(year) + QStringLiteral("0105"), owner});
        numbers << number;
        yearOf[number] = QString::number(year);
    };
    for (int j = 0; j < 18; ++j) {
        // The expected year labels begin with a space.
        years << QStringLiteral(" %1").arg(1990 + j);
        // Owner 0 cites six times a year for 1990 to 1999 and five times a year for 2000 to 2007:
        // 60 + 40 = 100.
        for (int k = 0; k < (j < 10 ? 6 : 5); ++k) cite(1990 + j, owners[0]);
    }
    // Twenty more from owners 1 and 2 in turn, with years spread by k*7 mod 18: k = 0, 1, 2, 3
    // give 1990, 1997, 2004, 1993.
    for (int k = 0; k < 20; ++k) cite(1990 + (k * 7) % 18, owners[1 + k % 2]);
    ASSERT_EQ(numbers.size(), 120);
    auto* w = f.chart(spec);
    ASSERT_NE(w, nullptr);
    numbers.sort();
    // A walk must show no faults, the year labels in order, every number exactly once in any
    // order, and each number in a band whose text holds its year.
    auto checkWalk = [&](const test::ChartWalk& walk) {
        EXPECT_EQ(walk.faults, QStringList());
        EXPECT_EQ(walk.years, years);
        QStringList drawn = walk.numbers;
        drawn.sort();
        EXPECT_EQ(drawn, numbers);
        for (qsizetype i = 0; i < walk.numbers.size(); ++i)
            EXPECT_TRUE(walk.bandOf[i].contains(yearOf.value(walk.numbers[i]))) << walk.numbers[i].toStdString();
    };
    const test::ChartWalk shown = test::walkChart(w->chartOps());
    checkWalk(shown);
    // The bands take four sheets.
    EXPECT_EQ(shown.sheets, 4);

    // The window opens at the first sheet, at the foot of the view; scrolling up reaches every band,
    // each drawn inside its sheet's frame.
    QScrollArea* area = w->chartArea();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isVisible());
    QScrollBar* bar = area->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // The view starts scrolled to its maximum, the foot, where the first sheet lies.
    EXPECT_EQ(bar->value(), bar->maximum());
    const int viewHeight = area->viewport()->height();
    std::map<int, std::pair<double, double>> frames; // sheet: frame top and base in the view
    for (const ChartOp& op : w->chartOps()) {
        // Frame lines start at x 15: the vertical one from kChartBottom to kChartTop gives a
        // sheet's top in the view, the horizontal one at kChartBase gives its base.
        if (op.kind != ChartOp::Kind::Line || op.x1 != 15) continue;
        if (op.y1 == kChartBottom && op.y2 == kChartTop) frames[op.sheet].first = w->chartPlace(op).top();
        if (op.y1 == kChartBase && op.y2 == kChartBase) frames[op.sheet].second = w->chartPlace(op).top();
    }
    auto visible = [&](const QRectF& r) { return r.top() >= bar->value() && r.bottom() <= bar->value() + viewHeight; };
    for (const ChartOp& op : w->chartOps()) {
        // The ops kept are the texts of the first column, the year labels.
        if (op.kind == ChartOp::Kind::Line || op.x1 >= kChartColumn) continue; // the year labels
        const QRectF place = w->chartPlace(op);
        SCOPED_TRACE(op.text.toStdString());
        EXPECT_GE(place.top(), frames[op.sheet].first);
        EXPECT_LE(place.bottom(), frames[op.sheet].second);
        // ensureVisible scrolls just enough to bring the label into view, with a margin of its own
        // height.
        area->ensureVisible(int(place.center().x()), int(place.center().y()), 0, int(place.height()));
        EXPECT_TRUE(visible(place)) << place.top() << " in " << bar->value() << "+" << viewHeight;
    }
    // Years run upward: the first sheet's frame stands lowest in the view.
    for (int sheet = 2; sheet <= shown.sheets; ++sheet) EXPECT_LT(frames[sheet].second, frames[sheet - 1].first);
    bar->setValue(bar->maximum());
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS")) w->grab().save(QStringLiteral("/tmp/pwcit-sheets-first.png"));
    bar->setValue(0);
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS")) w->grab().save(QStringLiteral("/tmp/pwcit-sheets-last.png"));

    // "Print" prints every sheet, a page each.
    f.control<QPushButton>(w, "Command1")->click();
    const auto& printed = f.ts.printer.ops();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back().kind, platform::PrintOp::Kind::End);
    // Four sheets, the last printed on page 4.
    EXPECT_EQ(printed.back().page, 4);
    // The printer ops are turned back into chart ops, so the paper gets the same walk.
    const test::ChartWalk paper = test::walkChart(test::chartOpsOfPrint(printed));
    checkWalk(paper);
    EXPECT_EQ(paper.sheets, 4);
}

// A data folder with a letter Shift-JIS lacks: opening shows one message naming it, the settings
// file stays byte for byte, and the session keeps the folder.
TEST(PWCitWindow, ADataFolderOutsideShiftJisIsNotWrittenToTheSettings)
{
    WindowFixture f;
    const QString settings = f.dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                                              {QStringLiteral("[QZsrk.INF]"), QStringLiteral("データフォルダ=/old")});
    const QByteArray before = test::readAll(settings);
    f.ts.state().DataFolder = f.dir.mkdir(QStringLiteral("Müller"));
    f.ts.dialogs.queue(QStringLiteral("OK"));
    auto* w = f.open(QStringLiteral("5123456"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(f.ts.dialogs.messages(),
              QStringList{QStringLiteral("このパスはShift-JISで保存できません: ") + f.ts.state().DataFolder});
    EXPECT_EQ(test::readAll(settings), before);
    EXPECT_TRUE(f.ts.state().DataFolder.endsWith(QStringLiteral("Müller")));
}

// A settings file a Linux editor wrote (UTF-8, LF) may hold a folder with a letter Shift-JIS lacks:
// the run on that folder writes its line back as it stands, in UTF-8, and says nothing; another
// such folder is refused as ever, the file left as it is.
TEST(PWCitWindow, TheDataFolderTheSettingsHoldIsKeptUnsaid)
{
    using namespace test::forms;
    // The first written form must be the UTF-8 editor form described above; the assert stops the
    // test otherwise.
    const WrittenTextForm editor = writtenTextForms().front();
    ASSERT_EQ(editor.set, WrittenSet::Utf8);
    // false runs on the folder the file holds, true on another one; each pass builds its own
    // fixture.
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "another folder" : "the folder held");
        WindowFixture f;
        const QString held = f.dir.mkdir(QStringLiteral("𡈽井"));
        const QStringList lines{QStringLiteral("[QZsrk.INF]"), QStringLiteral("データフォルダ=") + held,
                                QStringLiteral("ヘッダ=𡈽井の出願動向")};
        const QString settings = f.dir.write(QStringLiteral("prog/QZsrk.INF"), writtenText(editor, lines));
        const QByteArray before = test::readAll(settings);
        f.ts.state().DataFolder = moved ? f.dir.mkdir(QStringLiteral("𠮷野")) : held;
        // Only the refused folder raises a message, so only then is an answer queued.
        if (moved) f.ts.dialogs.queue(QStringLiteral("OK"));
        ASSERT_NE(f.open(QStringLiteral("5123456")), nullptr);
        EXPECT_EQ(f.ts.dialogs.messages(),
                  moved ? QStringList{QStringLiteral("このパスはShift-JISで保存できません: ") + f.ts.state().DataFolder}
                        : QStringList{});
        // When the held folder is rewritten, the file keeps UTF-8 and its lines but ends them with
        // CRLF; when a folder is refused, the file is left as it was read.
        EXPECT_EQ(test::readAll(settings), moved ? before : writtenText({editor.name, editor.set, "\r\n"}, lines));
    }
}
