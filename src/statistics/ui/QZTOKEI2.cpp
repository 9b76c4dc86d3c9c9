/*
 * Hosts the claims, pages and title statistics run. The constructor lays out a print surface that
 * fills the window, a hidden green frame holding the progress box and a cancel button, and hidden
 * end, help and text controls. load shows the window and runs ClaimsPagesJob to its end with this
 * window as its StatisticsView, so the job prints lines, draws progress and asks when to pump
 * events through the overrides below. m_running brackets that synchronous run. queryUnload and
 * unloaded both record the program end once through endProgram, and a close asked for during the
 * run is refused.
 */
#include "statistics/ui/QZTOKEI2.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tovrin::statistics::ui {

namespace {

using platform::fonts::kGothic;

} // namespace

QZTOKEI2::QZTOKEI2(Session& session)
    : Form(session, kClaimsStatisticsWindow), m_slice(session.io.clock),
      m_claimSlice(session.io.clock, jobrunner::ui::ProgressSlice::Pace::Lines)
{
    setWindowTitle(kClaimsStatisticsWindow);
    // Sizes are given in twips and converted, so the layout keeps its twip coordinates; the window
    // is then centred on the primary screen's free area when a screen exists.
    resize(shared::ui::twips(8364), shared::ui::twips(5460));
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The surface covers the whole window; the job's lines are printed onto it and read back
    // through surfaceLines.
    m_surface = make<jobrunner::ui::PrintSurface>(QStringLiteral("Surface"));
    m_surface->setFont(shared::ui::windowFont(platform::fonts::kMincho, 10));
    placeTwips(m_surface, 0, 0, 8364, 5460);

    m_frame1 = make<QGroupBox>(QStringLiteral("Frame1"));
    placeTwips(m_frame1, 960, 1080, 4812, 2532);
    shared::ui::fillBackground(m_frame1, QColor(0x80, 0xFF, 0x80));
    // The frame starts hidden and the job shows or hides it with setFrameVisible; the progress box
    // and cancel button inside go with it.
    m_frame1->hide();
    m_picture3 = new jobrunner::ui::ProgressBox(m_frame1);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    placeTwips(m_picture3, 720, 360, 3372, 972);
    shared::ui::fillBackground(m_picture3, QColor(0xC0, 0xFF, 0xC0));
    m_picture3->setFont(shared::ui::windowFont(kGothic, 9));
    // The cancel button of the window; it has no action: only closing the window stops a run.
    m_command1 = new QPushButton(QStringLiteral("中止"), m_frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    placeTwips(m_command1, 1800, 1800, 1452, 492);
    m_command1->setFont(shared::ui::windowFont(kGothic, 10.8));

    m_command7 = make<QPushButton>(QStringLiteral("Command7"), QStringLiteral("終了確認"));
    placeTwips(m_command7, 2520, 3960, 2052, 732);
    m_command7->setFont(shared::ui::windowFont(kGothic, 10.8));
    // The end button is the default button but stays hidden until the job calls showEndButton.
    m_command7->setDefault(true);
    m_command7->hide();

    m_command2 = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("Help"));
    placeTwips(m_command2, 7200, 36, 876, 408);
    m_command2->hide();

    m_text1 = make<QLineEdit>(QStringLiteral("Text1"));
    placeTwips(m_text1, 4200, 180, 3792, 432);
    m_text1->setFont(shared::ui::windowFont(kGothic, 13.8));
    m_text1->hide();
}

QZTOKEI2::~QZTOKEI2() = default;

void QZTOKEI2::load()
{
    session().io.windows.show(formName());
    m_text1->hide();
    // m_running stays true for the whole synchronous run, and that is what makes queryUnload keep
    // the window until the job returns.
    m_running = true;
    ClaimsPagesJob job(session(), *this);
    job.run();
    m_running = false;
}

bool QZTOKEI2::queryUnload(bool byUser)
{
    (void)byUser;
    // Closing ends the program; during the run the window stays until the run has seen the end.
    endProgram();
    // This is false while the job runs, so the window is kept, but the program end is already
    // recorded for the job to see.
    return !m_running;
}

void QZTOKEI2::unloaded() { endProgram(); }

void QZTOKEI2::endProgram()
{
    auto& end = session().io.programEnd;
    // Guarded by ended(), so only the first end is recorded; the call from unloaded after
    // queryUnload then does nothing.
    if (!end.ended()) end.end(kClaimsStatisticsWindow);
}

QStringList QZTOKEI2::surfaceLines() const { return m_surface->lines(); }
QStringList QZTOKEI2::progressLines() const { return m_picture3->lines(); }

void QZTOKEI2::clearSurface() { m_surface->clear(); }
void QZTOKEI2::print(const QString& line) { m_surface->print(line); }

void QZTOKEI2::showProgress(int done, int total)
{
    // After each call the box holds two lines: an empty one, then the progress text for done and
    // total.
    m_picture3->clear();
    m_picture3->print();
    m_picture3->print(jobrunner::ProgressText(done, total));
    m_claimSlice.progressShown();
}

// The two slices keep separate timing: progressDue decides when to redraw and run events, and
// claimPumpDue decides when to run events between claim texts.
bool QZTOKEI2::progressDue() { return m_slice.due(); }
bool QZTOKEI2::claimPumpDue() { return m_claimSlice.due(); }

void QZTOKEI2::setFrameVisible(bool visible) { m_frame1->setVisible(visible); }
void QZTOKEI2::showEndButton() { m_command7->show(); }
void QZTOKEI2::beep() { QApplication::beep(); }

} // namespace tovrin::statistics::ui
