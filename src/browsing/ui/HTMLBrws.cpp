/*
 * Browses a list of saved patent pages, one at a time, in an embedded browser, with a toolbar for
 * paging, memo editing, marking, discarding, joining and fetching drawings. load() orders the page
 * list, shows the window, probes the drawing service and runs login windows until a ticket is
 * obtained or refused, then writes a first view file and navigates to it. Every page display goes
 * through showCurrentPage, which rewrites the view file from the page at CurItemIndex and fetches
 * its drawing if needed. Session state holds the shared list (InputFiles, FileCount,
 * CurItemIndex), counted from the end: the shown position is FileCount minus CurItemIndex. m_busy
 * keeps the paging, memo and fetch keys from re-entering while another of them runs.
 */
#include "browsing/ui/HTMLBrws.h"

#include "browsing/ClipService.h"
#include "browsing/PageFiles.h"
#include "platform/FontMap.h"
#include "shared/LaunchBrowser.h"
#include "shared/PatentWebPage.h"
#include "shared/ServiceHosts.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "platform/Http.h"
#include "platform/ProgramEnd.h"
#include "platform/TextLineReader.h"
#include "platform/Windows.h"
#include "platform/ui/WebBrowserView.h"
#include "shared/NumberText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace tovrin::browsing::ui {

using shared::patentWebHost;

namespace {

const QString kCaption = QStringLiteral("Tovrin／WebBrwoser");
const QString kCloseQuestion = QStringLiteral("表示を停止しますか？");
const QString kJumpQuestion = QStringLiteral("何件目にジャンプしますか？");
const QString kNotUnneeded = QStringLiteral("不要ファイルでないので削除できません。");
const QString kDiscardQuestion = QStringLiteral("この不要ファイルを削除します。（回復不可能です）　");
const QString kBulkDone = QStringLiteral("図データの取り込み終了");
// Added to it when drawings asked for were not written.
const QString kBulkNotFetched = QStringLiteral("★取り込めなかった図データ：%1件");
const QString kBulkProgress = QStringLiteral("件目の図データ読込み中");
const QString kJoinDone = QStringLiteral("ファイルの結合を完了しました。");
const QString kJoinFailed = QStringLiteral("結合ファイルを書き込めませんでした。");
const QString kJoinDamaged = QStringLiteral("次のページの印が一部欠けていて読み取れないため、結合しませんでした。");
// The first twenty pages named, the rest counted.
QString damagedPagesText(const QStringList& pages)
{
    constexpr int kNamed = 20;
    QString text = pages.mid(0, kNamed).join(QStringLiteral("\r\n"));
    if (pages.size() > kNamed)
        text += QStringLiteral("\r\n") + QStringLiteral("ほか%1ページ").arg(pages.size() - kNamed);
    return text;
}
const QString kPageNotWritten = QStringLiteral("ページを書き換えられませんでした。");
const QString kPageNotDeleted = QStringLiteral("ファイルを削除できませんでした。");
const QString kNoMemoBlock = QStringLiteral("このページにはメモ欄がありません。");
const QString kMemoWindow = QStringLiteral("HTMLsrc");
const QString kConnecting = QStringLiteral("図面サービスに接続中…");
const QString kNoService = QStringLiteral("図面サービスの応答なし（図面なしで表示）");
const QString kNoLogin = QStringLiteral("図面サービス未ログイン（図面なしで表示）");
// Refused logins before the browser goes on without drawings.
constexpr int kLoginTries = 3;
// Given in twips and turned into pixels by px in applyLayout.
const int kToolbarHeight = 720;

// The caption is shown on the tool button; the key becomes its object name and is the value
// buttonClick dispatches on.
struct ButtonDef {
    const char16_t* caption;
    const char16_t* key;
};
const ButtonDef kButtons[] = {{u"戻る", u"Back"},  {u"次へ", u"Next"},        {u"ジャンプ", u"Jump"},
                              {u"中止", u"Stop"},  {u"更新", u"Renewal"},     {u"メモ", u"Source"},
                              {u"結合", u"Bind"},  {u"不要回復", u"Kaifuku"}, {u"不要", u"Fuyo"},
                              {u"廃棄", u"Trash"}, {u"全図読込", u"ZuRead"}};

// Only these keys are refused while m_busy is set and show a wait cursor; the others, such as
// Stop, still act when clicked during an event pump inside a running action.
bool guarded(const QString& key)
{
    return key == QLatin1String("Back") || key == QLatin1String("Next") || key == QLatin1String("Jump") ||
           key == QLatin1String("Source") || key == QLatin1String("ZuRead");
}

int px(int tw) { return shared::ui::twips(tw); }

} // namespace

HTMLBrws::HTMLBrws(Session& session) : Form(session, kName)
{
    setWindowTitle(kCaption);
    resize(px(12000), px(9000));

    m_toolbar = make<QWidget>(QStringLiteral("Toolbar1"));
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(6);
    // The key is captured by value, so each button's handler dispatches its own key.
    for (const auto& b : kButtons) {
        auto* t = new QToolButton(m_toolbar);
        const QString key = QString::fromUtf16(b.key);
        t->setObjectName(key);
        t->setText(QString::fromUtf16(b.caption));
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(t);
        connect(t, &QToolButton::clicked, this, [this, key] { buttonClick(key); });
    }
    // The stretch pushes the note label to the right end of the bar; fitNote sizes it from the
    // room left after the buttons.
    bar->addStretch();
    // Note on the drawing service (connecting, or pages shown without drawings).
    m_label4 = new QLabel(m_toolbar);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_label4->hide();
    bar->addWidget(m_label4);

    m_text2 = make<QLineEdit>(QStringLiteral("Text2"));
    m_text2->setAlignment(Qt::AlignCenter);
    placeTwips(m_text2, 0, 840, 972, 300);
    m_label1 = make<QLabel>(QStringLiteral("Label1"), QStringLiteral("  URL"));
    placeTwips(m_label1, 1140, 870, 600, 260);
    m_text1 = make<QLineEdit>(QStringLiteral("Text1"));
    placeTwips(m_text1, 1770, 828, 7125, 276);
    // Enter in the URL field sends the browser to whatever text was typed.
    shared::ui::onEnter(m_text1, [this] { m_wb1->navigate(m_text1->text()); });
    m_check1 = make<QCheckBox>(QStringLiteral("Check1"), QStringLiteral("図面保存"));
    // Checked at start, so fetched drawings are kept; showCurrentPage deletes the drawing file
    // when it is unchecked.
    m_check1->setChecked(true);
    placeTwips(m_check1, 8940, 840, 1300, 300);

    m_wb1 = new platform::ui::WebBrowserView(this);
    m_wb1->setObjectName(QStringLiteral("WB1"));
    m_wb1->setScriptEnabled(false);
    // The loading notice goes whenever the browser completes a navigation.
    m_wb1->onNavigationFinished = [this](bool) { m_text3->hide(); };
    // A link that asks for a new window (the full-text and image links) goes to the outside
    // browser when it is a web address; any other address goes nowhere.
    m_wb1->onNewWindow = [this](const QString& url) {
        shared::openPageLink(this->session().io.launcher, this->session().state.BrowserPath, url);
    };

    m_text3 = make<QLineEdit>(QStringLiteral("Text3"), QStringLiteral("図面の読込み中"));
    m_text3->setFrame(false);
    m_text3->setReadOnly(true);
    placeTwips(m_text3, 1700, 2800, 4500, 400);
    m_text3->hide();
    m_command5 = make<QPushButton>(QStringLiteral("Command5"), QStringLiteral("キャンセル"));
    placeTwips(m_command5, 2900, 3400, 1500, 450);
    m_command5->hide();
    // Sets the flag that fetchAll's stop callback returns, so a running bulk fetch sees it at its
    // next poll.
    connect(m_command5, &QPushButton::clicked, this, [this] { m_stopRequested = true; });

    // Join frame.
    m_frame1 = make<QGroupBox>(QStringLiteral("Frame1"), QStringLiteral("ファイルの結合／一本化"));
    // Opaque, so the page behind does not show through the frame.
    m_frame1->setAutoFillBackground(true);
    QFont frameFont(platform::substituteFont(platform::fonts::kGothic));
    frameFont.setPointSizeF(12);
    frameFont.setBold(true);
    m_frame1->setFont(frameFont);
    // Each option frame is 1850 by 1300 twips inside the join frame.
    auto group = [this](const QString& name, const QString& caption, int left, int top) {
        auto* g = new QGroupBox(caption, m_frame1);
        g->setObjectName(name);
        placeTwips(g, left, top, 1850, 1300);
        return g;
    };
    // Three option frames side by side, 70 twips apart.
    auto* f2 = group(QStringLiteral("Frame2"), QStringLiteral("「不要」の取り扱い"), 240, 390);
    auto* f3 = group(QStringLiteral("Frame3"), QStringLiteral("「メモ」の取り扱い"), 2160, 390);
    auto* f4 = group(QStringLiteral("Frame4"), QStringLiteral("順序"), 4080, 390);
    const struct {
        QGroupBox* frame;
        const char16_t* caption;
        int top;
    } options[] = {{f2, u"除く", 400},     {f2, u"含める", 800},   {f3, u"付ける", 400},
                   {f3, u"付けない", 800}, {f4, u"新しい順", 400}, {f4, u"古い順", 800}};
    // Options are stored from index 1; the even entries (Option1, Option3, Option5) start checked,
    // so each pair starts on its first choice, which is what joinClicked reads.
    for (int i = 0; i < 6; ++i) {
        auto* o = new QRadioButton(QString::fromUtf16(options[i].caption), options[i].frame);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        placeTwips(o, 120, options[i].top, 1500, 330);
        o->setChecked(i % 2 == 0);
        m_option[i + 1] = o;
    }
    auto* label3 = new QLabel(QStringLiteral("不要を含んだ全ファイル数"), m_frame1);
    label3->setObjectName(QStringLiteral("Label3"));
    placeTwips(label3, 240, 1860, 2700, 330);
    m_text5 = shared::ui::makeChild<QLineEdit>(m_frame1, QStringLiteral("Text5"));
    placeTwips(m_text5, 3000, 1860, 1200, 330);
    auto* label2 = new QLabel(QStringLiteral("結合ファイルの名称"), m_frame1);
    label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(label2, 360, 2280, 3000, 330);
    m_text4 = shared::ui::makeChild<QLineEdit>(m_frame1, QStringLiteral("Text4"));
    placeTwips(m_text4, 360, 2640, 7425, 330);
    m_command3 = new QPushButton(QStringLiteral("実行"), m_frame1);
    m_command3->setObjectName(QStringLiteral("Command3"));
    // Enter in the name field also runs the join, through the onEnter handler below.
    m_command3->setDefault(true);
    placeTwips(m_command3, 480, 3216, 1800, 500);
    m_command4 = new QPushButton(QStringLiteral("キャンセル"), m_frame1);
    m_command4->setObjectName(QStringLiteral("Command4"));
    placeTwips(m_command4, 3024, 3216, 1800, 500);
    connect(m_command3, &QPushButton::clicked, this, &HTMLBrws::joinClicked);
    // Cancel only hides the frame; the chosen options and typed name stay for the next time it
    // opens.
    connect(m_command4, &QPushButton::clicked, m_frame1, &QWidget::hide);
    shared::ui::onEnter(m_text4, [this] { joinClicked(); });
    QFont inner(platform::substituteFont(platform::fonts::kGothic));
    inner.setPointSizeF(9.75);
    // Runs after every child is made, so all of them get the smaller plain font while the frame's
    // own title keeps the bold 12-point font.
    for (auto* w : m_frame1->findChildren<QWidget*>()) w->setFont(inner);
    m_frame1->hide();
}

QString HTMLBrws::drawingHost() const { return patentWebHost(); }

void HTMLBrws::load()
{
    auto& s = session().state;
    auto& io = session().io;
    io.windows.hide(QStringLiteral("QZAB2"));

    // MakePageList gives the new order; it is written back into the existing slots, and slots past
    // the new count are emptied, so InputFiles keeps its size.
    const auto pages = MakePageList(s.InputFiles, s.FileCount);
    for (size_t i = 0; i < s.InputFiles.size(); ++i) s.InputFiles[i] = i < pages.size() ? pages[i] : QString();
    s.FileCount = int(pages.size());
    m_text1->clear();
    // Starting at FileCount gives position 0 and no current page; the first Next moves to
    // FileCount - 1, shown as position 1.
    s.CurItemIndex = s.FileCount;
    m_text2->clear();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // The window takes 90% of the available screen size, placed 100 twips from the top left.
        setGeometry(px(100), px(100), int(r.width() * 0.9), int(r.height() * 0.9));
    }
    // The window shows before the drawing service is asked, with a note, so the user sees at
    // once that something happens; the paging keys wait until the set-up is done.
    m_busy = true;
    // While set, queryUnload refuses a close by the user, so the window cannot go during the probe
    // or login.
    m_settingUp = true;
    setNote(kConnecting);
    io.windows.show(kName);
    applyLayout();
    // The pump lets the window and its note paint before the blocking probe starts.
    io.events.pump();
    const QString note = probeAndLogin();
    m_settingUp = false;
    m_busy = false;
    // When the program was ended during login, nothing is written or shown.
    if (io.programEnd.ended()) return;
    setNote(note);
    // Pages are then shown without asking the service for each drawing; "全図読込" still tries.
    m_fetchOnShow = note.isEmpty();

    // The first view is built from LineBuf with the ticket obtained above (empty when no login
    // succeeded) and stored back in LineBuf.
    s.LineBuf = FirstView(s.LineBuf, m_clipTicket);
    QDir().mkpath(platform::joinPath(s.SourceFolder, kViewFolder));
    // Shift-JIS: a letter the code page lacks goes in as a character reference.
    platform::atomicWrite(ViewPath(s.SourceFolder),
                          platform::encodeLines({platform::cp932::withCharacterReferences(s.LineBuf)}));
    // PatWebReply, used by the login window for its answer, now holds the view's address.
    s.PatWebReply = QStringLiteral("file://") + ViewPath(s.SourceFolder);
    m_wb1->navigate(s.PatWebReply);
    io.windows.unload(shared::kPatentWebLoginWindow);
    // The job runner that loaded this window is shown by its opener once its load returns;
    // it stays hidden behind the browser.
    QTimer::singleShot(0, this, [this] { session().io.windows.hide(QStringLiteral("QZAB2")); });
}

void HTMLBrws::setNote(const QString& note)
{
    // The label is hidden when the note is empty; the text also goes to the tooltip, so a clipped
    // note can still be read.
    m_label4->setText(note);
    m_label4->setToolTip(note);
    m_label4->setVisible(!note.isEmpty());
    fitNote();
}

// The note stands right of the buttons on one line; where the window is too narrow for that it
// takes two lines, broken before its bracketed part, so "（図面なしで表示）" is never cut off.
void HTMLBrws::fitNote()
{
    const QString note = m_label4->text();
    if (note.isEmpty()) return;
    auto* bar = static_cast<QHBoxLayout*>(m_toolbar->layout());
    const QMargins margins = bar->contentsMargins();
    // Used width is the two margins, one spacing before the label, and each tool button's hinted
    // width plus a spacing; room is what remains of the toolbar width.
    int used = margins.left() + margins.right() + bar->spacing();
    for (const auto* button : m_toolbar->findChildren<QToolButton*>())
        used += button->sizeHint().width() + bar->spacing();
    const int room = m_toolbar->width() - used;
    const QFontMetrics metrics(m_label4->font());
    constexpr int kSlack = 4;
    // A slack of 4 pixels is added so the measured text is not clipped at its last character.
    const int whole = metrics.horizontalAdvance(note) + kSlack;
    if (whole <= room) {
        m_label4->setWordWrap(false);
        m_label4->setFixedWidth(whole);
        return;
    }
    // With a bracket past the first character, the width is the wider of the two parts, so each
    // can take a line of its own; without one, it is the room or half the text width, whichever is
    // larger.
    const qsizetype bracket = note.indexOf(QChar(u'（'));
    const int lines = bracket > 0 ? std::max(metrics.horizontalAdvance(note.left(bracket)),
                                             metrics.horizontalAdvance(note.mid(bracket)))
                                  : std::max(room, whole / 2);
    m_label4->setWordWrap(true);
    m_label4->setFixedWidth(lines + kSlack);
}

// Returns the note for the toolbar: empty when no login is needed or a login succeeded, kNoService
// when the probe gets no reply, kNoLogin when every try failed.
QString HTMLBrws::probeAndLogin()
{
    auto& io = session().io;
    switch (ProbeClipService(io.http, drawingHost())) {
    case ProbeResult::NoLogin: return {};
    case ProbeResult::NoReply: return kNoService;
    case ProbeResult::LoginNeeded: break;
    }
    session().state.PatWebLoginScript = QStringLiteral("getclip");
    // The login window answers through PatWebReply and closes itself. A login window closed
    // without a reply, or refused logins kLoginTries times, leave the browser without a ticket.
    bool loggedIn = false;
    for (int i = 0; i < kLoginTries && !loggedIn; ++i) {
        // Cleared before each try, so an empty reply afterwards means the login window closed
        // without answering.
        session().state.PatWebReply.clear();
        loggedIn = loginOnce();
        // A login window closed or failed ("ERR …") ends the asking as well.
        const QString& reply = session().state.PatWebReply;
        // Only a non-empty reply that is not "ERR " and yields no ticket leads to another try;
        // three of those in a row give kNoLogin.
        if (io.programEnd.ended() || reply.isEmpty() || reply.startsWith(QLatin1String("ERR "))) break;
    }
    io.windows.hide(QStringLiteral("KEISIKI"));
    return loggedIn ? QString() : kNoLogin;
}
// Shows the login window and waits in 30 ms steps until it hides or the program ends, then reads a
// ticket from PatWebReply; m_clipTicket changes only when a ticket is found.
bool HTMLBrws::loginOnce()
{
    auto& io = session().io;
    auto& s = session().state;
    io.windows.show(shared::kPatentWebLoginWindow);
    while (io.windows.isVisible(shared::kPatentWebLoginWindow) && !io.programEnd.ended()) io.events.wait(30);
    io.windows.unload(shared::kPatentWebLoginWindow);
    if (const auto ticket = TicketFromLoginReply(s.PatWebReply)) {
        m_clipTicket = *ticket;
        return true;
    }
    return false;
}

// Takes the first FileCount entries, never reading past the end of InputFiles.
std::vector<QString> HTMLBrws::pageList()
{
    const auto& s = session().state;
    std::vector<QString> pages;
    for (int i = 0; i < s.FileCount && i < int(s.InputFiles.size()); ++i) pages.push_back(s.InputFiles[size_t(i)]);
    return pages;
}

// Empty when the index is out of range, which includes the starting index FileCount, any index
// after the last page is discarded, and an empty list.
QString HTMLBrws::currentPagePath()
{
    const auto& s = session().state;
    if (s.CurItemIndex < 0 || s.CurItemIndex >= s.FileCount || s.CurItemIndex >= int(s.InputFiles.size())) return {};
    return s.InputFiles[size_t(s.CurItemIndex)];
}

QString HTMLBrws::currentView() const { return m_wb1->currentUrl(); }

// Does nothing when no memo window is found; otherwise stores its size and position in state, each
// multiplied by 15.
void HTMLBrws::storeMemoPlacement()
{
    auto* memo = qobject_cast<QWidget*>(session().io.windows.find(kMemoWindow));
    if (!memo) return;
    auto& s = session().state;
    s.MemoWinWidth = memo->width() * 15;
    s.MemoWinHeight = memo->height() * 15;
    s.MemoWinTop = memo->y() * 15;
    s.MemoWinLeft = memo->x() * 15;
}

// The view file is always rewritten: with no current page, or a failed open or read, it gets the
// bytes of a default PageViewFile. Returns whether the page carries a drawing tag, and gives the
// page's number through the pointer when one is passed.
bool HTMLBrws::writeCurrentView(QString* number)
{
    const auto& s = session().state;
    const QString viewPath = ViewPath(s.SourceFolder);
    QFile::remove(viewPath);
    QDir().mkpath(platform::joinPath(s.SourceFolder, kViewFolder));
    PageViewFile view;
    const QString page = currentPagePath();
    // The page streamed in the set it declares, one line at a time.
    platform::TextLineReader lines;
    if (!page.isEmpty() && lines.openPage(page, platform::readBound(platform::FileKind::BrowserFile))) {
        view = BuildPageViewFile([&lines] { return lines.next(); });
        // A read that fails midway discards the partly built view rather than showing half a page.
        if (lines.failed()) view = {};
    }
    platform::atomicWrite(viewPath, view.bytes);
    if (number) *number = view.number;
    return view.hasDrawingTag;
}

void HTMLBrws::navigateToView() { m_wb1->navigate(QStringLiteral("file://") + ViewPath(session().state.SourceFolder)); }

// A drawing is fetched only when the page has a drawing tag, no file is on disk and the service is
// usable. With a tag, the memo window is closed, the window re-enabled (memoKey disables it) and
// the view loaded again.
void HTMLBrws::showCurrentPage()
{
    auto& s = session().state;
    auto& io = session().io;
    m_busy = true;
    if (s.MemoWindowOpen == 1) storeMemoPlacement();
    QString number;
    const bool hasTag = writeCurrentView(&number);
    navigateToView();
    const QString drawing = DrawingPath(s.SourceFolder, number);
    bool onDisk = hasTag && QFile::exists(drawing);
    if (hasTag && !onDisk && m_fetchOnShow)
        onDisk = FetchPageDrawing(io.http, drawingHost(), m_clipTicket, s.SourceFolder, number);
    if (hasTag) {
        s.MemoWindowOpen = 0;
        io.windows.unload(kMemoWindow);
        setEnabled(true);
        navigateToView();
    }
    m_text1->setText(currentPagePath());
    // For example, with 10 pages and CurItemIndex 9 this shows position 1 of 10.
    m_text2->setText(PositionText(s.FileCount - s.CurItemIndex, s.FileCount));
    io.events.pump();
    // Removal comes after the pump, so the view is loaded before the drawing file goes, including
    // a drawing that was already on disk.
    if (hasTag && !m_check1->isChecked()) QFile::remove(drawing);
}

void HTMLBrws::buttonClick(const QString& key)
{
    // m_busy is cleared after every key, guarded or not, and the wait cursor is restored only for
    // guarded keys, matching where it was set.
    const bool guard = guarded(key);
    if (guard) {
        if (m_busy) return;
        m_busy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (key == QLatin1String("Back")) back();
    else if (key == QLatin1String("Next")) next();
    else if (key == QLatin1String("Jump")) jump();
    else if (key == QLatin1String("Stop")) m_wb1->stop();
    else if (key == QLatin1String("Renewal")) m_wb1->reload();
    else if (key == QLatin1String("Source")) memoKey();
    else if (key == QLatin1String("Bind")) bindKey();
    else if (key == QLatin1String("Kaifuku")) setMark(false);
    else if (key == QLatin1String("Fuyo")) setMark(true);
    else if (key == QLatin1String("Trash")) trash();
    else if (key == QLatin1String("ZuRead")) fetchAll();
    m_busy = false;
    if (guard) QApplication::restoreOverrideCursor();
}

void HTMLBrws::next()
{
    auto& s = session().state;
    // Moves one position up the shown count; at index 0, the last position, it stays.
    s.CurItemIndex = std::max(0, s.CurItemIndex - 1);
    showCurrentPage();
}

void HTMLBrws::back()
{
    auto& s = session().state;
    // Moves one position down; the index is clamped to FileCount - 1, position 1, and stays 0 when
    // the list is empty.
    s.CurItemIndex += 1;
    if (s.CurItemIndex >= s.FileCount) s.CurItemIndex = std::max(0, s.FileCount - 1);
    showCurrentPage();
}

void HTMLBrws::jump()
{
    auto& s = session().state;
    // Asks again until a usable number or Cancel; the default answer is the current position.
    for (;;) {
        const auto answer =
            session().io.dialogs.input(kJumpQuestion, s.ProductTitle, shared::numberText(s.FileCount - s.CurItemIndex));
        if (!answer) return; // Cancel leaves the page as it is
        // A fraction is cut off, so the position stays within 1 to the count.
        const double number = shared::leniantNumber(*answer);
        // For example, "3.7" with 10 pages gives 3, so CurItemIndex becomes 7; 0, negatives and
        // numbers above the count ask again.
        const int value = number >= 1 && number <= s.FileCount ? int(number) : 0;
        if (value > 0) {
            s.CurItemIndex = s.FileCount - value;
            showCurrentPage();
            return;
        }
    }
}

void HTMLBrws::memoKey()
{
    auto& s = session().state;
    auto& io = session().io;
    setEnabled(false);
    // The sign flips the memo state: 1 becomes -1 and closes the editor, -1 or 0 becomes 1 and
    // opens it. The browser stays disabled while the editor is open.
    s.MemoWindowOpen = -s.MemoWindowOpen;
    if (s.MemoWindowOpen == 0) s.MemoWindowOpen = 1;
    if (s.MemoWindowOpen == 1) {
        io.windows.load(kMemoWindow);
        if (!io.windows.isVisible(kMemoWindow)) {
            // A page without a memo block: the editor stays closed and the browser usable.
            io.windows.unload(kMemoWindow);
            s.MemoWindowOpen = 0;
            setEnabled(true);
            io.dialogs.inform(kNoMemoBlock, s.ProductTitle);
        }
    } else {
        storeMemoPlacement();
        io.windows.unload(kMemoWindow);
        setEnabled(true);
    }
}

// Places and shows the join frame with the current page count and a default file name from the
// source folder.
void HTMLBrws::bindKey()
{
    auto& s = session().state;
    placeTwips(m_frame1, 1200, 1800, 8100, 4040);
    m_text5->setText(shared::numberText(s.FileCount));
    s.JoinFileName = DefaultJoinFileName(s.SourceFolder);
    m_text4->setText(s.JoinFileName);
    m_frame1->show();
    m_frame1->raise();
}

// Reads the first option of each pair. An empty or blank name skips JoinPages and reports through
// a default JoinResult. Damaged pages are reported first; the written and failed messages come
// only when none are listed.
void HTMLBrws::joinClicked()
{
    auto& s = session().state;
    JoinOptions o;
    o.excludeUnneeded = m_option[1]->isChecked();
    o.keepMemos = m_option[3]->isChecked();
    o.newestFirst = m_option[5]->isChecked();
    s.JoinFileName = m_text4->text();
    m_frame1->hide();
    const auto result = s.JoinFileName.trimmed().isEmpty()
                            ? JoinResult{}
                            : JoinPages(pageList(), s.JoinFileName, s.ProgramFolder, s.HeaderText, o);
    if (!result.damagedPages.isEmpty())
        session().io.dialogs.inform(kJoinDamaged + QStringLiteral("\r\n") + damagedPagesText(result.damagedPages),
                                    s.ProductTitle, platform::Icon::Exclamation);
    else if (result.written) session().io.dialogs.inform(kJoinDone, s.ProductTitle);
    else session().io.dialogs.inform(kJoinFailed + QStringLiteral("\r\n") + s.JoinFileName, s.ProductTitle);
}

// Adds or removes the unneeded mark in the current page file and reports a failed write or a page
// outside its declared set. The page is shown again in every case.
void HTMLBrws::setMark(bool on)
{
    auto& s = session().state;
    const QString page = currentPagePath();
    if (!page.isEmpty()) {
        QString error;
        const auto status =
            on ? RewritePage(page, WithUnneededMark, &error) : RewritePage(page, WithoutUnneededMark, &error);
        if (status == RewriteStatus::Failed)
            session().io.dialogs.inform(kPageNotWritten + QStringLiteral("\r\n") + page, s.ProductTitle);
        if (status == RewriteStatus::NotInItsSet)
            session().io.dialogs.inform(error + QStringLiteral("\r\n") + page, s.ProductTitle);
        // No whole mark to take off: a mark with an end missing is named, never passed in silence.
        if (!on && status == RewriteStatus::Unchanged)
            if (const auto source = ReadPageSource(page)) {
                // A page still fully marked after a removal that changed nothing is reported as an
                // unneeded-mark fault; otherwise any half mark is named.
                const DamagedMark damage = IsMarkedPage(*source) ? DamagedMark::Unneeded : DamagedMarkOf(*source);
                if (damage != DamagedMark::None)
                    session().io.dialogs.inform(DamagedMarkText(damage) + QStringLiteral("\r\n") + page, s.ProductTitle,
                                                platform::Icon::Exclamation);
            }
    }
    showCurrentPage();
}

// Only a page carrying a whole unneeded mark is deleted, after OK in the confirmation; Cancel
// returns without redrawing the page.
void HTMLBrws::trash()
{
    auto& s = session().state;
    auto& dialogs = session().io.dialogs;
    const QString page = currentPagePath();
    // The page is read in the set it declares, as the mark was set in it.
    const auto source = page.isEmpty() ? std::nullopt : ReadPageSource(page);
    if (!source || !IsMarkedPage(*source)) {
        // A mark with an end missing is named rather than taken for no mark.
        const DamagedMark damage = source ? DamagedMarkOf(*source) : DamagedMark::None;
        if (damage != DamagedMark::None)
            dialogs.inform(DamagedMarkText(damage) + QStringLiteral("\r\n") + page, s.ProductTitle,
                           platform::Icon::Exclamation);
        else dialogs.inform(kNotUnneeded, s.ProductTitle);
        showCurrentPage();
        return;
    }
    if (dialogs.message({kDiscardQuestion, s.ProductTitle, platform::Buttons::OkCancel, platform::Icon::None, 1}) !=
        platform::Answer::Ok)
        return;
    if (!QFile::remove(page)) {
        dialogs.inform(kPageNotDeleted + QStringLiteral("\r\n") + page, s.ProductTitle);
        showCurrentPage();
        return;
    }
    // Later entries move down one slot over the deleted one, and the freed last slot is emptied.
    // For example, with 5 pages and index 2 deleted, entries 3 and 4 move to 2 and 3 and the count
    // becomes 4. The unchanged index then shows the page that followed; after deleting position 1,
    // it equals the count and no page is current.
    auto& files = s.InputFiles;
    for (int i = s.CurItemIndex; i + 1 < s.FileCount && i + 1 < int(files.size()); ++i)
        files[size_t(i)] = files[size_t(i + 1)];
    if (s.FileCount - 1 < int(files.size())) files[size_t(s.FileCount - 1)].clear();
    s.FileCount -= 1;
    showCurrentPage();
}

// Shows the progress line and its Cancel button over the page during the bulk fetch. Both
// callbacks pump events, so the progress text repaints and Cancel can be clicked; the stop
// callback returns the flag that Cancel sets.
void HTMLBrws::fetchAll()
{
    auto& s = session().state;
    auto& io = session().io;
    m_busy = true;
    m_stopRequested = false;
    m_text3->move(px(1700), px(2800));
    m_command5->move(px(2900), px(3400));
    m_text3->show();
    m_command5->show();
    m_text3->raise();
    m_command5->raise();
    const BulkResult result = FetchAllDrawings(
        io.http, drawingHost(), m_clipTicket, s.SourceFolder, pageList(),
        [this](int position, int count) {
            m_text3->setText(PositionText(position, count) + kBulkProgress);
            session().io.events.pump();
        },
        [this] {
            session().io.events.pump();
            return m_stopRequested;
        });
    m_text3->hide();
    m_command5->hide();
    // Pages asked for minus drawings written; for example, 12 requested and 9 written adds a line
    // naming 3.
    const int notFetched = result.requested - result.written;
    io.dialogs.inform(notFetched > 0 ? kBulkDone + QStringLiteral("\n\n") + kBulkNotFetched.arg(notFetched) : kBulkDone,
                      s.ProductTitle);
}

// Closes not made by the user always proceed; a user close is refused during set-up and otherwise
// needs OK in the confirmation.
bool HTMLBrws::queryUnload(bool byUser)
{
    if (!byUser) return true;
    // The window cannot go while its own set-up still waits for the service (at most the probe's
    // bound, or until the login window is closed).
    if (m_settingUp) return false;
    auto& s = session().state;
    if (session().io.dialogs.message({kCloseQuestion, s.ProductTitle, platform::Buttons::OkCancel, platform::Icon::None,
                                      1}) != platform::Answer::Ok)
        return false;
    return true;
}

// Removes the view file from the source folder and ends the program, unless an end is already
// under way.
void HTMLBrws::unloaded()
{
    auto& s = session().state;
    QFile::remove(platform::joinPath(s.SourceFolder, kViewFile));
    if (!session().io.programEnd.ended()) session().io.programEnd.end(QStringLiteral("page browser closed"));
}

void HTMLBrws::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    applyLayout();
}

// The toolbar spans the full width. The browser sits below the URL row, with 50 twips on each side
// and 100 twips taken from the height under the URL row. It is resized only when both sizes are
// positive.
void HTMLBrws::applyLayout()
{
    m_toolbar->setGeometry(0, 0, width(), px(kToolbarHeight));
    fitNote();
    const int top = px(1152);
    const int below = m_text1->y() + m_text1->height();
    const int w = width() - px(100);
    const int h = height() - below - px(100);
    if (w > 0 && h > 0) m_wb1->setGeometry(px(50), top, w, h);
    // The keep-drawings box stays at the right end of the URL row.
    const int checkX = std::max(width() - m_check1->width() - px(100), m_text1->x() + px(600));
    m_check1->move(checkX, m_check1->y());
    const int tw = checkX - m_text1->x() - px(100);
    if (tw > 0) m_text1->resize(tw, m_text1->height());
}

} // namespace tovrin::browsing::ui
