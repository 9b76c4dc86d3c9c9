#pragma once
#include "keywords/MapGeometry.h"
#include "shared/ui/Form.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPointF>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRubberBand;

namespace tovrin::keywords::ui {

class QzpWebWDbun;

// The window's drawing surface: keeps what is drawn across repaints, beneath the labels.
class MapSurface : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QPointF from, to; // twips
        int width = 1;
        QColor color;
    };
    explicit MapSurface(QWidget* parent);
    void clear();
    void drawLine(QPointF fromTw, QPointF toTw, int width, const QColor& color);
    // Lines drawn since the last clear, in order.
    const std::vector<Line>& lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void cover(const QRect& box);

    QImage m_image;
    std::vector<Line> m_lines;
};

// The keyword map: checked keywords on an ellipse joined by lines that grow with the
// documents they share, or the first hundred keywords in rows.
class QzpWebView : public shared::ui::Form {
    Q_OBJECT
public:
    static const QString kName;
    explicit QzpWebView(Session& session);
    ~QzpWebView() override;

    void load() override;
    bool queryUnload(bool byUser) override;

    // "再描画".
    void drawKeywordMap();
    // "<" (0.81 on the scale), ">" (1.21), "<<" (threshold 1.21), ">>" (threshold 0.81).
    void scaleMapLines(bool threshold, double factor);
    // Left press on label i (picking up), its drop at X, Y twips on the surface, right press.
    void pickUp(int label, double grabX, Qt::KeyboardModifiers modifiers);
    void drop(double x, double y);
    void labelHitPage(int label);

    // Window state, for the keyword window and tests.
    double lineThreshold() const { return m_lineThreshold; }
    int redrawMode() const { return m_redrawMode; }
    int mapKeywordCount() const { return int(m_entries.size()); }
    int labelsUsed() const { return m_labelsUsed; }
    int pairMax() const { return m_pairRange.strongest; } // the strongest pair drawn
    int pairLimit() const { return m_pairLimit; }
    int pullMode() const { return m_pullMode; }
    QLabel* label(int i) const;
    QPointF labelPos(int i) const; // twips, top-left
    const MapSurface* surface() const { return m_surface; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Entry {
        QString caption;
        int number = 0;
    };
    QzpWebWDbun* keywordWindow() const;
    void showScales();
    void placeLabel(int i, QPointF tw, const QString& caption);
    QPointF anchor(int i) const;
    void drawListLayout();
    void drawCircle();
    // "Lines n / m": the pairs drawn of the pairs that share documents.
    void showPairCount(int drawn);
    int pairsSharing() const;
    bool shownPair(int pairIndex) const;
    int pairIndex(int a, int b) const;
    int windowWidthTw() const { return width() * 15; }
    int windowHeightTw() const { return height() * 15; }

    MapSurface* m_surface = nullptr;
    QPushButton *m_command1, *m_command2, *m_command3, *m_command4, *m_command5, *m_command6;
    QLineEdit *m_text1, *m_text2;
    std::vector<QLabel*> m_labels; // 0..296
    std::vector<QPointF> m_pos;    // twips, per label
    QRubberBand* m_outline = nullptr;

    double m_lineThreshold = 0;
    int m_redrawMode = 0;
    std::vector<Entry> m_entries;
    std::vector<int> m_pairCounts;
    std::vector<bool> m_pairShown; // the pairs the map draws
    int m_pairLimit = 0;           // how many it draws at most; 0 until the first circle draw
    QLabel* m_pairsLabel = nullptr;
    std::vector<QString> m_countedLists; // the document lists m_pairCounts was counted from
    ShownRange m_pairRange;              // of the pairs drawn
    int m_labelsUsed = 0;
    int m_lastWidth = 1;
    bool m_drawing = false;
    QSize m_drawnSize;

    int m_dragLabel = 0;
    double m_dragAnchorX = 0, m_dragAnchorY = 0, m_grabX = 0;
    int m_pullMode = 0;
    bool m_pressed = false;
};

} // namespace tovrin::keywords::ui
