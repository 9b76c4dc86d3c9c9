#pragma once
#include "shared/ui/Form.h"
#include "shared/ui/ScriptControl.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tovrin::platform {
class BrowserView;
}

namespace tovrin::shared::ui {
class DriveList;
class FolderList;
class FileList;
class ClickLabel;
class ClickTextBox;
} // namespace tovrin::shared::ui

namespace tovrin::intake::ui {

using shared::ui::ClickLabel;
using shared::ui::ClickTextBox;
using shared::ui::DriveList;
using shared::ui::FileList;
using shared::ui::FolderList;

// The guide panel's browser control `WB1`: a frame around the browser view that scripts can
// read (the page it was sent to).
class GuideBrowser : public QWidget, public shared::ui::ScriptControl {
    Q_OBJECT
public:
    // The browser view is made when it is first asked for: starting the embedded browser takes
    // most of a second, and the start window is shown without waiting for it.
    using MakeView = std::function<std::pair<platform::BrowserView*, QWidget*>()>;
    GuideBrowser(MakeView makeView, QWidget* parent);
    platform::BrowserView& view();
    bool scriptSet(const QString&) override { return false; }
    QJsonObject scriptDump() const override;

private:
    MakeView m_makeView;
    platform::BrowserView* m_view = nullptr;
};

// The start window: start-up, input choice (drive, folder and file lists, "ＯＫ"), the
// clipboard intake "CB/OK" with the work-selection screen `Frame2`, the on-line guide panel
// and the small tools.
class FileSel : public shared::ui::Form {
    Q_OBJECT
public:
    explicit FileSel(Session& session);
    ~FileSel() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    // Guide panel state, for tests.
    bool guideStarted() const { return m_guideStarted; }
    QString guideKey() const { return m_guideKey; }
    QString guideBaseUrl() const { return m_guideBaseUrl; }
    QTimer* guideTimer() const { return m_timer; }

    // The drive change handling (the drive list's choice).
    void driveChange(const QString& root);

protected:
    bool event(QEvent* e) override;

private:
    void buildControls();
    void folderChange(const QString& path);
    void fileTypeChosen(int index);
    void fileClicked(const QString& name);
    void okClicked();
    void cancelClicked();
    bool mayClose() const;
    void clipboardIntake();
    void showWorkSelection();
    void endProgram(const QString& reason);

    // Guide panel.
    void timerTick();
    void guideStep();
    void requestGuide();
    void guideButton(const QString& key);
    void showStoredGuide();
    void cancelGuideTransfer();
    void animate();

    // Small tools.
    void renamePrintName();
    void versionNotes();
    void versionExplanation();
    void toggleUserHelp();
    void aboutBox();

    shared::SharedState& st();

    // Controls, by their names.
    ClickLabel* m_label3 = nullptr;    // title
    ClickLabel* m_label10 = nullptr;   // print-name strip
    ClickTextBox* m_text4 = nullptr;   // version box
    ClickTextBox* m_text5 = nullptr;   // user-help box
    QLabel* m_label8 = nullptr;        // user-help heading
    QPlainTextEdit* m_text3 = nullptr; // user-help text
    DriveList* m_drive1 = nullptr;
    FolderList* m_dir1 = nullptr;
    FileList* m_file1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLabel* m_label4 = nullptr;
    QLineEdit* m_text6 = nullptr;
    QPushButton* m_command1 = nullptr; // ＯＫ
    QPushButton* m_command2 = nullptr; // キャンセル
    QPushButton* m_command6 = nullptr; // CB/OK
    QPlainTextEdit* m_text2 = nullptr; // guide notice
    GuideBrowser* m_wb1 = nullptr;
    QLabel* m_images[6] = {};
    QGroupBox* m_frame2 = nullptr;
    QPushButton* m_command12 = nullptr;
    QTimer* m_timer = nullptr; // Timer1

    // Guide panel state.
    bool m_guideTickStarted = false;
    bool m_guideStarted = false;
    bool m_guidePending = false; // a page is waiting to be shown (since m_guideClock started)
    QElapsedTimer m_guideClock;
    QString m_guideText;
    bool m_guideDropNoted = false; // a page without a guide anchor was noted in the event log
    QString m_guideKey;
    QString m_guideBaseUrl;
    bool m_inRequest = false;
    bool m_guideCancelled = false;
    QString m_helpText;
};

} // namespace tovrin::intake::ui
