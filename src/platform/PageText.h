#pragma once
// Saved web pages read by the character set they declare: a UTF-8 byte order mark, else the
// first "charset=" of the page's head (a meta element or an XML declaration's "encoding=");
// without either, code page 932 as every other file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::platform {

enum class PageCharset {
    Cp932, // Shift_JIS under any of its labels, and any page that declares nothing we read
    Utf8,
    EucJp,
};

// How many bytes of a page's start are looked at for its declaration.
inline constexpr qsizetype kPageHeadBytes = 8192;

// The character set that the start of a page declares.
PageCharset declaredPageCharset(QByteArrayView head);
// The character set a label names ("UTF-8", "Shift_JIS", "windows-31j", "EUC-JP"…); nullopt for
// a label of none of the three.
std::optional<PageCharset> pageCharsetNamed(QByteArrayView label);
// The length of the byte order mark that starts the page (3 for UTF-8's), else 0.
qsizetype byteOrderMarkSize(QByteArrayView head);

// Bytes of a page (or one line of it: CR and LF end a line in all three sets) decoded from the
// set. Never fails: what cannot be decoded becomes "?" (or U+FFFD for broken UTF-8).
QString decodePageBytes(QByteArrayView bytes, PageCharset charset);
// A whole page decoded by what it declares, its byte order mark dropped.
QString decodePage(QByteArrayView bytes);

// A whole page decoded by what it declares; nullopt when it cannot be read.
std::optional<QString> readPageText(const QString& path);
// A page's lines decoded by what it declares (CR LF, LF or CR ends a line); nullopt when it
// cannot be read.
std::optional<QStringList> readPageLines(const QString& path);
// The same lines handed one by one to `line`, read in blocks; stops when `line` returns false.
// False when the file cannot be read.
bool forEachPageLine(const QString& path, const std::function<bool(const QString&)>& line);

} // namespace tovrin::platform
