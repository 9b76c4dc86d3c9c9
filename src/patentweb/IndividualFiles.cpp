#include "patentweb/IndividualFiles.h"

#include "patentweb/ActiveContent.h"
#include "patentweb/ClipDownload.h"
#include "patentweb/ProcessedFile.h"

#include <QDir>
#include <QFileInfo>

namespace tovrin::patentweb {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Drops `text` up to and including the first `mark`, when it holds one.
void dropThrough(QString& text, const QString& mark)
{
    const qsizetype i = text.indexOf(mark);
    if (i >= 0) text.remove(0, i + mark.size());
}

// The attribute text "name=value " of the tag `tag`: up to the first blank after it, or the
// tag's end; empty when the tag has none.
QString attribute(const QString& tag, const QString& name)
{
    const qsizetype a = tag.indexOf(name);
    if (a < 0) return {};
    qsizetype e = tag.indexOf(QLatin1Char(' '), a);
    if (e < 0) e = tag.size();
    return tag.mid(a, e - a) + QLatin1Char(' ');
}
} // namespace

QString DefaultKobFolder(const QString& input)
{
    const qsizetype slash = input.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = input.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash + 1 ? input.left(dot) : input;
    return stem + kKobSuffix;
}

QString KobFolderPath(const QString& answer, const QString& inputFileName)
{
    if (QDir::isAbsolutePath(answer)) return answer;
    return QDir::cleanPath(QFileInfo(inputFileName).absoluteDir().filePath(answer));
}

bool IsPlainFileName(const QString& number) { return IsPlainClipName(number); }

QString IndividualFileText(const QString& record, const QString& number, const QString& host)
{
    QString r = record;
    // The navigation head ends "</font></b>"; a "</b>" further on is body text and stays.
    if (r.contains(processed::kNextText)) {
        dropThrough(r, QStringLiteral("</font>"));
        qsizetype i = 0;
        while (i < r.size() && r[i] == QLatin1Char(' ')) ++i;
        if (QStringView(r).mid(i).startsWith(QLatin1String("</b>"))) r.remove(0, i + 4);
    }
    r.remove(QStringLiteral("&nbsp;"));
    r.remove(QStringLiteral("nbsp;"));
    if (const qsizetype p = r.indexOf(QStringLiteral("<P>")); p >= 0) r.replace(p, 3, QStringLiteral("</FONT>") + kCrLf);
    if (const qsizetype c = r.indexOf(QStringLiteral("<CENTER>")); c >= 0)
        r = QStringLiteral("<center>") + r.left(c) + QStringLiteral("</center>") + r.mid(c);
    if (!r.contains(processed::kMemoStart)) {
        if (const qsizetype a = r.indexOf(QStringLiteral("<B>Abstract:")); a >= 0)
            r.insert(a, kCrLf + processed::kMemoOpen + processed::kMemoClose + kCrLf);
    }

    QString d = kIndividualFileMarker + kCrLf;
    // The page runs no script: its policy, on the META line, says so to the browser.
    d += QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">") +
         contentSecurityPolicyMeta({}) + kCrLf;
    d += QStringLiteral("<TITLE>") + number + QStringLiteral("</TITLE>") + kCrLf;
    d += QStringLiteral("<BODY>") + r + QStringLiteral("</BODY></HTML>") + kCrLf;
    for (const QString& mark : {QStringLiteral("<A HREF="), QStringLiteral("<A HRef="), QStringLiteral("<CENTER>"),
                                QStringLiteral("<center>"), QStringLiteral("<FONT ")})
        d.replace(mark, kCrLf + mark);

    // The first image asks the clip service; its width and height are its own. A page that
    // spelt it "<IMG " gets the same tag: the first "<IMG " that carries a name of its own.
    qsizetype i = d.indexOf(QStringLiteral("<IMAGE "));
    if (i < 0) {
        qsizetype name = -1; // the next "NAME=" at or after k
        for (qsizetype k = d.indexOf(QStringLiteral("<IMG ")); k >= 0; k = d.indexOf(QStringLiteral("<IMG "), k + 5)) {
            if (name < k && (name = d.indexOf(QStringLiteral("NAME="), k)) < 0) break;
            const qsizetype end = d.indexOf(QLatin1Char('>'), k);
            if (end < 0 || name < end) {
                i = k;
                break;
            }
        }
    }
    const qsizetype nameAt = i < 0 ? -1 : d.indexOf(QStringLiteral("NAME="), i);
    const qsizetype close = nameAt < 0 ? -1 : d.indexOf(QLatin1Char('>'), nameAt);
    if (close >= 0) {
        const QString tag = d.mid(i, close - i);
        const QString tagText = QStringLiteral("<IMAGE ") + attribute(tag, QStringLiteral("width=")) +
                                attribute(tag, QStringLiteral("height=")) + QStringLiteral("Align=\"left\" src=\"http://") +
                                host + QStringLiteral(":80/cgi-bin/getclip?ticket=&patent=") + number + QLatin1Char('"');
        d.replace(i, close - i, tagText);
    }
    // The record is the page's text: the file keeps only what an abstract page shows.
    return sanitizeHtml(d) + kCrLf;
}

} // namespace tovrin::patentweb
