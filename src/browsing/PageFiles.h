#pragma once
#include "patentweb/ProcessedFile.h"
#include "platform/PageText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tovrin::browsing {

// The red "not needed" mark put into a page's heading, and the text by which a page counts as marked.
using patentweb::processed::kUnneededMark;
using patentweb::processed::kUnneededTest;
// Working files in the folder of the pages.
inline const QString kViewFolder = QStringLiteral("dt");
inline const QString kViewFile = QStringLiteral("work.htm");
inline const QString kGuideText = QStringLiteral("【利用案内】ツールバーの［⇒次へ］をクリックしてください。");

// The pages of a folder of individual files: the start window's file list (entries 0 to
// fileCount − 1) without the working view and the drawing files, in the list's order.
std::vector<QString> MakePageList(const std::vector<QString>& inputFiles, int fileCount);

// The patent number of a page from its title: the title up to the first character from the
// sixth on whose code is above "9".
QString PageNumberFromTitle(const QString& title);

// File name of a page's local drawing, inside the "dt" folder. Path separators in the number
// are replaced so the file stays in that folder.
QString DrawingFileName(const QString& number);
QString DrawingPath(const QString& sourceFolder, const QString& number);
QString ViewPath(const QString& sourceFolder);

// The view of a page made from its lines handed one at a time (nullopt at the end): each line's
// first drawing tag pointing at the local drawing, the number from the title line. Its file: the
// lines in UTF-8 with its byte order mark, so every letter of a page of any set reads back; each
// character-set label of its head says UTF-8 as well. Empty for a page of no line.
struct PageViewFile {
    QByteArray bytes;
    QString number;
    bool hasDrawingTag = false;
};
PageViewFile BuildPageViewFile(const std::function<std::optional<QString>()>& next);

// The first view of the browser, made from the shared text buffer and the drawing ticket
// (percent-encoded into the address).
QString FirstView(const QString& lineBuf, const QString& ticket);

// The counter text: position and count each with the sign place, joined by "/".
QString PositionText(int position, int count);

// Default path of the joined file for a folder of individual files.
QString DefaultJoinFileName(const QString& sourceFolder);

// A page as read from its file, in the set it declares, so that it can be written back in it.
// Its bytes are held in one block; its lines (each ending at LF, a CR before the LF not part of
// its text; in UTF-16 at the LF code unit) are found and decoded one at a time as they are
// walked, forward or back, so that a page of many short lines costs its bytes.
class PageSource {
public:
    // A line where its bytes stand in the body (the bytes after the byte order mark).
    struct Line {
        qsizetype at = 0;   // its first byte
        qsizetype size = 0; // its text's bytes
        qsizetype end = 0;  // its line end's bytes: none (the last line only), LF or CR LF
        qsizetype next() const { return at + size + end; }
    };

    PageSource() = default;
    explicit PageSource(QByteArray bytes);
    platform::PageCharset charset() const { return m_charset; }
    const QByteArray& bytes() const { return m_bytes; }
    QByteArrayView mark() const { return QByteArrayView(m_bytes).first(m_mark); }
    QByteArrayView body() const { return QByteArrayView(m_bytes).sliced(m_mark); }
    // The line that starts at `at` of the body; nullopt at its end.
    std::optional<Line> lineAt(qsizetype at) const;
    // The line whose bytes, with its line end, end at `end` of the body; nullopt at its start.
    std::optional<Line> lineBefore(qsizetype end) const;
    QString text(const Line& line) const;
    // Its line end as text: "", "\n" or "\r\n".
    QString lineEnd(const Line& line) const;
    // Each line's text in order until `visit` returns false.
    void forEachLine(const std::function<bool(const Line&, const QString&)>& visit) const;
    // The lines joined by CR LF: the page as the memo editor holds it.
    QString joinedText() const;

private:
    qsizetype lineFeedFrom(qsizetype from) const;
    qsizetype lineFeedBefore(qsizetype before) const;

    QByteArray m_bytes;
    qsizetype m_mark = 0; // its byte order mark's bytes, if any
    platform::PageCharset m_charset = platform::PageCharset::Cp932;
};
std::optional<PageSource> ReadPageSource(const QString& path);
PageSource PageSourceOf(const QByteArray& bytes);

// One line of a page given a new text.
struct LineEdit {
    PageSource::Line line;
    QString text;
};
// The first line `change` gives a new text for; nullopt when it gives none.
std::optional<LineEdit> EditFirstLine(const PageSource& page,
                                      const std::function<std::optional<QString>(const QString&)>& change);

// The marks are found as the program writes them and as a browser writes them back
// (shared/ProgramMarks.h); only the bytes of the span found change, a new mark goes in in the
// program's form.
// Whether a line of the page holds the mark's text.
bool IsMarkedPage(const PageSource& page);
// The first line holding "<CENTER><B>" gets the mark behind that tag; nullopt when none does.
std::optional<LineEdit> WithUnneededMark(const PageSource& page);
// The first mark of the page is taken out; nullopt when there is none.
std::optional<LineEdit> WithoutUnneededMark(const PageSource& page);

// A mark of the page that cannot be read whole: a "不要" mark with one end missing, a memo
// block without the "</font>" of its memo or without its end "<!■>".
enum class DamagedMark { None, Unneeded, Memo };
// Follows a page's lines one at a time (a memo block may span lines).
class MarkCheck {
public:
    void line(QStringView text);
    DamagedMark result() const;

private:
    DamagedMark m_damage = DamagedMark::None;
    bool m_inMemo = false;
    bool m_memoClosed = false;
};
DamagedMark DamagedMarkOf(const PageSource& page);
inline const QString kDamagedUnneededMark =
    QStringLiteral("このページの「不要」マークは一部が欠けていて読み取れません。ページを確認してください。");
inline const QString kDamagedMemo = QStringLiteral(
    "このページのメモ欄は一部（</font> または <!■>）が欠けていて読み取れません。ページを確認してください。");
QString DamagedMarkText(DamagedMark damage);

// The page's bytes with `text` (lines joined by CR LF, as joinedText gives them) in place of its
// lines: the lines before and after those that differ keep their bytes, and so does every part
// of the lines between that did not change (platform::editPageBytes): what changed is written in
// the page's set (a letter it lacks as a character reference), each line with the line end of
// the line it replaces (CR LF past the old ones, and after an old last line that had none). The
// lines of `text` are compared where they stand in it. nullopt when the change cannot be made
// so: the text kept around it does not come back as its own bytes (bytes that disagree with the
// page's set) or the bytes would not read back as `text`.
std::optional<QByteArray> PageBytesWith(const PageSource& page, QStringView text);
// The same for one line given a new text, which keeps its line end.
std::optional<QByteArray> PageBytesWith(const PageSource& page, const LineEdit& edit);
// Why a page is not rewritten when PageBytesWith gives nothing, naming its set.
inline const QString kNotInItsSet =
    QStringLiteral("このページは宣言された文字コード（%1）で読めない文字を含むため、書き換えませんでした。");
QString NotRewrittenReason(const PageSource& page);

enum class RewriteStatus { Changed, Unchanged, NotInItsSet, Failed };
// Rewrites a page with the given change, in the set it was read in; the page is replaced
// atomically, so a failure leaves it as it was, and a page the change leaves alone is not written.
// NotInItsSet: the change cannot be written without changing bytes it does not concern (the
// page is left as it was; `error` says why, for the user).
RewriteStatus RewritePage(const QString& pagePath,
                          const std::function<std::optional<LineEdit>(const PageSource&)>& change,
                          QString* error = nullptr);

} // namespace tovrin::browsing
