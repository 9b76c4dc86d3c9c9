/*
 * Checks that RecordingLauncher records each launch, with its program and arguments, and does not
 * run it. Arguments that start with a dash reach the program with "./" in front, so they cannot be
 * read as options. With an EventLog attached, the log gets the arguments with their secrets
 * masked, while the program gets them unchanged.
 */
#include "platform/EventLog.h"
#include "platform/Launcher.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin::platform;

TEST(Launcher, ArgumentsFromOutsideNeverReachAProgramAsOptions)
{
    RecordingLauncher launcher;
    // Only "-e" and "--help=x" begin with a dash; the path and the address hold one only inside,
    // so they pass as they are.
    ASSERT_TRUE(launcher.start(QStringLiteral("/usr/bin/viewer"),
                               {QStringLiteral("-e"), QStringLiteral("--help=x"), QStringLiteral("/data/-a.htm"),
                                QStringLiteral("http://example.com/-x"), QStringLiteral("/r")}));
    ASSERT_TRUE(launcher.openWithDesktop(QStringLiteral("--new-window")));
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].args,
              (QStringList{QStringLiteral("./-e"), QStringLiteral("./--help=x"), QStringLiteral("/data/-a.htm"),
                           QStringLiteral("http://example.com/-x"), QStringLiteral("/r")}));
    // openWithDesktop hands its target to xdg-open as the one argument, with the same prefix.
    EXPECT_EQ(launcher.launches[1].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.launches[1].args, QStringList{QStringLiteral("./--new-window")});
}

// The program gets the address as it is; the log gets its ticket and password masked.
TEST(Launcher, TheLogMasksSecretsOfTheArguments)
{
    tovrin::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("log.jsonl"));
    EventLog log;
    ASSERT_TRUE(log.open(path));
    RecordingLauncher launcher(&log);
    // The password is percent-encoded inside the value of next, and the log must still hide it.
    const QString url = QStringLiteral("http://h/cgi-bin/getclip?ticket=T-81x&patent=US1&next=%3Fpassword%3Dk-9");
    ASSERT_TRUE(launcher.start(QStringLiteral("browser"), {url}));
    EXPECT_EQ(launcher.launches.at(0).args, QStringList{url});
    const QByteArray logged = tovrin::test::readAll(path);
    EXPECT_TRUE(logged.contains("ticket=***&patent=US1")) << logged.constData();
    EXPECT_FALSE(logged.contains("T-81x"));
    EXPECT_FALSE(logged.contains("k-9"));
}
