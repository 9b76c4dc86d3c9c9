#pragma once
#include <QString>
#include <QStringList>

#include <array>

namespace tovrin::browsing {

// The seven option buttons of the hyperlink builder, indexed 1 to 7 (index 0 unused):
// 1 anchors, 2 URLs only; 3 text pages, 4 page images, 5 first in-house server,
// 6 second in-house server, 7 Patent Web.
using LinkChoices = std::array<bool, 8>;

inline const QString kHyperLinkKey = QStringLiteral("HyperLink=");
// The value of the settings line: one "1"/"0" per button, then a final "1".
QString HyperLinkValue(const LinkChoices& c);
// The buttons a stored value selects; within each of the two groups a later "1" wins.
LinkChoices ChoicesFromValue(const QString& value);
// The stored value among the settings lines: the last line that holds the key anywhere, from
// the line's eleventh character on (as though the key started the line); empty when none does.
QString HyperLinkSettingFrom(const QStringList& settingsLines);
// True when both groups have a choice: an output type and a link target.
bool HasOutputChoice(const LinkChoices& c);

struct LinkServers {
    QString server1;      // ServerAddress
    QString server2;      // ServerAddress2
    QString patentWebCgi; // PatentWebCgiServer
};

enum class LinkStatus {
    Done,
    NotLinkable,   // "失敗・・・ハイパーリンク設定できるデータではありません"
    NotInDatabase, // "失敗・・・指定したデータベースには，この特許はありません"
};

struct LinkRun {
    LinkStatus status = LinkStatus::Done;
    QString text; // the rewritten text (complete only when Done)
};

// Upper-cases and narrows the text (a dash typed on Linux as its Windows form, a no-break space
// as a blank, a line or paragraph separator as CR LF), folds blanks, turns "USP" into "US" and,
// for anchors, marks the line breaks with "<BR>".
QString PrepareLinkText(const QString& text, bool anchors);

// Finds every patent number in the text and puts its link in its place. A number ends at a
// blank, a tab or other control character, ",", "、", "〜", "|", "(", ")", a double quote, a line
// end, or ".", ";", ":", "!", "?" that no digit follows, each kept in the text; a US number
// written in groups of three ("US5,918,273") is read whole. "US", "EP" and "WO" open a number
// before a digit ("USRE" before a reissue's), and inside a Latin word ("SUS304", "STEP1") only
// before five digits or more. When another number begins before that end, the number ends at
// its first Japanese character after its first digit ("特開…号公報および特許第…号" gives two
// links). Its kind is read from its words before its first digit. "米国特許…" and "欧州特許…" are
// US and EP numbers, another country's patent stays as it stands, a US application serial
// ("10/482,917") stays text; a WO number keeps its own form for the outside services.
LinkRun BuildNumberLinks(const QString& text, const LinkChoices& choices, const LinkServers& servers);

// The words the run looks for as a number's start ("特開", "US", …); none is a prefix of another.
QStringList NumberKeywords();

} // namespace tovrin::browsing
