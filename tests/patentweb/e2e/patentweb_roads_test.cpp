// Patent Web result pages in every form, from the start window: PatWeb3 prints every record,
// PatWebF writes every record into the processed file, and PatWeb3K prints that file's every
// record and nothing more (support/RoadChecks.h).
#include "platform/Cp932.h"
#include "support/FrontDoor.h"
#include "support/HostileFiles.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/OutputRules.h"
#include "support/RoadChecks.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {

// The start window on data/`file`, the options window's `options`, the count question and the
// end message.
test::FrontDoorRun pageRoad(const test::TempDir& dir, const test::LoopbackServer& server, const QString& file,
                            const QStringList& options, const QString& name)
{
    QStringList script{QStringLiteral("host patentweb.example.com ") + server.hostPort(),
                       QStringLiteral("host patft.uspto.gov ") + server.hostPort(),
                       QStringLiteral("host appft1.uspto.gov ") + server.hostPort()};
    script << test::startWindow(dir, dir.file(QStringLiteral("data")), file);
    for (const auto& o : options) script << o;
    script << QStringLiteral("answer text:Y") << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1")
           << QStringLiteral("expect-end");
    return test::runFrontDoor(script, dir.path(), name);
}

} // namespace

TEST(PatentWebRoads, PrintersAndTheProcessedFileAccountForEveryFormOfASavedPage)
{
    const QString abstract = QStringLiteral("abstract"), klass = QStringLiteral("class");
    // A record the page does not hold: a piece printed without its number or owner.
    const QStringList none{QStringLiteral("No Assignee"), QStringLiteral(" 4 / 3 ")};
    // The service writes this owner "&#0038;lt;Nordic&#0038;gt;": "&lt;" is its text, printed as such.
    const test::rules::AllowPrinted escapedOwner(QStringLiteral("&lt;Nordic&gt;"));
    for (const auto& form : patentWebForms()) {
        const QString formText = formName(form.name);
        test::TempDir dir;
        const PatentWebSaved page = patentWebPage(form);
        dir.write(QStringLiteral("data/") + page.fileName, page.resultPage);
        dir.write(QStringLiteral("data/full.htm"), page.fullRecordPage);
        // The clips beside a page saved complete are 4:3, its icon square.
        for (const auto& [name, bytes] : page.beside)
            dir.write(QStringLiteral("data/") + name,
                      name.endsWith(QStringLiteral("pdf.gif")) ? test::ClipPng(16, 16) : test::ClipPng(40, 30));
        // A link beside the page to a square picture outside its folders: never read.
        for (const QString& link : page.linksOut)
            ASSERT_TRUE(QFile::link(dir.write(QStringLiteral("outside/picture.png"), test::ClipPng(30, 30)),
                                    dir.file(QStringLiteral("data/") + link)));
        std::optional<test::OpenWatch> outsideOpens;
        if (!page.linksOut.isEmpty()) outsideOpens.emplace(dir.file(QStringLiteral("outside/picture.png")));
        test::LoopbackServer server;
        for (const auto& [path, bytes] : page.served)
            server.on(path.toLatin1(), {200, test::ClipPng(40, 30), "image/png"});
        // The claims of a number, from the patent server's full-text page.
        server.responder =
            [&page](const test::LoopbackServer::Request& q) -> std::optional<test::LoopbackServer::Reply> {
            const auto m = QRegularExpression(QStringLiteral("PN/(\\d+)")).match(QString::fromLatin1(q.path));
            const auto claims = m.hasMatch() ? page.claims.find(m.captured(1)) : page.claims.end();
            if (claims == page.claims.end()) return std::nullopt;
            return test::LoopbackServer::Reply{200, claims->second, "text/html"};
        };
        QStringList faults;
        auto account = [&](const char* road, const test::FrontDoorRun& run, const QString& text,
                           const RoadShows& shows) {
            const QString roadName = QString::fromUtf8(road);
            if (!run.ok) {
                faults << rowFault(roadName, formText, QStringLiteral("the session failed: ") + run.error);
                return;
            }
            const QStringList more =
                accountFor(roadName, formText, page.holding, {text, run.pictures, run.lastPrompt()}, shows);
            if (!more.isEmpty())
                faults << more << QStringLiteral("--- end message: ") + run.lastPrompt()
                       << QStringLiteral("--- output:\n") + text.left(3000);
        };

        if (form.saved == Saved::SingleFile) {
            // No road takes a single-file save: each is named at the start window's "ＯＫ".
            for (const QString& file : {page.fileName, QStringLiteral("full.htm")}) {
                QStringList script{QStringLiteral("host patentweb.example.com ") + server.hostPort()};
                script << test::startWindowRefusing(dir, dir.file(QStringLiteral("data")), file);
                for (const QString& what :
                     test::singleFileNotRefused(test::runFrontDoor(script, dir.path(), QStringLiteral("single"))))
                    faults << rowFault(QStringLiteral("the start window on ") + file, formText, what);
            }
        } else {
            // Each printer prints every record's drawing: the service or the page's own folders hold them
            // all. A page saved complete has them beside it: none is asked of the service, no icon
            // printed; but the clip whose address leads out, which is asked by its number.
            auto everyDrawing = [&](const char* road, const test::FrontDoorRun& run, const QString& log) {
                const QString roadName = QString::fromUtf8(road);
                if (run.ok && run.pictures != page.holding.drawings())
                    faults << rowFault(
                        roadName, formText,
                        QStringLiteral("%1 of %2 drawings printed").arg(run.pictures).arg(page.holding.drawings()));
                if (page.beside.empty()) return;
                int askedOut = 0;
                for (const auto& e : run.log) {
                    const QString url = e.value(QStringLiteral("url")).toString();
                    if (!url.contains(QStringLiteral("getclip"))) continue;
                    if (!page.linksOut.isEmpty() && url.endsWith(QStringLiteral("patent=US6000002"))) ++askedOut;
                    else faults << rowFault(roadName, formText, QStringLiteral("asked the clip service: ") + url);
                }
                if (askedOut != (page.linksOut.isEmpty() ? 0 : 1))
                    faults << rowFault(roadName, formText,
                                       QStringLiteral("the clip whose address leads out asked %1 times").arg(askedOut));
                for (const auto& e : test::logEntries(dir.file(log + QStringLiteral("-print.jsonl"))))
                    if (e.value(QStringLiteral("op")).toString() == QLatin1String("picture")) {
                        const double w = e.value(QStringLiteral("width")).toDouble(),
                                     h = e.value(QStringLiteral("height")).toDouble();
                        if (h <= 0 || std::abs(w / h - 4.0 / 3.0) > 0.05)
                            faults << rowFault(
                                roadName, formText,
                                QStringLiteral("printed a picture of %1 × %2 mm (the icon?)").arg(w).arg(h));
                    }
            };
            const auto printed = pageRoad(dir, server, page.fileName, {QStringLiteral("click KEISIKI.Option1")},
                                          QStringLiteral("patweb3"));
            account("PatWeb3 three a page", printed, printed.printed.join(QLatin1Char('\n')),
                    {{abstract, klass}, true, 0, true, {}, none});
            everyDrawing("PatWeb3 three a page", printed, QStringLiteral("patweb3"));

            const auto twoPerPage = pageRoad(dir, server, page.fileName, {QStringLiteral("click KEISIKI.Option2")},
                                             QStringLiteral("patweb2"));
            account("PatWeb2 two a page", twoPerPage, twoPerPage.printed.join(QLatin1Char('\n')),
                    {{abstract, klass}, true, 0, true, {}, none});
            everyDrawing("PatWeb2 two a page", twoPerPage, QStringLiteral("patweb2"));

            const auto onePerPage = pageRoad(dir, server, page.fileName, {QStringLiteral("click KEISIKI.Option3")},
                                             QStringLiteral("patweb1"));
            account("PatWeb1 one a page", onePerPage, onePerPage.printed.join(QLatin1Char('\n')),
                    {{abstract, klass}, true, 0, true, {}, none});
            everyDrawing("PatWeb1 one a page", onePerPage, QStringLiteral("patweb1"));
        }

        // The same page copied onto the clipboard: "CB/OK" saves it in Shift-JIS, a letter it lacks
        // as its reference, and PatWeb3 prints it.
        QStringList copied{QStringLiteral("host patentweb.example.com ") + server.hostPort(),
                           QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                           QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                           QStringLiteral("clipboard-file ") +
                               dir.write(QStringLiteral("copied.txt"), page.resultText.toUtf8()),
                           QStringLiteral("answer OK"),
                           QStringLiteral("open FileSel"),
                           QStringLiteral("click FileSel.Command6"),
                           QStringLiteral("click KEISIKI.Option1"),
                           QStringLiteral("answer text:Y"),
                           QStringLiteral("answer OK"),
                           QStringLiteral("click KEISIKI.Command1"),
                           QStringLiteral("expect-end")};
        const auto fromClipboard = test::runFrontDoor(copied, dir.path(), QStringLiteral("clipboard"));
        account("PatWeb3 from the clipboard", fromClipboard, fromClipboard.printed.join(QLatin1Char('\n')),
                {{abstract, klass}, true, 0, true, {}, none});

        if (form.saved != Saved::SingleFile) {
            const auto processed =
                pageRoad(dir, server, QStringLiteral("full.htm"),
                         {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("click KEISIKI.Option21"),
                          QStringLiteral("answer text:full-F.htm")},
                         QStringLiteral("patwebf"));
            const QString file = platform::cp932::decode(test::readAll(dir.file(QStringLiteral("data/full-F.htm"))));
            // The processed file names each record's drawing for its script to fetch.
            test::FrontDoorRun named = processed;
            named.pictures = int(file.count(QStringLiteral("NAME=\"GETCLIP_")));
            account("PatWebF processed file", named, file,
                    {{abstract, klass}, true, 0, true, QStringLiteral("/3<FONT SIZE=4>"), {}, true});

            // The claims download merges each record's claims into a page of its own, then PatWebF.
            const auto merged = pageRoad(
                dir, server, QStringLiteral("full.htm"),
                {QStringLiteral("click KEISIKI.Option3"), QStringLiteral("answer text:2"), QStringLiteral("answer Yes"),
                 QStringLiteral("click KEISIKI.Command12"), QStringLiteral("click KEISIKI.Option5"),
                 QStringLiteral("click KEISIKI.Option21"), QStringLiteral("answer text:fullC-F.htm")},
                QStringLiteral("claims"));
            account("claims download", merged,
                    platform::cp932::decode(test::readAll(dir.file(QStringLiteral("data/fullC.htm")))),
                    {{abstract, QStringLiteral("claims")}, true, 0, false, QStringLiteral("<B>Record "), {}, true});
            test::FrontDoorRun mergedNamed = merged;
            const QString mergedFile =
                platform::cp932::decode(test::readAll(dir.file(QStringLiteral("data/fullC-F.htm"))));
            mergedNamed.pictures = int(mergedFile.count(QStringLiteral("NAME=\"GETCLIP_")));
            account("PatWebF on the claims-merged page", mergedNamed, mergedFile,
                    {{abstract, QStringLiteral("claims")}, true, 0, true, QStringLiteral("/3<FONT SIZE=4>"), {}, true});

            const auto again = pageRoad(dir, server, QStringLiteral("full-F.htm"),
                                        {QStringLiteral("click KEISIKI.Option1")}, QStringLiteral("patweb3k"));
            account("PatWeb3K three a page", again, again.printed.join(QLatin1Char('\n')),
                    {{abstract, klass}, true, 0, true, {}, none});
        }
        if (outsideOpens && outsideOpens->opens() != 0)
            faults << rowFault(QStringLiteral("every road"), formText, QStringLiteral("opened the picture outside"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// PatWeb1 under its longest inputs: an attachment of 100 lines (the most it reads) over a record
// with a drawing and a text longer than its page. Nothing leaves the paper (the output rules read
// the print log); the record starts on a sheet after the attachment's, its drawing printed and
// its cut marked "+".
TEST(PatentWebRoads, OneAPageUnderTheLongestAttachment)
{
    test::TempDir dir;
    test::LoopbackServer server;
    auto records = test::NumberedPatentWebRecords(1);
    QString abstract;
    for (int i = 0; i < 800; ++i) abstract += QStringLiteral("layer%1 ").arg(i);
    records[0].abstract = abstract;
    dir.write(QStringLiteral("data/long.htm"), test::PatentWebPage(records));
    server.on("/cgi-bin/getclip", {200, test::ClipPng(600, 800), "image/png"});
    QStringList attachment;
    for (int i = 1; i <= 100; ++i) attachment << QStringLiteral("回覧%1：開発部").arg(i);
    dir.writeLines(QStringLiteral("prog/S回覧.txt"), attachment);
    const auto run = pageRoad(dir, server, QStringLiteral("long.htm"),
                              {QStringLiteral("click KEISIKI.Option3"), QStringLiteral("set KEISIKI.Text6 S回覧.txt")},
                              QStringLiteral("longest"));
    ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
    const auto at =
        test::attachmentPlaces(run, QStringLiteral("回覧"), QStringLiteral(" 1 / 1 "), [](const QJsonObject& op) {
            return op.value(QStringLiteral("text")).toString().contains(QStringLiteral("layer"));
        });
    EXPECT_EQ(at.lines, 100);
    EXPECT_GT(at.documentPage, at.lastPage);
    EXPECT_EQ(run.pictures, 1);
    EXPECT_TRUE(at.lastBody.endsWith(QLatin1Char('+'))) << at.lastBody.toStdString();
}

// PatWeb1 with a note as each editor writes it: its lines above the head, the empty line in its
// place.
TEST(PatentWebRoads, OneAPageWithANoteInEachEditorsSet)
{
    const QStringList note{QStringLiteral("ロボット掃除機 競合調査（第３四半期）"), QString(),
                           QStringLiteral("回覧：月岡"), QStringLiteral("回覧：開発部")};
    test::LoopbackServer server;
    server.on("/cgi-bin/getclip", {200, test::ClipPng(600, 800), "image/png"});
    for (const WrittenTextForm& form : writtenTextForms()) {
        SCOPED_TRACE(form.name);
        test::TempDir dir;
        dir.write(QStringLiteral("data/one.htm"), test::PatentWebPage(test::NumberedPatentWebRecords(2)));
        dir.write(QStringLiteral("prog/申し送り.txt"), writtenText(form, note));
        const auto run =
            pageRoad(dir, server, QStringLiteral("one.htm"),
                     {QStringLiteral("click KEISIKI.Option3"), QStringLiteral("set KEISIKI.Text6 申し送り.txt")},
                     QStringLiteral("note"));
        ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(test::notePrintFault(run, note), QString());
        EXPECT_EQ(run.printed.count(QStringLiteral("回覧：月岡")), 2); // above each record's head
    }
}
