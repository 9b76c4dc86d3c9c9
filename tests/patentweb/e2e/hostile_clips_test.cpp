// The clips of a Patent Web page saved complete by an outsider: a named pipe under a clip's name
// beside the page, and a clip address holding "%00" after the name of a link leading out of the
// page's folders. Neither is read: each clip is asked of the clip service by its number.
#include "support/FrontDoor.h"
#include "support/HostileFiles.h"
#include "support/LoopbackServer.h"
#include "support/OutputRules.h"
#include "support/PatentWebPage.h"
#include "support/RoadChecks.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

TEST(HostileClips, APipeOrAnAddressLeadingOutIsAskedByNumber)
{
    PageForm form{"saved complete", Saved::Complete, Charset::Utf8};
    form.controlAddress = true;
    const PatentWebSaved page = patentWebPage(form);
    const test::rules::AllowPrinted escapedOwner(QStringLiteral("&lt;Nordic&gt;")); // the page's own text
    ASSERT_EQ(page.linksOut.size(), 1);
    test::TempDir dir;
    dir.write(QStringLiteral("data/") + page.fileName, page.resultPage);
    QString pipeName;
    for (const auto& [name, bytes] : page.beside) {
        if (name.endsWith(QStringLiteral("US6000001.png"))) pipeName = dir.file(QStringLiteral("data/") + name);
        else dir.write(QStringLiteral("data/") + name, test::ClipPng(40, 30));
    }
    ASSERT_FALSE(pipeName.isEmpty());
    // Square pictures where none belongs: one printed would show.
    test::FilledPipe pipe(pipeName, test::ClipPng(30, 30));
    ASSERT_TRUE(pipe.ok());
    const QString outside = dir.write(QStringLiteral("outside/picture.png"), test::ClipPng(30, 30));
    ASSERT_TRUE(QFile::link(outside, dir.file(QStringLiteral("data/") + page.linksOut.front())));
    test::OpenWatch outsideOpens(outside);
    ASSERT_TRUE(outsideOpens.ok());
    test::LoopbackServer server;
    for (const auto& [path, bytes] : page.served) server.on(path.toLatin1(), {200, test::ClipPng(40, 30), "image/png"});
    QStringList script{QStringLiteral("host patentweb.example.com ") + server.hostPort()};
    script << test::startWindow(dir, dir.file(QStringLiteral("data")), page.fileName)
           << QStringLiteral("click KEISIKI.Option1") << QStringLiteral("answer text:Y") << QStringLiteral("answer OK")
           << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
    const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("clips"));
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    QStringList asked;
    for (const auto& e : run.log)
        if (const QString url = e.value(QStringLiteral("url")).toString(); url.contains(QStringLiteral("getclip")))
            asked << url.mid(url.lastIndexOf(QLatin1Char('=')) + 1);
    asked.removeDuplicates();
    asked.sort();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("US6000001"), QStringLiteral("US6000002")}));
    EXPECT_EQ(run.pictures, 3);
    for (const auto& op : run.printOps)
        if (op.value(QStringLiteral("op")).toString() == QLatin1String("picture"))
            EXPECT_NEAR(op.value(QStringLiteral("width")).toDouble() / op.value(QStringLiteral("height")).toDouble(),
                        4.0 / 3.0, 0.05);
    EXPECT_TRUE(pipe.untouched());
    EXPECT_EQ(outsideOpens.opens(), 0);
}
