#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::viewer {

// The heading lines of a document as the viewer shows and prints them above its texts.
struct DocumentHeading {
    QString NumberLine;  // " 3／25 特開平11-100 平成11年5月7日 特願平9-200 … 請求有5項(12頁)"
    QString PartiesLine; // right holders, then the inventors
    QString ClassLine;   // IPC symbols and F terms
    QString TitleLine;
    QString DocNumber; // registration number, else the publication number
    QString KeyNumber; // number text for the server page (publication number uncut)
};

// What the counter of the number line and the cuts depend on.
struct HeadingContext {
    int position = 0;      // running number of the document in output order
    int itemCount = 0;     // documents of the job
    int skippedCount = 0;  // during a print run: documents passed over by the selection
    int excludedCount = 0; // during a print run: documents the selection leaves out
    bool largeType = false;
};

// Composes the heading from the lines of a "bij" file (markers are removed here).
DocumentHeading composeHeading(const QStringList& bijLines, const HeadingContext& context);

// Reads "bij" of a document folder; nullopt when the file cannot be read.
std::optional<DocumentHeading> readHeading(const QString& folder, const HeadingContext& context);

} // namespace tovrin::viewer
