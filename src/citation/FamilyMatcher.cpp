/*
 * Builds an Aho–Corasick automaton over UTF-16 units. The constructor lays the needles into a
 * trie, fills a direct table for the root's moves, then sets fail and output links breadth first.
 * firstContaining walks each text through step once and, at every node, follows the output chain
 * to record the first text for each needle it meets.
 */
#include "citation/FamilyMatcher.h"

#include <deque>

namespace tovrin::citation {

namespace {
// A character fills the low 16 bits and the node the bits above, so each edge has its own key.
quint64 edgeKey(int node, char16_t c) { return quint64(node) << 16 | c; }
} // namespace

FamilyMatcher::FamilyMatcher(const QStringList& needles) : m_needles(int(needles.size()))
{
    m_nodes.emplace_back();
    for (int i = 0; i < int(needles.size()); ++i) {
        const QString& n = needles[i];
        if (n.isEmpty()) {
            m_empty.push_back(i);
            continue;
        }
        int node = 0;
        for (const QChar ch : n) {
            // Needles that share a prefix share nodes, and a duplicate needle lands on the same
            // node, so both indexes end there.
            const auto [it, added] = m_edges.try_emplace(edgeKey(node, ch.unicode()), int(m_nodes.size()));
            if (added) m_nodes.emplace_back();
            node = it->second;
        }
        m_nodes[size_t(node)].ends.push_back(i);
    }
    // The root's moves by table: most steps of a text end there.
    m_rootNext.assign(0x10000, 0);
    for (const auto& [key, to] : m_edges)
        if ((key >> 16) == 0) m_rootNext[key & 0xFFFF] = to;
    // Fail links breadth first: a node's fail is the longest proper suffix of its text that is
    // also a path from the root.
    std::vector<std::vector<std::pair<char16_t, int>>> children(m_nodes.size());
    for (const auto& [key, to] : m_edges) children[size_t(key >> 16)].push_back({char16_t(key & 0xFFFF), to});
    std::deque<int> queue;
    for (const auto& [c, to] : children[0]) queue.push_back(to);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (const auto& [c, to] : children[size_t(node)]) {
            int f = m_nodes[size_t(node)].fail;
            // For a first-level node, f is the root and child(0, c) is the node itself. The next
            // != to test turns that into 0, the root.
            int next = child(f, c);
            while (next < 0 && f != 0) {
                f = m_nodes[size_t(f)].fail;
                next = child(f, c);
            }
            const int fail = next >= 0 && next != to ? next : 0;
            m_nodes[size_t(to)].fail = fail;
            // output skips fail nodes that end no needle. The root's ends are empty and its output
            // is -1, which ends the chains.
            m_nodes[size_t(to)].output = m_nodes[size_t(fail)].ends.empty() ? m_nodes[size_t(fail)].output : fail;
            queue.push_back(to);
        }
    }
}

int FamilyMatcher::child(int node, char16_t c) const
{
    const auto it = m_edges.find(edgeKey(node, c));
    return it == m_edges.end() ? -1 : it->second;
}

// Follows fail links until some node has an edge for c; at the root the table answers.
int FamilyMatcher::step(int node, char16_t c) const
{
    for (; node != 0; node = m_nodes[size_t(node)].fail) {
        const int next = child(node, c);
        if (next >= 0) return next;
    }
    return m_rootNext[c];
}

std::vector<int> FamilyMatcher::firstContaining(const std::vector<const QString*>& texts) const
{
    std::vector<int> first(size_t(m_needles), -1);
    int left = m_needles;
    // Empty needles match the first text, but only when there is a text.
    if (!texts.empty())
        for (int i : m_empty) {
            first[size_t(i)] = 0;
            --left;
        }
    // left is checked only between texts, so the text in which the last needle is found is still
    // read to its end.
    for (int t = 0; t < int(texts.size()) && left > 0; ++t) {
        int node = 0;
        for (const QChar ch : *texts[size_t(t)]) {
            node = step(node, ch.unicode());
            // The chain starts at the node itself when it ends a needle, else at its output. It
            // stops at -1.
            for (int out = m_nodes[size_t(node)].ends.empty() ? m_nodes[size_t(node)].output : node; out > 0;
                 out = m_nodes[size_t(out)].output) {
                for (int i : m_nodes[size_t(out)].ends)
                    if (first[size_t(i)] < 0) {
                        first[size_t(i)] = t;
                        --left;
                    }
            }
        }
    }
    return first;
}

} // namespace tovrin::citation
