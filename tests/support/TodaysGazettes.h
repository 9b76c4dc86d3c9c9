#pragma once
// Header only: for the end-to-end tests of the printers that print a document's number line.
#include "support/InputForms.h"
#include "support/PrintedPlaces.h"

#include <gtest/gtest.h>

namespace tovrin::test::forms {

// The batch form of today's gazettes of `gazette` (registered, or publications with every item).
inline const BatchForm& todaysForm(Gazette gazette)
{
    for (const auto& f : batchForms())
        if (f.gazette == gazette) return f;
    return batchForms().front();
}

// The number line's figures of each record that the printed texts lack: its application date
// (where the printer prints one), claim count and page count.
inline QStringList numberItemsMissing(const Holding& holding, const std::vector<PlacedText>& texts,
                                      bool applicationDate = true)
{
    QString printed;
    for (const auto& t : texts) printed += t.text + QLatin1Char('\n');
    QStringList missing;
    for (const auto& r : holding.records) {
        QStringList items{r.sections.at(QStringLiteral("claimCount")), QString::number(r.pages) + QStringLiteral("頁")};
        if (applicationDate) items << r.sections.at(QStringLiteral("filed"));
        for (const auto& item : items)
            if (!printed.contains(item)) missing << r.number + QStringLiteral(": ") + item;
    }
    return missing;
}

// Passes when `faults` is empty, else fails naming them.
inline ::testing::AssertionResult noFaults(const QStringList& faults)
{
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace tovrin::test::forms
