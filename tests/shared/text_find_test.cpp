#include "shared/TextFind.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QString>

using tovrin::shared::find;

// Agrees with Qt's own search on texts from a small alphabet (so that partial matches, matches at
// both ends and at every alignment of the eight-wide steps are common), for every start.
TEST(TextFind, AgreesWithQtSearchEverywhere)
{
    QRandomGenerator rng(20261213);
    const QString alphabet = QStringLiteral("<>ab【】");
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        QString text;
        const int n = int(rng.bounded(0, 70));
        for (int i = 0; i < n; ++i) text += alphabet[int(rng.bounded(alphabet.size()))];
        QString needle;
        const int m = int(rng.bounded(1, 7));
        for (int i = 0; i < m; ++i) needle += alphabet[int(rng.bounded(alphabet.size()))];
        for (qsizetype from = 0; from <= text.size() + 1; ++from) {
            const qsizetype want = QStringView(text).indexOf(needle, from);
            ASSERT_EQ(find(text, needle, from), want) << qPrintable(text) << " / " << qPrintable(needle) << " from " << from;
            found += want >= 0;
        }
    }
    EXPECT_GT(found, 1000); // the cases held real matches, not only misses
}

TEST(TextFind, EdgesOfTheText)
{
    const QString t = QStringLiteral("0123456789abcdef<HR>");
    EXPECT_EQ(find(t, u"<HR>"), 16);          // ends the text exactly
    EXPECT_EQ(find(t, u"<HR>", 17), -1);
    EXPECT_EQ(find(t, u"01"), 0);
    EXPECT_EQ(find(t, u"f<HR>x"), -1);        // would run past the end
    EXPECT_EQ(find(t, u"", 3), 3);
    EXPECT_EQ(find(t, u"", 21), -1);
    EXPECT_EQ(find(t, u"<HR>", -4), 16);      // from the end, as Qt counts it
    EXPECT_EQ(find(QString(), u"a"), -1);
    EXPECT_EQ(find(t, u"9"), 9);
}
