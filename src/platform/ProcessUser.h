#pragma once

namespace tovrin::platform {

// Whether the process runs with the administrator's rights (effective user id 0): the embedded
// browser refuses to start so with its sandbox.
bool runsAsAdministrator();

} // namespace tovrin::platform
