/*
 * Sorts the keyword table held in the shared state, then derives from it the index tree's parents,
 * the count-ordered rank tables and the node captions. The tables are indexed from 1 to KwTotal.
 * KeywordParents and BuildCountOrder read the entries as they stand when called, so their results
 * follow whatever order SortKeywords last left. SortKeywords also shrinks KwTotal and clears the
 * entries it drops.
 */
#include "keywords/KeywordIndex.h"

#include "keywords/TextCompare.h"
#include "platform/Cp932.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace tovrin::keywords {

QString SortSentinel() { return platform::cp932::decode(QByteArray(4, char(0xFF))); }

void SortKeywords(shared::SharedState& s, const std::function<void(int)>& onStep)
{
    const QString sentinel = SortSentinel();
    std::vector<int> order;
    // Entries that do not compare below the sentinel are dropped here, before sorting. The stable
    // sort keeps equal keywords in their table order.
    for (int i = 1; i <= s.KwTotal; ++i)
        if (textCompare(s.KwWord[i], sentinel) < 0) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return textCompare(s.KwWord[a], s.KwWord[b]) < 0; });
    // The kept entries are copied out first, because writing them back in place would overwrite
    // entries not yet read.
    std::vector<QString> words, lists;
    std::vector<int> counts;
    for (int i : order) {
        words.push_back(s.KwWord[i]);
        lists.push_back(s.KwDocList[i]);
        counts.push_back(s.KwDocCount[i]);
    }
    // The old total is kept so that the entries past the new total can be cleared in the loop
    // after the copy.
    const int old = s.KwTotal;
    s.KwTotal = int(order.size());
    for (int n = 1; n <= s.KwTotal; ++n) {
        if (onStep) onStep(n);
        s.KwWord[n] = words[n - 1];
        s.KwDocList[n] = lists[n - 1];
        s.KwDocCount[n] = counts[n - 1];
    }
    for (int n = s.KwTotal + 1; n <= old; ++n) {
        s.KwWord[n].clear();
        s.KwDocList[n].clear();
        s.KwDocCount[n] = 0;
    }
}

std::vector<int> KeywordParents(const shared::SharedState& s, const std::function<void(int)>& onStep)
{
    std::vector<int> parents(s.KwTotal + 1, 0);
    // The parent is the nearest earlier keyword that is a prefix: of the keywords equal to one
    // of the prefixes of keyword i (its whole self included), the one with the highest index below i.
    QHash<QString, std::vector<int>> byText; // folded keyword → its indexes, rising
    std::vector<QString> folded(s.KwTotal + 1);
    for (int i = 1; i <= s.KwTotal; ++i) {
        folded[i] = fold(s.KwWord[i]);
        byText[folded[i]].push_back(i);
    }
    for (int i = 2; i <= s.KwTotal; ++i) {
        if (onStep) onStep(i);
        int parent = 0;
        // Length 0 tries the empty text, and the full length tries the keyword itself, so an
        // earlier entry with the same folded text becomes the parent. For example, with 1 "樹", 2
        // "樹脂" and 3 "樹脂板", keyword 3 finds 1 through "樹" and 2 through "樹脂", and takes 2.
        for (qsizetype len = 0; len <= folded[i].size(); ++len) {
            const auto it = byText.constFind(QStringView(folded[i]).left(len).toString());
            if (it == byText.constEnd()) continue;
            // lower_bound gives the first index not below i, so the element before it is the
            // highest index below i.
            const auto below = std::lower_bound(it->begin(), it->end(), i);
            if (below != it->begin()) parent = std::max(parent, *(below - 1));
        }
        // Keyword 1 of at most one character is the parent of any keyword that has no other.
        if (parent == 0 && folded[1].size() <= 1) parent = 1;
        parents[i] = parent;
    }
    return parents;
}

QString RankKey(int count, const QString& word)
{
    // Example: count 12 gives "0000012", whose last five characters are "00012". Count 123456
    // gives "23456", so larger counts lose their leading digits.
    return (QStringLiteral("00000") + QString::number(count)).right(5) + word;
}

int RankKeyCount(const QString& key) { return key.left(5).toInt(); }

void BuildCountOrder(shared::SharedState& s, const std::function<void(int)>& onStep)
{
    // order holds the entry numbers 1..KwTotal. keys is sized KwTotal+1 so it can be indexed by
    // entry number.
    std::vector<int> order(s.KwTotal);
    std::iota(order.begin(), order.end(), 1);
    std::vector<QString> keys(s.KwTotal + 1);
    for (int n = 1; n <= s.KwTotal; ++n) keys[n] = RankKey(s.KwDocCount[n], s.KwWord[n]);
    // Keys are compared in descending order. Equal keys keep table order because the sort is
    // stable.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return textCompare(keys[a], keys[b]) > 0; });
    for (int r = 1; r <= s.KwTotal; ++r) {
        if (onStep) onStep(r);
        const int n = order[r - 1];
        s.KwRankKey[r] = keys[n];
        s.KwRankWord[r] = s.KwWord[n];
        s.KwRankDocList[r] = s.KwDocList[n];
    }
}

QString NodeText(const QString& word, int count)
{
    return word + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

} // namespace tovrin::keywords
