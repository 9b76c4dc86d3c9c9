// The boxes whose text the program takes back (the abstracts-from-numbers list, the memo editor,
// the hyperlink builder's box), each given texts past the display bounds of shared/ShownText:
// what the box holds, whether it is editable, what the note says and what the program takes back.
#include "browsing/ui/HTMLsrc.h"
#include "browsing/ui/HyprLink.h"
#include "browsing/ui/Register.h"
#include "searchweb/ui/QzpWebAb.h"
#include "searchweb/ui/Register.h"
#include "shared/ShownText.h"
#include "shared/ui/TakenBackBox.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace tovrin;

namespace {

QString repeated(QStringView unit, qsizetype letters)
{
    QString text;
    while (text.size() < letters) text += unit;
    text.truncate(letters);
    return text;
}

// `n` WO numbers, none the same.
QStringList woNumbers(int n, int year = 91)
{
    QStringList numbers;
    for (int i = 1; i <= n; ++i) numbers << QStringLiteral("WO%1/%2").arg(year).arg(10000 + i);
    return numbers;
}

struct Text {
    const char* name;
    QString text; // LF line ends
    bool whole;   // within the bounds a box is given a text whole in
};

QList<Text> texts()
{
    QStringList lines;
    for (int i = 0; i < 6000; ++i) lines << QStringLiteral("特開平5-%1").arg(100000 + i);
    return {
        {"a run of comma-joined numbers", woNumbers(60).join(QLatin1Char(',')), true},
        {"more lines than a read-only box shows", lines.join(QLatin1Char('\n')), true},
        {"a no-break space and a line separator",
         QStringLiteral("WO91/10001\u00a0WO91/10002\u2028特開平5-123\n\tWO91/10003"), true},
        {"a megabyte line", repeated(u"WO2001/012345,", 1 << 20), false},
    };
}

// One box of a window, filled from `text` as the window fills it.
struct Box {
    QPlainTextEdit* box = nullptr;
    QLabel* note = nullptr;
    std::function<QString()> takenBack; // the text the program takes back
};

struct Case {
    const char* name;
    QString tooLong; // the note past the bounds
    std::function<Box(test::TestSession&, test::TempDir&, const QString&)> open;
    // What the program takes back of a whole text (LF line ends).
    std::function<QString(const QString&)> wholeForm;
};

Box abstractsList(test::TestSession& ts, test::TempDir& dir, const QString& text)
{
    searchweb::ui::registerWindows(ts.windows);
    ts.state().ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    ts.state().DataFolder = dir.mkdir(QStringLiteral("data"));
    ts.clipboard.setText(text);
    ts.windows.show(QStringLiteral("QzpWebAb"));
    auto* w = qobject_cast<searchweb::ui::QzpWebAb*>(ts.windows.find(QStringLiteral("QzpWebAb")));
    return {w->findChild<QPlainTextEdit*>(QStringLiteral("Text3")), w->findChild<QLabel*>(QStringLiteral("ListNote")),
            [w] { return w->numbersText(); }};
}

Box linkText(test::TestSession& ts, test::TempDir& dir, const QString& text)
{
    browsing::ui::registerWindows(ts.windows);
    ts.state().ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    ts.clipboard.setText(text);
    ts.windows.show(QStringLiteral("HyprLink"));
    auto* w = qobject_cast<browsing::ui::HyprLink*>(ts.windows.find(QStringLiteral("HyprLink")));
    return {w->findChild<QPlainTextEdit*>(QStringLiteral("Text1")), w->findChild<QLabel*>(QStringLiteral("TextNote")),
            [w] { return w->sourceText(); }};
}

// A UTF-8 page whose memo block holds `memo` (its lines as a save writes them).
QByteArray memoPage(const QString& memo)
{
    QString block = memo;
    block.replace(QLatin1Char('\n'), QLatin1String("<br>\r\n"));
    return (QStringLiteral("<HTML><HEAD><META charset=\"utf-8\"><TITLE>US1000001B1</TITLE></HEAD><BODY>\r\n"
                           "<!■メモ><font color=#dd0099>【メモ】 ") +
            block + QStringLiteral("</font><!■><br>\r\n<B>Abstract:</B> A fictional gadget.\r\n</BODY></HTML>\r\n"))
        .toUtf8();
}

Box memoEditor(test::TestSession& ts, test::TempDir& dir, const QString& text)
{
    browsing::ui::registerWindows(ts.windows);
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    s.SourceFolder = dir.mkdir(QStringLiteral("pages"));
    s.InputFiles[0] = dir.write(QStringLiteral("pages/US1000001B1.htm"), memoPage(text));
    s.FileCount = 1;
    s.CurItemIndex = 0;
    ts.windows.load(QStringLiteral("HTMLsrc"));
    auto* w = qobject_cast<browsing::ui::HTMLsrc*>(ts.windows.find(QStringLiteral("HTMLsrc")));
    const QString page = s.InputFiles[0];
    // What a save writes into the page: the memo between the font tag and "</font>".
    return {w->findChild<QPlainTextEdit*>(QStringLiteral("Text1")), w->findChild<QLabel*>(QStringLiteral("MemoNote")),
            [w, page] {
                w->saveMemo();
                const QString written = QString::fromUtf8(test::readAll(page));
                const qsizetype from = written.indexOf(QStringLiteral("【メモ】 ")) + 5;
                QString memo = written.mid(from, written.indexOf(QStringLiteral("</font>"), from) - from);
                return memo.replace(QStringLiteral("<br>\r\n"), QStringLiteral("\n"));
            }};
}

} // namespace

TEST(TakenBackBoxes, HoldTheirTextWholeOrSayWhyNot)
{
    const QList<Case> cases = {
        {"the abstracts-from-numbers list",
         QStringLiteral("※長すぎるため一部だけ表示し，編集できません。ＯＫでクリップボードの全体を処理します。"),
         abstractsList, [](const QString& t) { return t; }},
        {"the hyperlink builder's box",
         QStringLiteral("※長すぎるため一部だけ表示し，編集できません。ＯＫでクリップボードの全体を変換します。"),
         linkText, [](const QString& t) { return QString(t).replace(QLatin1Char('\n'), QLatin1String("\r\n")); }},
        {"the memo editor",
         QStringLiteral("※メモが長すぎるため一部だけ表示し，編集できません。メモはページにあるまま残ります。"),
         memoEditor, [](const QString& t) { return t; }},
    };
    for (const Case& c : cases) {
        for (const Text& t : texts()) {
            SCOPED_TRACE(std::string(c.name) + ", " + t.name);
            test::TestSession ts;
            test::TempDir dir;
            ASSERT_EQ(shared::editableWhole(t.text), t.whole);
            const Box box = c.open(ts, dir, t.text);
            ASSERT_TRUE(box.box && box.note);
            // The memo editor's box holds the memo after its "【メモ】 ".
            const bool memo = box.note->objectName() == QStringLiteral("MemoNote");
            const QString held = shared::ui::takenBackText(box.box);
            if (t.whole) {
                EXPECT_EQ(held, (memo ? QStringLiteral("【メモ】 ") : QString()) + t.text);
                EXPECT_FALSE(box.box->isReadOnly());
                EXPECT_FALSE(box.note->isVisible());
                EXPECT_EQ(box.takenBack(), c.wholeForm(t.text));
            } else {
                EXPECT_EQ(held, shared::shownText((memo ? QStringLiteral("【メモ】 ") : QString()) + t.text));
                EXPECT_TRUE(box.box->isReadOnly());
                EXPECT_TRUE(box.note->isVisible());
                EXPECT_EQ(box.note->text(), c.tooLong);
                // A letter typed goes nowhere, and the note says why.
                box.box->moveCursor(QTextCursor::End);
                QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
                QApplication::sendEvent(box.box, &key);
                EXPECT_EQ(shared::ui::takenBackText(box.box), held);
                EXPECT_EQ(box.takenBack(), t.text) << "the clipboard or the page's memo, whole";
            }
        }
    }
}
