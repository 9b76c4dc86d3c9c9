/*
 * Finds numbers written in comma-separated groups of three and strips their commas, and decides
 * whether a mark after digits ends a number. joinDigitGroups walks the text and asks
 * digitGroupsEnd at the start of each run of digits.
 */
#include "shared/DigitGroups.h"

namespace tovrin::shared {

namespace {
bool digitAt(QStringView text, qsizetype k)
{
    return k >= 0 && k < text.size() && text.at(k) >= u'0' && text.at(k) <= u'9';
}
} // namespace

qsizetype digitGroupsEnd(QStringView text, qsizetype at)
{
    // A start inside a number or just after a comma is refused, so the tail of a longer number
    // never matches.
    if (!digitAt(text, at) || digitAt(text, at - 1) || (at > 0 && text.at(at - 1) == u',')) return -1;
    qsizetype end = at;
    while (digitAt(text, end)) ++end;
    if (end - at > 3) return -1;
    qsizetype grouped = end;
    while (grouped < text.size() && text.at(grouped) == u',' && digitAt(text, grouped + 1) &&
           digitAt(text, grouped + 2) && digitAt(text, grouped + 3) && !digitAt(text, grouped + 4))
        grouped += 4;
    // For example, "10,987,654" from 0 gives end=2, and two groups give 10. "1,2345" fails its
    // first group because a fourth digit follows, so the result is -1.
    return grouped > end ? grouped : -1;
}

QString joinDigitGroups(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!digitAt(text, i)) {
            out += text.at(i++);
            continue;
        }
        qsizetype end = digitGroupsEnd(text, i);
        // An ungrouped run is copied whole, so any comma after it stays in the text.
        if (end < 0) {
            end = i;
            while (digitAt(text, end)) ++end;
        }
        for (qsizetype k = i; k < end; ++k)
            if (text.at(k) != u',') out += text.at(k);
        i = end;
    }
    return out;
}

bool closesNumber(QChar c, QChar next)
{
    if (c == QLatin1Char(')') || c == QChar(0xFF09)) return true;
    static const QString kMarks = QStringLiteral(".;:!?．；：！？。");
    return kMarks.contains(c) && !(next >= QLatin1Char('0') && next <= QLatin1Char('9')) &&
           !(next.unicode() >= 0xFF10 && next.unicode() <= 0xFF19);
}

} // namespace tovrin::shared
