#pragma once
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tovrin::keywords {

inline constexpr int kMapLabels = 296;       // labels 1..296 carry keywords
inline constexpr int kMapKeywordLimit = 300; // checked keywords collected at most
inline constexpr int kListLabels = 100;      // keywords of the list layout
// Widest map line in pixels at the neutral scale: the strongest pair drawn gets it.
inline constexpr int kMaxLineWidth = 12;
// Pairs a fresh map draws: as many as the eye can follow; "<<" and ">>" show fewer or more.
inline constexpr int kFirstPairsShown = 60;

// Documents two comma-ended id lists share (whole ids).
int SharedDocuments(const QString& listA, const QString& listB);
// Shared documents of every pair (1,2), (1,3) … (1,n), (2,3) … (n-1,n) of the given lists.
std::vector<int> PairCounts(const std::vector<QString>& lists);
// The pairs a map draws: the `limit` pairs that share the most documents (ties in pair order);
// pairs that share none are never drawn. True for each pair drawn.
std::vector<bool> PairsShown(const std::vector<int>& pairCounts, int limit);
// The strongest and the weakest of the pairs drawn (0 when none is).
struct ShownRange {
    int strongest = 0, weakest = 0;
};
ShownRange RangeShown(const std::vector<int>& pairCounts, const std::vector<bool>& shown);
// The keywords (numbered from 1, in order) of the `limit` pairs that share the most documents:
// those a map of the strongest pairs places on its ring.
std::vector<int> KeywordsOfStrongestPairs(const std::vector<QString>& lists, int limit);
// The number of pairs after "<<" (fewer) or ">>" (more): a fifth fewer or a quarter more, at
// least one less or more, from 1 to `pairsSharing`.
int NextPairLimit(int limit, bool more, int pairsSharing);
// Pen width in pixels, scaled over the pairs drawn, from just below the weakest to the strongest:
// with r = (s - weakest + 1) / (strongest - weakest + 1), scale^2 + scale^3 (kMaxLineWidth - 1) r^2
// (scale^3 base with `dropRule`), rounded half to even. The strongest pair gets kMaxLineWidth at
// the neutral scale; when the weakest shares one document, r is s / strongest. 1 where that
// cannot be applied (strongest 0, below 1).
int LineWidth(int shared, double scale, ShownRange range, bool dropRule = false);

// The map ellipse from the window's outer size (twips).
struct MapEllipse {
    double halfW = 0, halfH = 0;
    static MapEllipse forWindow(double width, double height) { return {(width - 1300) / 2, (height - 1200) / 2}; }
    QPointF at(double t) const;
};
// Top-left corners of the labels 1..n of a fresh circle draw (index 0 unused).
std::vector<QPointF> CirclePositions(int n, const MapEllipse& e);
// Labels spread evenly from the top, as a resize places them.
std::vector<QPointF> EvenPositions(int n, const MapEllipse& e);

// The list layout: rows of up to 100 labels across the window.
struct ListSlot {
    QPointF pos;
    bool shown = false;
};
struct ListLayout {
    std::vector<ListSlot> cells; // index 0 unused; 1..labelsUsed
    int labelsUsed = 0;
};
// With `widthTw` (a label's drawn width in twips) a label also starts clear of the one shown
// before it and goes to the next row when it would pass the window's right edge.
ListLayout LayListLabels(const QStringList& captions, double windowWidth,
                         const std::function<double(const QString&)>& widthTw = {});

// A scale value after "<", ">", "<<" or ">>": values close to 1 become exactly 1.
double ScaleStep(double value, double factor);
// How far another label follows a dragged one in the pull mode (Shift): its offset from the
// old place and the drag's move give its own move.
QPointF PullMove(QPointF offset, QPointF move, double windowWidth, double windowHeight);

} // namespace tovrin::keywords
