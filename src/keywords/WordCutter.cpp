#include "keywords/WordCutter.h"

#include "platform/Cp932.h"

#include <array>

namespace tovrin::keywords {

namespace {

// Gives the CP932 code as one number, lead byte times 256 plus trail byte for a double-byte
// character; ASCII passes through unchanged, and -1 comes back when the encoder gives neither one
// nor two bytes.
int sjisCode(QChar c)
{
    if (c.unicode() < 0x80) return c.unicode();
    const QByteArray b = platform::cp932::encode(QString(c));
    if (b.size() == 1) return quint8(b[0]);
    if (b.size() == 2) return quint8(b[0]) * 256 + quint8(b[1]);
    return -1;
}

bool isWordClass(CharClass k) { return k == CharClass::Kanji || k == CharClass::Katakana || k == CharClass::Alfa; }

} // namespace

namespace {
CharClass classByCode(QChar c)
{
    const int code = sjisCode(c);
    // A '?' from any character but a real question mark is taken as unmappable and falls to
    // sonota.
    if (code < 0 || (code == '?' && c != QChar(u'?'))) return CharClass::Sonota;
    // Ranges are checked in order; a code in none of them, single-byte letters and digits
    // included, is sonota.
    if (code >= 0x829F && code <= 0x82F1) return CharClass::Kana;
    if (code >= 0x8340 && code <= 0x8396) return CharClass::Katakana;
    if (code == 0x815B) return CharClass::Katakana;
    if (code >= 0x889F && code <= 0x9872) return CharClass::Kanji;
    if (code >= 0x8260 && code <= 0x829A) return CharClass::Alfa;
    // Single-byte '.' and '-' and the two double-byte codes here count as alfa, so a dotted or
    // hyphenated run of letters stays one word.
    if (code == 0x8144 || code == 0x2E || code == 0x817C || code == 0x2D) return CharClass::Alfa;
    return CharClass::Sonota;
}
} // namespace

CharClass classOf(QChar c)
{
    // Classes are looked up once per character code.
    static std::array<quint8, 65536> cache{};
    // Slot 0 means not looked up yet; this works because classByCode never returns None, the only
    // class with value 0.
    quint8& slot = cache[c.unicode()];
    if (slot == 0) slot = quint8(classByCode(c));
    return CharClass(slot);
}

QString className(CharClass k)
{
    switch (k) {
    case CharClass::Kana: return QStringLiteral("kana");
    case CharClass::Katakana: return QStringLiteral("katakana");
    case CharClass::Kanji: return QStringLiteral("kanji");
    case CharClass::Alfa: return QStringLiteral("alfa");
    case CharClass::Sonota: return QStringLiteral("sonota");
    case CharClass::None: break;
    }
    return {};
}

void CutWords(const QString& text, const CutOptions& o, const std::function<void(const QString&)>& onWord,
              const std::function<void(qsizetype)>& onChar)
{
    // A word of three or more characters loses one of these when it ends in it.
    static const QString kEndTrim = QStringLiteral("及又若等後中毎");
    QString word;
    CharClass prev = CharClass::None;

    // Step F: the word in hand ends; `carry` starts the next word with c.
    auto finish = [&](QChar c, CharClass k, bool carry) {
        // The class tested is `prev`, the class the word was built from.
        bool drop = false;
        if (word.size() == 1 &&
            ((prev == CharClass::Alfa && o.DropSingleAlfa) || (prev == CharClass::Katakana && o.DropSingleKatakana) ||
             (prev == CharClass::Kanji && o.DropSingleKanji)))
            drop = true;
        if (!drop) {
            // At most one trailing character goes (a listed kanji, or else a long vowel mark on a
            // word of four or more), then a leading 該 or 各: 各研究中 becomes 研究.
            if (o.TrimAffixes && word.size() >= 3) {
                if (kEndTrim.contains(word.back())) word.chop(1);
                else if (word.size() >= 4 && word.back() == QChar(u'ー')) word.chop(1);
                if (word.front() == QChar(u'該') || word.front() == QChar(u'各')) word.remove(0, 1);
            }
            // A word left starting with the long vowel mark is never passed on.
            if (!word.isEmpty() && word.front() == QChar(u'ー')) drop = true;
            if (!drop && !word.isEmpty()) onWord(word);
        }
        word.resize(0); // keeps the buffer for the next word
        prev = k;
        // With carry, the character that ended the word starts the next one; without it that
        // character is dropped.
        if (carry) word = c;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        // Reported before the character is classed, so a progress count reaches text.size() on the
        // last character.
        if (onChar) onChar(i + 1);
        const QChar c = text[i];
        const CharClass k = classOf(c);
        // The marker ends the word and is not carried, whatever its own class; prev becomes the
        // marker's class.
        if (prev != CharClass::None && o.SplitAtMarkers &&
            (c == QChar(u'的') || c == QChar(u'用') || c == QChar(u'型')) &&
            (prev == CharClass::Kanji || prev == CharClass::Katakana)) {
            finish(c, k, false);
        } else if (prev == CharClass::None) {
            if (isWordClass(k)) word = c;
            prev = k;
        } else if (k == prev) {
            // Same class: a word class grows the word, while a separator run keeps it empty.
            if (isWordClass(k)) word += c;
            else word.resize(0);
        } else if (!isWordClass(k) && !isWordClass(prev)) {
            word.resize(0);
            prev = k;
        } else if (!isWordClass(prev)) {
            word += c;
            prev = k;
        } else if (!isWordClass(k)) {
            finish(c, k, false);
        } else {
            // Two different word classes meet, e.g. kanji then katakana: the first word ends and
            // the second starts with c.
            finish(c, k, true);
        }
    }
    // Finished with class None, so the drop test still uses the class the word was built from.
    if (!word.isEmpty()) finish(QChar(), CharClass::None, false);
}

} // namespace tovrin::keywords
