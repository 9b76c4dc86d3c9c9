/*
 * Measures how many documents keyword pairs share and decides which pairs a map draws and how
 * thick each line is. It also places labels on the map ellipse and in the list layout. PairCounts
 * yields one count per pair in the order (1,2)…(1,n),(2,3)…. PairsShown, RangeShown and
 * KeywordsOfStrongestPairs all index pairs in that same order, and LineWidth scales by the range
 * that RangeShown finds. Position vectors leave index 0 unused.
 */
#include "keywords/MapGeometry.h"

#include "keywords/KeywordExtraction.h"
#include "keywords/TextCompare.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>

namespace tovrin::keywords {

namespace {
// Each list's ids as numbers, folded as the keyword window compares them (the text after the
// last comma is no id), and as a set of bits over the numbers.
struct NumberedLists {
    // Numbers are given to folded ids in the order they are first met across all the lists, so the
    // same id has the same number in every list.
    std::vector<std::vector<int>> ids;
    std::vector<std::vector<quint64>> bits;
    std::vector<bool> repeats; // a list that names an id twice counts it twice

    explicit NumberedLists(const std::vector<QString>& lists)
    {
        QHash<QString, int> numbers;
        for (const QString& list : lists) {
            auto& out = ids.emplace_back();
            const auto parts = QStringView(list).split(QLatin1Char(','));
            // The part after the last comma is skipped, as are empty parts. For example, "a,,b,"
            // yields a and b.
            for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
                if (parts[k].isEmpty()) continue;
                const QString id = fold(parts[k]);
                auto it = numbers.constFind(id);
                if (it == numbers.constEnd()) it = numbers.insert(id, int(numbers.size()));
                out.push_back(it.value());
            }
        }
        // One 64-bit word per 64 distinct ids. With no ids at all, every set is empty.
        const size_t words = (size_t(numbers.size()) + 63) / 64;
        for (const auto& list : ids) {
            auto& set = bits.emplace_back(words, 0);
            bool twice = false;
            for (int id : list) {
                quint64& word = set[size_t(id) / 64];
                const quint64 bit = quint64(1) << (id % 64);
                twice |= (word & bit) != 0;
                word |= bit;
            }
            repeats.push_back(twice);
        }
    }

    // Ids of list a found in list b, each occurrence in a counted.
    int shared(size_t a, size_t b) const
    {
        int n = 0;
        // Without repeats in list a, the popcount of the intersection equals its occurrences found
        // in b. With repeats, each occurrence is tested on its own, so "x,x," against "x," gives
        // 2.
        if (!repeats[a]) {
            for (size_t w = 0; w < bits[a].size(); ++w) n += std::popcount(bits[a][w] & bits[b][w]);
            return n;
        }
        for (int id : ids[a]) n += int(bits[b][size_t(id) / 64] >> (id % 64) & 1);
        return n;
    }
};
} // namespace

// Two lists form exactly one pair, so front() is that pair's count.
int SharedDocuments(const QString& a, const QString& b) { return PairCounts({a, b}).front(); }

std::vector<int> PairCounts(const std::vector<QString>& lists)
{
    // Each list is split and numbered once; a pair then costs a pass over two sets of bits.
    const NumberedLists numbered(lists);
    std::vector<int> counts;
    const size_t n = lists.size();
    // n lists give n(n-1)/2 counts; zero or one list gives none.
    for (size_t a = 0; a + 1 < n; ++a)
        for (size_t b = a + 1; b < n; ++b) counts.push_back(numbered.shared(a, b));
    return counts;
}

std::vector<bool> PairsShown(const std::vector<int>& counts, int limit)
{
    std::vector<size_t> sharing;
    for (size_t p = 0; p < counts.size(); ++p)
        if (counts[p] > 0) sharing.push_back(p);
    std::stable_sort(sharing.begin(), sharing.end(), [&](size_t a, size_t b) { return counts[a] > counts[b]; });
    std::vector<bool> shown(counts.size(), false);
    // A limit of 0 or less shows no pair.
    for (size_t k = 0; k < sharing.size() && int(k) < limit; ++k) shown[sharing[k]] = true;
    return shown;
}

ShownRange RangeShown(const std::vector<int>& counts, const std::vector<bool>& shown)
{
    ShownRange r;
    for (size_t p = 0; p < counts.size() && p < shown.size(); ++p) {
        if (!shown[p]) continue;
        r.strongest = std::max(r.strongest, counts[p]);
        // weakest stays 0 until the first pair is drawn. Drawn pairs always share at least one
        // document, so 0 cannot be a real minimum.
        r.weakest = r.weakest == 0 ? counts[p] : std::min(r.weakest, counts[p]);
    }
    return r;
}

std::vector<int> KeywordsOfStrongestPairs(const std::vector<QString>& lists, int limit)
{
    const int n = int(lists.size());
    const std::vector<bool> shown = PairsShown(PairCounts(lists), limit);
    std::vector<bool> used(size_t(n) + 1, false);
    // p advances in the same nested order in which PairCounts emits its pairs.
    size_t p = 0; // pairs in the order of PairCounts: (1,2) … (1,n), (2,3) …
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b, ++p)
            if (p < shown.size() && shown[p]) used[size_t(a)] = used[size_t(b)] = true;
    std::vector<int> out;
    for (int k = 1; k <= n; ++k)
        if (used[size_t(k)]) out.push_back(k);
    return out;
}

int NextPairLimit(int limit, bool more, int pairsSharing)
{
    // Example: limit 60 gives max(61, 75) = 75 for more and min(59, 48) = 48 for fewer. Limit 2
    // for fewer gives min(1, 2) = 1.
    const int next =
        more ? std::max(limit + 1, int(std::lround(limit * 1.25))) : std::min(limit - 1, int(std::lround(limit * 0.8)));
    return std::clamp(next, 1, std::max(1, pairsSharing));
}

int LineWidth(int s, double scale, ShownRange range, bool dropRule)
{
    if (scale == 0) scale = 1;
    if (range.strongest <= 0) return 1;
    // floor lies one below the weakest count, so the weakest pair still gets a ratio above 0.
    // Example at scale 1: with weakest 3 and strongest 10, s = 10 gives 1 + 11 × 1 = 12, and s = 3
    // gives ratio 1/8, so 1 + 11/64 rounds to 1.
    const int floor = std::clamp(range.weakest, 1, range.strongest) - 1;
    const double ratio = double(s - floor) / (range.strongest - floor);
    const double base = dropRule ? scale * scale * scale : scale * scale;
    const double w = std::nearbyint(base + scale * scale * scale * (kMaxLineWidth - 1) * ratio * ratio);
    // The width is held between 1 and 1000 pixels.
    return w < 1 ? 1 : int(std::min(w, 1000.0));
}

// At t = 0 the point is the ellipse's top, (halfW, 400). As t grows, x follows sin, so the point
// moves right first, and the centre is (halfW, halfH + 400).
QPointF MapEllipse::at(double t) const { return {halfW + halfW * std::sin(t), halfH + 400 - halfH * std::cos(t)}; }

std::vector<QPointF> CirclePositions(int n, const MapEllipse& e)
{
    std::vector<QPointF> pos(n + 1);
    if (n <= 0) return pos;
    // Up to 15 labels: label 1 sits at a fixed point inside the ring, and labels 2..n start on the
    // ring at its top.
    if (n <= 15) {
        const double step = 2 * 3.14 / n;
        pos[1] = {1.1 * e.halfW, 0.92 * e.halfH};
        for (int k = 2; k <= n; ++k) pos[k] = e.at((k - 2) * step);
    } else {
        // Above 15 labels, labels 1..6 take fixed fractions of the half axes, and the rest share
        // the ring.
        static const double fixed[6][2] = {{1.3, 0.95}, {0.9, 0.5}, {0.6, 0.8}, {0.5, 1.2}, {0.75, 1.42}, {1.2, 1.6}};
        const double step = 2 * 3.14 / (n - 6);
        for (int k = 1; k <= 6; ++k) pos[k] = {fixed[k - 1][0] * e.halfW, fixed[k - 1][1] * e.halfH};
        for (int k = 7; k <= n; ++k) pos[k] = e.at((k - 7) * step);
    }
    return pos;
}

std::vector<QPointF> EvenPositions(int n, const MapEllipse& e)
{
    std::vector<QPointF> pos(n + 1);
    if (n <= 0) return pos;
    const double step = 6.28 / n;
    for (int k = 1; k <= n; ++k) pos[k] = e.at((k - 1) * step);
    return pos;
}

ListLayout LayListLabels(const QStringList& captions, double windowWidth,
                         const std::function<double(const QString&)>& widthTw)
{
    constexpr double kGap = 60; // twips between two labels of a row
    ListLayout out;
    out.cells.resize(kListLabels + 1);
    int row = 0;
    double x = 0;
    double rowRight = 0; // right edge of the last label shown in the row
    // Indexes outside the captions give empty text, so caption(0) adds nothing to x for the first
    // label.
    auto caption = [&](int i) { return i >= 1 && i <= captions.size() ? captions[i - 1] : QString(); };
    int i = 1;
    for (; i <= kListLabels; ++i) {
        // A caption containing "(0)" gets no cell. x still advances by its length when the next
        // label is placed, at 190 twips per character.
        if (caption(i).contains(QStringLiteral("(0)"))) continue;
        x += 190.0 * caption(i - 1).size();
        const double w = widthTw ? widthTw(caption(i)) : 0;
        // With widths known, x is pushed so the label's left edge (x + 200) lies at least kGap
        // past the right edge of the last label shown.
        if (widthTw && x + 200 < rowRight + kGap) x = rowRight + kGap - 200;
        if (x > windowWidth - 500 || (widthTw && x + 200 + w > windowWidth - kGap)) {
            ++row;
            x = 1;
        }
        // Rows 0..8 are filled; the label that would open a tenth row ends the layout, and
        // labelsUsed excludes it.
        if (row > 8) break;
        out.cells[i] = {QPointF(x + 200, 400 + 600 * row), true};
        rowRight = x + 200 + w;
    }
    out.labelsUsed = i - 1;
    out.cells.resize(out.labelsUsed + 1);
    return out;
}

double ScaleStep(double value, double factor)
{
    const double v = value * factor;
    // Example: 1.0 × 1.1 = 1.1 lies inside (0.96, 1.14) and becomes exactly 1.
    return v > 0.96 && v < 1.14 ? 1.0 : v;
}

QPointF PullMove(QPointF offset, QPointF move, double windowWidth, double windowHeight)
{
    // A label follows fully at zero offset, and the share falls linearly to 0 at 70% of the
    // window's span. For example, an x offset of 3500 in a window 10000 wide follows half the
    // move.
    auto follow = [](double d, double span) { return std::clamp(1 - std::abs(d) / (0.7 * span), 0.0, 1.0); };
    return {follow(offset.x(), windowWidth) * move.x(), follow(offset.y(), windowHeight) * move.y()};
}

} // namespace tovrin::keywords
