#pragma once
#include "shared/ProgramMarks.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace tovrin::platform {
class ReplaceMany;
}

namespace tovrin::patentweb {

// The split of a processed Patent Web file into individual files: one HTML page per patent,
// named after its number, in a folder that the page browser pages through.

// The first line of an individual file: the marker the start window looks for
// (`shared::kIndividualFileMarker`), in its tag.
inline const QString kIndividualFileFirstLine =
    QStringLiteral("<HTML>") + shared::kIndividualFileMarker + QStringLiteral("Tovrin，Patent Web>");
inline const QString kKobFolderTitle = QStringLiteral("切離した個別ファイルを入れるフォルダの指定");
inline const QString kKobFolderPrompt = QStringLiteral(
    "フォルダ名を入力してください。\n\n注１．同一フォルダ内の同じ特許は上書きされます。\n注２．フォルダ名の最後に -KOB を付けてください。\n注３．フォルダ名に漢字やカナを使わないでください。");
inline const QString kKobSuffix = QStringLiteral("-KOB");

// The folder offered for the individual files: the input path without the extension of its
// file name, followed by "-KOB".
QString DefaultKobFolder(const QString& inputFileName);
// The folder an answer of the folder prompt names: a relative one is taken beside the input
// file, not in the program's working folder.
QString KobFolderPath(const QString& answer, const QString& inputFileName);

// The individual file of a record: the marker line, the META line, the title line and the body
// (the normalised record text with its navigation head dropped, an empty memo block before
// "<B>Abstract:" unless it has one, line breaks before links, centred blocks and fonts, and its
// first image asking the clip service for `number`), ended by CR LF and an empty line.
QString IndividualFileText(const QString& record, const QString& number, const QString& host);

// Whether `number` may name an individual file: letters, digits, ".", "_" and "-", not
// beginning with "." (so it stays a file directly in the folder).
bool IsPlainFileName(const QString& number);

inline const QString kNotWritten = QStringLiteral("書き込めませんでした：");

// Splits records into individual files. A few worker threads make the pages (a page is the
// record's alone, so it is the same whichever worker makes it); one writer thread writes the
// files in record order, so that the later record of a number is the one its file keeps, every
// run, while the caller reads the next records. What became of each record is reported on the
// caller's thread, in record order.
class IndividualFileWriter {
public:
    using Report = std::function<void(const QString& line)>;
    // Files go into `folder` through `files`; `host` is the clip service's; `report` gets the
    // line of each record that got no file.
    IndividualFileWriter(platform::ReplaceMany& files, QString folder, QString host, Report report);
    // Waits for the pages in flight, writing and reporting nothing more.
    ~IndividualFileWriter();
    IndividualFileWriter(const IndividualFileWriter&) = delete;
    IndividualFileWriter& operator=(const IndividualFileWriter&) = delete;

    // The record `recordNo` (from 1), its text as the processed file holds it.
    void add(QString recordText, int recordNo);
    // Writes every page in flight and reports the lines left.
    void finish();
    // The records given so far that got no file: no number, a number no file name can take, or
    // a file that could not be written. Complete after finish().
    int notWritten() const;

private:
    struct Item {
        QString text;
        int recordNo = 0;
    };
    // A record's file (its path and bytes), or the line saying why it gets none.
    struct Page {
        QString path;
        QByteArray bytes;
        QString line;
    };
    Page make(const Item& item) const;
    // Hands the records gathered so far to a worker, and their pages to the writer.
    void submit();
    // The writer thread: each batch's files, in the order the batches were handed over.
    void writeInOrder();
    // Reports the lines of the records written so far.
    void reportDone();
    void stopWriter();

    platform::ReplaceMany& m_files;
    QString m_folder;
    QString m_host;
    Report m_report;
    QThreadPool m_pool;        // makes the pages
    std::vector<Item> m_batch; // gathered, not yet handed over

    mutable std::mutex m_lock; // guards what follows, shared with the writer
    std::condition_variable m_changed;
    std::deque<std::future<std::vector<Page>>> m_queue; // batches not yet written, in record order
    QStringList m_lines;                                // lines not yet reported, in record order
    int m_notWritten = 0;
    bool m_closing = false;  // no further batch comes
    bool m_dropping = false; // the split was given up: nothing more is written
    std::thread m_writer;
};

} // namespace tovrin::patentweb
