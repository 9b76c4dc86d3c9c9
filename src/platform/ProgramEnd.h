#pragma once
#include <QString>

#include <functional>
#include <vector>

namespace tovrin::platform {

class EventLog;

// Ends the program: closes open outputs (print job, list files) through the registered
// closers, then leaves the event loop. Code that calls end() returns at once afterwards.
class ProgramEnd {
public:
    explicit ProgramEnd(EventLog* log = nullptr) : m_log(log) {}
    virtual ~ProgramEnd() = default;
    void end(const QString& reason = {});
    bool ended() const { return m_ended; }
    QString reason() const { return m_reason; }
    // Called once at the end, in reverse order of registration.
    void addCloser(std::function<void()> closer) { m_closers.push_back(std::move(closer)); }

protected:
    virtual void quit();

private:
    EventLog* m_log;
    bool m_ended = false;
    QString m_reason;
    std::vector<std::function<void()>> m_closers;
};

// Records the end without leaving the event loop: tests and scripted sessions.
class RecordingProgramEnd : public ProgramEnd {
public:
    using ProgramEnd::ProgramEnd;

protected:
    void quit() override {}
};

} // namespace tovrin::platform
