#pragma once

namespace tovrin::platform {

// Called once at start-up, before large files are read. Jobs pass big files through buffers of
// several megabytes one after another; memory freed by one is kept for the next instead of going
// back to the system at once (fresh pages from the system cost more than the work done on them
// on some machines). What is kept is bounded; the rest goes back as before.
void keepFreedMemoryForReuse();

} // namespace tovrin::platform
