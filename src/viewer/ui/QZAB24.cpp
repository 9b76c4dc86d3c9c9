/*
 * The viewer's main window. It holds the document text pane, with a surface over it for printed
 * lines, and a drawing pane with scroll bars, the mark check boxes and a yellow button panel. It
 * also holds a print progress panel with a stop button and a box for viewing the attachment. The
 * constructor builds every widget and then creates the ViewerLoop. Buttons hand it commands
 * through post, jump and the mark setters, and it calls back through the display methods here:
 * printLine, showDocument, showDrawing, showMarks, the progress panel and unloadWindow. Places are
 * kept in millimetres and turned into pixels by mmToPx, and applyLayout recomputes them from
 * layoutPanes on each resize. load() shows the window and starts the loop; unloaded() abandons the
 * loop, ends any print job and ends the program.
 */
#include "viewer/ui/QZAB24.h"

#include "platform/Dialogs.h"
#include "platform/EventLog.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "jobrunner/FitDrawing.h"
#include "shared/ShownText.h"
#include "viewer/Marks.h"
#include "viewer/ServerPage.h"
#include "viewer/ViewerLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace tovrin::viewer::ui {

using shared::ui::mmToPx;

namespace {

// Serves as the title when the product title is empty, as the beep log entry's value and as the
// name given to the program end.
const QString kWindowName = QStringLiteral("QZAB24");
using platform::fonts::kGothic;
using platform::fonts::kMincho;
// applyNeedLook swaps between these two captions, so the check box's text tells which state it is
// in, as well as its colour.
const QString kNeedCaption = QStringLiteral("要･不要");
const QString kNotNeededCaption = QStringLiteral(" 不 要");
const QString kBookmarkCaption = QStringLiteral("ｼﾞｬﾝﾌﾟ栞");
const QString kEndQuestion = QStringLiteral("終わっていいですか？");
const QString kJumpTitle = QStringLiteral("ジャンプ表示");
// Whatever is typed goes to the loop's jump unchanged; a cancelled box reaches it as an empty
// string.
const QString kJumpPrompt = QStringLiteral("\n\n何番目の特許を表示しますか？\n\n※ 栞にｼﾞｬﾝﾌﾟする時は，Jを入力する。\n");
// The failure messages are followed by the current item folder and, when there is one, the loop's
// error text.
const QString kNeedWriteFailed = QStringLiteral("「要･不要」の印を書き込めませんでした。印は元に戻します。");
const QString kBookmarkWriteFailed = QStringLiteral("ｼﾞｬﾝﾌﾟ栞を書き込めませんでした。栞は元に戻します。");
const QString kBookmarkDeleteFailed = QStringLiteral("ｼﾞｬﾝﾌﾟ栞を消せませんでした。栞は元に戻します。");
const QString kStartHelpTitle = QStringLiteral("利用開始の説明");
const QString kStartHelp = QStringLiteral("右下の［次件>］を押すと，１件目が表示されます。\n");

// Grey is the unset look of both check boxes; red with white text marks "not needed", and green a
// set bookmark.
const QColor kGrey(191, 191, 191);
const QColor kNearBlack(0, 0, 16);
const QColor kRed(255, 17, 17);
const QColor kGreen(0, 221, 17);
const QColor kPanelYellow(255, 255, 192);

// CSS-style 96 px per inch over 25.4 mm per inch, about 3.78 px per mm. It turns the window's
// pixel size back into millimetres: for example 1060 px wide gives about 280.5 mm.
constexpr double kPxPerMm = 96.0 / 25.4;

using shared::ui::windowFont;

// Corners are rounded, not sizes, so that controls that meet in millimetres meet in pixels.
void placeRect(QWidget* w, const QRectF& r)
{
    const int x = mmToPx(r.left());
    const int y = mmToPx(r.top());
    // qMax holds the size at zero when a rectangle's right or bottom rounds to before its left or
    // top.
    w->setGeometry(x, y, qMax(0, mmToPx(r.right()) - x), qMax(0, mmToPx(r.bottom()) - y));
}

// The default text colour is an invalid QColor, so a call without one leaves the widget's text
// colours as they were.
void paint(QWidget* w, const QColor& background, const QColor& text = {})
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    // Window and Button are both set so that frames, check boxes and push buttons all take the
    // colour.
    p.setColor(QPalette::Button, background);
    if (text.isValid()) {
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::ButtonText, text);
    }
    w->setPalette(p);
    // Without auto-fill, a child widget would not paint its Window colour and the parent would
    // show through.
    w->setAutoFillBackground(true);
}

// The drawing, stretched to its control's size as it is painted and only where it is seen: a
// zoom never makes a picture of the zoomed size (which could take gigabytes).
class DrawingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // An empty label paints nothing at all, not even the background or any text, because
        // QLabel's own paintEvent is never called.
        const QPixmap picture = pixmap();
        if (picture.isNull()) return;
        QPainter p(this);
        p.setClipRegion(e->region());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole pixmap is scaled into the label's current rectangle, which the zoom and the
        // fit set. The clip keeps the smoothing work to the exposed region.
        p.drawPixmap(rect(), picture);
    }
};

struct HelpText {
    QString title;
    QString text;
};

// Right-button help of the controls that have one.
HelpText helpFor(const QString& control)
{
    // Joins the given lines, each followed by a newline, into one help text.
    auto lines = [](std::initializer_list<const char16_t*> ls) {
        QString t;
        for (const auto* l : ls) t += QString::fromUtf16(l) + QLatin1Char('\n');
        return t;
    };
    // Matched on the object name of the control that was right-clicked. Only the four controls the
    // constructor gives the event filter can reach this function with a name.
    if (control == QLatin1String("Check1"))
        return {QStringLiteral("「要･不要」の説明"),
                lines({u"左クリックで「不要」と「要･不要」がスイッチします。",
                       u"「不要」は，表示している特許が不要であることの宣言です。",
                       u"「不要」特許は，全件プリント(ALL)において，プリントしないことが可能です｡ ",
                       u"「不要」特許のみプリンとすることも可能です。",
                       u"［不要削除]により，「不要」特許を一括削除できます。",
                       u"「不要」としたものは，３件/頁,２件/頁でも「不要」の取扱いができます。"})};
    if (control == QLatin1String("Check2"))
        return {QStringLiteral("「ｼﾞｬﾝﾌﾟ栞」の説明"),
                lines({u"左クリックで「ｼﾞｬﾝﾌﾟ栞」のチェック（選択）とスイッチできます。",
                       u"チェックすると，先頭などから，[ｼﾞｬﾝﾌﾟ]ボタンでこの特許にジャンプできます。",
                       u"チェックは複数の設定が可能です。[ｼﾞｬﾝﾌﾟ]では，先から順次ジャンプします｡ "})};
    if (control == QLatin1String("Command13"))
        return {QStringLiteral("不要削除"), lines({u"［要･不要］が「不要」と指示してある特許を一括削除します。"}) +
                                                kRecoverFromTrash + QStringLiteral("\n\n")};
    if (control == QLatin1String("Command16"))
        return {
            QStringLiteral("画像拡大"),
            lines(
                {u"画像の拡大は，マウスで引いた斜線を対角線とする四角の枠を領域いっぱいに拡大します。",
                 u"斜線は，マウスの左を押し，拡大したい部分の左上から右下に引き，離してください。（右上から引くと誤動作します）",
                 u"", u"[拡大前図]を押すと，拡大前の大きさに戻ります。"})};
    // Any other name, including the empty one used for a right click on the window itself, gets
    // the start-up help.
    return {kStartHelpTitle, kStartHelp};
}

// The control panel's buttons: name, caption, place in mm, font.
struct PanelButton {
    const char* name;
    const char16_t* caption;
    double left, top, width, height;
    // A reference to a font name constant, so the constants named in the table must live as long
    // as the table does.
    const QString& font;
    double size;
    // Command14 has neither a command nor its own handler, so its click does nothing (it is hidden
    // anyway). Command13, 18 and 19 are connected by name in buildPanel.
    int command; // 0: acts itself or not yet available
};

// Three rows in the panel's 27 mm, no button over another, every caption whole, all within the
// panel's width (kPanelWidthMm), the narrowest the drawing pane gets.
const PanelButton kPanelButtons[] = {
    {"Command14", u"図回転", 90.2, 0.0, 13.0, 6.6, platform::fonts::kGothic, 9, 0},
    {"Command2", u"前件(&B)", 0.6, 5.6, 13.4, 6.4, platform::fonts::kGothic, 9, CmdPrevious},
    {"Command1", u"次件(&N)", 14.0, 5.4, 14.6, 6.8, platform::fonts::kGothic, 9, CmdNext},
    {"Command7", u"ｼﾞｬﾝﾌﾟ", 28.6, 5.6, 11.4, 6.4, platform::fonts::kGothic, 8.4, CmdJump},
    {"Command12", u"←前図", 40.0, 5.6, 14.0, 6.4, platform::fonts::kGothic, 9, CmdPreviousFigure},
    {"Command11", u"次図→", 54.0, 5.6, 13.7, 6.4, platform::fonts::kGothic, 9, CmdNextFigure},
    {"Command15", u"先頭図", 67.7, 5.6, 11.0, 6.4, platform::fonts::kGothic, 8.4, CmdFirstFigure},
    {"Command16", u"拡大前図", 78.7, 5.6, 14.0, 6.4, platform::fonts::kGothic, 8.4, CmdUnzoom},
    {"Command19", u"分析", 92.7, 5.6, 11.6, 6.4, platform::fonts::kGothic, 9, 0},
    {"Command6", u"《先頭", 0.6, 12.3, 13.4, 6.4, platform::fonts::kGothic, 9, CmdFirst},
    {"Command5", u"最後》", 14.0, 12.3, 13.9, 6.4, platform::fonts::kGothic, 9, CmdLast},
    {"Command3", u"ﾌﾟﾘﾝﾄ", 27.9, 12.3, 12.7, 6.4, platform::fonts::kGothic, 9, CmdPrint},
    {"Command21", u"大字ﾌﾟﾘﾝﾄ", 40.6, 12.3, 15.0, 6.4, platform::fonts::kGothic, 8.4, CmdPrint},
    {"Command8", u"添付ﾌﾟﾘﾝﾄ", 55.6, 12.3, 14.0, 6.4, platform::fonts::kGothic, 6.6, CmdAttachPrint},
    {"Command17", u"別紙添付ﾌﾟﾘﾝﾄ", 69.6, 12.3, 19.0, 6.4, platform::fonts::kMincho, 6, CmdAttachSheet},
    {"Command18", u"添付参照", 88.6, 12.3, 15.0, 6.4, platform::fonts::kMincho, 6.6, 0},
    {"Command13", u"｢不要｣削除", 63.7, 19.4, 17.4, 7.2, platform::fonts::kGothic, 8.4, 0},
    {"Command4", u"終了", 81.3, 19.4, 13.0, 7.2, platform::fonts::kGothic, 9.6, CmdEnd},
};

} // namespace

// ---------------------------------------------------------------------------------------------

void FormSurface::printLine(const QString& text, const QString& fontName, double size)
{
    // Lines pile up until clear(); update() only schedules the repaint.
    m_lines.push_back({text, fontName, size});
    update();
}

void FormSurface::clear()
{
    m_lines.clear();
    update();
}

QStringList FormSurface::lines() const
{
    QStringList out;
    for (const auto& l : m_lines) out << l.text;
    return out;
}

// The surface's text as a script sees it: every printed line, joined by newlines.
QJsonObject FormSurface::scriptDump() const { return {{QStringLiteral("text"), lines().join(QLatin1Char('\n'))}}; }

// Each line is drawn 4 px from the left, its baseline at the running top plus the font ascent. The
// next line then starts one font height lower. There is no wrapping, and lines past the bottom are
// simply not seen.
void FormSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    int y = 0;
    for (const auto& l : m_lines) {
        const QFont f = windowFont(l.font, l.size);
        p.setFont(f);
        const QFontMetrics fm(f);
        p.setPen(Qt::black);
        p.drawText(4, y + fm.ascent(), l.text);
        y += fm.height();
    }
}

// ---------------------------------------------------------------------------------------------

QZAB24::QZAB24(Session& session) : Form(session, kWindowName)
{
    setWindowTitle(session.state.ProductTitle.isEmpty() ? kWindowName : session.state.ProductTitle);
    setFont(windowFont(kMincho, 9));
    // The question-mark cursor signals right-button help; the text pane, the drawing pane and the
    // panel set their own cursors.
    setCursor(Qt::WhatsThisCursor);
    paint(this, Qt::white);
    // The starting size only; load() maximizes the window.
    resize(mmToPx(280), mmToPx(190));
    setMinimumSize(mmToPx(kMinWindowWidthMm), mmToPx(kMinWindowHeightMm));

    m_surface = new FormSurface(this);
    m_surface->setObjectName(QStringLiteral("FormSurface"));
    // The surface is laid over the text pane in the same rectangle, so it must let mouse events
    // through to the widgets below.
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_text1 = make<QPlainTextEdit>(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setFont(windowFont(kGothic, 9.6));
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setCursor(Qt::ArrowCursor);
    m_text1->viewport()->setCursor(Qt::ArrowCursor);
    // Stays hidden until showDocument gives it a document.
    m_text1->hide();

    m_picture2 = make<QFrame>(QStringLiteral("Picture2"));
    m_picture2->setFrameShape(QFrame::NoFrame);
    m_picture2->setCursor(Qt::ArrowCursor);
    paint(m_picture2, Qt::white);

    // The drawing sits inside the drawing pane. m_imageMm, in millimetres, is the true place, and
    // placeImage turns it into pixels.
    m_image1 = new DrawingLabel(m_picture2);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image1->setScaledContents(true);
    m_image1->setCursor(Qt::CrossCursor);
    m_image1->setGeometry(mmToPx(2), mmToPx(6.3), 0, 0);
    // The filter reads the press and the release on the drawing as the corners of a zoom.
    m_image1->installEventFilter(this);
    m_imageMm = QRectF(2, 6.3, 0, 0);

    m_vScroll1 = new QScrollBar(Qt::Vertical, m_picture2);
    m_vScroll1->setObjectName(QStringLiteral("VScroll1"));
    m_hScroll1 = new QScrollBar(Qt::Horizontal, m_picture2);
    m_hScroll1->setObjectName(QStringLiteral("HScroll1"));
    // Both bars run from 0 to 100. Every value change, whether from the user or from zoom's
    // setValue, goes to scrolled and pans the drawing.
    for (auto* s : {m_vScroll1, m_hScroll1}) {
        s->setRange(0, 100);
        s->setPageStep(20);
        s->setSingleStep(5);
        connect(s, &QScrollBar::valueChanged, this, [this, s](int v) { scrolled(s, v); });
    }

    m_check1 = new QCheckBox(kNeedCaption, m_picture2);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setFont(windowFont(kGothic, 9));
    m_check2 = new QCheckBox(kBookmarkCaption, m_picture2);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setFont(windowFont(kGothic, 9));
    // Gives both boxes the unset look and caption before any document sets them.
    applyNeedLook(false);
    applyBookmarkLook(false);
    connect(m_check1, &QCheckBox::clicked, this, &QZAB24::needClicked);
    connect(m_check2, &QCheckBox::clicked, this, &QZAB24::bookmarkClicked);

    m_help = new QPushButton(QStringLiteral("Help"), m_picture2);
    m_help->setObjectName(QStringLiteral("Command20"));
    m_server = new QPushButton(QStringLiteral("ｻｰﾊﾞ接続"), m_picture2);
    m_server->setObjectName(QStringLiteral("Command22"));
    for (auto* b : {m_help, m_server}) b->setFont(windowFont(kGothic, 8.4));
    connect(m_help, &QPushButton::clicked, this, &QZAB24::helpClicked);
    connect(m_server, &QPushButton::clicked, this, &QZAB24::serverClicked);

    // Must run before the help loop below, which uses m_command13 and m_command16, and both are
    // set in buildPanel.
    buildPanel();

    m_frame3 = make<QFrame>(QStringLiteral("Frame3"));
    m_frame3->setFrameShape(QFrame::Box);
    m_picture4 = new QLabel(m_frame3);
    m_picture4->setObjectName(QStringLiteral("Picture4"));
    m_picture4->setGeometry(mmToPx(2), mmToPx(1), mmToPx(60), mmToPx(10));
    m_picture4->setFont(windowFont(kMincho, 9));
    paint(m_frame3, kPanelYellow);
    m_command10 = new QPushButton(QStringLiteral("中止"), m_frame3);
    m_command10->setObjectName(QStringLiteral("Command10"));
    m_command10->setGeometry(mmToPx(64), mmToPx(2), mmToPx(16), mmToPx(8));
    m_frame3->setGeometry(mmToPx(10), mmToPx(40), mmToPx(82), mmToPx(12));
    // The print progress panel stays hidden until showPrintProgress.
    m_frame3->hide();
    connect(m_command10, &QPushButton::clicked, this, &QZAB24::stopClicked);

    m_text4 = make<QPlainTextEdit>(QStringLiteral("Text4"));
    m_text4->setReadOnly(true);
    m_text4->setFont(windowFont(kMincho, 11.4));
    m_text4->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QPalette p = m_text4->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 128));
        m_text4->setPalette(p);
    }
    // A placeholder heading; attachViewClicked replaces the text each time the box opens.
    m_text4->setPlainText(QStringLiteral("【添付参照】\n"));
    m_text4->hide();

    // These four get right-button help through the event filter, which answers the right press
    // before the control sees it.
    for (QWidget* w : std::initializer_list<QWidget*>{m_check1, m_check2, m_command13, m_command16}) {
        w->setCursor(Qt::WhatsThisCursor);
        w->installEventFilter(this);
    }
    // Created last: the loop gets this window as its display, so every widget it may touch must
    // already exist.
    m_loop = std::make_unique<ViewerLoop>(session, static_cast<ViewerDisplay&>(*this));
}

QZAB24::~QZAB24() = default;

void QZAB24::buildPanel()
{
    m_frame1 = new QFrame(m_picture2);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::NoFrame);
    m_frame1->setCursor(Qt::ArrowCursor);
    paint(m_frame1, kPanelYellow);

    // A read-only, frameless line that shows the format text the loop sets. Its Base colour is
    // made yellow so it blends into the panel.
    m_text3 = shared::ui::makeChild<QLineEdit>(m_frame1, QStringLiteral("text3"));
    m_text3->setReadOnly(true);
    m_text3->setFrame(false);
    m_text3->setFont(windowFont(kGothic, 9));
    m_text3->setCursor(Qt::ArrowCursor);
    paint(m_text3, kPanelYellow);
    QPalette tp = m_text3->palette();
    tp.setColor(QPalette::Base, kPanelYellow);
    m_text3->setPalette(tp);
    placeRect(m_text3, QRectF(1.3, 1.0, 52.1, 4.4));

    m_text2 = new QLabel(QStringLiteral("図"), m_frame1);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setFont(windowFont(kGothic, 9));
    placeRect(m_text2, QRectF(55.0, 1.0, 14.0, 4.4));

    for (const auto& b : kPanelButtons) {
        const QString name = QString::fromLatin1(b.name);
        auto* button = new QPushButton(QString::fromUtf16(b.caption), m_frame1);
        button->setObjectName(name);
        // windowFont's third argument is true only for 終了.
        button->setFont(windowFont(b.font, b.size, name == QLatin1String("Command4")));
        placeRect(button, QRectF(b.left, b.top, b.width, b.height));
        if (name == QLatin1String("Command14")) button->hide();
        if (name == QLatin1String("Command4")) paint(button, Qt::yellow);
        if (name == QLatin1String("Command1")) {
            m_command1 = button;
            // As the default button, 次件 takes Enter.
            button->setDefault(true);
        }
        if (name == QLatin1String("Command13")) m_command13 = button;
        if (name == QLatin1String("Command16")) m_command16 = button;

        if (name == QLatin1String("Command4")) {
            connect(button, &QPushButton::clicked, this, &QZAB24::endClicked);
        } else if (name == QLatin1String("Command7")) {
            connect(button, &QPushButton::clicked, this, &QZAB24::jumpClicked);
        } else if (name == QLatin1String("Command18")) {
            connect(button, &QPushButton::clicked, this, &QZAB24::attachViewClicked);
            button->setCursor(Qt::ArrowCursor);
        } else if (name == QLatin1String("Command19")) {
            connect(button, &QPushButton::clicked, this, &QZAB24::analysisClicked);
        } else if (name == QLatin1String("Command13")) {
            // 不要削除 goes straight to the loop's bulk delete, without a command code.
            connect(button, &QPushButton::clicked, this, [this] { m_loop->deleteUnneeded(); });
        } else if (b.command != 0) {
            const int code = b.command;
            connect(button, &QPushButton::clicked, this, [this, code, name] {
                // Moving to the next document also puts the window's cursor back to the arrow.
                if (code == CmdNext) setCursor(Qt::ArrowCursor);
                // 大字ﾌﾟﾘﾝﾄ posts the same CmdPrint as ﾌﾟﾘﾝﾄ, only after setting PrintFontMode to 2;
                // ﾌﾟﾘﾝﾄ leaves the mode as it is.
                if (name == QLatin1String("Command21")) session().state.PrintFontMode = 2;
                // Shows wait cursors and hides the drawing until drawingEndPart shows it again and
                // puts the arrow and cross cursors back.
                if (code == CmdFirstFigure) {
                    for (QWidget* w : std::initializer_list<QWidget*>{m_frame1, m_image1, m_picture2})
                        w->setCursor(Qt::WaitCursor);
                    m_image1->hide();
                }
                m_loop->post(code);
            });
        }
    }

    m_frame2 = new QGroupBox(m_frame1);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setFont(windowFont(kMincho, 9.6));
    placeRect(m_frame2, QRectF(0.0, 18.9, 63.5, 8.0));
    const struct {
        const char* name;
        const char16_t* caption;
        double left, top, width, height;
    } options[] = {{"Option1", u"分野,要約", 0.6, 1.5, 21.4, 5.5},
                   {"Option2", u"ｸﾚｰﾑ", 22.2, 1.5, 15.1, 5.5},
                   {"Option3", u"分野,ｸﾚｰﾑ", 37.5, 1.5, 23.7, 5.5}};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf16(options[i].caption), m_frame2);
        o->setObjectName(QString::fromLatin1(options[i].name));
        // Option3 keeps the group box's font; only the first two get the gothic one.
        if (i < 2) o->setFont(windowFont(kGothic, 9));
        placeRect(o, QRectF(options[i].left, options[i].top, options[i].width, options[i].height));
        o->setCursor(Qt::ArrowCursor);
        // Radio buttons are numbered 1 to 3, and optionClicked turns the number into the view
        // mode.
        connect(o, &QRadioButton::clicked, this, [this, i] { optionClicked(i + 1); });
        m_option[i] = o;
    }
}

void QZAB24::load()
{
    auto& windows = session().io.windows;
    windows.show(formName());
    // Maximizing fires resizeEvent, but applyLayout is called as well, so the panes are placed
    // either way.
    setWindowState(windowState() | Qt::WindowMaximized);
    applyLayout();
    // The focus starts on 次件, so that the first Enter shows the first document.
    m_command1->setFocus(Qt::OtherFocusReason);
    m_loop->start();
}

bool QZAB24::queryUnload(bool byUser)
{
    // A close that the program starts, or one after the loop has ended, goes through. A user's
    // close is routed to endClicked and refused, so only the loop's end sequence unloads the
    // window.
    if (!byUser || m_loop->ended()) return true;
    // The close box ends as "終了" does: the question, then the end sequence, which unloads the
    // window itself. No keeps the viewer; so does a close while a command is being carried out.
    endClicked();
    return false;
}

void QZAB24::unloaded()
{
    // The order is: stop the loop, then end any print job, then end the program under this
    // window's name.
    m_loop->abandon();
    endPrintInProgress(session()); // a print job in progress is ended first
    session().io.programEnd.end(kWindowName);
}

// --- layout ------------------------------------------------------------------------------------

double QZAB24::innerWidthMm() const { return width() / kPxPerMm; }

void QZAB24::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    applyLayout();
}

void QZAB24::applyLayout()
{
    // The window's pixel size in millimetres is what the pane layout works from.
    const double w = width() / kPxPerMm;
    const double h = height() / kPxPerMm;
    const PaneLayout l = layoutPanes(w, h);
    placeRect(m_text1, l.text);
    placeRect(m_surface, l.text);
    placeRect(m_picture2, l.pane);
    placeRect(m_frame1, l.panel);
    placeRect(m_vScroll1, l.vScroll);
    placeRect(m_hScroll1, l.hScroll);
    placeRect(m_check1, l.needBox);
    placeRect(m_check2, l.bookmarkBox);
    placeRect(m_help, l.help);
    placeRect(m_server, l.server);
    // Keeps the drawing below the check boxes, buttons and scroll bars that share the drawing
    // pane, so a zoomed drawing never covers them.
    m_image1->lower();
}

// --- what the loop shows -----------------------------------------------------------------------

void QZAB24::printLine(const QString& text, const QString& fontName, double size)
{
    m_surface->printLine(text, fontName, size);
}

void QZAB24::clearPrinted() { m_surface->clear(); }

void QZAB24::setCaption(const QString& caption) { setWindowTitle(caption); }

void QZAB24::setFormatText(const QString& text)
{
    m_text3->setText(text);
    m_text3->show();
}

void QZAB24::selectViewOption(int viewMode)
{
    // A view mode of 1 selects ｸﾚｰﾑ, and any other selects 分野,要約. Because setChecked emits no
    // clicked signal, optionClicked is called directly, and it writes the mode back. For example,
    // a mode of 3 becomes option 1, which stores ViewMode 2 and ViewSub 0.
    const int option = viewMode == 1 ? 2 : 1;
    m_option[option - 1]->setChecked(true);
    optionClicked(option);
}

void QZAB24::showDocument(const ViewerDocument& document, const QString& text)
{
    m_text1->setFont(windowFont(kGothic, document.fontSize));
    QString shown = text;
    // CRLF pairs become single newlines, so the pane does not show an extra break for each line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text1->setPlainText(shown);
    m_text1->show();
}

void QZAB24::showMarks(bool notNeeded, BookmarkState bookmark)
{
    m_check1->setChecked(notNeeded);
    applyNeedLook(notNeeded);
    // Only the bookmark box keeps its state; the need box above is always set.
    if (bookmark == BookmarkState::Blank) return; // an empty bookmark file leaves the box as it was
    const bool set = bookmark == BookmarkState::Set;
    m_check2->setChecked(set);
    applyBookmarkLook(set);
}

void QZAB24::beep()
{
    QApplication::beep();
    // The beep is also written to the event log, where a script can see it.
    session().io.log.write({{QStringLiteral("beep"), kWindowName}});
}

void QZAB24::unloadWindow() { session().io.windows.unload(formName()); }

// --- the drawing -------------------------------------------------------------------------------

namespace {

ScrollSettings settingsOf(const QScrollBar* b)
{
    // Packs the bar's state in ScrollSettings' field order: value, max, min, large change, small
    // change.
    return {b->value(), b->maximum(), b->minimum(), b->pageStep(), b->singleStep()};
}

// Value, Max, Min, LargeChange and SmallChange in this order; a value the bar cannot take is
// skipped.
void applySettings(QScrollBar* b, const ScrollSettings& s)
{
    // Each step is checked against the range as it stands at that moment. For example, on a 0 to
    // 100 bar, settings with value 150 and max 200 skip the value (150 is over 100) and only then
    // raise the max, so the value stays where it was.
    if (s.value >= b->minimum() && s.value <= b->maximum()) b->setValue(s.value);
    if (s.max >= b->minimum()) b->setMaximum(s.max);
    if (s.min <= b->maximum()) b->setMinimum(s.min);
    b->setPageStep(s.largeChange);
    b->setSingleStep(s.smallChange);
}

} // namespace

void QZAB24::placeImage()
{
    // Rounds each of the four numbers on its own; negative sizes become zero.
    m_image1->setGeometry(mmToPx(m_imageMm.left()), mmToPx(m_imageMm.top()), qMax(0, mmToPx(m_imageMm.width())),
                          qMax(0, mmToPx(m_imageMm.height())));
}

// True only when the drawing is visible and actually holds a picture.
bool QZAB24::imageShown() const { return !m_image1->isHidden() && !m_image1->pixmap().isNull(); }

QString QZAB24::drawingCounterText() const { return m_text2->isHidden() ? QString() : m_text2->text(); }

// Puts both bars back to default-constructed ScrollSettings, under the same range checks as
// applySettings.
void QZAB24::resetScrollBars()
{
    applySettings(m_vScroll1, {});
    applySettings(m_hScroll1, {});
}

void QZAB24::showDrawing(const ViewerDocument& document)
{
    // Hidden while it is reset to its starting corner with zero size; drawingEndPart shows it
    // again.
    m_image1->hide();
    m_imageMm = QRectF(2, 6.3, 0, 0);
    if (document.drawings.noDrawing) {
        m_image1->setPixmap(QPixmap());
    } else {
        const QImage picture(document.picturePath);
        if (picture.isNull()) {
            m_image1->setPixmap(QPixmap());
            // The flag makes drawingEndPart hide the drawing once more after showing it.
            m_loadFailed = true; // not converted: this display shows no drawing
        } else {
            m_image1->setPixmap(QPixmap::fromImage(picture));
            const jobrunner::DrawingSize own = jobrunner::pictureOwnSize(picture);
            m_imageMm.setSize({own.width, own.height});
        }
    }
    const PaneLayout l = layoutPanes(width() / kPxPerMm, height() / kPxPerMm);
    // The picture's own size in mm is fitted, with the 0.9 argument, to the pane less 33 mm in
    // height and 2 mm in width.
    const jobrunner::FitResult fit =
        jobrunner::FitDrawing({m_imageMm.width(), m_imageMm.height()}, 0.9, l.pane.height() - 33, l.pane.width() - 2);
    m_imageMm.setSize({fit.size.width, fit.size.height});
    placeImage();
    drawingEndPart(true, document.figureIndex, document.drawings.count);
}

void QZAB24::drawingEndPart(bool ofDisplay, int figureIndex, int count)
{
    m_image1->setScaledContents(true);
    m_image1->show();
    m_image1->setCursor(Qt::CrossCursor);
    m_picture2->setCursor(Qt::ArrowCursor);
    m_frame1->setCursor(Qt::ArrowCursor);
    if (ofDisplay) {
        // The drawing counter is placed just right of the format text box and sized to its text.
        m_text2->move(m_text3->x() + m_text3->width(), m_text2->y());
        m_text2->setText(drawingCounter(figureIndex, count));
        m_text2->adjustSize();
        m_text2->show();
    }
    // A one-shot flag: it is cleared after one hide, so the next drawing shows normally.
    if (m_loadFailed) {
        m_image1->hide();
        m_loadFailed = false;
    }
}

void QZAB24::scrolled(QScrollBar* bar, int value)
{
    auto& s = session().state;
    // A zoom factor of 0 is treated as 1 before the pan rule uses it.
    if (s.ZoomFactor == 0) s.ZoomFactor = 1;
    // The horizontal bar moves the drawing's left edge, and the vertical bar its top.
    if (bar == m_hScroll1) m_imageMm.moveLeft(panLeft(s, value));
    else m_imageMm.moveTop(panTop(s, value));
    placeImage();
}

void QZAB24::dragOnDrawing(QPointF fromMm, QPointF toMm)
{
    auto& s = session().state;
    s.ZoomX1 = fromMm.x();
    s.ZoomY1 = fromMm.y();
    s.ZoomX2 = toMm.x();
    s.ZoomY2 = toMm.y();
    // Same rule as a mouse release: a zoom runs only when the second corner's x differs from the
    // last zoom's, so repeating the same drag does not zoom again.
    if (!m_lastZoomX2 || *m_lastZoomX2 != s.ZoomX2) zoom();
}

void QZAB24::zoom()
{
    auto& s = session().state;
    m_lastZoomX2 = s.ZoomX2;
    orderZoomCorners(s);
    const PaneLayout l = layoutPanes(width() / kPxPerMm, height() / kPxPerMm);
    const auto z = zoomDrawing(s.ZoomX1, s.ZoomY1, s.ZoomX2, s.ZoomY2, l.pane.width(), l.pane.height(), m_imageMm);
    // Nothing changes when zoomDrawing gives no result, apart from drawingEndPart showing the
    // drawing.
    if (z) {
        s.ZoomFactor = z->factor;
        // The pre-zoom rectangle goes into session state, where restoreZoom reads it back.
        s.SavedImgHeight = m_imageMm.height();
        s.SavedImgWidth = m_imageMm.width();
        s.SavedImgTop = m_imageMm.top();
        s.SavedImgLeft = m_imageMm.left();
        m_image1->hide();
        m_imageMm.setSize(z->image.size());
        // Each value runs the pan rule; the place set after it holds.
        if (z->vValue >= m_vScroll1->minimum() && z->vValue <= m_vScroll1->maximum()) m_vScroll1->setValue(z->vValue);
        m_imageMm.moveTop(z->image.top());
        if (z->hValue >= m_hScroll1->minimum() && z->hValue <= m_hScroll1->maximum()) m_hScroll1->setValue(z->hValue);
        m_imageMm.moveLeft(z->image.left());
        placeImage();
        // Holds the bars' settings as they stand after this zoom, for restoreZoom to reapply.
        m_savedScroll = SavedBars{settingsOf(m_vScroll1), settingsOf(m_hScroll1)};
    }
    // A zoom leaves the drawing counter as it was.
    drawingEndPart(false, 0, 0);
}

bool QZAB24::restoreZoom()
{
    // False when no zoom has been made in this window.
    if (!m_savedScroll) return false;
    const auto& s = session().state;
    m_image1->hide();
    {
        // The bars go back without moving the drawing: it takes its place from before the zoom.
        const QSignalBlocker bv(m_vScroll1), bh(m_hScroll1);
        applySettings(m_vScroll1, m_savedScroll->v);
        applySettings(m_hScroll1, m_savedScroll->h);
    }
    // The drawing takes back the rectangle that zoom saved in session state.
    m_imageMm = QRectF(s.SavedImgLeft, s.SavedImgTop, s.SavedImgWidth, s.SavedImgHeight);
    placeImage();
    drawingEndPart(false, 0, 0);
    return true;
}

// --- printing ---------------------------------------------------------------------------------

void QZAB24::showPrintProgress(const QString& text)
{
    m_picture4->setText(text);
    m_frame3->show();
    // Raised so that the panel stays above the panes it overlaps.
    m_frame3->raise();
}

void QZAB24::hidePrintProgress() { m_frame3->hide(); }

void QZAB24::stopClicked()
{
    const auto answer = session().io.dialogs.message({QStringLiteral("中止しますか？"), QStringLiteral("プリント中止"),
                                                      platform::Buttons::YesNo, platform::Icon::Question, 1});
    // Only Yes stops the print; No and the closed box carry on.
    if (answer == platform::Answer::Yes) m_loop->stopPrint();
}

// --- attachment, help, server page, statistics --------------------------------------------------

void QZAB24::attachViewClicked()
{
    auto& s = session().state;
    // The same button toggles the box: a second click hides it, clears its text and resets the
    // state flag.
    if (s.AttachViewShown == 1) {
        s.AttachViewShown = 0;
        m_text4->hide();
        m_text4->clear();
        return;
    }
    s.AttachViewShown = 1;
    // Placed 5 mm from the top left corner, at 90% of the window's width and 60% of its height.
    m_text4->setGeometry(mmToPx(5), mmToPx(5), int(width() * 0.9), int(height() * 0.6));
    m_text4->show();
    m_text4->raise();
    const AttachmentView view = readAttachmentView(s);
    if (!view.lines) return; // a missing file leaves the box as it was
    QString text = view.heading;
    // Each file line gets CRLF, matching the heading, and the CRLF pairs are turned into plain
    // newlines once, after shownText.
    for (const QString& line : *view.lines) text += line + QStringLiteral("\r\n");
    text = shared::shownText(text); // a line of the file may run for megabytes
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text4->setPlainText(text);
}

void QZAB24::helpClicked()
{
    const BrowserStart r = openHelpPage(session());
    if (r == BrowserStart::Started) return;
    // Say why nothing opened rather than leave the click unanswered.
    session().io.dialogs.inform(
        r == BrowserStart::NoAddress
            ? QStringLiteral("ヘルプページ help.htm が見つかりません。")
            : QStringLiteral("インターネットブラウザの設定\r\nInternet Explorer，またはNetscapeの指定\r\n"),
        session().state.ProductTitle, platform::Icon::Exclamation);
}

void QZAB24::serverClicked()
{
    // Without a shown document there is no key number to open, so the click does nothing.
    if (!m_loop->documentShown()) return;
    const BrowserStart r = openServerPage(session(), m_loop->shownKeyNumber());
    if (r == BrowserStart::Started) return;
    session().io.dialogs.inform(
        r == BrowserStart::NoAddress
            ? QStringLiteral("サーバアドレスが設定されていません。")
            : QStringLiteral("インターネットブラウザの設定\r\nInternet Explorer，またはNetscapeの指定\r\n"),
        session().state.ProductTitle, platform::Icon::Exclamation);
}

void QZAB24::analysisClicked()
{
    if (m_loop->ended()) return;
    auto& s = session().state;
    const auto answer = session().io.dialogs.input(QStringLiteral("分析モードに移っていいですか？"),
                                                   s.DefaultProductTitle, QStringLiteral("Y"));
    // "N" and the box's cancel stay in the viewer.
    if (!answer || *answer == QLatin1String("N")) return;
    // The mode code is set before the loop hands off, and the statistics window is shown before
    // this one hides.
    s.OutputModeCode = QStringLiteral("51");
    m_loop->handOff();
    session().io.windows.show(QStringLiteral("QZTOKEI1"));
    session().io.windows.hide(formName());
}

// --- marks -------------------------------------------------------------------------------------

void QZAB24::applyNeedLook(bool notNeeded)
{
    m_check1->setText(notNeeded ? kNotNeededCaption : kNeedCaption);
    // The not-needed look is red with white text; the needed look is grey with near-black text.
    paint(m_check1, notNeeded ? kRed : kGrey, notNeeded ? QColor(Qt::white) : kNearBlack);
}

void QZAB24::applyBookmarkLook(bool set) { paint(m_check2, set ? kGreen : kGrey); }

void QZAB24::needClicked(bool checked)
{
    // The new look is shown first and taken back if the loop cannot write the mark.
    applyNeedLook(checked);
    QString error;
    if (m_loop->setNeedMark(checked, &error)) return;
    // Never show a mark that is not on disk.
    m_check1->setChecked(!checked);
    // The check and its look are reverted together, so the box again matches the mark on disk.
    applyNeedLook(!checked);
    // A repeated refusal for a linked folder reverts the box silently.
    if (!sayMarkRefusal(error)) return;
    session().io.dialogs.inform(kNeedWriteFailed + QLatin1Char('\n') + session().state.CurItemFolder +
                                    (error.isEmpty() ? QString() : QLatin1Char('\n') + error),
                                session().state.ProductTitle, platform::Icon::Exclamation);
}

// A linked document folder's refusal is said once for that folder; every other failure each time.
bool QZAB24::sayMarkRefusal(const QString& error)
{
    // Only the linked-folder refusal is limited. The set of folders already told lasts as long as
    // this window.
    if (error != kLinkedFolderMarks) return true;
    const QString& folder = session().state.CurItemFolder;
    if (m_linkedFoldersTold.contains(folder)) return false;
    m_linkedFoldersTold.insert(folder);
    return true;
}

void QZAB24::bookmarkClicked(bool checked)
{
    applyBookmarkLook(checked);
    QString error;
    // Same flow as needClicked: show, write, revert on failure, then maybe tell the user.
    if (m_loop->setBookmark(checked, &error)) return;
    m_check2->setChecked(!checked);
    applyBookmarkLook(!checked);
    if (!sayMarkRefusal(error)) return;
    // The message depends on the direction: a failed set reports a write, and a failed clear
    // reports a delete.
    session().io.dialogs.inform((checked ? kBookmarkWriteFailed : kBookmarkDeleteFailed) + QLatin1Char('\n') +
                                    session().state.CurItemFolder +
                                    (error.isEmpty() ? QString() : QLatin1Char('\n') + error),
                                session().state.ProductTitle, platform::Icon::Exclamation);
}

// --- buttons that ask first ----------------------------------------------------------------------

void QZAB24::endClicked()
{
    // After the loop has ended, neither the button nor the close box asks the question again.
    if (m_loop->ended()) return;
    const auto answer = session().io.dialogs.message(
        {kEndQuestion, session().state.ProductTitle, platform::Buttons::YesNo, platform::Icon::Question, 1});
    // Ending is a command like any other, so the loop carries it out in its turn.
    if (answer == platform::Answer::Yes) m_loop->post(CmdEnd);
}

void QZAB24::jumpClicked()
{
    if (m_loop->ended()) return;
    const auto answer = session().io.dialogs.input(kJumpPrompt, kJumpTitle, QString());
    // The loop gets the typed text or, after a cancel, an empty string.
    m_loop->jump(answer.value_or(QString()));
}

void QZAB24::optionClicked(int option)
{
    auto& s = session().state;
    // Option 1 gives ViewMode 2 with ViewSub 0, option 2 gives ViewMode 1 with ViewSub 0, and
    // option 3 gives ViewMode 2 with ViewSub 1.
    s.ViewMode = option == 2 ? 1 : 2;
    s.ViewSub = option == 3 ? 1 : 0;
    m_loop->displayModeChanged();
}

// --- help on the right button --------------------------------------------------------------------

void QZAB24::showHelp(QWidget* control)
{
    // A null control has no name and so gets the start-up help.
    const HelpText h = helpFor(control ? control->objectName() : QString());
    session().io.dialogs.inform(h.text, h.title, platform::Icon::Information);
}

bool QZAB24::eventFilter(QObject* watched, QEvent* event)
{
    // Any button's press on the drawing records the first zoom corner, and its release the second,
    // in mm inside the drawing. Both are consumed, so the label sees no mouse events.
    if (watched == m_image1 &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPointF mm = me->position() / kPxPerMm;
        auto& s = session().state;
        if (event->type() == QEvent::MouseButtonPress) {
            s.ZoomX1 = mm.x();
            s.ZoomY1 = mm.y();
        } else {
            s.ZoomX2 = mm.x();
            s.ZoomY2 = mm.y();
            // As in dragOnDrawing, a release at the same x as the last zoom's second corner does
            // not zoom again.
            if (!m_lastZoomX2 || *m_lastZoomX2 != s.ZoomX2) zoom();
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A right press on a control with help shows that help and is consumed, so the control
        // never sees the press.
        if (me->button() == Qt::RightButton) {
            showHelp(qobject_cast<QWidget*>(watched));
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void QZAB24::keyPressEvent(QKeyEvent* e)
{
    // Esc is the print stop (the cancel button); Enter follows the window's rule, 次件 being
    // the default button.
    if (e->key() == Qt::Key_Escape) {
        // Esc clicks 中止 only while the progress panel is visible and the button is enabled. In
        // every other case Esc is swallowed and not passed on.
        if (m_frame3->isVisible() && m_command10->isEnabled()) m_command10->click();
        return;
    }
    Form::keyPressEvent(e);
}

void QZAB24::enterPressed()
{
    // 次件 takes Enter whenever no button has the focus, the panel drawn or not.
    if (m_command1->isEnabled()) m_command1->click();
}

void QZAB24::mousePressEvent(QMouseEvent* e)
{
    // A right press on the window itself gets the start-up help.
    if (e->button() == Qt::RightButton) {
        showHelp(nullptr);
        return;
    }
    Form::mousePressEvent(e);
}

} // namespace tovrin::viewer::ui
