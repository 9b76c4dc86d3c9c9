#include "searchweb/ui/WebJobWindow.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace tovrin::searchweb::ui {

namespace {
QFont gothic(double pt)
{
    QFont f(platform::substituteFont(QStringLiteral("ＭＳ ゴシック")));
    f.setPointSizeF(pt);
    return f;
}
} // namespace

WebJobWindow::WebJobWindow(Session& session, const QString& name, const QString& caption) : Form(session, name)
{
    setWindowTitle(caption);
    m_surface = new jobrunner::ui::PrintSurface(this);
    m_surface->setObjectName(QStringLiteral("Surface"));

    m_frame1 = new jobrunner::ui::DropClockFrame(session.io.clock, [this](const QString& t) { writeLine(t); }, this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setAutoFillBackground(true);
    QPalette pal = m_frame1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_frame1->setPalette(pal);
    m_frame1->setFont(gothic(10.8));
    m_frame1->hide();

    m_picture3 = new jobrunner::ui::ProgressBox(m_frame1);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_picture3->setAutoFillBackground(true);
    QPalette boxPal = m_picture3->palette();
    boxPal.setColor(QPalette::Window, QColor(192, 255, 255));
    m_picture3->setPalette(boxPal);
    placeTwips(m_picture3, 612, 252, 3135, 852);

    m_command1 = new QPushButton(QStringLiteral("中止"), m_frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    placeTwips(m_command1, 1320, 1188, 2055, 555);
    connect(m_command1, &QPushButton::clicked, this, &WebJobWindow::abortClicked);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_command1, [this] {
        if (m_frame1->isVisible()) m_command1->click();
    });

    m_label1 = make<QLabel>(QStringLiteral("Label1"), QStringLiteral("図面データ読込み中"));
    placeTwips(m_label1, 2790, 870, 2115, 285);
    m_label1->hide();

    m_command7 = make<QPushButton>(QStringLiteral("Command7"), QStringLiteral("終了確認"));
    m_command7->setFont(gothic(12));
    placeTwips(m_command7, 3120, 2880, 1575, 735);
    m_command7->hide();
}

bool WebJobWindow::queryUnload(bool byUser)
{
    (void)byUser;
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(formName());
    return !m_running;
}

void WebJobWindow::unloaded()
{
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(formName());
}

QStringList WebJobWindow::surfaceLines() const { return m_surface->lines(); }
QStringList WebJobWindow::progressLines() const { return m_picture3->lines(); }

void WebJobWindow::clearSurface() { m_surface->clear(); }
void WebJobWindow::writeLine(const QString& text) { m_surface->print(text); }

void WebJobWindow::showProgress(const QString& text)
{
    m_picture3->clear();
    m_picture3->print();
    if (!text.isEmpty()) m_picture3->print(text);
}

void WebJobWindow::setFrameVisible(bool visible) { m_frame1->setVisible(visible); }
void WebJobWindow::setBusyLabelVisible(bool visible) { m_label1->setVisible(visible); }
void WebJobWindow::beep() { QApplication::beep(); }

void WebJobWindow::abortClicked()
{
    jobrunner::ConfirmAbort(session(), {QStringLiteral("QZAB2"), QStringLiteral("FileSel")},
                            [this] { session().io.printer.abort(); });
}

QzpWeb3::QzpWeb3(Session& session) : WebJobWindow(session, kWeb3Window, QStringLiteral("QzpWeb"))
{
    resize(shared::ui::twips(9912), shared::ui::twips(6420));
    m_surface->setGeometry(rect());
    placeTwips(m_frame1, 1680, 1260, 4512, 1992);
    placeTwips(m_label1, 2790, 870, 2115, 285);
}

void QzpWeb3::load()
{
    session().io.windows.show(formName());
    m_running = true;
    WebPrintJob job(session(), *this);
    job.run();
    m_running = false;
}

} // namespace tovrin::searchweb::ui
