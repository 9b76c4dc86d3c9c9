/*
 * Installs the program's test seam with the output rules' checks and points its no-unnamed-files
 * switch at a flag that WithoutUnnamedFiles sets and clears.
 */
#include "support/TestSeam.h"
#include "support/OutputRules.h"

#include "platform/TestSeam.h"

#include <atomic>

namespace tovrin::test {

namespace {
std::atomic<bool> g_withoutUnnamedFiles{false};
} // namespace

void installTestSeam()
{
    platform::TestSeam seam = rules::checks();
    seam.withoutUnnamedFiles = &g_withoutUnnamedFiles;
    platform::setTestSeam(seam);
}

WithoutUnnamedFiles::WithoutUnnamedFiles() { g_withoutUnnamedFiles = true; }
WithoutUnnamedFiles::~WithoutUnnamedFiles() { g_withoutUnnamedFiles = false; }

} // namespace tovrin::test
