#include "patentweb/ui/PatWebFWindow.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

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

PatWebFWindow::PatWebFWindow(Session& session) : Form(session, kHtmlFileWindow)
{
    setWindowTitle(kHtmlFileWindow);
    resize(shared::ui::twips(9408), shared::ui::twips(6360));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    setFont(gothic(10.8));

    m_surface = new jobrunner::ui::PrintSurface(this);
    m_surface->setObjectName(QStringLiteral("Surface"));
    m_surface->setGeometry(rect());

    const auto frame = jobrunner::ui::MakeAbortFrame(*this, session, [this](const QString& t) { writeLine(t); }, [this] {
        if (m_job) m_job->abortClicked();
    });
    m_frame1 = frame.frame;
    m_picture3 = frame.progress;
    m_command1 = frame.abort;
    placeTwips(m_frame1, 1680, 1050, 4600, 3670);
    m_frame1->setFont(gothic(10.8));
    m_picture3->setFont(gothic(14));
    m_picture3->setGeometry(shared::ui::twips(612), shared::ui::twips(240), shared::ui::twips(3230), shared::ui::twips(2260));
    m_command1->setGeometry(shared::ui::twips(1290), shared::ui::twips(2820), shared::ui::twips(2055), shared::ui::twips(555));

    m_job = std::make_unique<HtmlFileJob>(session, *this);
}

PatWebFWindow::~PatWebFWindow() = default;

void PatWebFWindow::load()
{
    session().io.windows.show(formName());
    m_running = true;
    m_job->run();
    m_running = false;
}

bool PatWebFWindow::queryUnload(bool byUser)
{
    (void)byUser;
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(formName());
    return !m_running;
}

void PatWebFWindow::unloaded()
{
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(formName());
}

QStringList PatWebFWindow::surfaceLines() const { return m_surface->lines(); }
QStringList PatWebFWindow::progressLines() const { return m_picture3->lines(); }

void PatWebFWindow::clearSurface() { m_surface->clear(); }
void PatWebFWindow::writeLine(const QString& text) { m_surface->print(text); }

void PatWebFWindow::showProgress(const QString& text)
{
    m_picture3->clear();
    m_picture3->print();
    for (const QString& l : text.split(QStringLiteral("\r\n"))) m_picture3->print(l);
}

void PatWebFWindow::setFrameVisible(bool visible) { m_frame1->setVisible(visible); }

} // namespace tovrin::patentweb::ui
