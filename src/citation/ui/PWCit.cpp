/*
 * Runs the US citation analysis window. The constructor builds the controls, placed in
 * millimetres, along with four overlays that start hidden: the target box, the progress label, the
 * owner question and the chart view. load() reads the input from the clipboard and creates the
 * CitationRun, with this window as its view. "O K" gathers the options and runs it; the run
 * reports back through the CitationView methods (progress, login, questions, chart) before start()
 * or answer() returns. m_running marks those calls, so a second click is ignored and the window
 * refuses to close until the run has seen the program's end. The chart's operations are kept in
 * m_chart, which the scrolling page draws by reference and printClicked sends to the printer.
 */
#include "citation/ui/PWCit.h"

#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/NumberText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace tovrin::citation::ui {

namespace {

// Filled both behind the chart's page and behind the window while the chart is showing, so the
// strip above the view matches the chart.
const QColor kChartBackground(0xE0, 0xE0, 0xE0);

// The same font serves the widgets, the drawn chart text and placeOf's measurements, so a measured
// text box matches what paintEvent draws.
QFont windowFont(double pt, bool bold = false)
{
    QFont f(platform::substituteFont(platform::fonts::kPGothic));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// Sets both Window and Base, so labels (which paint Window) and edit boxes (which paint Base) take
// the colour; autoFill makes plain widgets paint their Window colour at all.
void colour(QWidget* w, const QColor& back, const QColor& fore = Qt::black)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Text, fore);
    w->setPalette(p);
}

// Only labels, buttons, radio buttons and check boxes take the caption here; edit boxes get their
// text from the caller.
template <class W> W* child(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* w = shared::ui::makeChild<W>(parent, name);
    if constexpr (std::is_same_v<W, QLabel> || std::is_same_v<W, QPushButton> || std::is_same_v<W, QRadioButton> ||
                  std::is_same_v<W, QCheckBox>)
        w->setText(text);
    return w;
}

// Fixed at 96 pixels per inch: 25.4 mm gives 96 px and 150 mm about 567 px.
double px(double mm) { return mm * 96.0 / 25.4; }

// The view stacks the sheets, the first at the foot and each further one above the one before, so
// that scrolling up goes on through the years. A sheet takes this much of it, from its frame's top.
constexpr double kSheetPitch = 150;

// A point of a sheet (mm) in the view (pixels).
QPointF viewPoint(double x, double y, int sheet, int sheets)
{
    // With 2 sheets, a point at y = kChartTop lies at 0 px on sheet 2 and at px(150) ≈ 567 px on
    // sheet 1, so the first sheet sits lowest.
    return {px(x), px((sheets - sheet) * kSheetPitch + y - kChartTop)};
}

// A line's box spans its two ends in either order. A text's box starts at the op's point and is as
// wide as the text's advance and as high as the font. This matches paintEvent, which puts the
// baseline one ascent below that point.
QRectF placeOf(const ChartOp& op, int sheets)
{
    const QPointF at = viewPoint(op.x1, op.y1, op.sheet, sheets);
    if (op.kind == ChartOp::Kind::Line) return QRectF(at, viewPoint(op.x2, op.y2, op.sheet, sheets)).normalized();
    const QFontMetricsF fm(windowFont(op.size, op.bold));
    return QRectF(at, QSizeF(fm.horizontalAdvance(op.text), fm.height()));
}

// The page of the chart's view: every sheet's operations, drawn where they are exposed.
class ChartPage : public QWidget {
public:
    // Keeps a reference to the window's m_chart rather than a copy, so chartChanged must follow
    // each change to that vector.
    ChartPage(const std::vector<ChartOp>& ops, QWidget* parent) : QWidget(parent), m_ops(ops)
    {
        setObjectName(QStringLiteral("ChartPage"));
    }
    // The minimum size lets the resizable scroll area scroll. The height gives each sheet one
    // pitch, less the kChartTop that viewPoint subtracts. The width reaches 2 mm past the grid's
    // right edge.
    void chartChanged()
    {
        m_sheets = ChartSheets(m_ops);
        setMinimumSize(shared::ui::mmToPx(kChartGridRight + 2), shared::ui::mmToPx(m_sheets * kSheetPitch - kChartTop));
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(rect(), kChartBackground);
        // A zero-width pen is cosmetic: one pixel thick at any scale, and with antialiasing off it
        // stays crisp.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette().color(QPalette::WindowText), 0));
        const QRect exposed = e->rect();
        for (const ChartOp& op : m_ops) {
            // The top of the op's sheet band in the page; ops whose band lies wholly outside the
            // exposed rectangle are skipped without being drawn.
            const double top = viewPoint(0, kChartTop, op.sheet, m_sheets).y();
            if (top > exposed.bottom() || top + px(kSheetPitch) < exposed.top()) continue;
            const QPointF at = viewPoint(op.x1, op.y1, op.sheet, m_sheets);
            if (op.kind == ChartOp::Kind::Line) {
                p.drawLine(at, viewPoint(op.x2, op.y2, op.sheet, m_sheets));
                continue;
            }
            const QFont f = windowFont(op.size, op.bold);
            p.setFont(f);
            // drawText takes a baseline, so adding the ascent makes op.y1 the top of the text, as
            // placeOf assumes.
            p.drawText(at + QPointF(0, QFontMetricsF(f).ascent()), op.text);
        }
    }

private:
    const std::vector<ChartOp>& m_ops;
    // Stays 1 until the first chartChanged.
    int m_sheets = 1;
};

} // namespace

PWCit::PWCit(Session& session) : Form(session, kCitationWindow)
{
    setWindowTitle(kCitationCaption);
    setFont(windowFont(9));
    resize(shared::ui::mmToPx(200), shared::ui::mmToPx(128));

    m_label7 = make<QLabel>(QStringLiteral("Label7"), QStringLiteral("３．USP引用分析"));
    colour(m_label7, QColor(0, 0, 0xC0), Qt::white);
    m_label7->setFont(windowFont(11, true));
    m_label7->setAlignment(Qt::AlignCenter);
    placeMm(m_label7, 5, 3, 60, 8);

    m_frame3 = make<QGroupBox>(QStringLiteral("Frame3"), QStringLiteral("入力データの選択"));
    placeMm(m_frame3, 5, 14, 88, 24);
    m_option3 = child<QRadioButton>(m_frame3, QStringLiteral("Option3"), QStringLiteral("番号入力"));
    placeMm(m_option3, 4, 6, 80, 6);
    m_option4 = child<QRadioButton>(m_frame3, QStringLiteral("Option4"), QStringLiteral("全文（引用含む）データ"));
    placeMm(m_option4, 4, 14, 80, 6);

    m_frame5 = make<QGroupBox>(QStringLiteral("Frame5"), QStringLiteral("対象特許"));
    placeMm(m_frame5, 5, 42, 88, 70);
    m_text6 = child<QPlainTextEdit>(m_frame5, QStringLiteral("Text6"));
    m_text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The placeholder text stays until number mode is chosen (the Option3 handler clears it then)
    // or until load fills in the targets.
    m_text6->setPlainText(QStringLiteral("Text6"));
    placeMm(m_text6, 3, 6, 82, 61);
    // Shown only in number mode, by the Option3 handler or by load.
    m_frame5->hide();

    m_frame1 = make<QGroupBox>(QStringLiteral("Frame1"), QStringLiteral("処理の選択"));
    placeMm(m_frame1, 100, 14, 95, 50);
    m_check2 = child<QCheckBox>(m_frame1, QStringLiteral("Check2"), QStringLiteral("引用回数のみ"));
    placeMm(m_check2, 4, 6, 85, 6);
    m_option1 = child<QRadioButton>(m_frame1, QStringLiteral("Option1"), QStringLiteral("番号表示"));
    placeMm(m_option1, 4, 14, 85, 6);
    m_option2 = child<QRadioButton>(m_frame1, QStringLiteral("Option2"), QStringLiteral("HTML形式／明細書リンク"));
    placeMm(m_option2, 4, 21, 85, 6);
    m_check1 = child<QCheckBox>(m_frame1, QStringLiteral("Check1"), QStringLiteral("Cited Patent コメント"));
    placeMm(m_check1, 4, 28, 85, 6);
    m_label1 = child<QLabel>(m_frame1, QStringLiteral("Label1"), QStringLiteral("ﾌｧｲﾙ名称"));
    placeMm(m_label1, 4, 38, 20, 6);
    m_text1 = child<QLineEdit>(m_frame1, QStringLiteral("Text1"));
    m_text1->setText(QStringLiteral("Text1"));
    placeMm(m_text1, 25, 37, 65, 7);

    m_text4 = make<QPlainTextEdit>(QStringLiteral("Text4"));
    m_text4->setPlainText(QStringLiteral("Text4"));
    colour(m_text4, QColor(0xC0, 0xC0, 0xC0));
    placeMm(m_text4, 100, 68, 95, 40);

    m_command2 = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("O K"));
    placeMm(m_command2, 110, 112, 30, 10);
    m_command3 = make<QPushButton>(QStringLiteral("Command3"), QStringLiteral("キャンセル"));
    placeMm(m_command3, 150, 112, 35, 10);
    m_command1 = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("Print"));
    placeMm(m_command1, 150, 1, 25, 8);
    // "Print" appears only once a chart is shown.
    m_command1->hide();

    m_label6 = make<QLabel>(QStringLiteral("Label6"));
    colour(m_label6, QColor(0xFF, 0xFF, 0x00));
    m_label6->setFont(windowFont(14, true));
    placeMm(m_label6, 30, 40, 150, 10);
    // One label shared by fetch, reading and owner progress; each of those re-places and
    // re-captions it before showing it.
    m_label6->hide();
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));

    m_frame2 = make<QGroupBox>(QStringLiteral("Frame2"), QStringLiteral("類似の権利者／出願人の判断"));
    colour(m_frame2, palette().color(QPalette::Window));
    placeMm(m_frame2, 10, 20, 180, 72);
    auto* label4 =
        child<QLabel>(m_frame2, QStringLiteral("Label4"),
                      QStringLiteral("権利者として類似のものがあります。同じとするかどうか決めてください。"));
    placeMm(label4, 5, 6, 170, 7);
    m_label5 = child<QLabel>(m_frame2, QStringLiteral("Label5"));
    colour(m_label5, palette().color(QPalette::Highlight), Qt::white);
    m_label5->setFrameShape(QFrame::Box);
    placeMm(m_label5, 5, 14, 25, 7);
    placeMm(child<QLabel>(m_frame2, QStringLiteral("Label2"), QStringLiteral("既にある名称")), 5, 24, 30, 7);
    placeMm(child<QLabel>(m_frame2, QStringLiteral("Label3"), QStringLiteral("新しい名称")), 5, 34, 30, 7);
    m_text2 = child<QLineEdit>(m_frame2, QStringLiteral("Text2"));
    m_text3 = child<QLineEdit>(m_frame2, QStringLiteral("Text3"));
    for (QLineEdit* t : {m_text2, m_text3}) {
        t->setEnabled(false);
        t->setFont(windowFont(10, true));
    }
    placeMm(m_text2, 36, 23, 138, 8);
    placeMm(m_text3, 36, 33, 138, 8);
    // The answer buttons of the owner question: the first three send an answer, the fourth turns
    // off checking.
    const struct {
        const char* name;
        const char16_t* caption;
        double left, top, width;
    } answers[] = {{"Command4", u"同じと認める", 5, 46, 45},
                   {"Command5", u"こちらを新名称とする", 55, 46, 55},
                   {"Command6", u"違う権利者とする", 115, 46, 50},
                   {"Command7", u"チェック不要 ・ 出力は引用回数のみ", 5, 59, 110}};
    for (int i = 0; i < 4; ++i) {
        auto* b = child<QPushButton>(m_frame2, QLatin1String(answers[i].name), QString::fromUtf16(answers[i].caption));
        placeMm(b, answers[i].left, answers[i].top, answers[i].width, 10);
        // Button i answers OwnerMerger::Answer(i + 1): "同じと認める" sends 1, "こちらを新名称とする" sends 2,
        // "違う権利者とする" sends 3.
        if (i < 3) connect(b, &QPushButton::clicked, this, [this, i] { answer(OwnerMerger::Answer(i + 1)); });
        else
            connect(b, &QPushButton::clicked, this, [this] {
                // Does nothing before load has created the run.
                if (m_run) m_run->setNoCheck();
            });
    }
    m_frame2->hide();

    m_chartArea = make<QScrollArea>(QStringLiteral("ChartView"));
    m_chartArea->setFrameShape(QFrame::NoFrame);
    m_chartArea->setWidgetResizable(true);
    // The scroll area, a child of this window, owns the page; the page reads m_chart for as long
    // as it is shown.
    m_chartArea->setWidget(new ChartPage(m_chart, m_chartArea));
    m_chartArea->hide();

    connect(m_check2, &QCheckBox::clicked, this, &PWCit::check2Clicked);
    // Number mode shows the target box, also in a window that opened without numbers.
    connect(m_option3, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        // Clears only the untouched placeholder, so targets the user typed or load filled in
        // survive switching modes.
        if (m_text6->toPlainText() == QLatin1String("Text6")) m_text6->clear();
        m_frame5->show();
    });
    connect(m_option4, &QRadioButton::toggled, this, [this](bool on) {
        if (on) m_frame5->hide();
    });
    connect(m_command2, &QPushButton::clicked, this, &PWCit::okClicked);
    // Cancel ends the program at once; a run under way notices at its next step.
    connect(m_command3, &QPushButton::clicked, this, [this] { endProgram(QStringLiteral("PWCit cancelled")); });
    connect(m_command1, &QPushButton::clicked, this, &PWCit::printClicked);
    connect(m_timer1, &QTimer::timeout, this, &PWCit::timerTick);
}

PWCit::~PWCit() = default;

// Order matters. Checking Option3 fires its handler, which shows the target box before the targets
// are written into it. The run is created last, so okClicked and the answers do nothing until load
// has finished.
void PWCit::load()
{
    auto& io = session().io;
    io.windows.hide(QStringLiteral("FileSel"));
    const LoadResult load = LoadCitationInput(session(), io.clipboard.text());
    if (load.numberMode) {
        m_option3->setChecked(true);
    } else {
        m_option4->setChecked(true);
        // In full-text mode the number-entry window QZAB2 is hidden as well.
        io.windows.hide(QStringLiteral("QZAB2"));
    }
    if (load.firstTarget) {
        m_text1->setText(ReportFileName(*load.firstTarget));
        if (load.numberMode) {
            m_frame5->show();
            m_text6->setPlainText(TargetBoxText(load.targets));
        }
        // With a target known, the report name is filled in and HTML output is chosen by default.
        m_option2->setChecked(true);
    }
    m_text4->setPlainText(HelpLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    m_text4->setReadOnly(true);
    m_run = std::make_unique<CitationRun>(session(), *this, load);
}

// Asks the program to end in any case, but refuses the close while start() or answer() is on the
// stack; the run then ends, and a later close succeeds.
bool PWCit::queryUnload(bool byUser)
{
    (void)byUser;
    endProgram(QStringLiteral("PWCit closed"));
    // A run under way sees the end at its next step; the window stays until it has.
    return !m_running;
}

void PWCit::unloaded() { endProgram(QStringLiteral("PWCit closed")); }

// Ends the program only once, so a later close or cancel does not replace the first reason given.
void PWCit::endProgram(const QString& why)
{
    m_timer1->stop();
    auto& end = session().io.programEnd;
    if (!end.ended()) end.end(why);
}

// "Counts only" makes the display options, comments and report name irrelevant, so it disables
// them while it is checked.
void PWCit::check2Clicked()
{
    const bool on = m_check2->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_option1, m_option2, m_check1, m_label1, m_text1})
        w->setEnabled(!on);
}

void PWCit::okClicked()
{
    // Ignored before load, during a run's callback, or when the run is past Idle, so a second
    // click cannot start a second run.
    if (!m_run || m_running || m_run->state() != CitationRun::State::Idle) return;
    RunOptions o;
    o.fullText = m_option4->isChecked();
    o.countsOnly = m_check2->isChecked();
    o.html = m_option2->isChecked();
    o.comments = m_check1->isChecked();
    o.reportName = m_text1->text();
    o.targetText = m_text6->toPlainText();
    // Copied before each start, so setTimeoutMs takes effect on the next run.
    m_run->timeoutMs = m_timeoutMs;
    m_command2->setEnabled(false);
    m_running = true;
    // start returns only when the run has stopped or is waiting; m_running covers the whole call
    // for queryUnload and answer.
    const auto state = m_run->start(o);
    m_running = false;
    // The button comes back only if the run refused to start, for example over bad options;
    // otherwise it stays disabled.
    if (state == CitationRun::State::NotStarted) m_command2->setEnabled(true);
}

// Same re-entry guard as okClicked: the run continues inside answer() and may ask again before it
// returns.
void PWCit::answer(OwnerMerger::Answer a)
{
    if (!m_run || m_running) return;
    m_running = true;
    m_run->answer(a);
    m_running = false;
}

void PWCit::timerTick()
{
    // The value alternates between -1 and 1. showFetchProgress resets it to -1 and then ticks
    // once, so the first text shows ★ and the next second shows ☆.
    m_blinkState = -m_blinkState;
    const QString star = m_blinkState == -1 ? QStringLiteral(" ☆") : QStringLiteral(" ★");
    m_label6->setText(QStringLiteral(" Patent Webアクセス中・・・") + star + shared::numberText(m_targetIndex) +
                      QLatin1Char('/') + QString::number(m_targetCount) + QStringLiteral("  ") + m_target);
}

// The timer starts only if it is idle, so the blink continues without a restart as the run moves
// from one target to the next. The label is moved back to its place because reading and owner
// progress move it.
void PWCit::showFetchProgress(int index, int count, const QString& target)
{
    m_targetIndex = index;
    m_targetCount = count;
    m_target = target;
    if (!m_timer1->isActive()) {
        m_blinkState = -1;
        m_timer1->start(1000);
    }
    placeMm(m_label6, 30, 40, 150, 10);
    timerTick();
    m_label6->show();
    m_label6->raise();
}

void PWCit::hideFetchProgress()
{
    m_timer1->stop();
    m_label6->clear();
    m_label6->hide();
}

// Calls must pair: each "on" pushes a wait cursor onto Qt's override stack and each "off" pops
// one.
void PWCit::showReadingProgress(bool on)
{
    if (on) {
        placeMm(m_label6, 30, 30, 60, 10);
        m_label6->setText(QStringLiteral("データ処理中"));
        m_label6->show();
        m_label6->raise();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        m_label6->clear();
        m_label6->hide();
        QApplication::restoreOverrideCursor();
    }
}

void PWCit::showOwnerProgress()
{
    static const QString caption = QStringLiteral("  ●引用分析中");
    // Repeated calls while the caption is already showing change nothing, so the labels are not
    // moved again.
    if (m_label6->isVisible() && m_label6->text() == caption) return;
    // Stops the fetch blink so its next tick does not overwrite the caption.
    m_timer1->stop();
    m_label7->move(shared::ui::mmToPx(20), m_label7->y());
    placeMm(m_label6, 90, 5, 50, 10);
    m_label6->setText(caption);
    m_label6->show();
    m_label6->raise();
}

void PWCit::hideRunControls()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_frame1, m_frame3, m_frame5, m_text4, m_command2, m_command3})
        w->hide();
}

// Waits in the event loop until the login window closes or the program ends, so the run resumes
// with the reply already in the session state; the window is then unloaded either way.
void PWCit::login()
{
    auto& io = session().io;
    auto& s = session().state;
    s.PatWebLoginScript = kLoginScript;
    io.windows.show(shared::kPatentWebLoginWindow);
    // The login window leaves its reply in PatWebReply and closes; closing it without a reply
    // leaves a failure text there.
    while (io.windows.isVisible(shared::kPatentWebLoginWindow) && !io.programEnd.ended()) io.events.wait(30);
    io.windows.unload(shared::kPatentWebLoginWindow);
}

void PWCit::showQuestion(const QString& existing, const QString& fresh, int entryIndex)
{
    // Stops the blink so the progress label does not change behind the question.
    m_timer1->stop();
    m_text2->setText(existing);
    m_text3->setText(fresh);
    m_label5->setText(shared::numberText(entryIndex) + QStringLiteral("件目"));
    placeMm(m_frame2, 10, 20, 180, 72);
    m_frame2->show();
    m_frame2->raise();
}

void PWCit::hideQuestion() { m_frame2->hide(); }

void PWCit::hideWindow() { session().io.windows.hide(formName()); }

// Replaces the run controls with the chart. The window is sized to the primary screen less
// margins, but never below 205 × 152 mm, and it is filled and repainted from ops.
void PWCit::showChart(const std::vector<ChartOp>& ops)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_frame1, m_frame3, m_frame5, m_label6, m_label7, m_command2,
                                                      m_command3, m_text4, m_frame2})
        w->hide();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        const int width = std::max(r.width() - shared::ui::twips(200), shared::ui::mmToPx(205));
        const int height = std::max(r.height() - shared::ui::twips(400), shared::ui::mmToPx(152));
        setGeometry(r.left() + shared::ui::twips(10), r.top(), width, height);
    }
    // Moved after setGeometry, because width() must already be the new width; this keeps "Print"
    // 50 mm in from the right edge.
    m_command1->move(width() - shared::ui::mmToPx(50), m_command1->y());
    m_chart = ops;
    // The cast holds because the constructor installed a ChartPage as the area's widget.
    auto* page = static_cast<ChartPage*>(m_chartArea->widget());
    // Called after m_chart is replaced, because the page reads it by reference.
    page->chartChanged();
    placeChartArea();
    m_chartArea->show();
    m_command1->show();
    m_command1->raise();
    // Open at the first sheet, the oldest years, at the foot of the view.
    m_chartArea->verticalScrollBar()->setValue(m_chartArea->verticalScrollBar()->maximum());
}

void PWCit::placeChartArea()
{
    // Below a strip as high as the space above the frame, which holds "Print".
    const int top = shared::ui::mmToPx(kChartTop);
    // The height is clamped to 0 for a window shorter than the strip.
    m_chartArea->setGeometry(0, top, width(), std::max(0, height() - top));
}

// Counts the sheets again from m_chart, as the page does, so the box agrees with the drawing.
QRectF PWCit::chartPlace(const ChartOp& op) const { return placeOf(op, ChartSheets(m_chart)); }

void PWCit::paintEvent(QPaintEvent* e)
{
    // Until the chart is shown the window paints as any form does.
    if (!m_chartArea->isVisible()) {
        Form::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), kChartBackground);
}

void PWCit::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // Re-placed even while the view is hidden, so it fits the window when the chart appears.
    placeChartArea();
}

void PWCit::printClicked()
{
    auto& io = session().io;
    // Hidden while printing and shown again after success or failure.
    m_command1->hide();
    platform::Printer& printer = io.printer;
    // Shows the printer's own error text below the fixed message.
    const auto failed = [&] {
        io.dialogs.message({QStringLiteral("プリントできませんでした。") + QStringLiteral("\r\n") + printer.errorText(),
                            {},
                            platform::Buttons::Ok,
                            platform::Icon::Critical,
                            1});
        m_command1->show();
    };
    if (!printer.open()) {
        // A document that failed to open is aborted before the message is shown.
        printer.abort();
        failed();
        return;
    }
    int sheet = 1;
    for (const ChartOp& op : m_chart) {
        // Pages only move forward, and printing starts on sheet 1. For ops on sheets 1, 1, 3, two
        // newPage calls come before the third op. Coordinates go to the printer in sheet
        // millimetres, without the view's stacking offset.
        for (; sheet < op.sheet; ++sheet) printer.newPage();
        if (op.kind == ChartOp::Kind::Line) {
            printer.line(op.x1, op.y1, op.x2, op.y2);
            continue;
        }
        printer.setFont({platform::fonts::kPGothic, op.size, op.bold, false, false});
        printer.moveTo(op.x1, op.y1);
        printer.printInline(op.text);
    }
    if (!printer.endDoc()) {
        failed();
        return;
    }
    m_command1->show();
}

} // namespace tovrin::citation::ui
