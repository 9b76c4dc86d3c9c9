/*
 * Builds fictional saved Patent Web pages and PNG clips for tests. recordHtml renders one record's
 * HTML and leaves out each empty optional field. PatentWebPageLines puts a head line and an "<HR>"
 * line first, then the records, then a foot line. PatentWebPage encodes those lines through
 * platform::encodeLines. NumberedPatentWebRecords gives records whose numbers and clip names
 * differ, and ClipPng draws the image such a clip would hold.
 */
#include "support/PatentWebPage.h"

#include "platform/FileReplace.h"

#include <QBuffer>
#include <QImage>

namespace tovrin::test {

namespace {
QString recordHtml(const PatentWebPageRecord& r, int index, int count)
{
    // Every record opens with its 1-based position and the total count, e.g. "Record 2 of 3".
    QString h = QStringLiteral("<B>Record %1 of %2</B><BR>").arg(index).arg(count);
    // The clip's link and image appear only when a clip name is set, with its source under
    // /clips/.
    if (!r.clip.isEmpty()) h += QStringLiteral("<A HREF=\"x\"><IMG SRC=\"/clips/%1\" WIDTH=100></A>").arg(r.clip);
    h += QStringLiteral(" <B>%1</B> <B>%2</B><BR>").arg(r.number, r.title);
    h += QStringLiteral("<CENTER>%1</CENTER>").arg(r.assignee);
    h += QStringLiteral("<CENTER><B>Application No.: </B>%1, <B>Filed</B> %2, <B>Granted</B> %3</CENTER>")
             .arg(r.applicationNo, r.filed, r.granted);
    if (!r.euroPct.isEmpty()) h += QStringLiteral("<B>EuroPCT: </B> %1<P>").arg(r.euroPct);
    h += QStringLiteral("<B>Abstract:</B> %1<P>").arg(r.abstract);
    if (!r.usClass.isEmpty()) h += QStringLiteral("<B>US.Class:</B> %1<P>").arg(r.usClass);
    if (!r.intlClass.isEmpty()) h += QStringLiteral("<B>Int'l Class:</B> %1<P>").arg(r.intlClass);
    if (!r.priority.isEmpty()) h += QStringLiteral("<B>Priority: </B>%1<P>").arg(r.priority);
    if (!r.designatedStates.isEmpty()) h += QStringLiteral("<B>Designated States: </B>%1<BR>").arg(r.designatedStates);
    if (r.hr) h += QStringLiteral("<HR>");
    return h;
}
} // namespace

QStringList PatentWebPageLines(const QList<PatentWebPageRecord>& records, int perLine)
{
    QStringList lines{QStringLiteral("<HTML><HEAD><TITLE>Patent Web</TITLE></HEAD><BODY>"), QStringLiteral("<HR>")};
    QString line;
    for (int i = 0; i < records.size(); ++i) {
        line += recordHtml(records[i], i + 1, int(records.size()));
        // A line closes after every perLine records or at the last record; e.g. 5 records with
        // perLine 2 give lines of 2, 2 and 1 records.
        if ((i + 1) % perLine == 0 || i + 1 == records.size()) {
            lines << line;
            line.clear();
        }
    }
    lines << QStringLiteral("</BODY></HTML>");
    return lines;
}

QByteArray PatentWebPage(const QList<PatentWebPageRecord>& records, int perLine)
{
    return platform::encodeLines(PatentWebPageLines(records, perLine));
}

QByteArray ClipPng(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Each column gets one black pixel at row x*height/width, a diagonal from the top left; e.g.
    // width 4, height 2 sets rows 0, 0, 1, 1.
    for (int x = 0; x < width; ++x) img.setPixel(x, x * height / width, qRgb(0, 0, 0));
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

QList<PatentWebPageRecord> NumberedPatentWebRecords(int count)
{
    QList<PatentWebPageRecord> out;
    for (int i = 1; i <= count; ++i) {
        PatentWebPageRecord r;
        // Numbers count up from US 6000001, so each record's number and clip name are distinct.
        r.number = QStringLiteral("US %1").arg(6000000 + i);
        r.clip = QStringLiteral("US%1.png").arg(6000000 + i);
        r.title = QStringLiteral("Laminated sheet material number %1").arg(i);
        out << r;
    }
    return out;
}

} // namespace tovrin::test
