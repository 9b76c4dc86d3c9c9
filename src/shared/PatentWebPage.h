#pragma once
#include "platform/PageText.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace tovrin::shared {

// True when the text (a page or one line of it) carries a sign of a Patent Web page: one of its
// titles or its font mark, in any case. The clipboard intake and the options window both class
// pages by it, so a page saved from the clipboard as Patent Web is read back as Patent Web.
bool hasPatentWebSign(const QString& text);

// How a saved Patent Web page writes its tags. The server writes its own marks in upper case
// ("<P>" ends a field, "<A NAME=" is a record's anchor) beside some in lower case with another
// meaning ("<p>" opens a paragraph of an abstract, "<a href=#" is a scripted link). Today's
// browsers save a page written back from its parsed form, every tag in lower case, so that
// difference is gone. A browser keeps the text of comments, of the raw-text elements
// (platform/RawText.h) and of attribute values as it was: a tag there tells nothing.
enum class PatentWebTags { ServerCase, AllLowerCase };

// Follows a page's tags line by line (comments, raw text and tags may span lines). The first
// telling tag decides: a tag name written in upper case shows the server's case; one of the
// marks the server writes in upper case only ("<B>Record", "<HR>", "<CENTER>") written in lower
// case shows a page written by a browser. A page that shows neither is taken as written by a
// browser.
class PatentWebTagScan {
public:
    // Takes the next line; false once the page's case is known.
    bool line(QStringView line);
    PatentWebTags tags() const { return m_upper ? PatentWebTags::ServerCase : PatentWebTags::AllLowerCase; }

private:
    enum class In { Text, Tag, Quoted, Comment, Bogus, RawText, PlainText };
    In m_in = In::Text;
    QString m_rawEnd; // the end tag of the raw text in hand ("</noscript")
    QString m_tag;    // the name of the start tag in hand, lower case
    QChar m_quote;    // the quote of the attribute value in hand
    bool m_afterEquals = false;
    bool m_decided = false;
    bool m_upper = false;
};

// The marks that cut a saved Patent Web page into records and fields, rewritten in the server's
// own form so that a page saved by a browser reads as the server's page; everything else stays
// as it stands.
// - On every page: "<B>Record ", "<HR>", "<CENTER>", "</CENTER>", "<B>", "</B>" in any case (the
//   server writes each in upper case only), and the record anchor "<A NAME=" with its value in
//   double quotes, as the server writes it.
// - On a page whose tags are all in lower case, also the marks the server writes in both cases,
//   read as its upper-case ones: "<P>", "<A NAME=", "<A HREF=" and "</A>", "<PRE>", "</PRE>",
//   "<DD>", "<H>", "</H>", "<BR>", "<IMG" and "<IMAGE" with " SRC=", "<HTML>", "</BODY>",
//   "</HTML>", the values of NAME, HREF and SRC in double quotes; and the foot
//   "<font size=-1>&copy;". A "</p>" just before a "<p>" goes (a browser writes the end of
//   every paragraph; the server ends one at the next "<P>"); any other "</p>", "<p …>" with
//   attributes and every other tag stand.
void canonicalPatentWebMarks(QString& line, PatentWebTags tags = PatentWebTags::ServerCase);
// A saved Patent Web page's lines, decoded by the character set it declares, with its marks
// made canonical, one at a time from the page read once and kept in one block
// (platform::PageLines), for a reader that goes over them again.
class PatentWebPageLines {
public:
    // nullopt when the file cannot be read or is a single-file save.
    static std::optional<PatentWebPageLines> read(const QString& path);
    std::optional<QString> next();
    void rewind() { m_page.rewind(); }
    const platform::PageLines& page() const { return m_page; }

private:
    platform::PageLines m_page;
    PatentWebTags m_tags = PatentWebTags::AllLowerCase;
};
// The same lines one by one, read in blocks; false when the file cannot be read.
bool forEachPatentWebPageLine(const QString& path, const std::function<bool(const QString&)>& line);

// The Patent Web login window, which the printers, the citation analysis and the page browser
// show by name.
inline const QString kPatentWebLoginWindow = QStringLiteral("PatWebIdPasswd");

} // namespace tovrin::shared
