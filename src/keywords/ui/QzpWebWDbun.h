#pragma once
#include "keywords/HitPage.h"
#include "keywords/WindowLayout.h"
#include "platform/EventPump.h"
#include "shared/ui/Form.h"

#include <QLabel>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QTreeWidgetItem;

namespace tovrin::platform::ui {
class WebBrowserView;
}

namespace tovrin::keywords::ui {

class KeywordTree;

// The bar between the keyword tree and the browser; reports press, move and release in twips
// within itself.
class SplitterGrip : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> onPress;
    std::function<void(int)> onMove;
    std::function<void()> onRelease;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_down = false;
};

// The keyword window: word rules and lists, the run, the two keyword trees and the hit page.
class QzpWebWDbun : public shared::ui::Form {
    Q_OBJECT
public:
    static const QString kName;
    explicit QzpWebWDbun(Session& session);
    ~QzpWebWDbun() override;

    void load() override;
    bool queryUnload(bool byUser) override;

    // "処理実行": the run (extraction or reopening, index, save, count order, layout).
    void runAnalysis();
    // The map's view of the trees: tree 1 character order, tree 2 count order; nodes 1..count.
    int nodeCount(int tree) const;
    bool nodeChecked(int tree, int i) const;
    QString nodeText(int tree, int i) const;
    QTreeWidgetItem* node(int tree, int i) const;
    // Builds work.htm for a node or map label and shows it in WB1. False when it was not shown.
    bool showHitPage(const QString& nodeText, const QString& docList, bool fromMap);
    // Moves the split between the panes to x twips (bounded); returns the bounded x.
    int sizeControls(int x);
    const PaneLayout& paneLayout() const { return m_layout; }
    QString slotFilePath() const { return m_slotFilePath; }
    platform::ui::WebBrowserView* browser() const { return m_wb1; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void stepSlot(int delta);
    bool saveSlotFile();
    void readSlotFile(bool clearWhenMissing);
    void toggleOrder();
    void openMap();
    void nodeClicked(int tree, QTreeWidgetItem* item);
    void fillIndexTree();
    void fillCountTree();
    void showAnalysisResult();
    void applyLayout();
    bool pump();
    // True once a time slice since it last was.
    bool sliceDue();
    int windowWidthTw() const;
    int windowHeightTw() const;

    QGroupBox* m_frame1 = nullptr;
    std::array<QCheckBox*, 12> m_checks{};
    QPushButton *m_command1, *m_command2, *m_command3, *m_command4, *m_command5, *m_command6;
    QLabel *m_label1, *m_label2, *m_label3, *m_label4, *m_label5, *m_label6, *m_label7, *m_label8;
    std::array<QPlainTextEdit*, 3> m_text1{};
    std::array<QLabel*, 2> m_lblTitle{};
    QRadioButton *m_option1, *m_option2;
    QProgressBar *m_progress1, *m_progress2;
    KeywordTree *m_tree1, *m_tree2;
    platform::ui::WebBrowserView* m_wb1 = nullptr;
    SplitterGrip* m_imgSplitter = nullptr;
    QFrame* m_picSplitter = nullptr;
    QToolBar* m_toolbar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QString m_slotFilePath;
    PaneLayout m_layout;
    platform::ProgressSlice m_documentSlice; // each document's progress
    platform::ProgressSlice m_slice;         // characters, keywords and tree rows
    bool m_building = false;
    bool m_running = false;
};

} // namespace tovrin::keywords::ui
