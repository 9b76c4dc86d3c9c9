/*
 * Tests the Patent Web login handshake against a loopback server. PatentWebLogin sends the ID and
 * password as a query to the clip script and takes the ticket from a "YES" reply. Otherwise it
 * shows the login window, or fails with a reason kept in the session state. LoginFixture routes
 * the host to the server and registers the windows. Its login() arms a callback that acts on the
 * window once it is shown, then runs the handshake. The tests check the ID file patweb.txt, the
 * secret store and the session log alongside the outcome and ticket.
 */
#include "patentweb/PatentWebLogin.h"
#include "patentweb/ui/PatWebIdPasswd.h"
#include "patentweb/ui/Register.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/WhenShown.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::patentweb;
using tovrin::test::LoopbackServer;
using tovrin::test::WhenShown;

namespace {

// The exact text Label4 shows on a plain request; kRefused is the text the window shows after the
// server turns a login down.
const QString kAsk = QStringLiteral("ユーザＩＤとパスワード入力してください。");
const QString kRefused = QStringLiteral("ユーザＩＤかパスワードが間違っています。再入力してください。");

struct LoginFixture {
    test::TempDir dir;
    test::TestSession ts;
    LoopbackServer server;
    // dir is declared before logPath, so this initializer finds the temporary folder already made.
    QString logPath = dir.file(QStringLiteral("session.jsonl"));
    LoginFixture()
    {
        ts.log.open(logPath);
        ts.state().ProgramFolder = dir.path();
        ts.http = platform::QtHttp(
            platform::parseHostMap(QStringLiteral("patentweb.example.com=%1").arg(server.hostPort())), &ts.log);
        ui::registerWindows(ts.windows);
    }
    ui::PatWebIdPasswd* window()
    {
        // The cast holds only if the form registered under the login window's name is a
        // PatWebIdPasswd; callers use it while the window is shown.
        return static_cast<ui::PatWebIdPasswd*>(ts.windows.form(shared::kPatentWebLoginWindow));
    }
    // Finds a control by its object name; null if the window has no such child.
    template <class W> W* control(const char* name) { return window()->findChild<W*>(QString::fromLatin1(name)); }
    // Runs the handshake; `user` acts on the window once it is shown (null: nothing is expected).
    LoginOutcome login(QString& ticket, std::function<void()> user = {})
    {
        // The callback is armed before the handshake starts, because the window is shown during
        // that call.
        if (user) WhenShown(ts.windows, shared::kPatentWebLoginWindow, user);
        return PatentWebLogin(*ts.session, kClipScript, ticket);
    }
    void type(const QString& id, const QString& password)
    {
        control<QLineEdit>("Text1")->setText(id);
        // The password goes through scriptSet, not setText: the box keeps the password apart from
        // the characters it displays.
        control<ui::PasswordBox>("Text2")->scriptSet(password);
    }
};

} // namespace

TEST(PatWebIdPasswd, AsksLogsInKeepsTheIdAndLogsInAloneNextTime)
{
    LoginFixture f;
    // The route matches the encoded path only, so the "&" inside the ID must go out as %26 or it
    // would split the query.
    f.server.on("/cgi-bin/getclip?loginname=a%26b&password=k-9", {200, "YES T1"});
    QString ticket;
    QString shownMessage;
    const auto outcome = f.login(ticket, [&] {
        shownMessage = f.control<QLabel>("Label4")->text();
        f.type(QStringLiteral("a&b"), QStringLiteral("k-9"));
        // The line edit displays a mask, not the typed password.
        EXPECT_EQ(f.control<QLineEdit>("Text2")->text(), QStringLiteral("*** "));
        f.window()->okClicked();
    });
    EXPECT_EQ(outcome, LoginOutcome::Replied);
    EXPECT_EQ(shownMessage, kAsk);
    EXPECT_EQ(ticket, QStringLiteral("T1"));
    EXPECT_FALSE(f.ts.windows.isLoaded(shared::kPatentWebLoginWindow));
    ASSERT_EQ(f.server.requests.size(), 1);
    EXPECT_EQ(f.server.requests[0].path, QByteArray("/cgi-bin/getclip?loginname=a%26b&password=k-9"));
    // The file keeps the ID followed by an empty password field; the password itself goes to the
    // secret store.
    EXPECT_EQ(test::readAll(f.dir.file(QStringLiteral("patweb.txt"))), QByteArray("a&b,\r\n"));
    EXPECT_EQ(f.ts.secrets.read(SecretKey(QStringLiteral("a&b"))), QStringLiteral("k-9"));

    // The next login needs nobody: no window is shown.
    f.server.on("/cgi-bin/getclip?loginname=a%26b&password=k-9", {200, "YES T2"});
    // With the ID from the file and the kept password, the handshake needs no window.
    EXPECT_EQ(f.login(ticket), LoginOutcome::Replied);
    EXPECT_EQ(ticket, QStringLiteral("T2"));
    EXPECT_EQ(f.server.requests.size(), 2);
    const QByteArray log = test::readAll(f.logPath);
    // The password must never reach the session log.
    EXPECT_FALSE(log.contains("k-9"));
    // Across both logins the window was shown only once.
    int shows = 0;
    for (const auto& e : test::logEntries(f.logPath))
        if (e.value(QStringLiteral("window")) == shared::kPatentWebLoginWindow &&
            e.value(QStringLiteral("event")) == QStringLiteral("show"))
            ++shows;
    EXPECT_EQ(shows, 1);
}

// Typed with the keyboard and ended with Enter in the password box: one login, with the whole
// password (Enter is "O K", not a character that empties it).
TEST(PatWebIdPasswd, EnterInAnyBoxLogsInOnceWithThePasswordAsTyped)
{
    // Enter is sent to each box in turn; both must submit exactly once.
    for (const char* box : {"Text2", "Text1"}) {
        SCOPED_TRACE(box);
        LoginFixture f;
        f.server.on("/cgi-bin/getclip?loginname=u7&password=k-9", {200, "YES T7"});
        QString ticket;
        const auto outcome = f.login(ticket, [&] {
            f.control<QLineEdit>("Text1")->setText(QStringLiteral("u7"));
            auto* password = f.control<QLineEdit>("Text2");
            for (const QChar c : QStringLiteral("k-9")) {
                // Qt key codes for letters are the upper-case code points; the event's text
                // carries the character itself.
                QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(password, &press);
            }
            // Tab moves on and types nothing.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(password, &tab);
            auto* target = f.control<QLineEdit>(box);
            target->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(target, &enter);
        });
        EXPECT_EQ(outcome, LoginOutcome::Replied);
        EXPECT_EQ(ticket, QStringLiteral("T7"));
        // A single request shows Enter did not also fire a second OK.
        ASSERT_EQ(f.server.requests.size(), 1);
        EXPECT_EQ(f.server.requests[0].path, QByteArray("/cgi-bin/getclip?loginname=u7&password=k-9"));
    }
}

TEST(PatWebIdPasswd, RefusalAsksAgainWithItsMessage)
{
    LoginFixture f;
    f.server.on("/cgi-bin/getclip?loginname=u1&password=bad", {200, "NO Invalid login"});
    f.server.on("/cgi-bin/getclip?loginname=u1&password=good", {200, "YES T9"});
    QString ticket = QStringLiteral("old");
    QString secondMessage;
    // The inner WhenShown is armed inside the first callback, so it catches the window's second
    // showing after the refusal.
    WhenShown(f.ts.windows, shared::kPatentWebLoginWindow, [&] {
        f.type(QStringLiteral("u1"), QStringLiteral("bad"));
        f.window()->okClicked();
        WhenShown(f.ts.windows, shared::kPatentWebLoginWindow, [&] {
            secondMessage = f.control<QLabel>("Label4")->text();
            // After a refusal the ID box comes back empty.
            EXPECT_TRUE(f.control<QLineEdit>("Text1")->text().isEmpty());
            f.type(QStringLiteral("u1"), QStringLiteral("good"));
            f.window()->okClicked();
        });
    });
    EXPECT_EQ(PatentWebLogin(*f.ts.session, kClipScript, ticket), LoginOutcome::Replied);
    EXPECT_EQ(secondMessage, kRefused);
    EXPECT_EQ(ticket, QStringLiteral("T9"));
}

TEST(PatWebIdPasswd, UntickedKeepsNothingAndClosingEndsTheWait)
{
    LoginFixture f;
    // A kept password and saved ID make the first login run without the window.
    f.ts.secrets.write(SecretKey(QStringLiteral("u1")), QStringLiteral("kept"));
    f.dir.write(QStringLiteral("patweb.txt"), "u1,\r\n");
    f.server.on("/cgi-bin/getclip?loginname=u1&password=kept", {200, "NO Account suspended\r\n"});
    QString ticket;
    // Kept password: logs in alone; a login the server turns down in its own words fails with them.
    EXPECT_EQ(f.login(ticket), LoginOutcome::Failed);
    // The reply's trailing line end is dropped from the stored failure.
    EXPECT_EQ(f.ts.state().PatWebReply, LoginFailureReply(QStringLiteral("NO Account suspended")));
    // After a failure it asks, with the ID filled in, and "O K" unticked forgets the password.
    f.server.on("/cgi-bin/getclip?loginname=u1&password=new", {200, "YES T3"});
    EXPECT_EQ(f.login(ticket,
                      [&] {
                          EXPECT_EQ(f.control<QLineEdit>("Text1")->text(), QStringLiteral("u1"));
                          // Unticking Check1 before OK is what makes the kept password be
                          // forgotten.
                          f.control<QCheckBox>("Check1")->setChecked(false);
                          f.control<ui::PasswordBox>("Text2")->scriptSet(QStringLiteral("new"));
                          f.window()->okClicked();
                      }),
              LoginOutcome::Replied);
    EXPECT_EQ(ticket, QStringLiteral("T3"));
    EXPECT_FALSE(f.ts.secrets.read(SecretKey(QStringLiteral("u1"))));
    // Forgetting the password leaves the saved ID in place.
    EXPECT_EQ(test::readAll(f.dir.file(QStringLiteral("patweb.txt"))), QByteArray("u1,\r\n"));
    // Nothing kept now: the window asks; closed, the wait ends with the closed text.
    EXPECT_EQ(f.login(ticket, [&] { f.window()->close(); }), LoginOutcome::Closed);
    EXPECT_EQ(f.ts.state().PatWebReply, kLoginClosedReply);
    EXPECT_EQ(ticket, QStringLiteral("T3"));
}

TEST(PatWebIdPasswd, PasswordInAnOldFileServesOnceAndIsRemoved)
{
    LoginFixture f;
    // An old file keeping the password in its second field.
    f.dir.write(QStringLiteral("patweb.txt"), "u1,old-pw\r\n");
    f.server.on("/cgi-bin/getclip?loginname=u1&password=old-pw", {200, "YES T4"});
    QString ticket;
    EXPECT_EQ(f.login(ticket), LoginOutcome::Replied);
    EXPECT_EQ(ticket, QStringLiteral("T4"));
    // Once used, the password field is rewritten empty.
    EXPECT_EQ(test::readAll(f.dir.file(QStringLiteral("patweb.txt"))), QByteArray("u1,\r\n"));
}

TEST(PatWebIdPasswd, PasswordKeys)
{
    ui::PasswordBox box;
    box.scriptSet(QStringLiteral("k-9"));
    EXPECT_EQ(box.password(), QStringLiteral("k-9"));
    // Backspace clears the whole password, and the box displays a single space.
    box.typeCharacter(QChar(8)); // backspace empties it all
    EXPECT_TRUE(box.password().isEmpty());
    EXPECT_EQ(box.text(), QStringLiteral(" "));
    box.scriptSet(QStringLiteral("ab"));
    box.resetKeyCount(); // a login: the next key starts a new password
    box.scriptSet(QStringLiteral("z"));
    EXPECT_EQ(box.password(), QStringLiteral("z"));
    box.scriptSet(QStringLiteral("x y"));
    EXPECT_EQ(box.password(), QStringLiteral("y"));
}

TEST(PatWebIdPasswd, UnsavedIdIsOfferedAgainInTheSameRunNotTheFilesOlderOne)
{
    LoginFixture f;
    // An ID saved earlier, with no password kept for it.
    f.dir.write(QStringLiteral("patweb.txt"), "older,\r\n"); // an older user's ID, no password kept
    f.server.on("/cgi-bin/getclip?loginname=newer&password=new-2", {200, "YES T1"});
    QString ticket;
    QString offered;
    const auto newUser = [&] {
        offered = f.control<QLineEdit>("Text1")->text();
        f.type(QStringLiteral("newer"), QStringLiteral("new-2"));
        // Unticked, so the new ID is not written to the file.
        f.control<QCheckBox>("Check1")->setChecked(false);
        f.window()->okClicked();
    };
    EXPECT_EQ(f.login(ticket, newUser), LoginOutcome::Replied);
    EXPECT_EQ(offered, QStringLiteral("older"));
    EXPECT_EQ(ticket, QStringLiteral("T1"));
    EXPECT_EQ(test::readAll(f.dir.file(QStringLiteral("patweb.txt"))), QByteArray("older,\r\n"));
    // The next login window of the run offers the ID typed in this run.
    EXPECT_EQ(f.login(ticket, newUser), LoginOutcome::Replied);
    // Within the run, the ID typed last is offered ahead of the one in the file.
    EXPECT_EQ(offered, QStringLiteral("newer"));
}

// A failed login names its reason in the window (shown again, asking) and in the log.
TEST(PatWebIdPasswd, AFailedLoginNamesItsReason)
{
    // The redirect case points at this server; the final check proves no request reached it.
    LoopbackServer elsewhere;
    const struct {
        const char* name;
        LoopbackServer::Reply reply;
        bool unreachable;
        QString reason;
    } cases[] = {
        {"no reply", {}, true, kNoReplyReason},
        {"redirected",
         {302, "", "text/html", 0, false, "Location: https://elsewhere.example/login\r\n"},
         false,
         kRedirectReason},
        {"not understood", {200, "<html>Service closed for maintenance</html>"}, false, kNotUnderstoodReason},
        {"turned down in the server's words",
         {200, "NO Subscription expired on 2026-11-30\nsee the portal"},
         false,
         QStringLiteral("NO Subscription expired on 2026-11-30")},
        {"a bare NO", {200, "NO"}, false, QStringLiteral("NO")},
        // Markup in the words is shown as its characters: no link, picture or hidden text.
        {"turned down in markup",
         {200, "NO <a href=\"http://x.example/\">renew</a><img src=y><span hidden>z</span>"},
         false,
         QStringLiteral("NO <a href=\"http://x.example/\">renew</a><img src=y><span hidden>z</span>")},
        {"a word that begins with NO", {200, "NOTICE: maintenance"}, false, kNotUnderstoodReason},
        {"cut",
         {200, {}, "text/html", 0, false, {}, 0, true, "HTTP/1.1 200 X\r\nContent-Length: 30\r\n\r\nYES T1"},
         false,
         kCutReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginFixture f;
        f.dir.write(QStringLiteral("patweb.txt"), "u1,\r\n");
        f.ts.secrets.write(SecretKey(QStringLiteral("u1")), QStringLiteral("k-9"));
        f.server.on("/cgi-bin/getclip", c.reply);
        auto& map = f.ts.http.hostMap();
        map.insert(QStringLiteral("elsewhere.example"), elsewhere.hostPort());
        // Nothing listens on port 1 of the loopback address, so the request gets no reply.
        if (c.unreachable) map.insert(QStringLiteral("patentweb.example.com"), QStringLiteral("127.0.0.1:1"));
        QString ticket = QStringLiteral("old");
        // A failed login leaves the ticket as it was.
        EXPECT_EQ(f.login(ticket), LoginOutcome::Failed);
        EXPECT_EQ(ticket, QStringLiteral("old"));
        EXPECT_EQ(LoginFailureReason(f.ts.state().PatWebReply),
                  QStringLiteral("ログインできませんでした: ") + c.reason);
        // The next showing asks, with the reason above the request.
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        EXPECT_EQ(f.login(ticket,
                          [&] {
                              shown = f.control<QLabel>("Label4")->text();
                              format = f.control<QLabel>("Label4")->textFormat();
                              f.window()->close();
                          }),
                  LoginOutcome::Closed);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("ログインできませんでした: ") + c.reason)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(kAsk));
        // Plain text format makes any markup in the server's words show as characters.
        EXPECT_EQ(format, Qt::PlainText);
        bool logged = false;
        for (const auto& e : test::logEntries(f.logPath))
            logged = logged || e.value(QStringLiteral("login-failed")).toString() == c.reason;
        EXPECT_TRUE(logged);
        EXPECT_FALSE(test::readAll(f.logPath).contains("k-9"));
    }
    EXPECT_TRUE(elsewhere.requests.isEmpty());
}
