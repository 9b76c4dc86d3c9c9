#pragma once
#include "platform/PageText.h"
#include "shared/Session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::searchweb {

// Where a record's drawing comes from.
enum class DrawingSource {
    None,        // the record names no drawing
    Server,      // asked of the chosen server (DrawingUrl, DrawingKey; DrawingFile the name it is kept under)
    PageFile,    // a file of the saved page's own folder or its "…_files" folder (DrawingFile), read only
    Elsewhere,   // the address leads elsewhere than the chosen server: not asked
    NoServer,    // the address needs the server and no server address is set: not asked
    OutsidePage, // a file address that leaves the saved page's own folders ("../…"): not read
};

// One record of a saved Morvel result page.
struct MorvelRecord {
    int RecordNo = 0;
    QString RecordText;
    QString DrawingUrl;
    QString DrawingKey;
    QString DrawingFile; // empty: no drawing to print
    DrawingSource Drawing = DrawingSource::None;
    QString NumberText;
    QString CountsText;
    QString ApplicantLine;
    QString ApplicantNote;
    QString ThirdLine;
    QString ExtraLine;
    QString TitleLine;
    QString TitleLineAsHeld; // TitleLine as the page holds it, before "&gt;" is read as ">"
    QString AbstractText;
    int RegisteredFlag = 0;
};

// What the field cut reads of the shared state.
struct MorvelScanSettings {
    int ServerChoice = 0;
    QString ServerAddress, ServerAddress2;
    QString FigureSize;
    QString SourceFolder;
    QString PageFile;         // the saved page: relative picture addresses are read against it
    bool fullPrinter = false; // QzpWeb1: DrawingFile names a folder, RegisteredFlag is set
    QString BaseHref;         // the page's <base href>, taken by the scanner from its lines
    static MorvelScanSettings from(const shared::SharedState& s, bool fullPrinter);
};

// The text without its tags: a leading fragment ending in ">" is dropped, every "<"…">" removed;
// a "<" with no ">" after it stops the removal.
QString StripTags(const QString& text);

// The address of the first picture ("<IMG … SRC=…>", in any case) of a text: the attribute's
// value without its quotes (double, single or none), its references decoded; nullopt without one.
std::optional<QString> PictureSource(const QString& text);
// True when an address of its own ("http://host/…", "//host/…") leads to the server (a host
// with an optional port, as the settings hold it).
bool LeadsToServer(const QString& address, const QString& server);

// A picture address of a saved page, built as a browser builds it (blanks around it and line
// ends in it dropped, "\" before the query read as "/"), then checked as a whole address:
// "/…" is a path on the chosen server; "http://…", "https://…" and "//…" are asked only of the
// chosen server (scheme, host and port); any other relative address is read against the page
// and names a file of the page's own folder or of a "…_files" folder in it; anything else
// leads elsewhere. A relative address that is no file of the page's folders is read against the
// page's <base href> when that leads to the chosen server; else one leaving the page's folders is
// OutsidePage. `address` is the server's address (Server) or the file's path (PageFile).
struct PictureAddress {
    DrawingSource source = DrawingSource::None;
    QString address;
};
PictureAddress ResolvePictureAddress(const QString& value, const QString& pageFile, const QString& server,
                                     const QString& baseHref = {});
// The address of a page's first <base href> (a tag within one line), empty without one; `text`
// is the page's text (platform::PageLines::text).
QString PageBaseHref(QStringView text);
// The server a job's drawings are asked of: ServerAddress2 under choice 2, else ServerAddress.
QString ChosenServer(const MorvelScanSettings& settings);
QString ChosenServer(const shared::SharedState& state);
// "http://" in front and "/" at the end of a server address, leading blanks removed.
QString FetchAddress(const QString& serverAddress);

// Cuts the fields of one record (the page text from ">前の抄録" up to its "<HR>"). `kindWord`
// carries the kind word of ">第…号" designations from record to record.
MorvelRecord CutMorvelRecord(const QString& recordText, const MorvelScanSettings& settings, QString& kindWord);

// Records counted as a job counts them: every ">全文</" of every line. Of a page read once
// (platform::PageLines), its last line too, nullopt for a page of none.
int CountMorvelRecords(const platform::PageLines& page, std::optional<QString>* lastLine = nullptr);
// Whether a record of the page names a drawing that only the server can give while no server
// address is set (the job says so before it fetches anything). `onLine` runs after every line
// read, as the scanner's (events are pumped there).
bool AnyDrawingNeedsServer(const platform::PageLines& page, const MorvelScanSettings& settings,
                           const std::function<void()>& onLine = {});

// Reads a saved page line by line and yields one record at a time.
class MorvelRecordScanner {
public:
    // `onLine` runs after every line read (events are pumped there); `onRecord` when a record
    // is cut (the progress line).
    MorvelRecordScanner(MorvelScanSettings settings, std::function<void()> onLine = {},
                        std::function<void(int recordNo)> onRecord = {});
    // The lines of a page read once, decoded in one go and cut as they are read, so that a page of
    // many short lines costs its bytes; a line ends at CR LF, CR or LF.
    void setLines(const platform::PageLines& page);
    // The next record, or nullopt when there is none; atLast() tells when the page is done.
    std::optional<MorvelRecord> next();
    // Whether a further record begins in the page (reading on until one does or the page ends).
    bool more();
    bool atLast() const { return m_atLast; }
    int recordNo() const { return m_recordNo; }

private:
    // False at the page's end.
    bool appendLine();
    // Where the pending text's first record starts and where that record ends (1-based, 0 for
    // none yet).
    int recordStart();
    int recordEnd(int start);
    MorvelScanSettings m_settings;
    std::function<void()> m_onLine;
    std::function<void(int)> m_onRecord;
    QString m_text; // the page
    qsizetype m_pos = 0;
    QString m_pending;
    int m_startSearched = 0; // the pending text up to here holds no record start (0-based)
    int m_endSearched = 0;   // nor, past the record's start, its end
    bool m_exhausted = false;
    bool m_atLast = false;
    QString m_kindWord;
    int m_recordNo = 0;
};

} // namespace tovrin::searchweb
