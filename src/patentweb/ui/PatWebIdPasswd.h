#pragma once
#include "shared/ui/Form.h"
#include "shared/ui/ScriptControl.h"

#include <QLineEdit>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tovrin::patentweb::ui {

// The password box: every character key builds the password apart from the box, which shows
// one "*" a character. The first key after each login starts a new password; a key outside
// "-" to "z" (backspace, blank, comma, "&", a double-byte character) empties it.
class PasswordBox : public QLineEdit, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    explicit PasswordBox(QWidget* parent = nullptr);
    void typeCharacter(QChar c);
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    void resetKeyCount() { m_keyCount = 0; }
    // `set PatWebIdPasswd.Text2 TEXT` types TEXT key by key.
    bool scriptSet(const QString& value) override;
    QJsonObject scriptDump() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    QString m_password;
    int m_keyCount = 0;
};

// PatWebIdPasswd: the Patent Web login. With a saved ID and a kept password it logs in while it
// loads and goes without being shown; otherwise it asks. "O K" keeps the ID in patweb.txt and
// the password in the secret store (only while `Check1` is ticked), sends the login request,
// leaves the reply (or a failure text) in `PatWebReply` and unloads the window. Closed by the
// user it leaves the closed text there.
class PatWebIdPasswd : public shared::ui::Form {
    Q_OBJECT
public:
    explicit PatWebIdPasswd(Session& session);
    void load() override;
    void unloaded() override;
    void okClicked();

private:
    QLabel* m_label4 = nullptr;
    QLineEdit* m_text1 = nullptr;
    PasswordBox* m_text2 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QPushButton* m_command1 = nullptr;
    bool m_passwordFromFile = false;
    bool m_replied = false;
};

} // namespace tovrin::patentweb::ui
