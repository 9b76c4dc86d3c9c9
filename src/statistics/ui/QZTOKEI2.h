#pragma once
#include "jobrunner/ui/JobWindowParts.h"
#include "shared/ui/Form.h"
#include "statistics/ClaimsPagesStats.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tovrin::jobrunner::ui {
class PrintSurface;
class ProgressBox;
} // namespace tovrin::jobrunner::ui

namespace tovrin::statistics::ui {

inline const QString kClaimsStatisticsWindow = QStringLiteral("QZTOKEI2");

// The claims, pages and title statistics: the whole run in the load event; closing ends the program.
class QZTOKEI2 : public shared::ui::Form, public StatisticsView {
    Q_OBJECT
public:
    explicit QZTOKEI2(Session& session);
    ~QZTOKEI2() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    QStringList surfaceLines() const;
    QStringList progressLines() const;

    // StatisticsView
    void clearSurface() override;
    void print(const QString& line = {}) override;
    void showProgress(int done, int total) override;
    bool progressDue() override;
    bool claimPumpDue() override;
    void setFrameVisible(bool visible) override;
    void showEndButton() override;
    void beep() override;

private:
    void endProgram();

    jobrunner::ui::PrintSurface* m_surface = nullptr;
    QGroupBox* m_frame1 = nullptr;
    jobrunner::ui::ProgressBox* m_picture3 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command7 = nullptr;
    QPushButton* m_command2 = nullptr;
    QLineEdit* m_text1 = nullptr;
    bool m_running = false;
    jobrunner::ui::ProgressSlice m_slice;      // when the progress is shown and events run
    jobrunner::ui::ProgressSlice m_claimSlice; // events between claim texts
};

} // namespace tovrin::statistics::ui
