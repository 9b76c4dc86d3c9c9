#pragma once
#include "jobrunner/DocumentLines.h"
#include "jobrunner/OutputRoute.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tovrin::jobrunner {

// The section files of a document folder that the runner's outputs read.
enum class SectionFile { Claims, Field, Abstract, Means };

// The file name of a section in the document folder ("CLJ", "field", "abj", "means").
QString sectionFileName(SectionFile file);

// One section file, its decoded text or a list of lines; nullopt when the file is missing or
// cannot be read.
using SectionLoader = std::function<std::optional<SectionText>(SectionFile)>;

// A loader over a document folder (file names matched without regard to case, CP932 text); a
// section file there but passed over (no regular file, too large) is added to `unread` once.
SectionLoader folderSectionLoader(const QString& folder, QStringList* unread = nullptr);

// What the extraction needs of the document and the layout it continues.
struct SectionInput {
    OutputMeaning meaning;     // one of the runner's own outputs: the layout or list it continues
    QString title;             // Title of the bibliographic record
    QString patentNumber;      // PatentNumber: claims are printed for registered documents
    int initialViewClaims = 0; // 2: claims are printed first
    QString bulletGlyph = QStringLiteral("●");
    // Three-a-page room after the title: line 0..21, column 0 or 1.
    int roomLine = 0;
    int roomColumn = 0;
    // The room's first line in either column: later than 1 when the number line above took two.
    int firstRoomLine = 1;
    // Compact page line after the title.
    int compactLine = 0;
};

// One thing the extraction hands on, in order.
struct SectionOutput {
    enum class Kind {
        Room,    // a piece of text on room line `line`, column `column`
        CutMark, // the "+" beside the room's last line (the room is full)
        Compact, // a line of the compact layout at page line `line`
        Line,    // a line for the list file (typed paragraph for Word)
    };
    Kind kind = Kind::Line;
    QString text;
    int line = 0;
    int column = 0;
};

struct SectionResult {
    std::vector<SectionOutput> outputs;
    int roomLine = 0;
    int roomColumn = 0;
    bool roomFull = false;
    int compactLine = 0;
    // Summary column of the HTML table (list kinds 2 and 3), as read (not escaped).
    QString summaryText;
};

// Reads the document's claims, field, abstract and means as the code's family needs them,
// filters and trims their lines, and returns the pieces to print or the lines to write.
// A missing section file leaves its section out. Texts of the lines written for the HTML list
// are HTML-escaped; the mark-up around them is the list's own.
SectionResult ExtractSections(const SectionInput& input, const SectionLoader& load);

// The notice a section file holds when the document has no such section.
inline constexpr char16_t kNoSectionNotice[] = u"この文書に指定された項目はありません";
// Placeholder when a list document has no field, abstract or means sentence.
inline constexpr char16_t kNoSectionsPlaceholder[] = u"(分野，要約，手段なし)";

} // namespace tovrin::jobrunner
