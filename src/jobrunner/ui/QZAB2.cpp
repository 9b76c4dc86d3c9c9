/*
 * A job window that runs its whole job inside load(). It prints the job's lines on a surface
 * covering the window and, while it works, shows a green frame holding a progress box and an abort
 * button. m_running brackets the run, so a close asked for during the job is held back. The frame
 * is kept below the printed text whenever it is shown. The end button hides the start window and
 * this window, then ends the program with the button's caption.
 */
#include "jobrunner/ui/QZAB2.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>

namespace tovrin::jobrunner::ui {

const QString QZAB2::kName = QStringLiteral("QZAB2");

namespace {

const QString kCaption = QStringLiteral("QZAB2    (Tovrin)");
const QString kAbortCaption = QStringLiteral("中止");
const QString kEndCaption = QStringLiteral("終了確認");
using platform::fonts::kGothic;
using platform::fonts::kMincho;
const QString kStartWindow = QStringLiteral("FileSel");
constexpr int kFrameTop = 2232; // twips: the progress frame's place unless the text reaches it

using shared::ui::windowFont;

} // namespace

QZAB2::QZAB2(Session& session, OutputFactory makeOutput)
    : Form(session, kName), m_job(session, *this, std::move(makeOutput))
{
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    resize(shared::ui::twips(8580), shared::ui::twips(6792));
    setFont(windowFont(kMincho, 10.8));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_surface = make<PrintSurface>(QStringLiteral("Surface"));
    // The surface spans the window as built. KeepFrameBelowText stretches it when the window
    // grows.
    m_surface->setGeometry(0, 0, width(), height());
    m_surface->setFont(font());

    m_frame =
        make<DropClockFrame>(QStringLiteral("Frame1"), session.io.clock, [this](const QString& t) { writeLine(t); });
    m_frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(m_frame, 2556, kFrameTop, 4392, 2112);
    m_frame->setAutoFillBackground(true);
    QPalette green = m_frame->palette();
    green.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    m_frame->setPalette(green);
    m_frame->setFont(windowFont(kGothic, 10.8));
    m_frame->hide();

    m_progress = new ProgressBox(m_frame);
    m_progress->setObjectName(QStringLiteral("Picture3"));
    placeTwips(m_progress, 600, 240, 3135, 975);
    m_progress->setFont(font());
    QPalette white = m_progress->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_progress->setPalette(white);

    m_abort = new QPushButton(kAbortCaption, m_frame);
    m_abort->setObjectName(QStringLiteral("Command1"));
    placeTwips(m_abort, 1320, 1440, 2055, 555);
    m_abort->setFont(windowFont(kGothic, 10.8));
    // The abort button starts hidden even when the frame is shown, so setAbortVisible decides
    // whether the job can be stopped. Both Escape and abortClicked check that visibility.
    m_abort->hide();
    connect(m_abort, &QPushButton::clicked, this, &QZAB2::abortClicked);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (m_abort->isVisible()) m_abort->click();
    });

    m_endButton = make<QPushButton>(QStringLiteral("Command7"), kEndCaption);
    placeTwips(m_endButton, 3408, 4464, 3156, 735);
    m_endButton->setFont(windowFont(kGothic, 12));
    m_endButton->setDefault(true);
    m_endButton->hide();
    connect(m_endButton, &QPushButton::clicked, this, &QZAB2::endButtonClicked);
}

QZAB2::~QZAB2() = default;

const QStringList& QZAB2::printedLines() const { return m_surface->lines(); }
QStringList QZAB2::progressLines() const { return m_progress->lines(); }

void QZAB2::load()
{
    // load blocks until run() returns. Events handled during the job, such as a close or an abort
    // click, therefore see m_running as true.
    m_running = true;
    m_job.run();
    m_running = false;
}

bool QZAB2::queryUnload(bool byUser)
{
    // No goes on with the job; Yes drops the output in progress and ends the program, and the
    // job loop returns at its next look at the end.
    if (byUser && m_running && !m_job.abortClicked()) return false;
    return !m_running;
}

void QZAB2::clearSurface() { m_surface->clear(); }
void QZAB2::writeLine(const QString& text)
{
    m_surface->print(text);
    // A line printed while the frame is visible pushes the frame down, so it never covers the
    // newest text.
    if (m_frame->isVisible()) keepFrameBelowText();
}

void QZAB2::keepFrameBelowText() { KeepFrameBelowText(*this, *m_surface, *m_frame, shared::ui::twips(kFrameTop)); }

void QZAB2::showProgress(const QString& text)
{
    m_progress->clear();
    // The empty first print leaves a blank row above the progress text in the box.
    m_progress->print();
    m_progress->print(text);
}

void QZAB2::setFrameVisible(bool visible)
{
    // The frame is placed before it is shown, so it never appears over text printed while it was
    // hidden.
    if (visible) keepFrameBelowText();
    m_frame->setVisible(visible);
}
void QZAB2::setAbortVisible(bool visible) { m_abort->setVisible(visible); }

void QZAB2::showEndButton(const QString& caption)
{
    // An empty caption keeps the button's current text, which is 終了確認 unless it was changed
    // earlier.
    if (!caption.isEmpty()) m_endButton->setText(caption);
    m_endButton->show();
}

void QZAB2::beep() { QApplication::beep(); }
void QZAB2::bringToFront() { raise(); }

void QZAB2::abortClicked()
{
    // Only a visible abort button passes the click on to the job, the same check the Escape
    // shortcut makes.
    if (m_abort->isVisible()) m_job.abortClicked();
}

void QZAB2::endButtonClicked()
{
    auto& io = session().io;
    io.windows.hide(kStartWindow);
    io.windows.hide(kName);
    // The caption, which showEndButton may have changed, is what the program's end receives.
    io.programEnd.end(m_endButton->text());
}

} // namespace tovrin::jobrunner::ui
