/*
 * Formats numbers the way the program prints them, and reads numbers leniently. plain writes the
 * absolute value: whole numbers below 1e15 without a fraction, others with 15 significant digits
 * and no leading zero. numberText and printedNumber add the sign place and the trailing blank.
 * leniantNumber reads the longest ASCII prefix of sign, digits, point and digits, and leniantInt
 * holds that value within the int range.
 */
#include "NumberText.h"

#include <cmath>
#include <limits>

namespace tovrin::shared {

namespace {
QString plain(double n)
{
    if (n == std::floor(n) && std::fabs(n) < 1e15) return QString::number(qint64(std::fabs(n)));
    QString s = QString::number(std::fabs(n), 'g', 15);
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1); // ".5" as the program writes it
    return s;
}
} // namespace

QString printedNumber(double n) { return numberText(n) + QLatin1Char(' '); }

QString numberText(double n) { return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + plain(n); }

double leniantNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    while (i < t.size() && (t[i].isDigit() && t[i].unicode() < 128)) ++i;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
    }
    bool ok = false;
    const double d = t.left(i).toDouble(&ok);
    return ok ? d : 0.0;
}

// A number past the int range (a hand-edited settings value) is held at the range's end.
int leniantInt(const QString& text)
{
    const double d = leniantNumber(text);
    if (std::isnan(d)) return 0;
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(d);
}

} // namespace tovrin::shared
