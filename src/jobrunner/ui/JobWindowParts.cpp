/*
 * Builds the parts the job windows share: a surface that keeps printed lines and paints them from
 * an origin, a label-based progress box, placement that keeps the progress frame under the printed
 * text, and the abort frame with its Escape shortcut. Printed lines live only in a list and are
 * drawn on each paint, so print() and clear() just change the list and ask for a repaint.
 */
#include "jobrunner/ui/JobWindowParts.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "shared/ui/Form.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/FontMap.h"

#include <QJsonArray>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace tovrin::jobrunner::ui {

// Mouse events pass through the surface to whatever lies under it.
PrintSurface::PrintSurface(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void PrintSurface::setTextOrigin(int left, int top)
{
    m_left = left;
    m_top = top;
    update();
}

void PrintSurface::print(const QString& line)
{
    m_lines << line;
    update();
}

void PrintSurface::clear()
{
    m_lines.clear();
    update();
}

// The printed lines come out as one newline-joined string under "text", and scriptSet refuses
// every change.
QJsonObject PrintSurface::scriptDump() const { return {{QStringLiteral("text"), m_lines.join(QLatin1Char('\n'))}}; }

void paintWindowText(QWidget& widget, const QStringList& lines, int left, int top)
{
    QPainter p(&widget);
    p.setFont(widget.font());
    const QFontMetrics fm(widget.font());
    // drawText takes the baseline, so the first line sits ascent pixels below top, and each later
    // line adds lineSpacing.
    int y = fm.ascent() + top;
    for (const auto& line : lines) {
        p.drawText(left, y, line);
        y += fm.lineSpacing();
    }
}

int PrintSurface::textBottom() const
{
    const QFontMetrics fm(font());
    // Uses the same font and spacing as the paint. For example, top 2 and three lines with a
    // spacing of 16 give 50.
    return m_top + int(m_lines.size()) * fm.lineSpacing();
}

void KeepFrameBelowText(QWidget& window, PrintSurface& surface, QWidget& frame, int designTop)
{
    constexpr int kGap = 4;
    // The text bottom is mapped into the window's coordinates to compare it with designTop. For
    // example, text ending at 180 with designTop 150 puts the frame at 184.
    const int top = std::max(designTop, surface.mapTo(&window, QPoint(0, surface.textBottom())).y() + kGap);
    frame.move(frame.x(), top);
    const int bottom = top + frame.height() + kGap;
    // The window only ever grows here. The surface stretches with it so that text below the old
    // edge still paints.
    if (bottom > window.height()) {
        window.resize(window.width(), bottom);
        surface.resize(surface.width(), std::max(surface.height(), bottom));
    }
}

void PrintSurface::paintEvent(QPaintEvent*) { paintWindowText(*this, m_lines, m_left, m_top); }

ProgressBox::ProgressBox(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
}

void ProgressBox::clear()
{
    m_lines.clear();
    setText({});
}

void ProgressBox::print(const QString& line)
{
    m_lines << line;
    // The label shows the whole list each time, so an empty print() adds a blank row.
    setText(m_lines.join(QLatin1Char('\n')));
}

void ShowProgress(Session& session, ProgressBox& box, QWidget* frame, int done, int total, const QString& label,
                  ProgressSlice* slice)
{
    box.print(ProgressText(done, total, label));
    if (frame) frame->setVisible(true);
    // With a slice, events run only when the slice reports it is due, which thins out pumping on
    // frequent calls. Without a slice they run on every call.
    if (!slice || slice->due()) session.io.events.pump();
}

AbortFrame MakeAbortFrame(QWidget& window, Session& session, const std::function<void(const QString&)>& writeLine,
                          const std::function<void()>& onAbort)
{
    AbortFrame f;
    f.frame = new DropClockFrame(session.io.clock, writeLine, &window);
    f.frame->setObjectName(QStringLiteral("Frame1"));
    shared::ui::fillBackground(f.frame, Qt::white);
    f.frame->setFont(shared::ui::windowFont(platform::fonts::kGothic, 10.8));
    f.frame->hide();

    f.progress = new ProgressBox(f.frame);
    f.progress->setObjectName(QStringLiteral("Picture3"));
    shared::ui::fillBackground(f.progress, QColor(192, 255, 255));
    shared::ui::Form::placeTwips(f.progress, 612, 252, 3135, 852);

    f.abort = new QPushButton(QStringLiteral("中止"), f.frame);
    f.abort->setObjectName(QStringLiteral("Command1"));
    shared::ui::Form::placeTwips(f.abort, 1320, 1188, 2055, 555);
    QObject::connect(f.abort, &QPushButton::clicked, &window, [onAbort] { onAbort(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // Escape clicks the button only while the frame is visible, so it does nothing while the frame
    // is hidden.
    QObject::connect(escape, &QShortcut::activated, f.abort, [f] {
        if (f.frame->isVisible()) f.abort->click();
    });
    return f;
}

} // namespace tovrin::jobrunner::ui
