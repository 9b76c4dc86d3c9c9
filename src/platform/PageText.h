#pragma once
// Saved web pages read by the character set they declare: a UTF-8 byte order mark, else the
// first declaration of the page's head that names a set we read (a meta element's "charset" or
// content type, an XML declaration's "encoding"); without either, code page 932 as every other
// file. A page read as code page 932 whose bytes are valid UTF-8 with a multi-byte letter in
// them is read as UTF-8: what a page served as UTF-8 gives when saved as "HTML only" or copied
// as source, under the Shift_JIS meta it was written with or none.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tovrin::platform {

enum class PageCharset {
    Cp932, // Shift_JIS under any of its labels, and any page that declares nothing we read
    Utf8,
    EucJp,
};

// A declaration counts wherever it stands in this many bytes of a page's start (in the head or
// not); past them, up to the end of the head, as browsers read it: "</head>", a tag that does
// not belong in a head (the body's) or text outside tags ends it. Comments, scripts and the
// text of the other raw-text elements are passed over.
inline constexpr qsizetype kPageHeadBytes = 8192;

// The declarations of a page's head, in order.
struct PageHead {
    struct Label {
        qsizetype at = 0;   // where the label's bytes stand
        qsizetype size = 0;
    };
    std::vector<Label> labels; // every declared label, whether it names a set we read or not
    bool ended = false;        // the head ended within the bytes (else they ran out first)
};
PageHead scanPageHead(QByteArrayView page);

// The character set the page's head declares (the first label of a set we read).
PageCharset declaredPageCharset(QByteArrayView page);
// The set the page is read in: what it declares; UTF-8 in place of code page 932 when every byte
// is valid UTF-8 and one is not ASCII.
PageCharset pageCharset(QByteArrayView page);
// The character set a label names ("UTF-8", "Shift_JIS", "windows-31j", "EUC-JP"…); nullopt for
// a label of none of the three.
std::optional<PageCharset> pageCharsetNamed(QByteArrayView label);
// The length of the byte order mark that starts the page (3 for UTF-8's), else 0.
qsizetype byteOrderMarkSize(QByteArrayView head);

// Whether bytes handed in blocks are valid UTF-8 (a sequence may run over a block's end) and
// hold a letter that is not ASCII.
class Utf8Check {
public:
    void add(QByteArrayView block);
    bool valid() const { return !m_bad && m_carry.isEmpty(); }
    bool multiByte() const { return m_multiByte; }
    bool failed() const { return m_bad; }

private:
    QByteArray m_carry; // a sequence the last block ended inside
    bool m_bad = false;
    bool m_multiByte = false;
};

// Bytes of a page (or one line of it: CR and LF end a line in all three sets) decoded from the
// set. Never fails: what cannot be decoded becomes "?" (or U+FFFD for broken UTF-8); an EUC-JP
// letter of JIS X 0212 is kept.
QString decodePageBytes(QByteArrayView bytes, PageCharset charset);
// A whole page decoded by pageCharset, its byte order mark dropped.
QString decodePage(QByteArrayView bytes);

// The set a page file is read in (pageCharset), its head and bytes read in blocks; nullopt when
// the file cannot be read.
std::optional<PageCharset> pageCharsetOfFile(const QString& path);

// Why a page file cannot be read, for the message that names it; None when it can.
enum class PageTrouble {
    None,
    Missing,      // no such file
    NotAFile,     // a folder or another kind of entry
    NoPermission, // the user may not read it
    ReadError,    // opening or reading it failed otherwise
};
PageTrouble pageTrouble(const QString& path, QString* systemText = nullptr);

// A whole page decoded by what it is read in; nullopt when it cannot be read.
std::optional<QString> readPageText(const QString& path);
// A page's lines decoded by what it is read in (CR LF, LF or CR ends a line); nullopt when it
// cannot be read.
std::optional<QStringList> readPageLines(const QString& path);
// The same lines handed one by one to `line`, read in blocks; stops when `line` returns false.
// False when the file cannot be read.
bool forEachPageLine(const QString& path, const std::function<bool(const QString&)>& line);

} // namespace tovrin::platform
