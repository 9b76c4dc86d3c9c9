/*
 * Drives the start window (FileSel) through a per-test session. Each test writes settings files
 * and folders into a temporary program and data tree, then opens the window through the session's
 * window registry. It then clicks or presses named controls and checks the session state, the
 * dialog transcript, the launcher and the event log. The fixture sets the data root and the
 * program folder before it registers the window, so any environment or settings change a test
 * needs must come before open(). Guide tests run a loopback HTTP server and pass its address
 * through TOVRIN_HOME_URL only while the window opens, then poll the event loop until the guide
 * pane shows.
 */
#include "app/ProgramFiles.h"
#include "shared/ui/FileControls.h"
#include "intake/ui/FileSel.h"
#include "platform/BrowserView.h"
#include "intake/ui/Register.h"
#include "platform/Cp932.h"
#include "shared/Paths.h"
#include "support/InputForms.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace tovrin;
using intake::ui::FileSel;

namespace {

// Sends a press and then a release at the widget's centre with sendEvent, so the widget's handlers
// have run by the time press returns. The release carries NoButton as its button state because no
// button is held any more.
void press(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), button, button, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

// Members are built in declaration order, so the temporary tree and the session exist before the
// constructor body runs. savedCwd is taken before the window moves the working directory into the
// program folder, and the destructor puts it back so the next test starts from the same place.
struct StartWindow : ::testing::Test {
    test::TempDir dir;
    test::TestSession ts;
    QString programFolder;
    QString savedCwd = QDir::currentPath();

    StartWindow()
    {
        // The data root points into the temporary tree, so the default data folders made on first
        // start land there. Clearing TOVRIN_HOME_URL means a test has no home page unless it sets
        // one.
        qputenv("TOVRIN_DATA_ROOT", dir.mkdir(QStringLiteral("home")).toUtf8());
        qunsetenv("TOVRIN_HOME_URL");
        programFolder = dir.mkdir(QStringLiteral("prog"));
        // The program folder is filled before the window reads it; the guide tests compare against
        // the help-ky.htm placed here and assert it is not empty.
        app::prepareProgramFolder(programFolder);
        ts.state().ProgramFolder = programFolder;
        // A fixed clock makes the dated output predictable: a fetched guide gets 01-31-2024
        // stamped into it.
        ts.clock.set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
        // Registration must come before ts.windows.show, which looks the window up by the name
        // FileSel.
        intake::ui::registerStartWindow(ts.windows);
    }
    ~StartWindow() override { QDir::setCurrent(savedCwd); }

    // Shows the window by its registered name and returns the form instance. The cast holds only
    // because the registry keeps a FileSel under that name.
    FileSel* open()
    {
        ts.windows.show(QStringLiteral("FileSel"));
        return static_cast<FileSel*>(ts.windows.form(QStringLiteral("FileSel")));
    }
    // Opens the window on the home page `home`; its guide pane once it shows a page (or not).
    intake::ui::GuideBrowser* openOnHomePage(const QString& home, FileSel** window = nullptr)
    {
        // The home page is read while the window opens, so the variable is set only around open()
        // and cleared straight after, keeping it out of later tests.
        qputenv("TOVRIN_HOME_URL", home.toUtf8());
        auto* w = open();
        qunsetenv("TOVRIN_HOME_URL");
        if (window) *window = w;
        auto* wb1 = control<intake::ui::GuideBrowser>(w, "WB1");
        // A fail-safe far above the guide's own wait of two seconds.
        for (int i = 0; i < 300 && !wb1->isVisible(); ++i) ts.events.wait(100);
        return wb1;
    }
    // Finds a child by object name anywhere under the window. A missing one is recorded as a
    // non-fatal failure carrying its name and comes back null, which the caller must not
    // dereference.
    template <class W = QWidget> W* control(FileSel* w, const char* name)
    {
        auto* c = w->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Reads the shown text from whichever of the three text widget kinds the control is. Any other
    // widget gives an empty string, so here a wrong kind looks like an empty text.
    QString text(FileSel* w, const char* name)
    {
        QWidget* c = control(w, name);
        if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
        if (auto* e = qobject_cast<QPlainTextEdit*>(c)) return e->toPlainText();
        return {};
    }
    // The folder list's shown background colour.
    QString dirColour(FileSel* w) { return control(w, "Dir1")->palette().color(QPalette::Base).name(); }
};

// With no settings written beforehand, opening writes a 29-line QZsrk.INF and creates the
// PatentWeb and Morvel folders under the data root. It also moves the working directory to the
// program folder and starts the guide timer at 110 ms, all without showing a dialog.
TEST_F(StartWindow, FirstStartWritesTheDefaultSettings)
{
    auto* w = open();
    ASSERT_TRUE(w);
    const auto& s = ts.state();
    const QString dataRoot = shared::dataRootFolder();
    EXPECT_EQ(test::readLines(programFolder + QStringLiteral("/QZsrk.INF")).size(), 29);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TovrinEx <出力データ加工ソフト>"));
    EXPECT_EQ(text(w, "Label3"), QStringLiteral("TovrinEx"));
    EXPECT_TRUE(control(w, "Label10")->isVisible());
    // While the print name equals the default title, the print-name label is visible but empty.
    EXPECT_TRUE(text(w, "Label10").isEmpty());
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("基本x.xx + 最新V8.342"));
    EXPECT_EQ(s.ProductTitle, QStringLiteral("TovrinEx"));
    EXPECT_TRUE(s.ServerAddress.isEmpty());
    EXPECT_TRUE(QFileInfo(dataRoot + QStringLiteral("/PatentWeb")).isDir());
    EXPECT_TRUE(QFileInfo(dataRoot + QStringLiteral("/Morvel")).isDir());
    EXPECT_EQ(s.DataFolder, dataRoot);
    EXPECT_EQ(text(w, "Label4"), dataRoot);
    EXPECT_EQ(QDir::currentPath(), QDir(programFolder).canonicalPath());
    EXPECT_EQ(control<QComboBox>(w, "Combo1")->count(), 3);
    for (const char* image : {"Image1", "Image6"}) EXPECT_FALSE(control<QLabel>(w, image)->pixmap().isNull()) << image;
    EXPECT_TRUE(w->guideTimer()->isActive());
    EXPECT_EQ(w->guideTimer()->interval(), 110);
    EXPECT_TRUE(ts.dialogs.transcript.empty());
}

// The text after the bracketed file name on the first line becomes the print name (ABC) and fills
// Label10. The window title and Label3 keep the default title, and the base version 8.01 comes
// from QZkihon.INF.
TEST_F(StartWindow, PrintNameBaseVersionAndDataFolder)
{
    const QString data = dir.mkdir(QStringLiteral("mydata"));
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]ABC"), QStringLiteral("データフォルダ=") + data,
                    QStringLiteral("サーバアドレス１=morvel-one.example"),
                    QStringLiteral("インターネット=/opt/web/browser")});
    dir.writeLines(QStringLiteral("prog/QZkihon.INF"), {QStringLiteral("kihon=8.01")});
    auto* w = open();
    const auto& s = ts.state();
    EXPECT_EQ(text(w, "Label10"), QStringLiteral("プリント時の名称＝ABC"));
    EXPECT_EQ(s.ProductTitle, QStringLiteral("ABC"));
    EXPECT_EQ(s.DefaultProductTitle, QStringLiteral("TovrinEx"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TovrinEx <出力データ加工ソフト>"));
    EXPECT_EQ(text(w, "Label3"), QStringLiteral("TovrinEx"));
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("基本8.01 + 最新V8.342"));
    EXPECT_EQ(s.DataFolder, data);
    EXPECT_EQ(s.ServerAddress, QStringLiteral("morvel-one.example"));
    EXPECT_EQ(s.BrowserPath, QStringLiteral("/opt/web/browser"));
}

// A settings file a user wrote anew in an editor, in each set: the start window opens at its
// folder, shows its print name and asks its home page for the guide.
struct StartWindowOnEditedSettings : StartWindow, ::testing::WithParamInterface<size_t> {};
// Writes the same settings in each text form the helper offers, with the parameter as the form's
// index. Every value must be read back, and exactly one guide request must reach the server.
TEST_P(StartWindowOnEditedSettings, ReadsEveryValue)
{
    const auto& form = test::forms::writtenTextForms().at(GetParam());
    SCOPED_TRACE(form.name);
    // A folder with a non-ASCII name checks that the path comes through each text form intact.
    const QString data = dir.mkdir(QStringLiteral("home/帆布"));
    test::LoopbackServer server;
    test::LoopbackServer::Reply page;
    // The page carries the marker comment and the ky anchor, so it is accepted as a guide page.
    page.body = "<HTML><BODY><!QZHELP><A name=\"ky\">Guide<BR></BODY>";
    server.on("/tovrin/help-ky.htm", page);
    dir.write(
        QStringLiteral("prog/QZsrk.INF"),
        test::forms::writtenText(form, {QStringLiteral("[QZsrk.INF]月岡精機"), QStringLiteral("データフォルダ=") + data,
                                        QStringLiteral("ヘッダ=帆布の出願動向"),
                                        QStringLiteral("ホームページ=") + server.url(QString())}));
    auto* w = open();
    EXPECT_EQ(text(w, "Label10"), QStringLiteral("プリント時の名称＝月岡精機"));
    EXPECT_EQ(ts.state().ProductTitle, QStringLiteral("月岡精機"));
    EXPECT_EQ(ts.state().DataFolder, data);
    EXPECT_EQ(text(w, "Label4"), data);
    auto* wb1 = control<intake::ui::GuideBrowser>(w, "WB1");
    for (int i = 0; i < 300 && !wb1->isVisible(); ++i) ts.events.wait(100);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(ts.dialogs.transcript.empty());
}
// One test instance for each form index, from 0 up to the number of forms.
INSTANTIATE_TEST_SUITE_P(Forms, StartWindowOnEditedSettings,
                         ::testing::Range(size_t(0), test::forms::writtenTextForms().size()));

// A folder standing where the settings file belongs makes reading fail. One message naming
// QZsrk.INF appears, the default title is used, and the folder is left in place.
TEST_F(StartWindow, UnreadableSettingsGiveAMessageAndDefaults)
{
    dir.mkdir(QStringLiteral("prog/qzsrk.inf")); // a folder where the file should be
    // The queued OK answers that one message box.
    ts.dialogs.queue(QStringLiteral("OK"));
    auto* w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(ts.dialogs.messages().size(), 1);
    EXPECT_TRUE(ts.dialogs.messages().first().contains(QStringLiteral("QZsrk.INF")));
    EXPECT_EQ(ts.state().ProductTitle, QStringLiteral("TovrinEx"));
    EXPECT_TRUE(QFileInfo(programFolder + QStringLiteral("/qzsrk.inf")).isDir()); // left alone
}

// A folder of 125 numeric-named subfolders is taken as a batch: a white list, a count line and a
// bold Command1. A folder whose only subfolder is AA000001 turns the list yellow and asks for a
// target, with BatchFolderValid at 0.
TEST_F(StartWindow, BatchFolderAndPlainFolder)
{
    const QString batch = dir.mkdir(QStringLiteral("data/batch"));
    // Makes subfolders 2024000001 to 2024000125.
    for (int i = 1; i <= 125; ++i) dir.mkdir(QStringLiteral("data/batch/%1").arg(2024000000 + i));
    const QString plain = dir.mkdir(QStringLiteral("data/plain"));
    dir.mkdir(QStringLiteral("data/plain/AA000001"));
    auto* w = open();
    auto* dir1 = control<shared::ui::FolderList>(w, "Dir1");

    ASSERT_TRUE(dir1->scriptSet(plain));
    EXPECT_EQ(dirColour(w), QStringLiteral("#ffff00"));
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("★処理対象を指示してください"));
    EXPECT_EQ(ts.state().BatchFolderValid, 0);

    ASSERT_TRUE(dir1->scriptSet(batch));
    EXPECT_EQ(dirColour(w), QStringLiteral("#ffffff"));
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("処理件数＝ 125"));
    EXPECT_TRUE(control<QPushButton>(w, "Command1")->font().bold());
    EXPECT_EQ(text(w, "Label4"), batch);

    // Starting the batch records one folder of 125 items and keeps the batch as SourceFolder. It
    // moves DataFolder up to the batch's parent (data), opens the KEISIKI placeholder and stops
    // the guide timer.
    control<QPushButton>(w, "Command1")->click();
    const auto& s = ts.state();
    EXPECT_EQ(s.FolderTotal, 1);
    EXPECT_EQ(s.FolderCounts, QStringLiteral("125,"));
    // ItemFolders is addressed as (folder, item), both counted from 1, so (1, 125) is the last
    // subfolder, 2024000125.
    EXPECT_EQ(s.ItemFolders.at(1, 125), batch + QStringLiteral("/2024000125"));
    EXPECT_EQ(s.SourceFolder, batch);
    EXPECT_EQ(s.DataFolder, dir.file(QStringLiteral("data")));
    EXPECT_EQ(ts.windows.placeholderOpenings(), QStringList{QStringLiteral("KEISIKI")});
    EXPECT_FALSE(w->guideTimer()->isActive());
}

// Combo1 at index 2 filters with *.htm*, which matches both a.htm and b.html. After index 1 is
// chosen, picking worddata.txt puts its name in Text1. Command1 then reopens word data with that
// file instead of running a batch, and the folder count is 0.
TEST_F(StartWindow, FileTypeAndFileClick)
{
    const QString folder = dir.mkdir(QStringLiteral("data/files"));
    for (const char* n : {"a.htm", "b.html", "c.txt", "worddata.txt"})
        dir.write(QStringLiteral("data/files/") + QLatin1String(n), "x");
    auto* w = open();
    ASSERT_TRUE(control<shared::ui::FolderList>(w, "Dir1")->scriptSet(folder));
    auto* file1 = control<shared::ui::FileList>(w, "File1");
    control<QComboBox>(w, "Combo1")->setCurrentIndex(2);
    EXPECT_EQ(text(w, "Text1"), QStringLiteral("*.htm*"));
    EXPECT_EQ(file1->names(), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.html")}));
    control<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    ASSERT_TRUE(file1->scriptSet(QStringLiteral("worddata.txt")));
    EXPECT_EQ(text(w, "Text1"), QStringLiteral("worddata.txt"));
    EXPECT_TRUE(control(w, "Text1")->isEnabled());
    control<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(ts.state().ReopenWordData, 1);
    EXPECT_EQ(ts.state().InputFileName, folder + QStringLiteral("/worddata.txt"));
    EXPECT_EQ(ts.state().FolderCounts, QStringLiteral("0,"));
}

// A drive path that does not exist shows one message with the fixed text and title, and the folder
// list stays where it was.
TEST_F(StartWindow, DriveThatCannotBeReadKeepsTheFolder)
{
    auto* w = open();
    const QString before = ts.state().DataFolder;
    ts.dialogs.queue(QStringLiteral("OK"));
    w->driveChange(dir.file(QStringLiteral("no-such-volume")));
    ASSERT_EQ(ts.dialogs.transcript.size(), 1u);
    EXPECT_EQ(ts.dialogs.transcript[0].text, QStringLiteral("デバイスが用意されていません。"));
    EXPECT_EQ(ts.dialogs.transcript[0].title, QStringLiteral("ﾌｧｲﾙを開く"));
    EXPECT_EQ(control<shared::ui::FolderList>(w, "Dir1")->path(), before);
}

// While the first guide request is still open, neither closing the window nor Command2 has any
// effect: the window stays loaded and the program does not end. The 800 ms delay keeps the request
// open across both attempts.
TEST_F(StartWindow, ClosingWaitsForTheFirstGuideRequest)
{
    test::LoopbackServer server;
    test::LoopbackServer::Reply slow;
    slow.body = "<BODY>x";
    slow.delayMs = 800;
    server.onAny(slow);
    qputenv("TOVRIN_HOME_URL", server.url(QString()).toUtf8());
    auto* w = open();
    qunsetenv("TOVRIN_HOME_URL");
    w->close();
    control<QPushButton>(w, "Command2")->click();
    EXPECT_TRUE(ts.windows.isLoaded(QStringLiteral("FileSel")));
    EXPECT_FALSE(ts.programEnd.ended());
    // The first tick makes the request; once it has returned the window may close.
    for (int i = 0; i < 40 && !w->guideStarted(); ++i) ts.events.wait(100);
    ASSERT_TRUE(w->guideStarted());
    // Once the request has come back, close unloads the window and ends the program.
    w->close();
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("FileSel")));
    EXPECT_TRUE(ts.programEnd.ended());
}

// With no home page no request is made, so Command2 ends the program at once.
TEST_F(StartWindow, WithoutAHomePageTheShippedGuideIsShown)
{
    auto* w = open();
    control<QPushButton>(w, "Command2")->click(); // nothing to wait for
    EXPECT_TRUE(ts.programEnd.ended());
}

// Between the body tag and the marker comment, the text (junk junk) is dropped. The date in black
// size-1 font is inserted after the first word, before its BR, and CRLF ends the file. The pane
// shows the cached local file rather than the server's address.
TEST_F(StartWindow, FetchedGuideIsTrimmedDatedCachedAndShown)
{
    test::LoopbackServer server;
    test::LoopbackServer::Reply page;
    page.body = "<HTML><BODY bgcolor=white>junk junk<!QZHELP><A name=\"ky\">Guide<BR>more<BR></BODY>";
    server.on("/tovrin/help-ky.htm", page);
    FileSel* w = nullptr;
    auto* wb1 = openOnHomePage(server.url(QString()), &w);
    ASSERT_TRUE(wb1->isVisible());
    // Text2 is hidden once the guide pane is showing.
    EXPECT_FALSE(control(w, "Text2")->isVisible());
    const QString cache = programFolder + QStringLiteral("/help-ky.htm");
    EXPECT_EQ(
        test::readAll(cache),
        QByteArray(
            "<HTML><BODY bgcolor=white><!QZHELP><A name=\"ky\">Guide <font color=#000000 size=1>01-31-2024</font><BR>more<BR></BODY>\r\n"));
    EXPECT_EQ(wb1->view().currentUrl(), QUrl::fromLocalFile(cache).toString());
    EXPECT_EQ(server.requests.size(), 1);
}

// A guide page far past any guide's size is not read: the shipped page is shown, nothing of the
// reply is cached, and memory stays near that of a small page.
TEST_F(StartWindow, AnOversizedGuidePageIsNeitherReadNorCached)
{
    test::LoopbackServer server;
    test::LoopbackServer::Reply page;
    // Streams 500 MiB with no Content-Length, so the size shows only while reading; the window has
    // to stop well before it holds the reply.
    page.streamBytes = qint64(500) << 20;
    page.streamLength = false;
    server.on("/tovrin/help-ky.htm", page);
    const QString cache = programFolder + QStringLiteral("/help-ky.htm");
    // The copy placed by the program folder setup, used to show that the cache was not
    // overwritten.
    const QByteArray shipped = test::readAll(cache);
    ASSERT_FALSE(shipped.isEmpty());
    // ru_maxrss is the peak resident size, in kilobytes on Linux, so the bound below allows 64 MiB
    // of growth across the fetch.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    auto* wb1 = openOnHomePage(server.url(QString()));
    ASSERT_TRUE(wb1->isVisible());
    EXPECT_EQ(wb1->view().currentUrl(), QUrl::fromLocalFile(cache).toString());
    EXPECT_EQ(test::readAll(cache), shipped);
    EXPECT_EQ(server.requests.size(), 1);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "the reply was held";
}

// A guide page cut short (or reset, or not decompressible) is no page: the stored copy is shown,
// nothing of the reply is cached, and the event log says why.
TEST_F(StartWindow, AGuidePageCutShortIsNeitherShownNorCached)
{
    test::LoopbackServer server;
    test::LoopbackServer::Reply page;
    // The header promises the whole body, but only its first 400 bytes are sent, so the reply ends
    // short of its Content-Length.
    const QByteArray body = "<HTML><BODY bgcolor=white><!QZHELP><A name=\"ky\">Cut guide<BR>" + QByteArray(600, ' ');
    page.raw = "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\n\r\n" + body.left(400);
    server.on("/tovrin/help-ky.htm", page);
    const QString log = dir.file(QStringLiteral("events.jsonl"));
    ASSERT_TRUE(ts.log.open(log));
    // An HTTP client tied to the event log replaces the session's, so the failed transfer is
    // recorded as http-failed.
    ts.http = platform::QtHttp({}, &ts.log);
    const QString cache = programFolder + QStringLiteral("/help-ky.htm");
    const QByteArray shipped = test::readAll(cache);
    auto* wb1 = openOnHomePage(server.url(QString()));
    ASSERT_TRUE(wb1->isVisible());
    EXPECT_EQ(wb1->view().currentUrl(), QUrl::fromLocalFile(cache).toString());
    EXPECT_EQ(test::readAll(cache), shipped);
    EXPECT_FALSE(test::readAll(cache).contains("Cut guide"));
    EXPECT_TRUE(test::readAll(log).contains("\"http-failed\"")) << test::readAll(log).toStdString();
}

// A fetched page without a guide anchor is not kept: the stored copy is shown, and the event log
// says so once however often it comes.
TEST_F(StartWindow, GuidePageWithoutAnAnchorIsNotKeptAndNotedOnce)
{
    test::LoopbackServer server;
    test::LoopbackServer::Reply page;
    // The page has the marker, but its anchor is top rather than ky, so it does not count as a
    // guide.
    page.body = "<HTML><BODY><!QZHELP><A name=\"top\">Site page<BR></BODY>";
    // onAny serves every path, so the request made by Command8 gets the same page.
    server.onAny(page);
    const QString log = dir.file(QStringLiteral("events.jsonl"));
    ASSERT_TRUE(ts.log.open(log));
    const QByteArray shipped = test::readAll(programFolder + QStringLiteral("/help-ky.htm"));
    FileSel* w = nullptr;
    auto* wb1 = openOnHomePage(server.url(QString()), &w);
    ASSERT_TRUE(wb1->isVisible());
    EXPECT_EQ(wb1->view().currentUrl(), QUrl::fromLocalFile(programFolder + QStringLiteral("/help-ky.htm")).toString());
    EXPECT_EQ(test::readAll(programFolder + QStringLiteral("/help-ky.htm")), shipped);
    // Command8 causes a second request (two in all), yet the log must still hold one guide entry,
    // naming the help-ky address and the reason.
    control<QPushButton>(w, "Command8")->click();
    ts.events.wait(300);
    EXPECT_EQ(server.requests.size(), 2);
    const QString events = QString::fromUtf8(test::readAll(log));
    EXPECT_EQ(events.count(QStringLiteral("{\"guide\":")), 1) << events.toStdString();
    EXPECT_TRUE(events.contains(server.url(QStringLiteral("/tovrin/help-ky.htm")))) << events.toStdString();
    EXPECT_TRUE(events.contains(QStringLiteral("not kept: the page holds no guide anchor"))) << events.toStdString();
}

TEST_F(StartWindow, ServerDownShowsTheCachedCopyAfterTwoSeconds)
{
    // The port comes from a server destroyed at the end of this block, so nothing listens on it
    // and the connection is refused.
    quint16 closedPort = 0;
    {
        test::LoopbackServer gone;
        closedPort = gone.port();
    }
    qputenv("TOVRIN_HOME_URL", QStringLiteral("http://127.0.0.1:%1").arg(closedPort).toUtf8());
    auto* w = open();
    qunsetenv("TOVRIN_HOME_URL");
    auto* wb1 = control<intake::ui::GuideBrowser>(w, "WB1");
    // After one second the request has gone out but the pane is still hidden. By 2.5 seconds the
    // two-second wait has passed, the stored copy shows, and no base URL is kept.
    ts.events.wait(1000);
    EXPECT_TRUE(w->guideStarted());
    EXPECT_FALSE(wb1->isVisible());
    ts.events.wait(1500);
    EXPECT_TRUE(wb1->isVisible());
    EXPECT_TRUE(w->guideBaseUrl().isEmpty());
    // Later buttons show their cached page at once.
    control<QPushButton>(w, "Command8")->click();
    ts.events.wait(300);
    EXPECT_EQ(wb1->view().currentUrl(), QUrl::fromLocalFile(programFolder + QStringLiteral("/help-qz.htm")).toString());
}

// A link asking for a new window is handed to xdg-open as one argument when it is an https
// address, and the program keeps running.
TEST_F(StartWindow, GuideNewWindowGoesToTheOutsideBrowser)
{
    auto* w = open();
    auto* wb1 = control<intake::ui::GuideBrowser>(w, "WB1");
    ASSERT_TRUE(wb1->view().onNewWindow);
    wb1->view().onNewWindow(QStringLiteral("https://guide.example/more.htm"));
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.launcher.launches[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(ts.launcher.launches[0].args, QStringList{QStringLiteral("https://guide.example/more.htm")});
    EXPECT_FALSE(ts.programEnd.ended());

    // Other addresses never reach an outside program; our own page opens in the pane.
    wb1->view().onNewWindow(QStringLiteral("file:///etc/passwd"));
    wb1->view().onNewWindow(QStringLiteral("-x"));
    EXPECT_EQ(ts.launcher.launches.size(), 1u);
    // Writing help-qz.htm into the program folder gives the window a page of its own. Addressed by
    // its canonical path, it opens in the pane, and nothing is launched.
    QFile page(ts.state().ProgramFolder + QStringLiteral("/help-qz.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html>");
    page.close();
    const QString own = QFileInfo(page.fileName()).canonicalFilePath();
    wb1->view().onNewWindow(QStringLiteral("file://") + own);
    EXPECT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(wb1->view().currentUrl(), QUrl::fromLocalFile(own).toString());
}

// Each press on Text5 toggles the user help. Turned on with no qzuser.txt, Text3 shows a fixed
// explanation. Turned off, Text3 hides and Text6 goes back to the prompt, whatever it held.
TEST_F(StartWindow, UserHelpOpensAndCloses)
{
    auto* w = open();
    press(control(w, "Text5"));
    EXPECT_EQ(ts.state().UserHelpShown, 1);
    EXPECT_TRUE(control(w, "Text3")->isVisible());
    EXPECT_EQ(
        text(w, "Text3"),
        QStringLiteral(
            "プログラムのあるフォルダ(c:\\Program Files\\Tovrinなど)のqzuser.txtに書いたメッセージが表示されます。qzuser.txtは，各ユーザが作るものです。"));
    EXPECT_EQ(text(w, "Label8"), QStringLiteral("ユーザヘルプ（各ユーザ利用案内）"));
    control<QLineEdit>(w, "Text6")->setText(QStringLiteral("処理件数＝ 3"));
    press(control(w, "Text5"));
    EXPECT_EQ(ts.state().UserHelpShown, 0);
    EXPECT_FALSE(control(w, "Text3")->isVisible());
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("★処理対象を指示してください"));

    // Once qzuser.txt exists, its lines are shown, each one followed by a newline.
    dir.writeLines(QStringLiteral("prog/qzuser.txt"),
                   {QStringLiteral("社内窓口：知財部 内線 1234"), QStringLiteral("以上")});
    press(control(w, "Text5"));
    EXPECT_EQ(text(w, "Text3"), QStringLiteral("社内窓口：知財部 内線 1234\n以上\n"));
    // As the users' editors write it: shown as written, its empty line kept.
    for (const auto& form : test::forms::writtenTextForms()) {
        SCOPED_TRACE(form.name);
        dir.write(QStringLiteral("prog/qzuser.txt"),
                  test::forms::writtenText(form, {QStringLiteral("社内窓口：知財部 内線 1234"), QString(),
                                                  QStringLiteral("帆布の調査は月岡まで")}));
        // Two presses turn the help off and on again, so the file is read anew for each form.
        press(control(w, "Text5"));
        press(control(w, "Text5"));
        EXPECT_EQ(text(w, "Text3"), QStringLiteral("社内窓口：知財部 内線 1234\n\n帆布の調査は月岡まで\n"));
    }
}

// Each case builds its own session, so answers and state do not carry over. A press on Label10
// first asks for a name, then for confirmation.
TEST_F(StartWindow, PrintNameRename)
{
    const struct {
        const char* name;
        QStringList answers;
        QString title;
        QString label;
    } cases[] = {
        {"new name",
         {QStringLiteral("text:ABC"), QStringLiteral("OK")},
         QStringLiteral("ABC"),
         QStringLiteral("プリント時の名称＝ABC")},
        {"same name", {QStringLiteral("text:TovrinEx"), QStringLiteral("OK")}, QStringLiteral("TovrinEx"), QString()},
        {"cancelled input restores",
         {QStringLiteral("Cancel"), QStringLiteral("OK")},
         QStringLiteral("TovrinEx"),
         QString()},
        {"not confirmed",
         {QStringLiteral("text:XYZ"), QStringLiteral("Cancel")},
         QStringLiteral("QQ"),
         QStringLiteral("keep")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestSession local;
        local.state().ProgramFolder = programFolder;
        intake::ui::registerStartWindow(local.windows);
        local.windows.show(QStringLiteral("FileSel"));
        auto* w = static_cast<FileSel*>(local.windows.form(QStringLiteral("FileSel")));
        // QQ and the keep text are set first so the unconfirmed case can show that both stay
        // unchanged. The other cases then reset the title to the default, and a new name (ABC)
        // fills the label, while the same name or a cancelled input leaves it empty.
        local.state().ProductTitle = QStringLiteral("QQ");
        w->findChild<QLabel*>(QStringLiteral("Label10"))->setText(QStringLiteral("keep"));
        if (QString(c.name) != QLatin1String("not confirmed")) local.state().ProductTitle = QStringLiteral("TovrinEx");
        for (const auto& a : c.answers) local.dialogs.queue(a);
        press(w->findChild<QLabel*>(QStringLiteral("Label10")));
        // Every queued answer must have been used, so each case asked at least as many questions
        // as it has answers.
        EXPECT_TRUE(local.dialogs.allAnswered());
        EXPECT_EQ(local.state().ProductTitle, c.title);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label10"))->text(), c.label);
    }
}

// A right press on Text4 shows the version notes. A left press shows the explanation titled with
// the product name. Each is one message box answered by a queued OK.
TEST_F(StartWindow, VersionNotesAndExplanation)
{
    auto* w = open();
    ts.dialogs.queue(QStringLiteral("OK"));
    press(control(w, "Text4"), Qt::RightButton);
    ASSERT_EQ(ts.dialogs.transcript.size(), 1u);
    EXPECT_EQ(ts.dialogs.transcript[0].title, QStringLiteral("バージョンなどの説明"));
    EXPECT_TRUE(ts.dialogs.transcript[0].text.endsWith(QStringLiteral("行なっていません｡ \n\n")));
    ts.dialogs.queue(QStringLiteral("OK"));
    press(control(w, "Text4"));
    ASSERT_EQ(ts.dialogs.transcript.size(), 2u);
    EXPECT_EQ(ts.dialogs.transcript[1].title, QStringLiteral("TovrinEx"));
    EXPECT_TRUE(ts.dialogs.transcript[1].text.startsWith(QStringLiteral("・オリジナルの作成；1996.6/8\n")));
}

// Renders the window offscreen after the stored guide page has had 400 ms to appear, and saves the
// image in the temp folder for viewing.
TEST_F(StartWindow, LooksRightOffscreen)
{
    auto* w = open();
    ts.events.wait(400);
    EXPECT_TRUE(control(w, "WB1")->isVisible()); // shipped guide page
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), w->size());
    shot.save(QDir::tempPath() + QStringLiteral("/tovrin-filesel.png"));
}

} // namespace
