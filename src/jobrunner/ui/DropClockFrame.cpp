/*
 * Accepts every drag that enters the frame. On a drop it hands the current clock time, as
 * HH:mm:ss, to the writer it was given, and never reads the dropped data.
 */
#include "jobrunner/ui/DropClockFrame.h"

#include "platform/Clock.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace tovrin::jobrunner::ui {

DropClockFrame::DropClockFrame(const platform::Clock& clock, std::function<void(const QString&)> writeLine,
                               QWidget* parent)
    : QFrame(parent), m_clock(clock), m_writeLine(std::move(writeLine))
{
    setObjectName(QStringLiteral("Frame1"));
    setAcceptDrops(true);
}

QString DropClockFrame::timeText(const platform::Clock& clock)
{
    // HH is the 24-hour hour, so a drop at 2:05:09 in the afternoon writes 14:05:09.
    return clock.now().time().toString(QStringLiteral("HH:mm:ss"));
}

void DropClockFrame::showTimeOnDrop()
{
    // A frame built without a writer does nothing on a drop.
    if (m_writeLine) m_writeLine(timeText(m_clock));
}

// Qt delivers a drop only after the enter event has been accepted.
void DropClockFrame::dragEnterEvent(QDragEnterEvent* e) { e->acceptProposedAction(); }
void DropClockFrame::dragMoveEvent(QDragMoveEvent* e) { e->acceptProposedAction(); }

void DropClockFrame::dropEvent(QDropEvent* e)
{
    e->acceptProposedAction();
    showTimeOnDrop();
}

} // namespace tovrin::jobrunner::ui
