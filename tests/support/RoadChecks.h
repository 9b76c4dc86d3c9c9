#pragma once
#include "support/InputForms.h"

#include <QString>
#include <QStringList>

namespace tovrin::test::forms {

// What a road gave for one form: its output's texts in output order (printed texts, a list
// file, the screen's dumps), the drawings it printed and its last message.
struct RoadOutput {
    QString text;
    int drawingsPrinted = 0;
    QString endMessage;
};

// What the road's output accounts for.
struct RoadShows {
    QStringList sections;  // the sections the output shows (names of `Record::sections`)
    bool titles = true;    // each record's title
    int order = 0;         // 1: in number order, -1: newest first, 0: in no number order
    bool drawings = false; // prints the drawings the input names (or counts them in the end message, or names
                           // one that gives no picture there)
    QString recordMark;    // a text that stands once a record, when the output has one
    QStringList absent;    // texts that show a record the input does not hold
    bool page = false;     // a page we write: a letter may stand as its character reference, "&" as "&amp;"
    bool letters = true;   // every letter of the input is checked
};

// A row's fault: the road, the form, what went missing.
QString rowFault(const QString& road, const QString& form, const QString& what);

// Every fault of the output, each naming the road, the form and what went missing; empty when
// the output accounts for the whole holding.
QStringList accountFor(const QString& road, const QString& form, const Holding& holding, const RoadOutput& out,
                       const RoadShows& shows);

// What a Word document we write (RTF) shows: its text, \uN? as the letter, \par as a line
// end, with its pictures counted and left out.
RoadOutput rtfOutput(const QByteArray& rtf);

} // namespace tovrin::test::forms
