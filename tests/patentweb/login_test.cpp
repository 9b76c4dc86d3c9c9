/*
 * Tests the login helpers of the patent web client. They cover how a server reply turns into the
 * next ticket or keeps the old one, how the login address percent-encodes the id and password, and
 * how the login file is written with the id only but is still read with a password from an older
 * file.
 */
#include "patentweb/PatentWebLogin.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin::patentweb;

TEST(PatentWebLogin, TicketRule)
{
    // Each row gives a raw reply, the ticket held before it and the ticket expected after it. A
    // refusal or an unknown reply leaves the earlier ticket in place.
    const struct {
        const char* reply;
        const char* before;
        const char* ticket;
    } cases[] = {
        {"YES T1", "old", "T1"},
        {"YES T1234\r\n", "old", "T1234"}, // the reply's line end is not the ticket's
        {"YES  Q81 Zx4 \n", "old", "Q81 Zx4"},
        {"abcticket=T12\r\n", "old", "T12"},
        {"YES T1 ticket=XYZ", "old", "T1 ticket=XYZ"}, // "YES " wins over the marker
        {"abcticket=0123456789", "old", "0123"},       // marker at 4: at most 4 characters
        {"NO Invalid user", "old", "old"},
        {"something else", "old", "old"},
        {"ERR ログインできませんでした: timed out", "old", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(TicketAfterReply(QString::fromUtf8(c.reply), QString::fromUtf8(c.before)),
                  QString::fromUtf8(c.ticket));
    }
    // The failure texts hold none of the reply forms.
    for (const QString& f : {kLoginClosedReply, LoginFailureReply(QStringLiteral("timed out"))}) {
        // Texts made up locally for a closed or failed login must count as failures and must never
        // look like an accepted reply, a ticket or a refusal, or they could set a ticket.
        EXPECT_TRUE(IsLoginFailure(f));
        EXPECT_FALSE(f.startsWith(kAcceptedPrefix) || f.contains(kTicketMark) || IsRefusal(f));
    }
}

TEST(PatentWebLogin, UrlEncodesTheValues)
{
    // The ampersand, blank, equals sign and question mark become %26, %20, %3D and %3F, while the
    // hyphen stays as it is.
    EXPECT_EQ(LoginUrl(QStringLiteral("pw.example"), QStringLiteral("getclip"), QStringLiteral("a&b"),
                       QStringLiteral("k-9 =?")),
              QStringLiteral("https://pw.example/cgi-bin/getclip?loginname=a%26b&password=k-9%20%3D%3F"));
}

TEST(PatentWebLogin, LoginFileKeepsTheIdOnly)
{
    tovrin::test::TempDir dir;
    // An empty folder has no login file, so reading gives nothing.
    EXPECT_FALSE(ReadLoginFile(dir.path()));
    ASSERT_TRUE(WriteLoginFile(dir.path(), QStringLiteral("a&b")));
    // Only the id is stored, followed by an empty password field and a CRLF line end.
    EXPECT_EQ(tovrin::test::readAll(dir.file(QStringLiteral("patweb.txt"))), QByteArray("a&b,\r\n"));
    auto saved = ReadLoginFile(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, QStringLiteral("a&b"));
    EXPECT_TRUE(saved->password.isEmpty());
    // An older file with the password in it still gives both.
    dir.write(QStringLiteral("patweb.txt"), "user1,old-pw\r\n");
    saved = ReadLoginFile(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, QStringLiteral("user1"));
    EXPECT_EQ(saved->password, QStringLiteral("old-pw"));
}
