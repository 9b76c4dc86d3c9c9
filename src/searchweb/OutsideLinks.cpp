/*
 * Builds the HTML of outside links for patent numbers. BuildOutsideLinks takes one Japanese or WO
 * number. Its link code and year decide whether an Espacenet image address can be formed, and a
 * Patent Web anchor follows when a server prefix is given. Both join the escaped designation and
 * the run's index/count in one fragment. The caller keeps eraCode from number to number, and this
 * code overwrites it only when numberYearEra names an era. BuildLinkForm makes one address for a
 * chosen form and returns it bare or as an anchor; for some Japanese numbers it returns the
 * not-covered line instead.
 */
#include "searchweb/OutsideLinks.h"

#include "jobrunner/SectionExtractor.h"
#include "shared/EraDate.h"
#include "shared/ServiceHosts.h"
#include "shared/HtmlEscape.h"

namespace tovrin::searchweb {

namespace {

// Takes the Espacenet link's place when no viewer address is built; BuildLinkForm also uses it in
// its not-covered line.
const QString kNotCovered = QStringLiteral("　Espacenet収録なし　");
const QString kNoPatentWeb = QStringLiteral("　Patent Web不可");

// Opens an anchor in a new window after a full-width blank and leaves it unclosed, so each text
// passed in carries its own "</A>".
QString anchor(const QString& address, const QString& text)
{
    return QStringLiteral("　<A HREF=\"") + address + QStringLiteral("\" target=\"_blank\">") + text;
}

// Reads leading decimal digits, at most nine so the int cannot overflow, and stops at the first
// other character: "47" gives 47, "2005" gives 2005, and an empty text or one starting with a
// non-digit gives 0.
int value(const QString& text)
{
    int v = 0, digits = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || digits >= 9) break;
        v = v * 10 + (c.unicode() - '0');
        ++digits;
    }
    return v;
}

} // namespace

OutsideLinkResult BuildOutsideLinks(const OutsideLinkInput& in, int& eraCode)
{
    OutsideLinkResult r;
    const QString& d = in.designation;
    // "特許公開"/"特許公告" are publications, as "特開"/"特公": the kind tests read them so.
    const QString kindText = QString(d)
                                 .replace(QStringLiteral("特許公開"), QStringLiteral("特開"))
                                 .replace(QStringLiteral("特許公告"), QStringLiteral("特公"));
    // Year and serial go into addresses: whatever the pasted text held, they cannot change them.
    const QString Y = shared::urlPart(in.yearText);
    const int v = value(Y);
    // A WO number or a re-publication (再表) is linked as an international number: through the WO
    // viewer and as a "WO" Patent Web number.
    const bool wo = d.contains(QStringLiteral("WO")) || d.contains(QStringLiteral("再表"));
    QString serial = shared::urlPart(in.serial);
    QString espacenet = kNotCovered;
    bool woImage = false;

    bool jpImage = false;
    // The year is compared as text. Under "AA", "47" to "99" and "00" to "04" qualify: "63" does
    // and "10" does not. A four-character "2005" sorts below "47" but not below "05", so it takes
    // none. "BB" uses 48 and 06 the same way, and "OO" goes straight to the WO viewer.
    if (in.linkCode == QLatin1String("AA") && (Y >= QLatin1String("47") || Y < QLatin1String("05"))) jpImage = true;
    else if (in.linkCode == QLatin1String("BB") && (Y >= QLatin1String("48") || Y < QLatin1String("06")))
        jpImage = true;
    else if (in.linkCode == QLatin1String("OO")) woImage = true;

    if (jpImage) {
        // A designation still holding one of these words is refused with an empty fragment. The
        // publications were rewritten to "特開"/"特公" above, so "特許" here does not catch them.
        for (const QString& word : {QStringLiteral("特許"), QStringLiteral("実用新案"), QStringLiteral("実案"),
                                    QStringLiteral("実開"), QStringLiteral("実公")}) {
            if (kindText.contains(word)) {
                r.refused = true;
                return r;
            }
        }
        // A WO designation under a Japanese link code still gets the WO viewer link below.
        if (wo) {
            woImage = true;
        } else {
            r.patentNumberText = QStringLiteral("JP") + Y + serial;
            // Showa gives 3, Heisei 4 and any other era 0. When the year names no era, the value
            // kept from the previous number stays and feeds the ID.
            if (const auto era = shared::numberYearEra(Y))
                eraCode = *era == shared::NumberYearEra::Showa ? 3 : *era == shared::NumberYearEra::Heisei ? 4 : 0;
            QString yearNoZero = Y;
            // PN drops one leading zero while ID keeps it: year "05" and serial "000123" give PN
            // "JP5000123".
            if (yearNoZero.startsWith(QLatin1Char('0'))) yearNoZero.remove(0, 1);
            const QString pn = QStringLiteral("JP") + yearNoZero + serial;
            // With era 4, year "05" and serial "000123", the ID is "JP+405000123"; outside eras 3
            // and 4 it is the plain "JP05000123".
            const QString id = eraCode == 3   ? QStringLiteral("JP+3") + Y + serial
                               : eraCode == 4 ? QStringLiteral("JP+4") + Y + serial
                                              : r.patentNumberText;
            // Years "02" to "10", compared as text, take the espacenet path with the EPD database;
            // every other year takes dips with PAJ.
            const bool epd = Y >= QLatin1String("02") && Y < QLatin1String("11");
            const QString address =
                kEspacenetHost + QLatin1Char('/') + (epd ? QStringLiteral("espacenet") : QStringLiteral("dips")) +
                QStringLiteral("/bnsviewer?CY=ep&LG=en&DB=") + (epd ? QStringLiteral("EPD") : QStringLiteral("PAJ")) +
                QStringLiteral("&PN=") + pn + QStringLiteral("&ID=") + id;
            QString suffix;
            if (in.linkCode == QLatin1String("AA")) {
                // Years 9 to 11 and from 2000 take "A++J+", the rest "A++I+": year "10" gives J
                // and "63" gives I.
                suffix = ((v >= 9 && v <= 11) || v >= 2000) ? QStringLiteral("A++J+") : QStringLiteral("A++I+");
            } else {
                // Only "BB" reaches here. It raises the note whatever the year, but only years 48
                // to 51 get a suffix; with "55" the suffix is empty and the not-covered text
                // stays.
                r.espacenetNote = true;
                if (v >= 48 && v <= 51) suffix = QStringLiteral("B++I+");
            }
            if (!suffix.isEmpty()) espacenet = anchor(address + suffix, QStringLiteral("Espacenet/Image</A>　　"));
        }
    }
    if (woImage) {
        // "WO9222643" for a two-digit year, "WO2005012345" for a four-digit one.
        serial = serial.right(Y.size() == 4 ? 6 : 5);
        espacenet = anchor(kEspacenetHost + QStringLiteral("/espacenet/viewer?PN=WO") + Y + serial +
                               QStringLiteral("&CY=ep&LG=en&DB=EPD"),
                           QStringLiteral("Espacenet/Image</A>　"));
    }

    QString patentWeb = kNoPatentWeb;
    // Without a server prefix, the Patent Web part stays the not-possible text.
    if (!in.cgiServer.isEmpty()) {
        if (wo) {
            r.patentNumberText = QStringLiteral("WO") + Y + serial;
            patentWeb = anchor(in.cgiServer + r.patentNumberText, QStringLiteral("PatentWeb/Image</A>"));
        } else {
            // Filled here only when no Japanese image address set it; the text is the same either
            // way.
            if (r.patentNumberText.isEmpty()) r.patentNumberText = QStringLiteral("JP") + Y + serial;
            QString letter;
            // Later tests override earlier ones, so a designation naming "特許" ends as B2 even if
            // it also holds "特開"; the test below admits only A and B.
            if (kindText.contains(QStringLiteral("特開"))) letter = QStringLiteral("A");
            if (kindText.contains(QStringLiteral("特公"))) letter = QStringLiteral("B");
            if (kindText.contains(QStringLiteral("特許"))) letter = QStringLiteral("B2");
            // Years are numeric here: A needs 49 or more or below 15, and B needs 62 or more or
            // below 15. "特開" with year "03" links to the prefix plus "JP03…A".
            if ((letter == QLatin1String("A") && (v >= 49 || v < 15)) ||
                (letter == QLatin1String("B") && (v >= 62 || v < 15)))
                patentWeb = anchor(in.cgiServer + r.patentNumberText + letter, QStringLiteral("PatentWeb/Image</A>"));
        }
    }
    // The designation is escaped before it enters the HTML, and the fragment ends with a rule and
    // CR LF.
    r.fragment = QStringLiteral("<BR><BR>") + shared::escapeHtmlKeepingQuotes(d) + espacenet + patentWeb +
                 QStringLiteral("　　") + QString::number(in.index) + QLatin1Char('/') + QString::number(in.count) +
                 QStringLiteral("<BR><BR><HR>\r\n");
    return r;
}

} // namespace tovrin::searchweb

namespace tovrin::searchweb {

LinkFormResult BuildLinkForm(const LinkFormRequest& rq)
{
    LinkFormResult r;
    const QString& pnt = rq.patentNumberText;
    // The number without its two-letter country prefix: "US6167569" gives "6167569".
    const QString n = pnt.mid(2);
    QString address;
    bool noBlankBeforeTarget = false;
    QString start = rq.secondLink ? QStringLiteral("&nbsp;&nbsp;<A HREF=\"") : QStringLiteral("<A HREF=\"");
    switch (rq.form) {
    case LinkForm::UsptoFullText:
        // Up to 12 characters is a granted patent ("US6167569", nine) in the patent database. A
        // longer number such as "US20050012345" is a published application in the application
        // database.
        if (pnt.size() <= 12)
            address = kUsptoPatentHost +
                      QStringLiteral("/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm") +
                      QStringLiteral("&r=1&f=G&l=50&s1='") + n + QStringLiteral("'.WKU.&OS=PN/") + n +
                      QStringLiteral("&RS=PN/") + n;
        else
            address =
                kUsptoApplicationHost +
                QStringLiteral("/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/srchnum.html") +
                QStringLiteral("&r=1&f=G&l=50&s1='") + n + QStringLiteral("'.PGNR.&OS=DN/") + n +
                QStringLiteral("&RS=DN/") + n;
        break;
    case LinkForm::EspacenetText:
        if (pnt.startsWith(QLatin1String("JP"))) {
            const QString& y = rq.twoDigitYear;
            // A Japanese number gets the text viewer only under "AA", with a year from "47" or
            // below "05" as text. Otherwise the result is the plain not-covered line with its
            // place in the run and no anchor.
            if (!(rq.linkCode == QLatin1String("AA") && (y >= QLatin1String("47") || y < QLatin1String("05")))) {
                r.text = QStringLiteral("<BR><BR>") + shared::escapeHtmlKeepingQuotes(rq.designation) + kNotCovered +
                         QString::number(rq.index) + QLatin1Char('/') + QString::number(rq.count);
                return r;
            }
        }
        address = kEspacenetHost + QStringLiteral("/dips/viewer?PN=") + pnt + QStringLiteral("&CY=ep&LG=en&DB=EPD");
        // The first link of this form writes no blank between the closing quote and target.
        noBlankBeforeTarget = !rq.secondLink;
        break;
    case LinkForm::EspacenetJpAbstract: {
        for (const QString& word : {QStringLiteral("特許"), QStringLiteral("特公"), QStringLiteral("実用新案"),
                                    QStringLiteral("実開"), QStringLiteral("実公")}) {
            if (rq.designation.contains(word)) {
                r.refused = true;
                return r;
            }
        }
        // The year loses its first two characters, then one leading zero. The number loses four
        // characters, prefix and two-digit year, so "JP04000567" adds "000567".
        QString year = rq.yearText.mid(2);
        if (year.startsWith(QLatin1Char('0'))) year.remove(0, 1);
        address = kEspacenetHost + QStringLiteral("/dips/viewer?PN=JP") + year + pnt.mid(4) +
                  QStringLiteral("&CY=ep&LG=en&DB=PAJ");
        break;
    }
    case LinkForm::EspacenetUsImage:
        // Numbers longer than 12 characters take the USPTO full-text form with the same
        // designation, year and output choices; that form never calls back, so this goes one level
        // deep.
        if (pnt.size() > 12)
            return BuildLinkForm({LinkForm::UsptoFullText, pnt, rq.designation, rq.yearText, rq.wholeAnchor,
                                  rq.bareAddress, rq.secondLink});
        address = kEspacenetHost + QStringLiteral("/dips/bnsviewer?CY=ep&LG=en&DB=EPD&PN=") + pnt +
                  QStringLiteral("&ID=US+++") + n +
                  (pnt >= QLatin1String("US6167569") ? QStringLiteral("B1+I+") : QStringLiteral("A1+I+"));
        break;
    case LinkForm::EspacenetFullText:
        address =
            kEspacenetHost + QStringLiteral("/espacenet/viewer?PN=") + pnt + QStringLiteral("&CY=ep&LG=en&DB=EPD");
        noBlankBeforeTarget = !rq.secondLink;
        break;
    case LinkForm::EspacenetWoImage:
        address = kEspacenetHost + QStringLiteral("/dips/bnsviewer?CY=ep&LG=en&DB=EPD&PN=") + pnt +
                  QStringLiteral("&ID=WO+++") + n + QStringLiteral("A1+I+");
        // This form always begins with the two non-breaking blanks, first link or not.
        start = QStringLiteral("&nbsp;&nbsp;<A HREF=\"");
        break;
    }
    // The bare address wins over the anchor; with neither set, the text stays empty.
    if (rq.bareAddress) {
        r.text = address;
    } else if (rq.wholeAnchor) {
        r.text =
            start + address +
            (noBlankBeforeTarget ? QStringLiteral("\"target=\"_blank\">") : QStringLiteral("\" target=\"_blank\">")) +
            shared::escapeHtmlKeepingQuotes(rq.designation) + QStringLiteral("</A>");
    }
    return r;
}

} // namespace tovrin::searchweb
