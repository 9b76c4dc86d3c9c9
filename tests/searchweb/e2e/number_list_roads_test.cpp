// Number lists pasted from the clipboard in every form, from the start window: the abstracts
// made from the numbers hold the server's page of every publication of the list
// (support/RoadChecks.h).
#include "platform/Cp932.h"
#include "support/FrontDoor.h"
#include "support/LoopbackServer.h"
#include "support/RoadChecks.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

// The road name is passed into every fault report, so failures name both the road and the form.
TEST(NumberListRoads, AbstractsFromNumbersAccountForEveryFormOfAPastedList)
{
    const QString road = QStringLiteral("QzpWebAb abstracts from numbers");
    // Each form gets its own temporary folder and loopback server, so no pages, files or requests
    // carry over from one form to the next.
    for (const auto& form : numberListForms()) {
        const QString formText = formName(form.name);
        test::TempDir dir;
        test::LoopbackServer server;
        const NumberList list = numberList(form);
        // The server's page of a publication, by the serial its document key ends in.
        server.responder =
            [&list](const test::LoopbackServer::Request& r) -> std::optional<test::LoopbackServer::Reply> {
            // A document query is answered with the first page, in list order, whose serial
            // appears in the request path; any other request gets 404.
            for (const auto& [serial, page] : list.pages)
                if (r.path.contains("document?") && r.path.contains(serial.toLatin1()))
                    return test::LoopbackServer::Reply{200, page};
            return test::LoopbackServer::Reply{404, "not here"};
        };
        // The settings file goes under prog, the folder the script names as program-folder, and it
        // points the first server address at morvel.test, which the script maps to the loopback
        // server.
        dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                       {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバアドレス１=morvel.test"),
                        QStringLiteral("サーバアドレス２=morvel2.test"), QStringLiteral("QzpWebAb=10")});
        const QString output = dir.file(QStringLiteral("root/SA.htm"));
        // The output file lies inside root, so root is created before the session tries to write
        // there.
        dir.mkdir(QStringLiteral("root"));
        // The list's text is pasted through a UTF-8 clipboard file; "answer OK" answers a prompt
        // ahead of time, and expect-end makes the session fail if it does not finish.
        const QStringList script{QStringLiteral("host morvel.test ") + server.hostPort(),
                                 QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                                 QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                                 QStringLiteral("clipboard-file ") +
                                     dir.write(QStringLiteral("copied.txt"), list.text.toUtf8()),
                                 QStringLiteral("open FileSel"),
                                 QStringLiteral("click FileSel.Command6"),
                                 QStringLiteral("click FileSel.Command12"),
                                 QStringLiteral("set QzpWebAb.Text1 ") + output,
                                 QStringLiteral("set QzpWebAb.Check2 0"),
                                 QStringLiteral("answer OK"),
                                 QStringLiteral("click QzpWebAb.Command1"),
                                 QStringLiteral("expect-end")};
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("ab"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText,
                                      QStringLiteral("the session failed: ") + run.error + QStringLiteral(" | ") +
                                          run.prompts.join(QStringLiteral(" | ")))
                                 .toStdString();
            // After a failed session the loop moves on, so one broken form does not hide the
            // results of the others.
            continue;
        }
        // A page we write, in list order; a block a publication, each once.
        const QString text = platform::cp932::decode(test::readAll(output));
        const QStringList faults = accountFor(road, formText, list.publications, {text, 0, run.lastPrompt()},
                                              {{}, true, 0, false, QStringLiteral("【発明の名称】"), {}, true, false});
        // Only the first 3000 characters of the output go into the failure message, to keep it
        // readable.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString()
                                      << "\n--- prompts: " << run.prompts.join(QStringLiteral(" | ")).toStdString()
                                      << "\n--- output:\n"
                                      << text.left(3000).toStdString();
    }
}
