/*
 * Unit tests for the guide page and for starting a browser. processGuidePage trims the page, adds
 * a date stamp and finds its key; storeGuidePage writes the result to a help file in CP932.
 * guideBaseUrl and guidePageName build the page's address, with the environment variable taking
 * precedence. launchBrowser, openPageLink and ownPageFile are checked through a RecordingLauncher,
 * which records every program it is asked to start, and its arguments, without starting anything.
 */
#include "intake/Guide.h"
#include "shared/LaunchBrowser.h"
#include "platform/Cp932.h"
#include "platform/Launcher.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;

namespace {
// A fixed day makes the inserted stamp predictable; kDate is the exact text expected for it, in
// month-day-year form.
const QDate kDay(2024, 1, 31);
const QString kDate = QStringLiteral(" <font color=#000000 size=1>01-31-2024</font>");
} // namespace

TEST(GuidePage, TrimmedDatedAndKeyed)
{
    // The text between the BODY tag and the marker is cut, and the date stamp goes before the
    // first <BR>.
    const QString page = QStringLiteral("<HTML><BODY bgcolor=white>menu junk<!QZHELP><A name=\"ky\">案内<BR>本文<BR>");
    const ProcessedGuide p = processGuidePage(page, kDay);
    EXPECT_EQ(p.key, QStringLiteral("ky"));
    EXPECT_EQ(p.text, QStringLiteral("<HTML><BODY bgcolor=white><!QZHELP><A name=\"ky\">案内") + kDate +
                          QStringLiteral("<BR>本文<BR>"));
}

TEST(GuidePage, Cases)
{
    const struct {
        const char* name;
        QString page;
        QString key;
        bool trimmed;
    } cases[] = {
        {"second marker", QStringLiteral("<BODY>junk<div class=s><A NAME=\"qz\">"), QStringLiteral("qz"), true},
        {"no body tag", QStringLiteral("junk<!QZHELP><A name=\"mw\">"), QStringLiteral("mw"), false},
        {"no marker", QStringLiteral("<BODY>junk<A name=\"pw\">"), QStringLiteral("pw"), false},
        {"ky wins over qz", QStringLiteral("<BODY><!QZHELP><A name=\"qz\"><A name=\"ky\">"), QStringLiteral("ky"),
         true},
        {"other anchor forms", QStringLiteral("<BODY><!QZHELP><a name=\"ky\"><A name=ky>"), QString(), true},
        {"unknown key", QStringLiteral("<A name=\"zz\">"), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessedGuide p = processGuidePage(c.page, kDay);
        EXPECT_EQ(p.key, c.key);
        // Junk survives only in pages that were not trimmed and had junk to begin with.
        EXPECT_EQ(p.text.contains(QLatin1String("junk")), !c.trimmed && c.page.contains(QLatin1String("junk")));
        EXPECT_FALSE(p.text.contains(QLatin1String("01-31-2024"))); // no <BR>: no date
    }
}

TEST(GuidePage, StoredInCp932WithLineEnd)
{
    test::TempDir dir;
    // The file is named help-<key>.htm inside the given folder.
    ASSERT_TRUE(storeGuidePage(dir.path(), QStringLiteral("qz"), QStringLiteral("<BODY>案内")));
    // A CRLF is appended and the whole text is encoded as CP932.
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("help-qz.htm"))),
              platform::cp932::encode(QStringLiteral("<BODY>案内\r\n")));
    // A folder that does not exist makes the call return false.
    EXPECT_FALSE(storeGuidePage(dir.file(QStringLiteral("missing")), QStringLiteral("qz"), QStringLiteral("x")));
}

TEST(GuidePage, AddressesOfTheGuideFolder)
{
    // With the variable cleared, the address comes only from the argument.
    qunsetenv("TOVRIN_HOME_URL");
    EXPECT_TRUE(guideBaseUrl(QString()).isEmpty());
    // The guide folder is tovrin/ under a base address; file: addresses and text with no scheme
    // give nothing.
    EXPECT_EQ(guideBaseUrl(QStringLiteral("http://guide.example/")), QStringLiteral("http://guide.example/tovrin/"));
    EXPECT_TRUE(guideBaseUrl(QStringLiteral("file:///etc")).isEmpty());
    EXPECT_TRUE(guideBaseUrl(QStringLiteral("guide.example")).isEmpty());
    // When set, the environment address replaces the argument.
    qputenv("TOVRIN_HOME_URL", "https://home.example");
    EXPECT_EQ(guideBaseUrl(QStringLiteral("http://guide.example")), QStringLiteral("https://home.example/tovrin/"));
    qunsetenv("TOVRIN_HOME_URL");
    // pw pages get their key as an anchor; qz pages do not.
    EXPECT_EQ(guidePageName(QStringLiteral("pw")), QStringLiteral("help-pw.htm#pw"));
    EXPECT_EQ(guidePageName(QStringLiteral("qz")), QStringLiteral("help-qz.htm"));
}

TEST(GuideBrowserLaunch, TriesTheSettingThenTheDesktop)
{
    test::TempDir dir;
    const QString page = dir.write(QStringLiteral("page.htm"), "<html>");
    const struct {
        const char* name;
        QString browser;
        QStringList failing;
        QString target;
        bool started;
        // Programs are listed in the order the launcher tried them.
        QStringList programs; // tried in order
    } cases[] = {
        {"setting starts",
         QStringLiteral("/opt/web/browser"),
         {},
         QStringLiteral("http://a.example/x"),
         true,
         {QStringLiteral("/opt/web/browser")}},
        {"setting fails",
         QStringLiteral("/opt/web/browser"),
         {QStringLiteral("/opt/web/browser")},
         QStringLiteral("https://a.example/"),
         true,
         {QStringLiteral("/opt/web/browser"), QStringLiteral("xdg-open")}},
        {"no setting", QString(), {}, page, true, {QStringLiteral("xdg-open")}},
        {"file address", QString(), {}, QStringLiteral("file://") + page, true, {QStringLiteral("xdg-open")}},
        {"none starts",
         QStringLiteral("/opt/web/browser"),
         {QStringLiteral("/opt/web/browser"), QStringLiteral("xdg-open")},
         QStringLiteral("http://a.example/"),
         false,
         {QStringLiteral("/opt/web/browser"), QStringLiteral("xdg-open")}},
        {"missing file", QString(), {}, dir.file(QStringLiteral("none.htm")), false, {}},
        {"script address", QString(), {}, QStringLiteral("javascript:alert(1)"), false, {}},
        {"relative name", QString(), {}, QStringLiteral("page.htm"), false, {}},
        {"shell text",
         QString(),
         {},
         QStringLiteral("http://a.example/ ; rm -rf ~"),
         true,
         {QStringLiteral("xdg-open")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingLauncher launcher;
        // The programs in the failing list report a failed start.
        launcher.failingPrograms = c.failing;
        EXPECT_EQ(shared::launchBrowser(launcher, c.browser, c.target), c.started);
        QStringList tried;
        for (const auto& l : launcher.launches) {
            tried << l.program;
            // Even text containing a semicolon is passed as a single argument, the target itself.
            EXPECT_EQ(l.args, QStringList{c.target}); // one argument, never a shell line
        }
        EXPECT_EQ(tried, c.programs);
    }
}

// Only http and https addresses with a host may leave through the browser; every other address
// launches nothing.
TEST(GuideBrowserLaunch, LinksFromPagesLeaveOnlyAsWebAddresses)
{
    test::TempDir dir;
    const QString own = dir.write(QStringLiteral("prog/help-pw.htm"), "<html>");
    const QString user = dir.write(QStringLiteral("home/notes.htm"), "<html>");
    const struct {
        const char* name;
        QString url;
        bool launched;
        QString ownPage;
    } cases[] = {
        {"http", QStringLiteral("http://guide.example/more.htm"), true, {}},
        {"https", QStringLiteral("https://guide.example/"), true, {}},
        {"a user's file", QStringLiteral("file://") + user, false, {}},
        {"a user's path", user, false, {}},
        {"system file", QStringLiteral("file:///etc/passwd"), false, {}},
        {"our own page", QStringLiteral("file://") + own, false, own},
        {"our own page by a way round",
         QStringLiteral("file://") + dir.file(QStringLiteral("prog/../prog/help-pw.htm")), false, own},
        {"script", QStringLiteral("javascript:alert(1)"), false, {}},
        {"other scheme", QStringLiteral("smb://host/share"), false, {}},
        {"an option", QStringLiteral("--new-window"), false, {}},
        {"no host", QStringLiteral("http:///x"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingLauncher launcher;
        // No browser setting is given, so a launch can only come from the desktop fallback.
        EXPECT_EQ(shared::openPageLink(launcher, QString(), c.url), c.launched);
        EXPECT_EQ(launcher.launches.size(), c.launched ? 1u : 0u);
        if (c.launched) EXPECT_EQ(launcher.launches[0].args, QStringList{c.url});
        // For a file address inside the program folder, ownPageFile returns the normalised path;
        // for anything else it returns an empty string.
        EXPECT_EQ(shared::ownPageFile(c.url, dir.file(QStringLiteral("prog"))), c.ownPage);
    }
}
