#include "searchweb/OutsideLinks.h"

#include "jobrunner/SectionExtractor.h"

namespace tovrin::searchweb {

namespace {

const QString kNotCovered = QStringLiteral("　Espacenet収録なし　");
const QString kNoPatentWeb = QStringLiteral("　Patent Web不可");

QString anchor(const QString& address, const QString& text)
{
    return QStringLiteral("　<A HREF=\"") + address + QStringLiteral("\" target=\"_blank\">") + text;
}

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
    const QString& Y = in.yearText;
    const int v = value(Y);
    const bool wo = d.contains(QStringLiteral("WO")) || d.contains(QStringLiteral("再表"));
    QString serial = in.serial;
    QString espacenet = kNotCovered;
    bool woImage = false;

    bool jpImage = false;
    if (in.linkCode == QLatin1String("AA") && (Y >= QLatin1String("47") || Y < QLatin1String("05"))) jpImage = true;
    else if (in.linkCode == QLatin1String("BB") && (Y >= QLatin1String("48") || Y < QLatin1String("06"))) jpImage = true;
    else if (in.linkCode == QLatin1String("OO")) woImage = true;

    if (jpImage) {
        for (const QString& word : {QStringLiteral("特許"), QStringLiteral("実用新案"), QStringLiteral("実案"),
                                    QStringLiteral("実開"), QStringLiteral("実公")}) {
            if (d.contains(word)) {
                r.refused = true;
                return r;
            }
        }
        if (wo) {
            woImage = true;
        } else {
            r.patentNumberText = QStringLiteral("JP") + Y + serial;
            if (Y > QLatin1String("40") && Y <= QLatin1String("64")) eraCode = 3;
            else if (Y == QLatin1String("01")) eraCode = 3;
            else if (Y >= QLatin1String("02") && Y <= QLatin1String("11")) eraCode = 4;
            else if (Y >= QLatin1String("2000")) eraCode = 0;
            QString yearNoZero = Y;
            if (yearNoZero.startsWith(QLatin1Char('0'))) yearNoZero.remove(0, 1);
            const QString pn = QStringLiteral("JP") + yearNoZero + serial;
            const QString id = eraCode == 3   ? QStringLiteral("JP+3") + Y + serial
                               : eraCode == 4 ? QStringLiteral("JP+4") + Y + serial
                                              : r.patentNumberText;
            const bool epd = Y >= QLatin1String("02") && Y < QLatin1String("11");
            const QString address = kEspacenetHost + QLatin1Char('/') + (epd ? QStringLiteral("espacenet") : QStringLiteral("dips"))
                                    + QStringLiteral("/bnsviewer?CY=ep&LG=en&DB=") + (epd ? QStringLiteral("EPD") : QStringLiteral("PAJ"))
                                    + QStringLiteral("&PN=") + pn + QStringLiteral("&ID=") + id;
            QString suffix;
            if (in.linkCode == QLatin1String("AA")) {
                suffix = ((v >= 9 && v <= 11) || v >= 2000) ? QStringLiteral("A++J+") : QStringLiteral("A++I+");
            } else {
                r.espacenetNote = true;
                if (v >= 48 && v <= 51) suffix = QStringLiteral("B++I+");
            }
            if (!suffix.isEmpty())
                espacenet = anchor(address + suffix, QStringLiteral("Espacenet/Image</A>　　"));
        }
    }
    if (woImage) {
        serial = serial.right(5);
        espacenet = anchor(kEspacenetHost + QStringLiteral("/espacenet/viewer?PN=WO") + Y + serial
                               + QStringLiteral("&CY=ep&LG=en&DB=EPD"),
                           QStringLiteral("Espacenet/Image</A>　"));
    }

    QString patentWeb = kNoPatentWeb;
    if (!in.cgiServer.isEmpty()) {
        if (wo) {
            r.patentNumberText = QStringLiteral("WO") + Y + serial;
            patentWeb = anchor(in.cgiServer + r.patentNumberText, QStringLiteral("PatentWeb/Image</A>"));
        } else {
            if (r.patentNumberText.isEmpty()) r.patentNumberText = QStringLiteral("JP") + Y + serial;
            QString letter;
            if (d.contains(QStringLiteral("特開"))) letter = QStringLiteral("A");
            if (d.contains(QStringLiteral("特公"))) letter = QStringLiteral("B");
            if (d.contains(QStringLiteral("特許"))) letter = QStringLiteral("B2");
            if ((letter == QLatin1String("A") && (v >= 49 || v < 15)) || (letter == QLatin1String("B") && (v >= 62 || v < 15)))
                patentWeb = anchor(in.cgiServer + r.patentNumberText + letter, QStringLiteral("PatentWeb/Image</A>"));
        }
    }
    r.fragment = QStringLiteral("<BR><BR>") + jobrunner::escapeHtmlText(d) + espacenet + patentWeb + QStringLiteral("　　")
                 + QString::number(in.index) + QLatin1Char('/') + QString::number(in.count)
                 + QStringLiteral("<BR><BR><HR>\r\n");
    return r;
}

} // namespace tovrin::searchweb
