#pragma once
#include <QString>

namespace tovrin::searchweb {

inline const QString kEspacenetHost = QStringLiteral("https://worldwide.espacenet.com");

// One Japanese or WO number of an abstracts-from-numbers run.
struct OutsideLinkInput {
    QString designation;
    QString yearText; // as split; for WO the two characters before "/"
    QString serial;   // six digits
    QString linkCode; // "AA", "BB", "OO", "TT", …; empty when none
    int index = 0, count = 0;
    QString cgiServer; // Patent Web link prefix; empty: no Patent Web link
};

struct OutsideLinkResult {
    bool refused = false; // the designation cannot be linked: the run stops
    QString fragment;     // "<BR><BR>" designation, the links, "　　i/n<BR><BR><HR>" CR LF
    QString patentNumberText;
    bool espacenetNote = false; // an examined publication was looked at
};

// The links of one number to the Espacenet viewers and Patent Web. `eraCode` is read and may
// be changed, as the run keeps it from number to number.
OutsideLinkResult BuildOutsideLinks(const OutsideLinkInput& in, int& eraCode);

} // namespace tovrin::searchweb

namespace tovrin::searchweb {

inline const QString kUsptoPatentHost = QStringLiteral("http://patft.uspto.gov");
inline const QString kUsptoApplicationHost = QStringLiteral("http://appft1.uspto.gov");

// Link forms for United States, European and international numbers, on a number text with a
// two-letter country prefix ("US6167569", "EP1234567", "WO9222643", "JP04000567").
enum class LinkForm {
    UsptoFullText, // granted patent (up to 12 characters) or published application (longer)
    EspacenetText,
    EspacenetJpAbstract, // English abstract of a Japanese number
    EspacenetUsImage,    // longer numbers take the USPTO published-application form
    EspacenetFullText,
    EspacenetWoImage,
};
struct LinkFormRequest {
    LinkForm form = LinkForm::UsptoFullText;
    QString patentNumberText;
    QString designation;      // the anchor's text
    QString yearText;         // Japanese abstract only ("平04" style two-character year after the era)
    bool wholeAnchor = true;  // the whole anchor …
    bool bareAddress = false; // … or the bare address (wins when both are set)
    bool secondLink = false;  // a following link: "&nbsp;&nbsp;" before the anchor
    // Japanese numbers in the Espacenet text form: the link code, two-digit year and place in
    // the run decide between the link and the "not held" fragment.
    QString linkCode{};
    QString twoDigitYear{};
    int index = 0, count = 0;
};
struct LinkFormResult {
    bool refused = false; // a Japanese designation the abstract viewer cannot show
    QString text;
};
LinkFormResult BuildLinkForm(const LinkFormRequest& request);

} // namespace tovrin::searchweb
