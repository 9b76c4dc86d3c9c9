#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/OutputRules.h"

namespace tovrin::test {

inline const QString kDrive = QStringLiteral(TOVRIN_BIN_DIR "/tovrin-drive");
inline const QString kSamples = QStringLiteral(TOVRIN_TEST_DATA "/../../samples");

// Runs tovrin-drive offscreen in `folder` (the current one when empty), with TOVRIN_PDF_OUTPUT
// set to `pdfOutput` or unset; its exit code, or -1. What it printed and wrote keeps the rules of
// every output (its print log and write log are checked; the child has no check of its own).
inline int runDrive(const QString& script, const QStringList& extra, QString* err = nullptr,
                    const QString& drive = kDrive, const QString& folder = {}, const QString& pdfOutput = {},
                    QString* out = nullptr)
{
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.remove(QStringLiteral("TOVRIN_HOME_URL"));
    env.remove(QStringLiteral("TOVRIN_PDF_OUTPUT"));
    if (!pdfOutput.isEmpty()) env.insert(QStringLiteral("TOVRIN_PDF_OUTPUT"), pdfOutput);
    QTemporaryDir logFolder;
    const QString printLog = logFolder.filePath(QStringLiteral("print.jsonl"));
    env.insert(QStringLiteral("TOVRIN_PRINT_LOG"), printLog);
    const QString writeLog = logFolder.filePath(QStringLiteral("written.jsonl"));
    env.insert(QStringLiteral("TOVRIN_WRITE_LOG"), writeLog);
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(drive, script.isEmpty() ? extra : QStringList{script} + extra);
    if (!p.waitForFinished(120000)) return -1;
    for (const QString& faults : {rules::printLogFaults(printLog), rules::writeLogFaults(writeLog)})
        if (!faults.isEmpty()) ADD_FAILURE() << faults.toStdString();
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const auto& e : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (e.isDir()) copyTree(e.filePath(), to + QLatin1Char('/') + e.fileName());
        else QFile::copy(e.filePath(), to + QLatin1Char('/') + e.fileName());
    }
}

} // namespace tovrin::test
