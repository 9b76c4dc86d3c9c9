// Cutting and padding by letters: a letter beyond the BMP is one letter and is never split.
#include "platform/Letters.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using test::S;

TEST(Letters, CutsAndPadsCountWholeLetters)
{
    const QString name = S("さくら光学精機工業𠮷村"); // 11 letters, 12 units
    EXPECT_EQ(platform::letterCount(name), 11);
    EXPECT_EQ(platform::letterCount(S("𠮷𠮷")), 2);
    EXPECT_EQ(platform::letterCount(S("𠮷").left(1) + S("a")), 2); // a lone half counts as one

    struct Row {
        const char* what;
        QString got;
        QString want;
    };
    const QString fill = S("　");
    const std::vector<Row> rows{
        {"ten letters end with the whole pair", platform::leftLetters(name, 10), S("さくら光学精機工業𠮷")},
        {"nine letters stop before it", platform::leftLetters(name, 9), S("さくら光学精機工業")},
        {"more letters than the text", platform::leftLetters(name, 30), name},
        {"no letters", platform::leftLetters(name, 0), QString()},
        {"a cut pad keeps the pair", platform::padLetters(name, 10, fill[0]), S("さくら光学精機工業𠮷")},
        {"a pad counts the pair once", platform::padLetters(S("𠮷岡"), 4, fill[0]), S("𠮷岡　　")},
        {"a pad of the exact length", platform::padLetters(S("𠮷岡"), 2, fill[0]), S("𠮷岡")},
        {"mid from a letter after the pair", platform::midLetters(name, 10), S("村")},
        {"mid over the pair", platform::midLetters(S("a𠮷bc"), 1, 2), S("𠮷b")},
        {"mid past the end", platform::midLetters(name, 20, 3), QString()},
        {"a mark after the pair", platform::cutWithMark(S("𠮷岡太郎"), 1), S("𠮷+")},
        {"no mark when it fits", platform::cutWithMark(S("𠮷岡"), 2), S("𠮷岡")},
        {"pieces keep pairs whole", platform::letterPieces(S("ab𠮷cd𠮷"), 3).join(u'|'), S("ab𠮷|cd𠮷")},
        {"pieces of a pair at each end", platform::letterPieces(S("𠮷a𠮷"), 1).join(u'|'), S("𠮷|a|𠮷")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.got, row.want);
        EXPECT_FALSE(platform::holdsLoneSurrogate(row.got));
    }
    EXPECT_TRUE(platform::letterPieces(QString(), 3).isEmpty());
}

TEST(Letters, ACutByUnitsMovesBackToTheLetterItFallsIn)
{
    const QString text = S("a𠮷b");
    // Unit 2 is the pair's second half: a cut there would split it.
    const std::vector<std::pair<qsizetype, qsizetype>> rows{{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {9, 4}, {-1, 0}};
    for (const auto& [units, start] : rows) EXPECT_EQ(platform::letterStart(text, units), start) << units;
}

TEST(Letters, ALoneSurrogateIsFoundAnywhere)
{
    const QString pair = S("𠮷");
    EXPECT_FALSE(platform::holdsLoneSurrogate(S("株式会社𠮷村")));
    EXPECT_FALSE(platform::holdsLoneSurrogate(QString()));
    EXPECT_TRUE(platform::holdsLoneSurrogate(S("村") + pair.left(1)));      // a high half at the end
    EXPECT_TRUE(platform::holdsLoneSurrogate(pair.mid(1) + S("村")));       // a low half at the start
    EXPECT_TRUE(platform::holdsLoneSurrogate(pair.left(1) + pair.left(1))); // two high halves
    EXPECT_TRUE(platform::holdsLoneSurrogate(pair + pair.mid(1)));          // a pair, then a low half
}

// Marks removed in one pass give what removing them until none is left gives, on every text
// of a few letters from the marks' own, the marks that a removal closes up too; with a key, the
// marks are looked for in it and it is kept in step.
TEST(Letters, MarksRemovedInOnePassAsUntilNoneIsLeft)
{
    const auto repeated = [](QString t, const QStringList& marks) {
        for (bool changed = true; changed;) {
            changed = false;
            for (const QString& m : marks)
                while (t.contains(m)) {
                    t.replace(m, QString());
                    changed = true;
                }
        }
        return t;
    };
    const QString alphabet = QStringLiteral("<B/R>x");
    for (const QStringList& marks :
         {QStringList{QStringLiteral("<BR>")}, QStringList{QStringLiteral("<B>"), QStringLiteral("</B>")}}) {
        // Every text of up to 7 letters of the alphabet.
        for (int length = 0; length <= 7; ++length) {
            int count = 1;
            for (int i = 0; i < length; ++i) count *= int(alphabet.size());
            for (int n = 0; n < count; ++n) {
                QString text;
                for (int i = 0, k = n; i < length; ++i, k /= int(alphabet.size()))
                    text += alphabet[k % alphabet.size()];
                QString once = text;
                if (marks.size() == 1) platform::removeMarks(once, {marks[0]});
                else platform::removeMarks(once, {marks[0], marks[1]});
                ASSERT_EQ(once, repeated(text, marks)) << text.toStdString();
            }
        }
    }
    // Looked for in the key (here lower case), the text keeps its own letters.
    QString text = QStringLiteral("a<B<bR>r>b<BR>c<bX");
    QString key = text.toLower();
    platform::removeMarks(text, {u"<br>"}, &key);
    EXPECT_EQ(text, QStringLiteral("abc<bX"));
    EXPECT_EQ(key, QStringLiteral("abc<bx"));
}

} // namespace
} // namespace tovrin
