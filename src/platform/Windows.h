#pragma once
#include <QString>

class QObject;

namespace tovrin::platform {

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

} // namespace tovrin::platform
