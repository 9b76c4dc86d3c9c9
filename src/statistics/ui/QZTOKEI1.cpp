/*
 * The statistics menu window offers the applicant, inventor/IPC, claims and keyword analyses, and
 * holds its own result frame for the applicant analysis. The other buttons show their analysis
 * window and hide this one. The applicant button checks the input, hides the menu's controls,
 * counts into m_table through StartApplicantAnalysis, then shows Frame1. Frame1's Run button
 * builds an ApplicantWriteRequest from the frame's boxes and writes through WriteApplicantTable.
 * The box for leaving out unneeded items is copied to PrintSelection before the applicant or
 * keyword analysis starts, and Abort, Cancel and the window's unload each lead to the program's
 * end, guarded so it happens once.
 */
#include "statistics/ui/QZTOKEI1.h"

#include "jobrunner/ui/JobWindowParts.h"
#include "platform/Clock.h"
#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tovrin::statistics::ui {

namespace {

const QString kCaption = QStringLiteral("QZTOKEI1 （Tovrin<Morvel支援ソフト>）");
const QString kTitle = QStringLiteral("　分　析　の　選択");
const QString kApplicantButton = QStringLiteral("１．出願人，発行年別件数　　　");
const QString kInventorButton = QStringLiteral("２．発明者分析，ＩＰＣ分析　　");
const QString kClaimsButton = QStringLiteral("３．(独立)ｸﾚｰﾑ数，頁数など    ");
const QString kKeywordButton = QStringLiteral("４．ワード分析               ");
const QString kWithoutUnneeded = QStringLiteral("不要マークを除いて集計");
const QString kAbort = QStringLiteral("中止");
const QString kHelp = QStringLiteral("Help");
const QString kFrameCaption = QStringLiteral("出願人分析結果まとめ");
const QString kAsMet = QStringLiteral("出てきた順");
const QString kByTotal = QStringLiteral("件数の多い順");
const QString kAllRows = QStringLiteral("全データ");
const QString kTopRows = QStringLiteral("上位");
const QString kRun = QStringLiteral("実　行");
const QString kCancel = QStringLiteral("キャンセル");

const QString kInventorWindow = QStringLiteral("QzTokei3");
const QString kClaimsWindow = QStringLiteral("QZTOKEI2");
const QString kKeywordWindow = QStringLiteral("QzpWebWDbun");

const QStringList kUsageNote = {
    QStringLiteral("■注意．"),
    QStringLiteral(
        "・MorvelのCSVダウンロードを使って統計分析を行います。（ワード分析はHTML形式のダウンロードを使います）"),
    QString(),
    QStringLiteral("■CSVダウンロードの必須データ"),
    QStringLiteral("　①公報番号， ②公開日，登録・公告日，③出願人，特許権者または実用新案権者"),
    QStringLiteral("　④ＩＰＣ（IPC分析の際,必須），⑤発明者または考案者（発明者分析の際,必須）"),
    QStringLiteral(" "),
    QStringLiteral("・統計分析が終わると自動的にEXCELが立ち上がり，表が表示されます。"),
    QStringLiteral(" "),
    QStringLiteral("・分析結果のファイルはCSVデータで出力されます。"),
    QString(),
    QStringLiteral("・分析結果のグラフ作成は，EXCELで表が表示されているとき，以下の操作で行ないます。"),
    QStringLiteral("・縦，横（発行年）の見出しを含めてグラフにしたい範囲をマウスの左を押して選択します。"),
    QStringLiteral("・ツールバーのグラフウィザードボタンをクリックし，必要なグラフを作ります。"),
    QString(),
    QStringLiteral("■ワード分析は，結果を画面表示します。"),
};

// Takes the gothic face through the platform's font substitution, at the given size in points.
QFont gothic(double pt)
{
    QFont f(platform::substituteFont(platform::fonts::kGothic));
    f.setPointSizeF(pt);
    return f;
}

} // namespace

QZTOKEI1::QZTOKEI1(Session& session) : Form(session, kStatisticsMenu)
{
    setWindowTitle(kCaption);
    resize(shared::ui::mmToPx(200), shared::ui::mmToPx(150));
    setFont(gothic(10));

    // The print surface covers the whole window and lies under the controls made after it.
    m_surface = make<jobrunner::ui::PrintSurface>(QStringLiteral("Surface"));
    m_surface->setFont(gothic(9));
    placeMm(m_surface, 0, 0, 200, 150);

    m_label1 = make<QLabel>(QStringLiteral("Label1"), kTitle);
    m_label1->setFont(gothic(14));
    placeMm(m_label1, 10, 4, 80, 10);

    auto button = [this](const QString& name, const QString& caption, double top) {
        auto* b = make<QPushButton>(name, caption);
        placeMm(b, 10, top, 80, 10);
        return b;
    };
    m_command1 = button(QStringLiteral("Command1"), kApplicantButton, 18);
    m_command3 = button(QStringLiteral("Command3"), kInventorButton, 31);
    m_command2 = button(QStringLiteral("Command2"), kClaimsButton, 44);
    m_command6 = button(QStringLiteral("Command6"), kKeywordButton, 57);
    // The inventor and claims buttons start disabled; the keyword button is the default one.
    m_command3->setEnabled(false);
    m_command2->setEnabled(false);
    m_command6->setDefault(true);

    m_checkBox1 = make<QCheckBox>(QStringLiteral("CheckBox1"), kWithoutUnneeded);
    placeMm(m_checkBox1, 12, 71, 78, 7);

    m_command5 = make<QPushButton>(QStringLiteral("Command5"), kAbort);
    placeMm(m_command5, 10, 134, 30, 10);
    m_command4 = make<QPushButton>(QStringLiteral("Command4"), kHelp);
    placeMm(m_command4, 170, 2, 25, 8);

    m_text2 = make<QPlainTextEdit>(QStringLiteral("Text2"));
    m_text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text2->setFont(gothic(9));
    placeMm(m_text2, 95, 12, 100, 132);

    // The result frame of the applicant analysis.
    m_frame1 = make<QGroupBox>(QStringLiteral("Frame1"), kFrameCaption);
    // The frame is sized but not placed here; startApplicantAnalysis moves it to 5 mm, 30 mm when
    // it shows it.
    m_frame1->resize(shared::ui::mmToPx(85), shared::ui::mmToPx(100));
    // Puts a widget made without a parent into the frame, names it and places it in millimetres
    // inside the frame.
    auto inFrame = [this](QWidget* w, const QString& name, double left, double top, double width, double height) {
        w->setParent(m_frame1);
        w->setObjectName(name);
        placeMm(w, left, top, width, height);
    };
    auto caption = [&](const QString& text, double top) {
        auto* l = new QLabel(text, m_frame1);
        l->setTextFormat(Qt::PlainText);
        placeMm(l, 4, top, 77, 5);
    };
    caption(QStringLiteral("表の見出し"), 6);
    m_text3 = shared::ui::makeChild<QLineEdit>(m_frame1, QStringLiteral("Text3"));
    placeMm(m_text3, 4, 11, 77, 7);
    caption(QStringLiteral("ファイル名"), 20);
    m_text5 = shared::ui::makeChild<QLineEdit>(m_frame1, QStringLiteral("Text5"));
    placeMm(m_text5, 4, 25, 77, 7);

    // Each button group makes its own pair exclusive, so order and range are chosen independently.
    auto* orderBox = new QButtonGroup(m_frame1);
    m_option1 = new QRadioButton(kAsMet);
    inFrame(m_option1, QStringLiteral("Option1"), 4, 36, 38, 7);
    m_option2 = new QRadioButton(kByTotal);
    inFrame(m_option2, QStringLiteral("Option2"), 43, 36, 38, 7);
    orderBox->addButton(m_option1);
    orderBox->addButton(m_option2);
    m_option1->setChecked(true);

    auto* rangeBox = new QButtonGroup(m_frame1);
    m_option3 = new QRadioButton(kAllRows);
    inFrame(m_option3, QStringLiteral("Option3"), 4, 47, 38, 7);
    m_option4 = new QRadioButton(kTopRows);
    inFrame(m_option4, QStringLiteral("Option4"), 43, 47, 18, 7);
    rangeBox->addButton(m_option3);
    rangeBox->addButton(m_option4);
    m_option3->setChecked(true);
    // The row-count box starts at 10 and disabled: choosing Option4 enables it and choosing
    // Option3 disables it again.
    m_text4 = shared::ui::makeChild<QLineEdit>(m_frame1, QStringLiteral("Text4"), QStringLiteral("10"));
    placeMm(m_text4, 62, 47, 19, 7);
    m_text4->setEnabled(false);

    m_command7 = new QPushButton(kRun);
    inFrame(m_command7, QStringLiteral("Command7"), 4, 84, 36, 10);
    m_command8 = new QPushButton(kCancel);
    inFrame(m_command8, QStringLiteral("Command8"), 45, 84, 36, 10);
    // The frame stays hidden until an applicant count is ready.
    m_frame1->hide();

    connect(m_command1, &QPushButton::clicked, this, &QZTOKEI1::startApplicantAnalysis);
    connect(m_command3, &QPushButton::clicked, this, [this] { openAnalysis(kInventorWindow); });
    connect(m_command2, &QPushButton::clicked, this, [this] { openAnalysis(kClaimsWindow); });
    connect(m_command6, &QPushButton::clicked, this, [this] {
        // PrintSelection is set from the box as the keyword window opens, so that analysis sees
        // the choice.
        this->session().state.PrintSelection = m_checkBox1->isChecked() ? shared::kSelectNeeded : shared::kSelectAll;
        openAnalysis(kKeywordWindow);
    });
    // Abort unloads this window, and its unloaded handler ends the program.
    connect(m_command5, &QPushButton::clicked, this, [this] { this->session().io.windows.unload(formName()); });
    connect(m_option3, &QRadioButton::clicked, this, [this] { m_text4->setEnabled(false); });
    connect(m_option4, &QRadioButton::clicked, this, [this] { m_text4->setEnabled(true); });
    connect(m_command7, &QPushButton::clicked, this, &QZTOKEI1::writeApplicantTable);
    // Cancel in the frame ends the program directly.
    connect(m_command8, &QPushButton::clicked, this, &QZTOKEI1::endProgram);
}

QZTOKEI1::~QZTOKEI1() = default;

void QZTOKEI1::load()
{
    auto& windows = session().io.windows;
    // With ReopenWordData 1 the keyword window opens instead, and m_neverShown keeps this window
    // from ever showing, since setVisible drops every later show.
    if (session().state.ReopenWordData == 1) {
        // A saved keyword analysis opens straight into the keyword window.
        m_neverShown = true;
        windows.show(kKeywordWindow);
        return;
    }
    windows.show(formName());
    // The note's lines are joined with CR LF, with one more CR LF at the end.
    m_text2->setPlainText(kUsageNote.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    m_text3->setText(session().state.HeaderText);
    // The box leaves out the documents of a batch marked not needed (the keyword analysis honours
    // it); with no document folders, as for a CSV download, nothing can honour it.
    const auto& s = session().state;
    m_checkBox1->setChecked(s.PrintSelection == shared::kSelectNeeded);
    m_checkBox1->setEnabled(s.ItemCount > 0 && !s.ItemFolders.at(1, 1).isEmpty());
    // The windows KEISIKI and QZAB2 are hidden once the menu is up.
    windows.hide(QStringLiteral("KEISIKI"));
    windows.hide(QStringLiteral("QZAB2"));
}

void QZTOKEI1::setVisible(bool visible)
{
    // Only showing is suppressed; hiding still goes through to Form.
    if (visible && m_neverShown) return;
    Form::setVisible(visible);
}

bool QZTOKEI1::queryUnload(bool byUser)
{
    (void)byUser;
    // Unloading is never refused.
    return true;
}

void QZTOKEI1::unloaded() { endProgram(); }

void QZTOKEI1::endProgram()
{
    auto& end = session().io.programEnd;
    // ended() makes the end happen once, even when both Cancel and the unload reach it.
    if (!end.ended()) end.end(kStatisticsMenu);
}

void QZTOKEI1::clearSurface() { m_surface->clear(); }

void QZTOKEI1::print(const QString& line) { m_surface->print(line); }

void QZTOKEI1::beep() { QApplication::beep(); }

QStringList QZTOKEI1::surfaceLines() const { return m_surface->lines(); }

void QZTOKEI1::openAnalysis(const QString& window)
{
    auto& windows = session().io.windows;
    windows.show(window);
    // The analysis window is shown before the menu is hidden.
    windows.hide(formName());
}

void QZTOKEI1::startApplicantAnalysis()
{
    // A batch folder holds no CSV download: the menu stays, for the keyword analysis or the end.
    if (!CheckApplicantInput(session())) return;
    // PrintSelection is set before the count starts, so StartApplicantAnalysis counts with the
    // choice.
    session().state.PrintSelection = m_checkBox1->isChecked() ? shared::kSelectNeeded : shared::kSelectAll;
    for (QWidget* w : std::initializer_list<QWidget*>{m_label1, m_command1, m_command2, m_command3, m_command5,
                                                      m_command6, m_checkBox1})
        w->hide();
    // When the start is not Ready, the menu's controls stay hidden and the frame is not shown.
    if (StartApplicantAnalysis(session(), *this, m_table) != StartOutcome::Ready) return;
    m_text5->setText(ApplicantTableFileName(session().io.clock.today()));
    m_frame1->move(shared::ui::mmToPx(5), shared::ui::mmToPx(30));
    m_frame1->show();
    m_frame1->raise();
}

void QZTOKEI1::writeApplicantTable()
{
    ApplicantWriteRequest request;
    request.heading = m_text3->text();
    request.fileName = m_text5->text();
    request.order = m_option2->isChecked() ? ApplicantOrder::ByTotal : ApplicantOrder::AsMet;
    // The top count is read only when Option4 is chosen; 0 otherwise stands for all rows.
    request.topCount = m_option4->isChecked() ? TopCountFromText(m_text4->text()) : 0;
    // The path written last goes with the request; after each write that is not declined,
    // result.path replaces it.
    request.writtenBefore = m_lastPath;
    const ApplicantWriteResult result = WriteApplicantTable(session(), m_table, request);
    // Kept: the name box stays for another name.
    if (result.declined) {
        // Focus and selection return to the file name so a new one can be typed straight away.
        m_text5->setFocus();
        m_text5->selectAll();
        return;
    }
    m_lastPath = result.path;
}

} // namespace tovrin::statistics::ui
