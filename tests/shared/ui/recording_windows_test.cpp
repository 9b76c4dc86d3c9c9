// The core tests' windows (platform::RecordingWindows) must tell a job what the window registry
// tells it of a name no subsystem registered: the same log entries, the same loaded and visible
// answers, a window object while loaded.
#include "platform/EventLog.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/Session.h"
#include "shared/ui/FormRegistry.h"
#include "support/TestSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using tovrin::platform::EventLog;
using tovrin::platform::RecordingProgramEnd;
using tovrin::platform::RecordingWindows;
using tovrin::platform::Windows;
using tovrin::test::TempDir;

namespace {

// What a job does with windows, and what it asks of them after each step.
QStringList runSteps(Windows& windows, RecordingProgramEnd& end)
{
    QStringList answers;
    auto ask = [&](const QString& step) {
        for (const QString name : {QStringLiteral("QZAB2"), QStringLiteral("FileSel")})
            answers << QStringLiteral("%1 %2: loaded %3 visible %4 object %5")
                           .arg(step, name)
                           .arg(windows.isLoaded(name))
                           .arg(windows.isVisible(name))
                           .arg(windows.find(name) != nullptr);
    };
    const std::vector<std::pair<QString, std::function<void()>>> steps{
        {QStringLiteral("load QZAB2"), [&] { windows.load(QStringLiteral("QZAB2")); }},
        {QStringLiteral("show QZAB2"), [&] { windows.show(QStringLiteral("QZAB2")); }},
        {QStringLiteral("show QZAB2 again"), [&] { windows.show(QStringLiteral("QZAB2")); }},
        {QStringLiteral("hide FileSel unloaded"), [&] { windows.hide(QStringLiteral("FileSel")); }},
        {QStringLiteral("show FileSel"), [&] { windows.show(QStringLiteral("FileSel")); }},
        {QStringLiteral("hide QZAB2"), [&] { windows.hide(QStringLiteral("QZAB2")); }},
        {QStringLiteral("hide QZAB2 again"), [&] { windows.hide(QStringLiteral("QZAB2")); }},
        {QStringLiteral("unload QZAB2"), [&] { windows.unload(QStringLiteral("QZAB2")); }},
        {QStringLiteral("unload FileSel"), [&] { windows.unload(QStringLiteral("FileSel")); }},
        {QStringLiteral("end, show QZAB2"),
         [&] {
             end.end();
             windows.show(QStringLiteral("QZAB2"));
         }},
    };
    for (const auto& [step, act] : steps) {
        act();
        ask(step);
    }
    return answers;
}

} // namespace

TEST(RecordingWindows, AnswersAndLogsAsTheRegistryDoesForAnUnregisteredName)
{
    TempDir dir;
    QStringList answers[2];
    QByteArray logs[2];
    for (int kind = 0; kind < 2; ++kind) {
        const QString path = dir.file(QStringLiteral("log%1.jsonl").arg(kind));
        {
            tovrin::test::TestSession ts; // a session for the registry to make windows for
            EventLog log;
            ASSERT_TRUE(log.open(path));
            // The registry asks the session's program end, as the recording windows are given it.
            if (kind == 0) {
                RecordingWindows windows(&log, &ts.programEnd);
                answers[kind] = runSteps(windows, ts.programEnd);
            } else {
                tovrin::shared::ui::FormRegistry windows(&log);
                windows.setSession(ts.session.get());
                answers[kind] = runSteps(windows, ts.programEnd);
            }
        }
        logs[kind] = tovrin::test::readAll(path);
    }
    EXPECT_EQ(answers[0].join(u'\n').toStdString(), answers[1].join(u'\n').toStdString());
    EXPECT_EQ(logs[0].toStdString(), logs[1].toStdString());
    // The log is not empty of what matters: both windows opened as placeholders, QZAB2 twice.
    EXPECT_EQ(logs[0].count("\"placeholder\":true"), 3) << logs[0].constData();
    EXPECT_EQ(logs[0].count("\"event\":\"show\""), 2) << logs[0].constData();
}
