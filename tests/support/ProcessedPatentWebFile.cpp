/*
 * Builds a fictional processed Patent Web HTML file for tests. ProcessedFileLines lays out a fixed
 * head, one contents line linking every record's anchor, then for each record a header line with
 * its position and Back/Next links followed by its body lines, and two closing lines.
 * ProcessedFile encodes those lines with the platform's line encoder. NumberedProcessedRecords
 * supplies records that differ only by a running digit, so the same count always yields the same
 * file.
 */
#include "support/ProcessedPatentWebFile.h"

#include "platform/FileReplace.h"

namespace tovrin::test {

QStringList ProcessedFileLines(const QList<ProcessedFileRecord>& records)
{
    // The fourth line of this head is the marker line the header speaks of.
    QStringList l{QStringLiteral("<HTML>"),
                  QStringLiteral("<HEAD>"),
                  QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html\" charset=\"Shift_JIS\">"),
                  QStringLiteral("<!Tovrin>"),
                  QStringLiteral("<TITLE>Search</TITLE>"),
                  QStringLiteral("</HEAD>"),
                  QStringLiteral("<BODY BGCOLOR=\"#FFFFFFFF\" onLoad=\"runGetClips()\">"),
                  QStringLiteral("<!--<font>MicroPatent</font>-->"),
                  QStringLiteral("<Font face=\"Arial\" Size =4>"),
                  QStringLiteral("&nbsp;&nbsp;Search</Font><br>"),
                  QStringLiteral("<FONT SIZE=3>"),
                  QStringLiteral("<TT>"),
                  QStringLiteral("<script>function runGetClips() {}</script>")};
    // All anchors go into one line; with no records the line holds only its heading.
    QString contents = QStringLiteral("<B>Table of Contents</B><BR>");
    for (const auto& r : records) contents += QStringLiteral("<A HREF=\"#%1\">%1</A><BR>").arg(r.anchor);
    l << contents;
    const int n = int(records.size());
    for (int i = 0; i < n; ++i) {
        const auto& r = records[i];
        // The first record's Back and the last record's Next stay plain text; with three records,
        // record 2 links back to record 1's anchor and on to record 3's.
        const QString back =
            i == 0 ? QStringLiteral("[Back]") : QStringLiteral("<A HREF=\"#%1\">[Back]</A>").arg(records[i - 1].anchor);
        const QString next = i + 1 == n ? QStringLiteral("[Next]")
                                        : QStringLiteral("<A HREF=\"#%1\">[Next]</A>").arg(records[i + 1].anchor);
        l << QString();
        // %2/%3 is the 1-based position over the count, e.g. "2/3"; back and next fill %4 and %5
        // in one pass.
        l << QStringLiteral(
                 "</B></B></I></I></FONT><FONT SIZE=3></CENTER><HR><A NAME=\"%1\"></A><B>%2/%3<FONT SIZE=4> %4 %5</font></b><font size=3>"
                 "<A HREF=\"http://example.com/%1\">[Full/Text]</A>&nbsp;&nbsp;")
                 .arg(r.anchor)
                 .arg(i + 1)
                 .arg(n)
                 .arg(back, next);
        // An empty clip leaves out the image line, so that record has no GETCLIP_ name.
        if (!r.clip.isEmpty())
            l << QStringLiteral("<IMAGE %1 Align = \"left\" NAME=\"GETCLIP_%2\">").arg(r.imageAttributes, r.clip);
        // The mark stands just before the heading number, and only on a record flagged unneeded.
        const QString mark = r.unneeded ? QStringLiteral("<font color=#ff0000 size=4><B>■不要■</B></font>") : QString();
        l << QStringLiteral("<CENTER><B>%1%2</B></CENTER>").arg(mark, r.number);
        // Either translated field switches the title to the two-block form, the translated title
        // (possibly empty) ahead of the original one.
        if (!r.translatedTitle.isEmpty() || !r.translatedText.isEmpty())
            l << QStringLiteral(
                     "<center><FONT COLOR=\"#800000\">%1</FONT><FONT SIZE=3></center><!TITL><CENTER><B>%2</B><!/TITL></CENTER>")
                     .arg(r.translatedTitle, r.title);
        else l << QStringLiteral("<CENTER><B>%1</B></CENTER>").arg(r.title);
        l << QStringLiteral("<CENTER>%1</CENTER>").arg(r.assignee);
        // The application line is the same for every record.
        l << QStringLiteral(
            "<CENTER><B>Application No.: </B>07/123456, <B>Filed</B> 19990312, <B>Granted</B> 20010105</CENTER>");
        if (!r.translatedText.isEmpty())
            l << QStringLiteral("<FONT COLOR=\"#800000\">%1</FONT><BR>").arg(r.translatedText);
        if (!r.memo.isEmpty())
            l << QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 %1</font><!■><br>").arg(r.memo);
        // The abstract and both class lines close each record, whatever optional lines came
        // before.
        l << QStringLiteral("<B>Abstract:</B> %1<P>").arg(r.abstract);
        l << QStringLiteral("<B>US.Class:</B> 428212 428213<P>");
        l << QStringLiteral("<B>Int'l Class:</B> B32B 27/00;</center>");
    }
    l << QString() << QStringLiteral("--- End of data arranged by TovrinEx V8.342 ---")
      << QStringLiteral("<BR></BODY></HTML>");
    return l;
}

QByteArray ProcessedFile(const QList<ProcessedFileRecord>& records)
{
    return platform::encodeLines(ProcessedFileLines(records));
}

QList<ProcessedFileRecord> NumberedProcessedRecords(int count)
{
    // A count of zero or less returns an empty list.
    QList<ProcessedFileRecord> out;
    for (int i = 1; i <= count; ++i) {
        ProcessedFileRecord r;
        // For i = 3 this gives "US5123453 B1" and anchor "US5123453"; from 10 on the digits
        // lengthen the number, e.g. "US51234510".
        r.number = QStringLiteral("US512345%1 B1").arg(i);
        r.anchor = QStringLiteral("US512345%1").arg(i);
        // The clip equals the anchor, so every numbered record carries an image line.
        r.clip = r.anchor;
        r.title = QStringLiteral("Laminated sheet material number %1").arg(i);
        out << r;
    }
    return out;
}

} // namespace tovrin::test
