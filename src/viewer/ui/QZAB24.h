#pragma once
#include <QSet>
#include "shared/ui/Form.h"
#include "shared/ui/ScriptControl.h"
#include "viewer/ViewerLoop.h"

#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tovrin::viewer::ui {

// The window's own surface, where the start summary is printed before the first document.
class FormSurface : public QWidget, public shared::ui::ScriptControl {
public:
    using QWidget::QWidget;
    void printLine(const QString& text, const QString& fontName, double size);
    void clear();
    QStringList lines() const;
    bool scriptSet(const QString&) override { return false; }
    QJsonObject scriptDump() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Line {
        QString text;
        QString font;
        double size;
    };
    std::vector<Line> m_lines;
};

// The abstract viewer: pages through the sorted documents, shows their heading lines and
// texts, keeps the not-needed marks and bookmarks, deletes the unneeded documents and ends.
class QZAB24 : public shared::ui::Form, private ViewerDisplay {
    Q_OBJECT
public:
    explicit QZAB24(Session& session);
    ~QZAB24() override;

    void load() override;
    bool queryUnload(bool byUser) override;
    void unloaded() override;

    ViewerLoop& loop() { return *m_loop; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterPressed() override;

private:
    // ViewerDisplay
    void printLine(const QString& text, const QString& fontName, double size) override;
    void clearPrinted() override;
    void setCaption(const QString& caption) override;
    void setFormatText(const QString& text) override;
    void selectViewOption(int viewMode) override;
    double innerWidthMm() const override;
    void showDocument(const ViewerDocument& document, const QString& text) override;
    void showMarks(bool notNeeded, BookmarkState bookmark) override;
    void beep() override;
    void unloadWindow() override;
    void resetScrollBars() override;
    void showDrawing(const ViewerDocument& document) override;
    bool restoreZoom() override;
    void showPrintProgress(const QString& text) override;
    void hidePrintProgress() override;
    void stopClicked();
    void attachViewClicked();
    void analysisClicked();
    void helpClicked();
    void serverClicked();

    void placeImage();
    void drawingEndPart(bool ofDisplay, int figureIndex, int count);
    void zoom();
    void scrolled(QScrollBar* bar, int value);
    void buildPanel();
    void applyLayout();
    void applyNeedLook(bool notNeeded);
    void applyBookmarkLook(bool set);
    void needClicked(bool checked);
    void bookmarkClicked(bool checked);
    // Whether a mark's failure is to be said: a linked folder's refusal once per folder.
    bool sayMarkRefusal(const QString& error);
    void endClicked();
    void jumpClicked();
    void optionClicked(int option);
    void showHelp(QWidget* control);

    std::unique_ptr<ViewerLoop> m_loop;
    FormSurface* m_surface = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QFrame* m_picture2 = nullptr;
    QLabel* m_image1 = nullptr;
    QScrollBar* m_vScroll1 = nullptr;
    QScrollBar* m_hScroll1 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QSet<QString> m_linkedFoldersTold; // linked document folders whose marks were refused aloud
    QPushButton* m_help = nullptr;
    QPushButton* m_server = nullptr;
    QFrame* m_frame1 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QRadioButton* m_option[3] = {};
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command13 = nullptr;
    QPushButton* m_command16 = nullptr;
    QFrame* m_frame3 = nullptr;
    QPushButton* m_command10 = nullptr;
    QPlainTextEdit* m_text4 = nullptr;
    QLabel* m_text2 = nullptr;
    QLabel* m_picture4 = nullptr;

    // The drawing in Picture2, in mm; the picture stretches to it.
    QRectF m_imageMm;
    bool m_loadFailed = false;
    std::optional<double> m_lastZoomX2;
    struct SavedBars {
        ScrollSettings v, h;
    };
    std::optional<SavedBars> m_savedScroll;
    bool m_settingBars = false;

public:
    // The drawing's place and size in Picture2 in mm (what a user sees).
    QRectF imageRectMm() const { return m_imageMm; }
    bool imageShown() const;
    QString drawingCounterText() const;
    // The mouse on the drawing, in mm relative to it.
    void dragOnDrawing(QPointF fromMm, QPointF toMm);
};

} // namespace tovrin::viewer::ui
