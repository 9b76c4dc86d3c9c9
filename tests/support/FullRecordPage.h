#pragma once
// Fictional saved Patent Web full-record pages with a contents section and a "<PRE>" list, as
// the HTML file job reads them, and their translation file.
#include <QString>
#include <QStringList>

namespace tovrin::test {

// Only number, title and abstract differ between records, so a brace list of three strings takes
// the date and assignee defaults.
struct FullRecord {
    QString number; // "US5123456 B1"
    QString title;
    QString abstract;
    QString date = QStringLiteral("20010105");
    QString assignee = QStringLiteral("Acme Motors Inc");
};

// The record's number with its blanks removed, e.g. "US5123456 B1" gives "US5123456B1". It works
// on a copy, so the record keeps its number.
inline QString anchorName(const FullRecord& r) { return QString(r.number).remove(QLatin1Char(' ')); }

inline QStringList fullRecordPage(const QList<FullRecord>& records)
{
    QStringList l{QStringLiteral("<HTML><HEAD><TITLE>MicroPatent Full Record</TITLE>"),
                  QStringLiteral("<script language=\"JavaScript\">head()</script></HEAD><BODY>"),
                  QStringLiteral("<font size=-1>&copy; Patent Web</font>"),
                  QStringLiteral("<SCRIPT>alert(\"page\")</SCRIPT>"),
                  QStringLiteral("<IMG SRC=\"/images/logo.gif\"><A NAME=\"TOC\"></A>"),
                  QStringLiteral("<font size=4>Table of Contents</font><BR>"),
                  QStringLiteral("<PRE>")};
    for (int i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        // The first arg fills %1 with the index padded to three places ("  1"). The second fills
        // %2 to %6 in order with anchor, number, date, title and assignee. So %6, the assignee,
        // stands before %5, the title in bold.
        l << QStringLiteral("%1. <A HREF=\"#%2\">%3</A>          %4   %6  <B>%5</B>")
                 .arg(i + 1, 3)
                 .arg(anchorName(r), r.number, r.date, r.title, r.assignee);
    }
    l << QStringLiteral("</PRE>");
    for (int i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        // One block per record, in the same order as the contents list. The "#TOC" link leads back
        // to the anchor written in the head.
        l << QStringLiteral("<HR><A NAME=\"%1\"></A><A HREF=\"#TOC\">[Contents]</A> <A HREF=\"#x\">[Next]</A>")
                 .arg(anchorName(r))
          << QStringLiteral("<B>Record %1</B><BR><BR>").arg(i + 1)
          << QStringLiteral("<CENTER><B>%1</B></CENTER>").arg(r.number)
          << QStringLiteral("<CENTER><B>%1</B></CENTER>").arg(r.title)
          << QStringLiteral("<CENTER>%1</CENTER>").arg(r.assignee)
          << QStringLiteral("<CENTER><B>Application No.: </B>07/123456, <B>Filed</B> 19990312, <B>Issued</B> %1<P>")
                 .arg(r.date)
          << QStringLiteral("<B>US.Class:</B> 318254<P>") << QStringLiteral("<B>Int'l Class:</B> H02P 6/00<P>")
          << QStringLiteral("<IMAGE WIDTH=300 HEIGHT=200 SRC=\"/clips/%1.png\">").arg(anchorName(r))
          << QStringLiteral("<B>Abstract:</B> %1<P>").arg(r.abstract) << QStringLiteral("<IMG SRC=\"/icons/pdf.gif\">")
          << QStringLiteral("<Script type=\"text/javascript\">steal()</Script>")
          << QStringLiteral("<P> <P><B>US Patents Cited</B> 4000001") << QStringLiteral("<B>Examiner(s):</B> Smith");
    }
    // This final line is the one a caller replaces to change the page's end.
    l << QStringLiteral("<HR><font size=-1>End</font></BODY></HTML>");
    return l;
}

// The records take the default date and assignee, so they differ only in number, title and
// abstract.
inline QList<FullRecord> threeFullRecords()
{
    return {{QStringLiteral("US5123456 B1"), QStringLiteral("Motor control device"),
             QStringLiteral("A motor is controlled.")},
            {QStringLiteral("US20030012345 A1"), QStringLiteral("Sensor housing"),
             QStringLiteral("A housing holds a sensor.")},
            {QStringLiteral("DE19912345 A1"), QStringLiteral("Brake unit"), QStringLiteral("A brake unit stops it.")}};
}

} // namespace tovrin::test
