/*
 * Builds the address of the on-line guide, trims and dates a fetched guide page, finds which key
 * it answers and caches it in the program folder. guidePageName and guideCacheFile name the
 * requested page and its cached copy for one key, and processGuidePage's key picks the cache file
 * that storeGuidePage writes.
 */
#include "intake/Guide.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QUrl>

namespace tovrin::intake {

namespace {
const QString kGuideFolder = QStringLiteral("/tovrin/");
}

QString guideBaseUrl(const QString& homeSetting)
{
    QString home = qEnvironmentVariable("TOVRIN_HOME_URL").trimmed();
    if (home.isEmpty()) home = homeSetting.trimmed();
    if (home.isEmpty()) return {};
    const QUrl url(home);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    while (home.endsWith(QLatin1Char('/'))) home.chop(1);
    return home + kGuideFolder;
}

QString guidePageName(const QString& key)
{
    // Only pw's page is asked for with an anchor; its cache file name never carries one.
    if (key == QLatin1String("pw")) return QStringLiteral("help-pw.htm#pw");
    return QStringLiteral("help-") + key + QStringLiteral(".htm");
}

QString guideCacheFile(const QString& programFolder, const QString& key)
{
    return platform::joinPath(programFolder, QStringLiteral("help-") + key + QStringLiteral(".htm"));
}

ProcessedGuide processGuidePage(const QString& page, const QDate& today)
{
    QString text = page;
    const int b = text.indexOf(QLatin1String("<BODY"));
    if (b >= 0) {
        const int g = text.indexOf(QLatin1Char('>'), b);
        int m = text.indexOf(QLatin1String("<!QZHELP>"));
        // "<div class=s" is the marker only when "<!QZHELP>" is absent. The cut also needs the
        // marker to lie after the body tag's closing ">".
        if (m < 0) m = text.indexOf(QLatin1String("<div class=s"));
        // The body tag stays, whatever lies between it and the marker goes.
        if (g >= 0 && m >= 0 && m > g) text = text.left(g + 1) + text.mid(m);
    }
    // The MM-dd-yyyy text goes in just before the first "<BR>". A page with no "<BR>" stays
    // undated.
    const int br = text.indexOf(QLatin1String("<BR>"));
    if (br >= 0)
        text.insert(br, QStringLiteral(" <font color=#000000 size=1>") + today.toString(QStringLiteral("MM-dd-yyyy")) +
                            QStringLiteral("</font>"));
    ProcessedGuide r;
    // Keys are tried in this order and the first match wins, so a page with both ky and pw anchors
    // is ky. Only "<A name" and "<A NAME" count, not "<a name".
    for (const char* key : {"ky", "qz", "mw", "pw"}) {
        const QString k = QLatin1String(key);
        const QString anchor = QStringLiteral("=\"") + k + QStringLiteral("\">");
        if (text.contains(QStringLiteral("<A name") + anchor) || text.contains(QStringLiteral("<A NAME") + anchor)) {
            r.key = k;
            break;
        }
    }
    r.text = text;
    return r;
}

bool storeGuidePage(const QString& programFolder, const QString& key, const QString& text)
{
    // No error text is asked for, so a caller learns only whether the write succeeded.
    return platform::atomicWrite(
        guideCacheFile(programFolder, key),
        platform::encodeForFile(platform::cp932::withCharacterReferences(text) + QStringLiteral("\r\n")), nullptr,
        platform::LinkRule::Follow);
}

} // namespace tovrin::intake
