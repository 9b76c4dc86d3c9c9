#pragma once
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::platform {

// Buttons of a message box, as the Windows message box offers them.
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };
enum class Icon { None, Critical, Question, Exclamation, Information };

QString buttonsName(Buttons b);
QString answerName(Answer a);
std::optional<Answer> answerFromName(const QString& name);

struct MessageBox {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1; // 1-based index of the default button
};

struct FileChoice {
    QString title;
    QString folder;      // where the chooser opens
    QString fileName;    // proposed name
    QStringList filters; // e.g. "HTML (*.htm *.html)"
    bool save = false;
    bool folderOnly = false;
};

// An input box placed on the screen.
struct InputBox {
    QString prompt;
    QString title;
    QString defaultText;
    std::optional<QPoint> position; // top left, in twips from the screen's top left; none: centred
};

// Message box, input box and file chooser.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const MessageBox& box) = 0;
    // Text typed into an input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The same at a place on the screen.
    virtual std::optional<QString> input(const InputBox& box) { return input(box.prompt, box.title, box.defaultText); }
    // Chosen path; nullopt when cancelled.
    virtual std::optional<QString> chooseFile(const FileChoice& choice) = 0;

    // Convenience: a message with an OK button.
    void inform(const QString& text, const QString& title = {}, Icon icon = Icon::None)
    {
        message({text, title, Buttons::Ok, icon, 1});
    }
    bool askYesNo(const QString& text, const QString& title = {}, int defaultButton = 1)
    {
        return message({text, title, Buttons::YesNo, Icon::Question, defaultButton}) == Answer::Yes;
    }
};

} // namespace tovrin::platform
