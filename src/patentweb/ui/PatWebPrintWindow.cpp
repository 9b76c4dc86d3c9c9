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
QFont face(const QString& name, double pt, bool bold = false)
{
    QFont f(platform::substituteFont(name));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}
bool isThreeAPage(const PatWebWindowSpec& spec) { return spec.recordsPerPage == 3; }
} // namespace

PatWebPrintWindow::PatWebPrintWindow(Session& session, const PatWebWindowSpec& spec)
    : PatWebJobWindow(session, spec.name), m_spec(spec)
{
    const bool three = isThreeAPage(spec);
    resize(shared::ui::twips(three ? 9960 : 9012), shared::ui::twips(three ? 6240 : 5616));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, three ? QApplication::palette().color(QPalette::Window) : QColor(Qt::white));
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    setFont(face(QStringLiteral("ＭＳ Ｐゴシック"), 11.4));

    m_surface->setGeometry(rect());
    placeTwips(m_frame1, three ? 2700 : 2250, three ? 1600 : 1400, 4512, 1992);

    m_label1 = make<QLabel>(QStringLiteral("Label1"));
    m_label1->setAutoFillBackground(true);
    QPalette blue = m_label1->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    blue.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::HighlightedText));
    m_label1->setPalette(blue);
    m_label1->setFont(face(QStringLiteral("ＭＳ Ｐゴシック"), 10.8, true));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->move(shared::ui::twips(2700), shared::ui::twips(3750));
    m_label1->hide();

    m_image2 = make<QLabel>(QStringLiteral("Image2"));
    m_image2->setScaledContents(true);
    m_image2->setFrameShape(QFrame::Box);
    placeTwips(m_image2, three ? 7900 : 7000, 3300, three ? 1416 : 1740, three ? 1644 : 1884);
    m_image2->hide();

    m_text2 = make<QPlainTextEdit>(QStringLiteral("Text2"));
    m_text2->setReadOnly(true);
    m_text2->setFont(face(QStringLiteral("ＭＳ 明朝"), 12));
    if (three) {
        QPalette red = m_text2->palette();
        red.setColor(QPalette::Text, Qt::red);
        m_text2->setPalette(red);
    }
    m_text2->resize(shared::ui::twips(6000), shared::ui::twips(1500));
    m_text2->hide();

    m_job = std::make_unique<PatWebPrintJob>(session, spec, *this);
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
    m_text2->move(shared::ui::twips(leftTwips), shared::ui::twips(topTwips));
    m_text2->show();
    m_text2->raise();
}

void PatWebPrintWindow::hideFailure() { m_text2->hide(); }

void PatWebPrintWindow::showDrawing(const QImage& picture)
{
    m_image2->setPixmap(QPixmap::fromImage(picture));
    m_image2->show();
}

} // namespace tovrin::patentweb::ui
