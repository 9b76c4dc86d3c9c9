/*
 * Writes two Shift-JIS pages without a charset into a batch, runs the keyword window over them and
 * clicks the tree node of 潤滑. The pane must then navigate to work.htm, and the text the browser
 * renders from it must hold the heading and one body as written.
 */
#include "keywords/ui/QzpWebWDbun.h"
#include "keywords/ui/Register.h"
#include "platform/Cp932.h"
#include "platform/ui/WebBrowserView.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/WaitUntil.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace tovrin;
using keywords::ui::QzpWebWDbun;

// The hit page "work.htm" declares no character set; the pane reads it as Shift_JIS, so its
// heading and text arrive in the browser as written.
TEST(HitPagePane, ShowsTheJapaneseOfAPageWithoutCharset)
{
    test::TempDir dir;
    test::TestSession ts;
    keywords::ui::registerWindows(ts.windows);
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    s.DataFolder = dir.path();
    s.SourceFolder = dir.mkdir(QStringLiteral("batch"));
    // Both bodies hold 潤滑, so the hit page heading counts it in 2 documents.
    const QString bodies[] = {QStringLiteral("軸受ユニットの潤滑"), QStringLiteral("歯車の潤滑")};
    for (int i = 1; i <= 2; ++i) {
        const QString id = QStringLiteral("AA0000000%1").arg(i);
        dir.write(QStringLiteral("batch/") + id + QStringLiteral("/sel.htm"),
                  platform::cp932::encode(QStringLiteral("<HTML><BODY><B>") + bodies[i - 1] +
                                          QStringLiteral("</B></BODY></HTML>\r\n")));
        s.ItemFolders.set(1, i, s.SourceFolder + QLatin1Char('/') + id);
    }
    s.ItemCount = 2;
    ts.windows.show(QzpWebWDbun::kName);
    auto* w = qobject_cast<QzpWebWDbun*>(ts.windows.find(QzpWebWDbun::kName));
    ASSERT_TRUE(w);
    w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    QTreeWidgetItem* node = nullptr;
    // Node texts are the word, a space and its count, so this prefix picks 潤滑 alone and not a
    // longer word that starts with it.
    for (int i = 1; i <= w->nodeCount(1); ++i)
        if (w->nodeText(1, i).startsWith(QStringLiteral("潤滑 "))) node = w->node(1, i);
    ASSERT_TRUE(node);

    bool loaded = false;
    // Hooked before the click, so a navigation that finishes at once is still seen.
    w->browser()->onNavigationFinished = [&](bool) { loaded = true; };
    emit w->findChild<QTreeWidget*>(QStringLiteral("TreeView1"))->itemClicked(node, 0);
    ASSERT_TRUE(w->browser()->currentUrl().endsWith(QStringLiteral("work.htm")));
    ASSERT_TRUE(test::waitUntil([&] { return loaded; }));

    QString text;
    bool got = false;
    // toPlainText answers through its callback later, so the text is read only after got turns
    // true.
    w->browser()->findChild<QWebEngineView*>()->page()->toPlainText([&](const QString& plain) {
        text = plain;
        got = true;
    });
    test::waitUntil([&] { return got; });
    EXPECT_TRUE(text.contains(QStringLiteral("◆ 潤滑 ・・・ 2件"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("歯車の潤滑")));
}
