#pragma once
#include "shared/ui/Form.h"
#include "statistics/YearTable.h"

class QLineEdit;
class QPushButton;

namespace tovrin::jobrunner::ui {
class PrintSurface;
}

namespace tovrin::statistics::ui {

// The inventor and IPC analysis: the whole job in the load event, over the document folders or
// a text list; every path ends the program.
class QzTokei3 : public shared::ui::Form, public YearAnalysisView {
    Q_OBJECT
public:
    explicit QzTokei3(Session& session);
    ~QzTokei3() override;

    void load() override;
    void unloaded() override;

    QStringList surfaceLines() const;

    // YearAnalysisView
    void clearSurface() override;
    void print(const QString& line = {}) override;
    void beep() override;
    void setWorking(bool on) override;

private:
    jobrunner::ui::PrintSurface* m_surface = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QPushButton* m_command1 = nullptr;
};

} // namespace tovrin::statistics::ui
