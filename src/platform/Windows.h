#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QObject;

namespace tovrin::platform {

class EventLog;
class ProgramEnd;

// The program's windows, reached by their names ("QZAB2", "KEISIKI", "FileSel"…), so that a
// subsystem opens another subsystem's window without knowing its class. A name whose window
// is not built yet opens a placeholder that records the opening.
class Windows {
public:
    virtual ~Windows() = default;
    // Creates the window and runs its load event, without showing it; nothing when loaded.
    virtual void load(const QString& name) = 0;
    // Loads the window when needed, then shows it.
    virtual void show(const QString& name) = 0;
    virtual void hide(const QString& name) = 0;
    // Runs the unload event and destroys the window.
    virtual void unload(const QString& name) = 0;
    virtual bool isLoaded(const QString& name) const = 0;
    virtual bool isVisible(const QString& name) const = 0;
    // The window object, for the few places that touch another window's control; null when not loaded.
    virtual QObject* find(const QString& name) const = 0;
};

// Writes one window event to the log: {"window", "event"}, with "placeholder": true for the
// opening of a window no subsystem built. Both window registries log through it.
void logWindowEvent(EventLog* log, const QString& name, const QString& event, bool placeholder = false);

// Windows without a screen, for the core tests: every name opens a placeholder that records its
// opening, showing, hiding and closing in the event log, as the window registry does for a name
// no subsystem registered.
class RecordingWindows : public Windows {
public:
    explicit RecordingWindows(EventLog* log = nullptr, const ProgramEnd* programEnd = nullptr)
        : m_log(log), m_programEnd(programEnd)
    {
    }
    RecordingWindows(const RecordingWindows&) = delete;
    RecordingWindows& operator=(const RecordingWindows&) = delete;
    ~RecordingWindows() override;

    void load(const QString& name) override;
    void show(const QString& name) override;
    void hide(const QString& name) override;
    void unload(const QString& name) override;
    bool isLoaded(const QString& name) const override;
    bool isVisible(const QString& name) const override;
    QObject* find(const QString& name) const override;

    // Every window opened so far, in order.
    QStringList openings() const { return m_openings; }

private:
    EventLog* m_log;
    const ProgramEnd* m_programEnd;
    QHash<QString, QObject*> m_loaded; // a bare object per window, for find()
    QSet<QString> m_visible;
    QStringList m_openings;
};

} // namespace tovrin::platform
