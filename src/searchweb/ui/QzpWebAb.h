#pragma once
#include "shared/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tovrin::searchweb::ui {

// The abstracts-from-numbers window: a pasted list of patent numbers becomes one HTML file of
// Morvel document pages and outside links.
class QzpWebAb : public shared::ui::Form {
    Q_OBJECT
public:
    explicit QzpWebAb(Session& session);
    void load() override;
    bool queryUnload(bool byUser) override;
    // The number text the run takes: the box's, or the clipboard's when the box shows a part.
    QString numbersText() const;

private:
    void runClicked();
    void cancelClicked();

    QLabel* m_label2 = nullptr;
    QLabel* m_label5 = nullptr;
    QPlainTextEdit* m_text3 = nullptr;
    QLabel* m_listNote = nullptr; // says why the box is read only
    QString m_clipboardText;      // the text the box was filled from
    bool m_listWhole = true;      // the box holds the list whole and editable
    QLineEdit* m_text1 = nullptr;
    QLabel* m_text2 = nullptr;
    QRadioButton* m_option5 = nullptr;
    QRadioButton* m_option6 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QPushButton* m_command1 = nullptr;
    bool m_running = false;
};

} // namespace tovrin::searchweb::ui
