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
#include <vector>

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
// the marker in neither), each line read in its own set (forEachTableLineInItsOwnSet). Nullopt
// when the file is missing or cannot be read; a file without the marker (typed in an editor) is
// the designated list alone.
std::optional<SlotLists> ReadSlotFile(const QString& path);
// Replaces the file atomically with SlotFileBytes; false when it cannot be written.
bool WriteSlotFile(const QString& path, const SlotLists& lists);
// The lists of a slot file's bytes, as ReadSlotFile reads them.
SlotLists SlotListsOf(const QByteArray& bytes);
// A slot file's bytes: each list's lines (LF or CR LF in the box) a line, CR LF after each, the
// marker before the unneeded list; Shift-JIS, or UTF-8 with its mark when Shift-JIS lacks a letter
// or its bytes would not read back as the lists (shared::tableFileBytes, read line by line). A line
// of `old`, the file replaced, whose bytes are valid in neither set goes back as those bytes while
// the lists hold the text it was read as.
QByteArray SlotFileBytes(const SlotLists& lists, const QByteArray& old = {});

// Name of a document folder: the part of its path after the last "/" (or "\").
QString DocumentId(const QString& folderPath);
// The folder's sel.htm in any case of its name; empty when there is none.
QString FindPageFile(const QString& folderPath);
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

// The documents a new analysis reads: the entries of folder 1 of the document table (1 to
// ItemCount) whose folder holds its page and that PrintSelection takes (with 2,
// "不要マークを除いて集計", the documents marked not needed are left out). The page is looked
// for, not read: one that cannot be read stays chosen and is named by the run. One the selection
// takes whose folder holds no page (a document of the ordinary transfer, a folder gone) is named
// after the run (PassedOverText); one the selection leaves out is the user's choice, never named.
struct ChosenDocument {
    int entry = 0; // in the document table
    QString folder;
    QString page; // the folder's sel.htm
};
struct DocumentChoice {
    std::vector<ChosenDocument> documents;
    int entries = 0;         // the job's documents
    int withPage = 0;        // of them, those whose folder holds its page
    QStringList withoutPage; // the folders taken that hold no page, each with why, in table order
};
DocumentChoice ChooseDocuments(const shared::SharedState& state);

// What a new analysis says when it chooses no document, and why: the job holds none (a download
// or a list was chosen), none holds its page (a batch of another transfer), or the selection left
// out every one that does. Empty when a document is chosen or the analysis is a saved one reopened.
QString NoDocumentMessage(const shared::SharedState& state, const DocumentChoice& choice);

// One document's cleaned text counted into the keyword table.
void ExtractDocument(shared::SharedState& state, const QString& pageText, const QString& id, const KeywordRules& rules,
                     const ExtractionHooks& hooks = {}, KeywordCounter* counter = nullptr);
// Every chosen document, in table order; onDocument is given its entry and ItemCount.
ExtractionResult ExtractKeywords(shared::SharedState& state, const DocumentChoice& choice, const KeywordRules& rules,
                                 const ExtractionHooks& hooks = {});

// What a finished run says of the documents it did not read: the pages passed over, then the
// documents without a page; empty when it read them all.
QString PassedOverText(const DocumentChoice& choice, const ExtractionResult& result);

} // namespace tovrin::keywords
