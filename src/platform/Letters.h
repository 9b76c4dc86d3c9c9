#pragma once
// Cutting, padding and counting a text by letters: a surrogate pair (a letter beyond the BMP,
// such as "𠮷") is one letter and is never split. Every cut, pad and wrap by a count of
// characters goes through these.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

namespace tovrin::platform {

// The letters of a text; a lone surrogate counts as one.
qsizetype letterCount(QStringView text);
// The units the first `n` letters take (the whole text when it has fewer; 0 for n <= 0).
qsizetype unitsOfLetters(QStringView text, qsizetype n);
// `units` moved back to the start of the letter it falls in, so that a cut there keeps a pair
// whole; clamped to 0 … the text's size.
qsizetype letterStart(QStringView text, qsizetype units);
// Whether the text holds a letter that prints: blanks (" ", "　") and line ends (CR, LF) do not
// count. A text cut at a column's last line is "left" (marked "+") only when this holds for its rest.
bool holdsPrintableText(QStringView text);

// The first `n` letters.
QString leftLetters(const QString& text, qsizetype n);
// `n` letters from letter `from` (0-based); all the rest when n < 0.
QString midLetters(const QString& text, qsizetype from, qsizetype n = -1);
// The first `n` letters, or the text filled behind with `fill` to `n` letters.
QString padLetters(const QString& text, qsizetype n, QChar fill);
// The text cut after `n` letters with `mark` behind it when it has more, else the text.
QString cutWithMark(const QString& text, qsizetype n, QChar mark = QLatin1Char('+'));
// What a cut at the last blank gives when the letters kept hold no blank: the mark alone, or the
// letters kept with the mark behind them.
enum class NoBlank { MarkAlone, KeepLetters };
// The text cut after `n` letters and back to the last " " among them (kept), with "+" behind it,
// when it has more; else the text. Lists of entries (the classification line) cut between two.
QString cutAtLastBlank(const QString& text, qsizetype n, NoBlank noBlank);
// The first `n` letters, taken off the front of `text`: a wrap by count, a line at a time.
QString takeLetters(QString& text, qsizetype n);
// The text in pieces of `n` letters (the last may be shorter); none for an empty text.
QStringList letterPieces(const QString& text, qsizetype n);
// The last `n` letters taken off the end of `text` (all of it when it has fewer).
void chopLetters(QString& text, qsizetype n);

// Removes every mark from `text`, also those a removal closes up ("<B<BR>R>" loses both): each
// character is appended and a mark the output then ends in is chopped, which gives in one pass
// the text that removing the marks until none is left gives (for marks that overlap neither
// themselves nor each other, as tags do). With `key`, the marks are looked for in it rather than
// in the text: a copy of one character for each of the text's (a folded one), kept in step.
void removeMarks(QString& text, std::initializer_list<QStringView> marks, QString* key = nullptr);
// The hit marks the document files carry around search hits.
inline const QString kHitStart = QStringLiteral("<H0>");
inline const QString kHitEnd = QStringLiteral("</H0>");
// The text without the hit marks: every reader's removal of them (`removeMarks`, so "<H<H0>0>"
// loses both).
QString withoutHitMarks(QString text);

// Each run of blanks " " made one blank; no other character counts as a blank.
QString collapseBlanks(QString text);
// A no-break space (U+00A0) as a blank " ", a line or paragraph separator (U+2028, U+2029) as
// CR LF: for a reader whose rules know only those, of a text that comes whole from a box or the
// clipboard (a mail's or a web page's row of numbers).
QString plainBlanksAndLineEnds(QString text);

// Whether the text holds a surrogate without its other half: a letter cut in two.
bool holdsLoneSurrogate(QStringView text);

// The writers' call: tells the tests' check (TestSeam) of `text` when it holds a lone surrogate.
void checkWholeLetters(const QString& text);

} // namespace tovrin::platform
