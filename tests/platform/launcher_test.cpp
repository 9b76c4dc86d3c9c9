#include "platform/Launcher.h"

#include <gtest/gtest.h>

using namespace tovrin::platform;

TEST(Launcher, ArgumentsFromOutsideNeverReachAProgramAsOptions)
{
    RecordingLauncher launcher;
    ASSERT_TRUE(launcher.start(QStringLiteral("/usr/bin/viewer"),
                               {QStringLiteral("-e"), QStringLiteral("--help=x"), QStringLiteral("/data/-a.htm"),
                                QStringLiteral("http://example.com/-x"), QStringLiteral("/r")}));
    ASSERT_TRUE(launcher.openWithDesktop(QStringLiteral("--new-window")));
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].args,
              (QStringList{QStringLiteral("./-e"), QStringLiteral("./--help=x"), QStringLiteral("/data/-a.htm"),
                           QStringLiteral("http://example.com/-x"), QStringLiteral("/r")}));
    EXPECT_EQ(launcher.launches[1].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.launches[1].args, QStringList{QStringLiteral("./--new-window")});
}
