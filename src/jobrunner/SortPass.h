#pragma once
#include "jobrunner/Bibliography.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/WorkFiles.h"
#include "shared/Session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tovrin::jobrunner {

// The sort file (kSortFileName, sortFilePath) in the program folder: one record per document in output order.
// A record is the order field (20 characters for the IPC and applicant orders, else none), the
// number key, ",", the document folder and ",", padded with blanks to at least 150 characters
// and never cut; a "," of the order field or the number key is written as "，", so the folder
// stands between the record's first and last ",". The file is UTF-8 text, one record a line,
// so that any folder name survives.
constexpr int kSortRecordWidth = 150;

// The order part of a record: order field + number key, their commas made full-width.
QString RecordKey(const SortKeys& keys);
// The record text of a document: order part + "," + folder + ",".
QString RecordText(const SortKeys& keys, const QString& folder);
// The order of two record texts, from their order parts (RecordKey) and their folders, without
// building the texts: <0, 0 or >0 as RecordText(A) compares with RecordText(B).
int CompareRecords(QStringView keyA, QStringView folderA, QStringView keyB, QStringView folderB);
// The places of an ascending order of n records: element r-1 is the index (0-based, into the
// ascending order) of the record written at place r. Sequential for sortMode 1, else the threes
// layout; reversed for the descending orders 2, 4, 6 and 8.
std::vector<int> Arrangement(int n, int sortMode, int outputOrder);
// The folder of a record text: between its first and last ","; empty when it has none.
QString FolderOfRecord(const QString& record);

// Progress of the pass: the line shown in the progress box ("　　ソート中  60 ％").
using SortProgress = std::function<void(const QString& line)>;

struct SortResult {
    bool written = false; // the sort file was written
    QString error;        // why not
};

// Sorts the documents of the document table by OutputOrder and SortMode and writes the sort
// file. Sets SortCount (= ItemCount) and FolderTotal. Pumps events after each progress line.
// For the document loop that follows, the bij files read go into `keep` and the not-needed
// marks of folder 1's documents (read beside the bij files) into `marks`, when given.
SortResult RunSortPass(Session& session, const SortProgress& progress = {}, BijStore* keep = nullptr,
                       NotNeededMarks* marks = nullptr);

// The records of the sort file for the document loop. Opening reads where each record starts;
// a record is read from the file when it is asked for, so a batch's sort file is never held
// whole. The file stays open: one replaced or removed meanwhile still reads as it was opened.
class SortFile {
public:
    // Opens the sort file of the program folder; a missing or unreadable file reads as having
    // no records.
    static SortFile open(const shared::SharedState& state);
    bool exists() const { return m_exists; }
    int recordCount() const { return m_starts.empty() ? 0 : int(m_starts.size()) - 1; }
    // Record r (1-based); empty past the end, or when the file can no longer be read.
    QString record(int r) const;
    // The folder of record r; empty past the end or when the record names none.
    QString folder(int r) const { return FolderOfRecord(record(r)); }

private:
    struct Reader;
    std::shared_ptr<Reader> m_reader; // the open file and the block last read from it
    // The offset of each record's first byte, then one past the end of the last record's line
    // end: record r ends one byte before m_starts[r].
    std::vector<qint64> m_starts;
    bool m_exists = false;
};

// The document folder of record CurItemIndex + 1 of the sort file; empty past its end.
QString FetchSortedDocument(const shared::SharedState& state, const SortFile& file);
// The same, opening the sort file of the program folder for this one call.
QString FetchSortedDocument(const shared::SharedState& state);

// Reuse of the last sort file (OutputOrder 9): the file holds one record for each document of the
// job, ItemCount records naming each folder of folder 1 of the document table once. Empty when it
// may be reused, else the missing-data message naming the sort file: a kept file of fewer or of
// other documents would list or print part of the job as if it were all of it.
QString CheckReusableSortFile(const shared::SharedState& state);

} // namespace tovrin::jobrunner
