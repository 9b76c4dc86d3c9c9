#include "platform/PageText.h"
#include "jobrunner/ui/Register.h"
#include "keywords/KeywordExtraction.h"
#include "keywords/ui/QzpWebView.h"
#include "keywords/ui/QzpWebWDbun.h"
#include "keywords/ui/Register.h"
#include "platform/Cp932.h"
#include "platform/ui/WebBrowserView.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tovrin;
using keywords::ui::QzpWebView;
using keywords::ui::QzpWebWDbun;

namespace {

QString S(const char16_t* t) { return QString::fromUtf16(t); }

// A fictional page of the search system's HTML download.
QByteArray page(const QString& body)
{
    return platform::cp932::encode(
        S(u"<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY>\r\n<A HREF=\"p.htm\">前の抄録</A> <A HREF=\"n.htm\">次の抄録</A>\r\n<NOBR>特開２０９９－００００１</NOBR><BR>\r\n<B>") +
        body + S(u"</B>\r\n</BODY></HTML>\r\n"));
}

class KeywordWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keywords::ui::registerWindows(ts.windows);
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(S(u"prog"));
        s.DataFolder = dir.path();
        s.SourceFolder = dir.mkdir(S(u"batch"));
        s.ServerAddress = S(u"srv.example");
        const QString bodies[] = {S(u"樹脂フィルムの製造装置"), S(u"樹脂フィルムと接着剤"), S(u"接着剤の塗布装置"),
                                  S(u"冷却ファン")};
        for (int i = 1; i <= 4; ++i) {
            const QString id = QStringLiteral("AA0000000%1").arg(i);
            dir.write(S(u"batch/") + id + S(u"/sel.htm"), page(bodies[i - 1]));
            s.ItemFolders.set(1, i, s.SourceFolder + QLatin1Char('/') + id);
        }
        s.ItemCount = 4;
    }

    QzpWebWDbun* open()
    {
        ts.windows.show(QzpWebWDbun::kName);
        return qobject_cast<QzpWebWDbun*>(ts.windows.find(QzpWebWDbun::kName));
    }
    template <class W> W* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<W*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    void check(QzpWebWDbun* w, int tree, const QString& word)
    {
        for (int i = 1; i <= w->nodeCount(tree); ++i)
            if (w->nodeText(tree, i).startsWith(word + QLatin1Char(' ')))
                w->node(tree, i)->setCheckState(0, Qt::Checked);
    }
    // The window opened in a session of its own (a row of a table) over a batch of these pages,
    // with slot 1 holding `slot` unless it is empty.
    static QzpWebWDbun* openOver(test::TestSession& t, const test::TempDir& d, const QStringList& bodies,
                                 const QString& idPrefix, const QByteArray& slot = {})
    {
        keywords::ui::registerWindows(t.windows);
        auto& s = t.state();
        s.ProgramFolder = d.mkdir(S(u"prog"));
        s.DataFolder = d.path();
        s.SourceFolder = d.mkdir(S(u"batch"));
        for (int i = 1; i <= bodies.size(); ++i) {
            const QString id = idPrefix + QString::number(i);
            d.write(S(u"batch/") + id + S(u"/sel.htm"), page(bodies[i - 1]));
            s.ItemFolders.set(1, i, s.SourceFolder + QLatin1Char('/') + id);
        }
        s.ItemCount = int(bodies.size());
        if (!slot.isEmpty()) d.write(S(u"prog/_shiteiWD1.txt"), slot);
        t.windows.show(QzpWebWDbun::kName);
        return qobject_cast<QzpWebWDbun*>(t.windows.find(QzpWebWDbun::kName));
    }
    QStringList texts(QzpWebWDbun* w, int tree)
    {
        QStringList out;
        for (int i = 1; i <= w->nodeCount(tree); ++i) out << w->nodeText(tree, i);
        return out;
    }

    test::TempDir dir;
    test::TestSession ts;
};

TEST_F(KeywordWindowTest, SlotsArePagedSavedAndRead)
{
    dir.writeLines(S(u"prog/_shiteiWD1.txt"), {S(u"装置,"), S(u"/不要語/部材,")});
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* designated = child<QPlainTextEdit>(w, S(u"Text1(0)"));
    auto* unneeded = child<QPlainTextEdit>(w, S(u"Text1(1)"));
    auto* grammar = child<QPlainTextEdit>(w, S(u"Text1(2)"));
    EXPECT_EQ(designated->toPlainText(), S(u"装置,"));
    EXPECT_EQ(unneeded->toPlainText(), S(u"部材,"));
    EXPECT_EQ(grammar->toPlainText().size(), 81);
    EXPECT_EQ(ts.state().SortMode, 1);

    designated->setPlainText(S(u"樹脂\n接着剤\nフィルム"));
    child<QPushButton>(w, S(u"Command1"))->click();
    EXPECT_EQ(child<QLabel>(w, S(u"Label5"))->text(), S(u"_shiteiWD20"));
    EXPECT_TRUE(designated->toPlainText().isEmpty());
    EXPECT_EQ(test::readLines(dir.file(S(u"prog/_shiteiWD1.txt"))).size(), 4);

    child<QPushButton>(w, S(u"Command2"))->click(); // 20 → 1; slot 20 now exists with empty lists
    EXPECT_EQ(child<QLabel>(w, S(u"Label5"))->text(), S(u"_shiteiWD1"));
    EXPECT_EQ(designated->toPlainText(), S(u"樹脂\n接着剤\nフィルム"));
    EXPECT_EQ(test::readLines(dir.file(S(u"prog/_shiteiWD20.txt"))), (QStringList{QString(), S(u"/不要語/")}));
    w->grab().save(S(u"/tmp/kw-window-rules.png"));
    // The rules frame stands centred; the wrapping boxes scroll only up and down; no grip.
    const QRect frame = child<QGroupBox>(w, S(u"Frame1"))->geometry();
    EXPECT_LE(std::abs(frame.left() - (w->width() - 1 - frame.right())), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(child<QPlainTextEdit>(w, QStringLiteral("Text1(%1)").arg(i))->horizontalScrollBarPolicy(),
                  Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(child<QStatusBar>(w, S(u"sbStatusBar"))->isSizeGripEnabled());
    EXPECT_EQ(child<QStatusBar>(w, S(u"sbStatusBar"))->geometry().bottom(), w->height() - 1);
}

// A designated list one word a line, from a slot file an editor wrote or typed in the box and
// paged away and back: the box shows the words on their lines, the run counts them as the same
// words written with commas, and the slot keeps them apart.
TEST_F(KeywordWindowTest, ListOnLinesKeepsItsWordsInTheBoxTheRunAndTheSlot)
{
    const QString words[] = {S(u"クランクセンサ"), S(u"チェーンリング"), S(u"ギヤボックス")};
    const QString onLines = QStringList(std::begin(words), std::end(words)).join(QLatin1Char('\n'));
    struct Run {
        QString designated, unneeded; // the boxes before the run
        QStringList tree, slot;
    };
    enum class Way { Commas, SlotFile, TypedAndPaged };
    const auto run = [&](Way way) {
        test::TempDir d;
        test::TestSession t;
        auto& s = t.state();
        // The designated words inside longer runs of katakana, which a glued list would leave whole.
        auto* w = openOver(t, d,
                           {S(u"クランクセンサユニットとチェーンリング"), S(u"ギヤボックスカバーのクランクセンサ"),
                            S(u"チェーンリングとギヤボックス"), S(u"冷却ファンの試作品")},
                           S(u"AB0000000"),
                           way == Way::SlotFile ? (onLines + S(u"\n/不要語/\n試作品")).toUtf8() : QByteArray());
        Run r;
        if (!w) return r;
        auto* designated = child<QPlainTextEdit>(w, S(u"Text1(0)"));
        auto* unneeded = child<QPlainTextEdit>(w, S(u"Text1(1)"));
        if (way == Way::Commas) {
            designated->setPlainText(QStringList(std::begin(words), std::end(words)).join(QLatin1Char(',')));
            unneeded->setPlainText(S(u"試作品"));
        } else if (way == Way::TypedAndPaged) {
            designated->setPlainText(onLines);
            unneeded->setPlainText(S(u"試作品"));
            child<QPushButton>(w, S(u"Command2"))->click();
            child<QPushButton>(w, S(u"Command1"))->click();
        }
        r.designated = designated->toPlainText();
        r.unneeded = unneeded->toPlainText();
        if (way == Way::SlotFile) w->grab().save(S(u"/tmp/kw-window-list-on-lines.png"));
        child<QPushButton>(w, S(u"Command3"))->click();
        EXPECT_EQ(s.KwDone, 1);
        r.tree = texts(w, 1);
        r.slot = test::readLines(d.file(S(u"prog/_shiteiWD1.txt")));
        return r;
    };
    const Run commas = run(Way::Commas);
    for (const QString& w : words) EXPECT_TRUE(commas.tree.contains(w + S(u" (2)"))) << w.toStdString();
    EXPECT_FALSE(commas.tree.join(u'|').contains(S(u"試作品")));
    const QStringList slot{S(u"クランクセンサ,チェーンリング,ギヤボックス,"), S(u"/不要語/試作品,")};
    EXPECT_EQ(commas.slot, slot);
    for (const Way way : {Way::SlotFile, Way::TypedAndPaged}) {
        SCOPED_TRACE(int(way));
        const Run r = run(way);
        EXPECT_EQ(r.designated, onLines);
        EXPECT_EQ(r.unneeded, way == Way::SlotFile ? S(u"\n試作品") : S(u"試作品"));
        EXPECT_EQ(r.tree, commas.tree) << r.tree.join(u'|').toStdString();
        EXPECT_EQ(r.slot, slot);
    }
}

// Slot files the program wrote (after a run; with an empty designated list) show as they always
// did, and paging away and back leaves them byte for byte.
TEST_F(KeywordWindowTest, PagingLeavesTheSlotFilesTheProgramWroteAsTheyAre)
{
    const QString first = dir.writeLines(S(u"prog/_shiteiWD1.txt"), {S(u"装置,方法,"), S(u"/不要語/部材,")});
    const QString second = dir.writeLines(S(u"prog/_shiteiWD2.txt"), {QString(), S(u"/不要語/部材,材料,")});
    const QByteArray firstBytes = test::readAll(first), secondBytes = test::readAll(second);
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* designated = child<QPlainTextEdit>(w, S(u"Text1(0)"));
    auto* unneeded = child<QPlainTextEdit>(w, S(u"Text1(1)"));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(designated->toPlainText(), S(u"装置,方法,"));
        EXPECT_EQ(unneeded->toPlainText(), S(u"部材,"));
        child<QPushButton>(w, S(u"Command2"))->click();
        EXPECT_EQ(designated->toPlainText(), QString());
        EXPECT_EQ(unneeded->toPlainText(), S(u"部材,材料,"));
        child<QPushButton>(w, S(u"Command1"))->click();
    }
    EXPECT_EQ(test::readAll(first), firstBytes);
    EXPECT_EQ(test::readAll(second), secondBytes);
    EXPECT_TRUE(ts.dialogs.messages().isEmpty());
}

// A designated list typed in an editor, one word a line, without the marker line of the
// unneeded list: the box shows it, paging on and back keeps it in the box and the file, and the run
// counts its words.
TEST_F(KeywordWindowTest, SlotFileTypedWithoutTheMarkerIsTheDesignatedList)
{
    auto& s = ts.state();
    const QString bodies[] = {S(u"サイクロン分離装置とダストカップ"), S(u"回転ブラシユニットの駆動"),
                              S(u"ダストカップの着脱")};
    for (int i = 1; i <= 3; ++i) dir.write(QStringLiteral("batch/AA0000000%1/sel.htm").arg(i), page(bodies[i - 1]));
    s.ItemCount = 3;
    const QString slot =
        dir.write(S(u"prog/_shiteiWD1.txt"), S(u"サイクロン分離\nダストカップ\n回転ブラシ\n").toUtf8());
    const QString onLines = S(u"サイクロン分離\nダストカップ\n回転ブラシ");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* designated = child<QPlainTextEdit>(w, S(u"Text1(0)"));
    auto* unneeded = child<QPlainTextEdit>(w, S(u"Text1(1)"));
    EXPECT_EQ(designated->toPlainText(), onLines);
    EXPECT_EQ(unneeded->toPlainText(), QString());
    child<QPushButton>(w, S(u"Command2"))->click(); // "次　→"
    child<QPushButton>(w, S(u"Command1"))->click(); // "←　前"
    EXPECT_EQ(child<QLabel>(w, S(u"Label5"))->text(), S(u"_shiteiWD1"));
    EXPECT_EQ(designated->toPlainText(), onLines);
    EXPECT_EQ(unneeded->toPlainText(), QString());
    EXPECT_EQ(test::readLines(slot),
              (QStringList{S(u"サイクロン分離"), S(u"ダストカップ"), S(u"回転ブラシ"), S(u"/不要語/")}));
    child<QPushButton>(w, S(u"Command3"))->click();
    EXPECT_EQ(s.KwDone, 1);
    const QStringList tree = texts(w, 1);
    for (const char16_t* word : {u"サイクロン分離 (1)", u"ダストカップ (2)", u"回転ブラシ (1)"})
        EXPECT_TRUE(tree.contains(S(word))) << tree.join(u'|').toStdString();
    EXPECT_EQ(test::readLines(slot), (QStringList{S(u"サイクロン分離,ダストカップ,回転ブラシ,"), S(u"/不要語/")}));
}

// Slot files in every form a user's tools leave them: wholly in one set, or holding a line of the
// other (a UTF-8 line a shell appended to a Shift-JIS file, a Shift-JIS line pasted into a UTF-8
// one, the marker on it), or a line in neither. The boxes show every word as written, each in its
// own list; paging on and back writes slot 1 with the same words in the same two lists, in
// Shift-JIS as always; the run counts the unneeded words as unneeded.
TEST_F(KeywordWindowTest, SlotFileLinesInEitherSetShowAsWrittenAndKeepTheirLists)
{
    const auto sjis = [](const char16_t* t) { return platform::cp932::encode(S(t)); };
    const auto utf8 = [](const char16_t* t) { return S(t).toUtf8(); };
    const QByteArray broken = utf8(u"部品") + "\x81\x81"; // valid neither as UTF-8 nor as Shift-JIS
    const QString designated = S(u"駆動モータ,冷却ファン,");
    const struct {
        const char* form;
        QByteArray bytes;
        QString unneeded; // the unneeded box, each file line a line
    } cases[] = {
        {"Shift-JIS", sjis(u"駆動モータ,冷却ファン,\r\n/不要語/騒音,振動,\r\nワイパー,ブレード,\r\n"),
         S(u"騒音,振動,\nワイパー,ブレード,")},
        {"UTF-8", utf8(u"駆動モータ,冷却ファン,\n/不要語/騒音,振動,\nワイパー,ブレード,\n"),
         S(u"騒音,振動,\nワイパー,ブレード,")},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + utf8(u"駆動モータ,冷却ファン,\r\n/不要語/騒音,振動,\r\nワイパー,ブレード,"),
         S(u"騒音,振動,\nワイパー,ブレード,")},
        {"Shift-JIS, a UTF-8 line appended with LF",
         sjis(u"駆動モータ,冷却ファン,\r\n/不要語/騒音,振動,\r\n") + utf8(u"ワイパー,ブレード,\n"),
         S(u"騒音,振動,\nワイパー,ブレード,")},
        {"UTF-8, a Shift-JIS line",
         utf8(u"駆動モータ,冷却ファン,\n/不要語/ワイパー,ブレード,\n") + sjis(u"騒音,振動,\n"),
         S(u"ワイパー,ブレード,\n騒音,振動,")},
        {"UTF-8 with its mark, the marker on a Shift-JIS line",
         "\xEF\xBB\xBF" + utf8(u"駆動モータ,冷却ファン,\r\n") + sjis(u"/不要語/騒音,振動,\r\n") +
             utf8(u"ワイパー,ブレード,\r\n"),
         S(u"騒音,振動,\nワイパー,ブレード,")},
        {"UTF-8, a line in neither set",
         utf8(u"駆動モータ,冷却ファン,\n/不要語/騒音,振動,\n") + broken + "\n" + utf8(u"ワイパー,ブレード,\n"),
         S(u"騒音,振動,\n") + platform::cp932::decode(broken) + S(u"\nワイパー,ブレード,")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        test::TempDir d;
        test::TestSession t;
        auto* w = openOver(
            t, d, {S(u"ワイパーブレードの駆動モータ"), S(u"騒音と振動の冷却ファン"), S(u"ワイパーの騒音と冷却ファン")},
            S(u"AC0000000"), c.bytes);
        ASSERT_NE(w, nullptr);
        const QString slot = d.file(S(u"prog/_shiteiWD1.txt"));
        auto* designatedBox = child<QPlainTextEdit>(w, S(u"Text1(0)"));
        auto* unneededBox = child<QPlainTextEdit>(w, S(u"Text1(1)"));
        EXPECT_EQ(designatedBox->toPlainText(), designated);
        EXPECT_EQ(unneededBox->toPlainText(), c.unneeded);
        child<QPushButton>(w, S(u"Command2"))->click(); // "次　→"
        child<QPushButton>(w, S(u"Command1"))->click(); // "←　前"
        EXPECT_EQ(child<QLabel>(w, S(u"Label5"))->text(), S(u"_shiteiWD1"));
        EXPECT_EQ(designatedBox->toPlainText(), designated);
        EXPECT_EQ(unneededBox->toPlainText(), c.unneeded);
        // Written back as the boxes show it: the same two lists, in Shift-JIS; a line in neither set
        // keeps its bytes.
        const auto back = keywords::ReadSlotFile(slot);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->designated, designated);
        EXPECT_EQ(back->unneeded, QString(c.unneeded).replace(u'\n', S(u"\r\n")));
        EXPECT_EQ(test::readAll(slot),
                  platform::cp932::encode(designated + S(u"\r\n/不要語/") + back->unneeded + S(u"\r\n"))
                      .replace(platform::cp932::encode(platform::cp932::decode(broken)), broken));
        EXPECT_TRUE(t.dialogs.messages().isEmpty());

        child<QPushButton>(w, S(u"Command3"))->click();
        EXPECT_EQ(t.state().KwDone, 1);
        const QStringList tree = texts(w, 1);
        EXPECT_EQ(tree, (QStringList{S(u"駆動モータ (1)"), S(u"冷却ファン (2)")})) << tree.join(u'|').toStdString();
    }
}

// A Shift-JIS slot 1 as the program writes it, one word a line, of words whose Shift-JIS bytes are
// valid UTF-8 as well: the boxes show them as written before and after paging to slot 2 and back,
// the file keeps its bytes, and a run counts them; the analysis saved reopens with them.
TEST_F(KeywordWindowTest, WordsWhoseShiftJisBytesChainAsUtf8ShowAsWrittenAndAreCounted)
{
    const QString onLines = S(u"罐詰\nﾗｲﾅｰ\nﾜｲﾔｰ");
    const QByteArray bytes = platform::cp932::encode(S(u"罐詰\r\nﾗｲﾅｰ\r\nﾜｲﾔｰ\r\n/不要語/\r\n"));
    test::TempDir d;
    test::TestSession t;
    auto* w = openOver(t, d, {S(u"罐詰のﾗｲﾅｰ"), S(u"ﾜｲﾔｰで罐詰"), S(u"ﾗｲﾅｰとﾜｲﾔｰと罐詰")}, S(u"AD0000000"), bytes);
    ASSERT_NE(w, nullptr);
    const QString slot = d.file(S(u"prog/_shiteiWD1.txt"));
    auto* designated = child<QPlainTextEdit>(w, S(u"Text1(0)"));
    auto* unneeded = child<QPlainTextEdit>(w, S(u"Text1(1)"));
    EXPECT_EQ(designated->toPlainText(), onLines);
    child<QPushButton>(w, S(u"Command2"))->click(); // "次　→"
    EXPECT_EQ(child<QLabel>(w, S(u"Label5"))->text(), S(u"_shiteiWD2"));
    EXPECT_EQ(designated->toPlainText(), QString());
    child<QPushButton>(w, S(u"Command1"))->click(); // "←　前"
    EXPECT_EQ(child<QLabel>(w, S(u"Label5"))->text(), S(u"_shiteiWD1"));
    EXPECT_EQ(designated->toPlainText(), onLines);
    EXPECT_EQ(unneeded->toPlainText(), QString());
    EXPECT_EQ(test::readAll(slot), bytes);
    w->grab().save(S(u"/tmp/kw-window-chaining-words.png"));

    child<QPushButton>(w, S(u"Command3"))->click(); // "処理実行"
    EXPECT_EQ(t.state().KwDone, 1);
    const QStringList tree = texts(w, 1);
    for (const char16_t* word : {u"罐詰 (3)", u"ﾗｲﾅｰ (2)", u"ﾜｲﾔｰ (2)"})
        EXPECT_TRUE(tree.contains(S(word))) << tree.join(u'|').toStdString();
    const auto lists = keywords::ReadSlotFile(slot);
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->designated, S(u"罐詰,ﾗｲﾅｰ,ﾜｲﾔｰ,"));
    EXPECT_TRUE(t.dialogs.messages().isEmpty()) << t.dialogs.messages().join(u'|').toStdString();

    test::TestSession again;
    keywords::ui::registerWindows(again.windows);
    again.state().ProgramFolder = t.state().ProgramFolder;
    again.state().SourceFolder = d.path();
    again.state().ReopenWordData = 1;
    again.windows.show(QzpWebWDbun::kName);
    auto* reopened = qobject_cast<QzpWebWDbun*>(again.windows.find(QzpWebWDbun::kName));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(texts(reopened, 1), tree) << texts(reopened, 1).join(u'|').toStdString();
}

TEST_F(KeywordWindowTest, RunOverMoreWordsThanTheTableTellsWhatWasLeftOut)
{
    // Twelve pages of 1,000 distinct two-kanji words each: 12,000 words for a table of 9,000.
    QString kanji;
    for (int lead : {0x88, 0x89})
        for (int trail = lead == 0x88 ? 0x9F : 0x40; kanji.size() < 120 && trail <= 0xFC; ++trail) {
            const char code[2] = {char(lead), char(trail)};
            const QString c = platform::cp932::decode(QByteArray(code, 2));
            if (trail != 0x7F && c != S(u"一")) kanji += c;
        }
    ASSERT_EQ(kanji.size(), 120);
    auto& s = ts.state();
    for (int d = 0; d < 12; ++d) {
        QStringList words;
        for (int k = 0; k < 1000; ++k) {
            const int n = d * 1000 + k;
            words << QString(kanji[n / 100]) + kanji[n % 100 + 20];
        }
        const QString id = QStringLiteral("AB%1").arg(d + 1, 8, 10, QLatin1Char('0'));
        dir.write(S(u"batch/") + id + S(u"/sel.htm"), page(words.join(S(u"の"))));
        s.ItemFolders.set(1, d + 1, s.SourceFolder + QLatin1Char('/') + id);
    }
    s.ItemCount = 12;
    auto* w = open();
    child<QPlainTextEdit>(w, S(u"Text1(2)"))->clear(); // no grammar word takes a piece of one
    ts.dialogs.queue(S(u"OK"));
    child<QPushButton>(w, S(u"Command3"))->click();
    EXPECT_EQ(s.KwDone, 1);
    EXPECT_EQ(s.KwTotal, 9000);
    EXPECT_EQ(ts.dialogs.messages(),
              QStringList{S(u"キーワードが 9000 語を超えました。超えた 3000 語は分析に入れていません。")});
    EXPECT_TRUE(ts.dialogs.unanswered.isEmpty());
    EXPECT_EQ(w->nodeCount(1), 9000);
    EXPECT_EQ(test::readLines(dir.file(S(u"worddata.txt"))).size(), 9001);
}

TEST_F(KeywordWindowTest, RunFillsBothTreesSavesAndShowsHitPages)
{
    auto* w = open();
    child<QPlainTextEdit>(w, S(u"Text1(0)"))->setPlainText(S(u"冷却ファン　接着剤"));
    child<QPushButton>(w, S(u"Command3"))->click();
    auto& s = ts.state();
    EXPECT_EQ(s.KwDone, 1);
    EXPECT_FALSE(child<QGroupBox>(w, S(u"Frame1"))->isVisible());
    EXPECT_TRUE(child<QTreeWidget>(w, S(u"TreeView1"))->isVisible());
    EXPECT_FALSE(child<QTreeWidget>(w, S(u"TreeView2"))->isVisible());
    // 装置 is a default grammar word; kanji go in order of reading.
    EXPECT_EQ(texts(w, 1), (QStringList{S(u"フィルム (2)"), S(u"樹脂 (2)"), S(u"製造 (1)"), S(u"接着剤 (2)"),
                                        S(u"塗布 (1)"), S(u"冷却ファン (1)")}));
    EXPECT_EQ(texts(w, 2), (QStringList{S(u"接着剤 (2)"), S(u"樹脂 (2)"), S(u"フィルム (2)"), S(u"冷却ファン (1)"),
                                        S(u"塗布 (1)"), S(u"製造 (1)")}));
    EXPECT_TRUE(w->nodeChecked(2, 6));
    EXPECT_FALSE(w->nodeChecked(1, 1));
    // The slot holds the normalised lists the run used; the analysis is saved.
    EXPECT_EQ(test::readLines(dir.file(S(u"prog/_shiteiWD1.txt"))).first(), S(u"冷却ファン,接着剤,"));
    const QStringList saved = test::readLines(dir.file(S(u"worddata.txt")));
    ASSERT_EQ(saved.size(), 7);
    EXPECT_EQ(saved[0], s.SourceFolder);
    EXPECT_EQ(saved[2], S(u"樹脂,2,AA00000001,AA00000002,"));

    EXPECT_TRUE(w->browser()->currentUrl().endsWith(S(u"/prog/bunseki.html")));
    auto* tree = child<QTreeWidget>(w, S(u"TreeView1"));
    emit tree->itemClicked(w->node(1, 2), 0);
    const QString hit = dir.file(S(u"work.htm"));
    ASSERT_TRUE(QFileInfo::exists(hit));
    const QString html = test::readLines(hit).join(QLatin1Char('\n'));
    EXPECT_TRUE(html.contains(S(u"◆ 樹脂 ・・・ 2件")));
    EXPECT_TRUE(html.contains(S(u"<U><B>樹脂</B></U>")));
    EXPECT_TRUE(html.contains(S(u"<A HREF=\"#AA00000002\">次の抄録</A>")));
    EXPECT_EQ(w->browser()->currentUrl().right(8), S(u"work.htm"));

    auto* order = child<QPushButton>(w, S(u"Command6"));
    order->click();
    EXPECT_EQ(s.SortMode, 2);
    EXPECT_EQ(order->text(), S(u"文字順"));
    EXPECT_TRUE(child<QTreeWidget>(w, S(u"TreeView2"))->isVisible());
    order->click();
    EXPECT_EQ(child<QLabel>(w, S(u"lblTitle(0)"))->text(), S(u"文字順"));
    EXPECT_EQ(order->text(), S(u"件数順"));
    w->grab().save(S(u"/tmp/kw-window-result.png"));

    // The panes follow the window; the splitter bounds the split.
    w->resize(800, 500);
    QApplication::processEvents();
    EXPECT_EQ(w->paneLayout().tree.width, 3000);
    EXPECT_EQ(w->sizeControls(100), 1500);
    EXPECT_EQ(w->paneLayout().browser.left, 1540);
    // Dragging the splitter: a bar follows the pointer, the panes move on release.
    auto* grip = child<QLabel>(w, S(u"imgSplitter"));
    auto* bar = child<QFrame>(w, S(u"picsplitter"));
    auto mouse = [&](QEvent::Type type, double x, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, 5), grip->mapToGlobal(QPointF(x, 5)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grip, &e);
    };
    mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton);
    EXPECT_TRUE(bar->isVisible());
    mouse(QEvent::MouseMove, 100, Qt::LeftButton);
    EXPECT_EQ(bar->x(), 200);
    EXPECT_EQ(w->paneLayout().tree.width, 1500);
    mouse(QEvent::MouseButtonRelease, 100, Qt::NoButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(w->paneLayout().tree.width, 3000);
}

TEST_F(KeywordWindowTest, JobRunnerHandsAReopenedAnalysisOver)
{
    jobrunner::ui::registerWindows(ts.windows);
    dir.writeLines(S(u"saved/worddata.txt"), {ts.state().SourceFolder, S(u"樹脂,2,AA00000001,AA00000002,"),
                                              S(u"装置,0003,AA00000001,AA00000003,AA00000004,")});
    auto& s = ts.state();
    s.ReopenWordData = 1;
    s.InputKind = 1;
    s.SourceFolder = dir.file(S(u"saved"));
    const QByteArray before = test::readAll(dir.file(S(u"saved/worddata.txt")));
    ts.windows.load(S(u"QZAB2")); // as the options window starts the job
    auto* w = qobject_cast<QzpWebWDbun*>(ts.windows.find(QzpWebWDbun::kName));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(ts.windows.placeholderOpenings().contains(QzpWebWDbun::kName));
    EXPECT_FALSE(ts.windows.isVisible(S(u"QZAB2")));
    EXPECT_EQ(s.KwDone, 1);
    EXPECT_EQ(s.SourceFolder, dir.file(S(u"batch")));
    EXPECT_EQ(texts(w, 1), (QStringList{S(u"樹脂 (2)"), S(u"装置 (3)")}));
    EXPECT_EQ(texts(w, 2), (QStringList{S(u"装置 (3)"), S(u"樹脂 (2)")}));
    EXPECT_EQ(test::readAll(dir.file(S(u"saved/worddata.txt"))), before);
    EXPECT_FALSE(QFileInfo::exists(dir.file(S(u"worddata.txt"))));
}

// Pages saved in UTF-8 whose words Shift-JIS lacks, in a folder named so: the analysis saved
// and reopened gives the same words and the same source folder; the slot keeps its words.
TEST_F(KeywordWindowTest, WordsShiftJisLacksAreSavedAndReopenedAsThemselves)
{
    auto& s = ts.state();
    s.SourceFolder = dir.mkdir(S(u"Müller-batch"));
    const QString bodies[] = {S(u"Kälteanlage und 𠮷野の装置"), S(u"Kälteanlage Straße"), S(u"𠮷野の樹脂")};
    for (int i = 1; i <= 3; ++i) {
        const QString id = QStringLiteral("AA0000000%1").arg(i);
        const QString html =
            S(u"<HTML><HEAD><META charset=\"utf-8\"><TITLE>x</TITLE></HEAD><BODY>\r\n<NOBR>特開２０９９－００００１</NOBR><BR>\r\n<B>") +
            bodies[i - 1] + S(u"</B>\r\n</BODY></HTML>\r\n");
        dir.write(S(u"Müller-batch/") + id + S(u"/sel.htm"), html.toUtf8());
        s.ItemFolders.set(1, i, s.SourceFolder + QLatin1Char('/') + id);
    }
    s.ItemCount = 3;
    const QString source = s.SourceFolder;
    auto* w = open();
    child<QPlainTextEdit>(w, S(u"Text1(0)"))->setPlainText(S(u"Kälteanlage　𠮷野"));
    child<QPushButton>(w, S(u"Command3"))->click();
    const QStringList words = texts(w, 1);
    EXPECT_TRUE(words.contains(S(u"Kälteanlage (2)"))) << words.join(u'|').toStdString();
    EXPECT_TRUE(words.contains(S(u"𠮷野 (2)"))) << words.join(u'|').toStdString();
    EXPECT_EQ(test::readLines(dir.file(S(u"prog/_shiteiWD1.txt"))).first(), S(u"Kälteanlage,𠮷野,"));
    ASSERT_TRUE(test::readAll(dir.file(S(u"worddata.txt"))).startsWith("\xEF\xBB\xBF"));

    test::TestSession again;
    keywords::ui::registerWindows(again.windows);
    auto& r = again.state();
    r.ProgramFolder = s.ProgramFolder;
    r.SourceFolder = dir.path();
    r.ReopenWordData = 1;
    again.windows.show(QzpWebWDbun::kName);
    auto* reopened = qobject_cast<QzpWebWDbun*>(again.windows.find(QzpWebWDbun::kName));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(r.SourceFolder, source);
    EXPECT_EQ(texts(reopened, 1), words);
    const auto slot = keywords::ReadSlotFile(dir.file(S(u"prog/_shiteiWD1.txt")));
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->designated, S(u"Kälteanlage,𠮷野,"));
}

TEST_F(KeywordWindowTest, UnsavableSlotStaysShownAndUnreadableAnalysisIsReported)
{
    dir.write(S(u"plainfile"), "x");
    ts.state().ProgramFolder = dir.file(S(u"plainfile/prog")); // cannot be created
    auto* w = open();
    child<QPlainTextEdit>(w, S(u"Text1(0)"))->setPlainText(S(u"装置"));
    ts.dialogs.queue(S(u"OK"));
    child<QPushButton>(w, S(u"Command2"))->click();
    EXPECT_EQ(child<QLabel>(w, S(u"Label5"))->text(), S(u"_shiteiWD1"));
    EXPECT_EQ(child<QPlainTextEdit>(w, S(u"Text1(0)"))->toPlainText(), S(u"装置"));
    EXPECT_EQ(ts.dialogs.messages().size(), 1);
    ts.windows.unload(QzpWebWDbun::kName);

    auto& s = ts.state();
    s.ReopenWordData = 1;
    s.SourceFolder = dir.mkdir(S(u"empty"));
    ts.dialogs.queue(S(u"OK"));
    auto* again = open();
    EXPECT_EQ(ts.dialogs.messages().back(), S(u"保存された分析 worddata.txt を読めません。"));
    EXPECT_EQ(s.KwDone, 1);
    EXPECT_EQ(again->nodeCount(1), 0);
    EXPECT_TRUE(child<QTreeWidget>(again, S(u"TreeView1"))->isVisible());
}

TEST_F(KeywordWindowTest, ClosingAsksAndEndsTheProgram)
{
    auto* w = open();
    ts.dialogs.queue(S(u"Cancel"));
    w->close();
    EXPECT_TRUE(ts.windows.isLoaded(QzpWebWDbun::kName));
    EXPECT_FALSE(ts.programEnd.ended());
    ts.dialogs.queue(S(u"OK"));
    w->close();
    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(ts.dialogs.messages(), (QStringList{S(u"分析を停止しますか？"), S(u"分析を停止しますか？")}));
}

TEST_F(KeywordWindowTest, MapDrawsCheckedKeywordsScalesAndClosesBack)
{
    auto* w = open();
    child<QPushButton>(w, S(u"Command3"))->click();
    auto& s = ts.state();
    // 樹脂, 接着剤 and 塗布: the pairs share 1, 0 and 1 documents.
    for (const char16_t* word : {u"樹脂", u"接着剤", u"塗布"}) check(w, 1, S(word));
    child<QPushButton>(w, S(u"Command5"))->click();
    auto* map = qobject_cast<QzpWebView*>(ts.windows.find(QzpWebView::kName));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(s.MapShown, 1);
    EXPECT_EQ(map->mapKeywordCount(), 3);
    EXPECT_EQ(map->label(1)->text(), S(u"樹脂 (2)"));
    EXPECT_EQ(map->pairMax(), 1);
    EXPECT_EQ(map->surface()->lines().size(), 2u);
    EXPECT_EQ(map->surface()->lines().front().width, 12); // the strongest pair drawn is the widest
    EXPECT_EQ(map->findChild<QLineEdit*>(S(u"Text1"))->text(), S(u" 1"));
    map->grab().save(S(u"/tmp/kw-map-circle.png"));

    // "マップ" while the map is shown only raises it.
    child<QPushButton>(w, S(u"Command5"))->click();
    EXPECT_EQ(ts.windows.find(QzpWebView::kName), map);

    map->findChild<QPushButton*>(S(u"Command3"))->click(); // ">"
    EXPECT_NEAR(s.MapScale, 1.21, 1e-9);
    EXPECT_EQ(map->redrawMode(), 0);
    map->findChild<QPushButton*>(S(u"Command5"))->click(); // "<<": threshold 1.21 hides width-1 lines
    EXPECT_NEAR(map->lineThreshold(), 1.21, 1e-9);
    map->findChild<QPushButton*>(S(u"Command2"))->click(); // "<" twice: 1.21 → 1 → .81
    map->findChild<QPushButton*>(S(u"Command2"))->click();
    EXPECT_EQ(map->findChild<QLineEdit*>(S(u"Text1"))->text(), S(u" .81"));
    EXPECT_EQ(map->findChild<QLineEdit*>(S(u"Text2"))->text(), S(u" 1.21"));
    map->findChild<QPushButton*>(S(u"Command3"))->click(); // ">" twice: .81 → 1 → 1.21
    EXPECT_EQ(s.MapScale, 1.0);
    map->findChild<QPushButton*>(S(u"Command3"))->click();

    // A redraw asks; Cancel keeps everything.
    const QPointF before = map->labelPos(2);
    ts.dialogs.queue(S(u"Cancel"));
    map->findChild<QPushButton*>(S(u"Command1"))->click();
    EXPECT_NEAR(s.MapScale, 1.21, 1e-9);
    EXPECT_EQ(map->labelPos(2), before);

    // Dragging a label in the circle layout moves only that label.
    const QPointF third = map->labelPos(3);
    map->pickUp(2, 30, Qt::ShiftModifier);
    map->drop(3000, 3000);
    EXPECT_EQ(map->labelPos(2), QPointF(2970, 2850));
    EXPECT_EQ(map->labelPos(3), third);
    EXPECT_EQ(map->pullMode(), 1);

    // The same by the mouse: a press on the label and its release over the bare surface.
    {
        QLabel* l = map->label(1);
        const QPointF in(6, 5);
        QMouseEvent press(QEvent::MouseButtonPress, in, l->mapToGlobal(in), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(l, &press);
        const QPoint target(100, 300);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(l->mapFromGlobal(map->mapToGlobal(target))),
                            QPointF(map->mapToGlobal(target)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(l, &release);
        EXPECT_EQ(map->labelPos(1), QPointF(100 * 15 - 90, 300 * 15 - 150));
        EXPECT_EQ(map->surface()->lines().back().color, QColor(Qt::black));
    }

    // Right press: the label's hit page in the keyword window.
    map->labelHitPage(3);
    EXPECT_TRUE(platform::readPageText(dir.file(S(u"work.htm"))).value_or(QString()).contains(S(u"◆ 塗布 ・・・ 1件")));

    // A resize spreads the labels evenly from the top of the ellipse.
    map->resize(map->width() + 60, map->height());
    EXPECT_NEAR(map->labelPos(1).x(), (map->width() * 15 - 1300) / 2.0, 1.0);
    EXPECT_NEAR(map->labelPos(1).y(), 400, 1.0);

    // Checking a node drops the map's shown state; closing the map asks and returns.
    w->node(1, 1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(s.MapShown, 0);
    s.MapShown = 1;
    ts.dialogs.queue(S(u"OK"));
    map->close();
    QApplication::processEvents();
    EXPECT_FALSE(ts.windows.isLoaded(QzpWebView::kName));
    EXPECT_EQ(s.MapShown, 0);
    EXPECT_EQ(s.MapScale, 1);
    EXPECT_TRUE(ts.windows.isLoaded(QzpWebWDbun::kName));
    EXPECT_FALSE(ts.programEnd.ended());
}

// Nothing ticked (as right after a run in the character-order tree): the map of the strongest
// pairs among the tree's first keywords, drawn as a ticked tree is, not a fan through a list.
TEST_F(KeywordWindowTest, MapWithNothingCheckedDrawsTheStrongestPairs)
{
    auto* w = open();
    child<QPushButton>(w, S(u"Command3"))->click();
    child<QPushButton>(w, S(u"Command6"))->click(); // count order: the first 7 are ticked there
    for (int i = 1; i <= w->nodeCount(2); ++i) w->node(2, i)->setCheckState(0, Qt::Unchecked);
    child<QPushButton>(w, S(u"Command5"))->click();
    auto* map = qobject_cast<QzpWebView*>(ts.windows.find(QzpWebView::kName));
    ASSERT_NE(map, nullptr);
    const int placed = map->mapKeywordCount();
    EXPECT_GE(placed, 2);
    EXPECT_EQ(map->labelsUsed(), placed);
    EXPECT_TRUE(map->label(1)->isVisible());
    EXPECT_FALSE(map->label(placed + 1)->isVisible());
    // Every line joins two placed labels: none is drawn from one label to all the others.
    const auto lines = map->surface()->lines();
    EXPECT_FALSE(lines.empty());
    EXPECT_LT(int(lines.size()), placed * (placed - 1) / 2 + 1);
    EXPECT_TRUE(map->findChild<QLabel*>(S(u"LabelPairs"))->isVisible());
    map->grab().save(S(u"/tmp/kw-map-nothing-ticked.png"));
}

} // namespace

namespace {
// 300 fictional abstracts over 40 words whose frequencies fall as in real texts: the first
// keywords share many documents with each other.
class KeywordMapSizeTest : public KeywordWindowTest {
protected:
    void SetUp() override
    {
        KeywordWindowTest::SetUp();
        auto& s = ts.state();
        static const char16_t* words[] = {u"樹脂",   u"フィルム", u"接着剤", u"基板",   u"電極",    u"半導体", u"光源",
                                          u"拡散板", u"照明",     u"冷却",   u"ファン", u"モータ",  u"センサ", u"制御",
                                          u"回路",   u"電池",     u"正極",   u"負極",   u"電解液",  u"容器",   u"蓋体",
                                          u"弁",     u"配管",     u"ポンプ", u"ノズル", u"インク",  u"用紙",   u"搬送",
                                          u"ローラ", u"画像",     u"表示",   u"液晶",   u"偏光",    u"レンズ", u"鏡筒",
                                          u"撮像",   u"信号",     u"送信",   u"受信",   u"アンテナ"};
        quint32 seed = 12345;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (int d = 1; d <= 300; ++d) {
            QStringList parts;
            for (int k = 0; k < 40; ++k)
                if (int(next() % 300) < 450 / (3 + k)) parts << S(words[k]); // about 1/(k+3) of the documents
            const QString id = QStringLiteral("AA%1").arg(d, 8, 10, QLatin1Char('0'));
            dir.write(S(u"batch/") + id + S(u"/sel.htm"), page(parts.join(S(u"の"))));
            s.ItemFolders.set(1, d, s.SourceFolder + QLatin1Char('/') + id);
        }
        s.ItemCount = 300;
    }
};
} // namespace

TEST_F(KeywordMapSizeTest, CountOrderMapOfThirtyKeywordsStaysReadable)
{
    auto* w = open();
    child<QPushButton>(w, S(u"Command3"))->click();
    child<QPushButton>(w, S(u"Command6"))->click(); // count order
    for (int i = 1; i <= w->nodeCount(2); ++i) w->node(2, i)->setCheckState(0, i <= 30 ? Qt::Checked : Qt::Unchecked);
    child<QPushButton>(w, S(u"Command5"))->click();
    auto* map = qobject_cast<QzpWebView*>(ts.windows.find(QzpWebView::kName));
    ASSERT_NE(map, nullptr);
    // The map window as it opens on a 1920 x 1080 screen, drawn afresh.
    map->resize(1152, 729);
    ts.dialogs.queue(S(u"OK"));
    map->findChild<QPushButton*>(S(u"Command1"))->click();
    ASSERT_EQ(map->mapKeywordCount(), 30);
    for (const auto& line : map->surface()->lines()) EXPECT_LE(line.width, 12);

    const QImage shot = map->grab().toImage();
    shot.save(S(u"/tmp/kw-map-30.png"));
    qint64 white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) white += shot.pixelColor(x, y) == Qt::white;
    EXPECT_GT(white * 2, qint64(shot.width()) * shot.height()) << "mostly white";

    // Every label lies inside the window and clear of every other label.
    std::vector<QRect> boxes;
    for (int i = 1; i <= 30; ++i) {
        QLabel* l = map->label(i);
        ASSERT_TRUE(l->isVisible());
        EXPECT_TRUE(map->rect().contains(l->geometry())) << l->text().toStdString();
        boxes.push_back(l->geometry());
    }
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersects(boxes[b])) << map->label(int(a) + 1)->text().toStdString() << " / "
                                                        << map->label(int(b) + 1)->text().toStdString();

    // Three ">" presses: the scale box shows " 1.771561" whole.
    for (int i = 0; i < 3; ++i) map->findChild<QPushButton*>(S(u"Command3"))->click();
    auto* scale = map->findChild<QLineEdit*>(S(u"Text1"));
    EXPECT_EQ(scale->text(), S(u" 1.771561"));
    EXPECT_GE(scale->width(), scale->fontMetrics().horizontalAdvance(scale->text()) + 8);
    EXPECT_GE(scale->x(), map->findChild<QLineEdit*>(S(u"Text2"))->geometry().right());
}

// Under the still clock every document's progress is shown and pumped (a script sees each, also
// when documents pass quicker than a time slice), and a long page costs pumps by the stretch of
// its characters, not by its length in time.
TEST_F(KeywordWindowTest, StillClockPumpsEachDocumentAndLongPagesByTheStretch)
{
    auto& s = ts.state();
    constexpr int kDocs = 60;
    for (int i = 5; i <= kDocs; ++i) {
        const QString id = QStringLiteral("AA000%1").arg(i, 5, 10, QLatin1Char('0'));
        dir.write(S(u"batch/") + id + S(u"/sel.htm"), page(S(u"冷却ファン")));
        s.ItemFolders.set(1, i, s.SourceFolder + QLatin1Char('/') + id);
    }
    s.ItemCount = kDocs;
    dir.write(S(u"batch/AA00000003/sel.htm"), page(S(u"接着剤の塗布装置、") + QString(2000000, QChar(u'ア'))));
    auto* w = open();
    auto* label = child<QLabel>(w, S(u"Label2"));
    QStringList seen;
    int pumps = 0;
    ts.events.onPump = [&] {
        ++pumps;
        if (seen.isEmpty() || seen.last() != label->text()) seen << label->text();
    };
    child<QPlainTextEdit>(w, S(u"Text1(0)"))->setPlainText(S(u"冷却ファン　接着剤"));
    child<QPushButton>(w, S(u"Command3"))->click();
    EXPECT_EQ(s.KwDone, 1);
    for (int d = 1; d <= kDocs; ++d) EXPECT_TRUE(seen.contains(QStringLiteral(" %1/%2").arg(d).arg(kDocs))) << d;
    // 2,000,000 characters looked at every 256: about 7,800 looks, one pump in 4,096 of them.
    EXPECT_LT(pumps, 4 * kDocs + 100);
}
