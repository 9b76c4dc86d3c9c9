#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::browsing {

// Words that make the memo editor ask before saving, in the order asked.
QStringList CautionWords();
// The caution question for one word.
QString CautionQuestion(const QString& word);

// The memo of a page as the editor shows it (line-break tags taken out, character references
// read back); nullopt when the page has no memo block.
std::optional<QString> ExtractMemo(const QString& pageText);
// Caution words found in the memo, in list order.
QStringList CautionWordsIn(const QString& memo);
// The memo with "<br>" before every line break but those among its first five characters.
QString MemoWithBreakTags(const QString& memo);
// The memo as it goes into the page's text: "&", "<" and ">" escaped, then the line-break tags.
// A letter the page's set lacks becomes a character reference where the page is written
// (platform::encodePageText; in a Shift-JIS page cp932::withCharacterReferences, with the JIS
// forms such as "〜" as their Windows twins).
QString MemoForPage(const QString& memo);
// The page text with the memo put into its memo block; nullopt when the block is not there or
// has no "</font>" to end the memo. The block is found as the program writes it and as a
// browser writes it back (shared/ProgramMarks.h); only the memo's text changes.
std::optional<QString> PageWithMemo(const QString& pageText, const QString& memoWithTags);

// Whether a page has a memo block and whether it can be read whole (its "</font>" and "<!■>").
enum class MemoBlockState { Missing, Damaged, Whole };
MemoBlockState MemoBlockOf(const QString& pageText);
// Names a memo block that cannot be read whole.
inline const QString kDamagedMemoBlock = QStringLiteral(
    "このページのメモ欄は終わりの印（</font> または <!■>）が欠けているため、メモを書き込めません。ページは変更していません。");

} // namespace tovrin::browsing
