#pragma once
// Fictional saved Patent Web pages for the claims download, the translation hand-off and the
// one-a-page printer.
#include <QString>
#include <QStringList>

namespace tovrin::test {

struct PageRecord {
    QString number; // as the header shows it: "US5123456 B1"
    QString title;
    QString abstract;   // the English abstract text
    QString clip = {};  // clip file name, e.g. "US5123456.png"; empty for none
    QString extra = {}; // lines after the abstract, before the class lines
};

// The anchor name of a record: its number without blanks.
inline QString anchorOf(const PageRecord& r) { return QString(r.number).remove(QLatin1Char(' ')); }

// The lines of one record, from its anchor to its last class line.
inline QStringList recordLines(const PageRecord& r, int index, int total)
{
    QStringList l;
    l << QStringLiteral("<HR><A NAME=\"%1\"></A>").arg(anchorOf(r))
      << QStringLiteral("<A HREF=\"#TOC\">Return to Table of Contents</A>")
      << QStringLiteral("<B>Record %1 of %2</B>").arg(index).arg(total)
      << QStringLiteral("<CENTER><B>%1</B></CENTER>").arg(r.number)
      << QStringLiteral("<CENTER><B>%1</B></CENTER>").arg(r.title) << QStringLiteral("<CENTER>Acme Motors Inc</CENTER>")
      << QStringLiteral("<CENTER><B>Application No.: </B>07/123456, <B>Filed</B> 19990312, "
                        "<B>Granted</B> 20010105</CENTER>");
    if (!r.clip.isEmpty()) l << QStringLiteral("<IMG SRC=\"/clips/%1\">").arg(r.clip);
    l << QStringLiteral("<B>Abstract:</B> %1<P>").arg(r.abstract);
    if (!r.extra.isEmpty()) l << r.extra;
    l << QStringLiteral("<B>US.Class:</B> 318254<P>") << QStringLiteral("<B>Int'l Class:</B> H02P 6/00<P>");
    return l;
}

inline QStringList savedPage(const QList<PageRecord>& records)
{
    QStringList l{QStringLiteral("<HTML><HEAD><TITLE>MicroPatent Record</TITLE></HEAD><BODY>"),
                  QStringLiteral("<A NAME=\"TOC\"></A><PRE>"), QStringLiteral("Table of contents"),
                  QStringLiteral("</PRE>")};
    for (int i = 0; i < records.size(); ++i) l << recordLines(records[i], i + 1, int(records.size()));
    l << QStringLiteral("<HR></BODY></HTML>");
    return l;
}

// Three records: a granted patent, a pre-grant publication and a European patent.
inline QList<PageRecord> threeRecords()
{
    return {{QStringLiteral("US5123456 B1"), QStringLiteral("Motor control device"),
             QStringLiteral("A motor control device has a motor and a sensor.")},
            {QStringLiteral("US20030012345 A1"), QStringLiteral("Sensor housing"),
             QStringLiteral("A housing holds the sensor.")},
            {QStringLiteral("EP1234567 A2"), QStringLiteral("Brake unit"), QStringLiteral("A brake unit stops it.")}};
}

} // namespace tovrin::test
