#include "shared/ui/FormRegistry.h"

#include "platform/EventLog.h"
#include "platform/ProgramEnd.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tovrin::shared::ui {

namespace {
// Stands in for a window whose subsystem is not built yet.
class PlaceholderForm : public Form {
public:
    PlaceholderForm(Session& s, const QString& name) : Form(s, name)
    {
        setWindowTitle(name);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(name + QStringLiteral(" (未実装)"), this);
        label->setObjectName(QStringLiteral("Label1"));
        layout->addWidget(label);
        resize(320, 120);
    }
};
} // namespace

FormRegistry::~FormRegistry()
{
    for (auto& f : m_forms)
        if (f) delete f.data();
}

QStringList FormRegistry::names() const
{
    QStringList names = m_factories.keys();
    names.sort();
    return names;
}

void FormRegistry::load(const QString& name)
{
    if (isLoaded(name)) return;
    Q_ASSERT(m_session);
    const auto it = m_factories.constFind(name);
    const bool placeholder = it == m_factories.constEnd();
    Form* f = placeholder ? new PlaceholderForm(*m_session, name) : it.value()(*m_session);
    m_forms.insert(name, f);
    m_openings << name;
    if (placeholder) m_placeholders << name;
    platform::logWindowEvent(m_log, name, QStringLiteral("open"), placeholder);
    f->load();
}

void FormRegistry::show(const QString& name)
{
    const bool wasLoaded = isLoaded(name);
    m_hiddenDuringLoad.remove(name);
    load(name);
    Form* f = form(name);
    if (!f) return; // unloaded by its own load event
    // A load event that did the whole job and ended the program, or handed over and hid its
    // window, leaves the window as it is.
    if (!wasLoaded && (m_hiddenDuringLoad.contains(name) || (m_session && m_session->io.programEnd.ended()))) return;
    if (!f->isVisible()) {
        f->show();
        if (!f->isVisible()) return; // a window that keeps itself hidden is not logged as shown
        platform::logWindowEvent(m_log, name, QStringLiteral("show"));
        if (onShown) onShown(name);
    }
}

void FormRegistry::hide(const QString& name)
{
    m_hiddenDuringLoad.insert(name);
    Form* f = form(name);
    if (!f || !f->isVisible()) return;
    f->hide();
    platform::logWindowEvent(m_log, name, QStringLiteral("hide"));
}

void FormRegistry::unload(const QString& name)
{
    QPointer<Form> f = m_forms.value(name);
    if (!f) return;
    m_forms.remove(name);
    f->hide();
    f->unloaded();
    platform::logWindowEvent(m_log, name, QStringLiteral("close"));
    if (f) f->deleteLater();
    if (m_forms.isEmpty() && onLastUnloaded) onLastUnloaded();
}

bool FormRegistry::isLoaded(const QString& name) const { return form(name) != nullptr; }

bool FormRegistry::isVisible(const QString& name) const
{
    const Form* f = form(name);
    return f && f->isVisible();
}

QObject* FormRegistry::find(const QString& name) const { return form(name); }

Form* FormRegistry::form(const QString& name) const { return m_forms.value(name).data(); }

} // namespace tovrin::shared::ui
