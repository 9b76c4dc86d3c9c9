#pragma once
// Fictional US document folders of a batch transfer (usbij, usabj, usclj), for the US job.
#include "support/DocFolderBuilder.h"
#include "support/Text.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::test::us {

using tovrin::test::S;

// A usbij line: tag filled with blanks to 27 columns, then the value.
inline QString tagLine(const QString& tag, const QString& value)
{
    return tag.leftJustified(27, QLatin1Char(' ')) + value;
}

struct UsDoc {
    QString folder; // folder name, ending in eight digits
    QString number; // empty: no [11] line
    QString issueDate;
    QString title;
    QString assignee;     // empty: no assignee block
    QStringList abstract; // empty: no usabj
    QStringList claims;   // empty: no usclj
    bool notNeeded = false;
    bool drawing = false;
    bool noBib = false;
    QStringList inventors;                          // entries of the inventor block (empty: one inventor)
    QString usClass = QStringLiteral("271/ 10.01"); // the class blocks' one line each
    QString ipcClass = QStringLiteral("B65H 3/06");
    QString applicationNumber; // empty: "08/111," and the folder's last three characters
};

inline DocFolderBuilder usFolder(const UsDoc& d)
{
    DocFolderBuilder b(d.folder);
    b.noBij();
    if (!d.noBib) {
        QStringList bib;
        if (!d.number.isEmpty()) bib << tagLine(S("[11]PATENT:"), d.number);
        if (!d.issueDate.isEmpty()) bib << tagLine(S("[45]ISSUE_DATE:"), d.issueDate);
        bib << tagLine(S("[21]APPL._NO:"),
                       d.applicationNumber.isEmpty() ? S("08/111,") + d.folder.right(3) : d.applicationNumber)
            << tagLine(S("[22]FILING_DATE:"), S("Mar. 3, 1996")) << tagLine(S("[54]TITLE_OF_INVENTION:"), d.title)
            << tagLine(S("[76]INVENTOR:"), QString());
        for (const QString& name : d.inventors.isEmpty() ? QStringList{S("Hanako Kita, Springfield")} : d.inventors)
            bib << tagLine(QString(), S("-") + name);
        if (!d.assignee.isEmpty()) bib << tagLine(S("[73]ASSIGNEE:"), S("-") + d.assignee);
        bib << tagLine(S("[52]U.S._CLASS:"), d.usClass) << tagLine(S("[51]IPC_CLASS:"), d.ipcClass)
            << tagLine(S("NUMBER_OF_CLAIMS:"), S("12")) << tagLine(S("TOTAL_PATENT_PAGES:"), S("9"));
        b.textFile(S("usbij"), bib);
    }
    if (!d.abstract.isEmpty()) b.textFile(S("usabj"), d.abstract);
    if (!d.claims.isEmpty()) b.textFile(S("usclj"), d.claims);
    if (d.notNeeded) b.mark(S("1"));
    if (d.drawing) b.drawing();
    return b;
}

// Three documents: a full one, one without issue date, assignee and claims that is marked not
// needed and whose abstract file is a summary, and one with a long abstract and claims.
inline std::vector<UsDoc> threeDocs()
{
    QStringList longAbstract{S("[57]ABSTRACT: A paper tray holds sheets of many sizes and a pick roll"),
                             S("er moves the top sheet toward a pair of registration rollers. ")};
    for (int i = 0; i < 6; ++i)
        longAbstract << S(
            "The guide plate swings about a pivot so that curled sheets are flattened before they reach the nip. ");
    return {
        {S("US05123456"),
         S("5,123,456"),
         S("Jun. 2, 1998"),
         S("Sheet feeding apparatus"),
         S("Alpha Widgets Inc."),
         {S("[57]ABSTRACT: A sheet feeder has a roller."), S(" 【要約】紙を送る。次の文。")},
         {S("CLAIMS:"), S("1. A sheet feeder comprising: a roller; and a tray.")},
         false,
         true},
        {S("US05123457"),
         S("5,123,457"),
         QString(),
         S("Ink   ribbon cassette"),
         QString(),
         {S("SUMMARY: not an abstract")},
         {},
         true,
         false},
        {S("US05123458"),
         S("5,123,458"),
         S("Jul. 7, 1998"),
         S("Paper tray with guide"),
         S("Beta Rollers Co."),
         longAbstract,
         {S("CLAIMS:"), S("1. A tray comprising a guide plate.")},
         false,
         true},
    };
}

// Documents whose lines are too wide for the paper as the rules cut them: an abstract in capitals
// (102 characters of 11 pt proportional Gothic run past the paper's edge) and a long list of
// assignees.
inline std::vector<UsDoc> wideDocs()
{
    QStringList abstract{S("[57]ABSTRACT: ")};
    for (int i = 0; i < 5; ++i)
        abstract << S(
            "WAVELENGTH MULTIPLEXED MODULE WITH MEMS MIRRORS, WHEREIN EACH MIRROR MOVES A BEAM ONTO A WAVEGUIDE. ");
    const QString assignees = S("Wide World Manufacturing Machinery Works Incorporated; Western Mountain Metal Wares "
                                "Manufacturing Company; Worldwide Measurement Methods Ltd.");
    return {
        {S("US10123456"),
         S("10,123,456"),
         S("Nov. 13, 2018"),
         S("Wavelength multiplexed module"),
         assignees,
         abstract,
         {S("CLAIMS:"), S("1. A module comprising a mirror.")},
         false,
         false},
        {S("US10123457"),
         S("10,123,457"),
         S("Nov. 13, 2018"),
         S("Short one"),
         S("Alpha Widgets Inc."),
         {S("[57]ABSTRACT: A sheet feeder has a roller.")},
         {},
         false,
         false},
    };
}

// Today's crowded record: a chemical name written as one word, longer than a column of the
// printed form (hyphens in its first part, a run of some sixty letters without one at its end),
// some 60 inventors, class codes written on one line of each class block.
inline QString chemicalName()
{
    return S("2-[4-(2-hydroxyethyl)piperazin-1-yl]-N-(2-chloro-6-methylphenyl)-6-methylpyrimidin-4-ylamino"
             "thiazole-5-carboxamidotetrahydronaphthalenylmethylbenzenesulfonylpyrrolidinylpropanamide");
}
inline QStringList sixtyInventors()
{
    QStringList names;
    for (int i = 1; i <= 60; ++i) names << S("Inventor%1 Surname, Springfield, IL").arg(i);
    return names;
}
inline QString oneLineUsClasses()
{
    QStringList codes;
    for (int i = 0; i < 20; ++i) codes << S("514/%1").arg(312 + i);
    return codes.join(S("; "));
}
inline QString oneLineIpcClasses()
{
    QStringList codes;
    for (int i = 0; i < 12; ++i) codes << S("C07D %1/22").arg(215 + i);
    return codes.join(S("; "));
}
inline void crowd(UsDoc& d)
{
    d.inventors = sixtyInventors();
    d.usClass = oneLineUsClasses();
    d.ipcClass = oneLineIpcClasses();
    d.claims << S(" 2. The device of claim 1, whose ink holds ") + chemicalName() + S(" as its dye.");
}

// The abstract text as the US job reads it from the file.
inline QString wideAbstractText()
{
    QString t = S("ABSTRACT: ");
    for (int i = 0; i < 5; ++i)
        t += S("WAVELENGTH MULTIPLEXED MODULE WITH MEMS MIRRORS, WHEREIN EACH MIRROR MOVES A BEAM ONTO A WAVEGUIDE. ");
    return t + S(" ");
}

} // namespace tovrin::test::us
