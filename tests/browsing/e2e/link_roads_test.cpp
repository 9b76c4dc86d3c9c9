// Number lists pasted from the clipboard in every form, from the start window: the hyperlink
// tool links every number of the list, once, each to its own document, and keeps the rest of
// the text (support/RoadChecks.h).
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {
// Strips every hyphen, so "2001-012345" becomes "2001012345".
QString digits(const QString& number) { return QString(number).remove(QLatin1Char('-')); }
} // namespace

TEST(LinkRoads, EveryLinkKindAccountsForEveryFormOfAPastedList)
{
    // One hyperlink target, paired with the text its links must hold for each number in the list.
    struct LinkRoad {
        const char* name;
        QStringList options;                        // HyprLink's type and target
        bool us;                                    // the target takes US patents
        std::function<QString(const QString&)> key; // what the link of a record's number holds
        QString mark;                               // a text that stands once a link
    };
    // A hyphenated number goes to the Japanese query and any other to a quoted US query. For
    // example, "2001-012345" gives "PN=JP2001012345" and "5000001" gives "s1='5000001'".
    const auto textPages = [](const QString& n) {
        return n.contains(QLatin1Char('-')) ? QStringLiteral("PN=JP") + digits(n)
                                            : QStringLiteral("s1='") + n + QLatin1Char('\'');
    };
    // Drops the first two digits after the hyphens are removed, so "2001-012345" gives
    // "document?AA01012345".
    const auto inHouse = [](const QString& n) { return QStringLiteral("document?AA") + digits(n).mid(2); };
    const LinkRoad roads[] = {
        {"anchors to the text pages",
         {QStringLiteral("Option1"), QStringLiteral("Option3")},
         true,
         textPages,
         QStringLiteral("</A>")},
        {"addresses of the text pages",
         {QStringLiteral("Option2"), QStringLiteral("Option3")},
         true,
         textPages,
         QStringLiteral("http://")},
        {"anchors to the page images",
         {QStringLiteral("Option1"), QStringLiteral("Option4")},
         true,
         [](const QString& n) {
             // The page-image target keys both kinds of number by "PN=", with a JP or US prefix.
             return n.contains(QLatin1Char('-')) ? QStringLiteral("PN=JP") + digits(n) : QStringLiteral("PN=US") + n;
         },
         QStringLiteral("</A>")},
        // The in-house servers hold no US patent.
        {"anchors to the first in-house server",
         {QStringLiteral("Option1"), QStringLiteral("Option5")},
         false,
         inHouse,
         QStringLiteral("</A>")},
        {"anchors to the second in-house server",
         {QStringLiteral("Option1"), QStringLiteral("Option6")},
         false,
         inHouse,
         QStringLiteral("</A>")},
        {"anchors to Patent Web",
         {QStringLiteral("Option1"), QStringLiteral("Option7")},
         true,
         [](const QString& n) {
             // Japanese numbers also take a trailing "A" here, so "2001-012345" gives
             // "cgi?JP2001012345A".
             return QStringLiteral("cgi?") + (n.contains(QLatin1Char('-'))
                                                  ? QStringLiteral("JP") + digits(n) + QLatin1Char('A')
                                                  : QStringLiteral("US") + n);
         },
         QStringLiteral("</A>")},
    };
    // Faults are gathered across every target before a single check per form, so one failing
    // target does not hide the others.
    for (const auto& form : numberListForms()) {
        const QString formText = formName(form.name);
        QStringList faults;
        for (const auto& road : roads) {
            const QString roadName = QStringLiteral("hyperlinks, ") + QString::fromUtf8(road.name);
            // Each target runs in its own temporary folder, so one run's files never reach the
            // next.
            test::TempDir dir;
            // The target's US flag is passed on, so the list is built for a target that does or
            // does not take US patents.
            const NumberList list = numberList(form, road.us);
            Holding links = list.all;
            // The expected holding keeps each record but swaps its number for the key its link
            // must carry.
            for (auto& r : links.records) r.number = road.key(r.number);
            // The settings file goes into the folder the script names as the program folder, and
            // holds the two server addresses and the CGI address.
            dir.writeLines(QStringLiteral("prog/QZsrk.INF"),
                           {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバアドレス１=morvel.test"),
                            QStringLiteral("サーバアドレス２=morvel2.test"),
                            QStringLiteral("Patent WebCGIサーバ=http://pw.example.test/cgi?")});
            // The clipboard file holds the list text as UTF-8, and the two clicks in the start
            // window lead to the hyperlink tool.
            QStringList script{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                               QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                               QStringLiteral("clipboard-file ") +
                                   dir.write(QStringLiteral("copied.txt"), list.text.toUtf8()),
                               QStringLiteral("open FileSel"),
                               QStringLiteral("click FileSel.Command6"),
                               QStringLiteral("click FileSel.Command11")};
            // Each option is switched on: the first picks the link kind, the second the target.
            for (const auto& o : road.options) script << QStringLiteral("set HyprLink.") + o + QStringLiteral(" 1");
            // The tool's confirmation is answered with OK, and the session must then end with no
            // script step left over.
            script << QStringLiteral("answer OK") << QStringLiteral("click HyprLink.Command1")
                   << QStringLiteral("expect-end");
            const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("links"));
            // A failed session is noted for this target, and the loop moves on to the next target.
            if (!run.ok) {
                faults << rowFault(roadName, formText, QStringLiteral("the session failed: ") + run.error);
                continue;
            }
            // The links stand in list order.
            const QString text = run.state.value(QStringLiteral("LinkSourceText")).toString();
            const QStringList more =
                accountFor(roadName, formText, links, {text, 0, run.lastPrompt()}, {{}, false, 0, false, road.mark});
            // The prompts and the whole output are appended only when something is unaccounted
            // for.
            if (!more.isEmpty())
                faults << more << QStringLiteral("--- prompts: ") + run.prompts.join(QStringLiteral(" | "))
                       << QStringLiteral("--- output:\n") + text;
        }
        // One message per form lists every target's faults, one per line.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
