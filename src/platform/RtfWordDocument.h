#pragma once
#include "WordDocument.h"

#include <QByteArray>

namespace tovrin::platform {

// The Word document as RTF, which Word and LibreOffice open: what is typed goes in before the
// template's (an RTF file's) closing brace. Text is written as \uN escapes, pictures as PNG
// (\pngblip) fitted to the A4 text width. The document is kept in memory and replaces the
// output file atomically when saved, so a cancelled or killed run leaves the old file as it was.
class RtfWordDocument : public WordDocument {
public:
    bool open(const QString& templatePath, const QString& outputPath) override;
    void typeText(const QString& text) override;
    void insertParagraph() override;
    void pastePicture(const QImage& picture) override;
    void insertPageBreak() override;
    bool saveAndClose() override;
    void discard() override;

    // Largest picture box in millimetres (A4 text area of the template).
    static constexpr double kMaxPictureWidthMm = 170.0;
    static constexpr double kMaxPictureHeightMm = 230.0;

private:
    QString m_outputPath;
    QByteArray m_head; // the template up to its closing brace
    QByteArray m_body; // what was typed
    bool m_open = false;
};

// Escapes text for an RTF body: \ { } escaped, line ends as \par, other characters beyond
// ASCII as \uN? (UTF-16 units, signed).
QByteArray rtfEscape(const QString& text);

} // namespace tovrin::platform
