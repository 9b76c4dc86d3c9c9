#pragma once
#include "platform/Memory.h"

#include <QtGlobal>

namespace tovrin::bench {

// What every bench program does before its application exists: the program's own start-up
// setting, and the offscreen platform unless another is asked for.
inline void startAsTheProgram()
{
    platform::keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace tovrin::bench
