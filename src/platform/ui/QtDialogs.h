#pragma once
#include "platform/Dialogs.h"

class QWidget;

namespace tovrin::platform {

class EventLog;

// Message box, input box and file chooser on the screen.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(EventLog* log = nullptr) : m_log(log) {}
    Answer message(const MessageBox& box) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> input(const InputBox& box) override;
    std::optional<QString> chooseFile(const FileChoice& choice) override;

private:
    EventLog* m_log;
};

} // namespace tovrin::platform
