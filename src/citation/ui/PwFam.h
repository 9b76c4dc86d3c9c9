#pragma once
#include "citation/FamilyRun.h"
#include "shared/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tovrin::shared::ui {
class DriveList;
class FolderList;
class FileList;
} // namespace tovrin::shared::ui

namespace tovrin::citation::ui {

inline const QString kFamilyWindow = QStringLiteral("PwFam");

// The family monitoring window: the four settings (ledger, last month's and this month's data
// files, sender name) with the file-selection frame of the three "参照" buttons, and "Ｏ Ｋ",
// which runs the whole comparison and ends the program. "キャンセル" and closing end it at once.
class PwFam : public shared::ui::Form, public FamilyRunView {
    Q_OBJECT
public:
    explicit PwFam(Session& session);
    ~PwFam() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    // FamilyRunView
    void showProgress(const QString& text) override;
    void hideProgress() override;
    void beep() override;

private:
    void browse(QLineEdit* target, double frameTop);
    void fillTarget();
    void run();
    void endProgram();

    QLineEdit* m_text[4] = {}; // Text1 to Text4
    QLabel* m_label8 = nullptr;
    QPushButton* m_command1 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    shared::ui::DriveList* m_drive1 = nullptr;
    shared::ui::FolderList* m_dir1 = nullptr;
    shared::ui::FileList* m_file1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QLineEdit* m_text5 = nullptr;
    QLineEdit* m_browseTarget = nullptr;
    bool m_running = false;
};

} // namespace tovrin::citation::ui
