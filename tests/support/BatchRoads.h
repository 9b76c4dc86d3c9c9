#pragma once
// Header only: for the end-to-end tests, which link the drive.
#include "platform/Cp932.h"
#include "shared/SettingsFile.h"
#include "support/FrontDoor.h"
#include "support/InputForms.h"
#include "support/RoadChecks.h"

namespace tovrin::test::forms {

// A road a batch takes from the start window: the options chosen, then the job to its end.
struct BatchRoad {
    const char* name;
    QStringList clicks; // the options window's controls, in order
    RoadShows shows;
    QString listFile;  // a list written beside the batch ("" for printed output)
    QStringList steps; // what the user does in the job's window, after "設定" and the count question, to its end
    bool countQuestion = true; // "件数は妥当ですか？" before the job
    QStringList settings;      // further lines for the options window ("set KEISIKI.Text13 …")
    QString screen;            // a control of the job's window whose dumps (in `steps`) show the documents
    RoadShows screenShows;
    QString
        savedKind; // "種類=" of the settings file before the start, for a kind the window does not show ("" keeps the default)
    bool namesAsShown = false; // names files passed over as it shows a document: every message counts as its end's
};

// Runs `road` on the batch `b` (of the form named `formText`), the outputs in number order, and
// returns the faults of its output (RoadChecks: every document, section, drawing and letter of
// the batch, in number order). A list file named "….doc" is read as the Word document it is.
// Runs `road` on the batch `b` written into `dir`, the outputs in number order (`order` 1) or
// newest first (-1), and returns the session.
inline test::FrontDoorRun runBatchRoad(const BatchRoad& road, const FormBatch& b, const test::TempDir& dir,
                                       int order = 1)
{
    const QString batch = dir.file(QStringLiteral("root/batch"));
    test::writeBatch(batch, b.docs);
    if (!road.savedKind.isEmpty()) {
        QStringList lines = shared::settings::defaultLines(QString(), batch);
        for (QString& line : lines)
            if (line.startsWith(QStringLiteral("種類="))) line = QStringLiteral("種類=") + road.savedKind;
        dir.writeLines(QStringLiteral("prog/QZsrk.INF"), lines);
    }
    QStringList script = test::startWindow(dir, batch);
    for (const auto& c : road.clicks) script << QStringLiteral("click KEISIKI.") + c;
    script << road.settings;
    script << QStringLiteral("set KEISIKI.Combo2 #%1").arg(order > 0 ? 0 : 1); // 番号（古い順）, 番号（新しい順）
    if (!road.listFile.isEmpty()) script << QStringLiteral("answer text:") + road.listFile;
    // The count question, then the job's end message (a road with steps answers its own).
    if (road.countQuestion) script << QStringLiteral("answer text:Y");
    if (road.steps.isEmpty()) script << QStringLiteral("answer OK");
    script << QStringLiteral("click KEISIKI.Command1");
    script << road.steps << QStringLiteral("expect-end");
    return test::runFrontDoor(script, dir.path(), QStringLiteral("road"));
}

inline QStringList batchRoadFaults(const BatchRoad& road, const FormBatch& b, const QString& formText, int order = 1)
{
    test::TempDir dir;
    const auto run = runBatchRoad(road, b, dir, order);
    const QString roadName = QString::fromUtf8(road.name);
    if (!run.ok)
        return {rowFault(roadName, formText,
                         QStringLiteral("the session failed: ") + run.error + QStringLiteral(" | ") +
                             run.prompts.join(QStringLiteral(" | ")))};
    RoadOutput out;
    const QByteArray list =
        road.listFile.isEmpty() ? QByteArray() : test::readAll(dir.file(QStringLiteral("root/") + road.listFile));
    if (road.listFile.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive)) {
        out = rtfOutput(list);
    } else {
        out.text = road.listFile.isEmpty() ? run.printed.join(QLatin1Char('\n')) : platform::cp932::decode(list);
        out.drawingsPrinted = run.pictures;
    }
    out.endMessage = road.namesAsShown ? run.prompts.join(QLatin1Char('\n')) : run.lastPrompt();
    RoadShows shows = road.shows;
    shows.order *= order;
    QStringList faults = accountFor(roadName, formText, b.holding, out, shows);
    if (!faults.isEmpty()) faults << QStringLiteral("--- output:\n") + out.text.left(3000);
    if (!road.screen.isEmpty()) {
        RoadOutput screen;
        screen.text = run.dumpedTexts(road.screen).join(QLatin1Char('\n'));
        shows = road.screenShows;
        shows.order *= order;
        const QStringList more = accountFor(roadName + QStringLiteral(" (screen)"), formText, b.holding, screen, shows);
        if (!more.isEmpty()) faults << more << QStringLiteral("--- screen:\n") + screen.text.left(3000);
    }
    return faults;
}

inline QStringList batchRoadFaults(const BatchRoad& road, const BatchForm& form, int order = 1)
{
    return batchRoadFaults(road, formBatch(form), formName(form.name), order);
}

} // namespace tovrin::test::forms
