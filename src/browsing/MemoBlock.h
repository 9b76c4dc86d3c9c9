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
// The page text with the memo put into its memo block; nullopt when the block is not there.
std::optional<QString> PageWithMemo(const QString& pageText, const QString& memoWithTags);

} // namespace tovrin::browsing
