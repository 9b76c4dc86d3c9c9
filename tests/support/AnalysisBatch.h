#pragma once
#include <QString>

#include <vector>

namespace tovrin::test {

// Fictional batches for the keyword analysis and the statistics, the same for the same count
// and seed on every platform (the outputs-unchanged tests and bench/ rely on that).

// n document folders under `parent`, each holding only its page "sel.htm" (CP932, CR LF) as
// the search system's HTML download gives it: a head of markup and bibliographic lines, then
// after the first "<B>" the title and an abstract of about 130 words drawn from `vocabulary`
// kanji, katakana and full-width letter words whose frequencies fall as 1/(k+3), joined by
// particles and punctuation, with labels, tags, remarks in parentheses and the default grammar
// words mixed in (about 1.7 KB a page). Returns the folder paths; empty when one could not be
// written.
std::vector<QString> writeKeywordPages(const QString& parent, int n, quint32 seed = 1, int vocabulary = 8000);

// n document folders under `parent` as the statistics read them: "bij" (publication line of
// one of the kinds, issue date for granted patents, pages, title, applicants, one to four
// inventors out of about 3,000 names and IPC lines whose first symbol comes from about 1,500,
// both falling as 1/(k+3)), "CLJ" (one to fifteen claims, most of those after the first
// referring to an earlier one, some written over two lines) and, for some, "check.txt".
std::vector<QString> writeStatisticsFolders(const QString& parent, int n, quint32 seed = 1);

} // namespace tovrin::test
