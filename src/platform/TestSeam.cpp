#include "platform/TestSeam.h"

namespace tovrin::platform {

namespace {
TestSeam g_seam; // set before any thread that reads it starts
} // namespace

void setTestSeam(const TestSeam& seam) { g_seam = seam; }
const TestSeam& testSeam() { return g_seam; }

} // namespace tovrin::platform
