#pragma once
// What the keyword and statistics benchmarks share: the batch, a session over it, the peak memory.
#include "PeakMemory.h"
#include "support/TestSession.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace tovrin::bench {

// The document folders under the folder that the environment variable `envName` names, by
// name; without it, `generate` first writes them into a temporary folder.
struct AnalysisBatch {
    AnalysisBatch(const char* envName, const std::function<void(const QString&)>& generate);
    QString folder;
    std::vector<QString> folders;
    std::unique_ptr<QTemporaryDir> generated;
    QTemporaryDir work; // program and data folders
};

// A session over the fakes but with the system clock, as a user's run has (progress is then
// shown once a time slice), the batch recorded as the start window records one chosen folder,
// program and data folders in the batch's work folder.
std::unique_ptr<test::TestSession> analysisSession(const AnalysisBatch& batch);

} // namespace tovrin::bench
