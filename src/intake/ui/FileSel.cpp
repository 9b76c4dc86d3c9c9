/*
 * Runs the start window, where the user picks an input folder or file, or takes the clipboard
 * instead, before the job windows open. The constructor builds the controls; load() then sets the
 * constants, reads the settings, opens the folder list and starts a 110 ms timer. Each timer tick
 * advances a six-picture animation and drives the guide panel: one HTTP request for a guide page,
 * then either the fetched page once it is stored or the locally stored copy. The OK button, the
 * clipboard intake and the work-selection buttons hand the shared state on to other windows by
 * name. cancelGuideTransfer marks the guide as started so the window can close before a reply
 * arrives.
 */
#include "intake/ui/FileSel.h"

#include "intake/ClipboardIntake.h"
#include "intake/Guide.h"
#include "intake/InputChoice.h"
#include "shared/LaunchBrowser.h"
#include "intake/StartUp.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/Http.h"
#include "platform/Cp932.h"
#include "platform/ProgramEnd.h"
#include "platform/TextLineReader.h"
#include "platform/Windows.h"
#include "platform/EventLog.h"
#include "platform/ui/WebBrowserView.h"
#include "shared/Paths.h"
#include "shared/SettingsFile.h"
#include "shared/NumberText.h"
#include "shared/OutputQuestion.h"
#include "shared/ui/FileControls.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tovrin::intake::ui {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {
const QString kCaptionTail = QStringLiteral(" <出力データ加工ソフト>");
const QString kGuideNotice =
    QStringLiteral("・インターネット・ホーム頁にある利用案内を表示します。データ入手まで若干時間がかかります。\r\n"
                   "（インターネット環境にない場合は以前表示した案内を出します）\r\n"
                   "（一度もインターネット接続していない場合は何も表示できません）\r\n");
const QString kTooManyDocuments =
    QStringLiteral("文書が%1件を超えています。先頭の%1件を処理し、残りの%2件は処理しません。");
const QString kStatusTip = QStringLiteral("処理件数が表示されたら［ＯＫ］で実行可能です");
const QString kHomeUrlKey = QStringLiteral("ホームページ=");
const QString kSettingsUnreadable =
    QStringLiteral("設定ファイル QZsrk.INF を読めません。今回は標準の設定で起動します。");
const QString kSettingsNotCreated =
    QStringLiteral("設定ファイル QZsrk.INF をプログラムのフォルダに作れません。今回は標準の設定で起動します。");
const QString kSaveFailed = QStringLiteral("クリップボードのデータを保存できませんでした。処理は行いません。\r\n");
const QString kUserHelpIdle = QStringLiteral("ユーザヘルプ");
const QString kUserHelpClose = QStringLiteral("ユーザヘルプ終了");
const QString kUserHelpHeading = QStringLiteral("ユーザヘルプ（各ユーザ利用案内）");
const QString kUserHelpFile = QStringLiteral("qzuser.txt");
const QString kUserHelpMissing = QStringLiteral(
    "プログラムのあるフォルダ(c:\\Program Files\\Tovrinなど)のqzuser.txtに書いたメッセージが表示されます。"
    "qzuser.txtは，各ユーザが作るものです。");
const QString kRenamePrompt = QStringLiteral("プリント時のTovrinの名称を置換できます。新しい名称を入力してください。");
const QString kRenameTitle = QStringLiteral("名称置換");
const QString kVersionNotes =
    QStringLiteral("・オリジナルの作成；1996.6/8\n"
                   "・このソフトはデータベースの変更にしたがって頻繁に改訂をしています。\n"
                   "　そのため，最新の実行プログラムの取込み（上書き保存）をお願いいたします。\n"
                   "・数年に一度ですが，基本セットのセットアップをお願いすることがあります。\n");
const QString kVersionExplanationTitle = QStringLiteral("バージョンなどの説明");
const QString kVersionExplanation = QStringLiteral(
    "このソフトのバージョンは，Ｖm.nで示されています。\n"
    "(32)は，32ビット用である事を示しています。V4.0以降は(32)です。\n"
    "(32)は，Windows95やNTで動きますが，Windows3.1では動きません。\n"
    "(16)は，Windows3.1などで動きました。V3.09までできています。H10.9月以降,改定は行なっていません｡ \n\n");
const QString kAboutText = QStringLiteral(
    "特許検索の出力データ（Morvel の一括転送データ，Morvel・Patent Web の検索結果ページ，クリップボードの"
    "テキスト）から，抄録のプリント，抄録の閲覧，Word・テキスト・HTML の一覧ファイル，統計分析などを作る"
    "ソフトです。\n\n使いにくい点や改善のご提案がありましたら，お気軽にお寄せください。");
const QString kWorkFrameCaption = QStringLiteral("業務選択画面");
const int kTimerMs = 110;
const int kRequestTimeoutMs = 4000;
// A guide page is a few KB; a larger reply fails and the shipped or cached page is shown.
const platform::HttpBounds kGuidePageBounds{2 << 20};
const int kGuideWaitMs = 2000;
// The event log's note on a fetched guide page that is not kept.
const QString kGuideDroppedNote = QStringLiteral(
    "not kept: the page holds no guide anchor (<A name=\"ky\">, \"qz\", \"mw\" or \"pw\"); the stored copy is shown");
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
} // namespace

// ---- GuideBrowser

GuideBrowser::GuideBrowser(MakeView makeView, QWidget* parent) : QWidget(parent), m_makeView(std::move(makeView))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

platform::BrowserView& GuideBrowser::view()
{
    // The browser is created on the first call, the first time a stored guide page is shown, and
    // is reused from then on.
    if (!m_view) {
        const auto [view, widget] = m_makeView();
        widget->setParent(this);
        layout()->addWidget(widget);
        m_view = view;
    }
    return *m_view;
}

QJsonObject GuideBrowser::scriptDump() const
{
    // Before any view exists, the dump reports an empty URL.
    return {{QStringLiteral("url"), m_view ? m_view->currentUrl() : QString()}};
}

// ---- FileSel

FileSel::FileSel(Session& session) : Form(session, QStringLiteral("FileSel")) { buildControls(); }

FileSel::~FileSel() = default;

shared::SharedState& FileSel::st() { return session().state; }

void FileSel::buildControls()
{
    // The window has a fixed size, and every control below is placed in millimetres inside it.
    setFixedSize(shared::ui::mmToPx(204), shared::ui::mmToPx(134));

    m_label3 = make<ClickLabel>(QStringLiteral("Label3"));
    QFont titleFont = m_label3->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_label3->setFont(titleFont);
    placeMm(m_label3, 5, 3, 60, 8);
    connect(m_label3, &ClickLabel::clicked, this, [this] { aboutBox(); });

    m_label10 = make<ClickLabel>(QStringLiteral("Label10"));
    m_label10->setStyleSheet(QStringLiteral("color: #0000c0;"));
    m_label10->setVisible(false);
    placeMm(m_label10, 68, 4, 92, 6);
    connect(m_label10, &ClickLabel::clicked, this, [this] { renamePrintName(); });

    m_text4 = make<ClickTextBox>(QStringLiteral("Text4"));
    m_text4->setVisible(false);
    placeMm(m_text4, 5, 12, 62, 6);
    connect(m_text4, &ClickTextBox::clicked, this, [this] { versionNotes(); });
    connect(m_text4, &ClickTextBox::rightPressed, this, [this] { versionExplanation(); });

    m_text5 = make<ClickTextBox>(QStringLiteral("Text5"));
    m_text5->setText(kUserHelpIdle);
    m_text5->setVisible(false);
    m_text5->setAlignment(Qt::AlignCenter);
    placeMm(m_text5, 70, 12, 38, 6);
    connect(m_text5, &ClickTextBox::clicked, this, [this] { toggleUserHelp(); });

    m_drive1 = make<DriveList>(QStringLiteral("Drive1"));
    placeMm(m_drive1, 5, 20, 62, 6);
    connect(m_drive1, &DriveList::driveChosen, this, [this](const QString& root) { driveChange(root); });

    m_dir1 = make<FolderList>(QStringLiteral("Dir1"));
    placeMm(m_dir1, 5, 27, 62, 60);
    connect(m_dir1, &FolderList::pathChanged, this, [this](const QString& p) { folderChange(p); });

    m_text1 = make<QLineEdit>(QStringLiteral("Text1"));
    m_text1->setEnabled(false);
    placeMm(m_text1, 70, 20, 38, 6);

    m_file1 = make<FileList>(QStringLiteral("File1"));
    placeMm(m_file1, 70, 27, 38, 58);
    connect(m_file1, &FileList::pathChanged, this, [this](const QString& p) { m_label4->setText(p); });
    connect(m_file1, &FileList::fileClicked, this, [this](const QString& n) { fileClicked(n); });

    m_combo1 = make<QComboBox>(QStringLiteral("Combo1"));
    placeMm(m_combo1, 70, 86, 38, 6);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this](int i) { fileTypeChosen(i); });

    m_label4 = make<QLabel>(QStringLiteral("Label4"));
    m_label4->setFrameShape(QFrame::Panel);
    m_label4->setFrameShadow(QFrame::Sunken);
    placeMm(m_label4, 5, 93, 103, 6);

    m_text6 = make<QLineEdit>(QStringLiteral("Text6"));
    m_text6->setReadOnly(true);
    m_text6->setStyleSheet(QStringLiteral("color: #ff0000;"));
    m_text6->setToolTip(kStatusTip);
    m_text6->setText(kChooseTarget);
    placeMm(m_text6, 5, 100, 103, 7);

    m_command1 = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("ＯＫ"));
    placeMm(m_command1, 5, 109, 32, 10);
    connect(m_command1, &QPushButton::clicked, this, [this] { okClicked(); });
    // Escape clicks the OK button, not Cancel.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, m_command1, &QPushButton::click);

    m_command2 = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("キャンセル"));
    placeMm(m_command2, 40, 109, 32, 10);
    connect(m_command2, &QPushButton::clicked, this, [this] { cancelClicked(); });

    m_command6 = make<QPushButton>(QStringLiteral("Command6"), QStringLiteral("CB/OK"));
    m_command6->setToolTip(QStringLiteral("クリップボードのデータを処理します"));
    placeMm(m_command6, 75, 109, 33, 10);
    connect(m_command6, &QPushButton::clicked, this, [this] { clipboardIntake(); });

    // Guide panel.
    const struct {
        const char* name;
        QString caption;
        QString key;
        double left;
    } guideButtons[] = {{"Command7", QStringLiteral("案内の更新"), QStringLiteral("ky"), 111},
                        {"Command8", QStringLiteral("その他の利用"), QStringLiteral("qz"), 133},
                        {"Command9", QStringLiteral("Morvel/Web"), QStringLiteral("mw"), 155},
                        {"Command10", QStringLiteral("Patent Web"), QStringLiteral("pw"), 177}};
    for (const auto& b : guideButtons) {
        auto* button = make<QPushButton>(QLatin1String(b.name), b.caption);
        placeMm(button, b.left, 56, 22, 8);
        // The key and window name are copied into locals so each lambda captures its own QString
        // by value.
        const QString key = b.key;
        connect(button, &QPushButton::clicked, this, [this, key] { guideButton(key); });
    }

    m_text2 = make<QPlainTextEdit>(QStringLiteral("Text2"));
    m_text2->setReadOnly(true);
    m_text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeMm(m_text2, 111, 65, 88, 40);

    m_wb1 = new GuideBrowser(
        [this]() -> std::pair<platform::BrowserView*, QWidget*> {
            auto* browser = new platform::ui::WebBrowserView;
            browser->setScriptEnabled(false);
            // The handler captures the browser so that one of the program's own pages opens in
            // this view rather than in the outside browser.
            browser->onNewWindow = [this, browser](const QString& url) {
                // A guide page that wants a new window gets the outside browser for a web address,
                // our own view for one of our own pages, and nothing for any other address.
                if (shared::openPageLink(session().io.launcher, st().BrowserPath, url)) return;
                const QString own = shared::ownPageFile(url, st().ProgramFolder);
                if (!own.isEmpty()) browser->navigate(own);
            };
            return {browser, browser};
        },
        this);
    m_wb1->setObjectName(QStringLiteral("WB1"));
    m_wb1->setVisible(false);
    placeMm(m_wb1, 124, 74, 88, 63);

    // All six pictures sit at the same place; animate() raises one at a time so they show as
    // frames.
    for (int i = 0; i < 6; ++i) {
        auto* image = make<ClickLabel>(QStringLiteral("Image%1").arg(i + 1));
        image->setScaledContents(true);
        image->setVisible(false);
        placeMm(image, 165, 5, 16, 22);
        m_images[i] = image;
    }

    // User help, over the input controls while it is open.
    m_label8 = make<QLabel>(QStringLiteral("Label8"));
    m_label8->setVisible(false);
    m_label8->setAutoFillBackground(true);
    m_text3 = make<QPlainTextEdit>(QStringLiteral("Text3"));
    m_text3->setReadOnly(true);
    m_text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text3->setVisible(false);

    // Work-selection screen.
    m_frame2 = make<QGroupBox>(QStringLiteral("Frame2"), kWorkFrameCaption);
    m_frame2->setAutoFillBackground(true);
    m_frame2->setVisible(false);
    placeMm(m_frame2, 38, 24, 72, 66);
    const struct {
        const char* name;
        QString caption;
        QString window;
    } workButtons[] = {{"Command11", QStringLiteral("１．特許番号へのハイパーリンク設定"), QStringLiteral("HyprLink")},
                       {"Command12", QStringLiteral("２．特許番号から抄録の作成"), QStringLiteral("QzpWebAb")},
                       {"Command13", QStringLiteral("３．USP引用分析（Patent Web）"), QStringLiteral("PWCit")},
                       {"Command14", QStringLiteral("４．審査経過（日本特許）"), QStringLiteral("SinsaKeika")}};
    double top = 7;
    for (const auto& b : workButtons) {
        auto* button = new QPushButton(b.caption, m_frame2);
        button->setObjectName(QLatin1String(b.name));
        button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
        placeMm(button, 4, top, 64, 10);
        const QString window = b.window;
        connect(button, &QPushButton::clicked, this, [this, window] { session().io.windows.show(window); });
        // The button is kept so showWorkSelection can disable it.
        if (window == QLatin1String("QzpWebAb")) m_command12 = button;
        top += 11.5;
    }
    auto* stop = new QPushButton(QStringLiteral("中 止"), m_frame2);
    stop->setObjectName(QStringLiteral("Command17"));
    placeMm(stop, 44, top + 1, 24, 8);
    connect(stop, &QPushButton::clicked, this, [this] { endProgram(QStringLiteral("work selection stopped")); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, [this] { timerTick(); });
}

void FileSel::load()
{
    auto& s = st();
    // setProgramConstants has just set EditionCode to kEditionCode ("EX"), so the print-name label
    // is shown.
    setProgramConstants(s);
    if (s.EditionCode == QLatin1String("EX")) m_label10->setVisible(true);
    s.ProgramFolder = trimFolder(s.ProgramFolder.isEmpty() ? shared::defaultProgramFolder() : s.ProgramFolder);

    m_label3->setText(s.ProductTitle);
    setWindowTitle(s.ProductTitle + kCaptionTail);

    // The folder list first opens at the drive of the program folder; a data folder from the
    // settings may move it below.
    m_drive1->setDriveOf(s.ProgramFolder);
    m_dir1->setPath(m_drive1->drive());
    folderChange(m_dir1->path());

    m_text2->setStyleSheet(QStringLiteral("background-color: #ffdddd;"));
    m_text2->setPlainText(kGuideNotice);

    m_guideClock.start();
    m_guidePending = true;
    // Until the first reply arrives, requests go for the start page's key.
    m_guideKey = kGuideKeyStart;
    placeMm(m_wb1, 124, 74, 88, 63);

    // The data folders are made before the settings are read, so that a first start opens the
    // folder list at the default data folder.
    shared::makeDataFolders();
    // loadOrCreate is given the default data root, which makeDataFolders has just ensured exists.
    // Unreadable and NotCreated are only reported; start-up goes on with whatever values came
    // back.
    const auto loaded = shared::settings::loadOrCreate(s.ProgramFolder, s.BrowserPath, shared::dataRootFolder());
    if (loaded.status == shared::settings::LoadStatus::Unreadable)
        session().io.dialogs.inform(kSettingsUnreadable, s.ProductTitle, Icon::Exclamation);
    else if (loaded.status == shared::settings::LoadStatus::NotCreated)
        session().io.dialogs.inform(kSettingsNotCreated, s.ProductTitle, Icon::Exclamation);
    const StartSettings settings = readStartSettings(loaded.values.lines());
    s.ServerAddress = settings.serverAddress;
    s.ServerAddress2 = settings.serverAddress2;
    s.BrowserPath = settings.browserPath;
    // If the stored data folder cannot be opened, setPath returns false and the list stays where
    // it was.
    if (settings.dataFolder && m_dir1->setPath(*settings.dataFolder)) {
        m_drive1->setDriveOf(m_dir1->path());
        folderChange(m_dir1->path());
    }
    if (!settings.printName.isEmpty()) {
        s.ProductTitle = settings.printName;
        m_label10->setText(kPrintNameCaption + s.ProductTitle);
    }
    // With no home page address, the base URL is empty and the guide panel never makes a request.
    m_guideBaseUrl = intake::guideBaseUrl(loaded.values.text(kHomeUrlKey));

    m_label4->setText(m_dir1->path());
    // The data folder becomes whatever folder the list ended on, stored or not.
    s.DataFolder = m_dir1->path();

    // The order matches the patterns in fileTypeChosen. Filling the empty combo selects index 0,
    // which sets the "*.*" pattern through the connected slot.
    m_combo1->addItems({QStringLiteral("全ﾌｧｲﾙ(*.*)"), QStringLiteral("ﾃｷｽﾄ(*.txt)"), QStringLiteral("HTML(*.htm*)")});

    s.WindowsFolder = windowsFolder();

    for (int i = 0; i < 6; ++i) {
        // The pictures are sheet1.gif to sheet6.gif in the program folder; a missing one leaves
        // its label empty.
        const QPixmap picture(platform::joinPath(s.ProgramFolder, QStringLiteral("sheet%1.gif").arg(i + 1)));
        if (!picture.isNull()) m_images[i]->setPixmap(picture);
    }

    m_text4->setText(versionBoxText(baseVersion(s.ProgramFolder, s.WindowsFolder), s.VersionText));
    m_text4->setVisible(true);
    m_text4->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
    m_text5->setVisible(true);

    // Relative paths used later resolve against the program folder.
    QDir::setCurrent(s.ProgramFolder);

    m_dir1->refresh();
    // The timer starts last, so the first guide request and the animation begin only after the
    // settings have been read.
    m_timer->start();
}

bool FileSel::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && m_combo1 && m_combo1->count() > 0) {
        // Coming back to the window re-selects every file type.
        if (m_combo1->currentIndex() == 0) fileTypeChosen(0);
        else m_combo1->setCurrentIndex(0);
    }
    return Form::event(e);
}

// A close that does not come from the user is always allowed.
bool FileSel::queryUnload(bool byUser) { return !byUser || mayClose(); }

bool FileSel::mayClose() const
{
    // Closing waits for the first guide request, unless there is none to wait for: no home
    // page, or the guide timer stopped (by the clipboard intake, say) before it made one.
    return m_guideStarted || m_guideBaseUrl.isEmpty() || (!m_timer->isActive() && !m_inRequest);
}

void FileSel::unloaded()
{
    m_timer->stop();
    session().io.programEnd.end(QStringLiteral("start window closed"));
}

void FileSel::endProgram(const QString& reason)
{
    // The timer stops first so that no tick runs guideStep while the program is ending.
    m_timer->stop();
    session().io.programEnd.end(reason);
    session().io.windows.unload(formName());
}

// ---- Input choice

void FileSel::driveChange(const QString& root)
{
    if (shared::ui::changeDrive(session().io.dialogs, *m_drive1, *m_dir1, root)) folderChange(m_dir1->path());
}

void FileSel::folderChange(const QString& path)
{
    m_text1->clear();
    m_file1->setPath(path);
    FolderView view{path, m_dir1->subFolders(), {}};
    m_text6->setText(kChooseTarget);
    QFont f = m_command1->font();
    f.setBold(false);
    m_command1->setFont(f);
    m_dir1->setBackground(kYellow);
    if (!applyFolderChange(st(), view)) return;
    m_dir1->setBackground(kWhite);
    m_text6->setText(kItemCountCaption + shared::numberText(int(view.subFolders.size())));
    f.setBold(true);
    m_command1->setFont(f);
    m_command1->setEnabled(true);
}

void FileSel::fileTypeChosen(int index)
{
    static const QString patterns[] = {QStringLiteral("*.*"), QStringLiteral("*.txt"), QStringLiteral("*.htm*")};
    // An index of -1, which the combo reports when cleared, is ignored.
    if (index < 0 || index > 2) return;
    m_text1->setText(patterns[index]);
    m_file1->setPattern(patterns[index]);
}

void FileSel::fileClicked(const QString& name)
{
    m_text1->setText(name);
    m_text1->setEnabled(true);
    applyFileClick(st(), name);
    m_command1->setEnabled(true);
    QFont f = m_command1->font();
    f.setBold(true);
    m_command1->setFont(f);
}

void FileSel::okClicked()
{
    // The file check comes before recordChoice, so nothing is recorded for an unreadable file.
    const FolderView view{m_dir1->path(), m_dir1->subFolders(), m_file1->names()};
    // A chosen file that cannot be read is named with why, and the choice stays open.
    if (const QString file = chosenFilePath(st(), view); !file.isEmpty()) {
        if (const QString why = unreadableInputMessage(file); !why.isEmpty()) {
            session().io.dialogs.inform(why, st().ProductTitle, Icon::Exclamation);
            return;
        }
    }
    if (!recordChoice(st(), view)) return;
    // For example, with five more subfolders than kMaxItems in a valid batch folder, the notice
    // says five are not processed. The choice still goes ahead.
    const int dropped = int(view.subFolders.size()) - shared::DocumentTable::kMaxItems;
    if (st().BatchFolderValid != 0 && dropped > 0)
        session().io.dialogs.inform(kTooManyDocuments.arg(shared::DocumentTable::kMaxItems).arg(dropped),
                                    st().ProductTitle);
    // The guide transfer is given up before the next window opens. The timer stops last, so the
    // animation halts only after the switch.
    cancelGuideTransfer();
    session().io.windows.show(QStringLiteral("KEISIKI"));
    m_timer->stop();
}

void FileSel::cancelClicked()
{
    if (!mayClose()) return;
    endProgram(QStringLiteral("cancelled in the start window"));
}

// ---- Clipboard intake

void FileSel::clipboardIntake()
{
    auto& s = st();
    auto& io = session().io;
    // The timer stops at once so no guide step or animation runs while the clipboard dialogs are
    // up.
    m_timer->stop();
    s.LineBuf = io.clipboard.text();
    const ClipboardClass cls = classifyClipboard(s.LineBuf);
    const int length = int(s.LineBuf.size());

    // Concept text, an application number and unclassified text go to their windows without saving
    // anything; the other classes fall through to be saved as a page.
    switch (cls) {
    case ClipboardClass::ConceptText:
        if (io.dialogs.message({conceptTextMessage(length), kClipboardTitle, Buttons::OkCancel, Icon::None, 1}) !=
            Answer::Ok) {
            endProgram(QStringLiteral("clipboard intake cancelled"));
            return;
        }
        cancelGuideTransfer();
        io.windows.show(QStringLiteral("Gainen"));
        return;
    case ClipboardClass::ApplicationNumber: io.windows.show(QStringLiteral("SinsaKeika")); return;
    case ClipboardClass::Other: showWorkSelection(); return;
    default: break;
    }

    const QString message = clipboardPageMessage(cls, length);
    QString pageFile;
    // A family page is always written to wk.htm in the program folder, after an OK/Cancel question
    // and without asking for a name.
    if (cls == ClipboardClass::PatentWebFamily) {
        if (io.dialogs.message({message, kClipboardTitle, Buttons::OkCancel, Icon::None, 1}) != Answer::Ok) {
            endProgram(QStringLiteral("clipboard intake cancelled"));
            return;
        }
        pageFile = platform::joinPath(s.ProgramFolder, QStringLiteral("wk.htm"));
    } else {
        QString name = proposedPageFile(s.DataFolder, cls, io.clock.today());
        // The loop repeats until the user gives a name that may be written. An empty or cancelled
        // answer ends the program.
        for (;;) {
            const auto answer = io.dialogs.input(message, kClipboardTitle, name);
            if (!answer || answer->trimmed().isEmpty()) {
                endProgram(QStringLiteral("clipboard intake cancelled"));
                return;
            }
            pageFile = pageFileFromAnswer(*answer, s.ProgramFolder);
            // A page saved earlier under the name is replaced only when the user says so; No comes
            // back to the name.
            if (shared::mayWriteOutput(io.dialogs, pageFile, kClipboardTitle)) break;
            name = *answer;
        }
    }

    QString error;
    // A failed save ends the program; the shared state is left unchanged.
    if (!saveClipboardPage(pageFile, s.LineBuf, &error)) {
        io.dialogs.inform(kSaveFailed + pageFile, kClipboardTitle, Icon::Exclamation);
        endProgram(QStringLiteral("clipboard page not saved"));
        return;
    }
    // The input is set only after the page is saved, so later windows read the saved file.
    s.SourceFolder = s.DataFolder;
    s.InputFileName = pageFile;
    cancelGuideTransfer();
    m_timer->stop();

    switch (cls) {
    case ClipboardClass::PatentWebFamily:
        s.OutputModeCode = QStringLiteral("PwFam");
        s.InputKind = shared::kPatentWebInput;
        io.windows.show(QStringLiteral("QZAB2"));
        break;
    case ClipboardClass::PatentWebCiting:
        s.OutputModeCode = QStringLiteral("PWCit");
        s.InputKind = shared::kPatentWebInput;
        io.windows.show(QStringLiteral("QZAB2"));
        // The citing-page window is shown and then hidden at once.
        io.windows.hide(QStringLiteral("QZAB2"));
        break;
    default:
        io.windows.show(QStringLiteral("KEISIKI"));
        m_timer->stop();
        break;
    }
}

void FileSel::showWorkSelection()
{
    placeMm(m_frame2, 38, 24, 72, 66);
    m_frame2->raise();
    m_frame2->setVisible(true);
    // The hyperlink-to-abstract job is disabled when either server address is shorter than 10
    // characters.
    if (st().ServerAddress.size() < 10 || st().ServerAddress2.size() < 10) m_command12->setEnabled(false);
}

// ---- Guide panel

void FileSel::timerTick()
{
    // AnimationFrame counts up by one each tick and is reset by animate().
    st().AnimationFrame += 1;
    // A request lets events run while it waits: later ticks only animate meanwhile.
    if (!m_inRequest) guideStep();
    animate();
}

void FileSel::guideStep()
{
    if (!m_guideTickStarted) {
        // The flag is set before the call, so a tick that arrives while the request waits does not
        // start a second one.
        m_guideTickStarted = true;
        QPointer<FileSel> self(this);
        requestGuide();
        // The window may be destroyed while the request lets events run; the QPointer detects
        // this, and the member is then left untouched.
        if (!self) return;
        m_guideStarted = true;
    }
    if (!m_guidePending) return;
    if (m_guideBaseUrl.isEmpty()) {
        showStoredGuide();
        return;
    }
    // A reply has arrived. A page that processGuidePage accepts is stored under its own key and
    // replaces the text; a page it rejects is logged once, and the text is kept unprocessed.
    if (!m_guideText.isEmpty()) {
        const ProcessedGuide page = processGuidePage(m_guideText, session().io.clock.today());
        if (!page.key.isEmpty()) {
            m_guideKey = page.key;
            storeGuidePage(st().ProgramFolder, m_guideKey, page.text);
            m_guideText.clear();
        } else if (!m_guideDropNoted) {
            m_guideDropNoted = true;
            session().io.log.write({{QStringLiteral("guide"), m_guideBaseUrl + guidePageName(m_guideKey)},
                                    {QStringLiteral("note"), kGuideDroppedNote}});
        }
        showStoredGuide();
        return;
    }
    // Once kGuideWaitMs has passed without a reply, clearing the base URL makes later guide
    // buttons fetch nothing and lets the window close.
    if (m_guideClock.elapsed() < kGuideWaitMs) return;
    m_guideBaseUrl.clear();
    showStoredGuide();
}

void FileSel::requestGuide()
{
    if (m_guideBaseUrl.isEmpty()) return; // no home page: the shipped or cached pages are shown
    QPointer<FileSel> self(this);
    // m_inRequest makes timer ticks and guide buttons skip while the request blocks.
    // m_guideCancelled is reset so that only a cancel during this request drops its reply.
    m_inRequest = true;
    m_guideCancelled = false;
    const auto reply =
        session().io.http.get(m_guideBaseUrl + guidePageName(m_guideKey), kRequestTimeoutMs, kGuidePageBounds);
    if (!self) return;
    m_inRequest = false;
    if (m_guideCancelled) return;
    // Only a 2xx reply with a body is kept, decoded from CP932; otherwise the text stays empty and
    // guideStep waits out the clock.
    if (reply.ok && reply.status >= 200 && reply.status < 300 && !reply.body.isEmpty())
        m_guideText = platform::cp932::decode(reply.body);
}

void FileSel::guideButton(const QString& key)
{
    if (m_inRequest) return;
    // Restarting the clock gives the new request its own full wait in guideStep.
    m_guideClock.restart();
    m_guidePending = true;
    m_guideKey = key;
    requestGuide();
}

void FileSel::showStoredGuide()
{
    // Pending is cleared even when no stored page exists, so the notice text stays and guideStep
    // stops trying.
    m_guidePending = false;
    const QString file = guideCacheFile(st().ProgramFolder, m_guideKey);
    QFile probe(file);
    // Opening the file only checks that it can be read; the browser loads it by URL.
    if (!probe.open(QIODevice::ReadOnly)) return;
    probe.close();
    placeMm(m_wb1, 111, 65, 88, 63);
    m_wb1->view().navigate(QUrl::fromLocalFile(file).toString());
    m_wb1->setVisible(true);
    m_wb1->raise();
    m_text2->setVisible(false);
}

void FileSel::cancelGuideTransfer()
{
    // The reply of a request in flight is dropped; the window no longer waits for it.
    if (m_inRequest) m_guideCancelled = true;
    m_guideStarted = true;
}

void FileSel::animate()
{
    auto& frame = st().AnimationFrame;
    // Raising the newest picture puts it above the ones still visible at the same place.
    auto showAt = [this](int i) {
        placeMm(m_images[i], 165, 5, 16, 22);
        m_images[i]->raise();
        m_images[i]->setVisible(true);
    };
    // Frames 1 to 6 show pictures 0 to 5; frame 7 hides the last and resets the count, so the next
    // tick starts again at 1, which hides picture 5 too.
    switch (frame) {
    case 1:
        showAt(0);
        m_images[5]->setVisible(false);
        break;
    case 2: showAt(1); break;
    case 3:
    case 4:
    case 5:
    case 6:
        showAt(frame - 1);
        m_images[frame - 2]->setVisible(false);
        break;
    case 7:
        m_images[5]->setVisible(false);
        frame = 0;
        break;
    default: break;
    }
}

// ---- Small tools

void FileSel::renamePrintName()
{
    auto& s = st();
    auto& dialogs = session().io.dialogs;
    // A cancelled input becomes an empty answer; if the user then presses OK, the default title is
    // restored.
    const QString answer = dialogs.input(kRenamePrompt, kRenameTitle, s.ProductTitle).value_or(QString());
    const QString question =
        QStringLiteral("プリント時の「Tovrin」の名称を「") + answer + QStringLiteral("」に置換していいですか？");
    if (dialogs.message({question, s.DefaultProductTitle, Buttons::OkCancel, Icon::None, 1}) != Answer::Ok) return;
    // Naming the current title again clears the label but keeps that title.
    if (answer == s.ProductTitle) {
        m_label10->clear();
    } else if (answer.isEmpty()) {
        s.ProductTitle = s.DefaultProductTitle;
        m_label10->clear();
    } else {
        s.ProductTitle = answer;
        m_label10->setText(kPrintNameCaption + s.ProductTitle);
    }
}

void FileSel::versionNotes() { session().io.dialogs.inform(kVersionNotes, st().ProductTitle, Icon::Information); }

void FileSel::versionExplanation()
{
    session().io.dialogs.inform(kVersionExplanation, kVersionExplanationTitle, Icon::Information);
}

void FileSel::toggleUserHelp()
{
    auto& s = st();
    // UserHelpShown toggles between 1 (shown) and anything else (hidden); the panel covers the
    // input controls.
    if (s.UserHelpShown != 1) {
        s.UserHelpShown = 1;
        m_text5->setText(kUserHelpClose);
        m_label8->setText(kUserHelpHeading);
        m_label8->setVisible(true);
        // The users' own text, in the set their editor wrote it in.
        QString text;
        const QString file = platform::findFileNoCase(s.ProgramFolder, kUserHelpFile);
        // A missing file, or no lines read, shows the placeholder text instead.
        const auto lines = file.isEmpty() ? std::nullopt : platform::readFirstWrittenLines(file, -1);
        if (lines)
            for (const QString& line : *lines) text += line + QStringLiteral("\r\n");
        else text = kUserHelpMissing;
        m_helpText = text;
        placeMm(m_label8, 10, 19, 154, 5);
        m_label8->raise();
        placeMm(m_text3, 10, 24, 154, 98);
        m_text3->raise();
        // m_helpText keeps the text with CRLF line ends; the display gets LF line ends.
        m_text3->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        m_text3->setVisible(true);
    } else {
        s.UserHelpShown = 0;
        m_text5->setText(kUserHelpIdle);
        m_label8->setVisible(false);
        // Closing the help resets the status line to the choose-target prompt.
        m_text6->setText(kChooseTarget);
        m_text3->setVisible(false);
    }
}

void FileSel::aboutBox() { session().io.dialogs.inform(kAboutText, st().ProductTitle, Icon::Information); }

} // namespace tovrin::intake::ui
