#pragma once
#include <QString>

#include <unordered_map>
#include <vector>

namespace tovrin::citation {

// Finds the first of many texts that contains a given text (case-sensitive), without scanning
// every text for every look-up: each text's four-character pieces point to the texts that hold
// them, and only the texts that hold the needle's rarest piece are checked. Needles shorter
// than a piece are looked up by a plain scan.
class FamilyIndex {
public:
    // Adds the next text; returns its position (0, 1, 2…).
    int add(const QString& text);
    // The position of the first text that contains `needle`; -1 when none does. An empty needle
    // is contained in every text.
    int firstContaining(const QString& needle) const;
    const QString& text(int position) const { return m_texts[size_t(position)]; }
    int size() const { return int(m_texts.size()); }

private:
    static constexpr int kPiece = 4;
    static quint64 pieceAt(const QString& s, qsizetype i);
    std::vector<QString> m_texts;
    std::unordered_map<quint64, std::vector<int>> m_pieces;
};

} // namespace tovrin::citation
