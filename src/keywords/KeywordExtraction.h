#pragma once
#include "keywords/WordCutter.h"
#include "platform/FileRead.h"
#include "shared/SharedState.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::keywords {

inline constexpr int kMaxKeywords = 9000;
inline constexpr int kMaxListWords = 1000;

// A word list box's text as the run uses it: words each followed by one ",".
QString NormaliseWordList(const QString& text);
// The words of a normalised list, at most 1000.
QStringList SplitWordList(const QString& normalised);

// Designated-word slot file: line 1 the designated list, line 2 "/不要語/" + the unneeded list.
struct SlotLists {
    QString designated;
    QString unneeded;
};
QString SlotFileName(int slot); // "_shiteiWD" + slot
// The lists as written, their lines joined by CR LF (the line end before a line that begins with
// the marker in neither). Nullopt when the file is missing or cannot be read; a file without the
// marker gives two empty lists.
std::optional<SlotLists> ReadSlotFile(const QString& path);
// Replaces the file atomically; false when it cannot be written.
bool WriteSlotFile(const QString& path, const SlotLists& lists);

// Name of a document folder: the part of its path after the last "/" (or "\").
QString DocumentId(const QString& folderPath);
// The folder's sel.htm, all lines joined; empty when it cannot be read.
// A page no regular file or larger than a document page's bound reads as empty, said in `refused`.
QString ReadPageText(const QString& folderPath, platform::Refusal* refused = nullptr);
// Drops everything up to the first "<B>", "<BR>", tags and 【】 labels; （） remarks too unless kept.
QString CleanPage(const QString& text, bool keepParentheses);
// Replaces every occurrence of each word, in list order, by one "　".
void RemoveListWords(QString& text, const QStringList& words);
// Rewrites "ぺージ" (hiragana ぺ) to "ページ" up to the first correct "ページ".
void FixPageWord(QString& text, const std::function<void()>& pump = {});
// Counts words per document into the keyword table (each document once per word), with an
// index of the table's words and ids. The table must change only through it while in use.
class KeywordCounter {
public:
    explicit KeywordCounter(shared::SharedState& state);
    // False when the word is new and the table is full; the word is then only remembered.
    bool count(const QString& word, const QString& id);
    // Distinct words met after the table was full: they are in no tree and no saved analysis.
    int leftOut() const { return int(m_leftOut.size()); }

private:
    int idNumber(const QString& foldedId);
    // The word folded into m_key.
    const QString& foldKey(const QString& word);

    shared::SharedState& m_state;
    QHash<QString, int> m_entries; // folded word → its entry of the table
    QHash<QString, int> m_ids;     // folded id → its number, in the order first met
    std::vector<int> m_lastListed; // per entry: the highest id number in its list
    QSet<QString> m_leftOut;       // folded words past the table's size
    QString m_id;                  // the id in hand and its number
    int m_idNumber = 0;
    QString m_key; // buffer of the folded word
};
// What the user is told when words were left out of a full keyword table.
QString LeftOutMessage(int leftOut);
// True when the comma-ended id list holds exactly this id.
bool DocListHas(const QString& list, const QString& id);

struct KeywordRules {
    CutOptions cut;
    bool keepParentheses = true; // Check5 checked
    bool designatedOnly = false; // Check11
    QStringList designated, unneeded, grammar;
};

// Progress of a run; every member may be empty.
struct ExtractionHooks {
    std::function<void(int doc, int total)> onDocument;
    std::function<void(qsizetype length)> onPageStart;
    std::function<void(qsizetype pos)> onChar;
    std::function<void()> pump;
    // Asked after each document's onDocument; true stops the run there (the window was closed).
    std::function<bool()> stop;
};

struct ExtractionResult {
    bool stopped = false;
    int leftOut = 0;    // as KeywordCounter::leftOut
    QStringList unread; // the pages passed over (jobrunner::UnreadFileEntry), in document order
};

// What a new analysis says when its job holds no document to read (a download or a list was
// chosen, not a batch folder): the input chosen and the batch folder to choose. Empty when the
// job holds a document or the analysis is a saved one reopened.
QString NoDocumentMessage(const shared::SharedState& state);

// One document's cleaned text counted into the keyword table.
void ExtractDocument(shared::SharedState& state, const QString& pageText, const QString& id, const KeywordRules& rules,
                     const ExtractionHooks& hooks = {}, KeywordCounter* counter = nullptr);
// Every document of folder 1 of the document table (entries 1 to ItemCount) that PrintSelection
// takes: with 2 ("不要マークを除いて集計") the documents marked not needed add nothing.
ExtractionResult ExtractKeywords(shared::SharedState& state, const KeywordRules& rules,
                                 const ExtractionHooks& hooks = {});

} // namespace tovrin::keywords
