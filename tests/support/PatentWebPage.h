#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tovrin::test {

// One fictional record of a saved Patent Web page.
struct PatentWebPageRecord {
    QString number = QStringLiteral("US 6000001");
    QString title = QStringLiteral("Laminated sheet material");
    QString assignee = QStringLiteral("Acme <I>Sheet</I> Works");
    QString applicationNo = QStringLiteral("09/123456");
    QString filed = QStringLiteral("19990312");
    QString granted = QStringLiteral("20010105");
    QString clip = QStringLiteral("US6000001.png"); // empty: no clip
    QString abstract = QStringLiteral("A sheet of two layers bonded by a thin adhesive film is described.");
    QString usClass = QStringLiteral("428212");
    QString intlClass = QStringLiteral("B32B 27/00;");
    QString priority;
    QString designatedStates;
    QString euroPct; // empty: none
    bool hr = true;  // an "<HR>" ends the record
};

// The lines of a saved page: a head, the records (`perLine` records share one line), a foot.
QStringList PatentWebPageLines(const QList<PatentWebPageRecord>& records, int perLine = 1);
// The page in CP932 with CR LF.
QByteArray PatentWebPage(const QList<PatentWebPageRecord>& records, int perLine = 1);
// A small PNG clip (white with a black diagonal), as the clip service sends it.
QByteArray ClipPng(int width, int height);
// Records US 6000001, US 6000002… with their clips.
QList<PatentWebPageRecord> NumberedPatentWebRecords(int count);

} // namespace tovrin::test
