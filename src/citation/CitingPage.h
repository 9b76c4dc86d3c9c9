#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tovrin::citation {

// The head of the gathered citing table of a number fetch; the owner pass skips it.
inline const QString kCitingTableHead = QStringLiteral("Patents Citing This One (xx):</B><br>");

// "&#0038;" → "&", then "&#0160;" → blank.
QString ReplaceEntityCodes(QString text);

// Page text for display: tags removed, character references decoded.
QString PlainPageText(const QString& html);
// A name as the page writes it, shown as text: its character references decoded ("M&#0252;ller"
// as "Müller"), nothing else changed.
QString PageNameText(const QString& name);

// What one fetched citation page gives.
struct CitationPage {
    std::vector<QString> cited; // the patents the target cites, in page order
    bool hasCitingHeading = false;
    QString countText;  // the number between the heading's brackets, with its sign place
    QString citingRows; // from the first row after the heading up to "</table>"
    // The reply ends inside its citing table: the count stands, the rows are those that ended
    // before the cut (up to the last "</tr>").
    bool cutShort = false;
};
CitationPage ParseCitationPage(const QString& reply);

// The login link of a patgo.pl reply: the position of "/cgi-bin/patgo.pl?ticket=", or -1.
qsizetype PatgoLinkPosition(const QString& reply);
// The follow-up address (a path on the Patent Web host) from the reply's link through the end
// of "patnum=", with the target appended; nullopt when the reply has no "patnum=" after the link.
std::optional<QString> FollowUpAddress(const QString& reply, qsizetype linkPos, const QString& target);
// Whether a follow-up address is a plain path on the Patent Web host that may be requested.
bool IsSafeFollowUpPath(const QString& path);
// The follow-up address when there is one and it is safe to request.
std::optional<QString> FollowUpPath(const QString& reply, qsizetype linkPos, const QString& target);
// The ticket of a login reply: the first run of digits in the 51 characters from the first
// "ticket"; nullopt when the reply has no "ticket", empty when no digit follows it there.
std::optional<QString> TicketFromReply(const QString& reply);

// Appends the numbers of the image-links ("0></a>" + number, in any case, the value quoted or
// not) in `citedText` to `out` and consumes the text.
void ParseCitedLinks(QString& citedText, std::vector<QString>& out);

// The saved citing page, fed line by line. Its section marks ("Cited:</B>", "<B>", "<CENTER>")
// are read as the service writes them until a heading shows them in another case (a page saved
// by today's browsers, every tag in lower case); from then on they are read in any case.
class SavedPageReader {
public:
    // False once the reading has ended (the citing section is complete).
    bool feed(QStringView line);
    // Room for the gathered citing rows, so appending them never copies what is already there.
    void reserve(qsizetype chars) { m_reserve = chars; }
    void finish();

    const QString& citingTable() const { return m_citingTable; }
    const std::vector<QString>& cited() const { return m_cited; }
    const QString& secondCenterText() const { return m_second; }
    const QString& thirdCenterText() const { return m_third; }
    bool sawCitingHeading() const { return m_citingState > 0; }

private:
    void takeHeadBlocks();
    void startTable(QStringView text);
    bool citingPhase(QStringView line);
    // `mark` in the page's case; a heading mark found only in another case turns the reading to
    // any case.
    qsizetype learnedMark(QStringView line, QStringView mark, qsizetype from);

    QString m_citingTable;
    std::vector<QString> m_cited;
    QString m_citedText;
    QString m_headText;
    QString m_second, m_third;
    int m_citingState = 0;
    int m_citedStarted = 0;
    int m_headLines = 0;
    bool m_matchMarkSeen = false;
    bool m_citedDone = false;
    bool m_ended = false;
    qsizetype m_reserve = 0;
    Qt::CaseSensitivity m_case = Qt::CaseSensitive;
};

} // namespace tovrin::citation
