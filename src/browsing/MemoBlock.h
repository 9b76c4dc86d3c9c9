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
// The memo as it goes into the page: "&", "<" and ">" escaped, characters the page's code page
// lacks as numeric character references, then the line-break tags.
QString MemoForPage(const QString& memo);
// The page text with the memo put into its memo block; nullopt when the block is not there.
std::optional<QString> PageWithMemo(const QString& pageText, const QString& memoWithTags);

} // namespace tovrin::browsing
