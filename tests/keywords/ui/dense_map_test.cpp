// The first map of a dense analysis (some hundred documents, thirty keywords that nearly all
// share documents) must be readable: only the strongest pairs are drawn, their widths scaled to
// one another, and the window says how many of how many it shows.
#include "keywords/ui/KeywordRun.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;
using keywords::ui::QzpWebView;

namespace {

// Share of dark pixels inside the map ellipse of a grab of the window.
double darkShare(const QImage& image, const QzpWebView* map)
{
    const double halfW = (map->width() * 15.0 - 1300) / 2 / 15, halfH = (map->height() * 15.0 - 1200) / 2 / 15;
    const double cx = halfW + 20.0 / 15, cy = halfH + (400 + 20.0) / 15;
    int inside = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double dx = (x - cx) / halfW, dy = (y - cy) / halfH;
            if (dx * dx + dy * dy > 1) continue;
            ++inside;
            if (qGray(image.pixel(x, y)) < 128) ++dark;
        }
    return inside ? double(dark) / inside : 1;
}

std::pair<int, int> shownOfAll(const QString& text)
{
    const auto m = QRegularExpression(QStringLiteral("(\\d+) / (\\d+)")).match(text);
    return m.hasMatch() ? std::make_pair(m.captured(1).toInt(), m.captured(2).toInt()) : std::make_pair(-1, -1);
}

} // namespace

TEST(KeywordMap, DenseMapDrawsItsStrongestPairs)
{
    test::TempDir dir;
    test::TestSession ts;
    auto* w = test::runKeywordBatch(ts, dir, 300, 7, 300);
    ASSERT_NE(w, nullptr);
    auto* map = test::openCountOrderMap(ts, w);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->mapKeywordCount(), 30);

    const auto lines = map->surface()->lines();
    auto* label = map->findChild<QLabel*>(QStringLiteral("LabelPairs"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    const auto [shown, all] = shownOfAll(label->text());
    EXPECT_EQ(shown, 60);
    EXPECT_GT(all, 300); // nearly all of the 435 pairs share documents
    EXPECT_EQ(int(lines.size()), shown);
    // The strongest pair is the widest line; the widths spread under it.
    int widest = 0, narrowest = 100;
    for (const auto& l : lines) {
        widest = std::max(widest, l.width);
        narrowest = std::min(narrowest, l.width);
    }
    EXPECT_EQ(widest, 12);
    EXPECT_LT(narrowest, 6);
    const QImage first = map->grab().toImage();
    first.save(QStringLiteral("/tmp/kw-map-dense.png"));
    EXPECT_LT(darkShare(first, map), 0.35);

    // ">>" shows more pairs, "<<" fewer; the window says how many.
    map->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    EXPECT_EQ(shownOfAll(label->text()).first, 75);
    EXPECT_EQ(int(map->surface()->lines().size()), 75);
    for (int i = 0; i < 3; ++i) map->findChild<QPushButton*>(QStringLiteral("Command5"))->click();
    const int fewer = shownOfAll(label->text()).first;
    EXPECT_LT(fewer, 60);
    EXPECT_EQ(shownOfAll(label->text()).second, all);
}

// Right after a run nothing is ticked: "マップ" draws the strongest pairs of the tree's first
// keywords as a ticked tree would be drawn, not a fan through every label; at the map's sizes on
// a 1920 x 1080 and a 1366 x 768 screen every label stands whole inside the window.
TEST(KeywordMap, FirstMapWithNothingTickedDrawsTheStrongestPairs)
{
    test::TempDir dir;
    test::TestSession ts;
    auto* w = test::runKeywordBatch(ts, dir, 300, 7, 300);
    ASSERT_NE(w, nullptr);
    for (int i = 1; i <= w->nodeCount(1); ++i) ASSERT_FALSE(w->nodeChecked(1, i));
    w->findChild<QPushButton*>(QStringLiteral("Command5"))->click();
    auto* map = qobject_cast<QzpWebView*>(ts.windows.find(QzpWebView::kName));
    ASSERT_NE(map, nullptr);
    for (const QSize size : {QSize(1152, 729), QSize(820, 518)}) {
        SCOPED_TRACE(size.width());
        map->resize(size);
        ts.dialogs.queue(QStringLiteral("OK"));
        map->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        const int keywords = map->mapKeywordCount();
        EXPECT_GT(keywords, 2);
        EXPECT_LT(keywords, 100); // only those of the strongest pairs
        auto* label = map->findChild<QLabel*>(QStringLiteral("LabelPairs"));
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(shownOfAll(label->text()).first, 60);
        EXPECT_EQ(int(map->surface()->lines().size()), 60);
        int widest = 0;
        for (const auto& l : map->surface()->lines()) widest = std::max(widest, l.width);
        EXPECT_EQ(widest, 12);
        for (int i = 1; i <= map->labelsUsed(); ++i) {
            const QLabel* l = map->label(i);
            if (!l->isVisible()) continue;
            EXPECT_LE(l->geometry().right(), map->width() - 1) << l->text().toStdString();
            EXPECT_LE(l->geometry().bottom(), map->height() - 1) << l->text().toStdString();
        }
        const QImage image = map->grab().toImage();
        image.save(QStringLiteral("/tmp/kw-map-first-%1.png").arg(size.width()));
        EXPECT_LT(darkShare(image, map), 0.35);
    }
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}
