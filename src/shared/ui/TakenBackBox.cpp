/*
 * Fills a plain-text box either with the whole text, editable, or with a read-only shown form and
 * a visible note, and reads the box's text back unchanged.
 */
#include "shared/ui/TakenBackBox.h"

#include "shared/ShownText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace tovrin::shared::ui {

bool fillTakenBackBox(QPlainTextEdit* box, QLabel* note, const QString& text, const QString& why)
{
    const bool whole = editableWhole(text);
    box->setReadOnly(!whole);
    box->setPlainText(whole ? text : shownText(text));
    note->setText(whole ? QString() : why);
    note->setVisible(!whole);
    return whole;
}

QString takenBackText(const QPlainTextEdit* box)
{
    QString text = box->document()->toRawText();
    // toRawText keeps line ends as paragraph separators; each becomes LF.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace tovrin::shared::ui
