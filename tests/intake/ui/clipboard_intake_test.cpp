/*
 * Drives the start window's clipboard button (Command6) end to end. The text put on the clipboard
 * decides where it goes: a page saved under a dated name, the concept or examination window, or
 * the work-selection frame. Each case gets its own TestSession with the clock set to 2024-01-31
 * and answers queued ahead of time, and is then checked against the windows opened, the shared
 * state, the transcript of dialogs and the saved file. The fixture sets the data root through the
 * environment, and each test restores the working directory when it ends.
 */
#include "app/ProgramFiles.h"
#include "intake/ui/FileSel.h"
#include "intake/ui/Register.h"
#include "platform/Cp932.h"
#include "shared/OutputQuestion.h"
#include "shared/Paths.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tovrin;
using intake::ui::FileSel;

namespace {

// Fixture whose session and program folder serve the single-session tests; the looped tests build
// their own sessions but reuse its program folder and data root.
struct ClipboardIntake : ::testing::Test {
    test::TempDir dir;
    test::TestSession ts;
    QString programFolder;
    QString dataRoot;
    QString savedCwd = QDir::currentPath();

    ClipboardIntake()
    {
        // The data root must point into the temporary folder before dataRootFolder is read on the
        // next lines, or saved pages would land outside it.
        qputenv("TOVRIN_DATA_ROOT", dir.mkdir(QStringLiteral("home")).toUtf8());
        qunsetenv("TOVRIN_HOME_URL");
        dataRoot = shared::dataRootFolder();
        programFolder = dir.mkdir(QStringLiteral("prog"));
        app::prepareProgramFolder(programFolder);
        ts.state().ProgramFolder = programFolder;
        // The fixed date makes the proposed page names end in 240131, as in PW240131.htm.
        ts.clock.set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
        intake::ui::registerStartWindow(ts.windows);
    }
    // The code under test may change the current directory, so the destructor puts back the one
    // saved when the fixture was built.
    ~ClipboardIntake() override { QDir::setCurrent(savedCwd); }

    FileSel* open()
    {
        ts.windows.show(QStringLiteral("FileSel"));
        return static_cast<FileSel*>(ts.windows.form(QStringLiteral("FileSel")));
    }
    // findChild is not checked for null here, so a wrong button name crashes the test instead of
    // failing it.
    void press(FileSel* w, const char* name) { w->findChild<QPushButton*>(QLatin1String(name))->click(); }
};

// Pads head with 'x' up to length characters; for example, sized("abc", 5) gives "abcxx". A head
// already longer than length comes back unchanged, because the pad count is clamped at 0.
QString sized(const QString& head, int length)
{
    return head + QString(std::max<int>(0, length - int(head.size())), QLatin1Char('x'));
}

TEST_F(ClipboardIntake, EachClassIsRouted)
{
    const QString pw = QStringLiteral("<HTML><TITLE>Patent Web</TITLE>\n抄録 テスト株式会社\n");
    // The concept cases differ only in length and number: 31 characters ask and open Gainen, while
    // 30 characters holding an application number open SinsaKeika. A number that starts at
    // position 21, or an empty clipboard, opens nothing and leaves the work-selection frame up.
    const struct {
        const char* name;
        QString text;
        QStringList answers;
        QStringList opened; // windows opened, in order
        // An "@" prefix means the page goes to the program folder: the family report's wk.htm, or
        // a bare name typed in answer.
        QString saved;      // page file, relative to the data root ("@" = program folder)
        QString mode;
        int kind;
        bool ended;
    } cases[] = {
        {"citing",
         QStringLiteral("Patents Citing this One 1234567"),
         {QStringLiteral("OK")},
         {QStringLiteral("QZAB2")},
         QStringLiteral("PWCIT240131.htm"),
         QStringLiteral("PWCit"),
         3,
         false},
        {"family",
         QStringLiteral("<H2>Complete Family Report</H2>"),
         {QStringLiteral("OK")},
         {QStringLiteral("QZAB2")},
         QStringLiteral("@wk.htm"),
         QStringLiteral("PwFam"),
         3,
         false},
        {"patent web",
         pw,
         {QStringLiteral("OK")},
         {QStringLiteral("KEISIKI")},
         QStringLiteral("PW240131.htm"),
         QString(),
         0,
         false},
        {"morvel",
         QStringLiteral("<TITLE>特許検索ＷＷＷ</TITLE>前の抄録＜要約＞"),
         {QStringLiteral("OK")},
         {QStringLiteral("KEISIKI")},
         QStringLiteral("MW240131.htm"),
         QString(),
         0,
         false},
        {"bare name in the program folder",
         pw,
         {QStringLiteral("text:mine.htm")},
         {QStringLiteral("KEISIKI")},
         QStringLiteral("@mine.htm"),
         QString(),
         0,
         false},
        {"concept",
         sized(QStringLiteral("【発明の詳細な説明】"), 31),
         {QStringLiteral("OK")},
         {QStringLiteral("Gainen")},
         QString(),
         QString(),
         0,
         false},
        {"concept cancelled",
         sized(QStringLiteral("【発明の詳細な説明】"), 31),
         {QStringLiteral("Cancel")},
         {},
         QString(),
         QString(),
         0,
         true},
        {"concept of 30 with number",
         sized(QStringLiteral("特願2024-000123 詳細な説明"), 30),
         {},
         {QStringLiteral("SinsaKeika")},
         QString(),
         QString(),
         0,
         false},
        {"number at 21",
         QString(20, QLatin1Char(' ')) + QStringLiteral("特願2024-000123"),
         {},
         {},
         QString(),
         QString(),
         0,
         false},
        {"utility model",
         QStringLiteral("実願2023-000005"),
         {},
         {QStringLiteral("SinsaKeika")},
         QString(),
         QString(),
         0,
         false},
        {"page of 1000",
         sized(pw, 1000),
         {QStringLiteral("OK")},
         {QStringLiteral("KEISIKI")},
         QStringLiteral("PW240131.htm"),
         QString(),
         0,
         false},
        {"empty", QString(), {}, {}, QString(), QString(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session per case keeps the queued answers, opened windows and program-end flag
        // from leaking into the next case.
        test::TestSession local;
        local.state().ProgramFolder = programFolder;
        local.clock.set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
        intake::ui::registerStartWindow(local.windows);
        local.windows.show(QStringLiteral("FileSel"));
        auto* w = static_cast<FileSel*>(local.windows.form(QStringLiteral("FileSel")));
        local.clipboard.setText(c.text);
        for (const auto& a : c.answers) local.dialogs.queue(a);
        // The clipboard button is clicked only after the answers are queued, because it asks its
        // questions at once.
        w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();

        EXPECT_TRUE(local.dialogs.allAnswered());
        EXPECT_TRUE(local.dialogs.unanswered.isEmpty())
            << local.dialogs.unanswered.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(local.windows.placeholderOpenings(), c.opened);
        // Every class keeps the raw clipboard text in LineBuf, including the empty one.
        EXPECT_EQ(local.state().LineBuf, c.text);
        EXPECT_EQ(local.state().OutputModeCode, c.mode);
        EXPECT_EQ(local.state().InputKind, c.kind);
        EXPECT_EQ(local.programEnd.ended(), c.ended);
        // When no window is opened and the program has not ended, the start window must show
        // Frame2 in its place.
        const bool otherScreen = c.opened.isEmpty() && !c.ended;
        EXPECT_EQ(w && w->findChild<QGroupBox*>(QStringLiteral("Frame2"))->isVisible(), otherScreen);
        if (!c.saved.isEmpty()) {
            const QString file = c.saved.startsWith(QLatin1Char('@'))
                                     ? programFolder + QLatin1Char('/') + c.saved.mid(1)
                                     : dataRoot + QLatin1Char('/') + c.saved;
            EXPECT_EQ(local.state().InputFileName, file);
            EXPECT_EQ(local.state().SourceFolder, dataRoot);
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
            // The page is removed so that a later case with the same dated name is not met by the
            // replace-the-file question.
            QFile::remove(file);
        }
        // The family report is written to wk.htm without asking for a name, so its one dialog is
        // the message box.
        if (c.saved == QLatin1String("@wk.htm")) {
            ASSERT_EQ(local.dialogs.transcript.size(), 1u);
            EXPECT_EQ(local.dialogs.transcript[0].kind, QStringLiteral("msgbox")); // no name is asked
        }
        // The citing class opens QZAB2 but must not leave it visible.
        if (c.mode == QLatin1String("PWCit")) EXPECT_FALSE(local.windows.isVisible(QStringLiteral("QZAB2")));
    }
}

// A page of 2500 characters is reported as "2 ＫByte" in the prompt, and its proposed name is the
// dated PW name under the data root.
TEST_F(ClipboardIntake, PatentWebPageOf2500Characters)
{
    auto* w = open();
    const QString page = sized(QStringLiteral("<HTML><TITLE>Patent Web</TITLE>\r\n発明の名称：架空の装置\r\n"), 2500);
    ts.clipboard.setText(page);
    ts.dialogs.queue(QStringLiteral("OK"));
    press(w, "Command6");
    ASSERT_EQ(ts.dialogs.transcript.size(), 1u);
    const auto& prompt = ts.dialogs.transcript[0];
    EXPECT_EQ(prompt.kind, QStringLiteral("input"));
    EXPECT_EQ(prompt.title, QStringLiteral("クリップボードのデータの処理"));
    EXPECT_TRUE(prompt.text.startsWith(QStringLiteral("データ ＝ Patent Web")));
    EXPECT_TRUE(prompt.text.contains(QStringLiteral("データの長さ＝ 2 ＫByte")));
    const QString file = dataRoot + QStringLiteral("/PW240131.htm");
    EXPECT_EQ(prompt.answer, file);
    // The saved file is the page in CP932, followed by one CR LF line end.
    EXPECT_EQ(test::readAll(file), platform::cp932::encode(page + QStringLiteral("\r\n")));
    // The guide timer must be stopped once the clipboard has been handled.
    EXPECT_FALSE(w->guideTimer()->isActive());
}

// Any route that saves no page ends the program, opens no window and leaves the file name and
// output mode empty.
TEST_F(ClipboardIntake, PageNotSavedEndsTheProgram)
{
    const struct {
        const char* name;
        QString text;
        QString answer;
        bool failureMessage;
    } cases[] = {
        {"name cancelled", QStringLiteral("<TITLE>Patent Web"), QStringLiteral("Cancel"), false},
        {"empty name", QStringLiteral("<TITLE>Patent Web"), QStringLiteral("text:"), false},
        {"family cancelled", QStringLiteral("<H2>Complete Family Report"), QStringLiteral("Cancel"), false},
        {"write fails", QStringLiteral("Patents Citing this One"), QStringLiteral("text:/no/such/folder/p.htm"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestSession local;
        local.state().ProgramFolder = programFolder;
        intake::ui::registerStartWindow(local.windows);
        local.windows.show(QStringLiteral("FileSel"));
        auto* w = static_cast<FileSel*>(local.windows.form(QStringLiteral("FileSel")));
        local.clipboard.setText(c.text);
        local.dialogs.queue(c.answer);
        // Only a failed write shows a message after the name question, so only that case queues an
        // extra "OK".
        if (c.failureMessage) local.dialogs.queue(QStringLiteral("OK"));
        w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
        EXPECT_TRUE(local.dialogs.allAnswered());
        EXPECT_TRUE(local.programEnd.ended());
        EXPECT_TRUE(local.windows.placeholderOpenings().isEmpty());
        EXPECT_TRUE(local.state().InputFileName.isEmpty());
        EXPECT_TRUE(local.state().OutputModeCode.isEmpty());
        // A cancelled family report must not leave wk.htm behind.
        EXPECT_FALSE(QFile::exists(programFolder + QStringLiteral("/wk.htm")));
        // Only a failed write is reported, naming the path.
        const QString failure = local.dialogs.messages().filter(QStringLiteral("保存できませんでした")).join(QString());
        EXPECT_EQ(failure.contains(QStringLiteral("/no/such/folder/p.htm")), c.failureMessage);
    }
}

// For each page class, a second copy on the same day proposes the same dated name and must ask
// before overwriting the first.
TEST_F(ClipboardIntake, ASecondPageOfTheDayAsksBeforeReplacingTheFirst)
{
    const struct {
        const char* code;
        QString head; // a page of the class; each copy adds its own line
        QString opened;
    } classes[] = {
        {"PW", QStringLiteral("<HTML><TITLE>Patent Web</TITLE>\r\n"), QStringLiteral("KEISIKI")},
        {"MW", QStringLiteral("<TITLE>特許検索ＷＷＷ</TITLE>前の抄録＜要約＞\r\n"), QStringLiteral("KEISIKI")},
        {"PWCIT", QStringLiteral("Patents Citing this One 1234567\r\n"), QStringLiteral("QZAB2")},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.code);
        // The class code plus yymmdd gives names such as PWCIT240131.htm.
        const QString file = dataRoot + QLatin1Char('/') + QLatin1String(c.code) + QStringLiteral("240131.htm");
        // Each copy of the day in a session of its own, the name proposed taken as it stands.
        auto copy = [&](const QString& page, const QStringList& answers, test::TestSession& local) {
            local.state().ProgramFolder = programFolder;
            local.clock.set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
            intake::ui::registerStartWindow(local.windows);
            local.windows.show(QStringLiteral("FileSel"));
            auto* w = static_cast<FileSel*>(local.windows.form(QStringLiteral("FileSel")));
            local.clipboard.setText(page);
            for (const auto& a : answers) local.dialogs.queue(a);
            w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
            EXPECT_TRUE(local.dialogs.allAnswered());
            EXPECT_TRUE(local.dialogs.unanswered.isEmpty())
                << local.dialogs.unanswered.join(QLatin1Char(';')).toStdString();
        };
        // Each copy carries its own last line, so the bytes show which copy the file holds.
        const QString morning = c.head + QStringLiteral("朝の頁");
        {
            test::TestSession first;
            copy(morning, {QStringLiteral("OK")}, first);
            EXPECT_EQ(first.dialogs.messages().filter(shared::kOutputExists).size(), 0); // nothing stood there
        }
        const QByteArray kept = test::readAll(file);
        ASSERT_EQ(kept, platform::cp932::encode(morning + QStringLiteral("\r\n")));

        // No comes back to the name, which is offered again; asked again and No, then Cancel:
        // the morning's page stays byte for byte and nothing goes on.
        {
            test::TestSession second;
            // The answers follow the prompts in turn: the name, No to replacing, the name offered
            // again, No again, and then Cancel, which ends the program.
            copy(c.head + QStringLiteral("午後の頁"),
                 {QStringLiteral("OK"), QStringLiteral("No"), QStringLiteral("OK"), QStringLiteral("No"),
                  QStringLiteral("Cancel")},
                 second);
            const auto& t = second.dialogs.transcript;
            // Five entries: input, message box, input, message box, input.
            ASSERT_EQ(t.size(), 5u);
            EXPECT_EQ(t[0].kind, QStringLiteral("input"));
            EXPECT_EQ(t[1].kind, QStringLiteral("msgbox"));
            EXPECT_EQ(t[1].text, shared::kOutputExists + QStringLiteral("\n") + file);
            EXPECT_EQ(t[2].kind, QStringLiteral("input"));
            // After No, the prompt offers again the name that was given, not a newly made one.
            EXPECT_EQ(t[2].answer, file); // the name given comes back
            EXPECT_EQ(test::readAll(file), kept);
            EXPECT_TRUE(second.programEnd.ended());
            EXPECT_TRUE(second.windows.placeholderOpenings().isEmpty());
            EXPECT_TRUE(second.state().InputFileName.isEmpty());
        }
        // Yes replaces it, and the page goes on its way.
        {
            test::TestSession third;
            const QString evening = c.head + QStringLiteral("夕方の頁");
            // Yes to replacing writes the evening page over the morning one and opens the class's
            // window.
            copy(evening, {QStringLiteral("OK"), QStringLiteral("Yes")}, third);
            EXPECT_EQ(test::readAll(file), platform::cp932::encode(evening + QStringLiteral("\r\n")));
            EXPECT_EQ(third.windows.placeholderOpenings(), QStringList{c.opened});
            EXPECT_EQ(third.state().InputFileName, file);
        }
        // Removed so the next class, or a later test, starts with no file of that name.
        QFile::remove(file);
    }
}

TEST_F(ClipboardIntake, WorkSelectionButtons)
{
    // Cases for Command12: it is enabled only when the first address has at least 10 characters
    // and a second address is given; 9 characters, or an empty second address, disables it.
    const struct {
        QString address1, address2;
        bool button2;
    } cases[] = {
        {QStringLiteral("morvel.example.co.jp"), QStringLiteral("morvel2.example.co.jp"), true},
        {QStringLiteral("morvel.ex"), QStringLiteral("morvel2.example.co.jp"), false}, // 9 characters
        {QStringLiteral("morvel.exa"), QStringLiteral("morvel.exa"), true},            // 10 characters
        {QStringLiteral("morvel.example.co.jp"), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address1.toStdString() + " / " + c.address2.toStdString());
        test::TestSession local;
        local.state().ProgramFolder = programFolder;
        intake::ui::registerStartWindow(local.windows);
        local.windows.show(QStringLiteral("FileSel"));
        auto* w = static_cast<FileSel*>(local.windows.form(QStringLiteral("FileSel")));
        local.state().ServerAddress = c.address1;
        local.state().ServerAddress2 = c.address2;
        // A publication number alone on the clipboard leads to the work-selection frame, where the
        // buttons are checked.
        local.clipboard.setText(QStringLiteral("特開2024-123456"));
        w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
        auto* frame = w->findChild<QGroupBox*>(QStringLiteral("Frame2"));
        ASSERT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->title(), QStringLiteral("業務選択画面"));
        EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Command12"))->isEnabled(), c.button2);
        EXPECT_FALSE(w->guideTimer()->isActive());
    }

    // The rest of the test uses the fixture's own session, so its windows and end flag are
    // separate from the looped ones.
    auto* w = open();
    ts.clipboard.setText(QStringLiteral("特開2024-123456"));
    press(w, "Command6");
    // The window image is saved to the temporary folder to be looked at; no check uses it.
    w->grab().save(QDir::tempPath() + QStringLiteral("/tovrin-frame2.png"));
    // Each work button opens its window in turn, and the order of openings is checked just below.
    for (const char* b : {"Command11", "Command13", "Command14"}) press(w, b);
    EXPECT_EQ(ts.windows.placeholderOpenings(),
              (QStringList{QStringLiteral("HyprLink"), QStringLiteral("PWCit"), QStringLiteral("SinsaKeika")}));
    // Command17 ends the program and unloads the start window.
    press(w, "Command17");
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("FileSel")));
}

} // namespace
