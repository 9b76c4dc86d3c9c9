#pragma once
#include "shared/ui/Form.h"
#include "statistics/ApplicantYearStats.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tovrin::jobrunner::ui {
class PrintSurface;
}

namespace tovrin::statistics::ui {

inline const QString kStatisticsMenu = QStringLiteral("QZTOKEI1");

// The statistics menu: a usage note and the four analyses. The applicant analysis runs inside
// this window, in its result frame; closing the window ends the program.
class QZTOKEI1 : public shared::ui::Form, public AnalysisSurface {
    Q_OBJECT
public:
    explicit QZTOKEI1(Session& session);
    ~QZTOKEI1() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;
    // A menu whose load handed over to the keyword window is never shown.
    void setVisible(bool visible) override;

    // AnalysisSurface: the lines printed onto the window.
    void clearSurface() override;
    void print(const QString& line = {}) override;
    void beep() override;
    QStringList surfaceLines() const;

    const ApplicantTable& applicantTable() const { return m_table; }
    // The path of the last table written.
    const QString& lastTablePath() const { return m_lastPath; }

private:
    void startApplicantAnalysis();
    void writeApplicantTable();
    void openAnalysis(const QString& window);
    void endProgram();

    jobrunner::ui::PrintSurface* m_surface = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_command5 = nullptr;
    QPushButton* m_command6 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QPlainTextEdit* m_text2 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QLineEdit* m_text4 = nullptr;
    QLineEdit* m_text5 = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QRadioButton* m_option3 = nullptr;
    QRadioButton* m_option4 = nullptr;
    QPushButton* m_command7 = nullptr;
    QPushButton* m_command8 = nullptr;

    ApplicantTable m_table;
    QString m_lastPath;
    bool m_neverShown = false;
};

} // namespace tovrin::statistics::ui
