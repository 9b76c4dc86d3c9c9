/*
 * Turns a processed record's clip name and translation into what the print uses: a drawing file
 * name, and translated text and memo with line ends dropped.
 */
#include "patentweb/ProcessedRecord.h"

#include "patentweb/Translation.h"
#include "shared/HtmlText.h"

namespace tovrin::patentweb {

QString ProcessedClipFileName(const QString& clipId)
{
    if (clipId.isEmpty()) return {};
    QString clip = clipId + QStringLiteral(".png");
    // Digits sort before letters, so clip "123" gives "123.png", whose "12" sorts before "AA",
    // giving "US123.png".
    if (clip.left(2) < QLatin1String("AA")) clip.prepend(QStringLiteral("US"));
    return clip;
}

processed::ProcessedTranslation PrintedTranslation(const QString& text)
{
    processed::ProcessedTranslation t = processed::TakeProcessedTranslation(text);
    // The line end that stood for the "<BR>" is not printed: the printer breaks the lines.
    t.text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // The memo comes back with its tags, so it is cleaned here: tags and line ends removed,
    // references decoded, phrases repaired.
    if (!t.memo.isEmpty())
        t.memo =
            RepairFieldPhrases(shared::decodeCharacterReferences(
                                   processed::RemoveTags(t.memo).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))),
                               PhraseTable::Printers);
    return t;
}

} // namespace tovrin::patentweb
