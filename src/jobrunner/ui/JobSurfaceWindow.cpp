/*
 * A job window that prints on its own text surface and holds the abort frame built by
 * MakeAbortFrame. A drop on the frame writes the time through writeLine, and the abort button
 * calls the subclass's abortJob. Closing the window ends the program under the form's name, but
 * the window unloads only while m_running is false.
 */
#include "jobrunner/ui/JobSurfaceWindow.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/ProgramEnd.h"

namespace tovrin::jobrunner::ui {

JobSurfaceWindow::JobSurfaceWindow(Session& session, const QString& name, const QString& caption) : Form(session, name)
{
    setWindowTitle(caption);
    m_surface = new PrintSurface(this);
    m_surface->setObjectName(QStringLiteral("Surface"));
    // The frame's drop clock prints through writeLine, so the time lands on this window's surface.
    const auto frame = MakeAbortFrame(
        *this, session, [this](const QString& t) { writeLine(t); }, [this] { abortJob(); });
    m_frame1 = frame.frame;
    m_picture3 = frame.progress;
    m_command1 = frame.abort;
}

bool JobSurfaceWindow::queryUnload(bool byUser)
{
    (void)byUser;
    auto& end = session().io.programEnd;
    // Checking ended() first stops a repeated close, or unloaded() after queryUnload(), from
    // ending the program a second time.
    if (!end.ended()) end.end(formName());
    return !m_running;
}

void JobSurfaceWindow::unloaded()
{
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(formName());
}

QStringList JobSurfaceWindow::surfaceLines() const { return m_surface->lines(); }
QStringList JobSurfaceWindow::progressLines() const { return m_picture3->lines(); }

void JobSurfaceWindow::clearSurface() { m_surface->clear(); }
void JobSurfaceWindow::writeLine(const QString& text) { m_surface->print(text); }
void JobSurfaceWindow::setFrameVisible(bool visible) { m_frame1->setVisible(visible); }

} // namespace tovrin::jobrunner::ui
