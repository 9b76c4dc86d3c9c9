#pragma once
#include <QString>
#include <QStringView>

namespace tovrin::shared {

// The marks and heads the program writes into the pages it makes (the processed Patent Web
// file, the individual files, the page browser's marks and memo), each once, in the form the
// program writes it. A page a browser saved again holds them as the browser writes a page back:
// tags and attribute names in lower case, attribute values in quotes, "&" as "&amp;", a "<!…>"
// that is no comment as "<!--…-->", the "<IMAGE" tag as "<img". findProgramMark finds them in
// either form.
inline const QString kUnneededMark = QStringLiteral("<font color=#ff0000 size=4><B>■不要■</B></font>");
// The part of the mark by which a page counts as marked.
inline const QString kUnneededTest = QStringLiteral("<B>■不要■</B>");
// Its two ends, by which a mark cut short is told.
inline const QString kUnneededOpen = QStringLiteral("<B>■不要■");
inline const QString kUnneededWord = QStringLiteral("■不要■</B>");
inline const QString kMemoStart = QStringLiteral("<!■メモ>");
inline const QString kMemoEnd = QStringLiteral("<!■>");
inline const QString kMemoOpen = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 ");
inline const QString kMemoClose = QStringLiteral("</font><!■><br>");
// Ends the memo's own text inside its block.
inline const QString kMemoTextEnd = QStringLiteral("</font>");
inline const QString kNumberHeading = QStringLiteral("<CENTER><B>");
inline const QString kTitleOpen = QStringLiteral("<!TITL>");
inline const QString kTitleClose = QStringLiteral("<!/TITL>");
inline const QString kPageTitleOpen = QStringLiteral("<TITLE>");
inline const QString kPageTitleClose = QStringLiteral("</TITLE>");
// The marker of the pages the program makes of search results (the processed Patent Web file of
// the HTML file job and the join, the abstracts page of the number search), in their head.
inline const QString kProcessedFileMarker = QStringLiteral("<!Tovrin>");
// The marker of an individual file, on its first line.
inline const QString kIndividualFileMarker = QStringLiteral("<!個別ファイル，");
// The clip image tag and its address: the ticket goes between the two parameters.
inline const QString kImageTag = QStringLiteral("<IMAGE");
inline const QString kTicketParameter = QStringLiteral("?ticket=");
inline const QString kPatentParameter = QStringLiteral("&patent=");

// Where a mark stands in a text, as written there.
struct MarkSpan {
    qsizetype at = -1;
    qsizetype size = 0;
    explicit operator bool() const { return at >= 0; }
    qsizetype end() const { return at + size; }
};

// The first `mark` (one of the above, or a tag or text in the program's own form) in `text` at
// or after `from`, in the program's form or as a browser writes it back: ASCII letters in any
// case, an attribute value the mark writes bare also in double or single quotes, "&" also as
// "&amp;", a "<!…>" also as "<!--…-->" and "<IMAGE" also as "<img". The span is the text's own.
MarkSpan findProgramMark(QStringView text, QStringView mark, qsizetype from = 0);
inline bool hasProgramMark(QStringView text, QStringView mark) { return bool(findProgramMark(text, mark)); }
// The text between the first `open` and the first `close` after it; `found` says whether both are there.
QString textBetweenMarks(QStringView text, QStringView open, QStringView close, bool* found = nullptr);

} // namespace tovrin::shared
