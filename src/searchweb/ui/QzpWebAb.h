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

private:
    void runClicked();
    void cancelClicked();

    QLabel* m_label2 = nullptr;
    QLabel* m_label5 = nullptr;
    QPlainTextEdit* m_text3 = nullptr;
    QString m_clipboardText; // the text the box was filled from
    QString m_shownPart;     // the box's text when it shows a part of it, else empty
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
