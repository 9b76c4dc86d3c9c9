#pragma once
#include "shared/ui/ScriptControl.h"

#include <QLineEdit>
#include <QListWidget>

namespace tovrin::intake::ui {

// A text box with click and double-click events (the attachment box, the Word-version box).
// A double click is a click first, then the double click, as a user's mouse gives them.
class OptionTextBox : public QLineEdit, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    bool scriptSet(const QString& value) override;
    bool scriptClick(const QString& kind) override;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A file list: the files of a folder that match a pattern, without regard to case. A click
// and a selection moved by the keyboard both say which file is selected.
class AttachFileList : public QListWidget, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    explicit AttachFileList(QWidget* parent = nullptr);
    void setFolder(const QString& folder, const QString& pattern);
    QString folder() const { return m_folder; }
    bool scriptSet(const QString& value) override;
    bool scriptClick(const QString& kind) override;
    QJsonObject scriptDump() const override;

signals:
    void fileClicked(const QString& name);
    // A file was selected, by a click or by the keyboard.
    void fileSelected(const QString& name);

private:
    QString m_folder;
};

} // namespace tovrin::intake::ui
