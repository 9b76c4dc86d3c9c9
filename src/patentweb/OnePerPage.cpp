/*
 * Small layout rules of the one-record-a-page print: an attachment line read as text or as a font
 * command, the header's claims mark from the claims range, and a drawing's top-left corner.
 */
#include "patentweb/OnePerPage.h"

namespace tovrin::patentweb {

AttachmentStep attachmentStep(const QString& line)
{
    AttachmentStep step;
    if (!line.startsWith(QLatin1Char('<'))) {
        step.text = line;
        return step;
    }
    const qsizetype close = line.indexOf(QLatin1Char('>'));
    if (close < 0) return step;
    const QString command = line.mid(1, close - 1);
    const qsizetype equals = command.indexOf(QLatin1Char('='));
    if (equals < 0) return step;
    const QString value = command.mid(equals + 1);
    // Spaces are dropped from the key only, so "font size = 14" still matches; the value after the
    // first '=' keeps its spaces.
    const QString key = QString(command).remove(QLatin1Char(' '));
    if (key.contains(QLatin1String("fontsize"))) {
        bool ok = false;
        const double size = value.trimmed().toDouble(&ok);
        if (ok && size > 0) step.fontSize = size;
    } else if (key.contains(QLatin1String("fontname"))) {
        step.fontName = value;
    }
    return step;
}

QString claimsMark(int claimReadRange)
{
    if (claimReadRange == 1) return QStringLiteral("　　　(代ｸ)");
    if (claimReadRange == 2) return QStringLiteral("　　　(全ｸ)");
    return {};
}

DrawingPlace drawingPlace(double width, double recordTop, int column, int line)
{
    const double x = 106 + (90 - width) / 2;
    const double y = column == 0 ? recordTop + 30 : recordTop + 4.1 * (line + 3);
    return {x, y};
}

} // namespace tovrin::patentweb
