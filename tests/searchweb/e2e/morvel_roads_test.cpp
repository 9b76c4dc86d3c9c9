// The Morvel printers on every form of a saved result page, from the start window: each prints
// every record of the page with its drawing, or counts the drawing in its end message
// (support/RoadChecks.h).
#include "platform/Cp932.h"
#include "searchweb/MorvelDrawing.h"
#include "shared/SettingsFile.h"
#include "support/FrontDoor.h"
#include "support/LoopbackServer.h"
#include "support/PatentWebPage.h"
#include "support/OutputRules.h"
#include "support/RoadChecks.h"

#include <QCryptographicHash>
#include <QFile>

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

// The program's settings with `server` as the chosen server's address.
void writeSettings(const test::TempDir& dir, const QString& server)
{
    QStringList settings = shared::settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
    for (QString& line : settings) {
        if (line.startsWith(QStringLiteral("サーバ="))) line = QStringLiteral("サーバ=1");
        if (line.startsWith(QStringLiteral("サーバアドレス１="))) line = QStringLiteral("サーバアドレス１=") + server;
    }
    dir.writeLines(QStringLiteral("prog/QZsrk.INF"), settings);
}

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
    // The third line's "&#0038;lt;7&#0038;gt;" is the text "&lt;7&gt;", printed as such.
    const test::rules::AllowPrinted escapedClass(QStringLiteral("&lt;7&gt;"));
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
            dir.write(QStringLiteral("data/") + page.fileName, page.bytes);
            for (const auto& [name, bytes] : page.beside) dir.write(QStringLiteral("data/") + name, drawing);
            // A link beside the page to a picture outside its folders: never read.
            for (const QString& link : page.linksOut)
                if (!QFile::link(dir.write(QStringLiteral("outside/picture.png"), test::ClipPng(30, 30)),
                                 dir.file(QStringLiteral("data/") + link)))
                    faults << rowFault(QString::fromUtf8(road.name), formName(form.name),
                                       QStringLiteral("no link made"));
            writeSettings(dir, QStringLiteral("morvel.test"));
            const QString roadName = QString::fromUtf8(road.name), formText = formName(form.name);
            QStringList script{QStringLiteral("host morvel.test ") + server.hostPort()};
            if (form.saved == Saved::SingleFile && !road.copied) {
                script << test::startWindowRefusing(dir, dir.file(QStringLiteral("data")), page.fileName);
                for (const QString& what :
                     test::singleFileNotRefused(test::runFrontDoor(script, dir.path(), QStringLiteral("morvel"))))
                    faults << rowFault(roadName, formText, what);
                continue;
            }
            if (road.copied)
                script << QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog"))
                       << QStringLiteral("data-root ") + dir.file(QStringLiteral("root"))
                       << QStringLiteral("clipboard-file ") +
                              dir.write(QStringLiteral("copied.txt"), page.text.toUtf8())
                       << QStringLiteral("answer OK") << QStringLiteral("open FileSel")
                       << QStringLiteral("click FileSel.Command6");
            else script << test::startWindow(dir, dir.file(QStringLiteral("data")), page.fileName);
            script << QStringLiteral("click KEISIKI.") + QString::fromLatin1(road.option)
                   << QStringLiteral("answer text:Y") << QStringLiteral("answer OK")
                   << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
            const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("morvel"));
            if (!run.ok) {
                faults << rowFault(roadName, formText, QStringLiteral("the session failed: ") + run.error);
                continue;
            }
            RoadOutput out{run.printed.join(QLatin1Char('\n')), run.pictures, run.lastPrompt()};
            const QStringList more = accountFor(roadName, formText, page.holding, out, road.shows);
            if (!more.isEmpty())
                faults << more << QStringLiteral("--- end message: ") + out.endMessage
                       << QStringLiteral("--- output:\n") + out.text.left(2000);
            // The server and the page's own folders hold every drawing: each is printed, none only
            // counted (a copy saved by "CB/OK" stands apart from the page's folders), but for one
            // whose address leaves the folders, which is counted and never read.
            const int readable = page.holding.drawings() - page.holding.drawingsOutside;
            if (more.isEmpty() && !road.copied && run.pictures != readable)
                faults << rowFault(roadName, formText,
                                   QStringLiteral("%1 of %2 drawings printed; end message: %3")
                                       .arg(run.pictures)
                                       .arg(readable)
                                       .arg(out.endMessage));
            // The files beside the page are read, never changed.
            for (const auto& [name, bytes] : page.beside)
                if (digest(test::readAll(dir.file(QStringLiteral("data/") + name))) != digest(drawing))
                    faults << rowFault(roadName, formText, name + QStringLiteral(" changed"));
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The full printer's "全ｸﾚｰﾑ･図" on a page saved complete prints every drawing of each document,
// as on the server's form of the page: the page holds the front drawing only, so the numbered
// drawings are asked of the chosen server under the key the record's number gives. Without a
// server address the page's own drawings print and the end message says that only they did.
TEST(MorvelRoads, TheFullPrinterPrintsEveryDrawingOfAPageSavedComplete)
{
    const QByteArray drawing = test::ClipPng(60, 40);
    const test::rules::AllowPrinted escapedClass(QStringLiteral("&lt;7&gt;")); // the page's text, as above
    const auto formOf = [](Saved saved) {
        for (const auto& f : morvelForms())
            if (f.saved == saved && !f.fileName) return f;
        return morvelForms().front();
    };
    const auto print = [&](const PageForm& form, const QString& serverAddress, test::LoopbackServer& server) {
        test::TempDir dir;
        const MorvelPage page = morvelPage(form);
        // Three numbered drawings a document.
        for (const auto& [path, bytes] : page.served) {
            if (!bytes.isEmpty()) {
                server.on(path.toLatin1(), {200, bytes, "text/plain"});
                const QString key = path.mid(path.indexOf(QLatin1Char('?')) + 1).section(QLatin1Char('/'), 0, 0);
                for (const char* n : {"000003", "000004", "000005"})
                    server.on((QStringLiteral("/pat_www/imageget?") + key + QLatin1Char('/') + QLatin1String(n) +
                               QStringLiteral("_L.gif"))
                                  .toLatin1(),
                              {200, drawing, "image/png"});
            }
        }
        dir.write(QStringLiteral("data/") + page.fileName, page.bytes);
        for (const auto& [name, bytes] : page.beside) dir.write(QStringLiteral("data/") + name, drawing);
        writeSettings(dir, serverAddress);
        QStringList script{QStringLiteral("host morvel.test ") + server.hostPort()};
        script << test::startWindow(dir, dir.file(QStringLiteral("data")), page.fileName)
               << QStringLiteral("click KEISIKI.Option4") << QStringLiteral("answer text:Y")
               << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1")
               << QStringLiteral("expect-end");
        return test::runFrontDoor(script, dir.path(), QStringLiteral("full"));
    };
    test::LoopbackServer server, complete, alone;
    const auto fromServer = print(formOf(Saved::Server), QStringLiteral("morvel.test"), server);
    ASSERT_TRUE(fromServer.ok) << fromServer.error.toStdString();
    EXPECT_EQ(fromServer.pictures, 6) << fromServer.lastPrompt().toStdString();
    const auto saved = print(formOf(Saved::Complete), QStringLiteral("morvel.test"), complete);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    QStringList asked;
    for (const auto& e : saved.log)
        if (e.contains(QStringLiteral("http"))) asked << e.value(QStringLiteral("url")).toString();
    EXPECT_EQ(saved.pictures, fromServer.pictures)
        << saved.lastPrompt().toStdString() << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(saved.lastPrompt(), QStringLiteral("終了 (QzpWeb1)"));

    const auto noServer = print(formOf(Saved::Complete), QString(), alone);
    ASSERT_TRUE(noServer.ok) << noServer.error.toStdString();
    EXPECT_EQ(noServer.pictures, 2);
    EXPECT_TRUE(alone.requests.isEmpty());
    EXPECT_EQ(noServer.lastPrompt(), QStringLiteral("終了 (QzpWeb1)\n\n") + searchweb::kOnlyPageDrawings);
}

// The full printer's longest inputs: an attachment of 100 lines (the most it reads) over a record
// longer than its sheet, under "41" and "42". Nothing leaves the paper (the output rules read the
// print log); the record starts on a sheet after the attachment's and its cut is marked "+".
TEST(MorvelRoads, TheFullPrinterUnderTheLongestAttachmentMarksTheRecordItCuts)
{
    QString text;
    for (int i = 1; text.size() < 5000; ++i)
        text +=
            QStringLiteral("【請求項%1】架空の基板と架空の部品を備え、前記部品は前記基板に取り付けられた装置。").arg(i);
    const QString page =
        QStringLiteral(
            "<HTML><HEAD><TITLE>特許検索ＷＷＷ</TITLE></HEAD>\r\n<BODY><A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-000009 3頁<BR>試験工業<BR>"
            "Ｇ０６Ｆ<BR><B>装置</B><BR>") +
        text + QStringLiteral("<BR><BR><A HREF=\"x\">全文</A><HR></BODY></HTML>\r\n");
    QStringList attachment;
    for (int i = 1; i <= 100; ++i) attachment << QStringLiteral("回覧%1：開発部").arg(i);
    for (const char* option : {"Option3", "Option4"}) {
        SCOPED_TRACE(option);
        test::TempDir dir;
        dir.write(QStringLiteral("data/long.htm"), platform::cp932::encode(page));
        dir.writeLines(QStringLiteral("prog/S回覧.txt"), attachment);
        QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("long.htm"));
        script << QStringLiteral("click KEISIKI.") + QString::fromLatin1(option)
               << QStringLiteral("set KEISIKI.Text6 S回覧.txt") << QStringLiteral("answer text:Y")
               << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1")
               << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("longest"));
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_EQ(run.lastPrompt(), QStringLiteral("終了 (QzpWeb1)"));
        const auto at =
            test::attachmentPlaces(run, QStringLiteral("回覧"), QStringLiteral(" 1 / 1 "), [](const QJsonObject& op) {
                const double x = op.value(QStringLiteral("x")).toDouble();
                return op.value(QStringLiteral("size")).toDouble() == 10 && (x == 17 || x == 107);
            });
        EXPECT_EQ(at.lines, 100);
        EXPECT_GT(at.documentPage, at.lastPage);
        EXPECT_TRUE(at.lastBody.endsWith(QLatin1Char('+'))) << at.lastBody.toStdString();
    }
}

// The full printer with a note as each editor writes it: its lines above the head, the empty line
// in its place.
TEST(MorvelRoads, TheFullPrinterWithANoteInEachEditorsSet)
{
    const QStringList note{QStringLiteral("ロボット掃除機 競合調査（第３四半期）"), QString(),
                           QStringLiteral("回覧：月岡"), QStringLiteral("回覧：開発部")};
    const QString page = QStringLiteral(
        "<HTML><HEAD><TITLE>特許検索ＷＷＷ</TITLE></HEAD>\r\n<BODY><A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-000009 "
        "3頁<BR>試験工業<BR>Ｇ０６Ｆ<BR><B>装置</B><BR>【請求項1】架空の装置。<BR><BR><A HREF=\"x\">全文</A><HR></BODY></HTML>\r\n");
    for (const WrittenTextForm& form : writtenTextForms()) {
        SCOPED_TRACE(form.name);
        test::TempDir dir;
        dir.write(QStringLiteral("data/one.htm"), platform::cp932::encode(page));
        dir.write(QStringLiteral("prog/申し送り.txt"), writtenText(form, note));
        QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("one.htm"));
        script << QStringLiteral("click KEISIKI.Option3") << QStringLiteral("set KEISIKI.Text6 申し送り.txt")
               << QStringLiteral("answer text:Y") << QStringLiteral("answer OK")
               << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("note"));
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_EQ(run.lastPrompt(), QStringLiteral("終了 (QzpWeb1)"));
        EXPECT_EQ(test::notePrintFault(run, note), QString());
    }
}

// The full printer's longest texts: records of one-line claims whose text ends on each line from
// about ten above to ten below the second column's foot, then an ordinary record, under "41" and
// "42". Every text line stands in one of the two columns above the foot, no two texts of a sheet
// meet, "+" ends the last line exactly where claims of the record are left unprinted, and the
// ordinary record after the longest prints whole.
TEST(MorvelRoads, TheFullPrinterOnTextsEndingAroundTheColumnFoot)
{
    constexpr int kFirst = 98, kLast = 124; // claims of the shortest and the longest record
    constexpr int kRecords = kLast - kFirst + 2;
    const auto claimsOf = [](int n) { return n <= kLast ? n : 3; }; // the last record is an ordinary one
    QString page = QStringLiteral("<HTML><HEAD><TITLE>特許検索ＷＷＷ</TITLE></HEAD>\r\n<BODY>");
    for (int n = kFirst; n <= kLast + 1; ++n) {
        QString text;
        for (int i = 1; i <= claimsOf(n); ++i) text += QStringLiteral("【請求項%1】架空の装置。").arg(i);
        page += QStringLiteral(
                    "<A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-%1 3頁<BR>試験工業<BR>Ｇ０６Ｆ<BR><B>装置</B><BR>")
                    .arg(n, 6, 10, QLatin1Char('0')) +
                text + QStringLiteral("<BR><BR><A HREF=\"x\">全文</A><HR>\r\n");
    }
    page += QStringLiteral("</BODY></HTML>\r\n");
    for (const char* option : {"Option3", "Option4"}) {
        SCOPED_TRACE(option);
        test::TempDir dir;
        dir.write(QStringLiteral("data/foot.htm"), platform::cp932::encode(page));
        QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("foot.htm"));
        script << QStringLiteral("click KEISIKI.") + QString::fromLatin1(option) << QStringLiteral("answer text:Y")
               << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1")
               << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("foot"));
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_EQ(run.lastPrompt(), QStringLiteral("終了 (QzpWeb1)"));
        std::vector<QList<QJsonObject>> records(1);
        for (const auto& op : run.printOps) {
            const QString kind = op.value(QStringLiteral("op")).toString();
            if (kind == QLatin1String("end")) records.emplace_back();
            else if (kind == QLatin1String("text")) records.back() << op;
        }
        if (records.back().isEmpty()) records.pop_back();
        ASSERT_EQ(int(records.size()), kRecords);
        int cut = 0;
        for (int n = kFirst; n <= kLast + 1; ++n) {
            SCOPED_TRACE(n);
            const auto& texts = records[size_t(n - kFirst)];
            QString body, last;
            int pluses = 0;
            for (const auto& op : texts) {
                const QString t = op.value(QStringLiteral("text")).toString();
                const double x = op.value(QStringLiteral("x")).toDouble();
                if (op.value(QStringLiteral("size")).toDouble() != 10 || (x != 17 && x != 107) ||
                    !t.contains(QStringLiteral("【請求項")))
                    continue;
                EXPECT_LE(op.value(QStringLiteral("y")).toDouble(), 275) << t.toStdString();
                pluses += t.endsWith(QLatin1Char('+'));
                body += t;
                last = t;
            }
            const bool complete = body.contains(QStringLiteral("【請求項%1】架空の装置。").arg(claimsOf(n)));
            if (n > kLast) EXPECT_TRUE(complete) << "the ordinary record after the longest";
            cut += !complete;
            EXPECT_EQ(pluses, complete ? 0 : 1);
            if (!complete) EXPECT_TRUE(last.endsWith(QLatin1Char('+'))) << last.toStdString();
            const QStringList met = test::rules::textsThatMeet(texts);
            EXPECT_TRUE(met.isEmpty()) << met.join(QLatin1Char('\n')).toStdString();
        }
        // The sweep passed the foot: the shortest records fit, the longest are cut.
        EXPECT_GT(cut, 0);
        EXPECT_LT(cut, kRecords - 1);
    }
}

// "1件1図/頁" from the start window on a page of three documents, the server busy for the second
// document's first drawing: that document prints without drawings, the others with theirs, and
// the end message counts the drawing not fetched. A 404 there is the end of its drawings, plainly.
TEST(MorvelRoads, TheFullPrinterCountsADrawingTheServerWasTooBusyFor)
{
    const QByteArray drawing = test::ClipPng(60, 40);
    const struct {
        int status;
        QString end;
    } cases[] = {
        {503, QStringLiteral("終了 (QzpWeb1)\n\n★取得できなかった図面：1件")},
        {404, QStringLiteral("終了 (QzpWeb1)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        test::TempDir dir;
        test::LoopbackServer server;
        server.on("/pat_www/fpic", {200, "ok"});
        QString page = QStringLiteral("<HTML><HEAD><TITLE>特許検索ＷＷＷ(抄録)</TITLE></HEAD><BODY>\r\n");
        for (int n = 1; n <= 3; ++n) {
            const QString key = QStringLiteral("BB0100000%1").arg(n);
            page += QStringLiteral("<A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-00000%1 3頁<BR>架空電機<BR>Ｇ０６Ｆ<BR>"
                                   "<B>架空の装置</B><BR>【要約】架空の課題。<BR><BR>"
                                   "<IMG SRC=/pat_www/image?%2/KeyImg.gif><A HREF=\"x\">全文</A><HR>0123456789\r\n")
                        .arg(n)
                        .arg(key);
            for (const char* name : {"000002", "000003"})
                for (const QString& path :
                     {QStringLiteral("/pat_www/image?%1/%2.gif"), QStringLiteral("/pat_www/imageget?%1/%2_L.gif")}) {
                    const bool busy = n == 2 && QLatin1String(name) == QLatin1String("000002");
                    server.on(path.arg(key, QLatin1String(name)).toLatin1(),
                              busy ? test::LoopbackServer::Reply{c.status, "<HTML>Service Unavailable</HTML>"}
                                   : test::LoopbackServer::Reply{200, drawing, "image/png"});
                }
        }
        dir.write(QStringLiteral("data/page.htm"), platform::cp932::encode(page));
        writeSettings(dir, QStringLiteral("morvel.test"));
        QStringList script{QStringLiteral("host morvel.test ") + server.hostPort()};
        script << test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("page.htm"))
               << QStringLiteral("click KEISIKI.Option3") << QStringLiteral("answer text:Y")
               << QStringLiteral("answer OK") << QStringLiteral("click KEISIKI.Command1")
               << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("busy"));
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_EQ(run.pictures, 4);
        EXPECT_EQ(run.lastPrompt(), c.end);
        EXPECT_FALSE(run.printed.filter(QStringLiteral("2001-000002")).isEmpty()); // printed, without drawings
    }
}
