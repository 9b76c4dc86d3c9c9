#pragma once
#include "jobrunner/Bibliography.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/SectionExtractor.h"
#include "platform/SaveFileWriter.h"
#include "shared/Session.h"

#include <QString>

#include <memory>

namespace tovrin::platform {
class WordDocument;
}

namespace tovrin::jobrunner {

inline const QString kWordTemplate = QStringLiteral("QzSrkZ.doc");
inline const QString kListTitle = QStringLiteral("特許リスト");
inline const QString kEndOfData = QStringLiteral("--- End of Data ---     ");
inline const QString kListCreateError = QStringLiteral("★エラー･･･リストファイルを作成できません：");
inline const QString kListWriteError = QStringLiteral("★エラー･･･リストファイルを書き終えられません：");
inline const QString kNoServerAddress =
    QStringLiteral("サーバアドレスが設定されていないため，HTMLリストの特許番号にサーバへのリンクを付けません。\n"
                   "リンクが必要なら，形式の設定の「Iｻｰﾊﾞ」「Kｻｰﾊﾞ」の欄にアドレスを入れてやり直してください。");
// One chosen server without its address: %1 it ("Kｻｰﾊﾞ"), %2 its links' label ("Kサーバ"), %3 the other's.
inline const QString kOneServerAddressMissing =
    QStringLiteral("「%1」のアドレスが設定されていないため，HTMLリストには%2へのリンクを付けません"
                   "（%3へのリンクは付けます）。\n"
                   "%2へのリンクも必要なら，形式の設定の「%1」の欄にアドレスを入れてやり直してください。");
inline const QString kWordCreateError =
    QStringLiteral("★エラー･･･Word文書を作成できません（テンプレート QzSrkZ.doc）：");

// Where a name that holds a folder puts the list: the job runner's lists take it as given; the
// Morvel pages' lists only ever go under DataFolder, with the name's last part.
enum class ListPlacement { AsGiven, InDataFolder };
// The list file's full path: a bare name goes into DataFolder; a Word list turns ".TXT" into ".doc".
QString ListOutputPath(const QString& outputFileName, const QString& dataFolder, ListKind list,
                       ListPlacement placement = ListPlacement::AsGiven);
// Where the job the state is routed to writes the file OutputFileName names: the runner's and the
// US job's lists, the Morvel pages' lists (not their Word list, typed into its template in place)
// and the Patent Web file; empty for a job that writes no file under that name.
QString NamedOutputPath(const shared::SharedState& s);
// What the HTML list says of its server links when a server chosen for them has no address: which
// links it leaves out and which it holds; empty when every chosen server has its address.
QString ServerLinksNotice(const shared::SharedState& s);
// Columns of the list lines and the HTML table.
QString SequenceText(int takenCount);
QString ApplicantColumn(const QString& applicants);
QString IpcColumn(const QString& ipcText);
QString DateColumn(const BibliographicRecord& r);

// One document of a list.
struct ListDocument {
    BibliographicRecord record;
    QString folder;
    int takenCount = 0; // sort-file records taken so far, dropped ones included
    int serial = 0;     // documents kept so far, this one included
    SectionLoader sections;
    QStringList* unread = nullptr; // gets a front drawing passed over, once
};

// The list files (Word, text, rows, and HTML list or table; see ListKind), written
// in CP932 with CR LF. A text file is written beside its place and put there whole by close();
// an aborted or failed job leaves no half-written list under the output name.
class ListFiles {
public:
    ListFiles(Session& session, const OutputMeaning& meaning, int documentCount);
    ~ListFiles();

    // Opens the list and writes its head; false (with errorText) when it cannot be created.
    bool open();
    void document(const ListDocument& doc);
    // Writes the end lines and saves; false (with errorText) when the list could not be finished.
    bool close();
    void discard();

    QString outputPath() const { return m_path; }
    QString errorText() const { return m_error; }

private:
    void writeLine(const QString& line);
    void writeSections(const SectionResult& sections);
    QString logoffLinks() const;
    QString documentLink(const QString& server, const QString& key, bool published, bool target) const;
    QString numberCell(const QString& listNumber) const;
    void wordOrTextDocument(const ListDocument& doc);
    void listDocument(const ListDocument& doc);

    Session& m_session;
    OutputMeaning m_meaning;
    int m_documentCount;
    ListKind m_list;
    bool m_word, m_html, m_table;
    QString m_path;
    QString m_error;
    platform::SaveFileWriter m_file;
    std::unique_ptr<platform::WordDocument> m_doc;
    int m_documentsWritten = 0;
};

} // namespace tovrin::jobrunner
