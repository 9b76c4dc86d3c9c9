/*
 * Reports whether the process's effective user id is 0.
 */
#include "platform/ProcessUser.h"

#include <unistd.h>

namespace tovrin::platform {

bool runsAsAdministrator() { return ::geteuid() == 0; }

} // namespace tovrin::platform
