#pragma once
// Saved web pages read by the character set they declare, as browsers read them: a byte order
// mark (UTF-8, UTF-16 LE or BE), else the first declaration of the page's head whose label the
// web's encoding standard knows (a meta element's "charset" or content type, an XML
// declaration's "encoding"), mapped to its set by the standard's label table ("iso-8859-1",
// "latin1", "us-ascii" and "windows-1252" all name windows-1252); without either, code page 932
// as every other file. A page without a byte order mark whose bytes are valid UTF-8 with a
// multi-byte letter in them is read as UTF-8 whatever it declares: what a page served as UTF-8
// gives when saved as "HTML only", copied as source or written out from its DOM, under the meta
// it was written with (Shift_JIS, iso-8859-1, windows-1252, EUC-JP…) or none; text of another
// set with letters beyond ASCII is almost never valid UTF-8.
// Shift_JIS (code page 932), EUC-JP and UTF-8 have decoders of our own; every other set is
// decoded by Qt's converter (ICU), here and nowhere else.
#include "platform/FileRead.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QFile;

namespace tovrin::platform {

// The sets of the web's encoding standard.
enum class PageCharset {
    Cp932, // Shift_JIS under any of its labels, and any page that declares nothing
    Utf8,
    EucJp,
    Utf16Le, // by its byte order mark only: a declaration of UTF-16 means UTF-8, as browsers read it
    Utf16Be,
    Ibm866,
    Iso8859_2,
    Iso8859_3,
    Iso8859_4,
    Iso8859_5,
    Iso8859_6,
    Iso8859_7,
    Iso8859_8,
    Iso8859_8I,
    Iso8859_10,
    Iso8859_13,
    Iso8859_14,
    Iso8859_15,
    Iso8859_16,
    Koi8R,
    Koi8U,
    Macintosh,
    Windows874,
    Windows1250,
    Windows1251,
    Windows1252, // "iso-8859-1", "latin1", "us-ascii" too
    Windows1253,
    Windows1254, // "iso-8859-9", "latin5" too
    Windows1255,
    Windows1256,
    Windows1257,
    Windows1258,
    XMacCyrillic,
    Gbk,
    Gb18030,
    Big5,
    Iso2022Jp,
    EucKr,
    Replacement, // labels of sets browsers refuse to read ("iso-2022-kr", "hz-gb-2312")
    XUserDefined,
};

// A declaration counts wherever it stands in this many bytes of a page's start (in the head or
// not); past them, up to the end of the head, as browsers read it: "</head>", a tag that does
// not belong in a head (the body's) or text outside tags ends it. Comments, scripts and the
// text of the other raw-text elements are passed over.
inline constexpr qsizetype kPageHeadBytes = 8192;

// The declarations of a page's head, in order.
struct PageHead {
    struct Label {
        qsizetype at = 0; // where the label's bytes stand
        qsizetype size = 0;
    };
    std::vector<Label> labels; // every declared label, whether it names a set we read or not
    bool ended = false;        // the head ended within the bytes (else they ran out first)
};
PageHead scanPageHead(QByteArrayView page);

// The character set the page is declared in: its byte order mark, else the first label of its
// head that names a set (a label no set has is passed over, as browsers pass it over).
PageCharset declaredPageCharset(QByteArrayView page);
// The set the page is read in: its byte order mark's; else UTF-8 when every byte is valid UTF-8
// and one is not ASCII; else what it declares.
PageCharset pageCharset(QByteArrayView page);
// The set a label names by the encoding standard's table (blanks around it and case do not
// count; "cp932", "x-ms-cp932" and "ibm-943" name Shift_JIS as well); nullopt for a label of none.
std::optional<PageCharset> pageCharsetNamed(QByteArrayView label);
// The standard's name of a set ("Shift_JIS", "windows-1252", "UTF-16LE").
QByteArrayView pageCharsetName(PageCharset charset);
// Whether the set can be decoded here (every set but "replacement" and those the converter of
// this build lacks).
bool canDecodePageCharset(PageCharset charset);
// The label of the page's head that keeps it from being read, for the message that names it:
// the first declared label when no label of the head names a set, or the label of the declared
// set when it cannot be decoded; nullopt when the page can be read (a byte order mark, bytes
// that are UTF-8 beyond ASCII, no declaration, or a set we decode).
std::optional<QByteArray> unreadablePageLabel(QByteArrayView page);
// The length of the byte order mark that starts the page (3 for UTF-8's, 2 for UTF-16's), else 0.
qsizetype byteOrderMarkSize(QByteArrayView head);

// Bytes of a page (or one line of it: CR and LF end a line in every set but UTF-16) decoded from
// the set. Never fails: what cannot be decoded becomes "?" in code page 932 and EUC-JP (an EUC-JP
// letter of JIS X 0212 is kept), else U+FFFD; a set that cannot be decoded
// (canDecodePageCharset) gives U+FFFD for the whole.
QString decodePageBytes(QByteArrayView bytes, PageCharset charset);
// A whole page decoded by pageCharset, its byte order mark dropped.
QString decodePage(QByteArrayView bytes);
// Text in the bytes of a set, for a page written back in the set it was read in: a letter the set
// lacks goes in as a numeric character reference ("&#8364;"), which a browser reads as the
// letter. The letters a set holds go to its converter in runs, each ending in the set's initial
// state (ISO-2022-JP: ASCII), so a reference and what follows read as written; the bytes are
// decoded whole again, and where they do not give the text every letter beyond ASCII is a
// reference. A set that cannot be encoded here (canDecodePageCharset false) gives UTF-8.
QByteArray encodePageText(const QString& text, PageCharset charset);
// The page's bytes (or a part of it that starts in the set's initial state) changed so that they
// decode to `text`, keeping every byte of what did not change: the change, widened to the nearest
// places where the bytes may be cut (around tags and line ends), is written in the set
// (encodePageText), and the result decoded whole must give `text`, a letter the set lacks as its
// reference. nullopt when that cannot be done: the text kept inside the widened change would not
// come back as the same bytes (bytes that disagree with the set), or the result does not decode
// so.
std::optional<QByteArray> editPageBytes(QByteArrayView bytes, PageCharset charset, const QString& text);

// The set a page file is read in (pageCharset), its head and bytes read in blocks; nullopt when
// the file cannot be read or is larger than `bound`.
std::optional<PageCharset> pageCharsetOfFile(const QString& path, qint64 bound = readBound(FileKind::SavedPage));
// The same for a file opened for reading, read on from where it stands.
std::optional<PageCharset> pageCharsetOf(QFile& file);

// Why a page file cannot be read, for the message that names it (with the system's words or the
// label in `detail`); None when it can.
enum class PageTrouble {
    None,
    Missing,        // no such file
    NotAFile,       // a folder or another kind of entry
    NoPermission,   // the user may not read it
    ReadError,      // opening or reading it failed otherwise
    TooLarge,       // larger than `bound`
    UnknownCharset, // it declares a set that cannot be read (unreadablePageLabel): the label
};
PageTrouble pageTrouble(const QString& path, QString* detail = nullptr, qint64 bound = readBound(FileKind::SavedPage));

// A whole page decoded by what it is read in; nullopt when it cannot be read.
// A page larger than `bound` (a saved result page's, unless told) is not read (said in `refused`).
std::optional<QString> readPageText(const QString& path, qint64 bound = readBound(FileKind::SavedPage),
                                    Refusal* refused = nullptr);
// A page's lines (CR LF, LF or CR ends a line) from its bytes read once and kept in one block,
// each decoded by what the page is read in as it is handed out: no text a line is held, so a page
// of many short lines costs its bytes. A UTF-16 page, whose line ends are no single bytes, is
// decoded whole once and its lines cut from that text. For a reader that goes over the lines
// again (rewind) or needs the bytes themselves.
class PageLines {
public:
    PageLines() = default;
    explicit PageLines(QByteArray bytes);
    // nullopt when the file cannot be read or is larger than `bound` (said in `refused`).
    static std::optional<PageLines> read(const QString& path, qint64 bound = readBound(FileKind::SavedPage),
                                         Refusal* refused = nullptr);
    PageCharset charset() const { return m_charset; }
    // The page's bytes as read; empty for a UTF-16 page, which is held as its text.
    QByteArrayView bytes() const { return m_bytes; }
    std::optional<QString> next();
    // The whole page decoded at once, for a reader that walks every line: the lines cut from it
    // (cp932::nextLine) are those next() gives. A set whose decoder takes no line end into a letter
    // and carries nothing over one is decoded in one go; any other a line at a time.
    QString text() const;
    // Holds the page as its text from here on (the bytes let go), so that readers that each take
    // text() share one decoding.
    void decodeWhole();
    // Back to the first line.
    void rewind() { m_pos = m_start; }

private:
    QByteArray m_bytes;
    QString m_text; // a UTF-16 page, decoded
    bool m_decoded = false;
    PageCharset m_charset{};
    qsizetype m_start = 0; // past the byte order mark
    qsizetype m_pos = 0;
};
} // namespace tovrin::platform
