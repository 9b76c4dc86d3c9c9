/*
 * Builds a Patent Web job window and places its controls from a layout given in twips: the
 * progress frame, the hidden status label, the drawing preview and the failure box. The window
 * then creates its job through a factory, handing the job itself as the job's view. The job drives
 * the window through the view calls: setStatus and hideStatus, showFailure and hideFailure, and
 * showDrawing. The spec constructor picks a layout from the spec; other callers pass their own
 * layout and factory.
 */
#include "patentweb/ui/PatWebPrintWindow.h"

#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tovrin::patentweb::ui {

namespace {
// The failure box at its fullest (twips).
constexpr int kFailureWidth = 6000;
constexpr int kFailureHeight = 1500;

// With three records a page the layout is 9960×6240 twips, with the system window colour and red
// failure text. Any other count gives 9012×5616 twips with a white background and failure text in
// the default colour.
PatWebWindowLayout layoutFor(const PatWebWindowSpec& spec)
{
    if (spec.recordsPerPage == 3)
        return {9960, 6240, 2700, 1600, 4512, 2700, 3750, 7900, 3300, 1416, 1644, false, true};
    return {9012, 5616, 2250, 1400, 4512, 2700, 3750, 7000, 3300, 1740, 1884, true, false};
}
} // namespace

PatWebPrintWindow::PatWebPrintWindow(Session& session, const PatWebWindowSpec& spec)
    : PatWebPrintWindow(session, spec.name, layoutFor(spec), [&spec](Session& s, PatWebJobView& view) {
          return std::make_unique<PatWebPrintJob>(s, spec, view);
      })
{
}

PatWebPrintWindow::PatWebPrintWindow(Session& session, const QString& name, const PatWebWindowLayout& layout,
                                     const JobFactory& job)
    : PatWebJobWindow(session, name)
{
    resize(shared::ui::twips(layout.width), shared::ui::twips(layout.height));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
                 layout.whiteBackground ? QColor(Qt::white) : QApplication::palette().color(QPalette::Window));
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    setFont(shared::ui::windowFont(platform::fonts::kPGothic, 11.4));

    // Comes after resize() so that rect() already has the layout's size; the frame's height is
    // 1992 twips whatever the layout.
    m_surface->setGeometry(rect());
    placeTwips(m_frame1, layout.frameLeft, layout.frameTop, layout.frameWidth, 1992);

    m_label1 = make<QLabel>(QStringLiteral("Label1"));
    m_label1->setAutoFillBackground(true);
    QPalette blue = m_label1->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    // The label shows the highlighted-text colour on solid blue.
    blue.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::HighlightedText));
    m_label1->setPalette(blue);
    m_label1->setFont(shared::ui::windowFont(platform::fonts::kPGothic, 10.8, true));
    m_label1->setAlignment(Qt::AlignCenter);
    // Only moved here, never sized: setStatus() fits the label to each caption.
    m_label1->move(shared::ui::twips(layout.labelLeft), shared::ui::twips(layout.labelTop));
    m_label1->hide();

    m_image2 = make<QLabel>(QStringLiteral("Image2"));
    m_image2->setScaledContents(true);
    m_image2->setFrameShape(QFrame::Box);
    placeTwips(m_image2, layout.imageLeft, layout.imageTop, layout.imageWidth, layout.imageHeight);
    m_image2->hide();

    m_text2 = make<QPlainTextEdit>(QStringLiteral("Text2"));
    m_text2->setReadOnly(true);
    m_text2->setFont(shared::ui::windowFont(platform::fonts::kMincho, 12));
    if (layout.redFailureText) {
        QPalette red = m_text2->palette();
        red.setColor(QPalette::Text, Qt::red);
        m_text2->setPalette(red);
    }
    // The largest size the box can have; showFailure() cuts it down for each place it is shown at.
    m_text2->resize(shared::ui::twips(kFailureWidth), shared::ui::twips(kFailureHeight));
    m_text2->hide();

    // Comes last, so any call the job makes on its view while it is being built finds every
    // control in place.
    m_job = job(session, *this);
}

PatWebPrintWindow::~PatWebPrintWindow() = default;

void PatWebPrintWindow::setStatus(const QString& caption)
{
    m_label1->setText(caption);
    m_label1->adjustSize();
    m_label1->show();
}

void PatWebPrintWindow::hideStatus() { m_label1->hide(); }

void PatWebPrintWindow::showFailure(const QString& text, int leftTwips, int topTwips)
{
    m_text2->setPlainText(text);
    // Its size, cut so that the box stays inside the window and clear of the drawing preview.
    const QPoint at(shared::ui::twips(leftTwips), shared::ui::twips(topTwips));
    const int margin = shared::ui::twips(60);
    QSize size(shared::ui::twips(kFailureWidth), shared::ui::twips(kFailureHeight));
    // For example, counting in twips on the three-record layout, a box at left 2500 keeps width
    // min(6000, 9960 − 2500 − 60) = 6000.
    size.setWidth(std::min(size.width(), width() - at.x() - margin));
    size.setHeight(std::min(size.height(), height() - at.y() - margin));
    const QRect preview = m_image2->geometry();
    // If that box also overlaps the preview vertically (preview from 3300 to 4944), the width
    // becomes 7900 − 2500 − 60 = 5340. A box that starts at or right of the preview's left edge is
    // never narrowed.
    if (at.x() < preview.left() && QRect(at, size).intersects(preview))
        size.setWidth(std::min(size.width(), preview.left() - at.x() - margin));
    m_text2->setGeometry(QRect(at, size));
    m_text2->show();
    // Raised so it sits over the frame and the preview.
    m_text2->raise();
}

void PatWebPrintWindow::hideFailure() { m_text2->hide(); }

void PatWebPrintWindow::showDrawing(const QImage& picture)
{
    // The label scales its contents, so any picture is stretched to the preview's fixed rectangle.
    m_image2->setPixmap(QPixmap::fromImage(picture));
    m_image2->show();
}

} // namespace tovrin::patentweb::ui
