#include "shared/TextFind.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

using tovrin::shared::find;
using tovrin::shared::findNoCase;
using tovrin::shared::findUnitIn;
namespace plain = tovrin::shared::plain;

namespace {
// A text of `from` to `to` - 1 characters drawn from `alphabet`.
QString randomText(QRandomGenerator& rng, const QString& alphabet, int from, int to)
{
    QString text;
    for (int i = int(rng.bounded(from, to)); i > 0; --i) text += alphabet[int(rng.bounded(alphabet.size()))];
    return text;
}
} // namespace

// Agrees with Qt's own search on texts from a small alphabet (so that partial matches, matches at
// both ends and at every alignment of the vector steps are common), for every start; the vector
// search and the plain one alike.
TEST(TextFind, AgreesWithQtSearchEverywhere)
{
    QRandomGenerator rng(20261213);
    const QString alphabet = QStringLiteral("<>ab【】");
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        const QString text = randomText(rng, alphabet, 0, 140);
        const QString needle = randomText(rng, alphabet, 1, 7);
        for (qsizetype from = 0; from <= text.size() + 1; ++from) {
            const qsizetype want = QStringView(text).indexOf(needle, from);
            ASSERT_EQ(find(text, needle, from), want)
                << qPrintable(text) << " / " << qPrintable(needle) << " from " << from;
            ASSERT_EQ(plain::find(text, needle, from), want)
                << qPrintable(text) << " / " << qPrintable(needle) << " from " << from;
            found += want >= 0;
        }
    }
    EXPECT_GT(found, 1000); // the cases held real matches, not only misses
}

TEST(TextFind, EdgesOfTheText)
{
    const QString t = QStringLiteral("0123456789abcdef<HR>");
    EXPECT_EQ(find(t, u"<HR>"), 16); // ends the text exactly
    EXPECT_EQ(find(t, u"<HR>", 17), -1);
    EXPECT_EQ(find(t, u"01"), 0);
    EXPECT_EQ(find(t, u"f<HR>x"), -1); // would run past the end
    EXPECT_EQ(find(t, u"", 3), 3);
    EXPECT_EQ(find(t, u"", 21), -1);
    EXPECT_EQ(find(t, u"<HR>", -4), 16); // from the end, as Qt counts it
    EXPECT_EQ(find(QString(), u"a"), -1);
    EXPECT_EQ(find(t, u"9"), 9);
}

// Agrees with a case-insensitive regular expression of the needle, the long s and the Kelvin sign
// included; "@" and "[" differ from "`" and "{" only by the bit that makes a letter lower case.
TEST(TextFind, NoCaseAgreesWithCaseInsensitivePattern)
{
    QRandomGenerator rng(20261214);
    const QString alphabet = QStringLiteral("sSkKcC@`[{<\u017F\u212A\u0130\u0131");
    const QString needles = QStringLiteral("sSkKcC@`[{<");
    int found = 0;
    for (int round = 0; round < 600; ++round) {
        const QString text = randomText(rng, alphabet, 0, 140);
        const QString needle = randomText(rng, needles, 1, 5);
        const QRegularExpression re(QRegularExpression::escape(needle), QRegularExpression::CaseInsensitiveOption);
        for (qsizetype from = 0; from <= text.size(); ++from) {
            const qsizetype want = re.match(text, from).capturedStart();
            ASSERT_EQ(findNoCase(text, needle, from), want)
                << qPrintable(text) << " / " << qPrintable(needle) << " from " << from;
            ASSERT_EQ(plain::findNoCase(text, needle, from), want)
                << qPrintable(text) << " / " << qPrintable(needle) << " from " << from;
            found += want >= 0;
        }
    }
    EXPECT_GT(found, 1000);
    EXPECT_EQ(findNoCase(u"<ScRiPt", u"script"), 1);
    EXPECT_EQ(findNoCase(u"<\u017Fcript", u"SCRIPT"), 1);
    EXPECT_EQ(findNoCase(u"abc", u"", 3), 3);
    EXPECT_EQ(findNoCase(u"abc", u"C", -1), 2);
}

TEST(TextFind, UnitInRange)
{
    QRandomGenerator rng(20261215);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int n = int(rng.bounded(0, 80));
        // Units just outside the range, and now and then one inside it.
        static const char16_t outside[] = {0xD7FF, 0xE000, 0x0000, 0xFFFF, 0x0041};
        static const char16_t inside[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF};
        for (int i = 0; i < n; ++i)
            text += QChar(rng.bounded(40) == 0 ? inside[rng.bounded(4)] : outside[rng.bounded(5)]);
        for (qsizetype from = 0; from <= text.size(); ++from) {
            qsizetype want = from;
            while (want < text.size() && (text[want].unicode() < 0xD800 || text[want].unicode() > 0xDFFF)) ++want;
            ASSERT_EQ(findUnitIn(text, 0xD800, 0xDFFF, from), want < text.size() ? want : -1) << from;
            ASSERT_EQ(plain::findUnitIn(text, 0xD800, 0xDFFF, from), want < text.size() ? want : -1) << from;
        }
    }
    EXPECT_EQ(findUnitIn(u"ab\uFFFF", 0xFFFF, 0xFFFF), 2);
    EXPECT_EQ(findUnitIn(QStringView(u"a\u0000b", 3), 0, 0), 1);
    EXPECT_EQ(findUnitIn(u"abc", 'c', 'a'), -1);
}
