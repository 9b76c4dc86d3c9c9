#pragma once
#include "browsing/NumberLinks.h"
#include "shared/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tovrin::browsing::ui {

// The hyperlink builder: turns the patent numbers of the clipboard text into links to one
// chosen database and puts the text back on the clipboard. Every way out ends the program.
class HyprLink : public shared::ui::Form {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("HyprLink");
    explicit HyprLink(Session& session);

    void load() override;
    void unloaded() override;
    void okClicked();
    // The text the run takes: the box's, or the clipboard's when the box shows a part.
    QString sourceText() const;

private:
    LinkChoices choices() const;

    QPlainTextEdit* m_text1 = nullptr;
    QLabel* m_textNote = nullptr; // says why the box is read only
    QString m_clipboardText;      // the text the box was filled from
    bool m_textWhole = true;      // the box holds it whole and editable
    QPlainTextEdit* m_text2 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label5 = nullptr;
    QRadioButton* m_option[8] = {};
};

} // namespace tovrin::browsing::ui
