#pragma once
#include <QString>

#include <functional>

namespace tovrin::keywords {

// Class of a character by its Shift-JIS code: the word classes kanji, katakana and alfa
// (full-width letters with dots and hyphens), the separators kana (hiragana) and sonota.
enum class CharClass { None, Kana, Katakana, Kanji, Alfa, Sonota };

CharClass classOf(QChar c);
// "kanji", "katakana", "alfa", "kana", "sonota".
QString className(CharClass k);

struct CutOptions {
    bool DropSingleAlfa = true;     // Check1
    bool DropSingleKatakana = true; // Check2
    bool SplitAtMarkers = true;     // Check4: 的, 用, 型 end a word and are dropped
    bool DropSingleKanji = true;    // Check6
    bool TrimAffixes = true;        // Check7
};

// Cuts a page text into words. `onWord` gets each finished word as it ends; `onChar`, when
// given, the 1-based position of each character before it is taken.
void CutWords(const QString& text, const CutOptions& options, const std::function<void(const QString&)>& onWord,
              const std::function<void(qsizetype)>& onChar = {});

} // namespace tovrin::keywords
