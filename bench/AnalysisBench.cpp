/*
 * Supplies the analysis benchmarks with a batch of document folders and a session that has it
 * recorded. The batch comes from an environment variable or from a generator writing into a
 * temporary folder. The session gets program and data folders inside the batch's own work folder.
 */
#include "AnalysisBench.h"

#include "platform/Clock.h"
#include "support/DocFolderBuilder.h"

#include <QDir>

namespace tovrin::bench {

AnalysisBatch::AnalysisBatch(const char* envName, const std::function<void(const QString&)>& generate)
{
    folder = qEnvironmentVariable(envName);
    if (folder.isEmpty()) {
        // The temporary folder is held by `generated`, so it lasts as long as the batch; if the
        // variable is set, nothing is generated.
        generated = std::make_unique<QTemporaryDir>();
        folder = generated->path();
        generate(folder);
    }
    // Only direct subfolders are taken, sorted by name; plain files are skipped, and a missing
    // folder gives an empty list.
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.push_back(folder + QLatin1Char('/') + name);
}

std::unique_ptr<test::TestSession> analysisSession(const AnalysisBatch& batch)
{
    auto ts = std::make_unique<test::TestSession>();
    // Being static, one clock serves every session built here and outlives each of them.
    static platform::SystemClock systemClock;
    ts->services = std::make_unique<Services>(Services{ts->dialogs,
                                                       ts->clipboard,
                                                       ts->printer,
                                                       ts->http,
                                                       ts->launcher,
                                                       systemClock,
                                                       ts->events,
                                                       ts->programEnd,
                                                       ts->windows,
                                                       ts->log,
                                                       {},
                                                       &ts->drawingConverter,
                                                       &ts->gifWriter,
                                                       &ts->secrets});
    // The session is built from the services just made, and the window registry can only be linked
    // to it afterwards.
    ts->session = std::make_unique<Session>(*ts->services);
    ts->windows.setSession(ts->session.get());
    auto& s = ts->state();
    test::recordBatch(s, batch.folder, batch.folders);
    s.ProgramFolder = batch.work.path() + QStringLiteral("/program");
    s.DataFolder = batch.work.path() + QStringLiteral("/data");
    // The folders are created now so that the run can write into them.
    QDir().mkpath(s.ProgramFolder);
    QDir().mkpath(s.DataFolder);
    s.ProductTitle = QStringLiteral("TovrinEx");
    return ts;
}

} // namespace tovrin::bench
