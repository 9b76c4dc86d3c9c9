/*
 * QtDialogs shows Qt's standard dialogs, each parented to the active window. message() turns the
 * Buttons set into an ordered list of Qt buttons paired with Answers. It runs the box modally,
 * maps the pressed button back to its Answer, and logs the box and the answer when an EventLog was
 * given. The input and file dialogs return nullopt when the user cancels.
 */
#include "QtDialogs.h"

#include "platform/EventLog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>

namespace tovrin::platform {

namespace {
struct ButtonSpec {
    QMessageBox::StandardButton button;
    Answer answer;
};

// The order of each list is the numbering of defaultButton, from 1.
QList<ButtonSpec> specs(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort},
                {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    }
    // Reached only by a value outside the enum, which falls back to a single Ok.
    return {{QMessageBox::Ok, Answer::Ok}};
}
} // namespace

Answer QtDialogs::message(const MessageBox& box)
{
    QMessageBox mb(QApplication::activeWindow());
    mb.setWindowTitle(box.title);
    // The text may hold outside words (a file name, a server's reply): shown as they stand.
    mb.setTextFormat(Qt::PlainText);
    mb.setText(box.text);
    switch (box.icon) {
    case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
    case Icon::Question: mb.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
    case Icon::Information: mb.setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    const auto list = specs(box.buttons);
    QMessageBox::StandardButtons buttons;
    for (const auto& s : list) buttons |= s.button;
    mb.setStandardButtons(buttons);
    // defaultButton counts from 1 and is clamped to the list. For YesNoCancel, 3 gives index 2
    // (Cancel); 0 or less gives the first button; 5 with YesNo gives No.
    const int def = std::clamp(box.defaultButton, 1, int(list.size())) - 1;
    mb.setDefaultButton(list.at(def).button);
    const auto pressed = QMessageBox::StandardButton(mb.exec());
    // A result that matches none of the listed buttons answers Ok for a one-button box and Cancel
    // otherwise.
    Answer result = list.size() == 1 ? Answer::Ok : Answer::Cancel;
    for (const auto& s : list)
        if (s.button == pressed) result = s.answer;
    if (m_log)
        m_log->write({{QStringLiteral("dialog"), QStringLiteral("msgbox")},
                      {QStringLiteral("title"), box.title},
                      {QStringLiteral("text"), box.text},
                      {QStringLiteral("buttons"), buttonsName(box.buttons)},
                      {QStringLiteral("answer"), answerName(result)}});
    return result;
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    // ok tells a cancel apart from accepted empty text: only a cancel gives nullopt.
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::input(const InputBox& box)
{
    // With no position, Qt places the plain dialog itself.
    if (!box.position) return input(box.prompt, box.title, box.defaultText);
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    dialog.setLabelText(box.prompt);
    dialog.setTextValue(box.defaultText);
    // The position is in twips, 15 to a pixel: (1500, 3000) becomes (100, 200), then it is offset
    // by the primary screen's top-left corner.
    QPoint at(box.position->x() / 15, box.position->y() / 15); // 15 twips a pixel
    if (const QScreen* screen = QApplication::primaryScreen()) at += screen->geometry().topLeft();
    dialog.move(at);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::chooseFile(const FileChoice& choice)
{
    QString start = choice.folder;
    // E.g. folder "/tmp" and file "a.txt" start at "/tmp/a.txt"; with no folder, only the file
    // name is used.
    if (!choice.fileName.isEmpty())
        start = start.isEmpty() ? choice.fileName : start + QLatin1Char('/') + choice.fileName;
    // Qt's file dialogs separate filters with ";;".
    const QString filter = choice.filters.join(QStringLiteral(";;"));
    QString path;
    // folderOnly takes precedence over save, and the filters are not used for it.
    if (choice.folderOnly) path = QFileDialog::getExistingDirectory(QApplication::activeWindow(), choice.title, start);
    else if (choice.save)
        path = QFileDialog::getSaveFileName(QApplication::activeWindow(), choice.title, start, filter);
    else path = QFileDialog::getOpenFileName(QApplication::activeWindow(), choice.title, start, filter);
    // The Qt calls return an empty path when the dialog is cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

} // namespace tovrin::platform
