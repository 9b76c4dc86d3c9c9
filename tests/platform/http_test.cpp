#include "platform/Http.h"
#include "platform/EventLog.h"
#include "platform/MaskSecrets.h"
#include "support/Gzip.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>

using namespace tovrin::platform;
using tovrin::test::LoopbackServer;

namespace {
// A fail-safe for a request that should be answered at once: far above what any loopback reply
// takes on a busy machine.
constexpr int kFailSafeMs = 60000;
} // namespace

TEST(Http, GetsBodyAndStatusFromLoopback)
{
    LoopbackServer server;
    server.on("/tovrin/help-ky.htm", {200, "<html>guide</html>"});
    QtHttp http;
    const auto r = http.get(server.url(QStringLiteral("/tovrin/help-ky.htm")), kFailSafeMs);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("<html>guide</html>"));
    const auto missing = http.get(server.url(QStringLiteral("/none")), kFailSafeMs);
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    const auto posted = http.post(server.url(QStringLiteral("/cgi")), "a=1&b=2",
                                  QStringLiteral("application/x-www-form-urlencoded"), kFailSafeMs);
    EXPECT_TRUE(posted.ok);
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_EQ(server.requests[2].method, QByteArray("POST"));
    EXPECT_EQ(server.requests[2].body, QByteArray("a=1&b=2"));
}

TEST(Http, TimesOutAgainstASilentServer)
{
    LoopbackServer server;
    server.on("/slow", {200, "", "text/html", 0, true});
    QtHttp http;
    QElapsedTimer t;
    t.start();
    const auto r = http.get(server.url(QStringLiteral("/slow")), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut);
    EXPECT_GE(t.elapsed(), 250);
    // Its own time-out ended it, not the control's 60 seconds.
    EXPECT_LT(t.elapsed(), Http::kDefaultTimeoutMs / 2);
}

TEST(Http, MappedHostGoesToLoopback)
{
    LoopbackServer server;
    server.on("/pat_www/document", {200, "doc"});
    QtHttp http(parseHostMap(QStringLiteral("morvel.example=%1").arg(server.hostPort())));
    const auto r = http.get(QStringLiteral("http://morvel.example/pat_www/document?x=1"), kFailSafeMs);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body, QByteArray("doc"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, QByteArray("/pat_www/document?x=1"));
    EXPECT_EQ(server.requests[0].headers.value("host"), QByteArray("morvel.example"));
    // Other schemes are refused without a request.
    EXPECT_FALSE(http.get(QStringLiteral("file:///etc/passwd")).ok);
}

TEST(Http, HttpsToAMappedLoopbackGoesPlainAndTheLogMasksSecrets)
{
    LoopbackServer server;
    server.on("/cgi-bin/getclip", {200, "YES T1"});
    tovrin::test::TempDir dir;
    EventLog log;
    ASSERT_TRUE(log.open(dir.file(QStringLiteral("log.jsonl"))));
    QtHttp http(parseHostMap(QStringLiteral("patentweb.example=%1").arg(server.hostPort())), &log);
    const auto r =
        http.get(QStringLiteral("https://patentweb.example/cgi-bin/getclip?loginname=a%26b&password=k-9"), kFailSafeMs);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body, QByteArray("YES T1"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, QByteArray("/cgi-bin/getclip?loginname=a%26b&password=k-9"));
    http.get(QStringLiteral("http://patentweb.example:80/cgi-bin/getclip?ticket=T1&patent=US1"), kFailSafeMs);
    const QByteArray logged = tovrin::test::readAll(dir.file(QStringLiteral("log.jsonl")));
    EXPECT_FALSE(logged.contains("k-9"));
    EXPECT_FALSE(logged.contains("T1&"));
    EXPECT_TRUE(logged.contains("password=***"));
    EXPECT_TRUE(logged.contains("ticket=***&patent=US1"));
}

TEST(Http, MaskSecrets)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/x?loginname=a&password=k-9", "/x?loginname=a&password=***"},
        {"/x?ticket=&patent=US1", "/x?ticket=***&patent=US1"},
        {"/x?ticket=T1&patent=US1&password=p#f", "/x?ticket=***&patent=US1&password=***"},
        {"/x?ticket=Q81 Zx4&patent=US1", "/x?ticket=***&patent=US1"},
        {"/x?patent=US1&TICKET=Q81 Zx4", "/x?patent=US1&TICKET=***"},
        {"/x?patent=US1", "/x?patent=US1"},
        {"/x?pass%77ord=k-9&a=1", "/x?pass%77ord=***&a=1"},
        // An address percent-encoded in a parameter, once or more, and a path before the query.
        {"/in?next=%2Fx%3Fid%3Da%26password%3Dk-9%26b%3D2&c=3", "/in?next=%2Fx%3Fid%3Da%26password%3D***%26b%3D2&c=3"},
        {"/in?next=%252Fx%253Fpassword%253Dk-9&c=3", "/in?next=%252Fx%253Fpassword%253D***&c=3"},
        {"/in?next=https%3A%2F%2Fh%2Fx%3FTicket%3DQ81%2520Zx4", "/in?next=https%3A%2F%2Fh%2Fx%3FTicket%3D***"},
        {"/in?q=100%25", "/in?q=100%25"},
        // The user part of an address, wherever an address stands.
        {"http://user:pass@host/x?a=1", "http://***@host/x?a=1"},
        {"moved to https://u:p%40w@h.example:8080/ now", "moved to https://***@h.example:8080/ now"},
        {"/in?next=http://a@b/c", "/in?next=http://***@b/c"},
        {"mailto:a@b.example", "mailto:a@b.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(maskSecrets(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
    // A known password or ticket under any name, as a whole value or a part of an address, as it
    // is or percent-encoded; the same letters inside a longer value stay.
    const QStringList known{QStringLiteral("k-9"), QStringLiteral("T 1")};
    const struct {
        const char* in;
        const char* out;
    } echoed[] = {
        {"/x?pw=k-9&a=1", "/x?pw=***&a=1"},         {"/x/k-9/y?s=T%201", "/x/***/y?s=***"},
        {"/x?a=k-9x&b=xk-9", "/x?a=k-9x&b=xk-9"},   {"http://k-9@host/", "http://***@host/"},
        {"login-failed: k-9", "login-failed: ***"},
    };
    for (const auto& c : echoed) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(maskSecrets(QString::fromLatin1(c.in), known), QString::fromLatin1(c.out));
    }
}

// The log masks an address's user part and the secrets it was told of in every text it writes.
TEST(Http, TheLogMasksUserPartsAndKnownSecretsWhereverTheyStand)
{
    tovrin::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("log.jsonl"));
    EventLog log;
    ASSERT_TRUE(log.open(path));
    log.addSecret(QStringLiteral("s3cret"));
    log.addSecret(QStringLiteral("TK42"));
    log.write({{QStringLiteral("http"), QStringLiteral("GET")},
               {QStringLiteral("url"), QStringLiteral("http://me:s3cret@h.example/x?echo=s3cret&sid=TK42")},
               {QStringLiteral("hops"), QJsonArray{QStringLiteral("/y/TK42/z")}}});
    const QByteArray written = tovrin::test::readAll(path);
    EXPECT_FALSE(written.contains("s3cret")) << written.toStdString();
    EXPECT_FALSE(written.contains("TK42")) << written.toStdString();
    EXPECT_FALSE(written.contains("me:")) << written.toStdString();
    EXPECT_TRUE(written.contains("h.example/x?echo=***&sid=***")) << written.toStdString();
    EXPECT_TRUE(written.contains("/y/***/z")) << written.toStdString();
}

namespace {
// The process's peak resident memory so far, in KB.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QList<QJsonObject> logEntries(const QString& path)
{
    QList<QJsonObject> out;
    for (const QByteArray& line : tovrin::test::readAll(path).split('\n'))
        if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}
} // namespace

// A reply past its request's cap fails the request and nothing of it is kept, whether its length
// is named first or it simply goes on; memory stays near the cap however large the reply.
TEST(Http, ReplyPastItsCapFailsAndIsNotHeld)
{
    LoopbackServer server;
    constexpr qint64 kHuge = qint64(600) << 20;
    server.on("/named", {200, {}, "text/html", 0, false, {}, kHuge, true});
    server.on("/endless", {200, {}, "text/html", 0, false, {}, kHuge, false});
    server.on("/at-cap", {200, {}, "text/html", 0, false, {}, 4096, false});
    QtHttp http;
    const HttpBounds cap{4096};
    const long before = peakKb();
    for (const char* path : {"/named", "/endless"}) {
        SCOPED_TRACE(path);
        const auto r = http.get(server.url(QString::fromLatin1(path)), kFailSafeMs, HttpBounds{2 << 20});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.tooLarge);
        EXPECT_FALSE(r.timedOut);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_LT(peakKb() - before, 64 * 1024) << "the reply was held";
    // A reply of exactly the cap is whole; a byte more fails.
    const auto whole = http.get(server.url(QStringLiteral("/at-cap")), kFailSafeMs, cap);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.body.size(), 4096);
    const auto over = http.get(server.url(QStringLiteral("/at-cap")), kFailSafeMs, HttpBounds{4095});
    EXPECT_TRUE(over.tooLarge);
    EXPECT_FALSE(over.ok);
    // The cap counts the bytes of every gzip member together.
    LoopbackServer::Reply members;
    members.raw = "HTTP/1.1 200 X\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                  tovrin::test::gzipped(QByteArray(3000, 'a')) + tovrin::test::gzipped(QByteArray(3000, 'b'));
    server.on("/members", members);
    const auto two = http.get(server.url(QStringLiteral("/members")), kFailSafeMs, cap);
    EXPECT_TRUE(two.tooLarge);
    EXPECT_FALSE(two.ok);
    EXPECT_EQ(http.get(server.url(QStringLiteral("/members")), kFailSafeMs, HttpBounds{6000}).body,
              QByteArray(3000, 'a') + QByteArray(3000, 'b'));
}

// Every hop of a redirect is logged; a request bound to its host follows no redirect to another
// host (that host is never asked), and no redirect leads from https to http or off the web.
TEST(Http, RedirectsAreLoggedAndBoundToTheirHostWhenAsked)
{
    LoopbackServer asked, other;
    asked.on("/drawing", {302, "", "text/html", 0, false, "Location: http://other.example/drawing.png\r\n"});
    asked.on("/moved", {302, "", "text/html", 0, false, "Location: /drawing.png\r\n"});
    asked.on("/drawing.png", {200, "PNG"});
    asked.on("/login", {302, "", "text/html", 0, false, "Location: https://other.example/x\r\n"});
    asked.on("/form", {303, "", "text/html", 0, false, "Location: http://other.example/done\r\n"});
    asked.on("/file", {302, "", "text/html", 0, false, "Location: file:///etc/passwd\r\n"});
    other.onAny({200, "elsewhere"});
    tovrin::test::TempDir dir;
    const QString logPath = dir.file(QStringLiteral("log.jsonl"));
    EventLog log;
    ASSERT_TRUE(log.open(logPath));
    QtHttp http(
        parseHostMap(QStringLiteral("drawings.example=%1,other.example=%2").arg(asked.hostPort(), other.hostPort())),
        &log);

    const auto refused =
        http.get(QStringLiteral("http://drawings.example/drawing"), kFailSafeMs, HttpBounds{1 << 20, true});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.body.isEmpty());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("other.example"))) << refused.error.toStdString();
    EXPECT_TRUE(other.requests.isEmpty());

    const auto sameHost =
        http.get(QStringLiteral("http://drawings.example/moved"), kFailSafeMs, HttpBounds{1 << 20, true});
    EXPECT_TRUE(sameHost.ok);
    EXPECT_EQ(sameHost.body, QByteArray("PNG"));
    EXPECT_TRUE(other.requests.isEmpty());

    const auto followed = http.get(QStringLiteral("http://drawings.example/drawing"), kFailSafeMs);
    EXPECT_EQ(followed.body, QByteArray("elsewhere"));
    ASSERT_EQ(other.requests.size(), 1);
    EXPECT_EQ(other.requests[0].headers.value("host"), QByteArray("other.example"));

    // A form's 303 is asked for with GET and no body.
    const auto posted = http.post(QStringLiteral("http://drawings.example/form"), "a=1",
                                  QStringLiteral("application/x-www-form-urlencoded"), kFailSafeMs);
    EXPECT_TRUE(posted.ok);
    ASSERT_EQ(other.requests.size(), 2);
    EXPECT_EQ(other.requests[1].method, QByteArray("GET"));
    EXPECT_TRUE(other.requests[1].body.isEmpty());

    EXPECT_FALSE(http.get(QStringLiteral("http://drawings.example/file"), kFailSafeMs).ok);
    // The login is bound to its host: its redirect is not followed, with or without the password.
    EXPECT_FALSE(
        http.get(QStringLiteral("https://drawings.example/login?password=p"), kFailSafeMs, HttpBounds{1 << 20, true})
            .ok);
    EXPECT_EQ(other.requests.size(), 2);
    const auto downgrade = asked.requests.size();
    asked.on("/secure", {302, "", "text/html", 0, false, "Location: http://drawings.example/drawing.png\r\n"});
    EXPECT_FALSE(http.get(QStringLiteral("https://drawings.example/secure"), kFailSafeMs).ok);
    EXPECT_EQ(asked.requests.size(), downgrade + 1);

    // The log: each hop asked, each redirect with where it came from, the refused one marked.
    const auto entries = logEntries(logPath);
    QStringList hops;
    for (const auto& e : entries) {
        if (e.contains(QStringLiteral("redirect")))
            hops << e.value(QStringLiteral("from")).toString() + QStringLiteral(" -> ") +
                        e.value(QStringLiteral("url")).toString() +
                        (e.value(QStringLiteral("followed")).toBool(true) ? QString()
                                                                          : QStringLiteral(" (not followed)"));
    }
    ASSERT_GE(hops.size(), 3);
    EXPECT_EQ(hops[0],
              QStringLiteral("http://drawings.example/drawing -> http://other.example/drawing.png (not followed)"));
    EXPECT_EQ(hops[1], QStringLiteral("http://drawings.example/moved -> http://drawings.example/drawing.png"));
    EXPECT_EQ(hops[2], QStringLiteral("http://drawings.example/drawing -> http://other.example/drawing.png"));
    const auto asks = std::count_if(entries.begin(), entries.end(), [](const QJsonObject& e) {
        return e.value(QStringLiteral("url")).toString() == QLatin1String("http://other.example/drawing.png") &&
               e.contains(QStringLiteral("http"));
    });
    EXPECT_EQ(asks, 1);
}

// A reply that has a status but is not whole fails: nothing of it is kept, and the log says why.
// The same forms whole are replies like any other.
TEST(Http, AReplyNotWholeFailsAndTheLogSaysWhy)
{
    const QByteArray head = "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nConnection: close\r\n";
    const QByteArray part(400, 'c');
    const QByteArray junk(400, '\xff');                                 // neither a zlib, gzip nor raw deflate stream
    const QByteArray deflated = qCompress(QByteArray(600, 'd')).mid(4); // a zlib stream
    // A gzip stream of many different bytes, so that half of it inflates to part of the body.
    QByteArray varied;
    for (int i = 0; i < 400; ++i) varied += char('a' + (i * 7919) % 26);
    const QByteArray gzip = tovrin::test::gzipped(varied);
    const struct {
        const char* path;
        QByteArray raw;
        bool reset;
        bool whole;
    } cases[] = {
        {"/short", head + "Content-Length: 600\r\n\r\n" + part, false, false},
        // (A chunked reply closed without its last chunk is not in the table: the library ends it
        // as whole or with an error by the order in which it sees the close.)
        {"/reset", head + "Content-Length: 600\r\n\r\n" + part, true, false},
        {"/not-deflate", head + "Content-Encoding: deflate\r\nContent-Length: 400\r\n\r\n" + junk, false, false},
        {"/not-gzip", head + "Content-Encoding: gzip\r\nContent-Length: 400\r\n\r\n" + junk, false, false},
        {"/chunked", head + "Transfer-Encoding: chunked\r\n\r\n190\r\n" + part + "\r\n0\r\n\r\n", false, true},
        {"/deflate",
         head + "Content-Encoding: deflate\r\nContent-Length: " + QByteArray::number(deflated.size()) + "\r\n\r\n" +
             deflated,
         false, true},
        {"/no-length", head + "\r\n" + part, false, true},
        // A compressed reply without a length closed before its stream ends: the library alone
        // would take it for whole.
        {"/gzip-cut", head + "Content-Encoding: gzip\r\n\r\n" + gzip.left(gzip.size() / 2), false, false},
        {"/gzip-no-end", head + "Content-Encoding: gzip\r\n\r\n" + gzip.left(gzip.size() - 8), false, false},
        {"/gzip", head + "Content-Encoding: gzip\r\n\r\n" + gzip, false, true},
        // A body in two gzip members is both; bytes after the last member that are none are passed over.
        {"/gzip-two",
         head + "Content-Encoding: gzip\r\n\r\n" + tovrin::test::gzipped(varied.left(150)) +
             tovrin::test::gzipped(varied.mid(150)) + QByteArray(4, '\0'),
         false, true},
        {"/gzip-second-cut",
         head + "Content-Encoding: gzip\r\n\r\n" + tovrin::test::gzipped(varied.left(150)) +
             tovrin::test::gzipped(varied.mid(150)).left(20),
         false, false},
        {"/gzip-empty", "HTTP/1.1 204 X\r\nContent-Encoding: gzip\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         false, true},
        {"/br", head + "Content-Encoding: br\r\nContent-Length: 400\r\n\r\n" + junk, false, false},
    };
    LoopbackServer server;
    for (const auto& c : cases) {
        LoopbackServer::Reply reply;
        reply.raw = c.raw;
        reply.reset = c.reset;
        server.on(c.path, reply);
    }
    tovrin::test::TempDir dir;
    const QString logPath = dir.file(QStringLiteral("log.jsonl"));
    EventLog log;
    ASSERT_TRUE(log.open(logPath));
    QtHttp http({}, &log);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = http.get(server.url(QString::fromLatin1(c.path)), kFailSafeMs);
        EXPECT_EQ(r.ok, c.whole) << r.error.toStdString();
        if (c.whole) {
            EXPECT_EQ(r.body.size(), c.raw.contains("204") ? 0 : 400 + (c.raw.contains("deflate") ? 200 : 0));
            if (c.raw.contains("gzip") && !c.raw.contains("204")) EXPECT_EQ(r.body, varied);
            continue;
        }
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.timedOut);
        EXPECT_FALSE(r.error.isEmpty());
        // A reset may come before the status is read: no reply at all then.
        if (!c.reset) EXPECT_EQ(r.failure, HttpFailure::Cut);
        const auto entries = logEntries(logPath);
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const QJsonObject& e) {
            return e.value(QStringLiteral("http-failed")).toString().endsWith(QLatin1String(c.path)) &&
                   !e.value(QStringLiteral("error")).toString().isEmpty();
        }));
    }
}

// Every request asks for its reply uncompressed.
TEST(Http, AsksForRepliesUncompressed)
{
    LoopbackServer server;
    server.onAny({200, "x"});
    QtHttp http;
    ASSERT_TRUE(http.get(server.url(QStringLiteral("/a")), kFailSafeMs).ok);
    ASSERT_TRUE(http.post(server.url(QStringLiteral("/b")), "a=1", QStringLiteral("application/x-www-form-urlencoded"),
                          kFailSafeMs)
                    .ok);
    ASSERT_EQ(server.requests.size(), 2);
    for (const auto& r : server.requests) EXPECT_EQ(r.headers.value("accept-encoding"), QByteArray("identity"));
}

// A reply past its cap with keepHead fails as well, but its first bytes stay for the caller.
TEST(Http, AReplyPastItsCapKeepsItsHeadWhenAsked)
{
    LoopbackServer server;
    server.on("/named", {200, "<head>", "text/html", 0, false, {}, qint64(64) << 20, true});
    server.on("/endless", {200, "<head>", "text/html", 0, false, {}, qint64(64) << 20, false});
    QtHttp http;
    for (const char* path : {"/named", "/endless"}) {
        SCOPED_TRACE(path);
        const auto r = http.get(server.url(QString::fromLatin1(path)), kFailSafeMs, HttpBounds{100000, false, true});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.tooLarge);
        EXPECT_EQ(r.body, "<head>" + QByteArray(100000 - 6, 'x'));
    }
}

// A host outside this computer cannot send a request to it by a redirect; the host map's names
// stay reachable, and so does a redirect between local addresses.
TEST(Http, AnOutsideHostCannotRedirectToThisComputer)
{
    LoopbackServer outside, local;
    local.onAny({200, "inside"});
    outside.on("/go", {302, "", "text/html", 0, false,
                       "Location: " + local.url(QStringLiteral("/admin")).toLatin1() + "\r\n"});
    outside.on("/v6", {302, "", "text/html", 0, false,
                       "Location: http://[::1]:" + QByteArray::number(local.port()) + "/admin\r\n"});
    outside.on("/named", {302, "", "text/html", 0, false, "Location: http://inside.example/page\r\n"});
    tovrin::test::TempDir dir;
    const QString logPath = dir.file(QStringLiteral("log.jsonl"));
    EventLog log;
    ASSERT_TRUE(log.open(logPath));
    QtHttp http(
        parseHostMap(QStringLiteral("outside.example=%1,inside.example=%2").arg(outside.hostPort(), local.hostPort())),
        &log);

    const QByteArray ownName = QHostInfo::localHostName().toLatin1();
    outside.on("/own", {302, "", "text/html", 0, false,
                        "Location: http://" + ownName + ":" + QByteArray::number(local.port()) + "/admin\r\n"});
    for (const char* path : {"/go", "/v6", "/own"}) {
        SCOPED_TRACE(path);
        const auto r = http.get(QStringLiteral("http://outside.example") + QLatin1String(path), kFailSafeMs);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, HttpFailure::RedirectRefused);
        EXPECT_TRUE(r.body.isEmpty());
    }
    EXPECT_TRUE(local.requests.isEmpty());
    const auto entries = logEntries(logPath);
    const auto refused = std::count_if(entries.begin(), entries.end(), [](const QJsonObject& e) {
        return e.contains(QStringLiteral("redirect")) && !e.value(QStringLiteral("followed")).toBool(true) &&
               e.value(QStringLiteral("refused")).toString().contains(QLatin1String("this computer"));
    });
    EXPECT_EQ(refused, 3);

    EXPECT_EQ(http.get(QStringLiteral("http://outside.example/named"), kFailSafeMs).body, QByteArray("inside"));
    // Asked of this computer, a redirect within it is followed.
    local.on("/here",
             {302, "", "text/html", 0, false, "Location: " + local.url(QStringLiteral("/there")).toLatin1() + "\r\n"});
    EXPECT_EQ(http.get(local.url(QStringLiteral("/here")), kFailSafeMs).body, QByteArray("inside"));
}

// A sign-in server that sends the asked address on percent-encoded, password and all: neither
// the redirect entry nor the next request puts the password in the log.
TEST(Http, APasswordEncodedInARedirectStaysOutOfTheLog)
{
    LoopbackServer server;
    server.on("/login",
              {302, "", "text/html", 0, false,
               "Location: /signin?back=%2Fcgi%3Fid%3Du1%26password%3Dk-9x%26s%3D1&twice=%253Fpassword%253Dk-9y\r\n"});
    server.on("/signin", {200, "ok"});
    tovrin::test::TempDir dir;
    const QString logPath = dir.file(QStringLiteral("log.jsonl"));
    EventLog log;
    ASSERT_TRUE(log.open(logPath));
    QtHttp http({}, &log);
    ASSERT_TRUE(http.get(server.url(QStringLiteral("/login?id=u1&password=k-9x")), kFailSafeMs).ok);
    ASSERT_EQ(server.requests.size(), 2);
    QFile f(logPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray logged = f.readAll();
    EXPECT_TRUE(logged.contains("\"redirect\"")) << logged.constData();
    EXPECT_TRUE(logged.contains("/signin?back=")) << logged.constData();
    EXPECT_FALSE(logged.contains("k-9")) << logged.constData();
}

TEST(Http, LocalNetworkHosts)
{
    for (const char* host : {"localhost",
                             "LOCALHOST.",
                             "a.localhost",
                             "127.0.0.1",
                             "127.9.8.7",
                             "0.0.0.0",
                             "10.1.2.3",
                             "172.16.0.1",
                             "172.31.255.255",
                             "192.168.1.1",
                             "169.254.169.254",
                             "100.64.0.1",
                             "::1",
                             "[::1]",
                             "::",
                             "fe80::1",
                             "fd00::5",
                             "::ffff:127.0.0.1",
                             "::ffff:10.0.0.1",
                             "127.1",
                             "2130706433"}) {
        SCOPED_TRACE(host);
        EXPECT_TRUE(isLocalNetworkHost(QString::fromLatin1(host)));
    }
    for (const char* host : {"example.com", "8.8.8.8", "172.32.0.1", "192.169.0.1", "2001:db8::1", "100.128.0.1",
                             "localhost.example.com"}) {
        SCOPED_TRACE(host);
        EXPECT_FALSE(isLocalNetworkHost(QString::fromLatin1(host)));
    }
}
