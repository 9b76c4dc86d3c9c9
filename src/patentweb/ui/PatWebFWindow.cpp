#include "patentweb/ui/PatWebFWindow.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"

#include <QPushButton>

namespace tovrin::patentweb::ui {

namespace {
QFont gothic(double pt)
{
    QFont f(platform::substituteFont(QStringLiteral("ＭＳ ゴシック")));
    f.setPointSizeF(pt);
    return f;
}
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
    m_surface->setGeometry(rect());
    placeTwips(m_frame1, 1680, 1050, 4600, 3670);
    m_frame1->setFont(gothic(10.8));
    m_picture3->setFont(gothic(14));
    m_picture3->setGeometry(shared::ui::twips(612), shared::ui::twips(240), shared::ui::twips(3230), shared::ui::twips(2260));
    m_command1->setGeometry(shared::ui::twips(1290), shared::ui::twips(2820), shared::ui::twips(2055), shared::ui::twips(555));
    m_job = std::make_unique<HtmlFileJob>(session, *this);
}

PatWebFWindow::~PatWebFWindow() = default;

} // namespace tovrin::patentweb::ui
