/*
 * Shows the form, then runs the subclass's whole job inside load() with m_running true only while
 * runJob() executes; progress text replaces whatever the progress box held.
 */
#include "patentweb/ui/PatWebJobWindow.h"

#include "jobrunner/ui/JobWindowParts.h"
#include "platform/Windows.h"

namespace tovrin::patentweb::ui {

PatWebJobWindow::PatWebJobWindow(Session& session, const QString& name) : JobSurfaceWindow(session, name, name) {}

void PatWebJobWindow::load()
{
    session().io.windows.show(formName());
    m_running = true;
    runJob();
    m_running = false;
}

void PatWebJobWindow::showProgress(const QString& text)
{
    m_picture3->clear();
    m_picture3->print();
    // Only CR LF breaks the text into printed lines; a lone LF or CR stays inside its piece.
    for (const QString& l : text.split(QStringLiteral("\r\n"))) m_picture3->print(l);
}

} // namespace tovrin::patentweb::ui
