/*
 * Hosts the inventor and IPC analysis window. The constructor lays out a print surface that fills
 * the window, a hidden, red, read-only working notice, and hidden text and help controls. load
 * shows the window and runs RunInventorIpcAnalysis to its end with this window as its
 * YearAnalysisView. The analysis writes through print and clearSurface and switches the notice
 * with setWorking, and unloaded records the program end once.
 */
#include "statistics/ui/QzTokei3.h"

#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "statistics/InventorIpcAnalysis.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tovrin::statistics::ui {

QzTokei3::QzTokei3(Session& session) : Form(session, kInventorAnalysisWindow)
{
    setWindowTitle(QStringLiteral("Form1"));
    resize(shared::ui::twips(8028), shared::ui::twips(5640));
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_surface = make<jobrunner::ui::PrintSurface>(QStringLiteral("Surface"));
    placeTwips(m_surface, 0, 0, 8028, 5640);

    m_text1 = make<QLineEdit>(QStringLiteral("Text1"), QStringLiteral("Text1"));
    placeTwips(m_text1, 4080, 240, 3612, 612);
    m_text1->hide();

    // The working notice of the document-folder mode.
    m_text2 = make<QLineEdit>(QStringLiteral("Text2"), QStringLiteral("Text2"));
    placeTwips(m_text2, 2160, 2160, 2772, 852);
    // The notice uses the platform's substitute for the P Gothic face at 12 points, drawn in red.
    QFont f(platform::substituteFont(platform::fonts::kPGothic));
    f.setPointSizeF(12);
    m_text2->setFont(f);
    QPalette p = m_text2->palette();
    p.setColor(QPalette::Text, Qt::red);
    m_text2->setPalette(p);
    m_text2->setReadOnly(true);
    m_text2->hide();

    m_command1 = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("Help"));
    placeTwips(m_command1, 7200, 0, 804, 408);
    m_command1->hide();
}

QzTokei3::~QzTokei3() = default;

void QzTokei3::load()
{
    session().io.windows.show(formName());
    m_text1->hide();
    RunInventorIpcAnalysis(session(), *this);
}

void QzTokei3::unloaded()
{
    auto& end = session().io.programEnd;
    // Only the first end is recorded, under this window's name; later calls do nothing.
    if (!end.ended()) end.end(kInventorAnalysisWindow);
}

QStringList QzTokei3::surfaceLines() const { return m_surface->lines(); }
void QzTokei3::clearSurface() { m_surface->clear(); }
void QzTokei3::print(const QString& line) { m_surface->print(line); }
void QzTokei3::beep() { QApplication::beep(); }

void QzTokei3::setWorking(bool on)
{
    // The text is set again on every call, so the notice always reads the same whenever it is
    // shown.
    m_text2->setText(QStringLiteral("● 分析実施中"));
    m_text2->setVisible(on);
}

} // namespace tovrin::statistics::ui
