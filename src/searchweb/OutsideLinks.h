#pragma once
#include <QString>

namespace tovrin::searchweb {

inline const QString kEspacenetHost = QStringLiteral("https://worldwide.espacenet.com");

// One Japanese or WO number of an abstracts-from-numbers run.
struct OutsideLinkInput {
    QString designation;
    QString yearText;  // as split; for WO the two characters before "/"
    QString serial;    // six digits
    QString linkCode;  // "AA", "BB", "OO", "TT", …; empty when none
    int index = 0, count = 0;
    QString cgiServer; // Patent Web link prefix; empty: no Patent Web link
};

struct OutsideLinkResult {
    bool refused = false;  // the designation cannot be linked: the run stops
    QString fragment;      // "<BR><BR>" designation, the links, "　　i/n<BR><BR><HR>" CR LF
    QString patentNumberText;
    bool espacenetNote = false; // an examined publication was looked at
};

// The links of one number to the Espacenet viewers and Patent Web. `eraCode` is read and may
// be changed, as the run keeps it from number to number.
OutsideLinkResult BuildOutsideLinks(const OutsideLinkInput& in, int& eraCode);

} // namespace tovrin::searchweb
