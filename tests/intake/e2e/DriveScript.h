#pragma once
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace tovrin::test {

// The outcome of a scripted session run in process.
struct DriveResult {
    bool ok = false;
    QString error;
    QList<QJsonObject> log; // one entry per log line
    QJsonObject state;      // the shared state at the end

    // The last `dump` of a control ("FileSel.Text4").
    QJsonObject dump(const QString& control) const;
    // Every `dump` of a control, in order.
    QList<QJsonObject> dumps(const QString& control) const;
    // Windows opened, in order.
    QStringList openedWindows() const;
    QList<QJsonObject> dialogs() const;
};

inline QJsonObject DriveResult::dump(const QString& control) const
{
    const auto all = dumps(control);
    return all.isEmpty() ? QJsonObject() : all.last();
}

inline QList<QJsonObject> DriveResult::dumps(const QString& control) const
{
    QList<QJsonObject> out;
    for (const auto& e : log)
        if (e.value(QStringLiteral("control")).toString() == control) out << e;
    return out;
}

inline QStringList DriveResult::openedWindows() const
{
    QStringList out;
    for (const auto& e : log)
        if (e.value(QStringLiteral("event")).toString() == QLatin1String("open"))
            out << e.value(QStringLiteral("window")).toString();
    return out;
}

inline QList<QJsonObject> DriveResult::dialogs() const
{
    QList<QJsonObject> out;
    for (const auto& e : log)
        if (e.contains(QStringLiteral("dialog"))) out << e;
    return out;
}

// Runs a script of tests/data (a path relative to it) after replacing each "${NAME}" by its
// value; the log and the state go to files in `workFolder`, the printed pages to `pdfPath` when
// one is given.
inline DriveResult runDriveScript(const QString& relativePath, const QHash<QString, QString>& vars,
                                  const QString& workFolder, const QString& pdfPath = {})
{
    DriveResult r;
    QString text = QString::fromUtf8(readAll(QStringLiteral(TOVRIN_TEST_DATA "/") + relativePath));
    for (auto it = vars.begin(); it != vars.end(); ++it)
        text.replace(QStringLiteral("${") + it.key() + QLatin1Char('}'), it.value());
    drive::ScriptRunner::Options options;
    options.logPath = workFolder + QStringLiteral("/drive-log.jsonl");
    options.statePath = workFolder + QStringLiteral("/drive-state.json");
    options.pdfPath = pdfPath;
    QFile::remove(options.logPath);
    QFile::remove(options.statePath);
    const QString cwd = QDir::currentPath();
    {
        drive::ScriptRunner runner(options);
        r.ok = runner.run(platform::cp932::splitLines(text), relativePath);
        r.error = runner.error();
    }
    QDir::setCurrent(cwd);
    for (const auto& line : readAll(options.logPath).split('\n'))
        if (!line.trimmed().isEmpty()) r.log << QJsonDocument::fromJson(line).object();
    r.state = QJsonDocument::fromJson(readAll(options.statePath)).object();
    return r;
}

} // namespace tovrin::test
