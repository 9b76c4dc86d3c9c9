/*
 * Builds the abstracts-from-numbers window and runs an AbstractsFromNumbers pass from it. load
 * fills the number box from the clipboard, proposes an output file in the data folder, and copies
 * the server addresses and link flags from the settings file into the session state and the
 * window. runClicked hides the start window and stops its timer, shows the progress label and
 * disables OK. It then runs the pass synchronously with the numbers and the window's choices; the
 * pass's callback updates or hides the label. m_running stays true for the whole pass, and
 * queryUnload returns its negation.
 */
#include "searchweb/ui/QzpWebAb.h"

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "searchweb/AbstractsFromNumbers.h"
#include "shared/SettingsFile.h"
#include "shared/ui/TakenBackBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tovrin::searchweb::ui {

namespace {
const QString kUsage = QStringLiteral(
    "利用可能な番号の例　特開平5-123, 特開10-500234，特開2001-12345 半導体装置 H01L21/00 \r\n"
    "　　　　　　　　　　ＷＯ92/22643，再表92/22643\r\n"
    "　　　　　　　　　　特開49-123,特開4-567,特公62-222　・・・Espacenet,PatentWebへのリンク設定を行う\r\n"
    "　　　　　　　　　　特許公開5-555　実用新案公開平6-666　特許公告7-777　実用新案公告8-888\r\n"
    "　　　　　　　　　　特開５－１２３　◆現状　拒絶確定\r\n");
const QString kListTooLong =
    QStringLiteral("※長すぎるため一部だけ表示し，編集できません。ＯＫでクリップボードの全体を処理します。");

// The face name goes through substituteFont before the size and weight are set.
QFont uiFont(const QString& name, double pt, bool bold = false)
{
    QFont f(platform::substituteFont(name));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}
} // namespace

QzpWebAb::QzpWebAb(Session& session) : Form(session, kAbWindow)
{
    setWindowTitle(kAbWindow);
    resize(shared::ui::mmToPx(200), shared::ui::mmToPx(150));

    auto* label3 = make<QLabel>(QStringLiteral("Label3"), QStringLiteral(" ２．特許番号から抄録の作成"));
    label3->setFont(uiFont(platform::fonts::kGothic, 14.4, true));
    label3->setStyleSheet(QStringLiteral("background: yellow; color: blue; border: 1px solid black;"));
    placeMm(label3, 5, 3, 120, 9);

    auto* label4 = make<QLabel>(QStringLiteral("Label4"), QStringLiteral("処理対象データ"));
    placeMm(label4, 5, 15, 40, 5);
    m_text3 = make<QPlainTextEdit>(QStringLiteral("Text3"));
    m_text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeMm(m_text3, 5, 21, 190, 38);
    m_listNote = make<QLabel>(QStringLiteral("ListNote"));
    m_listNote->setStyleSheet(QStringLiteral("color: red;"));
    placeMm(m_listNote, 30, 15, 165, 5);
    m_listNote->hide();

    auto* label6 = make<QLabel>(QStringLiteral("Label6"), kUsage);
    label6->setFont(uiFont(platform::fonts::kPGothic, 8));
    placeMm(label6, 5, 60, 190, 24);

    auto* label1 = make<QLabel>(QStringLiteral("Label1"), QStringLiteral("抄録ﾌｧｲﾙ"));
    placeMm(label1, 5, 87, 20, 6);
    m_text1 = make<QLineEdit>(QStringLiteral("Text1"));
    placeMm(m_text1, 26, 86, 169, 7);

    auto* frame2 = make<QGroupBox>(QStringLiteral("Frame2"), QStringLiteral("リンク先の設定"));
    placeMm(frame2, 5, 96, 140, 48);
    m_option5 = new QRadioButton(QStringLiteral("社内DB/ Ｉ サーバ"), frame2);
    m_option5->setObjectName(QStringLiteral("Option5"));
    placeMm(m_option5, 4, 7, 45, 6);
    m_label2 = new QLabel(frame2);
    m_label2->setObjectName(QStringLiteral("Label2"));
    placeMm(m_label2, 50, 7, 86, 6);
    m_option6 = new QRadioButton(QStringLiteral("社内ＤＢ/Ｋサーバ"), frame2);
    m_option6->setObjectName(QStringLiteral("Option6"));
    placeMm(m_option6, 4, 15, 45, 6);
    m_label5 = new QLabel(frame2);
    m_label5->setObjectName(QStringLiteral("Label5"));
    placeMm(m_label5, 50, 15, 86, 6);
    auto* group = new QButtonGroup(this);
    group->addButton(m_option5);
    group->addButton(m_option6);
    m_check1 = new QCheckBox(QStringLiteral("現状・生死情報があれば含める"), frame2);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setChecked(true);
    placeMm(m_check1, 4, 25, 100, 6);
    m_check2 = new QCheckBox(QStringLiteral("作成後，表示させる"), frame2);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setChecked(true);
    placeMm(m_check2, 4, 33, 100, 6);

    m_command1 = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("ＯＫ"));
    m_command1->setDefault(true);
    placeMm(m_command1, 150, 105, 40, 12);
    connect(m_command1, &QPushButton::clicked, this, &QzpWebAb::runClicked);
    auto* command2 = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("キャンセル"));
    placeMm(command2, 150, 125, 40, 12);
    connect(command2, &QPushButton::clicked, this, &QzpWebAb::cancelClicked);

    m_text2 = make<QLabel>(QStringLiteral("Text2"), QStringLiteral("進行中"));
    m_text2->setFont(uiFont(platform::fonts::kPGothic, 27.6));
    m_text2->setAutoFillBackground(true);
    m_text2->setStyleSheet(QStringLiteral("background: #FFFFC0;"));
    m_text2->hide();
}

void QzpWebAb::load()
{
    auto& st = session().state;
    // The list is edited in the box and the run reads it back; one too long for the box is
    // shown in part, read only, and the run takes the clipboard whole.
    m_clipboardText = session().io.clipboard.text();
    // m_listWhole records whether the clipboard text fit the box whole and editable; numbersText
    // later picks the box or the stored clipboard copy by it.
    m_listWhole = shared::ui::fillTakenBackBox(m_text3, m_listNote, m_clipboardText, kListTooLong);
    // Default output name: "SA", then today as a six-digit two-digit-year, month, day stamp, then
    // ".htm", in the data folder.
    m_text1->setText(platform::joinPath(
        st.DataFolder,
        QStringLiteral("SA") + session().io.clock.today().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".htm")));
    const auto values = shared::settings::read(st.ProgramFolder);
    // Without a settings file, ReadAbSettings gets an empty line list.
    const AbSettings s = ReadAbSettings(values ? values->lines() : QStringList());
    st.ServerAddress = s.serverAddress;
    st.ServerAddress2 = s.serverAddress2;
    st.PatentWebCgiServer = s.cgiServer;
    m_label2->setText(st.ServerAddress);
    m_label5->setText(st.ServerAddress2);
    // Each character of the flags is one option, and mid gives empty past the end, so a short
    // string leaves that button unchecked. Both buttons sit in an exclusive group, so flags "11"
    // leaves only Option6 checked.
    if (s.flags.mid(0, 1) == QLatin1String("1")) m_option5->setChecked(true);
    if (s.flags.mid(1, 1) == QLatin1String("1")) m_option6->setChecked(true);
}

bool QzpWebAb::queryUnload(bool byUser)
{
    (void)byUser;
    auto& end = session().io.programEnd;
    // The program end is requested under this window's name only if it has not ended already, so a
    // second close asks nothing again.
    if (!end.ended()) end.end(kAbWindow);
    // While runClicked's pass is still going, this returns false.
    return !m_running;
}

QString QzpWebAb::numbersText() const { return m_listWhole ? shared::ui::takenBackText(m_text3) : m_clipboardText; }

void QzpWebAb::cancelClicked() { session().io.programEnd.end(kAbWindow); }

void QzpWebAb::runClicked()
{
    auto& io = session().io;
    io.windows.hide(QStringLiteral("FileSel"));
    raise();
    // The progress label is placed over the middle of the window and raised above the other
    // widgets.
    placeMm(m_text2, 50, 50, 100, 20);
    m_text2->show();
    m_text2->raise();
    // OK is disabled so no second run can start from this window.
    m_command1->setEnabled(false);
    // The start window's guide timer stops for the run.
    if (QObject* fileSel = io.windows.find(QStringLiteral("FileSel")))
        if (auto* timer = fileSel->findChild<QTimer*>(QStringLiteral("Timer1"))) timer->stop();

    // The pass runs inside this call, so m_running is true exactly while it runs.
    m_running = true;
    // Empty progress text hides the label; any other text replaces what it shows.
    AbstractsFromNumbers run(session(), [this](const QString& text) {
        if (text.isEmpty()) m_text2->hide();
        else m_text2->setText(text);
    });
    // The arguments are, in order: the numbers, the output path, the two server choices, the
    // status option and the show-after-creation option.
    run.run({numbersText(), m_text1->text(), m_option5->isChecked(), m_option6->isChecked(), m_check1->isChecked(),
             m_check2->isChecked()});
    m_running = false;
}

} // namespace tovrin::searchweb::ui
