#include "FuzzCommon.h"
#include "FuzzSettings.h"
#include "citation/FamilyPage.h"
#include "citation/FamilyReport.h"
#include "citation/FamilySettings.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "shared/SettingsFile.h"

#include <QDate>

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::citation;

// The family monitoring's outside input: this month's and last month's saved family report
// pages (last month's read from its file, as the run reads it), the monitoring ledger (CSV),
// every ledger patent compared and its report page made, and the settings file with its
// "ファミリー=" line, split, saved back and read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    static const QString folder = fuzz::folder(QStringLiteral("family"));
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), 4);
    if (!fuzz::placeFiles(folder, {QStringLiteral("last.htm"), shared::settings::kFileName}, {in[1], in[3]})) return 0;

    FamilyPageReader reader;
    const CurrentFamilies current =
        reader.readCurrentLines(platform::cp932::splitLines(platform::cp932::decode(in[0])));
    const PreviousFamilies previous = reader.readPrevious(folder + QStringLiteral("/last.htm"));
    if (current.groupCount < 0 || current.groups.size() > size_t(kMaxFamilyGroups) + 1) std::abort();
    for (const FamilyGroup& g : current.groups)
        if (g.members.size() > kMaxFamilyMembers) std::abort();

    const std::vector<LedgerLine> ledger = readLedger(platform::tableLines(in[2])).patents;
    QStringList patents;
    for (const LedgerLine& l : ledger) patents << normalisePatentNumber(l.patent);
    const FamilyComparison comparison(current, previous, patents);
    for (const LedgerLine& l : ledger) {
        const FamilyCase c = comparison.compare(l);
        fuzz::touch(ledgerColumn(c.ledger.number));
        if (c.outcome != FamilyOutcome::Report) continue;
        // A report goes into the report folder under a plain name.
        const QString name = reportFileName(c.patent);
        if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) std::abort();
        for (const QString& line :
             familyReportLines(c, QStringLiteral("知財部"), QStringLiteral("1.0"), QDate(2026, 1, 5)))
            fuzz::touch(line);
    }

    // The settings line, read as the program reads the file: split into its four fields, which join
    // and split again to themselves; saved back, every other line keeps its bytes and the line reads
    // as it did.
    const QString settingsPath = folder + QLatin1Char('/') + shared::settings::kFileName;
    if (const auto settings = shared::settings::read(folder)) {
        if (const auto value = familySettingFrom(settings->lines())) {
            const FamilyFields f = splitFamilySetting(*value);
            const FamilyFields again = splitFamilySetting(f.joined());
            if (again.joined() != f.joined()) std::abort();
            fuzz::touch(reportFolderOf(f.currentDataFile));
            if (opt & 1) {
                const auto before = platform::readLinesInSet(settingsPath);
                if (!before) std::abort();
                const FamilySaveResult saved = saveFamilySetting(folder, *value);
                if (saved == FamilySaveResult::Saved || saved == FamilySaveResult::Created) {
                    if (!fuzz::keepsLines(*before, settingsPath, fuzz::linesWithout(*before, kFamilyKey))) std::abort();
                    const auto back = shared::settings::read(folder);
                    if (!back || familySettingFrom(back->lines()) != *value) std::abort();
                }
            }
        }
    }
    return 0;
}
