#pragma once
// The tests' side of platform::TestSeam: set once by the tests' main.
#include <QString>

namespace tovrin::test {

// Sets the program's test seam: the output rules' checks (OutputRules.h) and the switch that
// WithoutUnnamedFiles holds. The tests' main calls it once, before any test runs.
void installTestSeam();

// For tests of the way of a file system without unnamed files: while one lives, every file takes
// that way; its end puts the default back (unnamed files where the file system has them), so no
// test leaves the switch set for the next.
class WithoutUnnamedFiles {
public:
    WithoutUnnamedFiles();
    ~WithoutUnnamedFiles();
    WithoutUnnamedFiles(const WithoutUnnamedFiles&) = delete;
    WithoutUnnamedFiles& operator=(const WithoutUnnamedFiles&) = delete;
};

} // namespace tovrin::test
