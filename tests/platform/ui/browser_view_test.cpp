/*
 * Drives a WebBrowserView against a loopback HTTP server and local files. It checks that each
 * navigation reports its end through onNavigationFinished, that reload and stop reach the network
 * as expected, and that pages without a declared charset are decoded as Shift_JIS. The fixture
 * records every reported outcome in finished, and each test polls that list with waitUntil before
 * checking it.
 */
#include "platform/Cp932.h"
#include "platform/ui/WebBrowserView.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

using namespace tovrin;
using platform::ui::WebBrowserView;

namespace {

using test::waitUntil;

struct BrowserViewTest : ::testing::Test {
    test::LoopbackServer server;
    WebBrowserView view;
    QList<bool> finished;
    void SetUp() override
    {
        view.resize(400, 300);
        // Each report is appended, so the list's size counts the navigations that have ended, and
        // each entry tells whether that one succeeded.
        view.onNavigationFinished = [this](bool ok) { finished << ok; };
    }
    int requestsFor(const QByteArray& path) const
    {
        int n = 0;
        // Only exact path matches count, which keeps the expected counts at one request per load
        // of the page.
        for (const auto& r : server.requests) n += r.path == path; // the engine also asks for a favicon
        return n;
    }
    QString pageText()
    {
        QString text;
        bool got = false;
        // toPlainText answers through a callback, so the flag lets waitUntil wait for it; if it
        // never comes within 10 s the text stays empty and the caller's comparison fails.
        view.findChild<QWebEngineView*>()->page()->toPlainText([&](const QString& t) {
            text = t;
            got = true;
        });
        waitUntil([&] { return got; }, 10000);
        return text;
    }
};

} // namespace

// Every navigation reports its end; a reload asks the server again and reports again.
TEST_F(BrowserViewTest, NavigationEndsAreReportedAndReloadAsksAgain)
{
    test::LoopbackServer::Reply page;
    page.body = "<html><body>first</body></html>";
    server.on("/p", page);
    view.navigate(server.url(QStringLiteral("/p")));
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 15000));
    EXPECT_TRUE(finished.first());
    EXPECT_EQ(requestsFor("/p"), 1);

    view.reload();
    ASSERT_TRUE(waitUntil([&] { return finished.size() >= 2; }, 15000));
    // A second request shows the reload went to the server instead of reusing the first answer.
    EXPECT_EQ(requestsFor("/p"), 2);
}

// Stop ends a navigation whose server has not answered yet, long before the answer would come.
TEST_F(BrowserViewTest, StopEndsALateNavigation)
{
    test::LoopbackServer::Reply late;
    late.body = "<html><body>late</body></html>";
    late.delayMs = 180000;
    server.on("/late", late);
    view.navigate(server.url(QStringLiteral("/late")));
    // Waiting for the request to arrive makes sure stop hits a navigation that is already in
    // flight, not one not yet sent.
    ASSERT_TRUE(waitUntil([&] { return !server.requests.isEmpty(); }, 15000));
    EXPECT_TRUE(finished.isEmpty());
    QElapsedTimer t;
    t.start();
    view.stop();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 90000));
    EXPECT_LT(t.elapsed(), 90000); // the answer would come after three minutes
    // A stopped navigation is reported as not ok.
    EXPECT_FALSE(finished.first());
}

// A page that declares no character set is read as Shift_JIS; a declared one still holds.
TEST_F(BrowserViewTest, PagesWithoutCharsetAreShiftJis)
{
    test::TempDir dir;
    const struct {
        const char* name;
        QString text;
        bool utf8;
    } cases[] = {
        {"plain.htm", QStringLiteral("特許の見出し"), false},
        {"short.htm", QStringLiteral("図"), false},
        {"mixed.htm", QStringLiteral("Result list of the search: 2件 found"), false},
        {"mixed2.htm", QStringLiteral("◆ 樹脂 ・・・ 2件"), false},
        {"utf8.htm", QStringLiteral("特許の見出し"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the UTF-8 case declares its charset, in a META tag; the others carry CP932 bytes
        // with no declaration, so only a Shift_JIS default decodes them to the expected text.
        const QByteArray head = c.utf8 ? "<HTML><HEAD><META charset=\"UTF-8\"></HEAD><BODY>" : "<HTML><BODY>";
        const QByteArray body = c.utf8 ? c.text.toUtf8() : platform::cp932::encode(c.text);
        // Cleared each round so the wait below sees this page's end and not the previous one's.
        finished.clear();
        view.navigate(dir.write(QString::fromLatin1(c.name), head + body + "</BODY></HTML>"));
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 15000));
        EXPECT_EQ(pageText().trimmed(), c.text);
    }
}
