#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::platform {

class EventLog;

// An argument as it is handed to an outside program: one that begins with "-" is taken as the
// relative path it spells ("./-x"), so text from outside (a file or page name, an address) never
// reaches a program as an option.
QString outsideArgument(const QString& arg);

// Starts outside programs with an argument list, never through a shell.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` with `args` (each through `outsideArgument`), not waiting for it. False
    // when it could not be started.
    bool start(const QString& program, const QStringList& args);
    // The same, with the program's own options before the arguments: they are ours, not text
    // from outside, and go as they are.
    bool start(const QString& program, const QStringList& ownOptions, const QStringList& args);
    // The same, with the program's own words after the arguments too (a command that closes after
    // its file, as some desktop entries do).
    bool start(const QString& program, const QStringList& ownOptions, const QStringList& args,
               const QStringList& ownAfter);
    // Opens an address or a file with the desktop's chosen program (xdg-open).
    bool openWithDesktop(const QString& target);

protected:
    virtual bool launch(const QString& program, const QStringList& args) = 0;
};

class QtLauncher : public Launcher {
public:
    explicit QtLauncher(EventLog* log = nullptr) : m_log(log) {}

protected:
    bool launch(const QString& program, const QStringList& args) override;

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

    std::vector<Launch> launches;
    bool startResult = true;
    QStringList failingPrograms; // programs whose start fails
    int failNextStarts = 0;      // so many of the next starts fail, whatever the program

protected:
    bool launch(const QString& program, const QStringList& args) override;

private:
    EventLog* m_log;
};

} // namespace tovrin::platform
