#include "jobrunner/ui/JobWindowParts.h"

#include "platform/EventPump.h"
#include "platform/FontMap.h"

#include <QJsonArray>
#include <QPainter>

namespace tovrin::jobrunner::ui {

PrintSurface::PrintSurface(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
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

QJsonObject PrintSurface::scriptDump() const
{
    return {{QStringLiteral("text"), m_lines.join(QLatin1Char('\n'))}};
}

void paintWindowText(QWidget& widget, const QStringList& lines, int left, int top)
{
    QPainter p(&widget);
    p.setFont(widget.font());
    const QFontMetrics fm(widget.font());
    int y = fm.ascent() + top;
    for (const auto& line : lines) {
        p.drawText(left, y, line);
        y += fm.lineSpacing();
    }
}

void PrintSurface::paintEvent(QPaintEvent*) { paintWindowText(*this, m_lines); }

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
    setText(m_lines.join(QLatin1Char('\n')));
}

void ShowProgress(Session& session, ProgressBox& box, QWidget* frame, int done, int total, const QString& label)
{
    box.print(ProgressText(done, total, label));
    if (frame) frame->setVisible(true);
    session.io.events.pump();
}

} // namespace tovrin::jobrunner::ui
