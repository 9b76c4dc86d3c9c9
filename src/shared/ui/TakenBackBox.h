#pragma once
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace tovrin::shared::ui {

// A multi-line box whose text the program takes back. Within shared::editableWhole's bounds the
// box holds the text whole and editable and `note` stays hidden; past them it shows
// shared::shownText read only and `note` says `why`. True when the box holds the text whole.
bool fillTakenBackBox(QPlainTextEdit* box, QLabel* note, const QString& text, const QString& why);
// The box's text as it was given or typed, line ends as LF (toPlainText would turn a no-break
// space into a blank and a line separator into a line end).
QString takenBackText(const QPlainTextEdit* box);

} // namespace tovrin::shared::ui
