// The keyword run's outputs over a small generated batch, kept in tests/data/golden: a change
// that speeds the run up must leave them as they are.
#include "platform/PageText.h"
#include "keywords/ui/QzpWebView.h"
#include "keywords/ui/QzpWebWDbun.h"
#include "keywords/ui/Register.h"
#include "keywords/ui/KeywordRun.h"
#include "platform/FileRead.h"
#include "support/AnalysisBatch.h"
#include "support/DocFolderBuilder.h"
#include "support/GoldenFile.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace tovrin;
using keywords::ui::QzpWebView;
using keywords::ui::QzpWebWDbun;

namespace {

// Renders each line drawn on the map's surface as "x1,y1 x2,y2 wWidth #rrggbb", one per text line,
// joined without a trailing newline, so callers add their own separators.
QString surfaceText(const QzpWebView* map)
{
    QStringList out;
    for (const auto& l : map->surface()->lines())
        out << QStringLiteral("%1,%2 %3,%4 w%5 %6")
                   .arg(l.from.x())
                   .arg(l.from.y())
                   .arg(l.to.x())
                   .arg(l.to.y())
                   .arg(l.width)
                   .arg(l.color.name());
    return out.join(QLatin1Char('\n'));
}

} // namespace

TEST(KeywordOutputs, RunTreesSavedAnalysisHitPageAndMapStayTheSame)
{
    test::TempDir dir;
    test::TestSession ts;
    auto& s = ts.state();
    // The batch size of 60 is what the ItemCount assertion below checks.
    auto* w = test::runKeywordBatch(ts, dir, 60, 7, 300);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(s.ItemCount, 60);
    ASSERT_EQ(s.KwDone, 1);

    QString out = QStringLiteral("== worddata.txt\n");
    const auto saved = platform::readTextFile(platform::joinPath(s.DataFolder, QStringLiteral("worddata.txt")));
    ASSERT_TRUE(saved.has_value());
    // Swapping the temporary source folder for "<batch>" keeps the golden text independent of
    // where the temp directory lands.
    out += QString(*saved).replace(s.SourceFolder, QStringLiteral("<batch>"));
    out += QStringLiteral("== character order: node, parent\n");
    // Node indices run from 1 to nodeCount inclusive; a top-level node has no parent, so its line
    // ends with an empty name after "<-".
    for (int i = 1; i <= w->nodeCount(1); ++i) {
        const QTreeWidgetItem* parent = w->node(1, i)->parent();
        out += w->nodeText(1, i) + QStringLiteral(" <- ") + (parent ? parent->text(0) : QString()) + QLatin1Char('\n');
    }
    out += QStringLiteral("== count order\n");
    // KwRankKey is read with the same 1-based index as tree 2's nodes, so the key and node text on
    // each line belong to the same rank.
    for (int i = 1; i <= w->nodeCount(2); ++i)
        out += s.KwRankKey[i] + QLatin1Char(' ') + w->nodeText(2, i) +
               (w->nodeChecked(2, i) ? QStringLiteral(" ✓") : QString()) + QLatin1Char('\n');

    out += QStringLiteral("== hit page of the 30th keyword in count order\n");
    // showHitPage writes work.htm into DataFolder, which the next step reads back.
    ASSERT_TRUE(w->showHitPage(w->nodeText(2, 30), s.KwRankDocList[30], false));
    // A missing page contributes an empty string rather than failing here, so the golden
    // comparison reports it instead.
    out += QString(
               platform::readPageText(platform::joinPath(s.DataFolder, QStringLiteral("work.htm"))).value_or(QString()))
               .replace(s.SourceFolder, QStringLiteral("<batch>"))
               .replace(s.DataFolder, QStringLiteral("<data>"));

    // The count-order map of the 30 ticked keywords, at a fixed size, and after "<" and ">".
    auto* map = test::openCountOrderMap(ts, w);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->mapKeywordCount(), 30);
    out += QStringLiteral("\n== map labels\n");
    for (int i = 1; i <= map->labelsUsed(); ++i)
        out +=
            QStringLiteral("%1 %2,%3\n").arg(map->label(i)->text()).arg(map->labelPos(i).x()).arg(map->labelPos(i).y());
    out += QStringLiteral("== map lines (pair maximum %1)\n").arg(map->pairMax()) + surfaceText(map);
    // The clicks act one after another on the same map, so each dump shows the combined effect of
    // the buttons clicked so far, and reordering them changes the expected text.
    for (const char* button : {"Command2", "Command3", "Command5"}) {
        map->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        out += QStringLiteral("\n== map lines after %1\n").arg(QString::fromLatin1(button)) + surfaceText(map);
    }
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    // The final newline is added because surfaceText leaves none after the last dump.
    test::expectGolden(QStringLiteral("keyword-outputs.txt"), out + QLatin1Char('\n'));
}
