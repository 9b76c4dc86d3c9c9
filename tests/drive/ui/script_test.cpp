/*
 * Tests ScriptRunner, which reads a line-based script and drives registered Form windows with it,
 * writing a JSON-lines log and a state file. Each test builds a runner from Options and registers
 * form factories on runtime().registry. It then calls run() and checks the result, the error()
 * text, the log, or fields the forms record. The test forms are small Forms whose buttons call
 * session().io services (dialogs, windows, events, programEnd), so a script can queue answers and
 * react to windows shown inside a click. parse() is tested on its own: the whole script is checked
 * and its paths are resolved before any line runs.
 */
#include "ScriptRunner.h"
#include "platform/Dialogs.h"
#include "support/TempDir.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QShortcut>
#include <QMouseEvent>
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
    // The button handler asks a yes/no question through session().io.dialogs. Under the runner,
    // the reply must be queued by an earlier "answer" line, or the run fails with the prompt text.
    // On yes it writes "yes" to Text1 and ends the program with "done", which the first test's
    // expect-end line depends on.
    explicit AskingForm(Session& s) : Form(s, QStringLiteral("Asking"))
    {
        // The first argument to make is the object name the script uses, as in Asking.Command1.
        auto* b = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("ＯＫ"));
        auto* t = make<QLineEdit>(QStringLiteral("Text1"));
        connect(b, &QPushButton::clicked, this, [this, t] {
            const bool yes =
                session().io.dialogs.askYesNo(QStringLiteral("件数は妥当ですか？"), QStringLiteral("確認"));
            t->setText(yes ? QStringLiteral("yes") : QStringLiteral("no"));
            // programEnd.end is reached only on a yes answer, and its string is what the log
            // records as {"end":"done"}.
            if (yes) session().io.programEnd.end(QStringLiteral("done"));
        });
    }
};

// Splits on '\n' only, so a trailing newline would give a final empty entry.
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
    // "answer Yes" comes before the click because the question is asked inside the click handler
    // and takes the queued reply. Values with spaces are quoted so that each stays one argument.
    // The program folder points into the temporary folder.
    const QString script =
        QStringLiteral("program-folder %1\nstate HeaderText \"A B\"\nstate PatWebReply \"YES T-81x\"\n"
                       "state InputFileName http://h/x?password=k-9\nopen Asking\nanswer Yes\n"
                       "click Asking.Command1\ndump Asking.Text1\nopen ZZPLACE\nexpect-end\n")
            .arg(dir.file(QStringLiteral("prog")));
    // The second argument names the script in error locations, such as "s:2" in the next test.
    ASSERT_TRUE(runner.run(script.split(QLatin1Char('\n')), QStringLiteral("t"))) << runner.error().toStdString();
    const QString log = QString::fromUtf8(test::readAll(o.logPath));
    EXPECT_TRUE(log.contains(QStringLiteral("\"dialog\":\"msgbox\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("件数は妥当ですか？")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"text\":\"yes\"")));
    // ZZPLACE has no registered factory, so opening it is logged as a placeholder window rather
    // than failing.
    EXPECT_TRUE(log.contains(QStringLiteral("{\"event\":\"open\",\"placeholder\":true,\"window\":\"ZZPLACE\"}")));
    // expect-end passes here only because the yes answer made the click call
    // programEnd.end("done").
    EXPECT_TRUE(log.contains(QStringLiteral("{\"end\":\"done\"}")));
    const auto state = QJsonDocument::fromJson(test::readAll(o.statePath)).object();
    // The quoted value comes back without its quotes and with its inner space kept.
    EXPECT_EQ(state.value(QStringLiteral("HeaderText")).toString(), QStringLiteral("A B"));
    // No secret in the state file: the login reply's ticket and a password in an address are masked.
    EXPECT_EQ(state.value(QStringLiteral("PatWebReply")).toString(), QStringLiteral("YES ***"));
    EXPECT_EQ(state.value(QStringLiteral("InputFileName")).toString(), QStringLiteral("http://h/x?password=***"));
}

// Three separate runs fail: a question with no queued answer, a click on a control the placeholder
// window lacks, and expect-end when nothing ended the program.
TEST(Drive, FailsOnUnansweredPromptAndUnknownControl)
{
    {
        ScriptRunner runner({});
        runner.runtime().registry.registerForm(QStringLiteral("Asking"), [](Session& s) { return new AskingForm(s); });
        // No answer line comes before the click, so the question has no reply.
        EXPECT_FALSE(runner.run(lines("open Asking\nclick Asking.Command1"), QStringLiteral("s")));
        EXPECT_TRUE(runner.error().contains(QStringLiteral("件数は妥当ですか？"))) << runner.error().toStdString();
        // The location is the script name and the 1-based line number of the click, the line being
        // run when the question went unanswered.
        EXPECT_TRUE(runner.error().contains(QStringLiteral("s:2"))) << runner.error().toStdString();
    }
    {
        ScriptRunner runner({});
        EXPECT_FALSE(runner.run(lines("open ZZPLACE\nclick ZZPLACE.Command99"), QStringLiteral("s")));
        EXPECT_TRUE(runner.error().contains(QStringLiteral("unknown control"))) << runner.error().toStdString();
    }
    {
        ScriptRunner runner({});
        // Opening a placeholder never calls programEnd, so expect-end has nothing to match.
        EXPECT_FALSE(runner.run(lines("open ZZPLACE\nexpect-end"), QStringLiteral("s")));
    }
}

TEST(Drive, SplitsQuotedArguments)
{
    // Runs of spaces yield no empty arguments, and quotes group words into one argument without
    // the quote marks.
    EXPECT_EQ(
        ScriptRunner::splitCommand(QStringLiteral("set W.Text1 \"a b\"  c")),
        (QStringList{QStringLiteral("set"), QStringLiteral("W.Text1"), QStringLiteral("a b"), QStringLiteral("c")}));
    // An empty quoted pair still yields one argument; a null QString compares equal to an empty
    // one here.
    EXPECT_EQ(ScriptRunner::splitCommand(QStringLiteral("clipboard \"\"")),
              (QStringList{QStringLiteral("clipboard"), QString()}));
}

namespace {
// A job window: "開始" runs five steps, pumping events between them; "中止" asks and stops it.
// Step 3 shows the window "Login" and waits until it is hidden again.
class JobForm : public shared::ui::Form {
public:
    // Start runs up to five steps. Before each step it writes "i/5" to Label1, and after each step
    // it pumps events, so on-text watchers and a stop request can act between steps. At step 3 it
    // shows Login and pumps until Login is hidden, which only an on-show batch can do during the
    // click. Text1 gets i - 1 after the loop. For example, if stop is confirmed during step 4,
    // then i becomes 5, the loop test fails, and the text reads "stopped after 4".
    explicit JobForm(Session& s) : Form(s, QStringLiteral("Job"))
    {
        auto* start = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("開始"));
        auto* stop = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("中止"));
        auto* progress = make<QLabel>(QStringLiteral("Label1"));
        auto* done = make<QLineEdit>(QStringLiteral("Text1"));
        connect(stop, &QPushButton::clicked, this, [this] {
            // m_stop changes only on a yes answer; the start loop reads it before each step.
            if (session().io.dialogs.askYesNo(QStringLiteral("中止しますか？"), QStringLiteral("確認"))) m_stop = true;
        });
        connect(start, &QPushButton::clicked, this, [this, progress, done] {
            // i lives outside the loop so that its value after exit counts the steps begun.
            int i = 1;
            for (; i <= 5 && !m_stop; ++i) {
                progress->setText(QStringLiteral("%1/5").arg(i));
                if (i == 3) {
                    auto& windows = session().io.windows;
                    windows.show(QStringLiteral("Login"));
                    while (windows.isVisible(QStringLiteral("Login"))) session().io.events.pump();
                }
                session().io.events.pump();
            }
            done->setText(QStringLiteral("stopped after %1").arg(i - 1));
        });
    }

private:
    bool m_stop = false;
};

class LoginForm : public shared::ui::Form {
public:
    // OK counts the login, keeps Text1's text and hides Login, which releases JobForm's wait at
    // step 3.
    explicit LoginForm(Session& s) : Form(s, QStringLiteral("Login"))
    {
        auto* ok = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("OK"));
        auto* id = make<QLineEdit>(QStringLiteral("Text1"));
        connect(ok, &QPushButton::clicked, this, [this, id] {
            ++logins;
            lastId = id->text();
            session().io.windows.hide(QStringLiteral("Login"));
        });
    }
    // Both fields are static, so they are shared by every instance and every test. Tests reset
    // logins before use; lastId is overwritten on each OK.
    static inline int logins = 0;
    static inline QString lastId;
};

// Records the mouse press and release it is given.
class DragArea : public QWidget {
public:
    // Stores positions in the widget's own coordinates.
    explicit DragArea(QWidget* parent) : QWidget(parent) {}
    QPoint pressed, released;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override { pressed = e->position().toPoint(); }
    // Counts only move events with the left button held, which shows the runner sent a pressed
    // drag rather than bare press and release.
    void mouseMoveEvent(QMouseEvent* e) override { moves += (e->buttons() & Qt::LeftButton) ? 1 : 0; }
    void mouseReleaseEvent(QMouseEvent* e) override { released = e->position().toPoint(); }
};

class DragForm : public shared::ui::Form {
public:
    // The 100×100 area at the origin keeps the drag points (30,40) and (10,10) inside the control.
    explicit DragForm(Session& s) : Form(s, QStringLiteral("Drag"))
    {
        area = make<DragArea>(QStringLiteral("Picture1"));
        area->setGeometry(0, 0, 100, 100);
    }
    DragArea* area;
};

// Both forms are registered because JobForm shows Login by name during its start click.
void registerJobForms(ScriptRunner& runner)
{
    auto& r = runner.runtime().registry;
    r.registerForm(QStringLiteral("Job"), [](Session& s) { return new JobForm(s); });
    r.registerForm(QStringLiteral("Login"), [](Session& s) { return new LoginForm(s); });
}
} // namespace

TEST(Drive, OnTextActsWhileAJobRunsAndOnShowFillsAWaitingWindow)
{
    // Reset because the counter is static and shared with other tests.
    LoginForm::logins = 0;
    test::TempDir dir;
    ScriptRunner::Options o;
    o.logPath = dir.file(QStringLiteral("log.jsonl"));
    ScriptRunner runner(o);
    registerJobForms(runner);
    // When Login shows at step 3, the on-show batch types into Text1 and clicks OK, giving one
    // login. When Label1 reads "4/5", the watcher clicks stop, and the queued Yes is taken by its
    // question, since start asks nothing.
    const char* script = "open Job\n"
                         "on-show Login set Login.Text1 alice\n"
                         "on-show Login click Login.Command1\n"
                         "on-text Job.Label1 4/5 click Job.Command2\n"
                         "answer Yes\n"
                         "click Job.Command1\n"
                         "dump Job.Text1\n";
    ASSERT_TRUE(runner.run(lines(script), QStringLiteral("t"))) << runner.error().toStdString();
    EXPECT_EQ(LoginForm::logins, 1);
    EXPECT_EQ(LoginForm::lastId, QStringLiteral("alice"));
    const QString log = QString::fromUtf8(test::readAll(o.logPath));
    EXPECT_TRUE(log.contains(QStringLiteral("中止しますか？")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"text\":\"stopped after 4\""))) << log.toStdString();
}

TEST(Drive, OnShowBatchesGoToSuccessiveShowingsAndUnusedWatchersFail)
{
    LoginForm::logins = 0;
    {
        ScriptRunner runner({});
        registerJobForms(runner);
        // Two showings of Login: the first batch types "a", the second "b".
        const char* script = "on-show Login set Login.Text1 a\n"
                             "on-show Login click Login.Command1\n"
                             "on-show Login next\n"
                             "on-show Login set Login.Text1 b\n"
                             "on-show Login click Login.Command1\n"
                             "open Login\n"
                             "open Login\n";
        ASSERT_TRUE(runner.run(lines(script), QStringLiteral("t"))) << runner.error().toStdString();
        EXPECT_EQ(LoginForm::logins, 2);
        EXPECT_EQ(LoginForm::lastId, QStringLiteral("b"));
    }
    {
        ScriptRunner runner({});
        registerJobForms(runner);
        // Start is never clicked, and the loop only ever writes up to "5/5", so the "9/5" watcher
        // never fires and the run fails with "never ran".
        EXPECT_FALSE(runner.run(lines("open Job\non-text Job.Label1 9/5 click Job.Command2"), QStringLiteral("s")));
        EXPECT_TRUE(runner.error().contains(QStringLiteral("never ran"))) << runner.error().toStdString();
    }
    {
        ScriptRunner runner({});
        registerJobForms(runner);
        // The batch is accepted when parsed; the missing control is reported when Login is shown
        // and the batch runs.
        EXPECT_FALSE(runner.run(lines("on-show Login click Login.Command99\nopen Login"), QStringLiteral("s")));
        EXPECT_TRUE(runner.error().contains(QStringLiteral("unknown control"))) << runner.error().toStdString();
    }
}

TEST(Drive, DragPressesMovesAndReleasesInControlPixels)
{
    ScriptRunner runner({});
    DragForm* form = nullptr;
    // The factory captures form by reference so the test can reach the instance the runner
    // creates.
    runner.runtime().registry.registerForm(QStringLiteral("Drag"),
                                           [&form](Session& s) { return form = new DragForm(s); });
    // drag takes a control and two points in its own pixels: press at the first point, move, then
    // release at the second.
    ASSERT_TRUE(runner.run(lines("open Drag\ndrag Drag.Picture1 30 40 10 10"), QStringLiteral("t")))
        << runner.error().toStdString();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->area->pressed, QPoint(30, 40));
    EXPECT_EQ(form->area->released, QPoint(10, 10));
    EXPECT_GT(form->area->moves, 0);
    ScriptRunner bad({});
    bad.runtime().registry.registerForm(QStringLiteral("Drag"), [](Session& s) { return new DragForm(s); });
    // A coordinate that is not a number makes the run fail.
    EXPECT_FALSE(bad.run(lines("open Drag\ndrag Drag.Picture1 1 2 x 4"), QStringLiteral("t")));
}

namespace {
// A window with a default button, a cancel button that Escape presses, a text box, and a frame
// that takes dropped files (its label does not).
class KeysForm : public shared::ui::Form {
public:
    // OK is the default button, and a QShortcut ties Escape to cancel's click. Frame1 sits at
    // (0,40) and accepts drops. Label1 is a child of the frame, so a drop aimed at it can reach
    // the frame beneath. Label2 lies below the frame, at (0,100), with nothing under it that takes
    // drops.
    explicit KeysForm(Session& s) : Form(s, QStringLiteral("Keys"))
    {
        auto* ok = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("OK"));
        ok->setDefault(true);
        auto* cancel = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("キャンセル"));
        make<QLineEdit>(QStringLiteral("Text1"));
        connect(ok, &QPushButton::clicked, this, [this] { pressed << QStringLiteral("ok"); });
        connect(cancel, &QPushButton::clicked, this, [this] { pressed << QStringLiteral("cancel"); });
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, cancel, &QPushButton::click);
        frame = make<DropFrame>(QStringLiteral("Frame1"));
        frame->setGeometry(0, 40, 100, 50);
        // Created with the frame as parent instead of through make; setObjectName gives it the
        // name the script uses, Keys.Label1.
        auto* label = new QLabel(QStringLiteral("ここへ"), frame);
        label->setObjectName(QStringLiteral("Label1"));
        make<QLabel>(QStringLiteral("Label2"), QStringLiteral("外"))->setGeometry(0, 100, 50, 20);
    }
    class DropFrame : public QFrame {
    public:
        // Without setAcceptDrops the frame receives no drag-enter or drop events.
        explicit DropFrame(QWidget* parent = nullptr) : QFrame(parent) { setAcceptDrops(true); }
        QList<QUrl> dropped;

    protected:
        // The enter event must be accepted for the drop event to follow.
        void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
        void dropEvent(QDropEvent* e) override { dropped = e->mimeData()->urls(); }
    };
    // Button clicks in order, so the test can compare whole sequences.
    QStringList pressed;
    DropFrame* frame = nullptr;
};
} // namespace

TEST(Drive, KeysGoToTheWindowsCancelAndDefaultButtons)
{
    ScriptRunner runner({});
    KeysForm* form = nullptr;
    runner.runtime().registry.registerForm(QStringLiteral("Keys"),
                                           [&form](Session& s) { return form = new KeysForm(s); });
    // Return and Escape on the window press OK and cancel. The same keys on Text1 do the same, so
    // the list reads ok, cancel, ok, cancel.
    ASSERT_TRUE(
        runner.run(lines("open Keys\nkey Keys Return\nkey Keys Escape\nkey Keys.Text1 Return\nkey Keys.Text1 Escape"),
                   QStringLiteral("t")))
        << runner.error().toStdString();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->pressed, (QStringList{QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("ok"),
                                          QStringLiteral("cancel")}));
    // A named control takes the focus first: Enter on a button presses that button, not the
    // default one; on a box, the default button.
    ASSERT_TRUE(runner.run(lines("key Keys.Command2 Return"), QStringLiteral("t")));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Command2")), form->focusWidget());
    // Return on the focused Command2 clicked it, making the fifth entry.
    EXPECT_EQ(form->pressed.size(), 5);
    EXPECT_EQ(form->pressed.last(), QStringLiteral("cancel"));
    // The window's Enter goes where the focus is.
    ASSERT_TRUE(runner.run(lines("key Keys Return"), QStringLiteral("t")));
    // The focus is still on Command2 from the previous run, so this is the sixth entry, again
    // cancel.
    EXPECT_EQ(form->pressed.last(), QStringLiteral("cancel"));
    // Naming Text1 moves the focus there, so Return reaches the default OK as the seventh entry.
    ASSERT_TRUE(runner.run(lines("key Keys.Text1 Return"), QStringLiteral("t")));
    EXPECT_EQ(form->pressed.size(), 7);
    EXPECT_EQ(form->pressed.last(), QStringLiteral("ok"));
    // A hidden default button takes no Enter; a hidden control takes no focus.
    form->findChild<QPushButton*>(QStringLiteral("Command1"))->hide();
    // The focus is on Text1 and the default button is hidden, so nothing is pressed and the count
    // stays 7.
    ASSERT_TRUE(runner.run(lines("key Keys Return"), QStringLiteral("t")));
    EXPECT_EQ(form->pressed.size(), 7);
    // A hidden control cannot take the focus, so the line fails and no click happens.
    EXPECT_FALSE(runner.run(lines("key Keys.Command1 Return"), QStringLiteral("t")));
    EXPECT_TRUE(runner.error().contains(QStringLiteral("cannot take the focus"))) << runner.error().toStdString();
    EXPECT_EQ(form->pressed.size(), 7);
}

TEST(Drive, DropsFilesOnTheControlOrThePartUnderItThatTakesThem)
{
    test::TempDir dir;
    const QString file = dir.write(QStringLiteral("a.txt"), "a");
    ScriptRunner::Options o;
    o.startFolder = dir.path();
    ScriptRunner runner(o);
    KeysForm* form = nullptr;
    runner.runtime().registry.registerForm(QStringLiteral("Keys"),
                                           [&form](Session& s) { return form = new KeysForm(s); });
    // a.txt is resolved against startFolder. Label1 does not take drops, so the drop reaches
    // Frame1 beneath it, which records the file as a local-file URL.
    ASSERT_TRUE(runner.run(lines("open Keys\ndrop Keys.Label1 a.txt"), QStringLiteral("t")))
        << runner.error().toStdString();
    EXPECT_EQ(form->frame->dropped, QList<QUrl>{QUrl::fromLocalFile(file)});
    // Label2 has no drop-taking control under it, b.txt was never written, and a drop with no file
    // is a usage error.
    const struct {
        const char* line;
        const char* error;
    } refused[] = {{"drop Keys.Label2 a.txt", "control takes no drop"},
                   {"drop Keys.Frame1 b.txt", "no such file: "},
                   {"drop Keys.Frame1", "usage: drop W.CONTROL FILE…"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(runner.run(lines(c.line), QStringLiteral("t")));
        EXPECT_TRUE(runner.error().contains(QString::fromUtf8(c.error))) << runner.error().toStdString();
    }
}

// The whole script is checked and its paths placed before anything runs.
TEST(Drive, ScriptIsCheckedAndItsPathsPlacedBeforeItRuns)
{
    // Relative paths resolve against startFolder, absolute ones stay as they are, and $SCRIPT_DIR
    // expands to scriptFolder.
    ScriptRunner::Options o;
    o.startFolder = QStringLiteral("/start");
    o.scriptFolder = QStringLiteral("/scripts");
    // Seven lines give six entries: the "# c" comment is dropped, while the screen line is kept in
    // lines and also sets screen.
    const auto ok =
        ScriptRunner::parse(lines("# c\ngrab FileSel w.png\nprogram-folder ../p\ndrop W.C a /b $SCRIPT_DIR/c\n"
                                  "on-show Login grab Login sub/l.png\nset W.Text1 $SCRIPT_DIR/x y\nscreen 1280 1024"),
                            QStringLiteral("s"), o);
    ASSERT_TRUE(ok.error.isEmpty()) << ok.error.toStdString();
    ASSERT_EQ(ok.lines.size(), 6);
    // Line numbers keep the script's 1-based count, so the grab after the comment is number 2.
    EXPECT_EQ(ok.lines[0].number, 2);
    EXPECT_EQ(ok.lines[0].args[2], QStringLiteral("/start/w.png"));
    // "../p" against "/start" is normalised to "/p".
    EXPECT_EQ(ok.lines[1].args[1], QStringLiteral("/p"));
    EXPECT_EQ(ok.lines[2].args.mid(2),
              (QStringList{QStringLiteral("/start/a"), QStringLiteral("/b"), QStringLiteral("/scripts/c")}));
    // Paths are resolved inside on-show commands as well; args[4] is grab's file after "on-show
    // Login".
    EXPECT_EQ(ok.lines[3].args[4], QStringLiteral("/start/sub/l.png"));
    EXPECT_EQ(ok.lines[4].args[2], QStringLiteral("/scripts/x"));
    EXPECT_EQ(ok.screen, QSize(1280, 1024));

    // Each error starts with "script:line: line text: " and then the reason. Unknown commands are
    // caught inside on-show too, screen needs two values, and a second screen line is refused. On
    // any error, lines stays empty.
    const struct {
        const char* script;
        const char* error;
    } bad[] = {{"open FileSel\nclik FileSel.Command1", "s:2: clik FileSel.Command1: unknown command: clik"},
               {"grab FileSel", "s:1: grab FileSel: usage: grab WINDOW FILE.png"},
               {"expect-end now", "usage: expect-end"},
               {"on-show Login clik Login.Command1", "unknown command: clik"},
               {"screen 1280", "usage: screen WIDTH HEIGHT"},
               {"screen 0 x", "usage: screen WIDTH HEIGHT"},
               {"screen 1280 1024\nscreen 800 600", "s:2: screen 800 600: one screen size a run"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.script);
        const auto script = ScriptRunner::parse(lines(c.script), QStringLiteral("s"), o);
        EXPECT_TRUE(script.error.contains(QString::fromUtf8(c.error))) << script.error.toStdString();
        EXPECT_TRUE(script.lines.isEmpty());
    }
}
