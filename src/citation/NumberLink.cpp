/*
 * Builds the HTML for one patent number: the kind code is cut, the two-letter prefix picks an
 * Espacenet or USPTO address, and the result is either an anchor opening a new window or escaped
 * plain text. A short Japanese number has no sure Espacenet form, so MakeNumberLink asks through
 * the AskText callback, showing two padded forms built by JapaneseFormQuestion.
 */
#include "citation/NumberLink.h"

#include "shared/ServiceHosts.h"
#include "shared/HtmlEscape.h"

namespace tovrin::citation {

namespace {

// Two CRLF pairs, so each part of the question stands as its own paragraph.
const QString kLineEnds = QStringLiteral("\r\n\r\n");

bool lettersAndDigits(const QString& text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

QString anchor(const QString& address, const QString& shown)
{
    return QStringLiteral("<A HREF=\"") + address + QStringLiteral("\" target=\"_blank\">") + shown +
           QStringLiteral("</A>");
}

QString espacenetAddress(const QString& number)
{
    return QStringLiteral("http://") + shared::espacenetHost() + QStringLiteral("/dips/viewer?PN=") + number +
           QStringLiteral("&CY=ep&LG=en&DB=EPD");
}

QString usAddress(const QString& number)
{
    // The part after "US". Numbers of up to 12 characters use the patent full-text search and
    // longer ones the published-application search: "US5123456" takes the first, "US20010012345"
    // the second.
    const QString d = number.mid(2);
    if (number.size() <= 12)
        return QStringLiteral("http://") + shared::usptoFullTextHost() + QStringLiteral("/netacgi/") +
               QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm") +
               QStringLiteral("&r=1&f=G&l=50&s1='") + d + QStringLiteral("'.WKU.&OS=PN/") + d +
               QStringLiteral("&RS=PN/") + d;
    return QStringLiteral("http://") + shared::usptoPublishedHost() + QStringLiteral("/netacgi/") +
           QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/srchnum.html") +
           QStringLiteral("&r=1&f=G&l=50&s1='") + d + QStringLiteral("'") + QStringLiteral(".PGNR.&OS=DN/") + d +
           QStringLiteral("&RS=DN/") + d;
}

// "123" gives "000123"; a text longer than six keeps only its last six characters.
QString padded6(const QString& rest) { return (QStringLiteral("00000000") + rest).right(6); }

} // namespace

QString CutKindCode(const QString& number)
{
    // Scanning starts at the 6th character, so the prefix is never cut; any character at or above
    // "A", lower case included, ends the number.
    for (qsizetype i = 5; i < number.size(); ++i)
        if (number.at(i) >= u'A') return number.left(i);
    return number;
}

QString JapaneseFormQuestion(const QString& n)
{
    // "JP11123" is offered as "JP11" + "000123" and as "JP1" + "001123".
    return QStringLiteral("原　型　") + n + kLineEnds + QStringLiteral("可能性　") + n.left(4) + padded6(n.mid(4)) +
           kLineEnds + QStringLiteral("　　　　　") + n.left(3) + padded6(n.mid(3)) + kLineEnds +
           QStringLiteral("　リンクさせようとしているEspacenetには，日本公開特許が収録されています。") +
           QStringLiteral("　ところが，USPTOでの記載とEspacenetでの収録の形が必ずしも同じではありません｡ ") +
           QStringLiteral("　このため，ご利用者にて上記を参考にして決定してください。") + kLineEnds +
           QStringLiteral("　なお，番号の部分は左に0が必要です。") + kLineEnds +
           QStringLiteral("　リンク不要の場合は何も指定しないでください。") + kLineEnds;
}

QString MakeNumberLink(QString& number, const AskText& ask)
{
    number = CutKindCode(number);
    const QString plain = shared::escapeHtmlWithQuotes(number);
    if (!lettersAndDigits(number)) return plain;
    const QString prefix = number.left(2);
    if (prefix == QLatin1String("JP")) {
        if (number.size() >= 10) return anchor(espacenetAddress(number), number);
        const QString fallback = number;
        // With no callback, a cancel or a blank answer, the number is left as it was and shown
        // plain.
        std::optional<QString> answer =
            ask ? ask(JapaneseFormQuestion(number), kJapaneseFormTitle, number) : std::nullopt;
        // The answer is lower-cased and stripped of ASCII and ideographic blanks before it becomes
        // the shown number.
        QString typed = answer.value_or(QString()).toLower();
        typed.remove(QLatin1Char(' ')).remove(QChar(0x3000));
        if (typed.isEmpty()) {
            number = fallback;
            return plain;
        }
        number = typed;
        if (!lettersAndDigits(typed)) return shared::escapeHtmlWithQuotes(typed);
        return anchor(espacenetAddress(typed), typed);
    }
    if (prefix == QLatin1String("EP") || prefix == QLatin1String("GB") || prefix == QLatin1String("DE"))
        return anchor(espacenetAddress(number), number);
    if (prefix == QLatin1String("WO")) return QStringLiteral("&nbsp;&nbsp;") + anchor(espacenetAddress(number), number);
    if (prefix == QLatin1String("US")) return anchor(usAddress(number), number);
    return plain;
}

} // namespace tovrin::citation
