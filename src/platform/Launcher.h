#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::platform {

class EventLog;

// Starts outside programs with an argument list, never through a shell.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` with `args`, not waiting for it. False when it could not be started.
    virtual bool start(const QString& program, const QStringList& args) = 0;
    // Opens an address or a file with the desktop's chosen program (xdg-open).
    virtual bool openWithDesktop(const QString& target) = 0;
};

class QtLauncher : public Launcher {
public:
    explicit QtLauncher(EventLog* log = nullptr) : m_log(log) {}
    bool start(const QString& program, const QStringList& args) override;
    bool openWithDesktop(const QString& target) override;

private:
    EventLog* m_log;
};

// Records what would be started; `startResult` decides whether a start succeeds.
class RecordingLauncher : public Launcher {
public:
    struct Launch {
        QString program;
        QStringList args;
    };
    explicit RecordingLauncher(EventLog* log = nullptr) : m_log(log) {}
    bool start(const QString& program, const QStringList& args) override;
    bool openWithDesktop(const QString& target) override;

    std::vector<Launch> launches;
    bool startResult = true;
    QStringList failingPrograms; // programs whose start fails
    int failNextStarts = 0;      // so many of the next starts fail, whatever the program

private:
    EventLog* m_log;
};

} // namespace tovrin::platform
