#pragma once
#include "patentweb/ClaimsDownload.h"
#include "patentweb/TranslationHandOff.h"

#include <QObject>

class QGroupBox;
class QLabel;
class QPushButton;

namespace tovrin::shared::ui {
class Form;
class DriveList;
class FolderList;
class FileList;
} // namespace tovrin::shared::ui

namespace tovrin::intake::ui {

// The options window's Patent Web tools: the claims download ("データ読込"), the translation
// hand-off ("翻訳実施" with its progress frame and "中止") and the translator location panel
// ("ｿﾌﾄ場所"). The window makes its buttons; the tools make their frames and run the handlers.
class PatentWebTools : public QObject, private patentweb::ClaimsDownloadView, private patentweb::HandOffView {
    Q_OBJECT
public:
    PatentWebTools(shared::ui::Form& window, QPushButton* claimsButton, QPushButton* handOffButton,
                   QPushButton* locationButton);

    void downloadClaims();
    void handOff();
    // The translator location panel.
    void openLocationPanel();
    void chooseTranslator();
    void cancelLocation();

private:
    // ClaimsDownloadView
    void showRunLook() override;
    void showProgress(const QString& caption, const QColor& colour) override;
    void showFinal(const QString& caption) override;
    void beep() override;
    // HandOffView
    void showProgress(const QString& text) override;
    void hideProgress() override;

    shared::ui::Form& m_window;
    QPushButton* m_claims;
    QPushButton* m_handOff;
    QPushButton* m_location;
    QGroupBox* Frame18;
    QLabel* Text18;
    QPushButton* Command11;
    patentweb::TranslationHandOff* m_running = nullptr;

    QGroupBox* Frame17;
    QLabel *Label3, *Label6;
    shared::ui::DriveList* Drive1;
    shared::ui::FolderList* Dir1;
    shared::ui::FileList* File3;
    QPushButton *Command6, *Command7;
    QString m_pathAtOpening;
};

} // namespace tovrin::intake::ui
