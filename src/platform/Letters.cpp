#include "platform/Letters.h"
#include "platform/TestSeam.h"

#include <algorithm>

namespace tovrin::platform {

namespace {

bool pairAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

} // namespace

qsizetype letterCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++n) i += pairAt(text, i) ? 2 : 1;
    return n;
}

qsizetype unitsOfLetters(QStringView text, qsizetype n)
{
    qsizetype i = 0;
    for (; n > 0 && i < text.size(); --n) i += pairAt(text, i) ? 2 : 1;
    return i;
}

qsizetype letterStart(QStringView text, qsizetype units)
{
    units = std::clamp<qsizetype>(units, 0, text.size());
    if (units > 0 && units < text.size() && pairAt(text, units - 1)) --units;
    return units;
}

bool holdsPrintableText(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c != QLatin1Char(' ') && c != QChar(0x3000) && c != QLatin1Char('\r') && c != QLatin1Char('\n');
    });
}

QString leftLetters(const QString& text, qsizetype n) { return text.left(unitsOfLetters(text, n)); }

QString midLetters(const QString& text, qsizetype from, qsizetype n)
{
    const qsizetype start = unitsOfLetters(text, from);
    const QStringView rest = QStringView(text).sliced(start);
    return n < 0 ? rest.toString() : rest.left(unitsOfLetters(rest, n)).toString();
}

QString padLetters(const QString& text, qsizetype n, QChar fill)
{
    const qsizetype units = unitsOfLetters(text, n);
    if (units < text.size()) return text.left(units);
    return text + QString(std::max<qsizetype>(0, n - letterCount(text)), fill);
}

QString cutWithMark(const QString& text, qsizetype n, QChar mark)
{
    const qsizetype units = unitsOfLetters(text, n);
    return units < text.size() ? text.left(units) + mark : text;
}

QString cutAtLastBlank(const QString& text, qsizetype n, NoBlank noBlank)
{
    const qsizetype units = unitsOfLetters(text, n);
    if (units >= text.size()) return text;
    const qsizetype blank = QStringView(text).left(units).lastIndexOf(QLatin1Char(' '));
    const qsizetype kept = blank >= 0 ? blank + 1 : noBlank == NoBlank::KeepLetters ? units : 0;
    return text.left(kept) + QLatin1Char('+');
}

QString takeLetters(QString& text, qsizetype n)
{
    const qsizetype units = unitsOfLetters(text, n);
    QString piece = text.left(units);
    text.remove(0, units);
    return piece;
}

QStringList letterPieces(const QString& text, qsizetype n)
{
    QStringList pieces;
    if (n <= 0) return pieces;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype units = unitsOfLetters(QStringView(text).sliced(at), n);
        pieces << text.mid(at, units);
        at += units;
    }
    return pieces;
}

void chopLetters(QString& text, qsizetype n)
{
    qsizetype end = text.size();
    for (; n > 0 && end > 0; --n) end = letterStart(text, end - 1);
    text.truncate(end);
}

void removeMarks(QString& text, std::initializer_list<QStringView> marks, QString* key)
{
    Q_ASSERT(!key || key->size() == text.size());
    qsizetype shortest = text.size() + 1;
    for (QStringView m : marks)
        if (!m.isEmpty()) shortest = std::min(shortest, m.size());
    if (shortest > text.size()) return;
    // Written over in place: the output never runs ahead of the input. The marks end in their last
    // character, so most characters are passed by one comparison each.
    QChar* t = text.data();
    QChar* k = key ? key->data() : t;
    qsizetype w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        t[w] = t[i];
        k[w] = k[i];
        ++w;
        for (QStringView m : marks) {
            if (m.isEmpty() || w < m.size() || k[w - 1] != m.back()) continue;
            if (QStringView(k + w - m.size(), m.size()) == m) {
                w -= m.size();
                break;
            }
        }
    }
    text.truncate(w);
    if (key) key->truncate(w);
}

QString withoutHitMarks(QString text)
{
    // Both marks end in "H0>": a text without it keeps its data unshared.
    if (text.contains(u"H0>")) removeMarks(text, {kHitStart, kHitEnd});
    return text;
}

QString collapseBlanks(QString text)
{
    const qsizetype first = text.indexOf(u"  ");
    if (first < 0) return text;
    QChar* t = text.data();
    qsizetype w = first + 1;
    for (qsizetype i = first + 2; i < text.size(); ++i)
        if (t[i] != QLatin1Char(' ') || t[w - 1] != QLatin1Char(' ')) t[w++] = t[i];
    text.truncate(w);
    return text;
}

QString plainBlanksAndLineEnds(QString text)
{
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x2028), QLatin1String("\r\n"));
    text.replace(QChar(0x2029), QLatin1String("\r\n"));
    return text;
}

bool holdsLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSurrogate()) continue;
        if (!pairAt(text, i)) return true;
        ++i;
    }
    return false;
}

void checkWholeLetters(const QString& text)
{
    if (const auto check = testSeam().loneSurrogate; check && holdsLoneSurrogate(text)) check(text);
}

} // namespace tovrin::platform
