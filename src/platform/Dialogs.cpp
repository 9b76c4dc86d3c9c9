/*
 * Turns message-box button sets and answers into fixed English names, and reads an answer back
 * from its name; answerFromName tries each answer through answerName, so the two always agree.
 */
#include "Dialogs.h"

namespace tovrin::platform {

QString buttonsName(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QStringLiteral("OK");
    case Buttons::OkCancel: return QStringLiteral("OKCancel");
    case Buttons::AbortRetryIgnore: return QStringLiteral("AbortRetryIgnore");
    case Buttons::YesNoCancel: return QStringLiteral("YesNoCancel");
    case Buttons::YesNo: return QStringLiteral("YesNo");
    case Buttons::RetryCancel: return QStringLiteral("RetryCancel");
    }
    // Reached only for a value outside the listed enumerators, giving an empty name.
    return {};
}

QString answerName(Answer a)
{
    switch (a) {
    case Answer::Ok: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    }
    return {};
}

std::optional<Answer> answerFromName(const QString& name)
{
    for (Answer a :
         {Answer::Ok, Answer::Cancel, Answer::Abort, Answer::Retry, Answer::Ignore, Answer::Yes, Answer::No}) {
        // Compared without regard to case, so "ok" and "OK" both give Answer::Ok; an unknown or
        // empty name gives nullopt.
        if (answerName(a).compare(name, Qt::CaseInsensitive) == 0) return a;
    }
    return std::nullopt;
}

} // namespace tovrin::platform
