#pragma once
// Header only: for the end-to-end tests, which link the drive.
#include "ScriptRunner.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tovrin::test {

// One scripted session from the start window, run in the test's process, with what it left:
// the prompts in order, the printed texts (the print log, in the order drawn) and pictures.
struct FrontDoorRun {
    bool ok = false;
    QString error;
    QList<QJsonObject> log;
    QStringList prompts;         // every message and input box text, in order
    QStringList printed;         // every printed text, in order
    int pictures = 0;            // pictures printed
    QList<QJsonObject> printOps; // the print log, every operation in order
    QJsonObject state;           // the shared state at the end

    QString lastPrompt() const { return prompts.isEmpty() ? QString() : prompts.last(); }
    // The texts of every dump of `control`, in order.
    QStringList dumpedTexts(const QString& control) const
    {
        QStringList out;
        for (const auto& e : log)
            if (e.value(QStringLiteral("control")).toString() == control)
                out << e.value(QStringLiteral("text")).toString();
        return out;
    }
};

// Where a print run put the user's attachment (the texts starting `attachmentMark`) and a
// document (the first sheet holding the text `documentMark`), and the last text `isBody` takes.
struct AttachmentPlaces {
    int lines = 0;        // attachment lines printed
    int lastPage = 0;     // the attachment's last sheet
    int documentPage = 0; // 0: the document's mark was not printed
    QString lastBody;
};
template <typename IsBody>
AttachmentPlaces attachmentPlaces(const FrontDoorRun& run, const QString& attachmentMark, const QString& documentMark,
                                  IsBody isBody)
{
    AttachmentPlaces out;
    for (const auto& op : run.printOps) {
        if (op.value(QStringLiteral("op")).toString() != QLatin1String("text")) continue;
        const QString t = op.value(QStringLiteral("text")).toString();
        const int page = op.value(QStringLiteral("page")).toInt();
        if (t.startsWith(attachmentMark)) {
            ++out.lines;
            out.lastPage = std::max(out.lastPage, page);
        }
        if (!out.documentPage && t.contains(documentMark)) out.documentPage = page;
        if (isBody(op)) out.lastBody = t;
    }
    return out;
}

// What is wrong with how a user's note of `lines` was printed above a head: each line that holds
// a letter printed, on one sheet, a line's step below the one before, so that an empty line keeps
// its place; empty when it was printed so.
inline QString notePrintFault(const FrontDoorRun& run, const QStringList& lines)
{
    std::map<qsizetype, QJsonObject> first; // a line's first print
    for (const auto& op : run.printOps) {
        if (op.value(QStringLiteral("op")).toString() != QLatin1String("text")) continue;
        const qsizetype i = lines.indexOf(op.value(QStringLiteral("text")).toString());
        if (i >= 0 && !lines[i].isEmpty() && !first.count(i)) first[i] = op;
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty() && !first.count(i))
            return QStringLiteral("line %1 not printed: ").arg(i + 1) + lines[i];
    const auto y = [&](qsizetype i) { return first[i].value(QStringLiteral("y")).toDouble(); };
    double step = 0;
    for (qsizetype i = 0; i + 1 < lines.size() && step == 0; ++i)
        if (first.count(i) && first.count(i + 1)) step = y(i + 1) - y(i);
    if (step <= 0) return QStringLiteral("no step between two printed lines");
    const qsizetype top = first.begin()->first;
    for (const auto& [i, op] : first) {
        if (op.value(QStringLiteral("page")) != first.begin()->second.value(QStringLiteral("page")))
            return QStringLiteral("line %1 on another sheet").arg(i + 1);
        if (std::abs(y(i) - y(top) - double(i - top) * step) > 0.01)
            return QStringLiteral("line %1 at %2 mm, not %3 mm")
                .arg(i + 1)
                .arg(y(i))
                .arg(y(top) + double(i - top) * step);
    }
    return {};
}

// Runs `script` with the session log and the print log in `work` (nothing printed goes to PDF:
// the printer measures and logs every operation); `prepare` is given the runner before it runs.
inline FrontDoorRun runFrontDoor(const QStringList& script, const QString& work, const QString& name,
                                 const std::function<void(drive::ScriptRunner&)>& prepare = {})
{
    FrontDoorRun r;
    drive::ScriptRunner::Options options;
    options.logPath = work + QStringLiteral("/") + name + QStringLiteral(".jsonl");
    options.statePath = work + QStringLiteral("/") + name + QStringLiteral("-state.json");
    const QString printLog = work + QStringLiteral("/") + name + QStringLiteral("-print.jsonl");
    QFile::remove(options.logPath);
    QFile::remove(printLog);
    const QByteArray before = qgetenv("TOVRIN_PRINT_LOG");
    const bool hadBefore = qEnvironmentVariableIsSet("TOVRIN_PRINT_LOG");
    qputenv("TOVRIN_PRINT_LOG", printLog.toLocal8Bit());
    const QString cwd = QDir::currentPath();
    {
        drive::ScriptRunner runner(options);
        if (prepare) prepare(runner);
        r.ok = runner.run(script, name);
        r.error = runner.error();
    }
    QDir::setCurrent(cwd);
    if (hadBefore) qputenv("TOVRIN_PRINT_LOG", before);
    else qunsetenv("TOVRIN_PRINT_LOG");
    r.log = logEntries(options.logPath);
    r.state = QJsonDocument::fromJson(readAll(options.statePath)).object();
    for (const auto& e : r.log)
        if (e.contains(QStringLiteral("dialog"))) r.prompts << e.value(QStringLiteral("text")).toString();
    r.printOps = logEntries(printLog);
    for (const auto& e : r.printOps) {
        const QString op = e.value(QStringLiteral("op")).toString();
        if (op == QLatin1String("text")) r.printed << e.value(QStringLiteral("text")).toString();
        else if (op == QLatin1String("picture")) ++r.pictures;
    }
    return r;
}

} // namespace tovrin::test

namespace tovrin::test {

// The start of every road: a program folder and data root in `dir`, the fixed day, the start
// window on `folder` (and `file` in it, when given), "ＯＫ" to the options window.
inline QStringList startWindow(const TempDir& dir, const QString& folder, const QString& file = {})
{
    QStringList s{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                  QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                  QStringLiteral("today 2026-12-12 10:00:00"), QStringLiteral("open FileSel"),
                  QStringLiteral("set FileSel.Dir1 ") + folder};
    if (!file.isEmpty()) s << QStringLiteral("set FileSel.File1 ") + file;
    s << QStringLiteral("click FileSel.Command1");
    return s;
}

// The start window on a file it names at "ＯＫ" (the message's answer queued): no "ＯＫ" to the
// options window follows.
inline QStringList startWindowRefusing(const TempDir& dir, const QString& folder, const QString& file)
{
    QStringList s = startWindow(dir, folder, file);
    s.insert(s.size() - 1, QStringLiteral("answer OK"));
    return s;
}

inline const QString kSingleFileSaveSaid =
    QStringLiteral("は１ファイル保存（MHTML）の頁です。「ウェブページ，完全」か「HTMLのみ」で保存し直してください。");

// What went wrong with a single-file save chosen at the start window (startWindowRefusing): it
// must be named at "ＯＫ" with what to do, before any option; no job runs, nothing is printed.
inline QStringList singleFileNotRefused(const FrontDoorRun& run)
{
    QStringList faults;
    if (!run.ok) faults << QStringLiteral("the session failed: ") + run.error;
    if (run.prompts.size() != 1 || !run.prompts.first().contains(kSingleFileSaveSaid))
        faults << QStringLiteral("the single-file save was not named at ＯＫ: ") +
                      run.prompts.join(QStringLiteral(" | "));
    if (!run.printed.isEmpty() || run.pictures)
        faults << QStringLiteral("printed: ") + run.printed.join(QLatin1Char(' ')).left(300);
    for (const auto& e : run.log)
        if (e.value(QStringLiteral("window")).toString() == QLatin1String("KEISIKI") &&
            e.value(QStringLiteral("event")).toString() == QLatin1String("show"))
            faults << QStringLiteral("the options window was shown");
    return faults;
}

} // namespace tovrin::test
