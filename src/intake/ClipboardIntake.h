#pragma once
#include <QDate>
#include <QString>

namespace tovrin::intake {

// What the clipboard text is, tested in this order.
enum class ClipboardClass {
    PatentWebCiting, // "PWCIT": a Patent Web citing-patents page
    PatentWebFamily, // "PWFAM": a Patent Web family report
    PatentWeb,       // "PW": another Patent Web page
    Morvel,          // "MW": a Morvel result page
    ConceptText,     // a patent description for the concept-search question
    ApplicationNumber,
    Other,
};

ClipboardClass classifyClipboard(const QString& text);

// The class code used in proposed file names ("PWCIT", "PWFAM", "PW", "MW"); empty for the rest.
QString clipboardClassCode(ClipboardClass c);
bool isWebPage(ClipboardClass c);

inline const QString kClipboardTitle = QStringLiteral("クリップボードのデータの処理");

// " 1000 Byte", " 1 ＫByte" (over 1000 characters: whole thousands).
QString clipboardSizeText(int length);
// The prompt of a page: what it is, its size, and for all but the family report the request
// for a file name.
QString clipboardPageMessage(ClipboardClass c, int length);
// The prompt of a concept text.
QString conceptTextMessage(int length);
// The proposed page file: data folder + "/" + class code + yymmdd + ".htm".
QString proposedPageFile(const QString& dataFolder, ClipboardClass c, const QDate& today);
// Where an answer of the name prompt lands: a bare or relative name in the program folder.
QString pageFileFromAnswer(const QString& answer, const QString& programFolder);

// Writes the page text and one line end: CP932, CR LF line ends, atomically; every character-set
// declaration of its head names Shift_JIS, and a letter CP932 lacks is a character reference.
bool saveClipboardPage(const QString& path, const QString& text, QString* error = nullptr);

} // namespace tovrin::intake
