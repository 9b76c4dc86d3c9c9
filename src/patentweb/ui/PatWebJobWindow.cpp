#include "patentweb/ui/PatWebJobWindow.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

namespace tovrin::patentweb::ui {

PatWebJobWindow::PatWebJobWindow(Session& session, const QString& name) : Form(session, name)
{
    setWindowTitle(name);
    m_surface = new jobrunner::ui::PrintSurface(this);
    m_surface->setObjectName(QStringLiteral("Surface"));
    const auto frame = jobrunner::ui::MakeAbortFrame(*this, session, [this](const QString& t) { writeLine(t); }, [this] { abortJob(); });
    m_frame1 = frame.frame;
    m_picture3 = frame.progress;
    m_command1 = frame.abort;
}

void PatWebJobWindow::load()
{
    session().io.windows.show(formName());
    m_running = true;
    runJob();
    m_running = false;
}

bool PatWebJobWindow::queryUnload(bool byUser)
{
    (void)byUser;
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(formName());
    return !m_running;
}

void PatWebJobWindow::unloaded()
{
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(formName());
}

QStringList PatWebJobWindow::surfaceLines() const { return m_surface->lines(); }
QStringList PatWebJobWindow::progressLines() const { return m_picture3->lines(); }

void PatWebJobWindow::clearSurface() { m_surface->clear(); }
void PatWebJobWindow::writeLine(const QString& text) { m_surface->print(text); }

void PatWebJobWindow::showProgress(const QString& text)
{
    m_picture3->clear();
    m_picture3->print();
    for (const QString& l : text.split(QStringLiteral("\r\n"))) m_picture3->print(l);
}

void PatWebJobWindow::setFrameVisible(bool visible) { m_frame1->setVisible(visible); }

} // namespace tovrin::patentweb::ui
