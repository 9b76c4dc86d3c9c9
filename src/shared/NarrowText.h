#pragma once
#include <QString>

namespace tovrin::shared {

// The text in upper case and narrow forms: full-width Latin letters, digits and signs and the
// ideographic space become ASCII, full-width katakana and Japanese punctuation become their
// half-width forms; kanji and hiragana stay.
QString narrowUpper(const QString& text);
// Full-width letters, digits, signs and katakana to their half-width forms, typographic quotes and
// the minus sign to ASCII; small and old kana (ヶ, ヮ…), kanji and hiragana stay. Case stays.
QString ToHalfWidth(const QString& text);
// Half-width digits for full-width ones; nothing else changes.
QString narrowDigits(QStringView text);

// The value of a half- or full-width digit, else -1.
inline int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= 0xFF10 && u <= 0xFF19) return u - 0xFF10;
    return -1;
}
// A blank as dates and numbers are written: the space or the ideographic space.
inline bool isTextBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

} // namespace tovrin::shared
