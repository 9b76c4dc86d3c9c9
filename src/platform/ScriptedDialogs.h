#pragma once
#include "Dialogs.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace tovrin::platform {

class EventLog;

// Dialogs answered from a queue: tests and scripted sessions. Every prompt is kept in the
// transcript and logged. A prompt with no queued answer, or whose answer does not fit its
// buttons, is recorded in `unanswered` and gets Cancel (or the only button).
class ScriptedDialogs : public Dialogs {
public:
    explicit ScriptedDialogs(EventLog* log = nullptr) : m_log(log) {}

    // "Yes", "No", "OK", "Cancel", "Retry", "Ignore", "Abort", or "text:…" for an input box or chooser.
    void queue(const QString& answer) { m_answers.push_back(answer); }
    void queue(std::initializer_list<QString> answers)
    {
        for (const auto& a : answers) m_answers.push_back(a);
    }
    bool allAnswered() const { return m_answers.empty(); }
    int pending() const { return int(m_answers.size()); }

    Answer message(const MessageBox& box) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> input(const InputBox& box) override;
    std::optional<QString> chooseFile(const FileChoice& choice) override;
    // Where the last placed input box asked to stand (twips).
    std::optional<QPoint> lastInputPosition;

    struct Prompt {
        QString kind; // "msgbox", "input", "file"
        QString title;
        QString text;
        QString answer;
    };
    std::vector<Prompt> transcript;
    QStringList unanswered;

    // Texts of the message boxes shown so far, in order.
    QStringList messages() const;

private:
    std::optional<QString> take();
    void log(const QJsonObject& o);
    EventLog* m_log;
    std::deque<QString> m_answers;
};

} // namespace tovrin::platform
