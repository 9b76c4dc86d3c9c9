#pragma once
#include "patentweb/ClipDownload.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/PatWebPrintJob.h"
#include "patentweb/ProcessedFile.h"
#include "platform/EventPump.h"
#include "platform/FileReplace.h"
#include "shared/Session.h"

#include <QString>

#include <memory>

namespace tovrin::patentweb {

// PatWeb3K: reads a processed Patent Web file back record by record and prints it three
// records a page (code "14") or splits it into individual files for the page browser (code "8").

inline const QString kPatWeb3K = QStringLiteral("PatWeb3K");
inline const QString kPatWeb3KEnd = QStringLiteral("終了 (PatWeb3K)");
inline const QString kPatWeb3KHead = QStringLiteral("■Patent Web「Tovrin」加工済みデータの処理・・・");
inline const QString kPatWeb3KPrint = QStringLiteral(" ３件／頁プリント■");
inline const QString kPatWeb3KSplit = QStringLiteral("データファイルの切離し■");
inline const QString kPatWeb3KPrompt = QStringLiteral("処理を実行して良いですか？\n\n");
inline const QString kKobFolderFailed = QStringLiteral("個別ファイルのフォルダを作成できません：");

// The list of the records that got no file, one reason line a record: beside the folder of
// individual files (inside it, the page browser would page through it), named after it.
inline const QString kUnwrittenListSuffix = QStringLiteral("_個別ファイルにならなかった記録.txt");
QString UnwrittenListPath(const QString& kobFolder);

// The end message of a split: "終了 (PatWeb3K)" alone when every record got its file; else it
// says how many of the `records` got none and where their reasons can be read (the list file
// `listPath`, else the window's lines) and, when the folder could not be synced, that the files
// may not be on the disk.
QString SplitEndMessage(int notWritten, int records, bool synced, const QString& listPath = {});

class PatWeb3KJob : public PatWebJob {
public:
    PatWeb3KJob(Session& session, PatWebJobView& view);
    void run() override;
    void abortClicked() override;

private:
    void pageHeader();
    void pageFooter();
    // The records printed three a page, or split into files; false when the program ended.
    bool printAll(processed::Reader& reader);
    bool splitAll(processed::Reader& reader);
    // The progress line, once a time slice; false when the program has ended.
    bool showProgress(platform::ProgressSlice& slice);
    void printRecord(QString& record);
    // The end message (`text`), the window left as it is unless `clearWindow`.
    void end(bool clearWindow, const QString& text = kPatWeb3KEnd);

    Session& m_s;
    PatWebJobView& m_view;
    ClipDownloader m_clips;
    QString m_folder;                               // the folder of individual files
    platform::ReplaceMany m_files;                  // the individual files, on the disk before the end
    std::unique_ptr<IndividualFileWriter> m_writer; // splits them (after m_files: uses it)
    QStringList m_unwritten;                        // the reason line of each record that got no file
    int m_slot = 0;                                 // the record's place on the page, 1 to 3
    int m_recordNo = 1;                             // the record counter printed on the block
};

} // namespace tovrin::patentweb
