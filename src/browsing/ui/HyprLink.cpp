/*
 * Builds the hyperlink window and runs it once. On load the clipboard text fills the editable box,
 * or a read-only part of it when too long. The server addresses and the last chosen link type come
 * from the settings file, and each server option is enabled only when its address is long enough.
 * OK gathers the seven radio choices, saves them as one settings line, passes the text and
 * addresses to BuildNumberLinks, and on success replaces the clipboard with the linked text. Past
 * the type check, OK ends the program whatever the outcome, and so do Cancel and closing the
 * window.
 */
#include "browsing/ui/HyprLink.h"

#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/EventLog.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/SettingsFile.h"
#include "shared/ui/TakenBackBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tovrin::browsing::ui {

namespace {
const QString kCaption = QStringLiteral("特許番号ハイパーリンク設定");
const QString kDone = QStringLiteral("\r\n　*** ハイパーリンク設定完了 ***　\r\n\r\n");
const QString kNotLinkable = QStringLiteral("失敗・・・ハイパーリンク設定できるデータではありません");
const QString kNotInDatabase = QStringLiteral("失敗・・・指定したデータベースには，この特許はありません");
// The same three keys name the server lines that load reads back from the settings file.
const QString kServer1Key = shared::settings::optionKey(shared::settings::Option::Address1);
const QString kServer2Key = shared::settings::optionKey(shared::settings::Option::Address2);
const QString kCgiKey = shared::settings::optionKey(shared::settings::Option::CgiServer);
// Shown in m_textNote when fillTakenBackBox could only put part of the clipboard text in the box.
const QString kTextTooLong =
    QStringLiteral("※長すぎるため一部だけ表示し，編集できません。ＯＫでクリップボードの全体を変換します。");
const QString kChooseType = QStringLiteral("タイプの選定で「アンカー付き」か「URLのみ」を選んでください。");

// Guide for the read-only bottom box. It lists the number forms the builder accepts and warns that
// anything copied besides numbers stays in the output.
QString guideText()
{
    return QStringLiteral("\r\n") +
           QStringLiteral(
               "有効ﾃﾞｰﾀの例　US5123123，EP0512345，WO9801234, 特開平4-550123, 特開10-234，特開2001-12345\r\n") +
           QStringLiteral(
               "　データベースの収録範囲は利用者が判断してください。(例；日本特許はUSPTOには収録されていません)\r\n") +
           QStringLiteral("処理が終わるとクリップボードにハイパーリンクを設定したデータができています。\r\n") +
           QStringLiteral("【注意】番号以外をコピーに含めると，変換後のデータにそれが含まれます。");
}
} // namespace

// Everything is placed in twips through placeTwips. m_option is filled at indices 1 to 7 so it
// matches the Option names, and index 0 stays null.
HyprLink::HyprLink(Session& session) : Form(session, kName)
{
    setWindowTitle(kCaption);
    resize(shared::ui::twips(10200), shared::ui::twips(8400));
    auto* title = make<QLabel>(QStringLiteral("Label7"), QStringLiteral("　１．特許番号へのハイパーリンク設定　"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    placeTwips(title, 240, 120, 6000, 300);
    placeTwips(make<QLabel>(QStringLiteral("Label6"), QStringLiteral("入力された特許番号")), 240, 480, 3000, 300);
    m_textNote = make<QLabel>(QStringLiteral("TextNote"));
    m_textNote->setStyleSheet(QStringLiteral("color: red;"));
    placeTwips(m_textNote, 2100, 480, 7740, 300);
    m_textNote->hide();
    m_text1 = make<QPlainTextEdit>(QStringLiteral("Text1"));
    placeTwips(m_text1, 240, 780, 9600, 1800);

    auto* frame1 = make<QGroupBox>(QStringLiteral("Frame1"), QStringLiteral("タイプの選定"));
    placeTwips(frame1, 240, 2700, 9600, 1100);
    auto* frame2 = make<QGroupBox>(QStringLiteral("Frame2"), QStringLiteral("リンク先の設定"));
    placeTwips(frame2, 240, 3900, 9600, 2300);
    // One row per radio button in creation order: its frame, caption and top in twips inside that
    // frame. Row k-1 becomes Option k.
    const struct {
        QGroupBox* frame;
        const char16_t* caption;
        int top;
    } defs[] = {{frame1, u"アンカー付き", 300},
                {frame1, u"URLのみ", 660},
                {frame2, u"TEXT形式/USPTO or Espacenet", 300},
                {frame2, u"Espacenet（PDF形式）", 660},
                {frame2, u"社内DB/ Ｉ サーバ", 1020},
                {frame2, u"社内ＤＢ/Ｋサーバ", 1380},
                {frame2, u"MicroPatent社/Patent Web", 1740}};
    auto* g1 = new QButtonGroup(this);
    auto* g2 = new QButtonGroup(this);
    for (int k = 1; k <= 7; ++k) {
        const auto& d = defs[k - 1];
        auto* o = new QRadioButton(QString::fromUtf16(d.caption), d.frame);
        o->setObjectName(QStringLiteral("Option%1").arg(k));
        placeTwips(o, 200, d.top, 3800, 330);
        (k <= 2 ? g1 : g2)->addButton(o);
        m_option[k] = o;
    }
    auto* label4 = new QLabel(QStringLiteral("例　<A HREF=\"http://・・・\">特開平5-123・・・</A>"), frame1);
    label4->setObjectName(QStringLiteral("Label4"));
    // Plain text format so the sample anchor tag is shown as text rather than read as rich text.
    label4->setTextFormat(Qt::PlainText);
    placeTwips(label4, 4200, 300, 5200, 330);
    auto* label1 = new QLabel(QStringLiteral("例　http://・・・.html"), frame1);
    label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(label1, 4200, 660, 5200, 330);
    // m_label2 and m_label5 sit level with options 5 and 6 (tops 1020 and 1380). Load fills them
    // with the two server addresses.
    m_label2 = new QLabel(frame2);
    m_label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(m_label2, 4200, 1020, 5200, 330);
    m_label5 = new QLabel(frame2);
    m_label5->setObjectName(QStringLiteral("Label5"));
    placeTwips(m_label5, 4200, 1380, 5200, 330);
    // Level with option 7 (top 1740); load shows the CGI server here and makes it read only.
    m_text3 = shared::ui::makeChild<QLineEdit>(frame2, QStringLiteral("Text3"));
    m_text3->setFrame(false);
    m_text3->setStyleSheet(QStringLiteral("background:#c0c0c0"));
    placeTwips(m_text3, 4200, 1740, 5200, 330);

    auto* ok = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("ＯＫ"));
    placeTwips(ok, 2400, 6360, 1800, 500);
    auto* cancel = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("キャンセル"));
    placeTwips(cancel, 5400, 6360, 1800, 500);
    connect(ok, &QPushButton::clicked, this, &HyprLink::okClicked);
    // Cancel needs no confirmation: it ends the program at once, leaving the clipboard as it was.
    connect(cancel, &QPushButton::clicked, this,
            [this] { this->session().io.programEnd.end(QStringLiteral("hyperlink builder cancelled")); });
    m_text2 = make<QPlainTextEdit>(QStringLiteral("Text2"));
    m_text2->setReadOnly(true);
    m_text2->setFrameShape(QFrame::NoFrame);
    m_text2->setStyleSheet(QStringLiteral("background:#c0c0c0"));
    placeTwips(m_text2, 240, 6960, 9600, 1300);
}

void HyprLink::load()
{
    auto& s = session().state;
    auto& io = session().io;
    io.windows.show(kName);
    io.windows.hide(QStringLiteral("FileSel"));
    // The clipboard text is kept twice. The session copy is what the run rewrites, and
    // m_clipboardText is what sourceText returns when the box holds only a part.
    s.LinkSourceText = m_clipboardText = io.clipboard.text();
    // The text is edited in the box and the run reads it back; one too long for the box is shown
    // in part, read only, and the run takes the clipboard whole.
    m_textWhole = shared::ui::fillTakenBackBox(m_text1, m_textNote, s.LinkSourceText, kTextTooLong);
    m_text2->setPlainText(guideText());

    // Each value from the last line of its key, as every reader of the file takes it.
    const auto settings = shared::settings::read(s.ProgramFolder);
    // Without a settings file the session keeps the addresses it already had, and the link-type
    // setting stays an empty string.
    if (settings) {
        if (auto v = settings->value(kServer1Key)) s.ServerAddress = *v;
        if (auto v = settings->value(kServer2Key)) s.ServerAddress2 = *v;
        if (auto v = settings->value(kCgiKey)) s.PatentWebCgiServer = *v;
    }
    const QString setting = settings ? HyperLinkSettingFrom(settings->lines()) : QString();

    // An address shorter than ten characters, an empty one included, leaves its option disabled
    // while its label still shows that text.
    m_option[5]->setEnabled(s.ServerAddress.size() >= 10);
    m_option[6]->setEnabled(s.ServerAddress2.size() >= 10);
    m_option[7]->setEnabled(s.PatentWebCgiServer.size() >= 10);
    m_label2->setText(s.ServerAddress);
    m_label5->setText(s.ServerAddress2);
    m_text3->setText(s.PatentWebCgiServer);
    m_text3->setReadOnly(true);

    // Only the options the saved value turns on are checked. Checking a button in an exclusive
    // group unchecks the other buttons of that group, so if two in one group were on, the later
    // index would remain.
    const LinkChoices c = ChoicesFromValue(setting);
    for (int k = 1; k <= 7; ++k)
        if (c[size_t(k)]) m_option[k]->setChecked(true);
}

// takenBackText gives the box with \n line ends, which are turned back into \r\n; for example
// "US5123123\nEP0512345" becomes "US5123123\r\nEP0512345".
QString HyprLink::sourceText() const
{
    if (!m_textWhole) return m_clipboardText;
    QString text = shared::ui::takenBackText(m_text1);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

LinkChoices HyprLink::choices() const
{
    // Value-initialised, so index 0 stays false; indices 1 to 7 mirror the radio buttons.
    LinkChoices c{};
    for (int k = 1; k <= 7; ++k) c[size_t(k)] = m_option[k]->isChecked();
    return c;
}

void HyprLink::okClicked()
{
    auto& s = session().state;
    auto& io = session().io;
    const LinkChoices c = choices();
    // Without an output type there is nothing to build: the text and the clipboard stay as they are.
    if (!HasOutputChoice(c)) {
        io.dialogs.inform(kChooseType, s.ProductTitle);
        return;
    }
    // The text is taken only after the type check, so a refused OK leaves the session text as load
    // set it.
    s.LinkSourceText = sourceText();
    // Without a settings file the choice is kept in a new one holding only its line. A choice the
    // file does not take is this run's only, as ever unsaid; the event log records it.
    const auto rewrite = shared::settings::rewriteLine(s.ProgramFolder, kHyperLinkKey, HyperLinkValue(c), true);
    // The log entry joins the key and the value, so the lost choice can be seen there.
    if (!shared::settings::saved(rewrite))
        io.log.write({{QStringLiteral("settings-not-saved"), kHyperLinkKey + HyperLinkValue(c)}});

    // The addresses are passed in the order of options 5, 6 and 7.
    const LinkRun run =
        BuildNumberLinks(s.LinkSourceText, c, {s.ServerAddress, s.ServerAddress2, s.PatentWebCgiServer});
    // On Done the session text and the cleared clipboard both take the linked text before the
    // program ends.
    if (run.status == LinkStatus::Done) {
        s.LinkSourceText = run.text;
        io.clipboard.clear();
        io.clipboard.setText(run.text);
        io.dialogs.inform(kDone, s.ProductTitle);
        io.programEnd.end(QStringLiteral("hyperlinks set"));
        return;
    }
    // NotInDatabase has its own note; every other status that is not Done gets the not-linkable
    // note, and the clipboard keeps its text.
    io.dialogs.inform(run.status == LinkStatus::NotInDatabase ? kNotInDatabase : kNotLinkable, s.ProductTitle);
    io.programEnd.end(QStringLiteral("hyperlinks not set"));
}

// By the time the window closes after OK or Cancel, the program has already ended. The ended()
// check keeps end from being called a second time.
void HyprLink::unloaded()
{
    if (!session().io.programEnd.ended()) session().io.programEnd.end(QStringLiteral("hyperlink builder closed"));
}

} // namespace tovrin::browsing::ui
