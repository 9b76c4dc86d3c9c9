/*
 * Answers each dialog with the next queued string, in queue order, whatever kind of dialog asks.
 * message() accepts only an answer that names one of the box's buttons, while input() and
 * chooseFile() read "text:" answers and Cancel. Each call appends a Prompt to transcript and
 * writes a JSON record to the event log when one was given. A missing or unfitting answer adds a
 * line to unanswered.
 */
#include "ScriptedDialogs.h"

#include "EventLog.h"

namespace tovrin::platform {

namespace {
// The answers a button set offers, in button order; defaultButton counts into this list from 1,
// and a value matching no case gets Ok alone.
QList<Answer> buttonAnswers(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}
} // namespace

std::optional<QString> ScriptedDialogs::take()
{
    if (m_answers.empty()) return std::nullopt;
    QString a = m_answers.front();
    m_answers.pop_front();
    return a;
}

void ScriptedDialogs::log(const QJsonObject& o)
{
    if (m_log) m_log->write(o);
}

// Keeps only message-box prompts and takes their text, not their title.
QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const auto& p : transcript)
        if (p.kind == QLatin1String("msgbox")) out << p.text;
    return out;
}

Answer ScriptedDialogs::message(const MessageBox& box)
{
    const auto allowed = buttonAnswers(box.buttons);
    // Without a fitting answer, a one-button box gets its only button and any other box gets
    // Cancel.
    Answer result = allowed.size() == 1 ? allowed.front() : Answer::Cancel;
    // The queued answer is used up even when it does not fit, so later answers stay with later
    // prompts.
    const auto queued = take();
    const auto parsed = queued ? answerFromName(*queued) : std::nullopt;
    if (parsed && allowed.contains(*parsed)) {
        result = *parsed;
    } else {
        unanswered << QStringLiteral("msgbox \"%1\" (%2)%3")
                          .arg(box.text, buttonsName(box.buttons),
                               queued ? QStringLiteral(": answer \"%1\" does not fit").arg(*queued) : QString());
    }
    transcript.push_back({QStringLiteral("msgbox"), box.title, box.text, answerName(result)});
    // defaultButton is clamped into the button list: on a YesNo box, 3 gives index 1 (No) and 0
    // gives Yes; it is only logged.
    const auto defaultIndex = std::clamp(box.defaultButton, 1, int(allowed.size())) - 1;
    log({{QStringLiteral("dialog"), QStringLiteral("msgbox")},
         {QStringLiteral("title"), box.title},
         {QStringLiteral("text"), box.text},
         {QStringLiteral("buttons"), buttonsName(box.buttons)},
         {QStringLiteral("default"), answerName(allowed.at(defaultIndex))},
         {QStringLiteral("answer"), answerName(result)}});
    return result;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    const auto queued = take();
    std::optional<QString> result;
    // "text:abc" returns "abc", a case-insensitive "OK" returns the default text, and "Cancel"
    // returns nullopt without being marked unanswered; anything else, or an empty queue, is marked
    // unanswered and also cancels.
    if (queued && queued->startsWith(QLatin1String("text:"))) {
        result = queued->mid(5);
    } else if (queued && (queued->compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)) {
        result = defaultText;
    } else if (!(queued && queued->compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0)) {
        unanswered << QStringLiteral("input \"%1\"").arg(prompt);
    }
    // A cancelled input shows as "<cancel>" in the transcript but as null in the log.
    transcript.push_back({QStringLiteral("input"), title, prompt, result.value_or(QStringLiteral("<cancel>"))});
    log({{QStringLiteral("dialog"), QStringLiteral("input")},
         {QStringLiteral("title"), title},
         {QStringLiteral("text"), prompt},
         {QStringLiteral("default"), defaultText},
         {QStringLiteral("answer"), result ? QJsonValue(*result) : QJsonValue(QJsonValue::Null)}});
    return result;
}

std::optional<QString> ScriptedDialogs::input(const InputBox& box)
{
    // Only this overload records the position; the three-argument input leaves lastInputPosition
    // as it was.
    lastInputPosition = box.position;
    return input(box.prompt, box.title, box.defaultText);
}

std::optional<QString> ScriptedDialogs::chooseFile(const FileChoice& choice)
{
    const auto queued = take();
    std::optional<QString> result;
    // Unlike input, a chooser takes no "OK": only "text:" gives a path, and every answer other
    // than Cancel is marked unanswered.
    if (queued && queued->startsWith(QLatin1String("text:"))) {
        result = queued->mid(5);
    } else if (!(queued && queued->compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0)) {
        unanswered << QStringLiteral("file chooser \"%1\"").arg(choice.title);
    }
    transcript.push_back(
        {QStringLiteral("file"), choice.title, choice.fileName, result.value_or(QStringLiteral("<cancel>"))});
    log({{QStringLiteral("dialog"), QStringLiteral("file")},
         {QStringLiteral("title"), choice.title},
         {QStringLiteral("folder"), choice.folder},
         {QStringLiteral("text"), choice.fileName},
         {QStringLiteral("answer"), result ? QJsonValue(*result) : QJsonValue(QJsonValue::Null)}});
    return result;
}

} // namespace tovrin::platform
