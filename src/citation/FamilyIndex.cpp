/*
 * Keeps texts in add order and, for each four-character piece, the ascending positions of the
 * texts that hold it. firstContaining checks only the texts listed under the needle's rarest
 * piece.
 */
#include "citation/FamilyIndex.h"

namespace tovrin::citation {

// Packs four UTF-16 units, 16 bits each, into one key, so equal keys mean equal pieces. i + 4 must
// not pass the text's end.
quint64 FamilyIndex::pieceAt(const QString& s, qsizetype i)
{
    const QChar* p = s.constData() + i;
    return quint64(p[0].unicode()) | quint64(p[1].unicode()) << 16 | quint64(p[2].unicode()) << 32 |
           quint64(p[3].unicode()) << 48;
}

int FamilyIndex::add(const QString& text)
{
    const int position = int(m_texts.size());
    m_texts.push_back(text);
    for (qsizetype i = 0; i + kPiece <= text.size(); ++i) {
        auto& list = m_pieces[pieceAt(text, i)];
        // Positions only grow, so checking the last entry keeps each text once per piece.
        if (list.empty() || list.back() != position) list.push_back(position);
    }
    return position;
}

int FamilyIndex::firstContaining(const QString& needle) const
{
    // A short needle, the empty one included, is looked up by scanning in order: an empty needle
    // gives 0, or -1 when there are no texts.
    if (needle.size() < kPiece) {
        for (size_t i = 0; i < m_texts.size(); ++i)
            if (m_texts[i].contains(needle)) return int(i);
        return -1;
    }
    const std::vector<int>* rarest = nullptr;
    for (qsizetype i = 0; i + kPiece <= needle.size(); ++i) {
        const auto it = m_pieces.find(pieceAt(needle, i));
        if (it == m_pieces.end()) return -1; // a piece no text holds
        if (!rarest || it->second.size() < rarest->size()) rarest = &it->second;
    }
    // The list is ascending, so the first text that contains the needle is also the lowest
    // position.
    for (int position : *rarest)
        if (m_texts[size_t(position)].contains(needle)) return position;
    return -1;
}

} // namespace tovrin::citation
