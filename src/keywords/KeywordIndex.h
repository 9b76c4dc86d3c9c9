#pragma once
#include "shared/SharedState.h"

#include <QString>

#include <functional>
#include <vector>

namespace tovrin::keywords {

// The text that sorts after every normal keyword: four characters of code 255.
QString SortSentinel();

// Puts entries 1..KwTotal of the keyword table in character order; keywords that do not sort
// below the sentinel leave the table. `onStep` gets each position as it is filled.
void SortKeywords(shared::SharedState& state, const std::function<void(int)>& onStep = {});

// Parent of each keyword in the index tree (entry i for keyword i; 0 for a root node):
// the nearest earlier keyword that is a prefix of it; keyword 1 when the search reaches it and it
// is at most one character long.
std::vector<int> KeywordParents(const shared::SharedState& state, const std::function<void(int)>& onStep = {});

// "00012" + word for a count of 12 (the count's last five digits).
QString RankKey(int count, const QString& word);
// The count a rank key holds (its first five characters).
int RankKeyCount(const QString& key);
// Fills the rank tables: larger counts first, equal counts in descending character order.
void BuildCountOrder(shared::SharedState& state, const std::function<void(int)>& onStep = {});

// Node text of both trees: "樹脂 (12)".
QString NodeText(const QString& word, int count);
// Number of the count-order nodes that start ticked.
inline constexpr int kTickedRanks = 30;

} // namespace tovrin::keywords
