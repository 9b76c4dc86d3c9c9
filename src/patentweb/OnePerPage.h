#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::patentweb {

// Pieces of the one-record-a-page Patent Web printer (PatWeb1) that are its own: the attachment
// lines at the top of every page (read by shared::readAttachment), the claims mark of the page
// header, and where the drawing goes.

// One attachment line: printed text, or a command that sets the font size or name, or nothing
// (a line starting "<" that is no such command).
struct AttachmentStep {
    std::optional<QString> text;     // printed at x 20 on its own line
    std::optional<double> fontSize;  // "<font size = 14>"
    std::optional<QString> fontName; // "<fontname=ＭＳ ゴシック>"
};
AttachmentStep attachmentStep(const QString& line);

// The mark before the page header's title: "　　　(代ｸ)" for the representative claim, "　　　(全ｸ)"
// for all claims, nothing for the other claims ranges.
QString claimsMark(int claimReadRange);

// The top-left corner of a fitted drawing of `width` mm: centred in the 90 mm box from x 106, at
// B + 30 while the texts stayed in the left column, else under the last right-column line.
struct DrawingPlace {
    double x;
    double y;
};
DrawingPlace drawingPlace(double width, double recordTop, int column, int line);

} // namespace tovrin::patentweb
