#pragma once
#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace tovrin::citation {

// Finds, for many needles at once, the first of many texts that contains each (case-sensitive),
// in one pass over the texts: the needles make one automaton that every text runs through once.
class FamilyMatcher {
public:
    explicit FamilyMatcher(const QStringList& needles);
    // For needle i, the index of the first text that contains it, or -1. An empty needle is
    // contained in every text. The pass stops once every needle has been found.
    std::vector<int> firstContaining(const std::vector<const QString*>& texts) const;

private:
    int child(int node, char16_t c) const;
    int step(int node, char16_t c) const;
    struct Node {
        int fail = 0;
        int output = -1;       // the next node on the fail chain that ends a needle
        std::vector<int> ends; // needles that end here
    };
    std::vector<Node> m_nodes;
    std::unordered_map<quint64, int> m_edges; // node << 16 | character → node
    std::vector<int> m_rootNext;              // character → the root's next node (the root itself for none)
    int m_needles = 0;
    std::vector<int> m_empty; // needles that are empty
};

} // namespace tovrin::citation
