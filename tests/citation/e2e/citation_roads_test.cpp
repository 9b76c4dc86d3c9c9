// The citation analysis on every form of a copied citing page, from the start window: the
// report names every citing owner and counts every citing patent (support/RoadChecks.h).
#include "platform/Cp932.h"
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

// Each form gets its own temporary folder and session, so files left by one form cannot satisfy
// the checks for the next.
TEST(CitationRoads, TheReportAccountsForEveryFormOfACitingPage)
{
    for (const auto& form : citingForms()) {
        const QString road = QStringLiteral("citation report"), formText = formName(form.name);
        test::TempDir dir;
        const CitingPage page = citingPage(form);
        const QString copied = dir.write(QStringLiteral("copied.htm"), page.text.toUtf8());
        // The script puts the program and data folders inside the temporary folder, fixes the
        // date, and supplies the copied page as the clipboard content before it drives the
        // windows.
        QStringList script{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                           QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                           QStringLiteral("today 2026-12-12"),
                           QStringLiteral("clipboard-file ") + copied,
                           QStringLiteral("answer OK"),
                           QStringLiteral("open FileSel"),
                           QStringLiteral("click FileSel.Command6"),
                           QStringLiteral("click PWCit.Command2"),
                           QStringLiteral("click PWCit.Command5"),
                           QStringLiteral("expect-end")};
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("citation"));
        // ADD_FAILURE, not an assertion, so the other forms still run; the prompts shown so far
        // follow the error to show how far the session got.
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString()
                          << run.prompts.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        // Each matching file goes into one text, decoded from CP932 and headed by its path, so the
        // checks see every report and count file together.
        QString text;
        // The report and its count files, wherever the run's data folder is.
        for (QDirIterator it(dir.path(), {QStringLiteral("CTUS5123456*")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString f = it.next();
            text += QStringLiteral("=== ") + f + QLatin1Char('\n') + platform::cp932::decode(test::readAll(f));
        }
        // accountFor compares the gathered text and the session's last prompt with what the page
        // holds; an empty list means the form passed.
        const QStringList faults =
            accountFor(road, formText, page.holding, {text, 0, run.lastPrompt()}, {{}, true, 0, false, {}, {}, true});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
