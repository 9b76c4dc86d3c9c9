#pragma once
#include "platform/SaveFileWriter.h"
#include "shared/ProgramMarks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::patentweb::processed {

// The processed Patent Web file: one HTML file of a saved page's records, written by the HTML
// file job and by the page browser's join, read back by the processed-file job. Its marks are
// defined here once, for the writers and the readers.

using shared::kProcessedFileMarker;
inline const QString kRecordSeparator = QStringLiteral("<HR>");
inline const QString kNextText = QStringLiteral("[Next]");
inline const QString kBackText = QStringLiteral("[Back]");
inline const QString kClosingStart = QStringLiteral("--- End of data arranged by ");
inline const QString kLastLine = QStringLiteral("<BR></BODY></HTML>");
inline const QString kClipPrefix = QStringLiteral("GETCLIP_");
using shared::kTitleClose;
using shared::kTitleOpen;
// Closes whatever the record before left open; starts every record line of the file.
inline const QString kRecordFrameStart = QStringLiteral("</B></B></I></I></FONT><FONT SIZE=3></CENTER>");
// The page browser's marks carried by joined files (shared/ProgramMarks.h, with their finder).
using shared::kMemoClose;
using shared::kMemoEnd;
using shared::kMemoOpen;
using shared::kMemoStart;
using shared::kNumberHeading;
using shared::kUnneededMark;
using shared::kUnneededTest;
inline const QString kTranslationColour = QStringLiteral("<FONT COLOR=\"#800000\">");
inline const QString kScriptPage = QStringLiteral("qzsjava.htm");
// The body's load handler, which calls the script page's clip loader.
inline const QString kLoadHandler = QStringLiteral("runGetClips()");

// Head pieces.
QString MetaLine();
QString BodyLine();
// The twelve head lines; the header text is the user's and is written escaped.
QStringList HeadLines(const QString& headerText);
// The same with the page's Content-Security-Policy meta tag after "<HEAD>" on line 2.
QStringList HeadLines(const QString& headerText, const QString& policy);
QString ClosingLine(const QString& productTitle, const QString& versionText);

// A [Back]/[Next] element: a link to "#" + target, or the caption as plain text without one.
QString NavElement(const QString& target, const QString& caption);
// The record's header line: "<B>" position "/" count, the two elements and the links.
QString HeaderLine(const QString& position, int count, const QString& back, const QString& next, const QString& links);

// Writes a processed file line by line in CP932 with CR LF into a temporary file beside the
// target, which replaces the target only at commit(); a writer destroyed without commit() leaves
// an earlier file untouched. The lines are gathered and written in large blocks; a failed write
// shows at commit().
class Writer {
public:
    // The gathered bytes are written once they reach this many.
    static constexpr qsizetype kBlock = 1 << 20;

    bool open(const QString& path);
    bool isOpen() const { return m_out.isOpen(); }
    void line(const QString& text);
    void lines(const QStringList& lines);
    // A text written as lines, broken at every CR LF and every lone LF.
    void text(const QString& text);
    bool commit();
    void discard();
    QString errorString() const { return m_out.errorString(); }

private:
    void put(QStringView text, bool crBeforeLoneLf);
    platform::SaveFileWriter m_out;
    QByteArray m_buffer; // the bytes gathered for the next block
};

// One record as read back.
struct Record {
    QString text;              // from its "<HR>", lines joined with a blank, blank and ampersand entities as characters
    QString numberText;        // the number heading's bold text (after the unneeded mark), blanks kept
    QString number;            // numberText without blanks
    QString shortNumber;       // numberText up to its first blank; the whole number without one
    QString title;             // the bold text after the number heading
    qsizetype titleStart = -1; // the title's "<B>" in text; -1 without a title
    qsizetype titleEnd = -1;   // the "</B>" that ends it
    QString clipId;            // after "GETCLIP_" up to the quote; empty without a quote
    QString translatedTitle;   // the first "#800000" font's text
    bool unneeded = false;     // marked by the page browser
    bool hasMemoBlock = false;
    QString memo;      // the memo's own text, as the memo editor left it
    bool last = false; // no record follows
};

// The record count shown to the user: every "[Next]" of every line.
int CountRecords(const QStringList& lines);
// The same count in one line.
int CountRecordsInLine(QStringView line);

// The fields of one record text (already normalised).
Record ParseRecord(QString text);
// Line breaks, "&#0160;" and "&nbsp;" as blanks.
QString NormaliseRecordText(QString text);

// A record of a joined file that holds an individual page a browser saved again (its tags in
// lower case from the page's marker on): that page's part with the service's marks put back in
// the server's form, as a saved page is read. Any other record stays as it is.
void JoinedPageInServerForm(QString& recordText);

// Cuts a processed file into records: from one "<HR>" to the next "<HR>" found from 10
// characters after it; the last record ends at the closing line. Text before the first
// "<HR>" belongs to no record, nor does a piece without a header line's "[Next]" (the saved
// page's foot, which the HTML file job keeps after the last record). A joined page a browser
// saved again is handed out in the server's form (JoinedPageInServerForm).
class Reader {
public:
    explicit Reader(QStringList lines) : m_lines(std::move(lines)) {}
    // Lines from `nextLine` (nullopt at the end), so that a large file need not be held whole.
    explicit Reader(std::function<std::optional<QString>()> nextLine) : m_source(std::move(nextLine)) {}
    std::function<void()> onLine; // after every line read
    std::optional<Record> next();
    // The next record's text as the file holds it (but a joined page a browser saved again),
    // not yet normalised nor parsed.
    struct Text {
        QString text;
        bool last = false; // no record follows
    };
    std::optional<Text> nextText();

private:
    bool readLine();
    QStringList m_lines;
    std::function<std::optional<QString>()> m_source;
    qsizetype m_nextLine = 0;
    QString m_buffer;
    qsizetype m_head = 0;        // where the record in hand (or the text after the last) starts
    qsizetype m_searched = 0;    // the buffer holds no separator in [m_head+10, m_searched)
    qsizetype m_closingFree = 0; // no closing line starts from the last search's start to here
    bool m_exhausted = false;
    bool m_done = false;
};

// The translated text and the memo text of a processed record, as the processed-file printer
// prints them: from "【分野】" (or "【抄録】") to the block's end, tags removed, phrases repaired;
// the memo as cut, tags still in it.
struct ProcessedTranslation {
    QString text;
    QString memo;
};
ProcessedTranslation TakeProcessedTranslation(const QString& recordText);
// Every "<" … ">" removed; stops at a "<" without a ">" after it.
QString RemoveTags(QString text);

} // namespace tovrin::patentweb::processed
