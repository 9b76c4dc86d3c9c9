/*
 * Reads WO publication numbers out of text. findWoNumber takes the earlier of a half-width or
 * full-width "WO" and passes the place just after it to readWoNumberAt. That reader skips blanks
 * and one optional slash, then reads the year digits, a slash and the serial digits, turning
 * full-width digits into half-width ones through digitValue. woYear turns the year digits into a
 * western year, and WoNumber builds the search key from the result.
 */
#include "shared/WoNumber.h"
#include "shared/NarrowText.h"

namespace tovrin::shared {

namespace {

bool isSlash(QChar c) { return c == QLatin1Char('/') || c == QChar(0xFF0F); }

// The digits from `i` on, half-width; `i` moved past them.
QString digitsAt(QStringView t, qsizetype& i)
{
    QString out;
    for (; i < t.size() && digitValue(t[i]) >= 0; ++i) out += QChar(u'0' + digitValue(t[i]));
    return out;
}

} // namespace

QString WoNumber::twoDigitYear() const { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); }

QString WoNumber::documentKey() const
{
    // The serial is padded with zeros on the left and its last six digits are kept, so year 1998
    // with serial "12345" gives "OO98012345".
    return QStringLiteral("OO") + twoDigitYear() + (QStringLiteral("000000") + serial).right(6);
}

int woYear(QStringView digits)
{
    bool ok = false;
    const int n = digits.toString().toInt(&ok);
    if (!ok || n < 0) return 0;
    if (digits.size() == 4) return n;
    // "98" gives 1998 and "05" gives 2005.
    if (digits.size() == 2) return n >= 50 ? 1900 + n : 2000 + n;
    return 0;
}

std::optional<WoNumber> readWoNumberAt(QStringView text, qsizetype at)
{
    qsizetype i = at;
    while (i < text.size() && isTextBlank(text[i])) ++i;
    if (i < text.size() && isSlash(text[i])) ++i;
    const QString year = digitsAt(text, i);
    if (year.size() != 2 && year.size() != 4) {
        // Without its "/": "WO2005012345", "WO9812345".
        if (year.size() == 10 || year.size() == 7) {
            const int width = year.size() == 10 ? 4 : 2;
            return WoNumber{woYear(QStringView(year).left(width)), year.mid(width), i};
        }
        return std::nullopt;
    }
    while (i < text.size() && isTextBlank(text[i])) ++i;
    if (i >= text.size() || !isSlash(text[i])) return std::nullopt;
    ++i;
    const QString serial = digitsAt(text, i);
    if (serial.isEmpty()) return std::nullopt;
    return WoNumber{woYear(year), serial, i};
}

std::optional<WoNumber> findWoNumber(QStringView text)
{
    qsizetype at = text.indexOf(QStringLiteral("WO"));
    const qsizetype wide = text.indexOf(QStringLiteral("ＷＯ"));
    // The full-width mark is used only when it comes first or the half-width one is missing.
    if (at < 0 || (wide >= 0 && wide < at)) at = wide;
    if (at < 0) return std::nullopt;
    return readWoNumberAt(text, at + 2);
}

} // namespace tovrin::shared
