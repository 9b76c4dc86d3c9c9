/*
 * The keyword analysis window: a frame of rules and word lists comes first, then a run turns the
 * chosen documents (or reopened word data) into keywords, sorts them, fills an index tree and a
 * count-ordered tree, saves the data and switches to a pane view of trees, a splitter grip and a
 * browser. The designated and unneeded word lists live in slot files that the arrow buttons step
 * through. Long work shows progress and calls pump() only when a time slice is due, and each later
 * step returns early once pump() reports the window gone or the program ended. Session state such
 * as SortMode, MapShown, MapScale and KwDone is shared with the map window that openMap shows.
 * m_layout holds the pane rectangles in twips; resizes and the splitter recompute it, then
 * applyLayout places the widgets.
 */
#include "keywords/ui/QzpWebWDbun.h"

#include "keywords/KeywordExtraction.h"
#include "keywords/KeywordIndex.h"
#include "keywords/WordData.h"
#include "keywords/ui/KeywordTree.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "platform/ui/WebBrowserView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace tovrin::keywords::ui {

const QString QzpWebWDbun::kName = QStringLiteral("QzpWebWDbun");

namespace {
const QString kCaption = QStringLiteral("QZWeb 分析ソフト");
const QString kMapWindow = QStringLiteral("QzpWebView");
const QString kStopQuestion = QStringLiteral("分析を停止しますか？");
const QString kUnreadable = QStringLiteral("保存された分析 worddata.txt を読めません。");
const QString kCharOrder = QStringLiteral("文字順");
const QString kCountOrder = QStringLiteral("件数順");
const QString kSortPhase = QStringLiteral("●キーワードのソート中");
const QString kIndexPhase = QStringLiteral("●インデックス作成中");
const QString kSavePhase = QStringLiteral("キーワードの保存中");
// The page the browser opens from the program folder once the result panes appear.
const QString kClosingPage = QStringLiteral("bunseki.html");
// The default grammar words, put into their box at every opening.
const QString kGrammarWords = QStringLiteral("本発明,発明,考案,以外,詳細,装置,方法,手段,") +
                              QStringLiteral("請求項,前記,特徴,") +
                              QStringLiteral("当該,該当,記載,上記,所定,好適,場合,") +
                              QStringLiteral("一方,一部,一括,一種類,一定,一旦,一致,一度,");
// Slot numbers run from 1 to kSlots, and stepSlot wraps past either end.
const int kSlots = 20;
// The toolbar height in twips, used for the toolbar itself, for the top of both title labels and
// as the top margin handed to ResizeLayout.
const int kToolbarHeight = 528;
// onChar checks the slice only at positions that are multiples of this, such as 0, 256 and 512, so
// most characters cost one modulo.
const int kPumpEvery = 256; // characters cut between two looks at the clock

// The family name goes through platform::substituteFont before size and weight are set.
QFont makeFont(const QString& name, double pt, bool bold = false)
{
    QFont f(platform::substituteFont(name));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// An invalid colour leaves that role untouched, so callers pass {} to change only the text or only
// the background; a background also turns on auto-fill so the widget paints its Window role.
void setColors(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette p = w->palette();
    if (text.isValid()) {
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Text, text);
    }
    if (back.isValid()) {
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Base, back);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// Both helpers take twips: placeTw sets the whole rectangle, while moveTw only moves, keeping the
// size given earlier by resize.
void placeTw(QWidget* w, const PaneRect& r) { shared::ui::Form::placeTwips(w, r.left, r.top, r.width, r.height); }
void moveTw(QWidget* w, int left, int top) { w->move(shared::ui::twips(left), shared::ui::twips(top)); }
} // namespace

// ---- SplitterGrip

void SplitterGrip::mousePressEvent(QMouseEvent* e)
{
    // Only a left press starts a drag, and m_down gates moves and the release, so moves without a
    // press and releases of other buttons do nothing.
    if (e->button() != Qt::LeftButton) return;
    m_down = true;
    if (onPress) onPress();
}

void SplitterGrip::mouseMoveEvent(QMouseEvent* e)
{
    // The x position is in pixels relative to the grip's own left edge, turned into twips at 15
    // per pixel, the same factor windowWidthTw uses.
    if (m_down && onMove) onMove(int(e->position().x()) * 15);
}

void SplitterGrip::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_down || e->button() != Qt::LeftButton) return;
    m_down = false;
    if (onRelease) onRelease();
}

// ---- QzpWebWDbun

QzpWebWDbun::QzpWebWDbun(Session& session)
    : Form(session, kName), m_documentSlice(session.io.clock),
      m_slice(session.io.clock, platform::ProgressSlice::Pace::Lines)
{
    buildControls();
}

QzpWebWDbun::~QzpWebWDbun() = default;

void QzpWebWDbun::buildControls()
{
    setWindowTitle(kCaption);
    // The starting geometry is in twips; showAnalysisResult later resizes the window to the
    // screen.
    setGeometry(shared::ui::twips(72), shared::ui::twips(360), shared::ui::twips(11304), shared::ui::twips(8532));
    setColors(this, {}, Qt::white);
    setFont(makeFont(platform::fonts::kPGothic, 9));

    m_toolbar = make<QToolBar>(QStringLiteral("Toolbar1"));
    // The toolbar actions carry only their names and stay hidden with the toolbar until the result
    // appears.
    for (const char16_t* t : {u"Back", u"Next", u"Stop", u"Renewal", u"Source", u"Bind", u"Kaifuku", u"Fuyo", u"Trash"})
        m_toolbar->addAction(QString::fromUtf16(t));
    m_toolbar->hide();

    m_frame1 = make<QGroupBox>(QStringLiteral("Frame1"), QStringLiteral("キーワード処理の指定"));
    m_frame1->setFont(makeFont(platform::fonts::kPGothic, 14.4));
    setColors(m_frame1, {}, Qt::white);
    placeTwips(m_frame1, 2160, 1560, 8928, 5832);
    const QFont inner = makeFont(platform::fonts::kPGothic, 9);
    // Each control is parented to the rules frame, named and given the frame's inner font; the
    // same pointer type comes back, so it can be stored directly.
    auto child = [&](auto* w, const QString& name) {
        w->setParent(m_frame1);
        w->setObjectName(name);
        w->setFont(inner);
        return w;
    };

    m_label3 = child(new QLabel(QStringLiteral("キーワードの処理の設定")), QStringLiteral("Label3"));
    placeTwips(m_label3, 240, 360, 3200, 300);
    struct CheckDef {
        int index;
        const char16_t* caption;
        bool checked;
    };
    // The index is the Check number that runAnalysis reads back through m_checks, and the array
    // order is the order on screen: rows start at 780 twips and step 390, so Check11, ninth, sits
    // at 780 + 8 × 390 = 3900.
    const CheckDef checks[] = {{1, u"アルファベット１文字は除く", true},
                               {2, u"カタカナ１文字は除く", true},
                               {6, u"漢字1文字は除く", true},
                               {3, u"数字は除く", true},
                               {4, u"的，用，型で区切る", true},
                               {5, u"( )内を除く", true},
                               {7, u"文法用語除く", true},
                               {8, u"語尾，語頭の調整", true},
                               {11, u"指定語のみ処理", false}};
    int top = 780;
    for (const auto& c : checks) {
        auto* box = child(new QCheckBox(QString::fromUtf16(c.caption)), QStringLiteral("Check%1").arg(c.index));
        box->setChecked(c.checked);
        placeTwips(box, 240, top, 3300, 300);
        top += 390;
        m_checks[c.index] = box;
    }
    // Check9 and Check10 are made but kept hidden, so together with the list above every index
    // from 1 to 11 holds a box.
    for (int i : {9, 10}) {
        auto* box = child(new QCheckBox(QStringLiteral("Check%1").arg(i)), QStringLiteral("Check%1").arg(i));
        box->hide();
        m_checks[i] = box;
    }

    const QColor darkRed(0x80, 0, 0);
    m_label4 = child(new QLabel(QStringLiteral(" 指定語 ")), QStringLiteral("Label4"));
    setColors(m_label4, darkRed, {});
    placeTwips(m_label4, 3660, 720, 900, 280);
    m_command1 = child(new QPushButton(QStringLiteral("←　前")), QStringLiteral("Command1"));
    placeTwips(m_command1, 4140, 300, 900, 360);
    // The slot label shows the slot's name, and stepSlot reads the slot number back from its text
    // from character 9 onward.
    m_label5 = child(new QLabel(SlotFileName(1)), QStringLiteral("Label5"));
    m_label5->setAlignment(Qt::AlignCenter);
    setColors(m_label5, darkRed, Qt::white);
    placeTwips(m_label5, 5100, 360, 1440, 280);
    m_command2 = child(new QPushButton(QStringLiteral("次　→")), QStringLiteral("Command2"));
    placeTwips(m_command2, 6600, 300, 900, 360);

    const QFont listFont = makeFont(platform::fonts::kGothic, 10.8);
    // The three boxes hold the designated, unneeded and grammar lists in that order, matching
    // lists[0..2] in runAnalysis; the third is drawn in grey.
    const struct {
        int top, height;
        QColor text, back;
    } boxes[3] = {{1020, 1215, {}, QColor(0xC0, 0xFF, 0xFF)},
                  {2640, 1215, {}, QColor(0xC0, 0xE0, 0xFF)},
                  {4200, 1035, QColor(0x80, 0x80, 0x80), QColor(0xE0, 0xE0, 0xE0)}};
    for (int i = 0; i < 3; ++i) {
        auto* t = child(new QPlainTextEdit, QStringLiteral("Text1(%1)").arg(i));
        t->setFont(listFont);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The boxes wrap their lists (which have no blanks) anywhere: no sideways scrolling.
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setColors(t, boxes[i].text, boxes[i].back);
        placeTwips(t, 3660, boxes[i].top, 4755, boxes[i].height);
        m_text1[i] = t;
    }
    // Light orange for the unneeded words.
    setColors(m_text1[1], {}, QColor(0xFF, 0xE0, 0xC0));
    m_label6 = child(new QLabel(QStringLiteral("不要語")), QStringLiteral("Label6"));
    setColors(m_label6, darkRed, {});
    placeTwips(m_label6, 3660, 2340, 900, 280);
    m_label7 = child(new QLabel(QStringLiteral("文法用語（不要語）")), QStringLiteral("Label7"));
    placeTwips(m_label7, 3660, 3900, 2400, 280);

    m_command3 = child(new QPushButton(QStringLiteral("処理実行")), QStringLiteral("Command3"));
    // As the default button, Enter in the frame starts the run.
    m_command3->setDefault(true);
    placeTwips(m_command3, 360, 4980, 1500, 480);
    m_command4 = child(new QPushButton(QStringLiteral("キャンセル")), QStringLiteral("Command4"));
    placeTwips(m_command4, 2040, 5040, 1300, 420);

    // Panes after the run.
    m_tree1 = make<KeywordTree>(QStringLiteral("TreeView1"));
    m_tree2 = make<KeywordTree>(QStringLiteral("TreeView2"));
    for (auto* t : {m_tree1, m_tree2}) {
        t->setHeaderHidden(true);
        t->hide();
    }
    m_tree2->setRootIsDecorated(false);
    // The browser is created with this window as parent directly instead of through make.
    m_wb1 = new platform::ui::WebBrowserView(this);
    m_wb1->setObjectName(QStringLiteral("WB1"));
    m_wb1->hide();
    const QStringList titles{kCharOrder, QStringLiteral("　特許表示")};
    for (int i = 0; i < 2; ++i) {
        auto* l = make<QLabel>(QStringLiteral("lblTitle(%1)").arg(i), titles[i]);
        l->setFont(makeFont(platform::fonts::kPGothic, 11.4, true));
        setColors(l, Qt::white, QColor(0, 0, 0xFF));
        l->setFrameShape(QFrame::Box);
        l->hide();
        m_lblTitle[i] = l;
    }
    placeTwips(m_lblTitle[0], 0, kToolbarHeight, 3000, 420);
    placeTwips(m_lblTitle[1], 3040, kToolbarHeight, 8000, 300);
    // The order and map buttons are children of title label 0 and the options of title label 1,
    // which is why applyLayout subtracts the title's left and top from their positions.
    m_command6 = new QPushButton(kCountOrder, m_lblTitle[0]);
    m_command6->setObjectName(QStringLiteral("Command6"));
    m_command5 = new QPushButton(QStringLiteral("マップ"), m_lblTitle[0]);
    m_command5->setObjectName(QStringLiteral("Command5"));
    m_option1 = new QRadioButton(QStringLiteral("連続"), m_lblTitle[1]);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option1->setChecked(true);
    m_option2 = new QRadioButton(QStringLiteral("個別"), m_lblTitle[1]);
    m_option2->setObjectName(QStringLiteral("Option2"));
    for (QWidget* w : {static_cast<QWidget*>(m_option1), static_cast<QWidget*>(m_option2)}) setColors(w, Qt::white, {});
    for (QWidget* w : std::initializer_list<QWidget*>{m_command5, m_command6, m_option1, m_option2}) {
        w->setFont(makeFont(platform::fonts::kPGothic, 9));
        w->hide();
    }
    // The grip takes the drag; the grey picSplitter frame is shown as a moving bar while it lasts.
    m_imgSplitter = make<SplitterGrip>(QStringLiteral("imgSplitter"));
    m_imgSplitter->setCursor(Qt::SizeHorCursor);
    m_imgSplitter->hide();
    m_picSplitter = make<QFrame>(QStringLiteral("picsplitter"));
    setColors(m_picSplitter, {}, QColor(0x80, 0x80, 0x80));
    m_picSplitter->hide();

    m_label1 = make<QLabel>(QStringLiteral("Label1"), QStringLiteral("キーワード分析中"));
    m_label1->setFont(makeFont(platform::fonts::kPGothic, 18, true));
    m_label1->resize(shared::ui::twips(6000), shared::ui::twips(600));
    m_label2 = make<QLabel>(QStringLiteral("Label2"));
    m_label2->resize(shared::ui::twips(1100), shared::ui::twips(300));
    m_label8 = make<QLabel>(QStringLiteral("Label8"));
    m_progress1 = make<QProgressBar>(QStringLiteral("ProgressBar1"));
    m_progress1->resize(shared::ui::twips(6000), shared::ui::twips(300));
    m_progress2 = make<QProgressBar>(QStringLiteral("ProgressBar2"));
    m_progress2->resize(shared::ui::twips(2400), shared::ui::twips(240));
    for (QWidget* w : std::initializer_list<QWidget*>{m_label1, m_label2, m_label8, m_progress1, m_progress2})
        w->hide();
    m_statusBar = make<QStatusBar>(QStringLiteral("sbStatusBar"));
    // The status bar is placed by hand at the bottom 20 pixels, here and again in applyLayout and
    // resizeEvent.
    m_statusBar->setSizeGripEnabled(false); // the window's own edge resizes it
    m_statusBar->setGeometry(0, height() - 20, width(), 20);

    connect(m_command1, &QPushButton::clicked, this, [this] { stepSlot(-1); });
    connect(m_command2, &QPushButton::clicked, this, [this] { stepSlot(+1); });
    connect(m_command3, &QPushButton::clicked, this, [this] { runAnalysis(); });
    connect(m_command5, &QPushButton::clicked, this, [this] { openMap(); });
    connect(m_command6, &QPushButton::clicked, this, [this] { toggleOrder(); });
    for (int t = 1; t <= 2; ++t) {
        KeywordTree* tree = t == 1 ? m_tree1 : m_tree2;
        // Any check change in either tree resets MapShown and MapScale, so the next openMap builds
        // a fresh map instead of raising the old one.
        connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int) {
            session().state.MapShown = 0;
            session().state.MapScale = 1;
        });
        // The tree number is captured by value so nodeClicked knows which list of documents to
        // use.
        connect(tree, &QTreeWidget::itemClicked, this, [this, t](QTreeWidgetItem* item, int) { nodeClicked(t, item); });
    }
    m_imgSplitter->onPress = [this] {
        const QRect g = m_imgSplitter->geometry();
        // The bar is half the grip's width and one pixel shorter, kept to at least 1 pixel each
        // way.
        m_picSplitter->setGeometry(g.x(), g.y(), std::max(1, g.width() / 2), std::max(1, g.height() - 1));
        m_picSplitter->show();
        m_picSplitter->raise();
    };
    m_imgSplitter->onMove = [this](int xTw) {
        // xTw is relative to the grip, so the splitter's left is added to get a window position
        // before DragBarLeft applies its limits against the window width.
        const int left = DragBarLeft(m_layout.splitter.left + xTw, windowWidthTw());
        m_picSplitter->move(shared::ui::twips(left), m_picSplitter->y());
    };
    m_imgSplitter->onRelease = [this] {
        // The bar's final left edge, converted to twips, sets the pane split through sizeControls
        // before the bar is hidden.
        sizeControls(m_picSplitter->x() * 15);
        m_picSplitter->hide();
    };
}

int QzpWebWDbun::windowWidthTw() const { return width() * 15; }
int QzpWebWDbun::windowHeightTw() const { return height() * 15; }

void QzpWebWDbun::load()
{
    auto& s = session().state;
    // The character-order tree is the one shown first, matching SortMode 1.
    s.SortMode = 1;
    m_tree1->setRootIsDecorated(true);
    auto& windows = session().io.windows;
    windows.hide(QStringLiteral("FileSel"));
    windows.hide(QStringLiteral("QZAB2"));
    // With saved word data to reopen, the rules frame is skipped: the window is shown and the run
    // starts at once, taking the reopen path in runAnalysis.
    if (s.ReopenWordData == 1) {
        windows.show(kName);
        m_command3->click();
        return;
    }
    // The rules frame stands centred across the window, 1000 twips from its top.
    m_frame1->move(std::max(0, (width() - m_frame1->width()) / 2), shared::ui::twips(1000));
    m_slotFilePath = platform::joinPath(s.ProgramFolder, SlotFileName(1) + QStringLiteral(".txt"));
    // Passing false leaves the boxes as they are when slot 1 has no file yet.
    readSlotFile(false);
    m_text1[2]->setPlainText(kGrammarWords);
}

bool QzpWebWDbun::queryUnload(bool byUser)
{
    // The window closes only on OK, and closing ends the program under the name "keywords"; Cancel
    // keeps everything open. byUser is not consulted.
    const auto answer =
        session().io.dialogs.message({kStopQuestion, QString(), platform::Buttons::OkCancel, platform::Icon::None, 1});
    if (answer != platform::Answer::Ok) return false;
    session().io.programEnd.end(QStringLiteral("keywords"));
    return true;
}

bool QzpWebWDbun::saveSlotFile()
{
    // Only the designated and unneeded boxes go to the slot file; the grammar box is refilled with
    // the default words at each load.
    return WriteSlotFile(m_slotFilePath, {m_text1[0]->toPlainText(), m_text1[1]->toPlainText()});
}

void QzpWebWDbun::readSlotFile(bool clearWhenMissing)
{
    const auto lists = ReadSlotFile(m_slotFilePath);
    if (!lists) {
        // When stepping to a slot without a file, the boxes are emptied so the previous slot's
        // words do not appear to belong to the new one; at load nothing is cleared.
        if (clearWhenMissing) {
            m_text1[0]->clear();
            m_text1[1]->clear();
        }
        return;
    }
    m_text1[0]->setPlainText(lists->designated);
    m_text1[1]->setPlainText(lists->unneeded);
}

void QzpWebWDbun::stepSlot(int delta)
{
    // The slot number comes from the label's text, which SlotFileName wrote.
    int n = m_label5->text().mid(9).toInt();
    // Lists that cannot be saved keep their slot shown, so nothing typed is lost unnoticed.
    if (!saveSlotFile()) {
        session().io.dialogs.inform(QStringLiteral("指定語ファイルを保存できません：") + m_slotFilePath);
        return;
    }
    n += delta;
    // Example: from slot 1 with -1 the number becomes 0 and wraps to 20; from slot 20 with +1 it
    // becomes 21 and wraps to 1.
    if (n < 1) n = kSlots;
    if (n > kSlots) n = 1;
    m_label5->setText(SlotFileName(n));
    m_slotFilePath = platform::joinPath(session().state.ProgramFolder, m_label5->text() + QStringLiteral(".txt"));
    readSlotFile(true);
}

bool QzpWebWDbun::sliceDue()
{
    // Progress is shown and events run once a time slice, not at every character or keyword:
    // repainting was a large part of a run's time.
    return m_slice.due();
}

bool QzpWebWDbun::pump()
{
    // Running events can destroy this window, so a QPointer checks it afterwards; false means the
    // caller must return without touching members.
    QPointer<QzpWebWDbun> self(this);
    session().io.events.pump();
    return self && !session().io.programEnd.ended();
}

void QzpWebWDbun::runAnalysis()
{
    // A click that reaches here while a run is under way, for instance through pump(), returns at
    // once.
    if (m_running) return;
    auto& s = session().state;
    // A new analysis that would read no document (a download chosen, a batch without pages, every
    // document left out) is refused before anything changes: the lists, the slot file and the
    // saved analysis stay as they are. The run reads the documents chosen here.
    DocumentChoice choice;
    if (s.ReopenWordData != 1) {
        QApplication::setOverrideCursor(Qt::WaitCursor); // a large batch's folders are looked through
        // Documents are chosen only for a new analysis; the reopen path reads saved word data
        // instead.
        choice = ChooseDocuments(s);
        QApplication::restoreOverrideCursor();
        if (const QString none = NoDocumentMessage(s, choice); !none.isEmpty()) {
            session().io.dialogs.inform(none, s.ProductTitle, platform::Icon::Exclamation);
            return;
        }
    }
    m_running = true;
    m_frame1->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the override cursor on every return below, including the early returns
    // after a stop.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    moveTw(m_label1, 3000, 1000);
    moveTw(m_label2, 1240, 4100);
    moveTw(m_label8, 1640, 4500);
    moveTw(m_progress1, 2400, 4000);
    moveTw(m_progress2, 2400, 1800);
    for (QWidget* w : std::initializer_list<QWidget*>{m_label1, m_label2, m_label8, m_progress1}) w->show();
    m_tree1->hide();
    m_tree2->hide();

    if (s.ReopenWordData == 1) {
        int leftOut = 0;
        // The reopen path reports unreadable data or left-out entries, then still goes on to build
        // the trees.
        if (LoadWordData(s, &leftOut) == LoadResult::Unreadable)
            session().io.dialogs.inform(kUnreadable, s.ProductTitle);
        else if (leftOut > 0) session().io.dialogs.inform(LeftOutMessage(leftOut), s.ProductTitle);
    } else {
        KeywordRules rules;
        std::array<QString, 3> lists;
        for (int i = 0; i < 3; ++i) {
            // Each list is normalised and written back into its box, so the boxes show exactly
            // what the run used.
            lists[i] = NormaliseWordList(m_text1[i]->toPlainText());
            m_text1[i]->setPlainText(lists[i]);
        }
        WriteSlotFile(m_slotFilePath, {lists[0], lists[1]}); // the run goes on without it
        rules.designated = SplitWordList(lists[0]);
        rules.unneeded = SplitWordList(lists[1]);
        rules.grammar = SplitWordList(lists[2]);
        // Check boxes map to rules by number: 1, 2 and 6 drop single letters, 4 splits at markers,
        // 7 trims affixes, 5 keeps parentheses and 11 keeps only designated words.
        rules.cut.DropSingleAlfa = m_checks[1]->isChecked();
        rules.cut.DropSingleKatakana = m_checks[2]->isChecked();
        rules.cut.SplitAtMarkers = m_checks[4]->isChecked();
        rules.cut.DropSingleKanji = m_checks[6]->isChecked();
        rules.cut.TrimAffixes = m_checks[7]->isChecked();
        rules.keepParentheses = m_checks[5]->isChecked();
        rules.designatedOnly = m_checks[11]->isChecked();

        // stopped turns true once pump() fails; every hook and the sort callback check it so no
        // widget is touched afterwards.
        bool stopped = false;
        int doc = 0, docs = 0;
        qsizetype pageLength = 0, pagePos = 0;
        // The document and the character in hand, shown once a time slice whichever hook sees it due.
        auto show = [&] {
            if (stopped) return;
            // A minimum of 1 keeps the range valid before the document count is known.
            m_progress1->setRange(1, std::max(1, docs));
            m_progress1->setValue(doc);
            m_label2->setText(QStringLiteral(" %1/%2").arg(doc).arg(docs));
            if (pageLength > 0) {
                m_progress2->setRange(0, int(pageLength));
                m_progress2->setValue(int(pagePos));
                // The page bar slides right as documents advance: document 5 of 10 puts it at 2400
                // + 3400 × 5 / 10 = 4100 twips.
                moveTw(m_progress2, 2400 + 3400 * doc / std::max(1, docs), 1800);
                m_progress2->show();
            }
            stopped = !pump();
        };
        ExtractionHooks hooks;
        hooks.onDocument = [&](int d, int total) {
            doc = d;
            docs = total;
            // The page counters are reset, so a document with no page start shows no page bar.
            pageLength = pagePos = 0;
            // The first and last documents are always shown; others only when the per-document
            // slice is due.
            if (d == 1 || d == total || m_documentSlice.due()) {
                m_slice.progressShown();
                show();
            }
        };
        hooks.pump = [&] {
            if (sliceDue()) show();
        };
        hooks.onPageStart = [&](qsizetype length) { pageLength = length; };
        hooks.onChar = [&](qsizetype pos) {
            pagePos = pos;
            if (pos % kPumpEvery == 0 && sliceDue()) show();
        };
        // Closing the window during the run ends the program; the run stops at the next document.
        hooks.stop = [&] { return stopped; };
        const ExtractionResult result = ExtractKeywords(s, choice, rules, hooks);
        // A stop from the extraction or from pump() ends the run here, with the cursor restored by
        // the guard.
        if (result.stopped || stopped) return;
        if (const QString passedOver = PassedOverText(choice, result); !passedOver.isEmpty())
            session().io.dialogs.inform(passedOver, s.ProductTitle, platform::Icon::Exclamation);
        if (result.leftOut > 0) session().io.dialogs.inform(LeftOutMessage(result.leftOut), s.ProductTitle);
        m_label1->setText(kSortPhase);
        m_progress1->setRange(1, std::max(1, s.KwTotal));
        // The sort reports its position, shown on the main bar only when a slice is due.
        SortKeywords(s, [&](int i) {
            if (!stopped && sliceDue()) {
                m_progress1->setValue(i);
                stopped = !pump();
            }
        });
        if (stopped) return;
    }
    // One more event pass before the trees, on both the new-run and the reopen paths.
    if (!pump()) return;
    fillIndexTree();
    // fillIndexTree returns early when the program ends, so that is checked before saving.
    if (session().io.programEnd.ended()) return;
    // A failed save is shown only on the status bar; the trees are still filled and shown.
    if (!SaveWordData(s)) m_statusBar->showMessage(QStringLiteral("worddata.txt を保存できません"));
    fillCountTree();
    if (session().io.programEnd.ended()) return;
    showAnalysisResult();
}

void QzpWebWDbun::fillIndexTree()
{
    auto& s = session().state;
    m_label1->setText(kIndexPhase);
    m_label1->show();
    if (!pump()) return;
    m_progress1->setRange(1, std::max(1, s.KwTotal));
    m_progress1->show();
    m_progress2->hide();
    m_label8->hide();
    // Keywords with parent 0 become top-level items; others hang under the item stored at
    // nodes1[parents[i]] earlier in this ascending loop.
    const std::vector<int> parents = KeywordParents(s);
    // Signals are blocked so setting the check states does not run the itemChanged handler that
    // resets the map state.
    QSignalBlocker block(m_tree1);
    m_tree1->clear();
    auto& nodes1 = m_tree1->nodes();
    // Nodes are indexed from 1 to KwTotal and index 0 stays null, which is why nodeCount subtracts
    // one and node rejects indices below 1.
    nodes1.assign(s.KwTotal + 1, nullptr);
    for (int i = 1; i <= s.KwTotal; ++i) {
        // Progress is shown at keyword 2, at the last keyword and whenever a slice is due; keyword
        // 1 never triggers it.
        if (i >= 2 && (i == 2 || i == s.KwTotal || sliceDue())) {
            m_progress1->setValue(i);
            m_label2->setText(QStringLiteral(" %1/%2").arg(i).arg(s.KwTotal));
            m_label2->show();
            if (!pump()) return;
        }
        auto* item = parents[i] > 0 ? new QTreeWidgetItem(nodes1[parents[i]]) : new QTreeWidgetItem(m_tree1);
        item->setText(0, NodeText(s.KwWord[i], s.KwDocCount[i]));
        // The item keeps its keyword index as "r" followed by the number.
        item->setData(0, Qt::UserRole, QStringLiteral("r%1").arg(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        nodes1[i] = item;
    }
}

void QzpWebWDbun::fillCountTree()
{
    auto& s = session().state;
    bool stopped = false;
    // The count order is built first, with its progress shown once a slice is due; a stop there
    // leaves tree2 untouched.
    BuildCountOrder(s, [&](int r) {
        if (!stopped && sliceDue()) {
            m_progress1->setValue(r);
            stopped = !pump();
        }
    });
    if (stopped) return;
    QSignalBlocker block(m_tree2);
    m_tree2->clear();
    auto& nodes2 = m_tree2->nodes();
    nodes2.assign(s.KwTotal + 1, nullptr);
    for (int r = 1; r <= s.KwTotal; ++r) {
        if (sliceDue() && !pump()) return;
        auto* item = new QTreeWidgetItem(m_tree2);
        item->setText(0, NodeText(s.KwRankWord[r], RankKeyCount(s.KwRankKey[r])));
        item->setData(0, Qt::UserRole, QStringLiteral("r%1").arg(r));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The first kTickedRanks ranks start checked, so the map has keywords to draw before the
        // user ticks any.
        item->setCheckState(0, r <= kTickedRanks ? Qt::Checked : Qt::Unchecked);
        nodes2[r] = item;
    }
    m_label1->setText(kSavePhase);
    m_label1->show();
    if (!pump()) return;
    m_label1->hide();
    m_progress1->hide();
}

void QzpWebWDbun::showAnalysisResult()
{
    auto& s = session().state;
    // Without a primary screen a 1024 × 768 area is assumed.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // The window shrinks by 2000 twips each way from the available area, never below 200 pixels.
    setGeometry(0, 0, std::max(200, screen.width() - shared::ui::twips(2000)),
                std::max(200, screen.height() - shared::ui::twips(2000)));
    m_toolbar->setGeometry(0, 0, width(), shared::ui::twips(kToolbarHeight));
    // The last argument is 0 here, while resizeEvent passes the current tree height.
    PaneLayout l = ResizeLayout(windowWidthTw(), windowHeightTw(), kToolbarHeight, 420, 0);
    l.mapTop = l.orderTop = l.title0.top + 10; // the first layout sits the buttons higher
    m_layout = l;
    applyLayout();
    m_tree1->show();
    m_imgSplitter->show();
    m_wb1->show();
    m_wb1->navigate(platform::joinPath(s.ProgramFolder, kClosingPage));
    m_lblTitle[0]->show();
    m_lblTitle[1]->show();
    m_option1->show();
    m_option2->show();
    // The second option is shown but disabled.
    m_option2->setEnabled(false);
    m_command5->show();
    m_command6->show();
    m_toolbar->show();
    setColors(this, {}, QColor(0xC0, 0xC0, 0xC0));
    m_label1->hide();
    m_label2->hide();
    m_progress1->hide();
    m_progress2->hide();
    // Setting KwDone lets resizeEvent lay out the panes from now on.
    s.KwDone = 1;
}

void QzpWebWDbun::applyLayout()
{
    const PaneLayout& l = m_layout;
    placeTw(m_lblTitle[0], l.title0);
    // The second title keeps a fixed height of 300 twips whatever the layout gives.
    placeTw(m_lblTitle[1], {l.title1.left, l.title1.top, l.title1.width, 300});
    placeTw(m_tree1, l.tree);
    placeTw(m_tree2, l.tree);
    placeTw(m_imgSplitter, l.splitter);
    placeTw(m_wb1, l.browser);
    // Buttons and options sit on the title labels.
    placeTwips(m_option1, l.option1Left - l.title1.left, l.optionTop - l.title1.top, 900, 240);
    placeTwips(m_option2, l.option2Left - l.title1.left, l.optionTop - l.title1.top, 900, 240);
    placeTwips(m_command6, l.orderLeft - l.title0.left, l.orderTop - l.title0.top, 690, 350);
    placeTwips(m_command5, l.mapLeft - l.title0.left, l.mapTop - l.title0.top, 690, 350);
    if (m_toolbar) m_toolbar->setGeometry(0, 0, width(), shared::ui::twips(kToolbarHeight));
    if (m_statusBar) m_statusBar->setGeometry(0, height() - 20, width(), 20);
}

void QzpWebWDbun::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    if (m_statusBar) m_statusBar->setGeometry(0, height() - 20, width(), 20);
    if (session().state.KwDone != 1) return;
    // Below 1000 twips either way the window is enlarged to that size and the layout is left to
    // the resize event that follows.
    if (width() * 15 < 1000 || height() * 15 < 1000) {
        resize(std::max(width(), shared::ui::twips(1000)), std::max(height(), shared::ui::twips(1000)));
        return; // the resize that follows lays out
    }
    // The current tree height is passed in so the new layout can use it.
    m_layout = ResizeLayout(windowWidthTw(), windowHeightTw(), kToolbarHeight, 420, m_layout.tree.height);
    applyLayout();
}

int QzpWebWDbun::sizeControls(int x)
{
    // The window width is refreshed first, since SizeControls works from m_layout, and the
    // adjusted x it returns is passed back.
    m_layout.windowWidth = windowWidthTw();
    x = SizeControls(m_layout, x);
    applyLayout();
    return x;
}

void QzpWebWDbun::toggleOrder()
{
    auto& s = session().state;
    // Changing the order clears MapShown, so the next map is built afresh.
    s.MapShown = 0;
    if (s.SortMode == 2) {
        m_lblTitle[0]->setText(kCharOrder);
        m_command6->setText(kCountOrder);
        s.SortMode = 1;
        m_tree1->show();
        m_tree2->hide();
    } else {
        m_lblTitle[0]->setText(kCountOrder);
        m_command6->setText(kCharOrder);
        s.SortMode = 2;
        m_tree1->hide();
        m_tree2->show();
    }
}

void QzpWebWDbun::openMap()
{
    auto& s = session().state;
    auto& windows = session().io.windows;
    // An already built map that is still loaded is only shown and raised; otherwise any stale map
    // window is unloaded and a new one shown at scale 1.
    if (s.MapShown == 1 && windows.isLoaded(kMapWindow)) {
        windows.show(kMapWindow);
        if (auto* w = qobject_cast<QWidget*>(windows.find(kMapWindow))) w->raise();
        return;
    }
    if (windows.isLoaded(kMapWindow)) windows.unload(kMapWindow);
    s.MapScale = 1;
    windows.show(kMapWindow);
}

int QzpWebWDbun::nodeCount(int tree) const
{
    // Slot 0 of the node list is unused, so an empty list and a list with only that slot both give
    // 0.
    return std::max(0, int((tree == 2 ? m_tree2 : m_tree1)->nodes().size()) - 1);
}

QTreeWidgetItem* QzpWebWDbun::node(int tree, int i) const
{
    const auto& nodes = (tree == 2 ? m_tree2 : m_tree1)->nodes();
    // Indices outside 1 to the last node give nullptr, and nodeChecked and nodeText then return
    // false and an empty string.
    return i >= 1 && i < int(nodes.size()) ? nodes[i] : nullptr;
}

bool QzpWebWDbun::nodeChecked(int tree, int i) const
{
    const auto* n = node(tree, i);
    return n && n->checkState(0) == Qt::Checked;
}

QString QzpWebWDbun::nodeText(int tree, int i) const
{
    const auto* n = node(tree, i);
    return n ? n->text(0) : QString();
}

void QzpWebWDbun::nodeClicked(int tree, QTreeWidgetItem* item)
{
    // An item not found in the tree's node list gives an index below 1 and is ignored.
    const int i = (tree == 2 ? m_tree2 : m_tree1)->indexOf(item);
    if (i < 1) return;
    const auto& s = session().state;
    // The count-ordered tree takes its documents from the rank list, the index tree from the
    // keyword list.
    showHitPage(item->text(0), tree == 2 ? s.KwRankDocList[i] : s.KwDocList[i], false);
}

bool QzpWebWDbun::showHitPage(const QString& text, const QString& docList, bool fromMap)
{
    // The flag blocks a second page while events pumped during WriteHitPage could request one.
    if (m_building) return false; // a page is still being built
    m_building = true;
    QPointer<QzpWebWDbun> self(this);
    const auto& s = session().state;
    HitPageRequest r{text, docList, s.SourceFolder, s.ServerAddress, fromMap};
    auto& events = session().io.events;
    // Events run once a time slice, also through a page of many short lines.
    platform::ProgressSlice slice(session().io.clock, platform::ProgressSlice::Pace::Lines);
    const QString path = WriteHitPage(s.DataFolder, r, [&events, &slice] {
        if (slice.due()) events.pump();
    });
    // The window can be destroyed while events run, so nothing of it is touched when self is gone.
    if (!self) return false;
    m_building = false;
    // An empty path means no page was written, and nothing is navigated after the program has
    // ended.
    if (path.isEmpty() || session().io.programEnd.ended()) return false;
    m_wb1->navigate(path);
    return true;
}

} // namespace tovrin::keywords::ui
