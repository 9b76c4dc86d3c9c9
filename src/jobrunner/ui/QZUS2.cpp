#include "jobrunner/ui/QZUS2.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/ui/DropClockFrame.h"
#include "platform/Dialogs.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include "jobrunner/ui/JobWindowParts.h"

#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace tovrin::jobrunner::ui {

namespace {

const QString kAbortCaption = QStringLiteral("中止");
const QString kEndCaption = QStringLiteral("終了確認");
constexpr int kFrameTop = 2760; // twips: the progress frame's place unless the text reaches it

QFont gothic(double pt)
{
    QFont f(platform::substituteFont(platform::fonts::kGothic));
    f.setPointSizeF(pt);
    return f;
}

} // namespace

QZUS2::QZUS2(Session& session) : Form(session, kUsJobWindow)
{
    setWindowTitle(kUsJobWindow);
    resize(shared::ui::twips(8208), shared::ui::twips(5412));
    setAutoFillBackground(true);
    setPalette(QApplication::palette());
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The text the job prints on the window, under every control.
    m_surface = make<PrintSurface>(QStringLiteral("Surface"));
    m_surface->setGeometry(rect());
    m_surface->setTextOrigin(2, 0);

    m_frame1 = new DropClockFrame(
        session.io.clock, [this](const QString& t) { writeLine(t); }, this);
    placeTwips(m_frame1, 1680, kFrameTop, 4512, 1992);
    m_frame1->setAutoFillBackground(true);
    QPalette pal = m_frame1->palette();
    pal.setColor(QPalette::Window, QColor(255, 128, 128));
    m_frame1->setPalette(pal);
    m_frame1->setFont(gothic(10.8));
    m_frame1->hide();

    m_picture3 = new QLabel(m_frame1);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    placeTwips(m_picture3, 720, 240, 3135, 852);
    m_picture3->setAutoFillBackground(true);
    QPalette boxPal = m_picture3->palette();
    boxPal.setColor(QPalette::Window, Qt::white);
    m_picture3->setPalette(boxPal);
    m_picture3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture3->setFont(gothic(10.8));

    m_command1 = new QPushButton(kAbortCaption, m_frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    placeTwips(m_command1, 1320, 1200, 2055, 555);
    m_command1->setFont(gothic(10.8));
    connect(m_command1, &QPushButton::clicked, this, &QZUS2::abortClicked);
    // The cancel button: Escape presses it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_command1, [this] {
        if (m_command1->isVisibleTo(this) && m_frame1->isVisible()) m_command1->click();
    });

    m_command7 = make<QPushButton>(QStringLiteral("Command7"), kEndCaption);
    placeTwips(m_command7, 3120, 2880, 1575, 735);
    m_command7->setFont(gothic(12));
    m_command7->setDefault(true);
    m_command7->hide();
    connect(m_command7, &QPushButton::clicked, this, &QZUS2::endClicked);
}

QZUS2::~QZUS2() = default;

void QZUS2::load()
{
    session().io.windows.show(formName());
    m_running = true;
    UsJob job(session(), *this);
    job.run();
    m_running = false;
}

bool QZUS2::queryUnload(bool byUser)
{
    (void)byUser;
    // The close box ends the program at once, dropping the pages of a job under way; during the
    // job the window stays until its loop has seen the end.
    auto& end = session().io.programEnd;
    if (!end.ended()) {
        if (m_running) dropPrint();
        end.end(kUsJobWindow);
    }
    return !m_running;
}

void QZUS2::dropPrint()
{
    // Nothing of a stopped job comes out: the program's end would otherwise finish the print job.
    auto& printer = session().io.printer;
    if (printer.inDocument()) printer.abort();
}

void QZUS2::unloaded()
{
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(kUsJobWindow);
}

const QStringList& QZUS2::surfaceLines() const { return m_surface->lines(); }

void QZUS2::clearSurface() { m_surface->clear(); }

void QZUS2::writeLine(const QString& text)
{
    m_surface->print(text);
    if (m_frame1->isVisible()) keepFrameBelowText();
}

void QZUS2::keepFrameBelowText() { KeepFrameBelowText(*this, *m_surface, *m_frame1, shared::ui::twips(kFrameTop)); }

void QZUS2::showProgress(const QString& text) { m_picture3->setText(QStringLiteral("\n") + text); }

void QZUS2::setFrameVisible(bool visible)
{
    if (visible) keepFrameBelowText();
    m_frame1->setVisible(visible);
}

void QZUS2::showEndButton() { m_command7->show(); }

void QZUS2::beep() { QApplication::beep(); }

void QZUS2::abortClicked()
{
    // The job loop sees the end after its event pump and drops what else it had under way.
    ConfirmAbort(session(), {QStringLiteral("QZAB2"), formName(), QStringLiteral("FileSel")}, [this] { dropPrint(); });
}

void QZUS2::endClicked()
{
    auto& io = session().io;
    io.windows.hide(QStringLiteral("FileSel"));
    io.windows.hide(QStringLiteral("QZAB2"));
    io.programEnd.end(kUsJobWindow);
}

} // namespace tovrin::jobrunner::ui
