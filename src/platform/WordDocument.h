#pragma once
#include <QImage>
#include <QString>

namespace tovrin::platform {

// Word by automation: a document made from a template, typed into paragraph by paragraph, with
// pictures and page breaks, then saved and closed.
class WordDocument {
public:
    virtual ~WordDocument() = default;
    // Starts a document from `templatePath` that will be saved as `outputPath`; false when the
    // template cannot be read or the output cannot be written. The output is not touched yet.
    virtual bool open(const QString& templatePath, const QString& outputPath) = 0;
    // Types text at the end of the document, in the current paragraph.
    virtual void typeText(const QString& text) = 0;
    // Ends the current paragraph and starts a new one.
    virtual void insertParagraph() = 0;
    virtual void pastePicture(const QImage& picture) = 0;
    virtual void insertPageBreak() = 0;
    // Writes the document; false when it could not be written.
    virtual bool saveAndClose() = 0;
    // Closes without saving; the output file stays as it was.
    virtual void discard() = 0;
};

} // namespace tovrin::platform
