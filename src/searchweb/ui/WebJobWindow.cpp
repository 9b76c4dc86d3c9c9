/*
 * Windows of the web-page print jobs. WebJobWindow adds a busy label and an end-confirm button to
 * the job surface window and carries out the job's view calls. QzpWeb3 and QzpWeb1 size and place
 * the parts; their load shows the window and runs WebPrintJob or WebFullPrintJob synchronously,
 * with m_running set meanwhile. QzpWeb1 adds a waiting image that cycles numbered frames from the
 * program folder on a half-second timer and grows or shrinks when clicked.
 */
#include "searchweb/ui/WebJobWindow.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

namespace tovrin::searchweb::ui {

namespace {
QFont gothic(double pt)
{
    QFont f(platform::substituteFont(platform::fonts::kGothic));
    f.setPointSizeF(pt);
    return f;
}
} // namespace

WebJobWindow::WebJobWindow(Session& session, const QString& name, const QString& caption)
    : JobSurfaceWindow(session, name, caption)
{
    m_label1 = make<QLabel>(QStringLiteral("Label1"), QStringLiteral("図面データ読込み中"));
    placeTwips(m_label1, 2790, 870, 2115, 285);
    m_label1->hide();

    m_command7 = make<QPushButton>(QStringLiteral("Command7"), QStringLiteral("終了確認"));
    m_command7->setFont(gothic(12));
    placeTwips(m_command7, 3120, 2880, 1575, 735);
    m_command7->hide();
}

void WebJobWindow::showProgress(const QString& text)
{
    // The picture is cleared and given one empty print before any text, and empty text leaves only
    // that.
    m_picture3->clear();
    m_picture3->print();
    if (!text.isEmpty()) m_picture3->print(text);
}

void WebJobWindow::setBusyLabelVisible(bool visible) { m_label1->setVisible(visible); }
void WebJobWindow::beep() { QApplication::beep(); }

void WebJobWindow::setBusyCaption(const QString& caption) { m_label1->setText(caption); }
void WebJobWindow::showEndButton() { m_command7->show(); }

void WebJobWindow::abortJob()
{
    // After the confirmation that ConfirmAbort asks, with QZAB2 and FileSel named, the session's
    // printer job is aborted.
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

QzpWeb1::QzpWeb1(Session& session) : WebJobWindow(session, kWeb1Window, QStringLiteral("QzpWeb1"))
{
    resize(shared::ui::twips(7992), shared::ui::twips(5412));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_surface->setGeometry(rect());
    placeTwips(m_frame1, 1200, 1620, 4512, 1992);
    // QzpWeb1 widens the busy label to 2400 twips and sets it in 9-point PGothic.
    placeTwips(m_label1, 2790, 870, 2400, 285);
    m_label1->setFont(QFont(platform::substituteFont(platform::fonts::kPGothic), 9));
    m_image3 = make<QLabel>(QStringLiteral("Image3"));
    m_image3->setScaledContents(true);
    placeTwips(m_image3, 4500, 480, 465, 405);
    m_image3->hide();
    m_image3->installEventFilter(this);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer1, &QTimer::timeout, this, &QzpWeb1::tick);
}

void QzpWeb1::load()
{
    session().io.windows.show(formName());
    m_running = true;
    WebFullPrintJob job(session(), *this);
    job.run();
    m_running = false;
}

void QzpWeb1::setAnimationRunning(bool running)
{
    m_image3->setVisible(running);
    // The timer fires every 500 ms, once per frame.
    if (running) m_timer1->start(500);
    else m_timer1->stop();
}

void QzpWeb1::tick()
{
    // The counter is raised before the load, and after frame 9 it falls back to 0, so the frames
    // run erth1 to erth9 and the tick after erth9 loads erth1.
    ++m_waitFrame;
    // A missing frame keeps the one shown.
    const QPixmap frame(
        platform::joinPath(session().state.ProgramFolder, QStringLiteral("erth%1.jpg").arg(m_waitFrame)));
    if (!frame.isNull()) m_image3->setPixmap(frame);
    if (m_waitFrame >= 9) m_waitFrame = 0;
}

bool QzpWeb1::eventFilter(QObject* watched, QEvent* event)
{
    // Right button shrinks and any other button grows; the event still goes on to the base filter.
    if (watched == m_image3 && event->type() == QEvent::MouseButtonPress)
        zoom(static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
    return WebJobWindow::eventFilter(watched, event);
}

void QzpWeb1::zoom(bool rightButton)
{
    // Height in twips is taken as pixels times 15; the limits stop shrinking at 500 twips or less
    // and stop growing at 1000 or more.
    const int heightTwips = m_image3->height() * 15;
    if (rightButton) {
        // Turning direction resets the factor to 1, and then the factor compounds on each click in
        // the same direction. A 27-pixel image grows to 32 (factor 1.2), then 46 (1.44), then 79
        // (1.728). At 1185 twips it no longer grows.
        if (m_zoomFactor > 1) m_zoomFactor = 1;
        if (heightTwips <= 500) return;
        m_zoomFactor *= 0.9;
    } else {
        if (m_zoomFactor < 1) m_zoomFactor = 1;
        if (heightTwips >= 1000) return;
        m_zoomFactor *= 1.2;
    }
    m_image3->resize(int(m_image3->width() * m_zoomFactor), int(m_image3->height() * m_zoomFactor));
}

} // namespace tovrin::searchweb::ui
