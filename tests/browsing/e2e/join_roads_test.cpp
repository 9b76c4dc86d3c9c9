// Processed Patent Web files in every form, from the start window: PatWeb3K prints every record,
// the split writes a file for each, and the page browser joins them back into one page that
// holds every record (support/RoadChecks.h).
#include "platform/Cp932.h"
#include "support/FrontDoor.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/RoadChecks.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

TEST(JoinRoads, PrintSplitAndJoinAccountForEveryFormOfAProcessedFile)
{
    for (const auto& form : processedForms()) {
        const QString formText = formName(form.name);
        test::TempDir dir;
        test::LoopbackServer server;
        const ProcessedInput input = processedFile(form);
        for (const auto& [path, bytes] : input.served) server.on(path.toLatin1(), {200, test::ClipPng(40, 30), "image/png"});
        dir.write(QStringLiteral("data/result.htm"), input.bytes);
        QStringList faults;
        auto run = [&](const QString& folder, const QString& file, const QStringList& steps, const QString& name) {
            QStringList script{QStringLiteral("host patentweb.example.com ") + server.hostPort()};
            script << test::startWindow(dir, folder, file) << steps;
            const auto r = test::runFrontDoor(script, dir.path(), name);
            if (!r.ok) faults << rowFault(name, formText, QStringLiteral("the session failed: ") + r.error);
            return r;
        };
        auto account = [&](const QString& road, const test::FrontDoorRun& r, const QString& text, const RoadShows& shows) {
            if (!r.ok) return;
            const QStringList more = accountFor(road, formText, input.holding, {text, r.pictures, r.lastPrompt()}, shows);
            if (!more.isEmpty()) faults << more << QStringLiteral("--- output:\n") + text.left(3000);
        };
        const QString data = dir.file(QStringLiteral("data"));
        const QStringList none{QStringLiteral("No Assignee"), QStringLiteral(" 4 / 3 ")};

        // PatWeb3K, three a page.
        const auto printed = run(data, QStringLiteral("result.htm"),
                                 {QStringLiteral("click KEISIKI.Option1"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK"),
                                  QStringLiteral("click KEISIKI.Command1"), QStringLiteral("expect-end")},
                                 QStringLiteral("PatWeb3K"));
        account(QStringLiteral("PatWeb3K three a page"), printed, printed.printed.join(QLatin1Char('\n')),
                {{}, true, 0, true, {}, none});

        // The split into individual files, then the page browser on their folder, which joins them.
        run(data, QStringLiteral("result.htm"),
            {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK"),
             QStringLiteral("answer OK"), QStringLiteral("click KEISIKI.Command1"), QStringLiteral("expect-end")},
            QStringLiteral("split"));
        QString files;
        for (const auto& f : QDir(dir.file(QStringLiteral("data/result-KOB"))).entryInfoList(QDir::Files, QDir::Name))
            files += platform::cp932::decode(test::readAll(f.filePath())) + QLatin1Char('\n');
        const auto split = test::FrontDoorRun{true};
        account(QStringLiteral("the split into individual files"), split, files,
                {{QStringLiteral("abstract")}, true, 0, false, QStringLiteral("<!個別ファイル，"), {}, true});

        // The page browser shows each file's drawing as it pages: the service has one for each.
        // Its join writes the joined page and leaves the browser open.
        test::LoopbackServer::Reply clip{200, test::ClipPng(40, 30), "image/png"};
        server.onAny(clip);
        const auto joined = run(dir.file(QStringLiteral("data/result-KOB")), {},
                                {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("click KEISIKI.Command1"),
                                 QStringLiteral("click HTMLBrws.Bind"), QStringLiteral("set HTMLBrws.Option2 1"), QStringLiteral("answer OK"),
                                 QStringLiteral("click HTMLBrws.Command3")},
                                QStringLiteral("join"));
        account(QStringLiteral("the page browser's join"), joined,
                platform::cp932::decode(test::readAll(dir.file(QStringLiteral("data/result-KET.htm")))),
                {{QStringLiteral("abstract")}, true, 0, false, {}, {}, true});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
