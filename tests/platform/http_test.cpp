#include "platform/Http.h"
#include "platform/EventLog.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tovrin::platform;
using tovrin::test::LoopbackServer;

TEST(Http, GetsBodyAndStatusFromLoopback)
{
    LoopbackServer server;
    server.on("/tovrin/help-ky.htm", {200, "<html>guide</html>"});
    QtHttp http;
    const auto r = http.get(server.url(QStringLiteral("/tovrin/help-ky.htm")), 5000);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("<html>guide</html>"));
    const auto missing = http.get(server.url(QStringLiteral("/none")), 5000);
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    const auto posted = http.post(server.url(QStringLiteral("/cgi")), "a=1&b=2", QStringLiteral("application/x-www-form-urlencoded"), 5000);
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
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(Http, MappedHostGoesToLoopback)
{
    LoopbackServer server;
    server.on("/pat_www/document", {200, "doc"});
    QtHttp http(parseHostMap(QStringLiteral("morvel.example=%1").arg(server.hostPort())));
    const auto r = http.get(QStringLiteral("http://morvel.example/pat_www/document?x=1"), 5000);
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
    const auto r = http.get(QStringLiteral("https://patentweb.example/cgi-bin/getclip?loginname=a%26b&password=k-9"), 5000);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body, QByteArray("YES T1"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, QByteArray("/cgi-bin/getclip?loginname=a%26b&password=k-9"));
    http.get(QStringLiteral("http://patentweb.example:80/cgi-bin/getclip?ticket=T1&patent=US1"), 5000);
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
        {"/x?ticket=T1&patent=US1&password=p#f", "/x?ticket=***&patent=US1&password=***#f"},
        {"/x?patent=US1", "/x?patent=US1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(maskSecrets(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}
