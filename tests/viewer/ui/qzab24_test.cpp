/*
 * Drives the QZAB24 viewer window of a test session over a batch of three fictional documents that
 * SetUp writes with DocFolderBuilder and sorts with RunSortPass. Tests find controls by object
 * name, click them or send synthetic mouse and key events. They then check the text panes, the
 * geometry, the mark files in the document folders, the dialog transcript, and the session's
 * launcher, printer and program-end recorders. A dialog's answer must be queued before the click
 * that raises it, and tests clear the record of any prompts they leave unanswered. Several tests
 * save window grabs under /tmp as pictures of each state.
 */
#include "jobrunner/SortPass.h"
#include "platform/FontMap.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "viewer/ui/QZAB24.h"
#include "viewer/ui/Register.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tovrin;
using test::DocFolderBuilder;

namespace {

// Sends only the press, at the widget's centre, with no release. RightButtonHelp expects the help
// dialog after the press alone.
void rightClick(QWidget* w)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void pressKey(QWidget* w, int key)
{
    // Sends a bare KeyPress with no text straight to the widget, so the widget does not need
    // keyboard focus.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Zero-pads n to width, then moves each ASCII digit to its full-width form by adding its offset
// from '0' to U+FF10. For example, fw(3, 6) gives ０００００３.
QString fw(int n, int width = 1)
{
    // Full-width digits.
    QString s = QString::number(n).rightJustified(width, QLatin1Char('0'));
    for (auto& c : s) c = QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

// Each test gets a fresh session with the viewer windows registered, plus a batch folder and a
// program folder in their own temporary directories.
class QZAB24Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration must come first, because open() loads QZAB24 by name through ts.windows.
        viewer::ui::registerWindows(ts.windows);
        std::vector<DocFolderBuilder> docs;
        for (int i = 1; i <= 3; ++i) {
            // The folders are named AA98000001 to AA98000003. Tests refer to them by these names
            // and as folders[0] to folders[2].
            DocFolderBuilder d(QStringLiteral("AA9800000%1").arg(i));
            // Tag values are full-width, and the viewer shows them half-width. For i = 1 the 公開番号
            // is 特開平１０－０００００１, which the first test expects to see as 特開平10-000001.
            d.tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－") + fw(i, 6))
                .tag(QStringLiteral("公開日"), QStringLiteral("平成１０年１月") + fw(i) +
                                                   QStringLiteral("日（１９９８．１．") + fw(i) + QStringLiteral("）"))
                .tag(QStringLiteral("出願番号"), QStringLiteral("特願平８－") + fw(100 + i, 6))
                .tag(QStringLiteral("出願日"), QStringLiteral("平成８年５月１日（１９９６．５．１）"))
                .tag(QStringLiteral("審査請求"), QStringLiteral("未請求"))
                .tag(QStringLiteral("請求項の数"), QStringLiteral("２"))
                .tag(QStringLiteral("全頁数"), QStringLiteral("６"))
                .ipc({QStringLiteral("B65H  5/06"), QStringLiteral("B41J 13/02")})
                .applicant(QStringLiteral("株式会社架空精機"))
                .inventor(QStringLiteral("山川 太郎"))
                .title(QStringLiteral("架空の紙送り装置その") + fw(i))
                .claims({QStringLiteral("【特許請求の範囲】"), QStringLiteral("【請求項１】"),
                         QStringLiteral("ローラと，ローラを回す架空のモータとを有する紙送り装置。"),
                         QStringLiteral("【請求項２】"),
                         QStringLiteral("モータが架空の歯車を介してローラを回す請求項１の紙送り装置。")});
            docs.push_back(d);
        }
        // writeBatch gives back the folder paths that recordBatch then records in the session
        // state.
        folders = test::writeBatch(batch.path(), docs);
        auto& s = ts.state();
        test::recordBatch(s, batch.path(), folders);
        s.ProgramFolder = program.path();
        s.ProductTitle = QStringLiteral("架空抄録");
        s.DefaultProductTitle = s.ProductTitle;
        s.VersionText = QStringLiteral("V8.342");
        // The title check in the first test expects ProductTitle, VersionText and OutputOrderText
        // joined in that order.
        s.OutputOrder = 1;
        s.OutputOrderText = QStringLiteral("番号順");
        s.SortMode = 1;
        s.OutputModeCode = QStringLiteral("41");
        s.ClaimScope = 1;
        s.HeaderText = QStringLiteral("架空調査");
        s.BulletGlyph = QStringLiteral("●");
        // The viewer reads what the sort pass writes, so SetUp stops here if nothing was written.
        ASSERT_TRUE(jobrunner::RunSortPass(*ts.session).written);
    }

    // Gives back null if the loaded form is not a QZAB24, and the callers that check this use
    // ASSERT_NE.
    viewer::ui::QZAB24* open()
    {
        ts.windows.load(QStringLiteral("QZAB24"));
        return qobject_cast<viewer::ui::QZAB24*>(ts.windows.form(QStringLiteral("QZAB24")));
    }

    // A missing child fails the test with its name but still returns null to the caller.
    template <class W> W* child(QWidget* w, const char* name)
    {
        auto* c = w->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    test::TestSession ts;
    test::TempDir batch, program;
    std::vector<QString> folders;
};

} // namespace

TEST_F(QZAB24Test, LoadShowsItselfAndPagesWithTheButtons)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("架空抄録 V8.342　番号順"));
    auto* text1 = child<QPlainTextEdit>(w, "Text1");
    EXPECT_FALSE(text1->isVisible()); // only the start summary before the first 次件
    EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_TRUE(child<QPushButton>(w, "Command3")->isEnabled());
    // Puts the window in its normal state, so that its size is the default size and resize takes
    // effect.
    w->setWindowState(Qt::WindowNoState);
    // At the window's default size the start notice fits the text pane beside the drawings.
    ASSERT_EQ(w->size(), QSize(shared::ui::mmToPx(280), shared::ui::mmToPx(190)));
    auto* surface = dynamic_cast<viewer::ui::FormSurface*>(child<QWidget>(w, "FormSurface"));
    ASSERT_TRUE(surface);
    // The notice lines are the ones starting with U+25A0. Each must fit the surface width with 4
    // pixels to spare when measured in the substituted font at 15 points.
    QFont noticeFont(platform::substituteFont(QStringLiteral("ＭＳ ゴシック")));
    noticeFont.setPointSizeF(15);
    int noticeLines = 0;
    for (const QString& line : surface->lines()) {
        if (!line.startsWith(QChar(0x25A0))) continue;
        ++noticeLines;
        EXPECT_LE(4 + QFontMetrics(noticeFont).horizontalAdvance(line), surface->width()) << line.toStdString();
    }
    // The start summary has exactly three such lines.
    EXPECT_EQ(noticeLines, 3);
    w->resize(1000, 700);
    EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/qzab24-start.png")));

    // The first 次件 shows document 1 and makes Text1 visible. The expected head has half-width
    // digits, the applicant without 株式会社, and the inventor's name without its space.
    child<QPushButton>(w, "Command1")->click();
    EXPECT_TRUE(text1->isVisible());
    EXPECT_TRUE(text1->toPlainText().startsWith(QStringLiteral(
        " 1／3 特開平10-000001 平成10年1月1日 特願平8-000101 平成8年(1996)5月1日 未請求2項(6頁)\n架空精機　　　発明者　山川太郎\nB65H 5/06;B41J 13/02\n架空の紙送り装置その１\n")))
        << text1->toPlainText().toStdString();
    // Enter is 次件.
    pressKey(child<QPlainTextEdit>(w, "Text1"), Qt::Key_Return);
    EXPECT_TRUE(text1->toPlainText().startsWith(QStringLiteral(" 2／3 ")));
    // ｸﾚｰﾑ first: the same document again, claims right after the heading.
    child<QRadioButton>(w, "Option2")->click();
    EXPECT_TRUE(text1->toPlainText().startsWith(QStringLiteral(" 2／3 ")));
    EXPECT_TRUE(text1->toPlainText().contains(QStringLiteral("その２\n●【請求項１】")));
    // From document 2, Command6 brings back document 1.
    child<QPushButton>(w, "Command6")->click();
    EXPECT_TRUE(text1->toPlainText().startsWith(QStringLiteral(" 1／3 ")));

    // The jump dialog's answer, the text 3, is queued before the click, so Command7 shows the
    // third of three.
    ts.dialogs.queue(QStringLiteral("text:3"));
    child<QPushButton>(w, "Command7")->click();
    EXPECT_TRUE(text1->toPlainText().startsWith(QStringLiteral(" 3／3 ")));
    EXPECT_EQ(ts.dialogs.transcript.back().title, QStringLiteral("ジャンプ表示"));
    EXPECT_TRUE(ts.dialogs.transcript.back().text.contains(QStringLiteral("何番目の特許を表示しますか？")));

    // 終了 asks first; No keeps the viewer, Yes ends it with the clean-up.
    program.write(QStringLiteral("tokkyo.bmp"), "x");
    ts.dialogs.queue(QStringLiteral("No"));
    child<QPushButton>(w, "Command4")->click();
    EXPECT_FALSE(ts.programEnd.ended());
    ts.dialogs.queue(QStringLiteral("Yes"));
    child<QPushButton>(w, "Command4")->click();
    // The end question is titled with the product title.
    EXPECT_EQ(ts.dialogs.transcript.back().title, QStringLiteral("架空抄録"));
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("QZAB24")));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("sortdt.txt"))));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("tokkyo.bmp"))));
    // Every queued answer has been taken by a dialog.
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

TEST_F(QZAB24Test, NeedBoxShowsTheMarkAndRevertsWhenItCannotBeWritten)
{
    auto* w = open();
    auto* check1 = child<QCheckBox>(w, "Check1");
    // Before the first document: look only.
    check1->click();
    EXPECT_EQ(check1->text(), QStringLiteral(" 不 要"));
    EXPECT_FALSE(QFileInfo::exists(folders[0] + QStringLiteral("/check.txt")));
    // Unticks the box again before paging, so document 1 starts clear.
    check1->click();

    child<QPushButton>(w, "Command1")->click();
    check1->click();
    EXPECT_TRUE(check1->isChecked());
    EXPECT_EQ(check1->text(), QStringLiteral(" 不 要"));
    EXPECT_EQ(check1->palette().color(QPalette::Window), QColor(255, 17, 17));
    // Setting the mark writes "1\r\n" to check.txt in the document's folder and turns the box red
    // with the 不 要 caption. Clearing it writes "0\r\n" and turns it grey with 要･不要.
    EXPECT_EQ(test::readAll(folders[0] + QStringLiteral("/check.txt")), QByteArray("1\r\n"));
    check1->click();
    EXPECT_EQ(check1->text(), QStringLiteral("要･不要"));
    EXPECT_EQ(check1->palette().color(QPalette::Window), QColor(191, 191, 191));
    EXPECT_EQ(test::readAll(folders[0] + QStringLiteral("/check.txt")), QByteArray("0\r\n"));

    // Document 2 cannot take a mark: the box goes back and the user is told.
    child<QPushButton>(w, "Command1")->click();
    EXPECT_FALSE(check1->isChecked());
    // A directory in place of check.txt makes the write fail for document 2. The box then goes
    // back to clear and a message is shown.
    batch.mkdir(QStringLiteral("AA98000002/check.txt"));
    check1->click();
    EXPECT_FALSE(check1->isChecked());
    EXPECT_EQ(check1->text(), QStringLiteral("要･不要"));
    ASSERT_FALSE(ts.dialogs.transcript.empty());
    EXPECT_TRUE(
        ts.dialogs.transcript.back().text.startsWith(QStringLiteral("「要･不要」の印を書き込めませんでした。")));
    // Drops the record of the failure message, which had no queued answer.
    ts.dialogs.unanswered.clear();

    // Bookmark: green when set, and the next document shows its own state.
    auto* check2 = child<QCheckBox>(w, "Check2");
    // Setting the bookmark creates siori.txt in document 2's folder and turns the box green.
    check2->click();
    EXPECT_EQ(check2->palette().color(QPalette::Window), QColor(0, 221, 17));
    EXPECT_TRUE(QFileInfo::exists(folders[1] + QStringLiteral("/siori.txt")));
    // Document 3 shows unbookmarked. Going back with Command2 shows document 2's bookmark again,
    // read from its folder.
    child<QPushButton>(w, "Command1")->click();
    EXPECT_FALSE(check2->isChecked());
    child<QPushButton>(w, "Command2")->click();
    EXPECT_TRUE(check2->isChecked());
}

// A document folder that is a link to another batch's document: both boxes refuse, said once,
// and the files of the folder it leads to stay byte for byte.
TEST_F(QZAB24Test, MarksAreRefusedOnceThroughALinkedDocumentFolder)
{
    test::TempDir other;
    const QString target = other.file(QStringLiteral("AA98000002"));
    // Document 2's folder is moved into another temporary directory, and a symlink is left at its
    // old path.
    ASSERT_TRUE(QDir().rename(folders[1], target));
    // The target already holds a bookmark, so check2 should start ticked.
    other.write(QStringLiteral("AA98000002/siori.txt"), "01-02-2026    09:00:00\r\n");
    ASSERT_TRUE(QFile::link(target, folders[1]));
    auto* w = open();
    child<QPushButton>(w, "Command1")->click();
    child<QPushButton>(w, "Command1")->click(); // the linked document
    // The viewer's current folder is the link path itself, not the target it leads to.
    ASSERT_EQ(ts.state().CurItemFolder, folders[1]);
    auto* check1 = child<QCheckBox>(w, "Check1");
    auto* check2 = child<QCheckBox>(w, "Check2");
    EXPECT_TRUE(check2->isChecked()); // read through the link as it is
    // The refusals must add exactly one dialog from this count on.
    const auto said = ts.dialogs.transcript.size();
    check1->click();
    EXPECT_FALSE(check1->isChecked());
    ASSERT_EQ(ts.dialogs.transcript.size(), said + 1);
    EXPECT_TRUE(ts.dialogs.transcript.back().text.contains(viewer::kLinkedFolderMarks));
    check2->click(); // clearing the bookmark would delete the target's siori.txt
    EXPECT_TRUE(check2->isChecked());
    // Neither the refused check2 click nor this second check1 click adds a dialog.
    check1->click();
    EXPECT_EQ(ts.dialogs.transcript.size(), said + 1);
    // No mark file appears in the target, and its bookmark keeps its exact bytes.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/check.txt")));
    EXPECT_EQ(test::readAll(target + QStringLiteral("/siori.txt")), QByteArray("01-02-2026    09:00:00\r\n"));
    ts.dialogs.unanswered.clear();
}

// A document folder from elsewhere whose mark and bookmark files are links out of the batch: the
// boxes set their marks in the folder and the files the links led to stay byte for byte.
TEST_F(QZAB24Test, MarksOfAFolderWithLinksOutOfTheBatchStayInTheFolder)
{
    test::TempDir home;
    // write gives back the path of the file it made.
    const QString plan = home.write(QStringLiteral("plan.txt"), "the user's plan\n");
    const QString diary = home.write(QStringLiteral("diary.txt"), "\r\n"); // a blank first line: not bookmarked
    // Both mark files of document 1 become symlinks to files outside the batch.
    ASSERT_TRUE(QFile::link(plan, folders[0] + QStringLiteral("/check.txt")));
    ASSERT_TRUE(QFile::link(diary, folders[0] + QStringLiteral("/siori.txt")));
    auto* w = open();
    child<QPushButton>(w, "Command1")->click();
    auto* check1 = child<QCheckBox>(w, "Check1");
    // Setting the mark leaves a regular check.txt holding "1\r\n" in the folder, and plan.txt
    // keeps its text.
    check1->click();
    EXPECT_TRUE(check1->isChecked());
    EXPECT_FALSE(QFileInfo(folders[0] + QStringLiteral("/check.txt")).isSymLink());
    EXPECT_EQ(test::readAll(folders[0] + QStringLiteral("/check.txt")), QByteArray("1\r\n"));
    EXPECT_EQ(test::readAll(plan), QByteArray("the user's plan\n"));
    auto* check2 = child<QCheckBox>(w, "Check2");
    // Read through the link, diary.txt's blank first line counts as not bookmarked.
    ASSERT_FALSE(check2->isChecked());
    // Setting the bookmark also leaves a regular siori.txt in the folder, and diary.txt keeps its
    // single CRLF.
    check2->click();
    EXPECT_TRUE(check2->isChecked());
    EXPECT_FALSE(QFileInfo(folders[0] + QStringLiteral("/siori.txt")).isSymLink());
    EXPECT_EQ(test::readAll(diary), QByteArray("\r\n"));
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

TEST_F(QZAB24Test, RightButtonHelp)
{
    auto* w = open();
    // Each right press opens that control's explanation. Command13's explanation must match the
    // text below exactly, including its two final newlines.
    rightClick(child<QCheckBox>(w, "Check1"));
    ASSERT_FALSE(ts.dialogs.transcript.empty());
    EXPECT_EQ(ts.dialogs.transcript.back().title, QStringLiteral("「要･不要」の説明"));
    rightClick(child<QPushButton>(w, "Command13"));
    EXPECT_EQ(ts.dialogs.transcript.back().title, QStringLiteral("不要削除"));
    EXPECT_EQ(
        ts.dialogs.transcript.back().text,
        QStringLiteral(
            "［要･不要］が「不要」と指示してある特許を一括削除します。\n削除データは、ごみ箱から回復できます。\n\n"));
    // The help dialogs had no queued answers, so their records are dropped.
    ts.dialogs.unanswered.clear();
}

TEST_F(QZAB24Test, PanesFollowTheWindowSizeInBothModes)
{
    auto* w = open();
    w->setWindowState(Qt::WindowNoState);
    child<QPushButton>(w, "Command1")->click();
    auto* text1 = child<QPlainTextEdit>(w, "Text1");
    auto* pane = child<QFrame>(w, "Picture2");
    auto* check1 = child<QCheckBox>(w, "Check1");
    // A wide size in text-first mode and a narrow one in claims-first mode, so both layouts are
    // measured.
    const struct {
        int width, height;
        const char* png;
        bool claimsFirst;
    } sizes[] = {{1100, 720, "/tmp/qzab24-wide.png", false}, {567, 600, "/tmp/qzab24-narrow.png", true}};
    for (const auto& sz : sizes) {
        SCOPED_TRACE(sz.width);
        w->resize(sz.width, sz.height);
        child<QRadioButton>(w, sz.claimsFirst ? "Option2" : "Option1")->click();
        // Lets pending layout events run before any geometry is read.
        QCoreApplication::processEvents();
        // The pane is half the window but never under 105 mm. At 567 px, half is 283 px, under 105
        // mm (about 397 px at 96 dpi), so the floor wins and Text1 gets about 170 px. At 1100 px,
        // half is 550 px and wins.
        const int paneWidth = qMax(sz.width / 2, shared::ui::mmToPx(105));
        EXPECT_NEAR(pane->width(), paneWidth, 2);
        // The pane is flush with the window's right edge, and QRect::right() is width − 1.
        EXPECT_EQ(pane->geometry().right(), sz.width - 1);
        EXPECT_NEAR(text1->width(), sz.width - paneWidth, 2);
        // Text1 takes the whole height in both modes.
        EXPECT_EQ(text1->height(), sz.height);
        // The mark boxes stand 35 mm above the bottom, 48 mm from the pane's right edge.
        EXPECT_NEAR(check1->y(), sz.height - shared::ui::mmToPx(35), 2);
        EXPECT_NEAR(check1->x(), paneWidth - shared::ui::mmToPx(48), 2);
        EXPECT_TRUE(w->grab().save(QString::fromLatin1(sz.png)));
    }
}

// At the smallest window the viewer allows, every button of the panel is whole and can be
// pressed; "終了" asks before it ends.
TEST_F(QZAB24Test, SmallestWindowKeepsEveryButtonWhole)
{
    auto* w = open();
    w->setWindowState(Qt::WindowNoState);
    // Asking for 1 × 1 is clamped to the window's minimum size.
    w->resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->size(), w->minimumSize());
    child<QPushButton>(w, "Command1")->click();
    QCoreApplication::processEvents();
    auto* pane = child<QFrame>(w, "Picture2");
    // At the minimum size, the pane is at its 105 mm floor.
    EXPECT_EQ(pane->width(), shared::ui::mmToPx(105));
    const QRect paneRect(pane->mapTo(w, QPoint(0, 0)), pane->size());
    // Every control of the panel (and of the option frame) lies inside the pane, over no other,
    // and a button's caption fits inside its frame.
    int buttons = 0;
    // Frame1 is the button panel and Frame2 the option frame. Only their direct children are
    // compared with each other.
    for (const char* parent : {"Frame1", "Frame2"}) {
        QList<QWidget*> controls;
        for (auto* c : child<QWidget>(w, parent)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden()) controls << c; // 図回転 is never shown
        for (auto* c : controls) {
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_TRUE(paneRect.contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())));
            for (auto* other : controls)
                if (other != c)
                    EXPECT_FALSE(c->geometry().intersects(other->geometry())) << other->objectName().toStdString();
            if (auto* b = qobject_cast<QPushButton*>(c)) {
                ++buttons;
                // Ampersands mark mnemonics and take no width. The caption must leave 6 px of the
                // button for its frame.
                const QString caption = QString(b->text()).remove(QLatin1Char('&'));
                EXPECT_LE(b->fontMetrics().horizontalAdvance(caption) + 6, b->width());
            }
        }
    }
    // The number of visible buttons over both frames, so adding or hiding a button changes it.
    EXPECT_EQ(buttons, 17);
    EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/qzab24-smallest.png")));

    // With only No queued, the question is answered and the window stays.
    ts.dialogs.queue(QStringLiteral("No"));
    child<QPushButton>(w, "Command4")->click();
    ASSERT_FALSE(ts.dialogs.transcript.empty());
    EXPECT_EQ(ts.dialogs.transcript.back().text, QStringLiteral("終わっていいですか？"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(ts.programEnd.ended());
}

// The close box ends as "終了" does: the question, then the end sequence with its clean-up.
TEST_F(QZAB24Test, ClosingTheWindowAsksAndEndsLikeTheEndButton)
{
    auto* w = open();
    child<QPushButton>(w, "Command1")->click();
    // tokkyo.tif must also be removed by the end sequence.
    program.write(QStringLiteral("tokkyo.tif"), "x");
    ts.dialogs.queue(QStringLiteral("No"));
    // Closing asks the same question. With No the close is refused, after exactly one dialog.
    w->close();
    ASSERT_EQ(ts.dialogs.transcript.size(), 1u);
    EXPECT_EQ(ts.dialogs.transcript[0].text, QStringLiteral("終わっていいですか？"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(ts.programEnd.ended());

    ts.dialogs.queue(QStringLiteral("Yes"));
    w->close();
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_FALSE(ts.windows.isLoaded(QStringLiteral("QZAB24")));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("sortdt.txt"))));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("tokkyo.tif"))));
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
}

namespace {

// A fictional drawing of 800 x 1000 pixels: a frame and a diagonal.
QByteArray largeDrawing()
{
    // The 0.8 width-to-height ratio is what the fitted drawing rectangle must keep, and the image
    // is kept in memory as TIFF bytes.
    QImage img(800, 1000, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 8));
    p.drawRect(20, 20, 760, 960);
    p.drawLine(20, 20, 780, 980);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "TIFF");
    return bytes;
}

void drag(QWidget* w, QPoint from, QPoint to)
{
    // Only a press and a release are sent, with no move in between, and no button is held at the
    // release.
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST_F(QZAB24Test, DrawingIsFittedZoomedAndPanned)
{
    const QByteArray drawing = largeDrawing();
    // Two files in document 1's folder make it show two drawings, 図1/2 and 図2/2.
    batch.write(QStringLiteral("AA98000001/000002"), drawing);
    batch.write(QStringLiteral("AA98000001/000003"), drawing);
    auto* w = open();
    w->setWindowState(Qt::WindowNoState);
    w->resize(1100, 720);
    QCoreApplication::processEvents();
    child<QPushButton>(w, "Command1")->click();
    auto* image = child<QLabel>(w, "Image1");
    auto* text2 = child<QLabel>(w, "Text2");
    ASSERT_TRUE(w->imageShown());
    EXPECT_EQ(text2->text(), QStringLiteral("図1/2"));
    // Text2 starts just past text3's right edge.
    EXPECT_EQ(text2->x(), child<QLineEdit>(w, "text3")->geometry().right() + 1);
    // Fitted into the pane less 33 mm high and 2 mm wide, 0.9 a step, keeping its shape.
    const double paneW = 550 / (96 / 25.4), paneH = 720 / (96 / 25.4);
    const QRectF r = w->imageRectMm();
    EXPECT_LE(r.height(), paneH - 33);
    // The drawing fits the height bound, and is more than 0.9 of a step below it, so one step
    // larger would no longer fit.
    EXPECT_GT(r.height() / 0.9, paneH - 33 - 1e-6);
    EXPECT_NEAR(r.width() / r.height(), 0.8, 1e-9);
    // The fitted drawing is placed 2 mm from the pane's left and 6.3 mm from its top.
    EXPECT_DOUBLE_EQ(r.left(), 2);
    EXPECT_DOUBLE_EQ(r.top(), 6.3);
    EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/qzab24-drawing.png")));

    // Next drawing: 図2/2 on the same document.
    child<QPushButton>(w, "Command11")->click();
    EXPECT_EQ(text2->text(), QStringLiteral("図2/2"));
    EXPECT_TRUE(child<QPlainTextEdit>(w, "Text1")->toPlainText().startsWith(QStringLiteral(" 1／3 ")));

    // A drag from (10, 10) to (30, 40) mm on the drawing zooms by the smaller ratio.
    const auto mm = [](double v) { return shared::ui::mmToPx(v); };
    drag(image, QPoint(mm(10), mm(10)), QPoint(mm(30), mm(40)));
    auto& s = ts.state();
    // The zoom uses the smaller of two ratios, each the pane size less 27 mm over the span the
    // drag covered, as kept in ZoomX1..ZoomX2 and ZoomY1..ZoomY2.
    const double factor = qMin((paneH - 27) / (s.ZoomY2 - s.ZoomY1), (paneW - 27) / (s.ZoomX2 - s.ZoomX1));
    EXPECT_NEAR(s.ZoomFactor, factor, 1e-9);
    EXPECT_NEAR(w->imageRectMm().width(), r.width() * factor, 1e-6);
    EXPECT_NEAR(w->imageRectMm().top(), -s.ZoomY1 * factor, 1e-6);
    auto* v = child<QScrollBar>(w, "VScroll1");
    auto* h = child<QScrollBar>(w, "HScroll1");
    // The bars stand at the drag's centre in mm: (10 + 30) / 2 = 20 across and (10 + 40) / 2 = 25
    // down.
    EXPECT_EQ(v->value(), 25);
    EXPECT_EQ(h->value(), 20);
    EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/qzab24-zoomed.png")));
    // Panning follows the pan rule.
    h->setValue(30);
    // The left edge is 2 mm plus the bar's distance from the zoom centre, less ZoomX1, times the
    // factor, so each step of the bar moves the drawing by factor mm.
    EXPECT_NEAR(w->imageRectMm().left(), 2 + ((s.ZoomX1 + s.ZoomX2) / 2 - s.ZoomX1 - 30) * factor, 1e-6);
    // Back from zoom: size, place and scroll values from before.
    child<QPushButton>(w, "Command16")->click();
    // Command16 brings back the fitted rectangle exactly and the bar value from before the zoom.
    EXPECT_EQ(w->imageRectMm(), r);
    EXPECT_EQ(h->value(), 20);
    // A click without a drag zooms nothing.
    drag(image, QPoint(mm(5), mm(5)), QPoint(mm(5), mm(5)));
    EXPECT_EQ(w->imageRectMm(), r);
    // The next document has no drawing: 図0/0 and an empty pane; the scroll bars start at 0.
    child<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(text2->text(), QStringLiteral("図0/0"));
    EXPECT_FALSE(w->imageShown());
    EXPECT_EQ(h->value(), 20); // the read-ahead step leaves the bars
    // Going back to document 1 resets the bars to 0 and shows its first drawing again.
    child<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(text2->text(), QStringLiteral("図1/2"));
}

TEST_F(QZAB24Test, AttachmentBoxHelpServerAndAnalysis)
{
    auto& s = ts.state();
    // The attachment name comes from the session state, and the file is looked up in the program
    // folder.
    s.AttachFileName = QStringLiteral("添付A.txt");
    s.ServerAddress = QStringLiteral("patserv.example");
    program.writeLines(QStringLiteral("添付A.txt"),
                       {QStringLiteral("架空の添付一"), QStringLiteral("二"), QStringLiteral("三")});
    auto* w = open();
    auto* text4 = child<QPlainTextEdit>(w, "Text4");
    auto* attach = child<QPushButton>(w, "Command18");
    ASSERT_TRUE(attach->isEnabled());
    attach->click();
    EXPECT_TRUE(text4->isVisible());
    EXPECT_EQ(s.AttachViewShown, 1);
    // The box shows a heading that names the file, a blank line, then each line of the file
    // followed by a newline.
    EXPECT_EQ(text4->toPlainText(),
              QStringLiteral("【添付内容の参照】　添付ファイル名称 = 添付A.txt　※｢添付参照｣を再度押せば消えます。\n\n"
                             "架空の添付一\n二\n三\n"));
    // The box sits 5 mm from the left and is 90 per cent of the window's width.
    EXPECT_EQ(text4->x(), shared::ui::mmToPx(5));
    EXPECT_NEAR(text4->width(), w->width() * 0.9, 1);
    EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/qzab24-attach.png")));
    // A second click hides the box, empties it and sets AttachViewShown back to 0.
    attach->click();
    EXPECT_FALSE(text4->isVisible());
    EXPECT_TRUE(text4->toPlainText().isEmpty());
    EXPECT_EQ(s.AttachViewShown, 0);
    // A missing file: shown with what the box had (empty after the hide); the next click hides it.
    s.AttachFileName = QStringLiteral("none.txt");
    attach->click();
    EXPECT_TRUE(text4->isVisible());
    EXPECT_TRUE(text4->toPlainText().isEmpty());
    attach->click();
    EXPECT_FALSE(text4->isVisible());

    // The server page of the document on screen.
    child<QPushButton>(w, "Command1")->click();
    // The URL carries AA98000001 for the first document.
    child<QPushButton>(w, "Command22")->click();
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.launcher.launches[0].args,
              QStringList{QStringLiteral("http://patserv.example/pat_www/document?AA98000001/sel.htm-*OFFLINE")});
    // Help without a help page says so.
    child<QPushButton>(w, "Command20")->click();
    EXPECT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.dialogs.transcript.back().text, QStringLiteral("ヘルプページ help.htm が見つかりません。"));

    // 分析: "N" and the box's cancel stay, anything else hands over to the statistics menu.
    s.OutputModeCode = QStringLiteral("41");
    // Only an exact "N" or Cancel keeps the viewer and mode code 41; the lowercase "n" below hands
    // over.
    for (const QString& stay : {QStringLiteral("text:N"), QStringLiteral("Cancel")}) {
        ts.dialogs.queue(stay);
        child<QPushButton>(w, "Command19")->click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(s.OutputModeCode, QStringLiteral("41"));
    }
    ts.dialogs.queue(QStringLiteral("text:n"));
    child<QPushButton>(w, "Command19")->click();
    EXPECT_EQ(ts.dialogs.transcript.back().text, QStringLiteral("分析モードに移っていいですか？"));
    // The hand-over sets mode code 51, hides the viewer and opens QZTOKEI1 without ending the
    // program.
    EXPECT_EQ(s.OutputModeCode, QStringLiteral("51"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ts.windows.placeholderOpenings().contains(QStringLiteral("QZTOKEI1")));
    EXPECT_FALSE(ts.programEnd.ended());
    // No command reaches the viewer any more.
    child<QPushButton>(w, "Command1")->click();
    EXPECT_TRUE(child<QPlainTextEdit>(w, "Text1")->toPlainText().startsWith(QStringLiteral(" 1／3 ")));
    ts.dialogs.unanswered.clear();
}

TEST_F(QZAB24Test, PrintProgressPanelAndItsStopButton)
{
    auto* w = open();
    child<QPushButton>(w, "Command1")->click();
    auto* frame3 = child<QFrame>(w, "Frame3");
    auto* stop = child<QPushButton>(w, "Command10");
    QString seen;
    // "中止" is pressed while the first document prints: the run ends after it.
    QTimer::singleShot(0, w, [&] {
        seen = child<QLabel>(w, "Picture4")->text();
        EXPECT_TRUE(frame3->isVisible());
        EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/qzab24-printing.png")));
        stop->click();
    });
    // Answers are taken in order: the range 1-3 for the print question, then Yes to the stop
    // question.
    ts.dialogs.queue({QStringLiteral("text:1-3"), QStringLiteral("Yes")});
    child<QPushButton>(w, "Command3")->click();
    EXPECT_EQ(seen, QStringLiteral("\n　　プリント処理中   1 / 3 "));
    EXPECT_EQ(ts.dialogs.transcript.back().title, QStringLiteral("プリント中止"));
    EXPECT_FALSE(frame3->isVisible());
    int jobs = 0;
    // Exactly one End was sent to the printer, and PrintActive is back to 0 after the stop.
    for (const auto& op : ts.printer.ops()) jobs += op.kind == platform::PrintOp::Kind::End;
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(ts.state().PrintActive, 0);
}

// A WO number of a four-digit year: "ｻｰﾊﾞ接続" opens its own server page, not a Japanese one.
TEST_F(QZAB24Test, ServerPageOfAWoNumberWithAFourDigitYear)
{
    auto& s = ts.state();
    // Adds a WO document with a full-width international number to the same batch folder.
    const auto wo = test::writeBatch(
        batch.path(), {DocFolderBuilder(QStringLiteral("OO05012345"))
                           .tag(QStringLiteral("国際公開番号"), QStringLiteral("ＷＯ２００５／０１２３４５"))
                           .tag(QStringLiteral("国際公開日"), QStringLiteral("令和３年１月７日"))
                           .applicant(QStringLiteral("株式会社架空精機"))
                           .title(QStringLiteral("架空の印刷装置"))});
    // The WO folder is recorded ahead of the three documents, and the viewer then shows it first
    // of four.
    std::vector<QString> all = {wo[0]};
    all.insert(all.end(), folders.begin(), folders.end());
    test::recordBatch(s, batch.path(), all);
    // The sort pass runs again over the new record before the viewer opens.
    ASSERT_TRUE(jobrunner::RunSortPass(*ts.session).written);
    s.ServerAddress = QStringLiteral("patserv.example");
    auto* w = open();
    child<QPushButton>(w, "Command1")->click();
    EXPECT_TRUE(child<QPlainTextEdit>(w, "Text1")->toPlainText().startsWith(QStringLiteral(" 1／4 WO2005/012345")))
        << child<QPlainTextEdit>(w, "Text1")->toPlainText().toStdString();
    w->resize(1000, 700);
    EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/qzab24-wo.png")));
    // The server page key is OO05012345, from the WO number itself.
    child<QPushButton>(w, "Command22")->click();
    ASSERT_EQ(ts.launcher.launches.size(), 1u);
    EXPECT_EQ(ts.launcher.launches[0].args,
              QStringList{QStringLiteral("http://patserv.example/pat_www/document?OO05012345/sel.htm-*OFFLINE")});
}
