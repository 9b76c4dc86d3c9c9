/*
 * RecordingWindows keeps windows without a screen. m_loaded maps each name to a bare QObject that
 * it owns until unload or destruction. m_visible holds the names that are shown, and m_openings
 * records each load in order. Every change of state writes one event through logWindowEvent.
 * show() loads first, so an "open" event comes before its "show".
 */
#include "platform/Windows.h"

#include "platform/EventLog.h"
#include "platform/ProgramEnd.h"

#include <QJsonObject>
#include <QObject>

namespace tovrin::platform {

RecordingWindows::~RecordingWindows() { qDeleteAll(m_loaded); }

void logWindowEvent(EventLog* log, const QString& name, const QString& event, bool placeholder)
{
    if (!log) return;
    QJsonObject o{{QStringLiteral("window"), name}, {QStringLiteral("event"), event}};
    if (placeholder) o.insert(QStringLiteral("placeholder"), true);
    log->write(o);
}

void RecordingWindows::load(const QString& name)
{
    // A second load neither records a second opening nor replaces the object.
    if (isLoaded(name)) return;
    auto* window = new QObject;
    window->setObjectName(name);
    m_loaded.insert(name, window);
    m_openings << name;
    logWindowEvent(m_log, name, QStringLiteral("open"), true);
}

void RecordingWindows::show(const QString& name)
{
    // Read before load() so that a window first opened after the program ended is still loaded and
    // logged as opened, but not shown; a window already loaded can still be shown.
    const bool wasLoaded = isLoaded(name);
    load(name);
    // As the registry: a window first opened after the program ended is not shown.
    if (!wasLoaded && m_programEnd && m_programEnd->ended()) return;
    if (m_visible.contains(name)) return;
    m_visible.insert(name);
    logWindowEvent(m_log, name, QStringLiteral("show"));
}

void RecordingWindows::hide(const QString& name)
{
    // remove() is false when the name was not shown, so hiding a hidden window logs nothing.
    if (!m_visible.remove(name)) return;
    logWindowEvent(m_log, name, QStringLiteral("hide"));
}

void RecordingWindows::unload(const QString& name)
{
    // take() removes the entry before the close event is logged; an unknown name does nothing.
    // m_openings keeps the name.
    QObject* window = m_loaded.take(name);
    if (!window) return;
    m_visible.remove(name);
    logWindowEvent(m_log, name, QStringLiteral("close"));
    delete window;
}

bool RecordingWindows::isLoaded(const QString& name) const { return m_loaded.contains(name); }

bool RecordingWindows::isVisible(const QString& name) const { return m_visible.contains(name); }

QObject* RecordingWindows::find(const QString& name) const { return m_loaded.value(name); }

} // namespace tovrin::platform
