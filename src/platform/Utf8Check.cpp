/*
 * Checks UTF-8 that arrives in blocks. Each call to add() checks the whole sequences of its block
 * with Qt's validator. A sequence cut off at the block's end is held in m_carry and finished from
 * the start of the next block. Once a bad sequence is found, m_bad stays set and later blocks are
 * ignored. m_multiByte is set by any byte of 0x80 or above.
 */
#include "platform/Utf8Check.h"

#include <algorithm>

namespace tovrin::platform {

void Utf8Check::add(QByteArrayView b)
{
    if (m_bad || b.isEmpty()) return;
    const auto length = [](uchar lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; };
    qsizetype start = 0;
    if (!m_carry.isEmpty()) {
        // The lead byte gives the full length; e.g. a carried E3 alone needs 2 more bytes, and a
        // block shorter than that is only appended.
        const qsizetype need = length(uchar(m_carry[0])) - m_carry.size();
        if (b.size() < need) {
            m_carry += b;
            return;
        }
        m_carry += b.first(need);
        if (!QByteArrayView(m_carry).isValidUtf8()) {
            m_bad = true;
            return;
        }
        m_carry.clear();
        start = need;
    }
    // A sequence the block ends inside waits for the next block.
    qsizetype end = b.size();
    // Looks back at most 3 bytes, skipping continuation bytes, without going back into bytes
    // already used to finish the carry. E.g. a block ending E3 81: k=1 is a continuation, and at
    // k=2 the lead E3 needs 3 bytes, more than 2, so end moves back by 2.
    for (qsizetype k = 1; k <= 3 && end - k >= start; ++k) {
        const auto c = uchar(b[end - k]);
        if ((c & 0xC0) == 0x80) continue;
        if (c >= 0xC0 && length(c) > k) end -= k;
        break;
    }
    const QByteArrayView body = b.sliced(start, end - start);
    if (!body.isValidUtf8()) {
        m_bad = true;
        return;
    }
    if (!m_multiByte) m_multiByte = std::any_of(body.begin(), body.end(), [](char c) { return uchar(c) >= 0x80; });
    m_carry = b.sliced(end).toByteArray();
    // A carried tail begins with a lead byte of 0xC0 or above, so it is non-ASCII.
    if (!m_carry.isEmpty()) m_multiByte = true;
}

} // namespace tovrin::platform
