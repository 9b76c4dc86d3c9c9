/*
 * Builds the outside full-text and image links for each record header and the table's full-text
 * cell. A number is first cut before its kind code. Its two-letter prefix then sends it to a USPTO
 * patent or published-application query, or to an Espacenet viewer. The hosts come from LinkHosts,
 * read once so that a run of records shares them.
 */
#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileText.h"

#include "patentweb/ActiveContent.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/ProcessedFile.h"
#include "patentweb/TextRuns.h"
#include "patentweb/Translation.h"
#include "shared/ServiceHosts.h"
#include "shared/TextFind.h"
#include "shared/NumberText.h"

#include <QStringBuilder>
#include <QVarLengthArray>

#include <utility>

namespace tovrin::patentweb::htmlfile {

using namespace detail;
using shared::find;
using shared::holds;

namespace {

QString usptoPatentQuery(const LinkHosts& hosts, const QString& s)
{
    return QStringLiteral("http://") % hosts.uspto % QStringLiteral("/netacgi/") %
           QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm") %
           QStringLiteral("&r=1&f=G&l=50&s1='") % s % QStringLiteral("'.WKU.&OS=PN/") % s % QStringLiteral("&RS=PN/") %
           s;
}

QString usptoPublishedQuery(const LinkHosts& hosts, const QString& s)
{
    return QStringLiteral("http://") % hosts.usptoPublished % QStringLiteral("/netacgi/") %
           QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/srchnum.html") %
           QStringLiteral("&r=1&f=G&l=50&s1='") % s % QStringLiteral("'.PGNR.&OS=DN/") % s % QStringLiteral("&RS=DN/") %
           s;
}

QString espacenet(const LinkHosts& hosts, const QString& path, const QString& n)
{
    return QStringLiteral("http://") % hosts.espacenet % path % QStringLiteral("?PN=") % n %
           QStringLiteral("&CY=ep&LG=en&DB=EPD");
}

QString headerLink(const QString& address, const QString& caption)
{
    return QStringLiteral("&nbsp;&nbsp;<A HREF=") % kQ % address % kTarget % QLatin1Char('>') % caption %
           QStringLiteral("</A> ");
}

} // namespace

// ---- Links

QString NormaliseCgiServer(const QString& server)
{
    if (server.isEmpty()) return server;
    QString s = server;
    if (!s.startsWith(QLatin1String("http://"))) s.prepend(QStringLiteral("http://"));
    if (!s.endsWith(QLatin1Char('='))) s += QLatin1Char('=');
    return s;
}

QString TrimKindCode(const QString& number)
{
    // The search starts at the sixth character, so the country code is never taken for the kind
    // code. Any character at or above 'A', lowercase included, ends the number: "US5123456A" gives
    // "US5123456".
    for (qsizetype i = 5; i < number.size(); ++i)
        if (number[i] >= QLatin1Char('A')) return number.left(i);
    return number;
}

QString RecordNumber(const QString& anchorName)
{
    QString n = TrimKindCode(anchorName);
    // The zeros go in after the fourth character: "JP2001123A" trims to "JP2001123", which is nine
    // characters, and becomes "JP20001123".
    if (n.startsWith(QLatin1String("JP")) && n.size() < 10)
        n = n.left(4) + n.mid(4).rightJustified(6, QLatin1Char('0'));
    return n;
}

LinkHosts LinkHosts::current()
{
    return {shared::usptoFullTextHost(), shared::usptoPublishedHost(), shared::espacenetHost()};
}

QString FullTextLink(const QString& number) { return FullTextLink(number, LinkHosts::current()); }

QString FullTextLink(const QString& number, const LinkHosts& hosts)
{
    const QString n = esc(number);
    const QStringView prefix = QStringView(number).left(2);
    // A US number longer than 12 characters, such as "US20010001234", goes to the
    // published-application query and a shorter one to the patent query, both without "US". EP, WO
    // and JP numbers use one Espacenet viewer with the whole number, and DE uses the other,
    // captioned [Full/EPO]. Any other prefix gets the caption with no link.
    if (prefix == QLatin1String("US"))
        return number.size() > 12
                   ? headerLink(usptoPublishedQuery(hosts, esc(number.mid(2))), QStringLiteral("[Full/Text]"))
                   : headerLink(usptoPatentQuery(hosts, esc(number.mid(2))), QStringLiteral("[Full/Text]"));
    if (prefix == QLatin1String("EP") || prefix == QLatin1String("WO") || prefix == QLatin1String("JP"))
        return headerLink(espacenet(hosts, QStringLiteral("/dips/viewer"), n), QStringLiteral("[Full/Text]"));
    if (prefix == QLatin1String("DE"))
        return headerLink(espacenet(hosts, QStringLiteral("/espacenet/viewer"), n), QStringLiteral("[Full/EPO]"));
    return QStringLiteral("&nbsp;&nbsp;[Full/Text] ");
}

QString ImageLink(const QString& cgiServer, const QString& number)
{
    if (cgiServer.isEmpty()) return QStringLiteral("&nbsp;&nbsp;[Full/Image]");
    return QStringLiteral("&nbsp;&nbsp;<A Href=") % kQ % esc(cgiServer) % esc(number) % kTarget %
           QStringLiteral(">[Full/Image]</A></FONT>");
}

QString TableFullTextCell(const QString& anchorName, const LinkHosts& hosts)
{
    const QString n = TrimKindCode(anchorName);
    // Here the length test is 11 or more on the trimmed number, and every prefix other than EP, WO
    // and JP goes to a USPTO query.
    const QString prefix = anchorName.left(2);
    if (prefix == QLatin1String("EP") || prefix == QLatin1String("WO") || prefix == QLatin1String("JP"))
        return QStringLiteral("<font size=1><A HREF=") + kQ + espacenet(hosts, QStringLiteral("/dips/viewer"), esc(n)) +
               kTarget % QStringLiteral(">FT</A></font> ");
    if (n.size() >= 11)
        return QStringLiteral("<font size=1> <A HREF=") + kQ + usptoPublishedQuery(hosts, esc(n.mid(2))) +
               kTarget % QStringLiteral(">FT</A></font> ");
    return QStringLiteral("<font size=1> <A HREF=") + kQ + usptoPatentQuery(hosts, esc(n.mid(2))) + kTarget +
           QStringLiteral(">FT</A></font>");
}

} // namespace tovrin::patentweb::htmlfile
