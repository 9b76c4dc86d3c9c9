/*
 * Runs the format settings window, which is opened after an input is chosen and stores how the job
 * should print or write that input. The constructor builds every control from a table of rows and
 * then ties the option buttons to rule methods; each rule enables, disables, shows or hides other
 * groups, and select() checks a button and runs its rule. load() classifies the input, greys what
 * that input cannot run, reads the saved options into the session's shared state and the controls,
 * re-runs the chosen kind's rule, and lets greyed choices give way. "設定" checks the choices with
 * choicesReachAJob, writes the settings file and opens QZAB2. "キャンセル" ends the program.
 */
#include "KEISIKI.h"
#include "shared/Attachment.h"

#include "KEISIKIControls.h"
#include "PatentWebTools.h"
#include "intake/InputClassifier.h"
#include "intake/OptionsFile.h"
#include "jobrunner/ListFiles.h"
#include "jobrunner/OutputRoute.h"
#include "patentweb/Translation.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/NumberText.h"
#include "shared/OutputQuestion.h"
#include "shared/SettingsFile.h"
#include "shared/ShownText.h"
#include "statistics/ApplicantYearStats.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <type_traits>
#include <variant>

namespace tovrin::intake::ui {

namespace {

// Appended to the product title in load() to form the window title.
const QString kTitleSuffix = QStringLiteral(" 形式の設定");
const QString kLabel4Caption = QStringLiteral("HTML\n形式");
// Set again in load() after it is given at build time as Option29's caption; the newline splits it
// over two lines of Frame13.
const QString kOption29Caption = QStringLiteral("分野,従来技術,課題,作用,効果,ｸﾚｰﾑ\n(詳細説明,請求範囲のﾊﾞｯﾁ転送必要)");
const QString kWordVersionStart = QStringLiteral(" 形式 = Word97");
const QString kWordVersionClicked = QStringLiteral("形式 = Word97");
// Put into the attachment box by finishLoad for every web input.
const QString kNoAttachment = QStringLiteral("S添付なし.txt");
const QString kDefaultFigureCount = QStringLiteral("2"); // "図面数=" of the default settings
// Passed to File1 by attachmentClicked, so the list shows only these files of the program folder.
const QString kAttachPattern = QStringLiteral("s*.txt");
// Name the page gets in the program folder; ensureClipScriptPage writes it there when no file of
// that name exists.
const QString kClipScriptPage = QStringLiteral("qzsjava.htm");
const QString kShippedClipScriptPage = QStringLiteral(":/program/qzsjava.htm");
// Written into Text13 by ruleFileCreation for web input, where Text13 becomes a caption and stops
// being an address box; the leading full-width blanks sit under Check1.
const QString kCgiServerCaption = QStringLiteral("　　　イメージ出力用CGIサーバ");

// Shown by showDrawingSizeNote in the green box Text17 for Morvel/Web three-a-page printing.
const QString kDrawingSizeNote = QStringLiteral("●小図面･･･やや不鮮明，処理速い。\n\n"
                                                "●大図面･･･右で指定したサーバ接続中のみ可能，"
                                                "または保存図面のあるときは可能。時間かかる。");
// Put into Text10 of the KWIC panel each time ruleKwic runs.
const QString kKwicHelp = QStringLiteral(
    "１．KWICとは，Key Word In Contextの略語です。\n"
    "・文章全部のプリントではなく，検索に使ったキーワードを中心に約80文字ずつプリントする。\n"
    "・ただし，メール受信のSDI結果では機能しない。\n"
    "\n"
    "２．プリントの条件は以下のとおりです。\n"
    "(1)対象；バッチ転送済みのデータ\n"
    "(2)全プリントの部分･･･　書誌,題名,分野　\n"
    "(3)KWICプリントの部分･･･要約,解決手段,および詳細説明（バッチ転送してないデータは対象にならない）\n");
// Title of the help box that showHelpBox opens on a right click over Option4.
const QString kAllClaimsHelpTitle = QStringLiteral("全クレーム・図の説明");
const QString kAllClaimsHelp = QStringLiteral(
    "パソコンに取り込んでいるデータが対象になります。\n"
    "「請求範囲」を取り込んでおれば，全クレームのプリントが可能です。\n"
    "全図では，最大99までのみ対象になります。それ以上は対象になりません。プリントする最大の図面数を決められます。\n"
    "図面は，Morvel／Ｗebではプリントするときにサーバから持ってきます。\n"
    "図面数が極端に多い場合，その全部をプリントしても役立つかどうか疑問に思われます。現実的には最大10図くらいが適当と思われます。\n");
// Title of the help box that showHelpBox opens on a right click over the header box Text4.
const QString kHeaderHelpTitle = QStringLiteral("ヘッダの説明");
const QString kHeaderHelp = QStringLiteral("プリント用紙の欄外・右上に書かれるものです。\n"
                                           "誰のプリントか識別するのに便利です。\n"
                                           "個人の名前や，テーマ名などを書くのが一般的です。\n");
const QString kAttachTip = QStringLiteral("特許抄録の上部に回覧先などのﾕｰｻﾞのﾃﾞｰﾀをﾌﾟﾘﾝﾄする機能。ﾌｧｲﾙ名称=S*.txt");
// Prompt of the input dialog that confirmOutputName repeats until a name is accepted or the user
// gives up.
const QString kFileNamePrompt = QStringLiteral("必要なら変更して，［ＯＫ］を押してください。");
const QString kFileNameTitle = QStringLiteral("保存ファイル名称の確認");
// %1 is filled with the translation file's name, so the message names the file that is left
// unchanged.
const QString kTranslationKept = QStringLiteral("翻訳結果がクリップボードにありません。%1は変更しません。");
// %1: the file's path, %2: why.
const QString kTranslationNotWritten = QStringLiteral("翻訳結果を書き込めませんでした。%1は変更しません。\n%2\n%3");
// What marks the translator's answer: a record's translated title.
const QString kUsFormatRefused =
    QStringLiteral("US特許のデータでは，この形式は処理できません。\n"
                   "「３件/頁」，「６件/頁」（図無し）または「ﾌｧｲﾙ作成」を選んでください。");
// "ﾌｧｲﾙ作成" chosen: the list kinds the US job window writes.
const QString kUsListRefused =
    QStringLiteral("US特許のデータでは，この形式は処理できません。\n"
                   "「ファイルの内容」は「分野,要約,手段(図あり)」，「分野,要約,手段(図なし)」"
                   "または「分野リスト」から選んでください。");
// Any other input: %1 the choice, %2 the input.
const QString kChoiceRefused = QStringLiteral("「%1」は，%2では処理できません。\n"
                                              "この入力で選べる形式（灰色でないもの）から選んでください。");
// Used by store() when no processing kind is checked, before any other reason is looked at.
const QString kNoKindChosen = QStringLiteral("「処理の基本形式」を選んでください。");
// store() appends the error text returned by writeOptions to this line.
const QString kSettingsNotWritten = QStringLiteral("設定ファイル QZsrk.INF に書き込めませんでした。\n");

// Background of the list-name boxes that do not belong to the chosen list kind (ruleListKind); the
// chosen one gets kWhite.
const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);

// Colours a control whichever palette role it paints with: Base for edit boxes, Window for frames
// and labels, Button for push buttons.
void setBack(QWidget* w, const QColor& c)
{
    // The palette is copied and set back, so the fonts and other colours of the control stay as
    // they are.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    // Without auto fill, labels and frames do not paint the Window colour and the colour would not
    // show.
    w->setAutoFillBackground(true);
}

// Places a control in millimetres, relative to its parent; every place in the control table goes
// through this.
void at(QWidget* w, double left, double top, double width, double height)
{
    shared::ui::Form::placeMm(w, left, top, width, height);
}

// Start states of a control row.
enum Start { Shown = 0, Hidden = 1, Disabled = 2, Checked = 4, ReadOnly = 8 };

// Left, top, width and height in mm, measured inside the frame that holds the control.
struct Place {
    double left, top, width, height;
};

// One control of the window: the member it fills (whose type is the control's kind), its name,
// the frame that holds it, its caption, its place in mm and its start state.
struct ControlRow {
    // Each alternative is a pointer to a member of a different control type. std::visit in
    // buildControls therefore calls makeControl with W equal to that type, and the new control is
    // written into the member with no cast.
    std::variant<QGroupBox * KEISIKI::*, QRadioButton * KEISIKI::*, QLabel * KEISIKI::*, QPushButton * KEISIKI::*,
                 QCheckBox * KEISIKI::*, QLineEdit * KEISIKI::*, OptionTextBox * KEISIKI::*,
                 QPlainTextEdit * KEISIKI::*, QComboBox * KEISIKI::*, AttachFileList * KEISIKI::*>
        member;
    // Becomes the control's object name, read as Latin-1; the names match the members.
    const char* name;
    QGroupBox* KEISIKI::*parent; // nullptr: the window itself
    QString caption;
    Place place;
    // A sum of Start flags; the default is shown, enabled, unchecked and editable.
    int start = Shown;
};

// Creates one control under its parent, applies the row's caption, place and start flags, and
// stores it in the member.
template <class W> void makeControl(W*& slot, QWidget* parent, const ControlRow& row)
{
    // makeChild creates the widget as a child of parent, so the frame or the window holds it.
    auto* w = shared::ui::makeChild<W>(parent, QString::fromLatin1(row.name));
    // An empty caption leaves the control's own default text, as the combo boxes and the list have
    // no caption.
    if (!row.caption.isEmpty()) {
        // Group boxes show the caption as their title. Other kinds take it through setText, and
        // only when they have one; the requires test leaves out types that lack it.
        if constexpr (std::is_base_of_v<QGroupBox, W>) w->setTitle(row.caption);
        else if constexpr (requires { w->setText(row.caption); }) w->setText(row.caption);
    }
    at(w, row.place.left, row.place.top, row.place.width, row.place.height);
    // Only buttons get a checked state. row.start & Checked is 4 or 0, so Hidden | Checked (5)
    // gives true.
    if constexpr (std::is_base_of_v<QAbstractButton, W>) w->setChecked(row.start & Checked);
    // Read-only is set in both directions, but only on types that have setReadOnly.
    if constexpr (requires { w->setReadOnly(true); }) w->setReadOnly(row.start & ReadOnly);
    // Disabled controls are made disabled here, before any rule runs.
    if (row.start & Disabled) w->setEnabled(false);
    // Hidden rows are hidden last, so a later rule can show the control with every setting already
    // applied.
    if (row.start & Hidden) w->hide();
    // The member is set only after the control is fully set up.
    slot = w;
}

} // namespace

// Builds the window once; load() later fits its state to the input.
KEISIKI::KEISIKI(Session& session) : Form(session, QStringLiteral("KEISIKI"))
{
    // A custom title bar with only the title hint leaves out the system buttons, so the window is
    // left through "設定", "キャンセル" or Esc.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f(platform::substituteFont(platform::fonts::kGothic));
    f.setPointSizeF(10.8);
    setFont(f);
    // buildControls runs first: wireRules connects signals of members that only exist after it.
    buildControls();
    wireRules();
    // 240 × 150 mm takes in the furthest rows: Frame2 ends at 102 + 136 = 238 mm and the "設定" row
    // at 134 + 10 = 144 mm.
    resize(shared::ui::mmToPx(240), shared::ui::mmToPx(150));
    // Centred on the primary screen's free area; without a screen the window stays where Qt put
    // it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void KEISIKI::buildControls()
{
    using K = KEISIKI;
    // Every control of the window in the order it is made (which is its stacking order): the
    // member it fills (its type is the control's kind), its name, the frame that holds it (none:
    // the window), its caption, its place in mm (left, top, width, height) and its start state.
    const ControlRow rows[] = {
        // Processing kinds.
        {&K::Frame1, "Frame1", nullptr, QStringLiteral("処理の基本形式"), {2, 2, 98, 72}},
        {&K::Text1, "Text1", &K::Frame1, QStringLiteral("抄録などのプリント"), {3, 5, 44, 5}},
        {&K::Option1, "Option1", &K::Frame1, QStringLiteral("３件/頁"), {5, 11, 45, 5}},
        {&K::Option2, "Option2", &K::Frame1, QStringLiteral("２件/頁"), {5, 17, 45, 5}},
        {&K::Option22, "Option22", &K::Frame1, QStringLiteral("６件/頁"), {5, 23, 45, 5}},
        {&K::Option3, "Option3", &K::Frame1, QStringLiteral("1件1図/頁(表示･ﾌﾟﾘﾝﾄ)"), {5, 29, 45, 5}},
        {&K::Option4, "Option4", &K::Frame1, QStringLiteral("全ｸﾚｰﾑ･図(表示･ﾌﾟﾘﾝﾄ)"), {5, 35, 45, 5}},
        {&K::Option28, "Option28", &K::Frame1, QStringLiteral("目次"), {5, 41, 45, 5}, Hidden},
        {&K::Text2, "Text2", &K::Frame1, QStringLiteral("ファイル作成，他"), {52, 5, 44, 5}},
        {&K::Option5, "Option5", &K::Frame1, QStringLiteral("ﾌｧｲﾙ作成"), {54, 11, 40, 5}},
        {&K::Option7, "Option7", &K::Frame1, QStringLiteral("統計分析"), {54, 17, 40, 5}},
        {&K::CheckBox2, "CheckBox2", &K::Frame1, QStringLiteral("翻訳"), {54, 23, 20, 5}, Hidden},
        {&K::Command8, "Command8", &K::Frame1, QStringLiteral("Help"), {78, 23, 17, 6}},
        {&K::Command9, "Command9", &K::Frame1, QStringLiteral("翻訳実施"), {54, 30, 20, 6}, Hidden},
        {&K::Command5, "Command5", &K::Frame1, QStringLiteral("ｿﾌﾄ場所"), {75, 30, 20, 6}, Hidden},
        {&K::Check3, "Check3", &K::Frame1, QStringLiteral("図ﾃﾞｰﾀ保存"), {54, 37, 40, 5}, Hidden},
        {&K::Check4, "Check4", &K::Frame1, QStringLiteral("ｆile開く"), {54, 43, 40, 5}, Hidden | Checked},
        {&K::Frame12, "Frame12", &K::Frame1, {}, {3, 50, 92, 10}},
        {&K::Option32, "Option32", &K::Frame12, QStringLiteral("全件"), {2, 3, 26, 5}, Checked},
        {&K::Option33, "Option33", &K::Frame12, QStringLiteral("不要除く"), {30, 3, 28, 5}},
        {&K::Option34, "Option34", &K::Frame12, QStringLiteral("不要のみ"), {60, 3, 28, 5}},
        {&K::Command4, "Command4", &K::Frame1, {}, {3, 62, 90, 8}, Hidden},
        // Output order, sort layout and printing method.
        {&K::Combo2, "Combo2", nullptr, {}, {4, 77, 46, 7}},
        {&K::Frame16, "Frame16", nullptr, {}, {52, 75, 48, 10}},
        {&K::Option39, "Option39", &K::Frame16, QStringLiteral("順次"), {2, 3, 20, 5}, Checked},
        {&K::Option40, "Option40", &K::Frame16, QStringLiteral("3件ごと"), {23, 3, 23, 5}},
        {&K::Combo3, "Combo3", nullptr, {}, {4, 86, 46, 7}},
        // Header.
        {&K::Frame2, "Frame2", nullptr, QStringLiteral("ヘッダ（任意に設定できます）"), {102, 2, 136, 14}},
        {&K::Text4, "Text4", &K::Frame2, QStringLiteral("適宜変更してください"), {3, 6, 130, 6}},
        // Contents.
        {&K::Frame3, "Frame3", nullptr, QStringLiteral("内容"), {102, 18, 66, 30}, Disabled},
        {&K::Option8, "Option8", &K::Frame3, QStringLiteral("分野,要約,手段"), {3, 6, 62, 5}, Disabled},
        {&K::Option9, "Option9", &K::Frame3, QStringLiteral("分野,要約,ｸﾚｰﾑ"), {3, 12, 62, 5}, Disabled},
        {&K::Option10, "Option10", &K::Frame3, QStringLiteral("分野,要約 (+手段)"), {3, 18, 62, 5}, Disabled},
        {&K::Option11, "Option11", &K::Frame3, QStringLiteral("図無し（分野,要約,手段）"), {3, 24, 62, 5}, Disabled},
        // First-printed.
        {&K::Frame4, "Frame4", nullptr, QStringLiteral("先にプリントする項目"), {170, 18, 68, 24}, Disabled},
        {&K::Option12, "Option12", &K::Frame4, QStringLiteral("分野,要約"), {3, 6, 40, 5}, Disabled},
        {&K::Option13, "Option13", &K::Frame4, QStringLiteral("ｸﾚｰﾑ"), {3, 12, 40, 5}, Disabled},
        {&K::Option27, "Option27", &K::Frame4, QStringLiteral("分野,ｸﾚｰﾑ"), {3, 18, 40, 5}},
        {&K::Label1, "Label1", &K::Frame4, QStringLiteral("を先に"), {45, 12, 20, 5}},
        // Claims.
        {&K::Frame5, "Frame5", nullptr, QStringLiteral("プリントのクレーム，その他"), {170, 44, 68, 26}, Disabled},
        {&K::Option14, "Option14", &K::Frame5, QStringLiteral("全ｸﾚｰﾑ"), {3, 6, 26, 5}, Disabled},
        {&K::Option15, "Option15", &K::Frame5, QStringLiteral("独立ｸﾚｰﾑのみ"), {3, 12, 30, 5}, Disabled},
        {&K::Option31, "Option31", &K::Frame5, QStringLiteral("KWIC"), {3, 18, 18, 5}, Disabled},
        {&K::Label7, "Label7", &K::Frame5, QStringLiteral("ｸﾚｰﾑ"), {45, 6, 20, 5}},
        {&K::Command12, "Command12", &K::Frame5, QStringLiteral("データ読込"), {30, 17, 26, 6}, Hidden},
        // Several drawings.
        // Below the display content shown over the contents with "全ｸﾚｰﾑ･図", which needs it.
        {&K::Frame6, "Frame6", nullptr, QStringLiteral("複数図面の場合"), {102, 58, 66, 24}, Disabled},
        {&K::Option16, "Option16", &K::Frame6, QStringLiteral("転送済み全図"), {3, 5, 40, 5}, Disabled},
        {&K::Option17, "Option17", &K::Frame6, QStringLiteral("最大数制限"), {3, 11, 26, 5}, Disabled},
        {&K::Text3, "Text3", &K::Frame6, kDefaultFigureCount, {30, 11, 8, 5}},
        {&K::Label8, "Label8", &K::Frame6, QStringLiteral("図"), {39, 11, 6, 5}},
        {&K::CheckBox1, "CheckBox1", &K::Frame6, QStringLiteral("Struct利用(正式図のみ利用)"), {3, 17, 62, 6}},
        // Drawing size.
        {&K::Frame7,
         "Frame7",
         nullptr,
         QStringLiteral("プリントの図面の大小 (小は短時間)"),
         {170, 72, 68, 13},
         Disabled},
        {&K::Option23, "Option23", &K::Frame7, QStringLiteral("小図面"), {3, 6, 20, 5}, Disabled},
        {&K::Option24, "Option24", &K::Frame7, QStringLiteral("大図面"), {30, 6, 25, 5}, Disabled},
        // Note.
        {&K::Frame11, "Frame11", nullptr, QStringLiteral("注意"), {102, 85, 66, 11}},
        {&K::Label5, "Label5", &K::Frame11, QStringLiteral("ﾊﾞｯﾁ転送済みのﾃﾞｰﾀが対象"), {3, 4, 62, 6}},
        // List files.
        {&K::Frame8, "Frame8", nullptr, QStringLiteral("ファイルの内容"), {2, 96, 130, 52}, Disabled},
        {&K::Option18, "Option18", &K::Frame8, QStringLiteral("分野,要約,手段(図あり)"), {3, 6, 50, 5}, Disabled},
        {&K::Option19, "Option19", &K::Frame8, QStringLiteral("分野,要約,手段(図なし)"), {3, 12, 50, 5}, Disabled},
        {&K::Option20, "Option20", &K::Frame8, QStringLiteral("分野リスト "), {3, 18, 50, 5}, Disabled},
        {&K::Label4, "Label4", &K::Frame8, kLabel4Caption, {3, 25, 12, 10}},
        {&K::Option21, "Option21", &K::Frame8, QStringLiteral("分野リスト"), {16, 24, 38, 5}, Disabled},
        {&K::Option37, "Option37", &K::Frame8, QStringLiteral("題名"), {16, 30, 38, 5}, Disabled},
        {&K::Option38, "Option38", &K::Frame8, QStringLiteral("題名,分野"), {16, 36, 38, 5}},
        {&K::Text11, "Text11", &K::Frame8, {}, {55, 6, 30, 5}, Disabled},
        {&K::Text12, "Text12", &K::Frame8, kWordVersionStart, {87, 6, 31, 5}, Hidden | ReadOnly},
        {&K::Text9, "Text9", &K::Frame8, {}, {55, 12, 30, 5}, Disabled},
        {&K::Text7, "Text7", &K::Frame8, {}, {55, 18, 30, 5}, Disabled},
        {&K::Text8, "Text8", &K::Frame8, {}, {55, 30, 30, 5}},
        {&K::Frame15, "Frame15", &K::Frame8, {}, {87, 22, 40, 18}, Hidden},
        {&K::Option30, "Option30", &K::Frame15, QStringLiteral("頁,出願人,IPC"), {2, 4, 37, 5}, Checked},
        {&K::Option35, "Option35", &K::Frame15, QStringLiteral("IPC,出願人,頁"), {2, 10, 37, 5}},
        {&K::Check1, "Check1", &K::Frame8, QStringLiteral("Iｻｰﾊﾞ"), {3, 44, 17, 5}, Checked},
        {&K::Text13, "Text13", &K::Frame8, {}, {20, 44, 40, 5}},
        {&K::Check2, "Check2", &K::Frame8, QStringLiteral("Kｻｰﾊﾞ"), {62, 44, 17, 5}, Checked},
        {&K::Text14, "Text14", &K::Frame8, {}, {79, 44, 39, 5}},
        // Attachment.
        {&K::Frame9, "Frame9", nullptr, QStringLiteral("添付プリントのファイル名称"), {134, 96, 104, 17}, Disabled},
        {&K::Text6, "Text6", &K::Frame9, {}, {3, 7, 42, 6}},
        {&K::Label2, "Label2", &K::Frame9, QStringLiteral("←押せば，S*.TXTが　 表示される。"), {47, 5, 55, 11}},
        // Page limit.
        {&K::Frame10, "Frame10", nullptr, QStringLiteral("全ｸﾚｰﾑ･図の場合の頁数"), {134, 115, 104, 12}, Disabled},
        {&K::Option25, "Option25", &K::Frame10, QStringLiteral("２頁"), {3, 5, 25, 5}, Disabled},
        {&K::Option26, "Option26", &K::Frame10, QStringLiteral("頁数制限なし"), {30, 5, 40, 5}, Disabled},
        {&K::Command1, "Command1", nullptr, QStringLiteral("設定"), {150, 134, 40, 10}},
        {&K::Command2, "Command2", nullptr, QStringLiteral("キャンセル"), {194, 134, 40, 10}},
        // Groups shown over the others by the rules.
        // Between the processing kinds' right column and the first-printed and claims groups,
        // over the contents that its choices disable.
        {&K::Frame13, "Frame13", nullptr, QStringLiteral("★★★ 表示･プリントの内容"), {101, 35, 68, 22}, Hidden},
        {&K::Option6,
         "Option6",
         &K::Frame13,
         QStringLiteral("分野,(公開;要約),手段，クレーム"),
         {2, 5, 65, 5},
         Checked},
        {&K::Option29, "Option29", &K::Frame13, kOption29Caption, {2, 10, 65, 11}},
        // Over the contents, which KWIC disables: nothing it covers can be chosen meanwhile.
        {&K::Frame14, "Frame14", nullptr, QStringLiteral("ＫＷＩＣプリント"), {102, 18, 66, 39}, Hidden},
        {&K::Text5, "Text5", &K::Frame14, {}, {3, 6, 12, 6}},
        {&K::Command3, "Command3", &K::Frame14, QStringLiteral("文字数変更"), {17, 6, 29, 6}},
        {&K::Text10, "Text10", &K::Frame14, {}, {2, 14, 62, 23}, ReadOnly},
        {&K::Text17, "Text17", nullptr, {}, {134, 96, 104, 31}, Hidden | ReadOnly},
        {&K::File1, "File1", nullptr, {}, {134, 56, 70, 38}, Hidden},
        {&K::Text15, "Text15", nullptr, {}, {10, 10, 150, 90}, Hidden | ReadOnly},
    };
    // A frame's row comes before the rows of the controls it holds (for example Frame12 before
    // Option32), so this->*row.parent is already set when a child is made.
    for (const ControlRow& row : rows) {
        // A row with no frame is made directly on the window.
        QWidget* parent = row.parent ? static_cast<QWidget*>(this->*row.parent) : this;
        // The lambda runs with the member type of the row's alternative, so makeControl fills
        // exactly that member.
        std::visit([&](auto member) { makeControl(this->*member, parent, row); }, row.member);
    }

    // What the rows do not say.
    Combo2->addItems(outputOrderEntries());
    // No entry is current yet, so finishLoad can tell that nothing was loaded (empty currentText)
    // and pick its default.
    Combo2->setCurrentIndex(-1);
    Combo3->addItems(printMethodEntries());
    // Left empty for the same reason; finishLoad chooses the first entry when DuplexMode is 0.
    Combo3->setCurrentIndex(-1);
    // Enter in the window then presses "設定".
    Command1->setDefault(true);
    Text6->setToolTip(kAttachTip);
    // The attachment box starts white, as Attachment's enable() also sets it.
    setBack(Text6, kWhite);
    // The label is narrow and two lines high; wrapping keeps its caption inside its place.
    Label2->setWordWrap(true);
    // The KWIC help wraps in its narrow box: it scrolls down only.
    Text10->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The help box is narrow, so only vertical scrolling remains.
    Text10->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Groups shown over others hide what lies beneath them.
    for (QWidget* w : {Frame13, Frame14}) w->setAutoFillBackground(true);
    // The display content's long captions fit its room in a smaller type.
    QFont small = font();
    // 9 pt against the window's 10.8 pt.
    small.setPointSizeF(9);
    Frame13->setFont(small);
    // The tool object is given the window and the three PatentWeb buttons; nothing in this window
    // keeps the pointer.
    new PatentWebTools(*this, Command12, Command9, Command5);

    // Option buttons are exclusive within their own frame only, as the frames hold them.
    QHash<QWidget*, QButtonGroup*> groups;
    // Gathers one exclusive button group per parent widget. For example, the kinds in Frame1 form
    // one group and Option32 to Option34 in Frame12 another.
    for (QRadioButton* o : findChildren<QRadioButton*>()) {
        // The first button found under a parent creates that parent's group; later buttons join
        // it.
        QButtonGroup*& g = groups[o->parentWidget()];
        if (!g) g = new QButtonGroup(this);
        // Qt's own auto-exclusivity is turned off so that only the button groups decide which
        // button in a frame is checked.
        o->setAutoExclusive(false);
        g->addButton(o);
    }

    // The What's This cursor marks the two controls that open a help box on a right click.
    Text4->setCursor(Qt::WhatsThisCursor);
    Option4->setCursor(Qt::WhatsThisCursor);
    // Text4 is a line edit; its own context menu would otherwise open on the same right click as
    // the help box.
    Text4->setContextMenuPolicy(Qt::NoContextMenu);
    // Right presses on Text4 and Option4 are caught by eventFilter.
    Text4->installEventFilter(this);
    Option4->installEventFilter(this);
}

// Links each button to the rule it runs, then connects the clicks and the other controls to the
// shared state and the window's actions.
void KEISIKI::wireRules()
{
    // m_rules maps a button to its rule. select() and the click handler look rules up here, and
    // settleChoices asks whether a button has one.
    m_rules = {
        {Option1, [this] { ruleThreePerPage(); }},    {Option2, [this] { ruleTwoPerPage(); }},
        {Option22, [this] { ruleSixPerPage(); }},     {Option3, [this] { ruleOnePerPage(); }},
        {Option4, [this] { ruleAllClaims(); }},       {Option28, [this] { ruleContentsList(); }},
        {Option5, [this] { ruleFileCreation(); }},    {Option7, [this] { ruleStatistics(); }},
        {Option14, [this] { ruleClaimsPlain(); }},    {Option15, [this] { ruleClaimsPlain(); }},
        {Option31, [this] { ruleKwic(); }},           {Option6, [this] { ruleDisplayContent(); }},
        {Option29, [this] { ruleDisplayContent(); }},
    };
    // All six list kinds share one rule; the captured button tells ruleListKind which kind was
    // chosen.
    for (auto* o : {Option18, Option19, Option20, Option21, Option37, Option38})
        m_rules.insert(o, [this, o] { ruleListKind(o); });
    // A click runs the button's rule, then the choices of the groups settle as at load: a choice
    // the click greyed gives way, so that "設定" never meets one.
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        QAbstractButton* b = it.key();
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            // The key comes from m_rules itself, so a rule is always found.
            m_rules.value(b)();
            // rerunOffered is false here, so enabled choices are left alone and only greyed ones
            // move to the first offered button of their group.
            if (QRadioButton* kind = selectedKind()) settleChoices(kind, false);
        });
    }
    // Runs on every change of the box, including the setCheck calls of the rules and of loading,
    // so UseStructFile follows the box.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { session().state.UseStructFile = on ? 1 : 0; });
    // "文字数変更" copies Text5 into KwicWidth through the lenient parse; ruleKwic puts 80 there first.
    connect(Command3, &QPushButton::clicked, this,
            [this] { session().state.KwicWidth = shared::leniantInt(Text5->text()); });
    connect(Text6, &OptionTextBox::clicked, this, [this] { attachmentClicked(); });
    connect(Text6, &OptionTextBox::doubleClicked, this, [this] { attachmentPreview(); });
    // A click picks the file and closes the list.
    connect(File1, &AttachFileList::fileClicked, this, [this](const QString& name) { attachmentChosen(name); });
    // The selection chooses as a click does; the list stays while the keys move it, and Enter
    // then stores the file chosen.
    connect(File1, &AttachFileList::fileSelected, this, [this](const QString& name) { attachmentChosen(name, false); });
    // A click on the Word version box sets the format, in wordVersionClicked.
    connect(Text12, &OptionTextBox::clicked, this, [this] { wordVersionClicked(); });
    // "設定" runs store; "キャンセル" below ends the program.
    connect(Command1, &QPushButton::clicked, this, [this] { store(); });
    connect(Command2, &QPushButton::clicked, this, [this] { cancel(); });
}

// Checks a button and runs its rule. setChecked does not emit clicked, so without this the rule of
// a button chosen in code would not run.
void KEISIKI::select(QRadioButton* option)
{
    option->setChecked(true);
    // A button without a rule is only checked.
    if (auto rule = m_rules.value(option)) rule();
}

// Only Esc is handled here; any other key goes to Form.
void KEISIKI::keyPressEvent(QKeyEvent* e)
{
    // Esc is "キャンセル"; Enter follows the window's rule ("設定" is the default button).
    if (e->key() == Qt::Key_Escape) {
        // click() emits clicked, so Esc ends the program through the same handler as the button.
        Command2->click();
        return;
    }
    Form::keyPressEvent(e);
}

// Turns a right press on Option4 or Text4 into its help box.
bool KEISIKI::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && (watched == Option4 || watched == Text4)) {
        // Left presses go on as usual, so Option4 can still be chosen.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            showHelpBox(static_cast<QWidget*>(watched));
            // Consuming the press keeps the right button from also acting on the control.
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}

// ---- kinds --------------------------------------------------------------------------------

int KEISIKI::inputKind() const { return const_cast<KEISIKI*>(this)->session().state.InputKind; }
// Both batch kinds count as batch input, so the US batch data follows the batch branches of the
// rules too.
bool KEISIKI::batch() const { return inputKind() == kBatchInput || inputKind() == kUsBatchInput; }
// Every input kind numbered from kPatentWebInput up is treated as web input.
bool KEISIKI::web() const { return inputKind() >= kPatentWebInput; }
bool KEISIKI::patentWeb() const { return inputKind() == kPatentWebInput; }
bool KEISIKI::morvelWeb() const { return inputKind() == kMorvelWebInput; }

// ---- group helpers ------------------------------------------------------------------------

void KEISIKI::enable(std::initializer_list<QWidget*> ws, bool on)
{
    // Sets each listed control on or off as one step.
    for (QWidget* w : ws) w->setEnabled(on);
}

void KEISIKI::show(std::initializer_list<QWidget*> ws, bool on)
{
    for (QWidget* w : ws) w->setVisible(on);
}

// Switches a whole group: its frame together with the controls in it. The children are listed
// because Qt leaves a child that was disabled on its own disabled when only its frame is enabled
// again.
void KEISIKI::enable(Group g, bool on)
{
    switch (g) {
    case Group::Contents: enable({Frame3, Option8, Option9, Option10, Option11}, on); break;
    case Group::Note: enable({Frame11, Label5}, on); break;
    case Group::FirstPrinted: enable({Frame4, Option12, Option13, Option27, Label1}, on); break;
    case Group::Claims: enable({Frame5, Option14, Option15, Option31, Label7}, on); break;
    case Group::Drawings: enable({Frame6, Option16, Option17, CheckBox1, Text3, Label8}, on); break;
    case Group::DrawingSize: enable({Frame7, Option23, Option24}, on); break;
    case Group::ListFiles:
        enable({Frame8, Option18, Option19, Option20, Option21, Option37, Option38, Text11, Text9, Text7, Text8, Check1,
                Check2, Label4},
               on);
        // When the list files are turned off, the Word version box and the order frame inside them
        // are hidden as well.
        if (!on) show({Text12, Frame15}, false);
        break;
    case Group::Attachment:
        enable({Frame9, Text6, Label2}, on);
        // The attachment box is repainted white whether the group is switched on or off.
        setBack(Text6, kWhite);
        // An open attachment list goes away with its group.
        if (!on) File1->hide();
        break;
    case Group::PageLimit: enable({Frame10, Option25, Option26}, on); break;
    // Only the frame is switched; Option6 and Option29 follow it as its children.
    case Group::DisplayContent: enable({Frame13}, on); break;
    case Group::KwicPanel: enable({Frame14, Text10}, on); break;
    case Group::SortLayout: enable({Frame16}, on); break;
    }
}

// The KWIC panel is hidden only; its enabled state stays as it was.
void KEISIKI::hideKwicPanel() { Frame14->hide(); }

// Enables Frame13, puts it back at its build position and raises it over the contents group it
// covers.
void KEISIKI::placeDisplayContent()
{
    enable(Group::DisplayContent, true);
    at(Frame13, 101, 35, 68, 22);
    Frame13->raise();
    Frame13->show();
}

// Shows the green note about drawing sizes in Text17, over the places of the attachment and
// page-limit groups.
void KEISIKI::showDrawingSizeNote()
{
    // Over the attachment and page-limit groups, which three a page disables.
    at(Text17, 134, 96, 104, 31);
    // The colour is set each time the note is shown.
    setBack(Text17, QColor(119, 255, 119));
    Text17->setPlainText(kDrawingSizeNote);
    Text17->raise();
    Text17->show();
}

// Used wherever the rules set a check box or option button, so the toggled handlers run as they do
// for a click.
void KEISIKI::setCheck(QAbstractButton* box, bool on) { box->setChecked(on); }

// ---- processing-kind rules ----------------------------------------------------------------

void KEISIKI::ruleThreePerPage()
{
    // "ｆile開く" only belongs to "ﾌｧｲﾙ作成", whose rule shows it again.
    Check4->hide();
    // The sort layout (順次 / 3件ごと) is offered only when ItemFolders holds nothing at (2, 1).
    if (session().state.ItemFolders.at(2, 1).isEmpty()) {
        enable(Group::SortLayout, true);
        Frame16->show();
    }
    // Frame13 belongs to the one-drawing and all-claims kinds; it is turned off and hidden here.
    enable(Group::DisplayContent, false);
    Frame13->hide();
    if (batch()) {
        for (Group g : {Group::Contents, Group::Note, Group::FirstPrinted, Group::Claims, Group::DrawingSize})
            enable(g, true);
        // A KWIC choice kept from before shows its panel again and keeps the contents and
        // first-printed options disabled, as ruleKwic left them.
        if (Option31->isChecked()) {
            Frame14->show();
            enable({Frame3, Option8, Option9, Option10, Option11, Frame4, Option12, Option13, Option27}, false);
        }
    } else if (morvelWeb()) {
        Frame6->setEnabled(false);
        enable(Group::DrawingSize, true);
        showDrawingSizeNote();
        enable({Frame8, Check1, Check2, Text13, Text14}, true);
        enable({Frame9, Frame10}, false);
    } else if (patentWeb()) {
        Frame5->setEnabled(false);
        enable(Group::Drawings, false);
        enable(Group::ListFiles, false);
        enable(Group::PageLimit, false);
        Check3->show();
        enable(Group::Attachment, false);
        hideKwicPanel();
        Frame16->hide();
    }
}

void KEISIKI::ruleTwoPerPage()
{
    Check4->hide();
    // For web input only the attachment, HTML lists and server choice are turned off; every other
    // group keeps what the input's setup gave it.
    if (web()) {
        enable({Frame9, Option21, Option37, Label4, Check1, Check2, Text13, Text14}, false);
        File1->hide();
        Check3->show();
        return;
    }
    enable(Group::SortLayout, false);
    Frame16->hide();
    enable(Group::DisplayContent, false);
    Frame13->hide();
    enable(Group::Contents, false);
    enable(Group::Note, true);
    enable(Group::DrawingSize, true);
    enable(Group::FirstPrinted, true);
    enable(Group::Claims, true);
    // The claims group is turned on, but KWIC is not offered with two a page.
    Option31->setEnabled(false);
    hideKwicPanel();
    for (Group g : {Group::Drawings, Group::ListFiles, Group::PageLimit, Group::Attachment}) enable(g, false);
}

void KEISIKI::ruleSixPerPage()
{
    Check4->hide();
    enable(Group::SortLayout, false);
    Frame16->hide();
    enable(Group::DisplayContent, false);
    Frame13->hide();
    // Only Option9 and Option11 are offered in the contents frame for six a page.
    enable({Frame3, Option9, Option11}, true);
    enable({Option8, Option10}, false);
    // US batch example: Option9 is greyed too, so Option11 is selected unless it is already
    // checked. Other input: with neither Option9 nor Option11 checked, Option9 is chosen.
    if (inputKind() == kUsBatchInput) {
        // US data has the compact list only.
        Option9->setEnabled(false);
        // Option11 has no rule, so select only checks it.
        if (!Option11->isChecked()) select(Option11);
    } else if (!Option9->isChecked() && !Option11->isChecked()) {
        select(Option9);
    }
    // Six a page reads none of the other groups: all of them are greyed and the KWIC panel is
    // hidden.
    for (Group g : {Group::Note, Group::DrawingSize, Group::FirstPrinted, Group::Claims}) enable(g, false);
    hideKwicPanel();
    for (Group g : {Group::Drawings, Group::ListFiles, Group::PageLimit, Group::Attachment}) enable(g, false);
}

// "1件1図/頁" shows the display-content group over the contents and always offers the note and the
// attachment.
void KEISIKI::ruleOnePerPage()
{
    Check4->hide();
    enable(Group::SortLayout, false);
    Frame16->hide();
    placeDisplayContent();
    enable(Group::Contents, false);
    enable(Group::Note, true);
    enable(Group::Attachment, true);
    // PatentWeb stops here after turning on the claims and attachment frames and greying the HTML
    // kinds and servers; the other groups keep their setup.
    if (patentWeb()) {
        enable({Frame5, Frame9}, true);
        enable({File1, Option21, Option37, Label4, Check1, Check2, Text13, Text14}, false);
        Check3->show();
        return;
    }
    enable(Group::DrawingSize, false);
    // The green drawing-size note goes with the drawing size group.
    Text17->hide();
    enable(Group::FirstPrinted, true);
    enable(Group::Claims, true);
    Option31->setEnabled(false);
    hideKwicPanel();
    enable(Group::Drawings, false);
    // The list-file frame and both server boxes stay usable while every list kind and name box
    // inside is greyed.
    enable({Frame8, Check1, Check2}, true);
    enable({Option18, Option19, Option20, Option21, Option37, Option38, Text11, Text9, Text7, Text8, Label4}, false);
    show({Text12, Frame15}, false);
    enable(Group::PageLimit, false);
}

// "全ｸﾚｰﾑ･図" offers the display content, drawings, page limit and attachment, and greys the
// contents, note and list kinds.
void KEISIKI::ruleAllClaims()
{
    // Each step stands alone: none of them can fail here.
    Check4->hide();
    enable(Group::SortLayout, false);
    Frame16->hide();
    placeDisplayContent();
    enable(Group::Contents, false);
    enable(Group::Note, false);
    Text17->hide();
    enable(Group::DrawingSize, true);
    enable(Group::FirstPrinted, true);
    enable(Group::Claims, true);
    Option31->setEnabled(false);
    hideKwicPanel();
    enable(Group::Drawings, true);
    // Frame8 is disabled along with its list kinds; enabling Check1 and Check2 afterwards leaves
    // them disabled while their frame is off.
    enable({Frame8, Option18, Option19, Option20, Option21, Option37, Option38, Text11, Text9, Text7, Text8}, false);
    show({Text12, Frame15}, false);
    enable({Check1, Check2}, true);
    Label4->setEnabled(false);
    enable(Group::PageLimit, true);
    enable(Group::Attachment, true);
    // For Morvel/Web only the three frames are turned on again. The children disabled above stay
    // disabled, since they were disabled one by one.
    if (morvelWeb()) enable({Frame6, Frame7, Frame8}, true);
}

// "目次" turns off nearly every group. KWIC (Option31) and the drawings' Struct box are left out of
// the lists: the box is unchecked instead.
void KEISIKI::ruleContentsList()
{
    enable(Group::Contents, false);
    enable(Group::Note, false);
    enable(Group::DrawingSize, false);
    enable(Group::FirstPrinted, false);
    enable({Frame5, Option14, Option15, Label7}, false);
    enable({Frame6, Option16, Option17, Text3, Label8}, false);
    // Unchecking the box also sets UseStructFile to 0 through its toggled handler.
    setCheck(CheckBox1, false);
    enable({Frame8, Option18, Option19, Option20, Option21, Option37, Option38, Text9, Text7, Text8, Check1, Check2,
            Label4},
           false);
    Text12->hide();
    enable(Group::PageLimit, false);
    enable(Group::Attachment, false);
}

void KEISIKI::ruleFileCreation()
{
    auto& s = session().state;
    // Batch input that holds files returns here, leaving the groups as the previous kind's rule
    // set them.
    if (batch() && s.FileCount != 0) return;
    // "ｆile開く" belongs to this kind only; the other kinds' rules hide it.
    Check4->show();
    enable(Group::SortLayout, false);
    Frame16->hide();
    enable(Group::DisplayContent, false);
    Frame13->hide();
    enable(Group::Contents, false);
    enable(Group::Note, false);
    Label4->setEnabled(true);
    enable(Group::DrawingSize, false);
    enable(Group::FirstPrinted, false);
    // The claims frame is turned on while each claim choice in it is greyed.
    Frame5->setEnabled(true);
    enable({Option14, Option15, Option31, Label7}, false);
    hideKwicPanel();
    enable(Group::Drawings, false);
    Frame8->setEnabled(true);
    if (web()) {
        Option21->setEnabled(true);
        // For PatentWeb the HTML list kind is offered under this caption.
        if (patentWeb()) Option21->setText(QStringLiteral("抄録･代表図"));
        Option37->setEnabled(true);
        Option38->setEnabled(false);
        // Web input writes through the CGI server only: Check1 is cleared, Check2 set, and neither
        // can be changed.
        setCheck(Check1, false);
        Check1->setEnabled(false);
        setCheck(Check2, true);
        Check2->setEnabled(false);
        Check3->hide();
        Text13->setEnabled(false);
        Text13->setFrame(false);
        // Text13 turns into a frameless caption here, and the address box beside it holds the CGI
        // server.
        Text13->setText(kCgiServerCaption);
        // The caption is longer than an address box: it takes the room up to Check2, its
        // leading blanks under Check1's short "－".
        at(Text13, 6, 44, 56, 5);
        Text13->setCursorPosition(0);
        // Stacked under Check1, the caption does not hide the check box it runs under.
        Text13->stackUnder(Check1);
        Text13->show();
        Text14->setEnabled(true);
        Text14->setText(s.PatentWebCgiServer);
        Text14->show();
        // A processed PatentWeb input does not offer "ｆile開く".
        if (s.ProcessedInputFlag == 1) Check4->hide();
    } else {
        // The Word list name is offered, and its version box is shown only while that kind is
        // checked.
        enable({Option18, Text11}, true);
        if (Option18->isChecked()) Text12->show();
        enable({Option19, Text9, Option20, Text7, Option21, Option37, Option38, Check1, Check2}, true);
        // The US job window writes its HTML list as rows: the title tables are not offered.
        if (inputKind() == kUsBatchInput) enable({Option37, Option38}, false);
        Text13->setEnabled(true);
        Text13->setFrame(true);
        // Text13 becomes an address box again, framed and back at its build place, holding the
        // first server's address.
        Text13->setText(s.ServerAddress);
        at(Text13, 20, 44, 40, 5);
        Text13->show();
        Text14->setEnabled(true);
        Text14->setText(s.ServerAddress2);
        Text14->show();
    }
    // A processed input keeps only the first three list kinds, and their name boxes, on offer.
    if (s.ProcessedInputFlag == 1) enable({Option21, Option37, Option38, Text11, Text9, Text7, Text8}, false);
    else Text8->setEnabled(true);
    enable(Group::PageLimit, false);
    enable(Group::Attachment, false);
}

// "統計分析" needs none of the print or list groups, so every one of them is greyed.
void KEISIKI::ruleStatistics()
{
    Check4->hide();
    enable(Group::SortLayout, false);
    Frame16->hide();
    enable(Group::DisplayContent, false);
    Frame13->hide();
    for (Group g : {Group::Contents, Group::Note, Group::DrawingSize, Group::FirstPrinted, Group::Claims})
        enable(g, false);
    hideKwicPanel();
    for (Group g : {Group::Drawings, Group::ListFiles, Group::PageLimit, Group::Attachment}) enable(g, false);
}

// ---- claims, list kinds, display content --------------------------------------------------

void KEISIKI::ruleClaimsPlain()
{
    // Outside batch input the claim choices change nothing.
    if (!batch()) return;
    hideKwicPanel();
    // With three a page, choosing whole or independent claims gives back the contents and
    // first-printed options that KWIC had greyed.
    if (Option1->isChecked()) {
        enable(Group::Contents, true);
        enable({Frame4, Option12, Option13, Option27}, true);
    }
}

// Shows the KWIC panel over the contents and greys what it covers.
void KEISIKI::ruleKwic()
{
    // The width starts at 80 each time KWIC is chosen, and Text5 shows the same number, so "文字数変更"
    // begins from it.
    session().state.KwicWidth = 80;
    Text5->setText(QStringLiteral("80"));
    at(Frame14, 102, 18, 66, 39);
    Text10->setPlainText(kKwicHelp);
    // The help text goes above the panel's other controls, and the panel above the contents group
    // beneath it.
    Text10->raise();
    Text10->show();
    Frame14->raise();
    Frame14->show();
    enable(Group::Contents, false);
    enable({Frame4, Option12, Option13, Option27}, false);
}

void KEISIKI::ruleListKind(QRadioButton* option)
{
    // Each list kind has its name box: Option18 → Text11, Option19 → Text9, Option20 → Text7. The
    // three HTML kinds (Option21, Option37, Option38) share Text8.
    QLineEdit* own = option == Option18 ? Text11 : option == Option19 ? Text9 : option == Option20 ? Text7 : Text8;
    // Only the chosen kind's box is white; the others turn grey, which shows which name will be
    // used.
    for (QLineEdit* box : {Text11, Text9, Text7, Text8}) setBack(box, box == own ? kWhite : kGrey);
    const bool html = own == Text8;
    if (option == Option18) {
        // The Word version box is lined up with the row of Option18.
        Text12->move(Text12->x(), Option18->y());
        const bool fileCreation = Option5->isChecked();
        // The version box and "ｆile開く" appear only when "ﾌｧｲﾙ作成" is the kind.
        Text12->setVisible(fileCreation);
        if (fileCreation) Check4->show();
    } else {
        Text12->hide();
    }
    Label4->setEnabled(html);
    // For web input an HTML kind leaves the server boxes as the setup and ruleFileCreation fixed
    // them.
    if (html && web()) return;
    // A non-HTML list uses no server and has no order of pages, so both are turned off.
    if (!html) {
        enable({Check1, Check2}, false);
        Frame15->hide();
        return;
    }
    // Batch HTML lists offer both servers, and the page order frame appears only for the title
    // tables (Option37 and Option38), not for Option21.
    if (batch()) {
        enable({Check1, Check2}, true);
        Frame15->setVisible(option != Option21);
    }
}

// Runs for Option6 and Option29 but acts only while "全ｸﾚｰﾑ･図" is the kind.
void KEISIKI::ruleDisplayContent()
{
    if (!Option4->isChecked()) return;
    enable(Group::Contents, false);
    enable(Group::Note, false);
    enable(Group::DrawingSize, false);
    enable(Group::FirstPrinted, true);
    enable(Group::Claims, true);
    Option31->setEnabled(false);
    enable({Frame6, Option16, Option17, Text3, Label8}, true);
    // Checking the box sets UseStructFile to 1 through its toggled handler.
    setCheck(CheckBox1, true);
    enable(Group::ListFiles, false);
    Text12->hide();
    enable(Group::PageLimit, true);
    enable(Group::Attachment, true);
}

// ---- help boxes, attachment, Word version -------------------------------------------------

void KEISIKI::showHelpBox(QWidget* source)
{
    // The source decides the text: Option4 gets the all-claims help and anything else the header
    // help.
    const bool claims = source == Option4;
    session().io.dialogs.message({claims ? kAllClaimsHelp : kHeaderHelp,
                                  claims ? kAllClaimsHelpTitle : kHeaderHelpTitle, platform::Buttons::Ok,
                                  platform::Icon::Information, 1});
}

// Fills File1 with the program folder's S*.txt files and raises it over the groups beneath.
void KEISIKI::attachmentClicked()
{
    File1->setFolder(session().state.ProgramFolder, kAttachPattern);
    File1->raise();
    File1->show();
    File1->setEnabled(true);
}

void KEISIKI::attachmentChosen(const QString& name, bool closeList)
{
    // Only the file name goes into the box; the folder part is dropped.
    Text6->setText(QFileInfo(name).fileName());
    if (closeList) File1->hide();
}

// A double click toggles the preview; AttachPreviewShown records whether it is open.
void KEISIKI::attachmentPreview()
{
    auto& s = session().state;
    File1->hide();
    if (s.AttachPreviewShown == 1) {
        s.AttachPreviewShown = 0;
        Text15->hide();
        return;
    }
    s.AttachPreviewShown = 1;
    Text15->raise();
    // Put back to its build place each time it opens.
    at(Text15, 10, 10, 150, 90);
    Text15->show();
    Text15->clear();
    // The attachment as the printers read it: a bare name of the program folder, in any case.
    const auto lines = shared::readAttachment(s.ProgramFolder, Text6->text());
    if (!lines) {
        // Nothing to preview: the box goes away and the next double click opens it again.
        Text15->hide();
        s.AttachPreviewShown = 0;
        return;
    }
    QString text;
    // Each line is preceded by a newline, so the preview starts with an empty line.
    for (const QString& line : *lines) text += QLatin1Char('\n') + line;
    Text15->setPlainText(shared::shownText(text)); // a line of the file may run for megabytes
}

void KEISIKI::wordVersionClicked()
{
    // A click on the version box fixes the Word format at 97 in the shared state and shows it.
    session().state.WordFormat = 97;
    Text12->setText(kWordVersionClicked);
}

// ---- load ---------------------------------------------------------------------------------

void KEISIKI::load()
{
    // Fits the window to the input, loads the saved options, and hides the start window at the
    // end.
    auto& s = session().state;
    setWindowTitle(s.ProductTitle + kTitleSuffix);
    Label4->setText(kLabel4Caption);
    Option29->setText(kOption29Caption);
    // The input kind is reset to batch before classifyInput sets the real kind.
    s.TranslationFlag = 1;
    s.InputKind = kBatchInput;

    classifyInput();
    bool individual = false;
    // The individual-file search is skipped when there are no files and the kind is one numbered
    // above batch. When the search finds files, only the individual-file setup runs.
    if (!(s.FileCount == 0 && s.InputKind > kBatchInput) && FindIndividualFiles(s.InputFiles, s.FileCount)) {
        s.KobFileInput = 1;
        individual = true;
        setupIndividualFiles();
    }
    if (!individual) {
        if (patentWeb()) {
            setupPatentWeb();
            ensureClipScriptPage();
            if (s.ProcessedInputFlag == 1) setupProcessedPatentWeb();
        } else if (morvelWeb()) {
            setupMorvelWeb();
        } else if (s.InputKind == kUsBatchInput) {
            setupUsBatch();
        } else if (s.InputKind == kBatchInput && !s.InputFileName.isEmpty() &&
                   statistics::IsApplicantDownload(statistics::ApplicantCsvPath(s))) {
            m_download = true;
            setupDownload();
        }
    }
    // Options are loaded after the setup, so that the saved kind is tested against the greyed
    // state the input gave.
    loadSavedOptions();
    // Runs the chosen kind's rule once more with every saved choice in place, then settles the
    // groups.
    applyKindRulesLast();
    setDefaultListNames();
    // The defaults of finishLoad fill only what the saved options left empty.
    finishLoad();
    // The start window stays loaded, out of sight, while this window is open.
    session().io.windows.hide(QStringLiteral("FileSel"));
}

// Sets InputKind and the processed flag from the input file's classification.
void KEISIKI::classifyInput()
{
    auto& s = session().state;
    const InputClass c = ClassifyInputFile(s.InputFileName);
    s.InputKind = c.inputKind;
    if (c.processed) s.ProcessedInputFlag = 1;
    // PatentWeb input shows the translation controls, "ﾌｧｲﾙ作成" and no output order or sort layout.
    if (c.inputKind == kPatentWebInput) {
        setCheck(CheckBox2, true);
        CheckBox2->show();
        Command9->show();
        Command5->show();
        Combo2->hide();
        Option5->show();
        Frame16->hide();
    }
    // A batch folder of US document folders is US batch data.
    if (s.InputKind == kBatchInput && isUsDocumentFolder(s.ItemFolders.at(1, 1))) s.InputKind = kUsBatchInput;
}

// A folder of individual files allows "ファイル表示" only (Option5 renamed), with fixed servers and no
// groups.
void KEISIKI::setupIndividualFiles()
{
    Command4->setText(QStringLiteral("HTML形式のKOB(個別)ファイル"));
    // The wider button fits the longer caption; the height is kept.
    Command4->resize(shared::ui::twips(5123), Command4->height());
    setBack(Command4, QColor(221, 192, 221));
    Command4->show();
    // Every other kind is greyed, so firstOfferedKind can only return Option5.
    enable({Option1, Option2, Option3, Option4, Option7, Option22, Option28}, false);
    Option5->setEnabled(true);
    Option5->setText(QStringLiteral("ファイル表示"));
    show({Option39, Option40}, false);
    Combo2->setEnabled(false);
    enable({Frame3, Frame4, Frame6, Frame5, Frame8, Frame9, Frame10}, false);
    Frame12->hide();
    setCheck(CheckBox1, false);
    CheckBox2->hide();
    show({Command9, Command5}, false);
    // The first server check becomes a plain dash; MPｻｰﾊﾞ is the one used, and neither can be
    // changed.
    Check1->setText(QStringLiteral("－"));
    Check2->setText(QStringLiteral("MPｻｰﾊﾞ"));
    setCheck(Check1, false);
    setCheck(Check2, true);
    enable({Check1, Check2}, false);
    Text13->hide();
    Text13->setEnabled(false);
    Text14->hide();
}

// PatentWeb offers three, two and one a page and "ﾌｧｲﾙ作成", with the claims and attachment frames
// on.
void KEISIKI::setupPatentWeb()
{
    Command4->setText(QStringLiteral("PatentWeb"));
    setBack(Command4, QColor(255, 192, 192));
    Command4->show();
    enable({Option1, Option2, Option3, Option5}, true);
    Option3->setText(QStringLiteral("１件１図／頁"));
    enable({Option4, Option7, Option22}, false);
    enable({Frame3, Frame4, Frame6, Frame8, Frame10}, false);
    enable({Frame5, Frame9}, true);
    Frame12->hide();
    setCheck(CheckBox1, false);
    CheckBox2->show();
    // The three PatentWeb tool buttons become visible; Command12 is shown only for this input.
    show({Command9, Command5, Command12}, true);
    Check1->setText(QStringLiteral("－"));
    Check2->setText(QStringLiteral("MPｻｰﾊﾞ"));
    setCheck(Check1, false);
    setCheck(Check2, true);
    enable({Check1, Check2}, false);
    Check3->show();
    Text13->show();
    Text13->setEnabled(false);
    Text14->show();
}

// Morvel/Web offers one drawing a page and all claims, along with the list frame, both servers,
// the attachment and the page limit.
void KEISIKI::setupMorvelWeb()
{
    Command4->setText(QStringLiteral("Morvel/Web"));
    setBack(Command4, QColor(255, 192, 255));
    Command4->show();
    enable({Option3, Option4}, true);
    enable({Option2, Option5, Option7, Option22}, false);
    enable({Frame3, Frame4, Frame6, Frame5}, false);
    enable({Frame8, Check1, Check2, Text13, Text14, Frame9, Frame10}, true);
    Frame12->hide();
    setCheck(CheckBox2, false);
    CheckBox2->hide();
    show({Command9, Command5}, false);
    Check3->show();
}

// Greys only the kinds that the US job window does not run; three and six a page and file creation
// stay on offer.
void KEISIKI::setupUsBatch()
{
    // The US job window prints three a page and the compact list, and writes the list files
    // (ruleFileCreation offers its list kinds): the kinds that lead elsewhere are not offered.
    enable({Option2, Option3, Option4, Option28, Option7}, false);
}

// A CSV download leaves only "統計分析" on offer.
void KEISIKI::setupDownload()
{
    // The download's header names the applicant statistics' columns: no other job reads it, and a
    // print would run over the folders beside it.
    enable({Option1, Option2, Option22, Option3, Option4, Option28, Option5}, false);
    Option7->setEnabled(true);
}

// Runs after setupPatentWeb for a processed PatentWeb file and changes only the caption, the kinds
// and the translation buttons.
void KEISIKI::setupProcessedPatentWeb()
{
    Command4->setText(QStringLiteral("PatentWeb／Next付きﾌｧｲﾙ"));
    Command4->resize(shared::ui::twips(5223), Command4->height());
    setBack(Command4, QColor(255, 192, 192));
    // The wider caption button is raised so the longer text is not covered.
    Command4->raise();
    enable({Option2, Option3}, false);
    Option5->setText(QStringLiteral("個別ﾌｧｲﾙ作成"));
    show({Command9, Command5}, false); // a processed file is translated already
}

// Writes the shipped page into the program folder when no file of that name exists there; an
// existing file is left as it is.
void KEISIKI::ensureClipScriptPage()
{
    // The page is shipped with the program and never fetched: a missing copy is seeded again.
    const QString folder = session().state.ProgramFolder;
    // Without a program folder there is nowhere to write, and nothing is done.
    if (folder.isEmpty()) return;
    const QString target = platform::joinPath(folder, kClipScriptPage);
    if (QFileInfo(target).isFile()) return;
    QFile shipped(kShippedClipScriptPage);
    // When the shipped copy cannot be read, nothing is written.
    if (!shipped.open(QIODevice::ReadOnly)) return;
    // Written in one step through a replace, so the folder never holds a half-written page.
    platform::atomicWrite(target, shipped.readAll(), nullptr, platform::LinkRule::Follow);
}

void KEISIKI::loadSavedOptions()
{
    // The core reads the options into the shared state; the window sets its controls from them.
    auto& s = session().state;
    // loadOptions both fills the shared state and returns the file's items in file order, which
    // the loop below replays.
    const std::vector<SavedItem> items = loadOptions(s);

    // An unknown value finds no button and leaves the group as it is.
    auto pick = [&](Valued group, const QString& v) {
        if (QRadioButton* o = optionFor(group, v)) select(o);
    };
    // Turns a number back into the file's text: Selection 2 → "2" → Option33.
    auto pickNumber = [&](Valued group, int n) { pick(group, QString::number(n)); };
    // A number the settings file holds as text; nullopt when the text holds none.
    auto strictNumber = [](const QString& v) -> std::optional<int> {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    // Decides whether the address boxes show the servers or the CGI server.
    const bool serverKinds = inputHasServers(s.InputKind);

    for (const SavedItem& item : items) {
        const QString& v = item.value;
        switch (item.key) {
        case SavedKey::Header: Text4->setText(v); break;
        case SavedKey::Kind:
            // A stored kind is chosen only when the input offers it. Example: stored "2" (Option2)
            // with US batch input, where Option2 is greyed, selects Option1, the first offered
            // kind.
            if (QRadioButton* option = optionFor(Valued::Kind, v)) {
                // A kind the window greys for this input is never selected: the job could not run
                // on it. The first kind the window offers stands in for it.
                QRadioButton* kind = option->isEnabled() ? option : firstOfferedKind();
                if (kind) select(kind);
            }
            break;
        case SavedKey::Content3: pick(Valued::Content, v); break;
        case SavedKey::FigureSize: pick(Valued::FigureSize, v); break;
        case SavedKey::First: pick(Valued::FirstPrinted, v); break;
        case SavedKey::Claims: pick(Valued::Claims, v); break;
        case SavedKey::MultiFigures: pick(Valued::MultiFigures, v); break;
        case SavedKey::FigureCount: Text3->setText(v); break;
        // Only a value of 1 checks the box; any other value clears it.
        case SavedKey::Struct: setCheck(CheckBox1, shared::leniantInt(v) == 1); break;
        case SavedKey::ListFile:
            pick(Valued::ListKind, v);
            // This needs the Kind line to be read earlier, since Option5 must already be checked
            // for the Word box and "ｆile開く" to appear.
            if (v == QLatin1String("1") && Option5->isChecked()) show({Text12, Check4}, true);
            break;
        case SavedKey::Server: {
            const auto n = strictNumber(v);
            // 1 → only Check1, 2 → only Check2, 0 → both; any other number or text leaves both as
            // they are.
            if (n == 1) {
                setCheck(Check1, true);
                setCheck(Check2, false);
            } else if (n == 2) {
                setCheck(Check1, false);
                setCheck(Check2, true);
            } else if (n == 0) {
                setCheck(Check1, true);
                setCheck(Check2, true);
            }
            break;
        }
        case SavedKey::Address1:
            if (serverKinds) Text13->setText(v);
            break;
        // The server boxes show what the load kept (the last line of a key is the one that stays).
        case SavedKey::Address2:
            // The state is used, not v: with the key repeated, each line shows the value the load
            // kept.
            if (serverKinds) Text14->setText(s.ServerAddress2);
            break;
        case SavedKey::CgiServer:
            // For inputs without servers, the second box holds the CGI server.
            if (!serverKinds) Text14->setText(s.PatentWebCgiServer);
            break;
        case SavedKey::Attach: Text6->setText(v); break;
        case SavedKey::OneTouch: pick(Valued::PageLimit, v); break;
        case SavedKey::Order: {
            const int order = shared::leniantInt(v);
            // The file counts orders from 1: "3" gives entry 2. Zero or a number past the list
            // gives no entry, and finishLoad then chooses one.
            Combo2->setCurrentIndex(order >= 1 && order <= Combo2->count() ? order - 1 : -1);
            break;
        }
        case SavedKey::Selection: pickNumber(Valued::Selection, shared::leniantInt(v)); break;
        case SavedKey::Display: pickNumber(Valued::Display, shared::leniantInt(v)); break;
        case SavedKey::Translation:
            // The translation check box is read only for PatentWeb input, where it is shown.
            if (patentWeb()) setCheck(CheckBox2, shared::leniantInt(v) != 0);
            break;
        case SavedKey::PrintMethod: {
            const int method = shared::leniantInt(v);
            Combo3->setCurrentIndex(method >= 1 && method <= Combo3->count() ? method - 1 : -1);
            break;
        }
        // The window has no control for these keys; loadOptions alone uses them.
        case SavedKey::Browser:
        case SavedKey::DataFolder:
        case SavedKey::Translator:
        case SavedKey::Family:
        case SavedKey::Reserved: break;
        }
    }
    // A folder of individual files has one job only: without a stored kind it is still that one;
    // so has a CSV download.
    if (s.KobFileInput == 1 && !selectedKind()) select(Option5);
    if (m_download && !selectedKind()) select(Option7);
}

// Re-runs the chosen kind's rule after all saved choices are in, then settles every group.
void KEISIKI::applyKindRulesLast()
{
    QRadioButton* kind = selectedKind();
    if (!kind) return;
    // The drawings box keeps what the settings said where the kind's rule would only clear it.
    const bool structOn = CheckBox1->isChecked();
    select(kind);
    if (!Frame6->isEnabled()) setCheck(CheckBox1, structOn);
    // rerunOffered true: enabled choices run their rule again after the kind's rule.
    settleChoices(kind, true);
}

// Fits each group's checked option to what the kind now offers.
void KEISIKI::settleChoices(QRadioButton* kind, bool rerunOffered)
{
    // In the order of the settings file, as the load selected them: a choice the input offers
    // runs its rule again after the kind's (at load); one it greys gives way to the first it
    // offers, and stays where its group offers none (the job does not read it).
    for (Valued group : {Valued::Content, Valued::FigureSize, Valued::FirstPrinted, Valued::Claims,
                         Valued::MultiFigures, Valued::ListKind, Valued::PageLimit, Valued::Display}) {
        // Selection and TocOrder are not in the list, so they are never moved.
        const auto options = values(group);
        QRadioButton* chosen = nullptr;
        QRadioButton* offered = nullptr;
        for (const auto& [option, value] : options) {
            // The groups are exclusive, so at most one option is found here.
            if (option->isChecked()) chosen = option;
            if (!offered && option->isEnabled()) offered = option;
        }
        // A group where nothing is checked is left empty; finishLoad and the job deal with that.
        if (!chosen) continue;
        // A list kind is read by "ﾌｧｲﾙ作成" alone: for another kind it stays as stored.
        if (group == Valued::ListKind && kind != Option5) offered = nullptr;
        if (chosen->isEnabled()) {
            // Only at load, and only for options that have a rule.
            if (rerunOffered && m_rules.contains(chosen)) select(chosen);
        } else if (offered) {
            // Example: Content with Option8 checked under six a page, where Option8 is greyed,
            // moves to Option9, the first enabled in 8, 9, 10, 11 order.
            select(offered);
        }
    }
}

// Looks through the kinds in this order. Option28 ("目次") is not among them, so it never stands in
// for a greyed kind.
QRadioButton* KEISIKI::firstOfferedKind() const
{
    // Returns nullptr when every kind is greyed; a greyed saved kind then leaves nothing selected.
    for (QRadioButton* o : {Option1, Option2, Option22, Option3, Option4, Option5, Option7})
        if (o->isEnabled()) return o;
    return nullptr;
}

// Returns the checked button among the kinds, or nullptr when none is checked; store() then asks
// for a kind.
QRadioButton* KEISIKI::selectedKind() const
{
    for (const auto& [option, value] : values(Valued::Kind))
        if (option->isChecked()) return option;
    return nullptr;
}

void KEISIKI::setDefaultListNames()
{
    // The four list file names come from today's date and always replace what the settings held.
    const ListNames names = defaultListNames(session().io.clock.today());
    Text11->setText(names.word);
    Text9->setText(names.text);
    Text7->setText(names.field);
    Text8->setText(names.html);
}

void KEISIKI::finishLoad()
{
    auto& s = session().state;
    // PatentWeb hides the display-content group that its kind rules may have shown.
    if (patentWeb()) Frame13->hide();
    // An unset output order becomes 2.
    if (s.OutputOrder == 0) s.OutputOrder = 2;
    // No saved order selects the second entry.
    if (Combo2->currentText().isEmpty()) Combo2->setCurrentIndex(1);
    // With DuplexMode 0 the first print method is chosen, even over a saved one.
    if (s.DuplexMode == 0) Combo3->setCurrentIndex(0);
    // A job whose options disabled the drawings group stored its choice empty: the default
    // stands in, so that "全ｸﾚｰﾑ･図" prints every drawing and not none.
    if (!Option16->isChecked() && !Option17->isChecked()) Option16->setChecked(true);
    // A blank figure count gets the default of 2.
    if (Text3->text().trimmed().isEmpty()) Text3->setText(kDefaultFigureCount);
    if (web()) {
        // Web input always has "S添付なし.txt" as its attachment and never shows the KWIC panel.
        Text6->setText(kNoAttachment);
        Frame14->hide();
    }
}

// ---- "設定" and "キャンセル" ----------------------------------------------------------------

std::vector<KEISIKI::OptionValue> KEISIKI::values(Valued group) const
{
    // Maps each button to the value the settings file holds for it. The listed order also sets
    // which button selectedKind finds and which button settleChoices offers first.
    switch (group) {
    case Valued::Kind:
        return {{Option1, "3"},   {Option2, "2"}, {Option3, "1"}, {Option22, "4"},
                {Option28, "41"}, {Option4, "5"}, {Option5, "6"}, {Option7, "8"}};
    case Valued::Content: return {{Option8, "1"}, {Option9, "2"}, {Option10, "3"}, {Option11, "4"}};
    case Valued::FigureSize: return {{Option23, "1"}, {Option24, "2"}};
    case Valued::FirstPrinted: return {{Option12, "1"}, {Option13, "2"}, {Option27, "3"}};
    case Valued::Claims: return {{Option14, "1"}, {Option15, "2"}, {Option31, "3"}};
    case Valued::MultiFigures: return {{Option16, "1"}, {Option17, "2"}};
    case Valued::ListKind:
        return {{Option18, "1"}, {Option19, "2"}, {Option20, "3"}, {Option21, "4"}, {Option37, "5"}, {Option38, "6"}};
    case Valued::TocOrder: return {{Option30, "1"}, {Option35, "2"}};
    case Valued::PageLimit: return {{Option25, "1"}, {Option26, "2"}};
    case Valued::Selection: return {{Option32, "1"}, {Option33, "2"}, {Option34, "3"}};
    case Valued::Display: return {{Option6, "1"}, {Option29, "2"}};
    }
    // Reached only for a group value outside the switch.
    return {};
}

// Returns the checked button's value, or empty text when the group has nothing checked.
QString KEISIKI::valueOf(Valued group) const
{
    for (const auto& [option, value] : values(group))
        if (option->isChecked()) return QString::fromLatin1(value);
    return {};
}

// Matches the exact text: " 3" or "03" finds no button.
QRadioButton* KEISIKI::optionFor(Valued group, const QString& value) const
{
    for (const auto& [option, v] : values(group))
        if (value == QLatin1String(v)) return option;
    return nullptr;
}

// Reads every control into one set of choices, which both the check in store() and storeOptions
// use.
OptionChoices KEISIKI::choices() const
{
    OptionChoices c;
    c.header = Text4->text();
    c.kind = valueOf(Valued::Kind);
    c.openAfterCreate = Check4->isChecked();
    c.content = valueOf(Valued::Content);
    c.figureSize = valueOf(Valued::FigureSize);
    c.firstPrinted = valueOf(Valued::FirstPrinted);
    c.claims = valueOf(Valued::Claims);
    // A disabled drawings frame is passed on, so the drawing choices can be treated as not in
    // effect.
    c.drawingsEnabled = Frame6->isEnabled();
    c.multiFigures = valueOf(Valued::MultiFigures);
    c.structChecked = CheckBox1->isChecked();
    c.figureCount = Text3->text();
    c.listKind = valueOf(Valued::ListKind);
    c.tocOrder = valueOf(Valued::TocOrder);
    // 順次 gives 1, 3件ごと gives 3, and 0 when neither is checked.
    c.sortMode = Option39->isChecked() ? 1 : Option40->isChecked() ? 3 : 0;
    c.names = {Text11->text(), Text9->text(), Text7->text(), Text8->text()};
    c.server1 = Check1->isChecked();
    c.server2 = Check2->isChecked();
    c.text13 = Text13->text();
    c.text14 = Text14->text();
    c.keepImages = Check3->isChecked();
    c.pageLimit = valueOf(Valued::PageLimit);
    c.attachFile = Text6->text();
    c.orderText = Combo2->currentText();
    c.printMethodText = Combo3->currentText();
    // Empty text from an unchecked group gives 0.
    c.printSelection = valueOf(Valued::Selection).toInt();
    c.abstractOption = valueOf(Valued::Display).toInt();
    // isHidden reports an explicit hide, so the result does not depend on whether the window
    // itself is on screen.
    c.translationVisible = !CheckBox2->isHidden();
    c.translationChecked = CheckBox2->isChecked();
    return c;
}

// Writes the translation on the clipboard into the source folder, but only while a translation is
// pending and the folder is known.
void KEISIKI::saveTranslation()
{
    auto& s = session().state;
    if (s.TranslationPending == 0 || s.SourceFolder.isEmpty()) return;
    QString error;
    // The result kind decides the message; any error text comes back through error.
    switch (patentweb::SaveTranslation(s.SourceFolder, session().io.clipboard.text(), &error)) {
    case patentweb::TranslationSaved::Written: break;
    case patentweb::TranslationSaved::NotATranslation:
        // Nothing, or the untranslated texts: the file stays.
        session().io.dialogs.inform(kTranslationKept.arg(patentweb::kTranslationFile), s.ProductTitle,
                                    platform::Icon::Exclamation);
        break;
    case patentweb::TranslationSaved::NotWritten:
        session().io.dialogs.inform(
            kTranslationNotWritten.arg(patentweb::kTranslationFile,
                                       platform::joinPath(s.SourceFolder, patentweb::kTranslationFile), error),
            s.ProductTitle, platform::Icon::Exclamation);
        break;
    }
}

// Checks the choices; if they reach a job, it saves the translation and the options and opens the
// next window.
void KEISIKI::store()
{
    // Set only after the check below passes, so a refused choice can be pressed again.
    if (m_stored) return; // pressed once per run
    auto& s = session().state;
    // Nothing is written before this check; a refusal only explains and returns.
    if (!choicesReachAJob(s, choices())) {
        // Said before anything is stored: the user chooses again.
        QString text = !selectedKind() ? kNoKindChosen
                       : s.InputKind == kUsBatchInput
                           ? (Option5->isChecked() ? kUsListRefused : kUsFormatRefused)
                           : kChoiceRefused.arg(choiceName(), jobrunner::InputKindName(s.InputKind));
        session().io.dialogs.inform(text, s.ProductTitle, platform::Icon::Exclamation);
        return;
    }
    m_stored = true;
    // Runs before the options are written and whatever its result, since it shows its own
    // messages.
    saveTranslation();
    setCursor(Qt::WaitCursor);
    // choices() is read again; nothing in between changes a control.
    const StoredOptions stored = storeOptions(s, choices());
    QString error;
    QStringList refused;
    // A failed write gives its error after the standard line. A partial write lists the refused
    // values, one per CRLF line.
    if (!shared::settings::writeOptions(s.ProgramFolder, stored.lines, &error, &refused))
        session().io.dialogs.inform(kSettingsNotWritten + error, s.ProductTitle, platform::Icon::Exclamation);
    // Values the file cannot hold kept their old lines; this run goes on with them in memory.
    else if (!refused.isEmpty())
        session().io.dialogs.inform(refused.join(QStringLiteral("\r\n")), s.ProductTitle, platform::Icon::Exclamation);
    // When the job needs an output name and the user gives none, the program ends instead of
    // opening the next window.
    if (stored.askFileName && !confirmOutputName()) {
        session().io.programEnd.end(QStringLiteral("KEISIKI: no output file name"));
        return;
    }
    // QZAB2 is the next window of the run.
    session().io.windows.load(QStringLiteral("QZAB2"));
}

// Asks for the output name until a name is accepted for writing; cancel or an empty answer returns
// false.
bool KEISIKI::confirmOutputName()
{
    auto& s = session().state;
    auto& dialogs = session().io.dialogs;
    QString name = s.OutputFileName;
    for (;;) {
        const auto answer = dialogs.input(kFileNamePrompt, kFileNameTitle, name);
        if (!answer || answer->isEmpty()) return false;
        // Stored first, so that NamedOutputPath builds the path from this answer.
        s.OutputFileName = *answer;
        // A file of that name that this job did not write is replaced only when the user says so;
        // No comes back to the name.
        if (shared::mayWriteOutput(dialogs, jobrunner::NamedOutputPath(s), s.ProductTitle)) return true;
        // After a No, the dialog opens again with the rejected name filled in.
        name = *answer;
    }
}

// Names the chosen kind for the refusal message. With "ﾌｧｲﾙ作成" the checked list kind is added, for
// example "ﾌｧｲﾙ作成：分野リスト".
QString KEISIKI::choiceName() const
{
    QRadioButton* kind = selectedKind();
    if (!kind) return {};
    QString name = kind->text().trimmed();
    if (kind == Option5)
        for (const auto& [option, value] : values(Valued::ListKind))
            if (option->isChecked()) name += QStringLiteral("：") + option->text().trimmed();
    return name;
}

// "キャンセル" and Esc end the whole program, with a reason that names this window.
void KEISIKI::cancel() { session().io.programEnd.end(QStringLiteral("KEISIKI: キャンセル")); }

} // namespace tovrin::intake::ui
