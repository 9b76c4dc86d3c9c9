#pragma once
#include "keywords/ui/QzpWebView.h"
#include "keywords/ui/QzpWebWDbun.h"
#include "keywords/ui/Register.h"
#include "support/AnalysisBatch.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QPushButton>

namespace tovrin::test {

// The keyword window after its run over a generated batch of `documents` (writeKeywordPages with
// `seed` and `vocabulary`); nullptr when it did not open.
inline keywords::ui::QzpWebWDbun* runKeywordBatch(TestSession& ts, const TempDir& dir, int documents, quint32 seed,
                                                  int vocabulary)
{
    keywords::ui::registerWindows(ts.windows);
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    const QString batch = dir.mkdir(QStringLiteral("batch"));
    recordBatch(s, batch, writeKeywordPages(batch, documents, seed, vocabulary));
    s.ServerAddress = QStringLiteral("srv.example");
    ts.windows.show(keywords::ui::QzpWebWDbun::kName);
    auto* w = qobject_cast<keywords::ui::QzpWebWDbun*>(ts.windows.find(keywords::ui::QzpWebWDbun::kName));
    if (w) w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    return w;
}

// The count-order map of the keywords the run ticked, drawn afresh at the size it opens with on a
// 1920 x 1080 screen; nullptr when it did not open.
inline keywords::ui::QzpWebView* openCountOrderMap(TestSession& ts, keywords::ui::QzpWebWDbun* w)
{
    w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    w->findChild<QPushButton*>(QStringLiteral("Command5"))->click();
    auto* map = qobject_cast<keywords::ui::QzpWebView*>(ts.windows.find(keywords::ui::QzpWebView::kName));
    if (!map) return nullptr;
    map->resize(1152, 729);
    ts.dialogs.queue(QStringLiteral("OK"));
    map->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    return map;
}

} // namespace tovrin::test
