#pragma once
#include "jobrunner/UsJob.h"
#include "shared/ui/Form.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace tovrin::jobrunner::ui {

class DropClockFrame;
class PrintSurface;

// The US job window: does the whole US job in its load event and ends the program.
class QZUS2 : public shared::ui::Form, public UsJobView {
    Q_OBJECT
public:
    explicit QZUS2(Session& session);
    ~QZUS2() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    // The text written on the window's own surface, line by line.
    const QStringList& surfaceLines() const;

    // UsJobView
    void clearSurface() override;
    void writeLine(const QString& text) override;
    void showProgress(const QString& text) override;
    void setFrameVisible(bool visible) override;
    void showEndButton() override;
    void beep() override;

private:
    void abortClicked();
    // Drops the print job under way, so that a stopped job leaves no pages.
    void dropPrint();
    void keepFrameBelowText();
    void endClicked();

    PrintSurface* m_surface = nullptr;
    DropClockFrame* m_frame1 = nullptr;
    QLabel* m_picture3 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command7 = nullptr;
    bool m_running = false;
};

} // namespace tovrin::jobrunner::ui
