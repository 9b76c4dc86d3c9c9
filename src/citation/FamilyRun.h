#pragma once
#include "citation/FamilySettings.h"
#include "shared/Session.h"

#include <QString>

namespace tovrin::citation {

inline const QString kFamilyLogName = QStringLiteral("kiroku.txt");
inline const QString kProcessing = QStringLiteral("処理中");

// What the run needs of its window: the progress frame and the beep.
class FamilyRunView {
public:
    virtual ~FamilyRunView() = default;
    // Shows the progress frame with its text.
    virtual void showProgress(const QString& text) = 0;
    virtual void hideProgress() = 0;
    virtual void beep() = 0;
};

enum class FamilyRunEnd {
    Stopped,   // a check stopped it (or the data could not be kept): the window stays open
    Cancelled, // the program was ended during the run
    Finished,  // the closing message was shown: the program ends now
};

// The family monitoring run behind "Ｏ Ｋ": the checks (nothing is written before they have all
// passed), the setting saved, this month's page kept as the data file, both pages read, one
// report per ledger patent with new members or a first report, the sorted log and the closing
// message with the four counts.
FamilyRunEnd runFamilyMonitoring(Session& session, FamilyRunView& view, const FamilyFields& fields);

} // namespace tovrin::citation
