/*
 * Asks for the login ID and password, fills them in from the login file or the secret store, and
 * sends the login request. The password box keeps the typed password apart from what it shows.
 * load() either shows a refusal, logs in at once with stored details, or asks, giving the failure
 * reason. okClicked() saves or drops the stored details as the check box says, stores the reply in
 * the session and unloads the window; unloaded() marks a window closed without a request.
 */
#include "patentweb/ui/PatWebIdPasswd.h"

#include "patentweb/PatentWebLogin.h"
#include "platform/EventLog.h"
#include "platform/FontMap.h"
#include "platform/SecretStore.h"
#include "platform/Windows.h"
#include "shared/ServiceHosts.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tovrin::patentweb::ui {

namespace {
const QString kCaption = QStringLiteral("Patent WebのユーザＩＤ，パスワードの入力");
const QString kAskMessage = QStringLiteral("ユーザＩＤとパスワード入力してください。");
const QString kRefusedMessage = QStringLiteral("ユーザＩＤかパスワードが間違っています。再入力してください。");
const QString kMaskedPassword = QStringLiteral("********");

QFont pgothic(double pt, bool bold) { return shared::ui::windowFont(platform::fonts::kPGothic, pt, bold); }

// The secret store when it can keep anything, else null.
platform::SecretStore* secrets(Session& s)
{
    // With no usable store, callers skip reading and writing secrets.
    auto* store = s.io.secrets;
    return store && store->available() ? store : nullptr;
}
} // namespace

PasswordBox::PasswordBox(QWidget* parent) : QLineEdit(parent) {}

void PasswordBox::typeCharacter(QChar c)
{
    ++m_keyCount;
    // The first key after the count is reset empties the password, so typing over a filled-in
    // password replaces it.
    if (m_keyCount <= 1) m_password.clear();
    // Only code points 45 to 122 are kept; any other character empties the password and restarts
    // the count, so Backspace, whose text is a control character, clears it whole.
    if (c.unicode() >= 45 && c.unicode() <= 122) {
        m_password += c;
    } else {
        m_password.clear();
        m_keyCount = 0;
    }
    // The box shows one star per character and then a blank: "ab" shows as "** ".
    setText(QString(m_password.size(), QLatin1Char('*')) + QLatin1Char(' '));
    setCursorPosition(int(text().size()));
}

void PasswordBox::keyPressEvent(QKeyEvent* e)
{
    // Enter is the window's ("O K") and Tab moves on: neither is typed into the password.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab ||
        e->key() == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString t = e->text();
    // Keys without text, and Delete, reach the line edit unchanged and leave the password as it
    // is.
    if (t.isEmpty() || e->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(e); // arrows and the like move the caret only
        return;
    }
    for (const QChar c : t) typeCharacter(c);
}

void PasswordBox::inputMethodEvent(QInputMethodEvent* e)
{
    // A composed (double-byte) character empties the password like any key outside the range.
    for (const QChar c : e->commitString()) typeCharacter(c);
    // The base handler is not called, so committed text reaches the box only through
    // typeCharacter().
    e->accept();
}

bool PasswordBox::scriptSet(const QString& value)
{
    // A script value follows the same key rules as typing.
    for (const QChar c : value) typeCharacter(c);
    return true;
}

// The dump gives the displayed stars, not the password.
QJsonObject PasswordBox::scriptDump() const { return {{QStringLiteral("text"), text()}}; }

PatWebIdPasswd::PatWebIdPasswd(Session& session) : Form(session, shared::kPatentWebLoginWindow)
{
    setWindowTitle(kCaption);
    resize(shared::ui::twips(5736), shared::ui::twips(3612));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF));
    setPalette(pal);

    m_label4 = make<QLabel>(QStringLiteral("Label4"));
    placeTwips(m_label4, 0, 120, 5652, 612);
    m_label4->setAutoFillBackground(true);
    QPalette red = m_label4->palette();
    red.setColor(QPalette::Window, Qt::red);
    red.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::HighlightedText));
    m_label4->setPalette(red);
    m_label4->setFont(pgothic(10.8, true));
    m_label4->setWordWrap(true);
    m_label4->hide();

    auto* label1 = make<QLabel>(QStringLiteral("Label1"), QStringLiteral("ユーザＩＤ"));
    label1->setAlignment(Qt::AlignCenter);
    placeTwips(label1, 180, 756, 1488, 348);
    m_text1 = make<QLineEdit>(QStringLiteral("Text1"));
    placeTwips(m_text1, 1800, 756, 2925, 345);
    auto* label2 = make<QLabel>(QStringLiteral("Label2"), QStringLiteral("パスワード"));
    label2->setAlignment(Qt::AlignCenter);
    placeTwips(label2, 180, 1476, 1452, 288);
    m_text2 = make<PasswordBox>(QStringLiteral("Text2"));
    placeTwips(m_text2, 1800, 1440, 2925, 360);
    m_check1 = make<QCheckBox>(QStringLiteral("Check1"), QStringLiteral("ユーザID，パスワードの保存"));
    placeTwips(m_check1, 360, 2340, 2925, 405);
    m_check1->setChecked(true);
    m_command1 = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("O K"));
    m_command1->setFont(pgothic(12, false));
    m_command1->setDefault(true); // Enter logs in from either box
    placeTwips(m_command1, 3600, 2280, 1365, 585);
    connect(m_command1, &QPushButton::clicked, this, &PatWebIdPasswd::okClicked);
}

void PatWebIdPasswd::load()
{
    auto& s = session().state;
    // After a refusal the boxes keep what was typed, and only the message changes.
    if (IsRefusal(s.PatWebReply)) {
        m_label4->setText(kRefusedMessage);
        m_label4->show();
        return;
    }
    m_text1->clear();
    m_text2->clear();
    m_text2->setPassword({});
    auto saved = ReadLoginFile(s.ProgramFolder);
    // The ID typed earlier in this run comes first: patweb.txt may name another user when the
    // ID was not to be saved.
    if (!s.PatWebUserId.isEmpty() && (!saved || saved->id != s.PatWebUserId))
        saved = SavedLogin{s.PatWebUserId, QString()};
    const QString id = saved ? saved->id : QString();
    std::optional<QString> password;
    // A password in the file comes first; otherwise the secret store is read under the ID, and
    // only when there is an ID.
    if (saved && !saved->password.isEmpty()) {
        password = saved->password;
        // Remembered so that okClicked() rewrites the file without it when saving is turned off.
        m_passwordFromFile = true;
    } else if (auto* store = secrets(session()); store && !id.isEmpty()) {
        password = store->read(SecretKey(id));
    }
    m_text1->setText(id);
    if (!id.isEmpty() && password) {
        // Eight stars whatever the length; the password itself is held apart.
        m_text2->setText(kMaskedPassword);
        m_text2->setPassword(*password);
        // After a failed or abandoned login the window asks, with what it has filled in.
        if (!IsLoginFailure(s.PatWebReply)) {
            m_label4->hide();
            okClicked();
            return;
        }
    }
    // After a failed login the reason stands above the request to enter.
    const QString why = s.PatWebReply == kLoginClosedReply ? QString() : LoginFailureReason(s.PatWebReply);
    m_label4->setText(why.isEmpty() ? kAskMessage : why + QLatin1Char('\n') + kAskMessage);
    m_label4->show();
}

void PatWebIdPasswd::okClicked()
{
    auto& s = session().state;
    auto& io = session().io;
    m_text2->resetKeyCount();
    // Waits with the window disabled while the request blocks; the window is unloaded afterwards
    // rather than enabled again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const QString id = m_text1->text();
    const QString password = m_text2->password();
    s.PatWebUserId = id;
    auto* store = secrets(session());
    if (m_check1->isChecked()) {
        // With the box ticked, the ID goes to the login file and the password to the secret store
        // when there is one.
        WriteLoginFile(s.ProgramFolder, id);
        if (store) store->write(SecretKey(id), password);
    } else {
        // A file that still holds a password in the clear loses it in any case.
        if (m_passwordFromFile) WriteLoginFile(s.ProgramFolder, id);
        if (store) store->remove(SecretKey(id));
    }
    m_passwordFromFile = false;
    // With no script set, kClipScript is used.
    const QString script = s.PatWebLoginScript.isEmpty() ? kClipScript : s.PatWebLoginScript;
    // The password is registered with the log as a secret before the request that is handed the
    // log.
    io.log.addSecret(password);
    s.PatWebReply = RequestLogin(io.http, LoginUrl(shared::patentWebHost(), script, id, password), &io.log);
    QApplication::restoreOverrideCursor();
    // Set before the unload, so that unloaded() keeps this reply instead of marking the login
    // closed.
    m_replied = true;
    io.windows.unload(formName());
}

void PatWebIdPasswd::unloaded()
{
    // A window closed without "O K" records the closed reply, for which load() shows no failure
    // reason.
    if (!m_replied) session().state.PatWebReply = kLoginClosedReply;
}

} // namespace tovrin::patentweb::ui
