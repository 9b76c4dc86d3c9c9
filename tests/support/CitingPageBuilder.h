#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::test {

// One citing patent of a Patent Web citation page (all fictional).
struct CitingSpec {
    QString number; // "US6234567B1"
    QString date;   // "20010522"
    QString owner;  // as the page shows it
};

// The table row of one citing patent, as the Patent Web citation pages have it.
QString CitingRowHtml(const CitingSpec& c);

// A saved citation page (the lines the clipboard intake saves): title "PatSearch - " + target,
// the head blocks after "Go to first matching", the cited list and the citing table.
struct SavedPageSpec {
    QString target = QStringLiteral("US5123456B1");
    QString title = QStringLiteral("Widget holder");
    QString assignee = QStringLiteral("Acme &#0038; Sons Co.");
    std::vector<QString> cited;
    std::vector<CitingSpec> citing;
    bool citedSection = true;
};
QStringList SavedCitingPage(const SavedPageSpec& spec);

// Ten citing patents of one owner (US6100000B1 …), which make a page long enough to be read as
// the saved page rather than as numbers.
std::vector<CitingSpec> FillerCiting();
// The page the drive tests open: one cited number, three citing owners (two alike), the filler.
SavedPageSpec SampleSavedPage();

// The reply of patgo.pl that carries the citation page of a number fetch.
QString CitationReply(const std::vector<QString>& cited, const std::vector<CitingSpec>& citing, bool heading = true);

// `count` citing patents from `owners` owners with distinct first words, years 1975–2024.
std::vector<CitingSpec> GeneratedCiting(int count, int owners);

} // namespace tovrin::test
