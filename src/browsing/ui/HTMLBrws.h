#pragma once
#include "browsing/JoinPages.h"
#include "shared/ui/Form.h"

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tovrin::platform::ui {
class WebBrowserView;
}

namespace tovrin::browsing::ui {

// The page browser: pages through a folder of individual patent files in the embedded browser,
// marks pages as not needed, discards them, opens the memo editor, fetches the drawings and
// joins the pages into one file. Closing it ends the program.
class HTMLBrws : public shared::ui::Form {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("HTMLBrws");
    explicit HTMLBrws(Session& session);

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    // Used by the memo editor.
    const QString& clipTicket() const { return m_clipTicket; }
    QString drawingHost() const;
    // Rebuilds the view file of the current page; true when the page has a drawing tag, with its number.
    bool writeCurrentView(QString* number);
    void navigateToView();
    void storeMemoPlacement();
    QString currentView() const;
    bool busy() const { return m_busy; }

    // The toolbar's keys ("Back", "Next", "Jump", "Stop", "Renewal", "Source", "Bind", "Kaifuku",
    // "Fuyo", "Trash", "ZuRead").
    void buttonClick(const QString& key);
    void showCurrentPage();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Probes the drawing service and logs in when needed; the note to show when the pages go
    // without drawings.
    QString probeAndLogin();
    void setNote(const QString& note);
    bool loginOnce();
    void applyLayout();
    std::vector<QString> pageList();
    QString currentPagePath();
    void back();
    void next();
    void jump();
    void memoKey();
    void bindKey();
    void joinClicked();
    void setMark(bool on);
    void trash();
    void fetchAll();
    void fitNote();

    QWidget* m_toolbar = nullptr;
    QLineEdit* m_text1 = nullptr; // URL box
    QLineEdit* m_text2 = nullptr; // position counter
    QLabel* m_label1 = nullptr;
    QLabel* m_label4 = nullptr; // drawing-service note
    QCheckBox* m_check1 = nullptr;
    platform::ui::WebBrowserView* m_wb1 = nullptr;
    QLineEdit* m_text3 = nullptr; // bulk download progress
    QPushButton* m_command5 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QLineEdit* m_text4 = nullptr;
    QLineEdit* m_text5 = nullptr;
    QRadioButton* m_option[7] = {};
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command4 = nullptr;

    QString m_clipTicket;
    bool m_busy = false;
    bool m_settingUp = false;  // probing the drawing service or logging in
    bool m_fetchOnShow = true; // false when the drawing service gave no reply or no login
    bool m_stopRequested = false;
};

} // namespace tovrin::browsing::ui
