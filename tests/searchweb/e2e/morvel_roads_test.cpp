// The Morvel printers on every form of a saved result page, from the start window: each prints
// every record of the page with its drawing, or counts the drawing in its end message
// (support/RoadChecks.h).
#include "shared/SettingsFile.h"
#include "support/FrontDoor.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/RoadChecks.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {

struct MorvelRoad {
    const char* name;
    const char* option; // the options window's kind
    RoadShows shows;
    bool copied = false; // the page copied onto the clipboard and saved by "CB/OK"
};

QByteArray digest(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

} // namespace

TEST(MorvelRoads, EveryPrinterAccountsForEveryFormOfASavedPage)
{
    const QString problem = QStringLiteral("problem");
    const MorvelRoad roads[] = {
        {"QzpWeb3 three a page", "Option1", {{problem}, true, 0, true}},
        {"QzpWeb1 one a page", "Option3", {{problem}, true, 0, true}},
        {"QzpWeb3 from the clipboard", "Option1", {{problem}, true, 0, true}, true},
        {"QzpWeb1 all claims and drawings (code 42)", "Option4", {{problem}, true, 0, true}},
    };
    const QByteArray drawing = test::ClipPng(60, 40);
    for (const auto& form : morvelForms()) {
        QStringList faults;
        for (const auto& road : roads) {
            test::TempDir dir;
            test::LoopbackServer server;
            const MorvelPage page = morvelPage(form);
            // The server has each record's front drawing, nothing more.
            for (const auto& [path, bytes] : page.served)
                server.on(path.toLatin1(), bytes.isEmpty() ? test::LoopbackServer::Reply{200, drawing, "image/png"}
                                                           : test::LoopbackServer::Reply{200, bytes, "text/plain"});
            dir.write(QStringLiteral("data/page.htm"), page.bytes);
            for (const auto& [name, bytes] : page.beside) dir.write(QStringLiteral("data/") + name, drawing);
            QStringList settings = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
            for (QString& line : settings) {
                if (line.startsWith(QStringLiteral("サーバ="))) line = QStringLiteral("サーバ=1");
                if (line.startsWith(QStringLiteral("サーバアドレス１="))) line = QStringLiteral("サーバアドレス１=morvel.test");
            }
            dir.writeLines(QStringLiteral("prog/QZsrk.INF"), settings);
            QStringList script{QStringLiteral("host morvel.test ") + server.hostPort()};
            if (road.copied)
                script << QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog"))
                       << QStringLiteral("data-root ") + dir.file(QStringLiteral("root"))
                       << QStringLiteral("clipboard-file ") + dir.write(QStringLiteral("copied.txt"), page.text.toUtf8())
                       << QStringLiteral("answer OK") << QStringLiteral("open FileSel") << QStringLiteral("click FileSel.Command6");
            else script << test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("page.htm"));
            script << QStringLiteral("click KEISIKI.") + QString::fromLatin1(road.option) << QStringLiteral("answer text:Y")
                   << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
            const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("morvel"));
            const QString roadName = QString::fromUtf8(road.name), formText = formName(form.name);
            if (!run.ok) {
                faults << rowFault(roadName, formText, QStringLiteral("the session failed: ") + run.error);
                continue;
            }
            RoadOutput out{run.printed.join(QLatin1Char('\n')), run.pictures, run.lastPrompt()};
            const QStringList more = accountFor(roadName, formText, page.holding, out, road.shows);
            if (!more.isEmpty()) faults << more << QStringLiteral("--- end message: ") + out.endMessage << QStringLiteral("--- output:\n") + out.text.left(2000);
            // The files beside the page are read, never changed.
            for (const auto& [name, bytes] : page.beside)
                if (digest(test::readAll(dir.file(QStringLiteral("data/") + name))) != digest(drawing))
                    faults << rowFault(roadName, formText, name + QStringLiteral(" changed"));
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
