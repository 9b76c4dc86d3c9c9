/*
 * Builds the HTML file job window, white with blue Gothic text and laid out in twips, and hands
 * its run and abort buttons to the HtmlFileJob it owns.
 */
#include "patentweb/ui/PatWebFWindow.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"

#include <QPushButton>

namespace tovrin::patentweb::ui {

namespace {
QFont gothic(double pt) { return shared::ui::windowFont(platform::fonts::kGothic, pt); }
} // namespace

PatWebFWindow::PatWebFWindow(Session& session) : PatWebJobWindow(session, kHtmlFileWindow)
{
    resize(shared::ui::twips(9408), shared::ui::twips(6360));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    setFont(gothic(10.8));
    // The surface covers the whole window at the size just set.
    m_surface->setGeometry(rect());
    // Below the six summary lines, so that the file names stay readable while the job runs.
    placeTwips(m_frame1, 1680, 2100, 4600, 3670);
    m_frame1->setFont(gothic(10.8));
    m_picture3->setFont(gothic(14));
    placeTwips(m_picture3, 612, 240, 3230, 2260);
    placeTwips(m_command1, 1290, 2820, 2055, 555);
    // The job is given the window itself once every part is placed.
    m_job = std::make_unique<HtmlFileJob>(session, *this);
}

PatWebFWindow::~PatWebFWindow() = default;

} // namespace tovrin::patentweb::ui
