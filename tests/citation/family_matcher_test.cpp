/*
 * Checks FamilyMatcher::firstContaining against a plain scan: for each needle, the index of the
 * first text that contains it, or -1 where none does. One fixed case mixes nested, repeated, empty
 * and absent needles and also tries an empty text list. A seeded random case then compares fifty
 * rounds of short texts and needles.
 */
#include "citation/FamilyMatcher.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using tovrin::citation::FamilyMatcher;

namespace {

// The reference answer: for each needle in order, the texts are tried from index 0 and the loop
// stops at the first one that holds it. The result has one entry per needle, so a repeated needle
// gets the same entry twice.
std::vector<int> bruteForce(const QStringList& needles, const QStringList& texts)
{
    std::vector<int> out;
    for (const QString& n : needles) {
        int at = -1;
        for (int t = 0; t < int(texts.size()) && at < 0; ++t)
            if (texts[t].contains(n)) at = t;
        out.push_back(at);
    }
    return out;
}

// The pointers address the elements of `texts` itself, so both callers keep their list alive and
// unchanged across the call.
std::vector<const QString*> pointers(const QStringList& texts)
{
    std::vector<const QString*> out;
    for (const QString& t : texts) out.push_back(&t);
    return out;
}

} // namespace

TEST(FamilyMatcher, FirstTextHoldingEachNeedle)
{
    const QStringList texts = {QStringLiteral("EP0512345_A1"), QStringLiteral("US5123456_A&nbsp;19940102&nbsp;EP051"),
                               QStringLiteral("JP999_A"), QStringLiteral("アイウ_B")};
    const QStringList needles = {QStringLiteral("EP0512345"),
                                 QStringLiteral("EP051"),
                                 QStringLiteral("19940102"),
                                 QStringLiteral("JP9999"),
                                 QStringLiteral("イウ"),
                                 QStringLiteral("5123"),
                                 QString(),
                                 QStringLiteral("EP0512345")};
    // The expectation comes from the scan, not from written indices; for example, "EP051" is found
    // in text 0, "EP0512345_A1", before text 1 that ends with it.
    EXPECT_EQ(FamilyMatcher(needles).firstContaining(pointers(texts)), bruteForce(needles, texts));
    // With no texts, every needle reads -1, the duplicate included, so the result still has one
    // entry per needle.
    EXPECT_EQ(FamilyMatcher(needles).firstContaining({}), std::vector<int>(needles.size(), -1));
}

TEST(FamilyMatcher, AgreesWithAScanOnRandomTexts)
{
    // A small alphabet makes needles that overlap, nest and end inside one another.
    QRandomGenerator rng(18);
    // A word is 1 to maxLength letters long, each drawn from "ab_1".
    auto word = [&](int maxLength) {
        QString s;
        const int n = 1 + int(rng.bounded(maxLength));
        for (int i = 0; i < n; ++i) s += QChar(u"ab_1"[rng.bounded(4)]);
        return s;
    };
    for (int round = 0; round < 50; ++round) {
        QStringList texts, needles;
        for (int i = 0; i < 30; ++i) texts << word(12);
        for (int i = 0; i < 40; ++i) {
            if (i % 2) {
                // Odd needles are cut from a random text, so they have at least one hit: from lies
                // in [0, size) and the length in [1, size - from]; for a text of 5 letters and
                // from = 3, the length is 1 or 2.
                const QString& t = texts[int(rng.bounded(30))];
                const int from = int(rng.bounded(t.size()));
                needles << t.mid(from, 1 + int(rng.bounded(t.size() - from)));
            } else {
                needles << word(6);
            }
        }
        // The seed is fixed at 18, so a failing round reported here can be rerun exactly.
        SCOPED_TRACE(round);
        ASSERT_EQ(FamilyMatcher(needles).firstContaining(pointers(texts)), bruteForce(needles, texts));
    }
}
