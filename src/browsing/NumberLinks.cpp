#include "browsing/NumberLinks.h"

#include "platform/Cp932.h"
#include "platform/Letters.h"
#include "shared/DigitGroups.h"
#include "shared/EraDate.h"
#include "shared/NarrowText.h"
#include "shared/ServiceHosts.h"
#include "shared/SettingsFile.h"
#include "shared/WoNumber.h"

#include <QStringList>

#include <algorithm>
#include <bitset>
#include <vector>

namespace tovrin::browsing {

using shared::espacenetHost;
using shared::usptoFullTextHost;
using shared::usptoPublishedHost;

namespace {

const QString kQ = QStringLiteral("\"");
const QString kCrLf = QStringLiteral("\r\n");

enum class Era { None, Showa, Heisei };

struct NumberState {
    QString cut;    // CutNumber
    QString head;   // the cut number up to its first digit, where its kind words stand
    QString number; // the number in hand
    QString tail;   // NumberTail
    QString year;   // NumberYear
    Era era = Era::None;
    QString country; // "US" or "EP" for "米国特許…" and "欧州特許…", read as numbers of that kind
    QString wo;      // a WO number in its own form ("WO2023045678"); empty for other numbers
};

// The digits (and signs) that start a text, up to its first letter or Japanese character:
// "11765432号明細書" gives "11765432".
QString leadingNumber(const QString& t)
{
    qsizetype k = 0;
    while (k < t.size() && t.at(k).unicode() < u'A') ++k;
    return t.left(k);
}

// A WO number in the form the outside services take: "WO" + two-digit year + five-digit serial
// until 2003 ("WO9801234"), "WO" + year + six-digit serial since ("WO2023045678"). A number
// written without its "/" keeps its digits as written.
QString woForm(const QString& cut)
{
    if (const auto wo = shared::findWoNumber(cut)) {
        if (wo->year <= 2003)
            return QStringLiteral("WO") + wo->twoDigitYear() + (QStringLiteral("000000") + wo->serial).right(5);
        return QStringLiteral("WO") + QString::number(wo->year) + (QStringLiteral("000000") + wo->serial).right(6);
    }
    return QStringLiteral("WO") + leadingNumber(cut.mid(2));
}

int leadingInt(const QString& s)
{
    int i = 0;
    qint64 v = 0;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128 && v < 1000000)
        v = v * 10 + (s.at(i++).unicode() - u'0');
    return int(v);
}

bool containsAny(const QString& s, std::initializer_list<const char16_t*> words)
{
    for (const auto* w : words)
        if (s.contains(QString::fromUtf16(w))) return true;
    return false;
}

void normalise(NumberState& n)
{
    QString& num = n.number;
    if (!n.country.isEmpty()) {
        // "米国特許第11765432号明細書": the number of its own kind, "US11765432".
        qsizetype p = 0;
        while (p < num.size() && num.at(p).unicode() > u':') ++p;
        num = n.country + leadingNumber(num.mid(p));
    }
    if (num.startsWith(QLatin1String("WO"))) n.wo = woForm(n.cut);
    if ((!num.isEmpty() && num.at(0).unicode() >= u'あ') || num.startsWith(QLatin1String("WO"))) {
        int p = 0;
        while (p < num.size() && num.at(p).unicode() > u':') ++p;
        n.tail = num.mid(p);
        num = QStringLiteral("JP") + n.tail;
        int q = num.indexOf(QLatin1Char('-'));
        if (q < 0) q = num.indexOf(QLatin1Char('/'));
        if (q >= 0) {
            n.year = num.mid(2, q - 2);
            if (n.year.size() < 4) n.year = (QStringLiteral("0") + n.year).right(2);
            if (n.year > QLatin1String("40")) n.era = Era::Showa;
            else if (n.year < QLatin1String("40")) n.era = Era::Heisei;
            num = QStringLiteral("JP") + n.year + num.mid(q);
        }
    }
    int i = num.indexOf(QLatin1Char('-'));
    if (i >= 0) num.remove(i, 1);
    i = num.indexOf(QLatin1Char('/'));
    if (i >= 0) num.remove(i, 1);
    for (int k = 5; k < num.size(); ++k)
        if (num.at(k).unicode() >= u'A') {
            num.truncate(k);
            break;
        }
    if (num.startsWith(QLatin1String("EP")))
        num = QStringLiteral("EP") + (QStringLiteral("000000") + num.mid(2)).right(7);
    if (num.startsWith(QLatin1String("JP")) && !containsAny(n.head, {u"特許", u"実用", u"実案"})) {
        if (num.startsWith(QLatin1String("JP20"))) {
            if (num.size() != 12)
                num = QStringLiteral("JP") + n.year + (QStringLiteral("00000000") + num.mid(6)).right(6);
        } else if (num.size() != 10) {
            num = QStringLiteral("JP") + n.year + (QStringLiteral("00000000") + num.mid(4)).right(6);
        }
    }
}

QString anchor(const QString& prefix, const QString& url, const QString& attr, const QString& visible)
{
    return prefix + kQ + url + kQ + attr + kQ + QStringLiteral("_blank") + kQ + QStringLiteral(">") + visible +
           QStringLiteral("</A>");
}

QString usPregrantUrl(const QString& n)
{
    return QStringLiteral("http://") + usptoPublishedHost() + QStringLiteral("/netacgi/") +
           QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/srchnum.html") +
           QStringLiteral("&r=1&f=G&l=50&s1='") + n + QStringLiteral("'.PGNR.&OS=DN/") + n + QStringLiteral("&RS=DN/") +
           n;
}

QString usGrantUrl(const QString& n)
{
    return QStringLiteral("http://") + usptoFullTextHost() + QStringLiteral("/netacgi/") +
           QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm") +
           QStringLiteral("&r=1&f=G&l=50&s1='") + n + QStringLiteral("'.WKU.&OS=PN/") + n + QStringLiteral("&RS=PN/") +
           n;
}

QString espacenetKey(const NumberState& n)
{
    if (n.year.size() >= 4 && n.year.at(2) == QLatin1Char('0'))
        return shared::urlPart(QStringLiteral("JP") + n.year.at(3) + n.number.mid(4));
    return shared::urlPart(n.number);
}

// The link of one number; status other than Done on failure.
LinkStatus makeLink(NumberState& n, const LinkChoices& c, const LinkServers& servers, QString* link)
{
    const QString& num = n.number;
    const QString N = shared::urlPart(num.mid(2));
    const QString numUrl = shared::urlPart(num);
    const QString esp = QStringLiteral("http://") + espacenetHost();
    QString prefix = QStringLiteral("<A HREF=");
    QString attr = QStringLiteral(" target=");
    QString url;
    const bool us = num.startsWith(QLatin1String("US"));
    const bool jp = num.startsWith(QLatin1String("JP")) && n.wo.isEmpty();
    const bool ep = num.startsWith(QLatin1String("EP"));
    // A WO number keeps its own form for the outside services; the in-house key below takes
    // its Japanese re-publication.
    const bool wo = !n.wo.isEmpty();
    if (wo && (c[3] || c[4])) {
        url = esp +
              (c[3] ? QStringLiteral("/dips/viewer?PN=") + shared::urlPart(n.wo) + QStringLiteral("&CY=ep&LG=en&DB=EPD")
                    : QStringLiteral("/dips/bnsviewer?CY=ep&LG=en&DB=EPD&PN=") + shared::urlPart(n.wo) +
                          QStringLiteral("&ID=WO+++") + shared::urlPart(n.wo.mid(2)) + QStringLiteral("A1+I+"));
        prefix = QStringLiteral("&nbsp;&nbsp;<A HREF=");
    } else if (wo && c[7]) {
        url = servers.patentWebCgi + shared::urlPart(n.wo);
        prefix = QStringLiteral("&nbsp;&nbsp;<A HREF=");
    } else if (us && c[3]) {
        url = num.size() > 12 ? usPregrantUrl(N) : usGrantUrl(N);
    } else if (us && c[4]) {
        url = num.size() > 12
                  ? usPregrantUrl(N)
                  : esp + QStringLiteral("/dips/bnsviewer?CY=ep&LG=en&DB=EPD&PN=") + numUrl +
                        QStringLiteral("&ID=US+++") + N +
                        (num >= QLatin1String("US6167569") ? QStringLiteral("B1+I+") : QStringLiteral("A1+I+"));
    } else if (jp && c[3]) {
        if (containsAny(n.head, {u"特許", u"特公", u"実用新案", u"実開", u"実公"})) return LinkStatus::NotLinkable;
        url = esp + QStringLiteral("/dips/viewer?PN=") + espacenetKey(n) + QStringLiteral("&CY=ep&LG=en&DB=PAJ");
    } else if (ep && c[3]) {
        url = esp + QStringLiteral("/dips/viewer?PN=") + numUrl + QStringLiteral("&CY=ep&LG=en&DB=EPD");
        attr = QStringLiteral("target=");
    } else if (jp && c[4]) {
        if (containsAny(n.head, {u"特許", u"特公", u"実用新案", u"実案", u"実開", u"実公"}))
            return LinkStatus::NotLinkable;
        const QString& y = n.year;
        if (const auto era = shared::numberYearEra(y))
            n.era = *era == shared::NumberYearEra::Showa    ? Era::Showa
                    : *era == shared::NumberYearEra::Heisei ? Era::Heisei
                                                            : Era::None;
        const QString second = n.era == Era::Showa    ? QStringLiteral("JP+3") + N
                               : n.era == Era::Heisei ? QStringLiteral("JP+4") + N
                                                      : numUrl;
        const bool newer = y >= QLatin1String("02") && y < QLatin1String("11");
        const int yv = leadingInt(y);
        const QString suffix = (yv >= 9 && yv <= 11) || yv >= 2000 ? QStringLiteral("A++J+") : QStringLiteral("A++I+");
        url = esp + QStringLiteral("/") + (newer ? QStringLiteral("espacenet") : QStringLiteral("dips")) +
              QStringLiteral("/bnsviewer?CY=ep&LG=en&DB=") + (newer ? QStringLiteral("EPD") : QStringLiteral("PAJ")) +
              QStringLiteral("&PN=") + espacenetKey(n) + QStringLiteral("&ID=") + second + suffix;
    } else if (ep && c[4]) {
        url = esp + QStringLiteral("/espacenet/viewer?PN=") + numUrl + QStringLiteral("&CY=ep&LG=en&DB=EPD");
        attr = QStringLiteral("target=");
    } else if (c[7]) {
        // The kind letters of the Japanese words; "米国特許…" is a US number without them.
        QString kind;
        if (n.country.isEmpty()) {
            if (n.head.contains(QStringLiteral("特開"))) kind = QStringLiteral("A");
            if (n.head.contains(QStringLiteral("特公"))) kind = QStringLiteral("B");
            if (n.head.contains(QStringLiteral("特許"))) kind = QStringLiteral("B2");
        }
        url = servers.patentWebCgi + numUrl + kind;
        prefix = QStringLiteral("&nbsp;&nbsp;<A HREF=");
    } else if (c[5] || c[6]) {
        // The in-house servers hold Japanese documents only.
        if (us || ep) return LinkStatus::NotLinkable;
        static const struct {
            const char16_t* word;
            const char* code;
            bool stops;
        } kinds[] = {{u"特開", "AA", false},    {u"特表", "TT", false}, {u"再表", "OO", false}, {u"WO", "OO", false},
                     {u"特公", "BB", false},    {u"特許", "PP", true},  {u"実開", "UU", false}, {u"実公", "YY", false},
                     {u"実用新案", "QQ", true}, {u"登実", "VV", false}};
        QString kind;
        for (const auto& k : kinds)
            if (n.head.contains(QString::fromUtf16(k.word))) {
                kind = QString::fromLatin1(k.code);
                if (k.stops) break;
            }
        QString yearPart;
        QString serial;
        if (kind == QLatin1String("PP") || kind == QLatin1String("QQ")) {
            // The serial is the number alone ("特許第2512345号" gives 02512345).
            serial = QStringLiteral("0") + leadingNumber(n.tail);
        } else if (kind == QLatin1String("OO")) {
            // "WO98/12345" and "WO2005/012345": the year's last two digits, then the serial.
            yearPart = n.year.right(2);
            serial = num.mid(2 + n.year.size());
        } else {
            int y = leadingInt(n.year);
            if (y >= 46 && y <= 64) {
                y += 25;
                serial = num.mid(4);
            } else if (y >= 1 && y <= 11) {
                y += 88;
                serial = num.mid(4);
            } else if (y >= 2000) {
                y -= 2000;
                serial = num.mid(6);
            } else {
                return LinkStatus::NotLinkable;
            }
            if (y > 30 && y < 93) return LinkStatus::NotInDatabase;
            yearPart = QStringLiteral("%1").arg(y, 2, 10, QLatin1Char('0'));
        }
        const QString server = c[6] ? servers.server2 : servers.server1;
        url = QStringLiteral("http://") + server + QStringLiteral("/pat_www/document?") + kind +
              shared::urlPart(yearPart + serial) + QStringLiteral("/sel.htm-REF");
    } else {
        return LinkStatus::NotLinkable;
    }
    if (c[1]) *link = anchor(prefix, url, attr, n.cut);
    else if (c[2]) *link = url;
    else link->clear();
    return LinkStatus::Done;
}

// Blanks at a hyphen go ("4 - 550123" → "4-550123"): every run of blanks that a "-" precedes
// or follows is taken out.
QString withoutBlanksAtHyphens(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (text.at(i) != u' ') {
            out += text.at(i++);
            continue;
        }
        qsizetype j = i;
        while (j < n && text.at(j) == u' ') ++j;
        if (!((i > 0 && text.at(i - 1) == u'-') || (j < n && text.at(j) == u'-')))
            out += QStringView(text).mid(i, j - i);
        i = j;
    }
    return out;
}

// The part of the text not yet scanned, kept backwards so that its front can be taken or given
// back without moving the rest.
class Unscanned {
public:
    explicit Unscanned(const QString& text)
    {
        m_rev.reserve(size_t(text.size()));
        for (qsizetype i = text.size(); i-- > 0;) m_rev.push_back(text.at(i).unicode());
    }
    qsizetype size() const { return qsizetype(m_rev.size()); }
    char16_t at(qsizetype i) const { return m_rev[m_rev.size() - 1 - size_t(i)]; }
    bool startsWithAt(qsizetype i, QStringView word) const
    {
        if (i + word.size() > size()) return false;
        for (qsizetype k = 0; k < word.size(); ++k)
            if (at(i + k) != word.at(k).unicode()) return false;
        return true;
    }
    void drop(qsizetype n) { m_rev.resize(m_rev.size() - size_t(n)); }
    void moveTo(QString& out, qsizetype n)
    {
        for (qsizetype k = 0; k < n; ++k) out += QChar(at(k));
        drop(n);
    }
    void giveBack(QStringView s)
    {
        for (qsizetype k = s.size(); k-- > 0;) m_rev.push_back(s.at(k).unicode());
    }
    QString toString() const
    {
        QString s;
        s.reserve(size());
        for (qsizetype k = 0; k < size(); ++k) s += QChar(at(k));
        return s;
    }

private:
    std::vector<char16_t> m_rev;
};

bool isDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// Whether the character at `p` ends a number. A tab or any other control character ends it as
// a blank does (cells of a spreadsheet row, "US5918273\tEP0712864"), and so does a double quote
// (a spreadsheet's cell of several lines, "\"EP0712864\nUS6322510\""); both stay in the text.
// "〜" (narrowed "~", as the Windows "～") and "、" (narrowed "､") part numbers as "," does:
// "特開2025-033301〜特開2025-033303、WO2023/045678" holds three. A bracket ends a number
// too: "特開2026-055501(P2026-055501A)" links the publication, its bracketed form stays text, and
// so does "(EP1876543)". A sentence mark ends it unless a digit follows ("US6853712." ends
// before the stop; "2006/0151764", "5.918.273" and "特開平8-251904" hold together).
bool separatorAt(const Unscanned& rest, qsizetype p)
{
    static const QString kBr = QStringLiteral("<BR>");
    const char16_t ch = rest.at(p);
    if (shared::closesNumber(QChar(ch), p + 1 < rest.size() ? QChar(rest.at(p + 1)) : QChar())) return true;
    return ch <= u' ' || ch == u',' || ch == u'"' || ch == u'｜' || ch == u'|' || ch == u'~' || ch == u'(' ||
           ch == u'､' || (ch == u'<' && rest.startsWithAt(p, kBr));
}

// Where the digits of the number at `start` end when they are written in groups of three
// ("US5,918,273", "米国特許第5,918,273号"): just past the last group, whose commas are then no
// separators; -1 when its first digits are not so written.
qsizetype groupedDigitsEnd(const Unscanned& rest, qsizetype start)
{
    qsizetype first = start;
    while (first < rest.size() && !isDigit(rest.at(first)) && (first == start || !separatorAt(rest, first))) ++first;
    if (first >= rest.size() || !isDigit(rest.at(first))) return -1;
    // Only digits and commas can belong to the groups; no keyword starts among them, so the
    // scan goes on past them and the text is still read once.
    QString digits;
    for (qsizetype k = first; k < rest.size() && (isDigit(rest.at(k)) || rest.at(k) == u','); ++k)
        digits += QChar(rest.at(k));
    const qsizetype end = shared::digitGroupsEnd(digits, 0);
    return end < 0 ? -1 : first + end;
}

bool isLatinLetter(char16_t ch)
{
    const QChar c(ch);
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

// Whether `wanted` digits stand from `d` on, counted as the number is written: the digits of its
// groups of three up to `groupsEnd` ("6,204,731") and those behind a "/", "." or "-" ("00/67890").
bool hasDigits(const Unscanned& rest, qsizetype d, qsizetype groupsEnd, int wanted)
{
    int count = 0;
    for (qsizetype k = d; k < rest.size() && count < wanted; ++k) {
        const char16_t ch = rest.at(k);
        const bool joins =
            ch == u',' ? k < groupsEnd
                       : (ch == u'/' || ch == u'.' || ch == u'-') && k + 1 < rest.size() && isDigit(rest.at(k + 1));
        if (isDigit(ch)) ++count;
        else if (!joins) break;
    }
    return count >= wanted;
}

// What a number's keyword tells of it: a Japanese kind word, "特許" (a country's patent after the
// country's name), or the letters of a Western number.
enum class NumberKind { Japanese, Patent, Us, Ep, Wo };

bool isWestern(NumberKind kind) { return kind == NumberKind::Us || kind == NumberKind::Ep || kind == NumberKind::Wo; }

struct NumberKeyword {
    QString word;
    NumberKind kind;
};

// The words that open a number. None is a prefix of another, so at most one stands at a place
// and the order they are tried in does not matter.
const std::vector<NumberKeyword>& numberKeywords()
{
    using enum NumberKind;
    static const std::vector<NumberKeyword> keywords = {
        {QStringLiteral("特開"), Japanese}, {QStringLiteral("特公"), Japanese}, {QStringLiteral("特許"), Patent},
        {QStringLiteral("実開"), Japanese}, {QStringLiteral("実公"), Japanese}, {QStringLiteral("実用新案"), Japanese},
        {QStringLiteral("実案"), Japanese}, {QStringLiteral("US"), Us},         {QStringLiteral("EP"), Ep},
        {QStringLiteral("WO"), Wo},         {QStringLiteral("再表"), Japanese}, {QStringLiteral("特表"), Japanese},
        {QStringLiteral("実表"), Japanese}};
    return keywords;
}

// The characters a keyword starts with, made from the table: the scan tries the keywords only
// where one of them stands.
const std::bitset<0x10000>& keywordStarts()
{
    static const std::bitset<0x10000> starts = [] {
        std::bitset<0x10000> s;
        for (const NumberKeyword& k : numberKeywords()) s.set(k.word.at(0).unicode());
        return s;
    }();
    return starts;
}

// Whether a Western keyword inside a Latin word before its digits ("SUS304") is sought.
enum class KeywordInWord {
    IsText,      // passed over: no number starts there
    PartsClause, // found: it is text, yet it parts the clause as a number would
};

struct NumberStart {
    qsizetype keyAt = -1; // where its keyword stands in `rest`; -1: no number
    NumberKind kind = NumberKind::Japanese;
    QString country; // "US" or "EP" for "米国特許…" and "欧州特許…", whose name starts the number
    qsizetype at() const { return country.isEmpty() ? keyAt : keyAt - 2; }
};

// The first number whose keyword stands from `from` up to `limit` in `rest` (`out` holds the text
// before it). It moves nothing, so the same rule finds the next number to link and tells whether
// another begins inside a number's clause; there a keyword inside a Latin word before a digit
// ("SUS304") counts as well (`KeywordInWord::PartsClause`), so the words around it stay text
// rather than going into the number before it.
NumberStart findNumberStart(const QString& out, const Unscanned& rest, qsizetype from, qsizetype limit,
                            KeywordInWord inWordKeys)
{
    const auto& keywords = numberKeywords();
    const auto& starts = keywordStarts();
    // The character `back` places before position p of `rest`.
    const auto charBefore = [&](qsizetype p, qsizetype back) -> char16_t {
        const qsizetype i = p - back;
        if (i >= 0) return rest.at(i);
        const qsizetype o = out.size() + i;
        return o >= 0 ? out.at(o).unicode() : u'\0';
    };
    for (qsizetype p = from; p < limit; ++p) {
        const char16_t ch = rest.at(p);
        if (!starts[ch]) continue;
        const auto key = std::find_if(keywords.begin(), keywords.end(),
                                      [&](const NumberKeyword& k) { return rest.startsWithAt(p, k.word); });
        if (key == keywords.end()) continue;
        const NumberKind kind = key->kind;
        const qsizetype after = p + key->word.size();
        if (isWestern(kind)) {
            // "USB", "EPO", "WORD", "NETWORK" and "EPR" are text, and the search goes on behind
            // their third letter; "R" opens a number only as a reissue's "USRE" before its digits.
            const auto at = [&](qsizetype i) { return i < rest.size() ? rest.at(i) : u'\0'; };
            qsizetype digits = after;
            if (kind == NumberKind::Us && at(after) == u'R' && at(after + 1) == u'E') digits += 2;
            // Right after a Latin letter the keyword is inside a word ("SUS304", "STEP1") unless a
            // number of five digits or more follows ("US5612074AEP0823576A1").
            const bool inWord = isLatinLetter(charBefore(p, 1));
            if (!isDigit(at(digits)) ||
                (inWord && inWordKeys == KeywordInWord::IsText &&
                 !hasDigits(rest, digits, kind == NumberKind::Us ? groupedDigitsEnd(rest, p) : -1, 5))) {
                p = after;
                continue;
            }
        } else {
            // A Japanese keyword starts a number only when its digits follow, at most behind an era
            // or an ordinal ("特開平5-", "特許第", "実用新案登録第"): "特許文献1", "特許請求の範囲"
            // and "特許庁" are text.
            static const QString kBeforeDigits = QStringLiteral("第平成昭和令出願公開登録番号HSR");
            qsizetype d = after;
            while (d < rest.size() && d - after < 8 && kBeforeDigits.contains(QChar(rest.at(d)))) ++d;
            if (d >= rest.size() || !isDigit(rest.at(d))) {
                p = after - 1;
                continue;
            }
        }
        // "特許" after a country's name is that country's patent: "米国" and "欧州" are linked as US
        // and EP numbers, "日本国" as a Japanese one, any other ("中国特許…") is left as it stands.
        NumberStart found{p, kind, {}};
        const bool japan = charBefore(p, 2) == u'本' && charBefore(p, 3) == u'日';
        if (kind == NumberKind::Patent && charBefore(p, 1) == u'国' && !japan) {
            if (charBefore(p, 2) != u'米') {
                p += 1;
                continue;
            }
            found.country = QStringLiteral("US");
        } else if (kind == NumberKind::Patent && charBefore(p, 1) == u'州' && charBefore(p, 2) == u'欧') {
            found.country = QStringLiteral("EP");
        }
        return found;
    }
    return {};
}

// A US application serial: two digits, "/", then digits ("10/482,917", "US98/27351"), from the
// number's first digit `digit`. A pre-grant publication has four ("2006/0151764").
bool isApplicationSerial(const Unscanned& rest, qsizetype digit, qsizetype end)
{
    return digit + 3 < end && isDigit(rest.at(digit)) && isDigit(rest.at(digit + 1)) && rest.at(digit + 2) == u'/' &&
           isDigit(rest.at(digit + 3));
}

// Puts `mid` between `out` and `rest` and takes out the blanks at a hyphen this makes. Neither
// side has any before, and the text they were cut from had none; so a run of blanks at the
// edge of `out` or `rest` has no hyphen on its far side, and only the runs that `mid` holds or
// touches need looking at.
void insertFolded(QString& out, Unscanned& rest, const QString& mid)
{
    const bool leftBlank = out.endsWith(u' ');
    const bool leftHyphen = out.endsWith(u'-');
    const bool rightBlank = rest.size() > 0 && rest.at(0) == u' ';
    const bool rightHyphen = rest.size() > 0 && rest.at(0) == u'-';
    const qsizetype n = mid.size();
    bool dropLeft = n > 0 && leftBlank && mid.at(0) == u'-';
    bool dropRight = n > 0 && rightBlank && mid.at(n - 1) == u'-';
    QString kept;
    kept.reserve(n);
    for (qsizetype i = 0; i < n;) {
        if (mid.at(i) != u' ') {
            kept += mid.at(i++);
            continue;
        }
        qsizetype j = i;
        while (j < n && mid.at(j) == u' ') ++j;
        const bool hyphenBefore = i > 0 ? mid.at(i - 1) == u'-' : leftHyphen;
        const bool hyphenAfter = j < n ? mid.at(j) == u'-' : rightHyphen;
        if (hyphenBefore || hyphenAfter) {
            dropLeft = dropLeft || (i == 0 && leftBlank);
            dropRight = dropRight || (j == n && rightBlank);
        } else {
            kept += QStringView(mid).mid(i, j - i);
        }
        i = j;
    }
    if (dropLeft)
        while (out.endsWith(u' ')) out.chop(1);
    out += kept;
    if (dropRight)
        while (rest.size() > 0 && rest.at(0) == u' ') rest.drop(1);
}

} // namespace

QStringList NumberKeywords()
{
    QStringList words;
    for (const NumberKeyword& k : numberKeywords()) words << k.word;
    return words;
}

QString HyperLinkValue(const LinkChoices& c)
{
    QString v;
    for (int k = 1; k <= 7; ++k) v += c[size_t(k)] ? QLatin1Char('1') : QLatin1Char('0');
    return v + QLatin1Char('1');
}

LinkChoices ChoicesFromValue(const QString& value)
{
    LinkChoices c{};
    for (int k = 1; k <= 7 && k <= value.size(); ++k) {
        if (value.at(k - 1) != QLatin1Char('1')) continue;
        const int first = k <= 2 ? 1 : 3;
        const int last = k <= 2 ? 2 : 7;
        for (int j = first; j <= last; ++j) c[size_t(j)] = false;
        c[size_t(k)] = true;
    }
    return c;
}

QString HyperLinkSettingFrom(const QStringList& settingsLines)
{
    return shared::settings::heldValue(settingsLines, kHyperLinkKey).value_or(QString());
}

bool HasOutputChoice(const LinkChoices& c) { return c[1] || c[2]; }

QString PrepareLinkText(const QString& source, bool anchors)
{
    // Runs of blanks become one; then "USP" becomes "US" (also where a removed "P" forms a new
    // one), in one pass: a "P" is left out where the output so far ends in "US".
    // A dash typed on Linux narrows as its Windows form does ("〜" as "～" to "~", "−" as "－"
    // to "-"), so "特開2025−033301" holds its hyphen. A no-break space parts numbers as a blank
    // does, and a line or paragraph separator ends a line (its "<BR>" too).
    const QString narrow = platform::collapseBlanks(
        shared::narrowUpper(platform::cp932::windowsForms(platform::plainBlanksAndLineEnds(source))));
    QString text;
    text.reserve(narrow.size());
    for (const QChar c : narrow) {
        if (c == u'P' && text.endsWith(QLatin1String("US"))) continue;
        text += c;
    }
    if (anchors) {
        // "<BR>" before each line end; the character after a line end is passed over when
        // looking for the next one, and a text that ends right after a line end gets none at its end.
        QString out;
        out.reserve(text.size() + text.size() / 4 + 8);
        qsizetype done = 0;
        for (qsizetype pos = 0;;) {
            const qsizetype f = text.indexOf(kCrLf, pos);
            if (f < 0) {
                out += QStringView(text).mid(done);
                out += QStringLiteral("<BR>") + kCrLf;
                done = text.size();
                break;
            }
            out += QStringView(text).mid(done, f - done);
            out += QLatin1String("<BR>");
            done = f;
            pos = f + 3;
            if (pos + 1 >= text.size()) break;
        }
        out += QStringView(text).mid(done);
        text = out;
    }
    return text;
}

LinkRun BuildNumberLinks(const QString& source, const LinkChoices& c, const LinkServers& servers)
{
    // The text is `out` (scanned and rewritten) followed by `rest`; the search goes on from the
    // front of `rest`. Each step touches only the number it rewrites, so a long text takes
    // linear time.
    LinkRun run;
    QString out;
    Unscanned rest(withoutBlanksAtHyphens(PrepareLinkText(source, c[1])));
    // Where the clause of a number cut short by the next one ends, counted from the back of `rest`
    // (which changes only at its front): the clause's next number ends there too, so a clause of
    // many numbers is scanned for its end once. -1: none.
    qsizetype clauseEndFromBack = -1;
    for (;;) {
        const NumberStart found = findNumberStart(out, rest, 0, rest.size(), KeywordInWord::IsText);
        if (found.keyAt < 0) break;
        qsizetype start = found.at();
        if (start < 0) {
            // The country's name stands in the text already scanned: it goes back to be linked with
            // the number.
            rest.giveBack(QStringView(out).right(-start));
            out.chop(-start);
            start = 0;
        }
        // A US number written in groups of three is read whole, shown as written and linked
        // without its commas; every other comma parts numbers.
        const bool us = found.kind == NumberKind::Us || found.country == QLatin1String("US");
        const qsizetype groupsEnd = us ? groupedDigitsEnd(rest, start) : -1;
        // No separator stands between a number that begins in the clause and the clause's end.
        const qsizetype knownEnd = clauseEndFromBack >= 0 ? rest.size() - clauseEndFromBack : -1;
        qsizetype clauseEnd = std::max(start + 1, groupsEnd);
        if (knownEnd > start && groupsEnd <= knownEnd) clauseEnd = knownEnd;
        else
            while (clauseEnd < rest.size() && !separatorAt(rest, clauseEnd)) ++clauseEnd;
        clauseEndFromBack = -1;
        qsizetype end = clauseEnd;
        qsizetype digit = start;
        while (digit < end && !isDigit(rest.at(digit))) ++digit;
        // Japanese prose has no separator between two numbers ("特開…号公報および特許第…号"):
        // when another begins in the clause, this one ends at its first Japanese character after
        // its digits, or where the other begins. The words between stay text.
        if (digit < end) {
            const NumberStart next = findNumberStart(out, rest, digit + 1, end, KeywordInWord::PartsClause);
            if (next.keyAt >= 0) {
                qsizetype cut = digit + 1;
                while (cut < next.at() && rest.at(cut) < u'あ') ++cut;
                end = cut;
                clauseEndFromBack = rest.size() - clauseEnd;
            }
        }
        if (us && isApplicationSerial(rest, digit, end)) {
            // An application serial is no patent: it stays as written.
            rest.moveTo(out, end);
            continue;
        }
        NumberState n;
        n.country = found.country;
        for (qsizetype p = start; p < end; ++p) n.cut += QChar(rest.at(p));
        n.head = n.cut.left(digit - start);
        n.number = us ? shared::joinDigitGroups(n.cut) : n.cut;
        normalise(n);
        QString link;
        const LinkStatus status = makeLink(n, c, servers, &link);
        if (status != LinkStatus::Done) {
            run.status = status;
            run.text = out + rest.toString();
            return run;
        }
        rest.moveTo(out, start);
        rest.drop(end - start);
        // The search goes on right after the link, counted before blanks at hyphens are taken out.
        const qsizetype scan = out.size() + link.size();
        insertFolded(out, rest, link + QLatin1Char(' '));
        if (out.size() > scan) {
            rest.giveBack(QStringView(out).mid(scan));
            out.truncate(scan);
        } else {
            rest.moveTo(out, std::min(scan - out.size(), rest.size()));
        }
    }
    run.text = out + rest.toString();
    return run;
}

} // namespace tovrin::browsing
