#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "shared/PatentWebPage.h"

#include <functional>
#include <optional>

namespace tovrin::patentweb {

// One record of a saved Patent Web page and the fields cut out of it. Positions are 1-based
// character positions in the record text, 0 when a marker is missing.
struct PatentWebRecord {
    QString ClipName;          // the front-drawing clip's file name with its extension: a plain name (IsPlainClipName)
    QString UnusableClipName;  // the name of a clip the record shows that is no plain name (ClipName is then empty)
    QString ClipNameBracketed; // two a page: the name with "[1]" before the extension
    QString ClipNameParenthesized; // two a page: the name with "(1)" before the extension
    QString ClipSource;            // a page saved complete: the clip's address in the page's folders
    QString NumberText;            // the first bold element, blanks kept
    QString NumberHead;            // NumberText up to its first blank (the whole text when it has none)
    QString PatentNo;              // NumberText without blanks
    QString Title;
    QString Assignee;
    QString ApplicationNo; // "･･･" when the record names none
    QString FiledDate;     // yyyy.mm.dd, or "･･･"
    QString IssueDate;     // yyyy.mm.dd or yy.mm.dd
    QString EuroPCT;
    QString AbstractBlock; // the field and abstract block, tags included
    QString USClass;       // "428/212 " items, each followed by a blank
    QString IntlClass;
    QString Priority;
    QString DesignatedStates;
    int AbstractPos = 0;
    int DateEndPos = 0;
};

// Each window's scanner: the three-a-page printer turns four code-page characters into the
// letters they stand for and takes GIF clips too; the two-a-page printer takes PNG clips only,
// none whose name begins with "link", and makes the two variant names. The one-a-page printer
// looks for every clip extension after "/clips/", starts the field block at "<B>Field:" (with its
// colon) and ends a record at the next "<B>Record " as well as at "<HR>".
struct ScannerSpec {
    bool umlautCharacters = true;
    bool pngClipsOnly = false;
    bool clipsFromTheirMark = false;
    bool fieldWithColon = false;
    bool endAtNextRecord = false;
};
inline constexpr ScannerSpec kScanner3{true, false};
inline constexpr ScannerSpec kScanner2{false, true};
inline constexpr ScannerSpec kScanner1{false, false, true, true, true};

inline const QString kRecordMark = QStringLiteral("<B>Record ");
inline const QString kNoApplication = QStringLiteral("･･･");

// Appends a line of a saved page to the text read so far, as every reader of these pages joins
// them: one blank before the line, except where a "<B>Record " mark was broken over the line
// end ("<B>Rec" / "ord 2</B>", "<B>" / "Record 2</B>"): the two pieces are joined whole. A
// mark broken after "Record" is made whole by the blank.
void AppendPageLine(QString& text, const QString& line);
// The records of a page as its readers see it: every "<B>Record " of the lines joined so.
int CountPatentWebRecords(const QStringList& lines);
// The same count on the page's bytes (CP932, where "<" is never part of a two-byte character).
int CountPatentWebRecords(QByteArrayView page);
// The same count of lines handed one at a time, keeping only the end of the last line.
class RecordMarkCount {
public:
    void add(const QString& line);
    int count() const { return m_count; }

private:
    QString m_tail; // the end of the text joined so far that may begin a mark
    int m_count = 0;
};
// The records of a page read once: counted in its bytes; a UTF-16 page's, which has no marks in
// its bytes, in its lines, then rewound.
int CountPatentWebRecords(shared::PatentWebPageLines& page);

// A page's next line, nullopt at its end.
using LineSource = std::function<std::optional<QString>()>;

// Cuts a saved Patent Web page into records: a record runs from its "<B>Record " to the next
// "<HR>"; the last one, which no "<HR>" follows, runs to the end of the page. Lines are joined
// by AppendPageLine.
class PatentWebScanner {
public:
    explicit PatentWebScanner(LineSource lines) : m_lines(std::move(lines)) {}
    explicit PatentWebScanner(QStringList lines);
    // Called after every line read (the job lets events run there).
    std::function<void()> onLine;
    // A record also ends where the next one begins.
    bool endAtNextRecord = false;
    struct Cut {
        QString text;
        bool last = false; // no record follows
    };
    // The next record's text; nullopt when no record is left.
    std::optional<Cut> next();

private:
    bool readLine();
    LineSource m_lines;
    QString m_pending;
    qsizetype m_head = 0;        // where the text not yet cut starts in m_pending
    qsizetype m_markScanned = 0; // no record mark starts between the head and here
    // Where the record in hand may end is searched from m_endFrom (-1: no record in hand); no
    // "<HR>" starts before m_hrScanned, no next record before m_nextScanned.
    qsizetype m_endFrom = -1;
    qsizetype m_hrScanned = 0;
    qsizetype m_nextScanned = 0;
    bool m_exhausted = false;
    bool m_deliveredLast = false;
};

// Line breaks, "&#0160;" and "&nbsp;" as blanks (the other references are decoded in the fields cut).
void CleanRecordText(QString& text);
// Cleans a record's text (line breaks, blank and ampersand entities, the umlaut characters, the
// references of letters beyond ASCII) and cuts its fields. `lineBuf` is the record text, cleaned in place.
PatentWebRecord ParsePatentWebRecord(QString& lineBuf, const ScannerSpec& spec);
// The address of a picture of the record that a page saved complete holds beside it, the record's
// number (its longest run of digits) in its name ("US6000001_files/US6000001.png"); a page's icons
// ("/icons/pdf.gif" saved as ".../pdf.gif") are none. Empty without one.
QString LocalClipAddress(const QString& record, const QString& patentNo);

// The US class rule: "428212 428213" → "428/212 428/213 ".
QString ReformatUsClasses(const QString& text);

} // namespace tovrin::patentweb
