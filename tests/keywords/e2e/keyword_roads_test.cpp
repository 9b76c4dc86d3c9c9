// The keyword analysis on every form of the documents' pages, from the start window through the
// statistics menu: every document's own word and the word they share, counted once a document
// (support/RoadChecks.h); the hit page of the shared word, read back as a browser reads it, holds
// every document's sentence.
#include "platform/PageText.h"
#include "support/Chromium.h"
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <QDirIterator>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

// For each page form the test builds a batch folder from that form's pages, drives the program
// through a scripted session, then checks the tree the analysis shows and the hit page it writes.
// A session that fails adds one failure for that form and the loop goes on to the next form, so
// one broken form never hides the others.
TEST(KeywordRoads, TheAnalysisAccountsForEveryFormOfTheDocumentsPages)
{
    for (const auto& form : selPageForms()) {
        const QString road = QStringLiteral("keyword analysis"), formText = formName(form.name);
        test::TempDir dir;
        const SelPages pages = selPages(form);
        const QString batch = dir.file(QStringLiteral("root/batch"));
        for (const auto& [name, bytes] : pages.files) dir.write(QStringLiteral("root/batch/") + name, bytes);
        QStringList script = test::startWindow(dir, batch);
        // The clicks run in this order to reach the keyword tree from the start window. The last
        // step selects the shared word's node by its full caption, count included, so the caption
        // must match exactly. The heading checked on the hit page expects the same count, 4.
        script << QStringLiteral("click KEISIKI.Option7") << QStringLiteral("click KEISIKI.Command1")
               << QStringLiteral("click QZTOKEI1.Command6") << QStringLiteral("click QzpWebWDbun.Command3")
               << QStringLiteral("dump QzpWebWDbun.TreeView1")
               << QStringLiteral("set QzpWebWDbun.TreeView1 \"") + pages.shared + QStringLiteral(" (4)\"");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("keywords"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString();
            continue;
        }
        // The log may hold several entries for the tree control; the items of all of them are
        // appended into one list.
        QStringList words;
        for (const auto& e : run.log)
            if (e.value(QStringLiteral("control")).toString() == QLatin1String("QzpWebWDbun.TreeView1"))
                for (const auto& v : e.value(QStringLiteral("items")).toArray()) words << v.toString();
        const QString text = words.join(QLatin1Char('\n'));
        // The shared check reads the whole tree as one newline-joined text, together with the
        // session's last prompt.
        QStringList faults = accountFor(road, formText, pages.holding, {text, 0, run.lastPrompt()}, {{}, true, 0});
        // Each document's own word is its record number, and it must appear once as a node counted
        // one, e.g. a record numbered AA01 needs the node "AA01 (1)".
        for (const auto& r : pages.holding.records)
            if (!words.contains(r.number + QStringLiteral(" (1)")))
                faults << rowFault(road, formText, r.number + QStringLiteral(" not counted once"));
        // The shared word's count must equal the number of documents, e.g. three records require
        // "word (3)".
        const QString all = pages.shared + QStringLiteral(" (%1)").arg(pages.holding.records.size());
        if (!words.contains(all)) faults << rowFault(road, formText, all + QStringLiteral(" missing"));

        // The hit page as the program's pane reads it (its byte order mark and declaration), and as
        // headless Chromium does where it runs.
        QString hitFile;
        // The search runs through every subfolder; if several work.htm files exist, the one the
        // iterator yields last is the one checked.
        for (QDirIterator it(dir.path(), {QStringLiteral("work.htm")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            hitFile = it.next();
        if (hitFile.isEmpty()) faults << rowFault(road, formText, QStringLiteral("no hit page"));
        // An unreadable page gives an empty reading rather than stopping the test, so each content
        // check below then reports its own fault.
        QStringList readings{platform::readPageText(hitFile).value_or(QString())};
        // The Chromium reading is added only where Chromium is available; every reading in the
        // list must pass every check.
        if (test::hasChromium()) readings << QString::fromUtf8(test::chromiumDom(hitFile));
        for (const QString& hit : readings) {
            const QString heading = QStringLiteral("◆ ") + pages.shared + QStringLiteral(" ・・・ 4件");
            if (!hit.contains(heading)) faults << rowFault(road, formText, QStringLiteral("hit page: no ") + heading);
            if (hit.contains(QChar::ReplacementCharacter))
                faults << rowFault(road, formText, QStringLiteral("hit page: a letter lost"));
            // Two spellings of the marked sentence are accepted: the uppercase marks the program
            // writes, and the lowercase tags a browser's DOM serialization produces.
            for (const auto& r : pages.holding.records) {
                const QString sentence =
                    r.number + QStringLiteral("と<U><B>") + pages.shared + QStringLiteral("</B></U>の構造。");
                const QString domSentence =
                    r.number + QStringLiteral("と<u><b>") + pages.shared + QStringLiteral("</b></u>の構造。");
                if (!hit.contains(sentence) && !hit.contains(domSentence))
                    faults << rowFault(road, formText, QStringLiteral("hit page: no sentence of ") + r.number);
            }
        }
        // The joined tree text is printed after the faults so a failure shows what the tree
        // actually held.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << text.toStdString();
    }
}
