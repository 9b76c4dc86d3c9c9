#pragma once
#include "shared/ui/Form.h"
#include "platform/Windows.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

namespace tovrin::platform {
class EventLog;
}

namespace tovrin::shared::ui {

// The window registry: windows by name, made by the factories their subsystems register.
// A name without a factory gets a placeholder window that records its opening.
class FormRegistry : public platform::Windows {
public:
    using Factory = std::function<Form*(Session&)>;
    explicit FormRegistry(platform::EventLog* log = nullptr) : m_log(log) {}
    ~FormRegistry() override;

    // The session the windows are made for; set once before the first window opens.
    void setSession(Session* session) { m_session = session; }
    void registerForm(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    bool isRegistered(const QString& name) const { return m_factories.contains(name); }
    // Every name a window is registered under, sorted.
    QStringList names() const;

    void load(const QString& name) override;
    void show(const QString& name) override;
    void hide(const QString& name) override;
    void unload(const QString& name) override;
    bool isLoaded(const QString& name) const override;
    bool isVisible(const QString& name) const override;
    QObject* find(const QString& name) const override;
    Form* form(const QString& name) const;

    // Names of the placeholder windows opened so far, in order.
    QStringList placeholderOpenings() const { return m_placeholders; }
    // Every window opened so far, in order.
    QStringList openings() const { return m_openings; }
    // Called when the last loaded window has been unloaded.
    std::function<void()> onLastUnloaded;
    // Called after a window has been shown (scripted sessions act on it).
    std::function<void(const QString&)> onShown;

private:
    platform::EventLog* m_log;
    Session* m_session = nullptr;
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<Form>> m_forms;
    QSet<QString> m_hiddenDuringLoad; // windows hidden since their show() began
    QStringList m_placeholders;
    QStringList m_openings;
};

} // namespace tovrin::shared::ui
