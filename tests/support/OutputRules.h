#pragma once
// The rules every output of the program keeps, whatever it holds, checked on every text a test
// prints and every file a test makes the program write (the tests' main installs the checks):
// a printed text lies inside the printable area, clear of every picture of its page, and holds no
// character reference, control character, U+FFFD or HTML tag; a page is bytes of the set it declares (Shift-JIS when it
// declares none) and reads back as a browser reads it; a table reads back through the program's
// table reader; a text list holds no control character but its line ends; no writer lost a letter
// of a text it encoded ("?" for a letter Shift-JIS lacks); no text printed or written holds a
// lone surrogate (half a letter beyond the BMP, cut by UTF-16 units). A fault fails the test
// that printed or wrote it. A test that prints or writes such an output on purpose names it where
// it does, with an AllowPrinted or AllowWritten.
#include "platform/Printer.h"
#include "platform/TestSeam.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::test::rules {

// What is wrong with a text's letters for paper (the first fault found), else empty.
QString textFault(const QString& text);

// One printed text with its place, in mm from the printable area's top left.
struct PrintedText {
    QString text;
    double x = 0;
    double y = 0;
    int page = 1;
    platform::PrintFont font;
};
// What is wrong with a printed text on a printable area of `width` × `height` mm (its place
// measured with its own font, or its letters), naming the text, its place and its page; else empty.
QString printedFault(const PrintedText& printed, double width, double height);

// The box the glyphs of a printed text take on the page (their ink in its font, not the line's
// height), in mm; empty for a text of blanks.
QRectF inkBox(const PrintedText& printed);

// Two texts of one page whose ink meets (beyond a rounding's room), each pair named with its
// page; the texts are a print log's "text" operations.
QStringList textsThatMeet(const QList<QJsonObject>& texts);

// A text the layouts print on purpose where a picture may stand, and why.
struct AllowedOverlap {
    const char* why;
    QString letters; // the text is one of these letters
    double x;        // printed at this x (mm)
    double size;     // in this type size (points)
};
const std::vector<AllowedOverlap>& allowedOverlaps();

// What is wrong with a text whose page holds a picture in `box` (mm): its ink meets the box,
// unless allowedOverlaps() names it; naming the text, its place, the picture and the page; else
// empty.
QString overPictureFault(const PrintedText& printed, const QRectF& box);

// The texts and pictures of one document's pages, for the rule that no text meets a picture,
// whichever of the two was printed first. Each call gives the faults it finds.
class PicturesOfPages {
public:
    QStringList text(const PrintedText& printed);
    QStringList picture(const QRectF& box, int page);

private:
    int m_page = 0;
    std::vector<PrintedText> m_texts;
    std::vector<QRectF> m_pictures;
    void turnTo(int page);
};

// The kind of file a written file's name makes it, for its rules.
enum class FileKind { Page, Table, TextList, Other };
FileKind fileKindOf(const QString& path);
// What is wrong with a file of that kind holding `bytes`, else empty.
QString pageFault(const QByteArray& bytes);
QString tableFault(const QByteArray& bytes);
QString textListFault(const QByteArray& bytes);
// The file read from the disk and checked by its kind, its name in the fault.
QString writtenFault(const QString& path);
// The fault of a text a writer encoded into Shift-JIS while it held a letter Shift-JIS lacks
// (TestSeam::lostLetter): the letter and the text.
QString lostLetterFault(const QString& text);
// The fault of a text a writer put into a file while it held a surrogate without its other half
// (TestSeam::loneSurrogate): half a letter, cut by UTF-16 units.
QString loneSurrogateFault(const QString& text);

// A drive run in a child process: its print log (JSON lines; the positions on A4, as the log does
// not name the paper) checked by the same rules; the faults found, one a line, else empty.
QString printLogFaults(const QString& logPath);
// The same for its write log (TOVRIN_WRITE_LOG: a JSON object a line, "written" with a file's
// path, "lost" with a text that lost a letter, "lone" with one that held a lone surrogate):
// every file still there checked by its kind.
QString writeLogFaults(const QString& logPath);

// The checks on every printer and every file written, for the test seam (support/TestSeam.h).
platform::TestSeam checks();

// While one lives, files written are not read back and checked: a test that measures the
// program's own memory on large files, whose checks would cost several times their size.
class PassOverWritten {
public:
    PassOverWritten();
    ~PassOverWritten();
    PassOverWritten(const PassOverWritten&) = delete;
    PassOverWritten& operator=(const PassOverWritten&) = delete;
};

// While one lives, a printed text that holds `text` is no fault.
class AllowPrinted {
public:
    explicit AllowPrinted(QString text);
    ~AllowPrinted();
    AllowPrinted(const AllowPrinted&) = delete;
    AllowPrinted& operator=(const AllowPrinted&) = delete;

private:
    QString m_text;
};

// While one lives, a written file whose path ends with `name` is no fault.
class AllowWritten {
public:
    explicit AllowWritten(QString name);
    ~AllowWritten();
    AllowWritten(const AllowWritten&) = delete;
    AllowWritten& operator=(const AllowWritten&) = delete;

private:
    QString m_name;
};

} // namespace tovrin::test::rules
