#pragma once
#include "citation/CitationRun.h"
#include "shared/PatentWebPage.h"
#include "shared/ui/Form.h"

#include <QRectF>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

namespace tovrin::citation::ui {

// The US citation analysis window: targets from the clipboard or the saved citing page, the
// output choice, and the run on "O K"; the chart output stays on the window for printing.
class PWCit : public shared::ui::Form, public CitationView {
    Q_OBJECT
public:
    explicit PWCit(Session& session);
    ~PWCit() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    // CitationView
    void showFetchProgress(int index, int count, const QString& target) override;
    void hideFetchProgress() override;
    void showReadingProgress(bool on) override;
    void showOwnerProgress() override;
    void hideRunControls() override;
    void login() override;
    void showQuestion(const QString& existing, const QString& fresh, int entryIndex) override;
    void hideQuestion() override;
    void showChart(const std::vector<ChartOp>& ops) override;
    void hideWindow() override;

    CitationRun* run() { return m_run.get(); }
    const std::vector<ChartOp>& chartOps() const { return m_chart; }
    // The chart's view: its sheets stacked in one scrolling page, the first at the foot.
    QScrollArea* chartArea() const { return m_chartArea; }
    // Where an operation stands in the view's page, in pixels (a text: its line's box).
    QRectF chartPlace(const ChartOp& op) const;
    // Request time-out of the fetch (tests shorten it).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void okClicked();
    void check2Clicked();
    void printClicked();
    void timerTick();
    void answer(OwnerMerger::Answer a);
    void endProgram(const QString& why);
    void placeChartArea();

    QLabel* m_label7 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QRadioButton* m_option3 = nullptr;
    QRadioButton* m_option4 = nullptr;
    QGroupBox* m_frame5 = nullptr;
    QPlainTextEdit* m_text6 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPlainTextEdit* m_text4 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command1 = nullptr;
    QLabel* m_label6 = nullptr;
    QTimer* m_timer1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QLabel* m_label5 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text3 = nullptr;

    std::unique_ptr<CitationRun> m_run;
    int m_blinkState = -1;
    int m_targetIndex = 0, m_targetCount = 0;
    QString m_target;
    bool m_running = false;
    int m_timeoutMs = 60000;
    std::vector<ChartOp> m_chart; // what the window shows and prints, drawn anew on each repaint
    QScrollArea* m_chartArea = nullptr;
};

} // namespace tovrin::citation::ui
