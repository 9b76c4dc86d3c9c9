/*
 * The Qt window behind the batch print layouts. The constructor builds every control from a
 * per-layout geometry table in twips, and load runs a BatchPrintJob synchronously with this window
 * as its view. The job writes its lines on a print surface under the controls and its progress
 * into a label inside a frame that is kept below the written text. m_running spans the job;
 * queryUnload and unloaded record the program end under the window's name, and closing while the
 * job runs asks the abort question.
 */
#include "batchprint/ui/BatchPrintWindow.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/ui/DropClockFrame.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include "jobrunner/ui/JobWindowParts.h"

#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace tovrin::batchprint::ui {

namespace {

const QString kAbortCaption = QStringLiteral("中止");
const QString kHelpCaption = QStringLiteral("Help");
const QString kEndCaption = QStringLiteral("終了確認");

// Per-layout values; each four-number rectangle is what placeTwips takes for the control, in
// twips.
struct Geometry {
    int width, height;
    double fontPt; // 0: the default font
    int frame[4], picture[4], abort[4];
    QColor frameColor, pictureColor;
    const char* abortName;
    const char* helpName; // none for six a page
    const char* endName;
};

const Geometry& geometryOf(Layout layout)
{
    static const QColor lightGreen(192, 255, 192), paleGreen(224, 255, 224), green(0, 192, 0);
    static const Geometry g[] = {
        {8712,
         6480,
         10.8,
         {1320, 2400, 4812, 2532},
         {660, 420, 3372, 972},
         {1800, 1800, 1452, 492},
         lightGreen,
         paleGreen,
         "Command1",
         "Command2",
         "Command7"},
        {8952,
         6576,
         11.4,
         {1980, 1260, 4635, 2535},
         {600, 480, 3495, 1215},
         {1560, 1872, 1515, 555},
         green,
         Qt::white,
         "Command2",
         "Command3",
         "Command1"},
        {8712,
         5496,
         0,
         {2208, 1320, 4812, 2532},
         {660, 420, 3372, 972},
         {1800, 1800, 1452, 492},
         lightGreen,
         paleGreen,
         "Command1",
         nullptr,
         "Command7"},
    };
    // Indexed by int(layout), so the rows must stay in the order of the Layout values; the row
    // without a help name is six a page's.
    return g[int(layout)];
}

// A progress line made to fit `width`: a line "PATH　　NOTE" too wide for the box keeps its
// note whole and loses the middle of its path ("…"); any other line too wide loses its middle.
QString fitProgressLine(const QString& line, const QFontMetrics& metrics, int width)
{
    // A line that already fits is returned unchanged.
    if (metrics.horizontalAdvance(line) <= width) return line;
    const qsizetype gap = line.indexOf(QStringLiteral("　　"));
    // No double full-width blank, or one at the very start, leaves no path to shorten, so the
    // whole line loses its middle.
    if (gap <= 0) return metrics.elidedText(line, Qt::ElideMiddle, width);
    const QString note = line.mid(gap);
    const int room = width - metrics.horizontalAdvance(note);
    // When the note alone is as wide as the box, the note cannot be kept whole.
    if (room <= 0) return metrics.elidedText(line, Qt::ElideMiddle, width);
    // Example: width 200, note 80 wide: room is 120, the path is elided to 120 and the note
    // appended after it.
    return metrics.elidedText(line.left(gap), Qt::ElideMiddle, room) + note;
}

} // namespace

BatchPrintWindow::BatchPrintWindow(Session& session, Layout layout)
    : Form(session, windowSpec(layout).name), m_layout(layout)
{
    const auto& spec = windowSpec(layout);
    const auto& g = geometryOf(layout);
    setWindowTitle(spec.caption);
    resize(shared::ui::twips(g.width), shared::ui::twips(g.height));
    shared::ui::fillBackground(this, Qt::white);
    // A fontPt of 0 leaves the window's inherited font in place.
    if (g.fontPt > 0) {
        QFont f(platform::substituteFont(platform::fonts::kMincho));
        f.setPointSizeF(g.fontPt);
        setFont(f);
    }
    // Only two a page keeps a close button.
    if (layout != Layout::Two) setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The text the job prints on the window, under every control.
    m_surface = make<jobrunner::ui::PrintSurface>(QStringLiteral("Surface"));
    // Set after resize, so the surface covers the whole client area.
    m_surface->setGeometry(rect());
    m_surface->setTextOrigin(2, 0);

    if (layout == Layout::Two) {
        m_frame1 = new QFrame(this);
    } else {
        // The clock frame writes its lines through writeLine, so they land on the surface and push
        // the frame down like the job's own lines.
        m_frame1 = new jobrunner::ui::DropClockFrame(
            session.io.clock, [this](const QString& t) { writeLine(t); }, this);
    }
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(m_frame1, g.frame[0], g.frame[1], g.frame[2], g.frame[3]);
    shared::ui::fillBackground(m_frame1, g.frameColor);
    // Hidden until the job calls setFrameVisible.
    m_frame1->hide();

    m_picture3 = new QLabel(m_frame1);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    placeTwips(m_picture3, g.picture[0], g.picture[1], g.picture[2], g.picture[3]);
    shared::ui::fillBackground(m_picture3, g.pictureColor);
    m_picture3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_abort = new QPushButton(kAbortCaption, m_frame1);
    m_abort->setObjectName(QLatin1String(g.abortName));
    placeTwips(m_abort, g.abort[0], g.abort[1], g.abort[2], g.abort[3]);
    connect(m_abort, &QPushButton::clicked, this, &BatchPrintWindow::abortClicked);
    // The cancel button: Escape presses it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape does nothing until the frame, and so the abort button, is shown.
    connect(escape, &QShortcut::activated, m_abort, [this] {
        if (m_frame1->isVisible()) m_abort->click();
    });

    if (g.helpName) {
        auto* help = make<QPushButton>(QLatin1String(g.helpName), kHelpCaption);
        help->hide();
    }
    auto* end = make<QPushButton>(QLatin1String(g.endName), kEndCaption);
    end->setDefault(true);
    end->hide();
    // In six a page the end button is not connected and sets nothing.
    if (layout != Layout::Six)
        connect(end, &QPushButton::clicked, this, [this] { this->session().state.EndRequested = 1; });

    // Drawing holders: the job loads the converted drawing itself.
    for (const char* name : {"Image1", "Image2"}) {
        // Six a page has only Image1.
        if (layout == Layout::Six && QLatin1String(name) == QLatin1String("Image2")) continue;
        auto* image = make<QLabel>(QLatin1String(name));
        image->hide();
    }
}

BatchPrintWindow::~BatchPrintWindow() = default;

void BatchPrintWindow::load()
{
    // Stays true for the whole of run, so queryUnload keeps the window open while the job is
    // inside it.
    m_running = true;
    BatchPrintJob job(session(), m_layout, *this);
    job.run();
    m_running = false;
}

bool BatchPrintWindow::queryUnload(bool byUser)
{
    auto& end = session().io.programEnd;
    // The close box while the job runs asks as "中止" does; No goes on with the job.
    if (byUser && m_running && !end.ended() && !abortJob()) return false;
    // Records the end once, whichever of queryUnload and unloaded gets there first.
    if (!end.ended()) end.end(formName());
    // The window unloads only once run has returned.
    return !m_running;
}

void BatchPrintWindow::unloaded()
{
    auto& end = session().io.programEnd;
    // Records the end if queryUnload did not, so it is recorded by the time the window goes.
    if (!end.ended()) end.end(formName());
}

QString BatchPrintWindow::progressText() const { return m_progress; }

const QStringList& BatchPrintWindow::surfaceLines() const { return m_surface->lines(); }

void BatchPrintWindow::writeLine(const QString& text)
{
    m_surface->print(text);
    // A hidden frame is not moved here; setFrameVisible places it before showing it.
    if (m_frame1->isVisible()) keepFrameBelowText();
}

void BatchPrintWindow::keepFrameBelowText()
{
    jobrunner::ui::KeepFrameBelowText(*this, *m_surface, *m_frame1, shared::ui::twips(geometryOf(m_layout).frame[1]));
}

void BatchPrintWindow::showProgress(const QString& text)
{
    // The leading line break leaves the box's first line blank; m_progress keeps the text
    // unshortened.
    m_progress = QStringLiteral("\n") + text;
    const QFontMetrics metrics(m_picture3->font());
    const int width = m_picture3->contentsRect().width();
    QStringList lines = m_progress.split(QLatin1Char('\n'));
    // Each line is fitted on its own, so a line break in the text keeps its own line.
    for (auto& line : lines) line = fitProgressLine(line, metrics, width);
    m_picture3->setText(lines.join(QLatin1Char('\n')));
    // The tooltip shows the job's text whole, whatever the box cut.
    m_picture3->setToolTip(text);
}

void BatchPrintWindow::setFrameVisible(bool visible)
{
    // Placed before it shows, so it never appears over text written while it was hidden.
    if (visible) keepFrameBelowText();
    m_frame1->setVisible(visible);
}

void BatchPrintWindow::beep() { QApplication::beep(); }

void BatchPrintWindow::abortClicked() { abortJob(); }

bool BatchPrintWindow::abortJob()
{
    // On Yes the print job is dropped (nothing comes out) and the program ends; the job loop
    // sees the end after its event pump. The sort file stays for a later run.
    return jobrunner::ConfirmAbort(session(), {QStringLiteral("QZAB2"), formName(), QStringLiteral("FileSel")}, [this] {
        auto& printer = session().io.printer;
        // The printer is aborted only when a document is open; otherwise nothing has been sent to
        // drop.
        if (printer.inDocument()) printer.abort();
    });
}

} // namespace tovrin::batchprint::ui
