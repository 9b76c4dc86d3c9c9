#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace tovrin::bench {

// What every bench program does before its application exists: the offscreen platform unless
// another is asked for.
inline void startAsTheProgram()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace tovrin::bench
