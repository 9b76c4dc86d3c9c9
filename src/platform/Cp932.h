#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace tovrin::platform {

// Windows code page 932 (Shift-JIS with the NEC and IBM extensions).
// Decoding never fails: single bytes 0x80, 0xA0 and 0xFD-0xFF map as Windows maps them,
// a lead byte without a valid trail becomes "?" and the next byte is read on its own,
// an unmapped double-byte code becomes "・".
// Encoding writes the JIS forms other desktops type (〜 U+301C, − U+2212, — U+2014, ‖, ¢, £, ¬)
// as the codes of their Windows twins, and "?" for a character the code page lacks: for measuring
// and comparing text; a writer encodes through platform::encodeForFile (FileReplace.h).
namespace cp932 {
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
// Encodes text into `out`, which has room for 2 * text.size() bytes, and returns the bytes
// written. With crBeforeLoneLf every LF not right after a CR gets a CR before it.
qsizetype encodeInto(QStringView text, char* out, bool crBeforeLoneLf = false);
// The same one character at a time: what encodeInto() does where SSE2 is missing.
namespace plain {
qsizetype encodeInto(QStringView text, char* out, bool crBeforeLoneLf = false);
}
// The letter of the double-byte code `lead` `trail`; 0 when the bytes are no mapped code.
char16_t letterOfCode(unsigned char lead, unsigned char trail);
// True when every character of text has a code in CP932.
bool canEncode(const QString& text);
// True when every character of text comes back as itself from encode() then decode(): what
// canEncode() accepts but the JIS forms, which come back as their Windows twins.
bool decodesAsIs(const QString& text);
// The text with every letter encode() cannot write as a numeric character reference ("&#8364;"),
// which a browser reads as the letter; the rest as it is.
QString withCharacterReferences(const QString& text);
// The form the code page gives a character: a JIS form's Windows twin (〜 U+301C as ～ U+FF5E,
// − U+2212 as － U+FF0D…), what encode() then decode() make of it; every other character as it is.
// Texts typed on Linux and texts read from CP932 files compare alike in this form.
QChar windowsForm(QChar c);
QString windowsForms(QStringView text);
// Splits decoded file content into lines at CR LF, LF or a lone CR; a final line end adds no empty line.
QStringList splitLines(const QString& text);
// The same lines handed one by one to `line`, without copying; stops when it returns false.
void forEachLine(QStringView text, const std::function<bool(QStringView)>& line);
// The line of `text` that starts at `pos` (up to its CR LF, LF or CR), `pos` moved past its end;
// nullopt at the end, as forEachLine ends.
std::optional<QStringView> nextLine(QStringView text, qsizetype& pos);
} // namespace cp932

} // namespace tovrin::platform
