/*
 * Draws the keyword map: MapSurface keeps a white image that lines are painted on, and QzpWebView
 * places keyword labels over it. drawKeywordMap takes the keywords ticked in the keyword window
 * (with none ticked, those of the strongest pairs), spreads them on an ellipse and joins each
 * shown pair with a line whose width comes from its count; with no keywords it lays out a list
 * with lines from label 1. Positions are in twips, 15 to a pixel. The scale buttons set
 * m_redrawMode and click redraw, which then keeps label places and skips the confirmation.
 */
#include "keywords/ui/QzpWebView.h"

#include "keywords/KeywordIndex.h"
#include "keywords/MapGeometry.h"
#include "keywords/ui/QzpWebWDbun.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FontMap.h"
#include "platform/Windows.h"
#include "shared/NumberText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRubberBand>
#include <QScreen>

namespace tovrin::keywords::ui {

const QString QzpWebView::kName = QStringLiteral("QzpWebView");

namespace {
const QString kRedrawQuestion = QStringLiteral("マップを閉じて，再描画しますか？");
const QString kStopQuestion = QStringLiteral("マップを停止しますか？");
const QString kPairsShown = QStringLiteral("線 %1 / %2 本を表示（>> で増やし，<< で減らす）");
// Grey marks the lines of a label being dragged.
const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kLabelBack(0xFF, 0xFF, 0xC0);
// Width of the white lines drawn over old lines to erase them.
const int kEraseWidth = 100;
const int kLineEditPadding = 10; // a text box's frame and inner margins, both sides (pixels)
const int kLabelMargin = 4;      // pixels a map label keeps from the window's right edge

QString scaleText(double v) { return shared::numberText(v); }
} // namespace

// ---- MapSurface

namespace {
// cover never grows the image past this, so whatever is drawn beyond it is cut.
constexpr int kSurfaceSize = 2000; // pixels each way that the surface keeps
} // namespace

MapSurface::MapSurface(QWidget* parent) : QWidget(parent) {}

void MapSurface::clear()
{
    // A null image draws nothing and paintEvent fills white first, so the cleared surface shows
    // white.
    m_image = QImage(); // all white
    m_lines.clear();
    update();
}

void MapSurface::cover(const QRect& box)
{
    // The image grows to what is drawn (at least the window's size), so that opening a map does
    // not first fill the whole surface; what lies outside it is white.
    const QRect want = box.intersected(QRect(0, 0, kSurfaceSize, kSurfaceSize));
    // Nothing to do when the box lies off the surface or already inside the image.
    if (want.isEmpty() || m_image.rect().contains(want)) return;
    const QSize window = parentWidget() ? parentWidget()->size() : QSize();
    // Width is the largest of the old image, the box's far edge and the parent window, capped at
    // 2000: a box reaching x 850 in an 800-wide window over a 600-wide image gives 851.
    const int w = std::min(kSurfaceSize, std::max({m_image.width(), want.right() + 1, window.width()}));
    const int h = std::min(kSurfaceSize, std::max({m_image.height(), want.bottom() + 1, window.height()}));
    QImage grown(w, h, QImage::Format_RGB32);
    grown.fill(Qt::white);
    // Old drawing is copied to the top-left corner, so lines already drawn keep their places.
    if (!m_image.isNull()) QPainter(&grown).drawImage(0, 0, m_image);
    m_image = std::move(grown);
}

void MapSurface::drawLine(QPointF from, QPointF to, int width, const QColor& color)
{
    // Callers give twips; the image is in pixels, 15 twips to one.
    const QLineF line(from / 15.0, to / 15.0);
    // Padded by the pen width plus 2, so round caps and antialiasing fall inside the grown image.
    cover(QRectF(line.p1(), line.p2())
              .normalized()
              .adjusted(-width - 2, -width - 2, width + 2, width + 2)
              .toAlignedRect());
    if (!m_image.isNull()) {
        QPainter p(&m_image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(line);
    }
    // Each line is also kept in m_lines, in twips; only clear empties that list.
    m_lines.push_back({from, to, width, color});
    update();
}

void MapSurface::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    p.drawImage(0, 0, m_image);
}

// ---- QzpWebView

QzpWebView::QzpWebView(Session& session) : Form(session, kName)
{
    setWindowTitle(QString());
    m_surface = new MapSurface(this);
    m_surface->setObjectName(QStringLiteral("Surface"));
    // Made first, so the buttons, boxes and labels made after it stack above it.
    m_surface->setGeometry(0, 0, 2000, 2000);

    const QFont small(platform::substituteFont(platform::fonts::kPGothic), 9);
    QFont bold = small;
    bold.setBold(true);
    struct ButtonDef {
        QPushButton** slot;
        const char16_t* name;
        const char16_t* caption;
        int left, width;
        bool bold;
    };
    // Places are in twips: the buttons share the top row, 315 high; the boxes sit below at 360.
    const ButtonDef buttons[] = {{&m_command5, u"Command5", u"<<", 60, 435, false},
                                 {&m_command2, u"Command2", u"<", 480, 615, true},
                                 {&m_command3, u"Command3", u">", 1080, 555, true},
                                 {&m_command6, u"Command6", u">>", 1620, 435, false},
                                 {&m_command1, u"Command1", u"再描画", 2040, 1095, false},
                                 {&m_command4, u"Command4", u"出願人指定", 3120, 1215, false}};
    for (const auto& b : buttons) {
        *b.slot = make<QPushButton>(QString::fromUtf16(b.name), QString::fromUtf16(b.caption));
        (*b.slot)->setFont(b.bold ? bold : small);
        placeTwips(*b.slot, b.left, 0, b.width, 315);
    }
    m_text2 = make<QLineEdit>(QStringLiteral("Text2"), QStringLiteral("Text2"));
    placeTwips(m_text2, 60, 360, 435, 285);
    m_text1 = make<QLineEdit>(QStringLiteral("Text1"), QStringLiteral("Text1"));
    placeTwips(m_text1, 540, 360, 495, 285);
    for (auto* t : {m_text1, m_text2}) t->setFont(small);
    m_pairsLabel = make<QLabel>(QStringLiteral("LabelPairs"));
    m_pairsLabel->setFont(small);
    m_pairsLabel->move(4420 / 15, 60 / 15);
    m_pairsLabel->hide();

    const QFont labelFont(platform::substituteFont(platform::fonts::kPGothic), 11);
    // Slot 0 is a measuring label that is never shown; labels 1..kMapLabels are the map's.
    m_pos.assign(kMapLabels + 1, QPointF());
    for (int i = 0; i <= kMapLabels; ++i) {
        auto* l = make<QLabel>(QStringLiteral("Label1(%1)").arg(i));
        l->setFont(labelFont);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, kLabelBack);
        l->setPalette(p);
        l->hide();
        // The window filters each label's mouse events, so labels can be dragged and clicked (see
        // eventFilter).
        l->installEventFilter(this);
        m_labels.push_back(l);
    }
    // Outlines a held label while it is dragged.
    m_outline = new QRubberBand(QRubberBand::Rectangle, this);

    connect(m_command1, &QPushButton::clicked, this, [this] { drawKeywordMap(); });
    // < and > scale the map by 0.81 and 1.21; << and >> step the line threshold and pair limit
    // instead, << with 1.21 (fewer pairs), >> with 0.81 (more).
    connect(m_command2, &QPushButton::clicked, this, [this] { scaleMapLines(false, 0.81); });
    connect(m_command3, &QPushButton::clicked, this, [this] { scaleMapLines(false, 1.21); });
    connect(m_command5, &QPushButton::clicked, this, [this] { scaleMapLines(true, 1.21); });
    connect(m_command6, &QPushButton::clicked, this, [this] { scaleMapLines(true, 0.81); });
}

QzpWebView::~QzpWebView() = default;

QzpWebWDbun* QzpWebView::keywordWindow() const
{
    // Looked up on each call, so null when find gives nothing or a window of another type.
    return qobject_cast<QzpWebWDbun*>(const_cast<QzpWebView*>(this)->session().io.windows.find(QzpWebWDbun::kName));
}

// Indexes outside 0..kMapLabels give null or a zero point instead of reading past the lists.
QLabel* QzpWebView::label(int i) const { return i >= 0 && i <= kMapLabels ? m_labels[i] : nullptr; }
QPointF QzpWebView::labelPos(int i) const { return i >= 0 && i <= kMapLabels ? m_pos[i] : QPointF(); }

void QzpWebView::load()
{
    // Without a primary screen, a 1024x768 area is assumed.
    const QRect sc = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                      : QRect(0, 0, 1024, 768);
    const double sw = sc.width() * 15.0, sh = sc.height() * 15.0;
    // 40% across, 30% down, 60% wide and 70% high less 400 twips: a 1920x1040 area gives 768, 312,
    // 1152 and 701 pixels.
    setGeometry(int(0.4 * sw / 15), int(0.3 * sh / 15), int(0.6 * sw / 15), int((0.7 * sh - 400) / 15));
    drawKeywordMap();
}

bool QzpWebView::queryUnload(bool)
{
    auto& s = session().state;
    // Closing a shown map asks first; Cancel keeps the window open, OK resets scale and threshold
    // to 1.
    if (s.MapShown != 0) {
        const auto a = session().io.dialogs.message(
            {kStopQuestion, QString(), platform::Buttons::OkCancel, platform::Icon::None, 1});
        if (a != platform::Answer::Ok) return false;
        s.MapShown = 0;
        s.MapScale = 1;
        m_lineThreshold = 1;
    }
    return true;
}

void QzpWebView::showScales()
{
    m_text1->setText(scaleText(session().state.MapScale));
    m_text2->setText(scaleText(m_lineThreshold));
    // The boxes keep their places and sizes while the values fit and grow to the right (Text1
    // moving along) when a long value such as " 1.771561" would be cut.
    auto fitWidth = [](QLineEdit* t, int given) {
        // Text width plus frame and margins.
        const int need = t->fontMetrics().horizontalAdvance(t->text()) + kLineEditPadding;
        return std::max(given, need);
    };
    const int w2 = fitWidth(m_text2, 435 / 15);
    m_text2->resize(w2, m_text2->height());
    // Text1 keeps at least its 36-pixel left and stays 3 pixels right of Text2.
    m_text1->move(std::max(540 / 15, m_text2->x() + w2 + 3), m_text1->y());
    m_text1->resize(fitWidth(m_text1, 495 / 15), m_text1->height());
}

void QzpWebView::placeLabel(int i, QPointF tw, const QString& caption)
{
    if (i < 1 || i > kMapLabels) return;
    QLabel* l = m_labels[i];
    l->setText(caption);
    l->adjustSize();
    // A label on the right of the ring keeps its whole caption inside the window.
    const double right = 15.0 * (width() - kLabelMargin - l->width());
    // A window narrower than the label puts it at x 0.
    if (tw.x() > right) tw.setX(std::max(0.0, right));
    m_pos[i] = tw;
    // The adjusted place is stored, so lines drawn later through anchor meet the label where it
    // shows.
    l->move(int(std::lround(tw.x() / 15)), int(std::lround(tw.y() / 15)));
    l->show();
    l->raise();
}

// Lines meet a label 20 twips inside its top-left corner.
QPointF QzpWebView::anchor(int i) const { return labelPos(i) + QPointF(20, 20); }

int QzpWebView::pairIndex(int a, int b) const
{
    // Needs 1 <= a < b <= n; with n = 4, (1,2) is 0, (1,4) is 2, (2,3) is 3 and (3,4) is 5.
    const int n = int(m_entries.size());
    // Pairs (1,2) … (1,n), (2,3) …: those of the keywords before a come first.
    return (a - 1) * n - (a - 1) * a / 2 + (b - a - 1);
}

void QzpWebView::drawKeywordMap()
{
    if (m_drawing) return; // a draw started while the first lets events run
    auto& s = session().state;
    showScales();
    // A zero scale is taken as 1.
    if (s.MapScale == 0) s.MapScale = 1;
    // A plain redraw over a shown map asks first, and OK resets scale, threshold and pair limit;
    // Cancel leaves the map as it is.
    if (m_redrawMode == 0 && s.MapShown != 0) {
        const auto a = session().io.dialogs.message(
            {kRedrawQuestion, QString(), platform::Buttons::OkCancel, platform::Icon::None, 1});
        if (a != platform::Answer::Ok) return;
        s.MapScale = 1;
        m_lineThreshold = 1;
        m_pairLimit = 0;
        showScales();
    }
    s.MapShown = 1;
    m_surface->clear();
    m_drawing = true;
    // Events run so the cleared surface shows; the window may close meanwhile, which the guarded
    // pointer catches before any member is touched.
    QPointer<QzpWebView> self(this);
    session().io.events.pump();
    if (!self) return;
    m_drawing = false;
    for (int i = 1; i <= kMapLabels; ++i) m_labels[i]->hide();

    m_entries.clear();
    // SortMode 2 reads the second (rank) tree and its document lists, any other mode the first.
    const int tree = s.SortMode == 2 ? 2 : 1;
    if (auto* kw = keywordWindow()) {
        // Ticked keywords in tree order, at most kMapKeywordLimit; each entry keeps its caption
        // and keyword number.
        for (int i = 1; i <= s.KwTotal && int(m_entries.size()) < kMapKeywordLimit; ++i)
            if (kw->nodeChecked(tree, i)) m_entries.push_back({kw->nodeText(tree, i), i});
        // Nothing ticked (the first map after a run): the keywords of the strongest pairs among
        // the tree's first ones, drawn as if they had been ticked.
        if (m_entries.empty()) {
            std::vector<QString> lists;
            // Only the first kListLabels keywords are candidates for the strongest pairs.
            const int first = std::min(s.KwTotal, kListLabels);
            for (int i = 1; i <= first; ++i) lists.push_back(tree == 2 ? s.KwRankDocList[i] : s.KwDocList[i]);
            for (int i : KeywordsOfStrongestPairs(lists, kFirstPairsShown))
                m_entries.push_back({kw->nodeText(tree, i), i});
        }
    }
    m_pairsLabel->hide();
    // With no keyword window or no keywords, the list layout is drawn instead of the ring.
    if (m_entries.empty()) drawListLayout();
    else drawCircle();
    // resizeEvent re-spreads the labels only when the size differs from this one.
    m_drawnSize = size();
}

void QzpWebView::drawListLayout()
{
    const auto& s = session().state;
    QStringList captions;
    for (int i = 1; i <= kListLabels; ++i) {
        // Captions of the first kListLabels keywords of the active sort; past KwTotal the first
        // tree's count is 0.
        if (s.SortMode == 2) captions << NodeText(s.KwRankWord[i], RankKeyCount(s.KwRankKey[i]));
        else captions << NodeText(s.KwWord[i], i <= s.KwTotal ? s.KwDocCount[i] : 0);
    }
    // Label 0 is never shown: it measures the captions as the labels will draw them.
    const ListLayout layout = LayListLabels(captions, windowWidthTw(), [this](const QString& caption) {
        m_labels[0]->setText(caption);
        return 15.0 * m_labels[0]->sizeHint().width();
    });
    m_labels[0]->setText(QString());
    const QColor fore = palette().color(QPalette::ButtonText);
    for (int i = 1; i <= layout.labelsUsed; ++i) {
        // Hidden cells still get their caption and size, so a later drag or hit page reads the
        // right text.
        if (!layout.cells[i].shown) {
            m_labels[i]->setText(captions[i - 1]);
            m_labels[i]->adjustSize();
            continue;
        }
        placeLabel(i, layout.cells[i].pos, captions[i - 1]);
        // List lines run from label 1 to each shown label at the width last drawn, in the
        // palette's button text colour.
        m_surface->drawLine(anchor(1), anchor(i), m_lastWidth, fore);
    }
    m_labelsUsed = layout.labelsUsed;
}

void QzpWebView::drawCircle()
{
    auto& s = session().state;
    // Only kMapLabels keywords get a label; entries past that are cut.
    const int n = std::min(int(m_entries.size()), kMapLabels);
    m_entries.resize(n);
    std::vector<QString> lists;
    for (const auto& e : m_entries)
        lists.push_back(s.SortMode == 2 ? s.KwRankDocList[e.number] : s.KwDocList[e.number]);
    // A scale button draws the same keywords again: their counts stand.
    if (lists != m_countedLists) {
        m_pairCounts = PairCounts(lists);
        m_countedLists = lists;
    }
    // A dense map draws only its strongest pairs, their widths scaled to one another.
    if (m_pairLimit <= 0) m_pairLimit = kFirstPairsShown;
    m_pairShown = PairsShown(m_pairCounts, m_pairLimit);
    m_pairRange = RangeShown(m_pairCounts, m_pairShown);
    const MapEllipse ellipse = MapEllipse::forWindow(windowWidthTw(), windowHeightTw());
    std::vector<QPointF> pos = CirclePositions(n, ellipse);
    // After a scale button the labels stay where they were, dragged places included.
    if (m_redrawMode != 0)
        for (int k = 1; k <= n; ++k) pos[k] = m_pos[k];
    for (int a = 1; a <= n; ++a) {
        placeLabel(a, pos[a], m_entries[a - 1].caption);
        pos[a] = labelPos(a); // the lines meet the labels where they stand
    }
    int drawn = 0;
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            const int p = pairIndex(a, b);
            if (!shownPair(p)) continue;
            const int w = LineWidth(m_pairCounts[size_t(p)], s.MapScale, m_pairRange);
            m_lastWidth = w;
            // Only after a scale or threshold button are lines thinner than m_lineThreshold
            // skipped; a plain draw shows every shown pair.
            if (m_redrawMode != 0 && w < m_lineThreshold) continue;
            m_surface->drawLine(pos[a] + QPointF(20, 20), pos[b] + QPointF(20, 20), w, Qt::black);
            ++drawn;
        }
    showPairCount(drawn);
    m_labelsUsed = n;
    // The redraw mode lasts one draw, so the next plain redraw asks again.
    m_redrawMode = 0;
}

int QzpWebView::pairsSharing() const
{
    // Pairs with a count above 0; the pairs label shows drawn lines out of these.
    return int(std::count_if(m_pairCounts.begin(), m_pairCounts.end(), [](int c) { return c > 0; }));
}

// Indexes outside the shown list count as not shown.
bool QzpWebView::shownPair(int p) const { return p >= 0 && size_t(p) < m_pairShown.size() && m_pairShown[size_t(p)]; }

void QzpWebView::showPairCount(int drawn)
{
    m_pairsLabel->setText(kPairsShown.arg(drawn).arg(pairsSharing()));
    m_pairsLabel->adjustSize();
    m_pairsLabel->show();
}

void QzpWebView::scaleMapLines(bool threshold, double factor)
{
    auto& s = session().state;
    if (threshold) {
        // A zero threshold restarts at 1 before it is stepped.
        if (m_lineThreshold == 0) m_lineThreshold = 1;
        m_lineThreshold = ScaleStep(m_lineThreshold, factor);
        // ">>" (0.81) shows more pairs, "<<" fewer.
        const int sharing = pairsSharing();
        // The limit is bounded to the sharing pairs (at least 1) before stepping, and is stepped
        // only once a ring has set it.
        if (m_pairLimit > 0)
            m_pairLimit = NextPairLimit(std::min(m_pairLimit, std::max(1, sharing)), factor < 1, sharing);
        m_redrawMode = 2;
    } else {
        s.MapScale = ScaleStep(s.MapScale, factor);
        m_redrawMode = 1;
    }
    showScales();
    // The redraw runs with the mode just set, so it skips the question and keeps label places.
    m_command1->click();
}

void QzpWebView::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // Only a ring is re-spread, evenly on the ellipse for the new size; its lines are not redrawn
    // here.
    if (m_entries.empty() || size() == m_drawnSize) return;
    const int n = std::min(int(m_entries.size()), kMapLabels);
    const auto pos = EvenPositions(n, MapEllipse::forWindow(windowWidthTw(), windowHeightTw()));
    for (int k = 1; k <= n; ++k) placeLabel(k, pos[k], m_entries[k - 1].caption);
    m_drawnSize = size();
}

void QzpWebView::pickUp(int i, double grabX, Qt::KeyboardModifiers mods)
{
    const auto& s = session().state;
    // Shift or Ctrl alone chooses how a list-layout drop moves the other labels: 1 through
    // PullMove, 2 by the same step.
    if (mods == Qt::ShiftModifier) m_pullMode = 1;
    else if (mods == Qt::ControlModifier) m_pullMode = 2;
    m_dragLabel = i;
    // Anchors in twips at the drag start; drop uses them for old line ends and the move step.
    m_dragAnchorX = labelPos(i).x() + 20;
    m_dragAnchorY = labelPos(i).y() + 20;
    m_grabX = grabX;
    // A ring greys its shown pairs while the label is held; the list layout greys every line from
    // label 1.
    if (!m_entries.empty()) {
        const int n = int(m_entries.size());
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b) {
                const int p = pairIndex(a, b);
                if (!shownPair(p)) continue;
                m_lastWidth = LineWidth(m_pairCounts[size_t(p)], s.MapScale, m_pairRange);
                m_surface->drawLine(anchor(a), anchor(b), m_lastWidth, kGrey);
            }
    } else {
        for (int k = 1; k <= m_labelsUsed; ++k) m_surface->drawLine(anchor(1), anchor(k), m_lastWidth, kGrey);
    }
}

void QzpWebView::drop(double x, double y)
{
    auto& s = session().state;
    const QColor back = Qt::white; // the surface's background
    const int i = m_dragLabel;
    if (i < 1 || i > kMapLabels) return;
    // The label keeps the grab offset across and sits 150 twips (10 pixels) above the cursor, as
    // the outline does in eventFilter.
    const QPointF moved(x - m_grabX, y - 150);
    if (!m_entries.empty()) {
        const int n = int(m_entries.size());
        // Every pair is painted white, shown or not, before the label moves.
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b) m_surface->drawLine(anchor(a), anchor(b), kEraseWidth, back);
        placeLabel(i, moved, m_labels[i]->text());
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b) {
                const int p = pairIndex(a, b);
                if (!shownPair(p)) continue;
                const int w = LineWidth(m_pairCounts[size_t(p)], s.MapScale, m_pairRange, true);
                m_lastWidth = w;
                // Here the threshold holds whatever the redraw mode.
                if (w < m_lineThreshold) continue;
                m_surface->drawLine(anchor(a), anchor(b), w, Qt::black);
            }
        return;
    }
    // List layout.
    const QPointF old(m_dragAnchorX, m_dragAnchorY);
    placeLabel(i, moved, m_labels[i]->text());
    const double dx = x - m_dragAnchorX - 20, dy = y - m_dragAnchorY - 20;
    // Lines touching the moved label are painted white; for label 1 they start from its new place.
    if (i == 1) {
        m_surface->drawLine(anchor(1), old, kEraseWidth, back);
        for (int k = 1; k <= m_labelsUsed; ++k) m_surface->drawLine(anchor(1), anchor(k), kEraseWidth, back);
        QPointer<QzpWebView> self(this);
        session().io.events.pump();
        if (!self) return;
    } else {
        for (int k = 1; k <= m_labelsUsed; ++k) m_surface->drawLine(old, anchor(k), kEraseWidth, back);
    }
    // The pull mode lasts one drop; each other label moves by the drag step, or with Shift by what
    // PullMove gives for its offset from the old anchor.
    if (m_pullMode == 1 || m_pullMode == 2) {
        const int mode = m_pullMode;
        m_pullMode = 0;
        for (int k = 1; k <= m_labelsUsed; ++k) {
            if (k == i) continue;
            QPointF step(dx, dy);
            if (mode == 1)
                step = PullMove(QPointF(m_pos[k].x() - m_dragAnchorX - 20, m_pos[k].y() - m_dragAnchorY - 20), step,
                                windowWidthTw(), windowHeightTw());
            const bool shown = m_labels[k]->isVisible();
            placeLabel(k, m_pos[k] + step, m_labels[k]->text());
            // placeLabel always shows the label, so one that was hidden is hidden again.
            m_labels[k]->setVisible(shown);
        }
    }
    const QColor fore = palette().color(QPalette::ButtonText);
    for (int k = 1; k <= m_labelsUsed; ++k) {
        const int shared = k - 1 < int(m_pairCounts.size()) ? m_pairCounts[k - 1] : 0;
        const int w = LineWidth(shared, s.MapScale, m_pairRange);
        if (m_redrawMode != 0 && w <= m_lineThreshold) continue;
        if (!m_labels[k]->isVisible()) continue; // no lines to the labels the layout left hidden
        m_surface->drawLine(anchor(1), anchor(k), w, fore);
    }
    // Clearing the drag index makes a second drop without a press return early.
    m_dragLabel = 0;
    m_dragAnchorX = m_dragAnchorY = 0;
}

void QzpWebView::labelHitPage(int i)
{
    const auto& s = session().state;
    // In a ring label i stands for entry i-1's keyword number; in the list layout label i is
    // keyword i.
    const int number = m_entries.empty() ? i : (i >= 1 && i <= int(m_entries.size()) ? m_entries[i - 1].number : 0);
    if (number < 1 || number > 9000) return;
    const QString& list = s.SortMode == 1 ? s.KwDocList[number] : s.KwRankDocList[number];
    auto* kw = keywordWindow();
    if (!kw) return;
    kw->showHitPage(m_labels[i]->text(), list, true);
    kw->raise();
    kw->activateWindow();
}

bool QzpWebView::eventFilter(QObject* watched, QEvent* event)
{
    auto* l = qobject_cast<QLabel*>(watched);
    // Only the window's own labels are handled; other objects go to Form.
    const auto it = std::find(m_labels.begin(), m_labels.end(), l);
    if (!l || it == m_labels.end()) return Form::eventFilter(watched, event);
    const int i = int(it - m_labels.begin());
    // The cast is used only in the mouse cases below, once the type is known.
    auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton) {
            // Grab point in twips from the label's left edge.
            pickUp(i, me->position().x() * 15, me->modifiers());
            m_pressed = true;
            m_outline->setGeometry(l->geometry());
            m_outline->show();
            m_outline->raise();
        } else if (me->button() == Qt::RightButton || me->button() == Qt::MiddleButton) {
            labelHitPage(i);
        }
        // Mouse events on labels are consumed here, so the labels do not act on them.
        return true;
    case QEvent::MouseMove:
        if (m_pressed) {
            const QPoint p = mapFromGlobal(me->globalPosition().toPoint());
            // The outline follows the cursor with the offsets drop will use: the grab point
            // across, 10 pixels up.
            m_outline->move(p.x() - int(m_grabX / 15), p.y() - 10);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_pressed && me->button() == Qt::LeftButton) {
            m_pressed = false;
            m_outline->hide();
            const QPoint p = mapFromGlobal(me->globalPosition().toPoint());
            QWidget* target = childAt(p);
            // A drop counts only inside the window and over the surface or empty space; released
            // over a button, box or label, the label stays put.
            if (rect().contains(p) && (!target || target == m_surface)) drop(p.x() * 15.0, p.y() * 15.0);
        }
        return true;
    default: break;
    }
    return Form::eventFilter(watched, event);
}

} // namespace tovrin::keywords::ui
