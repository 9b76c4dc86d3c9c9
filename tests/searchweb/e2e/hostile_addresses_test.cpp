// A Morvel page saved complete by an outsider: picture addresses that hold "%00" after the name
// of a link of the page's folder, one leading to a picture outside, one to a named pipe. To the
// system such a name ends at the NUL, at the link; the printers refuse the address and count it.
#include "searchweb/MorvelDrawing.h"
#include "shared/SettingsFile.h"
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

TEST(HostileAddresses, AnAddressHoldingANulReadsNothingOutsideThePagesFolders)
{
    PageForm form{"saved complete", Saved::Complete, Charset::Utf8};
    form.controlAddress = true;
    const MorvelPage page = morvelPage(form);
    ASSERT_EQ(page.linksOut.size(), 1);
    // The third record's own drawing replaced by an address of the link to the pipe.
    QString text = page.text;
    const QString pipeLink =
        page.linksOut.front().left(page.linksOut.front().lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("p");
    ASSERT_EQ(text.count(QStringLiteral("KeyImg_L(1).gif")), 1);
    text.replace(QStringLiteral("KeyImg_L(1).gif"), QStringLiteral("p%00.gif"));
    const QByteArray drawing = test::ClipPng(60, 40);
    const test::rules::AllowPrinted escapedClass(QStringLiteral("&lt;7&gt;")); // the page's own text
    for (const char* option : {"Option1", "Option3"}) {
        SCOPED_TRACE(option);
        test::TempDir dir;
        dir.write(QStringLiteral("data/") + page.fileName, encodePage(text, form.charset, form.saved));
        for (const auto& [name, bytes] : page.beside)
            if (name.endsWith(QStringLiteral("/KeyImg_L.gif"))) dir.write(QStringLiteral("data/") + name, drawing);
        const QString outside = dir.write(QStringLiteral("outside/picture.png"), test::ClipPng(30, 30));
        test::FilledPipe pipe(dir.file(QStringLiteral("outside/pipe")), test::ClipPng(20, 20));
        ASSERT_TRUE(pipe.ok());
        ASSERT_TRUE(QFile::link(outside, dir.file(QStringLiteral("data/") + page.linksOut.front())));
        ASSERT_TRUE(
            QFile::link(dir.file(QStringLiteral("outside/pipe")), dir.file(QStringLiteral("data/") + pipeLink)));
        test::OpenWatch pictureOpens(outside), pipeOpens(dir.file(QStringLiteral("outside/pipe")));
        ASSERT_TRUE(pictureOpens.ok() && pipeOpens.ok());
        // A server that holds nothing: the page's own folders are the only source of a drawing.
        test::LoopbackServer server;
        QStringList settings = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
        for (QString& line : settings) {
            if (line.startsWith(QStringLiteral("サーバ="))) line = QStringLiteral("サーバ=1");
            if (line.startsWith(QStringLiteral("サーバアドレス１=")))
                line = QStringLiteral("サーバアドレス１=morvel.test");
        }
        dir.writeLines(QStringLiteral("prog/QZsrk.INF"), settings);
        QStringList script{QStringLiteral("host morvel.test ") + server.hostPort()};
        script << test::startWindow(dir, dir.file(QStringLiteral("data")), page.fileName);
        script << QStringLiteral("click KEISIKI.") + QLatin1String(option) << QStringLiteral("answer text:Y")
               << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1")
               << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("hostile"));
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_EQ(run.pictures, 1); // the first record's own drawing
        EXPECT_TRUE(run.lastPrompt().contains(searchweb::kOutsidePageDrawings.arg(2)))
            << run.lastPrompt().toStdString();
        EXPECT_EQ(pictureOpens.opens(), 0);
        EXPECT_EQ(pipeOpens.opens(), 0);
        EXPECT_TRUE(pipe.untouched());
    }
}
