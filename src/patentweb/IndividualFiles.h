#pragma once
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <future>
#include <vector>

namespace tovrin::platform {
class ReplaceMany;
}

namespace tovrin::patentweb {

// The split of a processed Patent Web file into individual files: one HTML page per patent,
// named after its number, in a folder that the page browser pages through.

inline const QString kIndividualFileMarker = QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>");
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

// Splits records into individual files on a few worker threads, so that making the next pages
// and creating the last files overlap (creating many small files is most of a split's time).
// What became of each record is reported in the order the records were given, so that the
// window's lines read as if the files were written one by one.
class IndividualFileWriter {
public:
    using Report = std::function<void(const QString& line)>;
    // Files go into `folder` through `files`; `host` is the clip service's; `report` gets the
    // line of each record that got no file.
    IndividualFileWriter(platform::ReplaceMany& files, QString folder, QString host, Report report);
    // Waits for the files in flight, reporting nothing more.
    ~IndividualFileWriter();
    IndividualFileWriter(const IndividualFileWriter&) = delete;
    IndividualFileWriter& operator=(const IndividualFileWriter&) = delete;

    // The record `recordNo` (from 1), its text as the processed file holds it.
    void add(QString recordText, int recordNo);
    // Waits for every file in flight and reports the lines left.
    void finish();

private:
    struct Item {
        QString text;
        int recordNo = 0;
    };
    // The file of one record; its line when it gets none, else empty.
    QString split(const Item& item) const;
    // Hands the records gathered so far to a worker.
    void submit();
    // Reports the lines of the batches done at the head of the queue, waiting for the head
    // while more than `inFlight` batches are queued.
    void reportDone(qsizetype inFlight);

    platform::ReplaceMany& m_files;
    QString m_folder;
    QString m_host;
    Report m_report;
    QThreadPool m_pool;
    std::vector<Item> m_batch;                       // gathered, not yet handed over
    std::deque<std::future<QStringList>> m_pending; // each batch's lines, empty ones for files written
};

} // namespace tovrin::patentweb
