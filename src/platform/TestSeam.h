#pragma once
// The one way tests, and the drive that logs a session's outputs, reach inside the program: the
// checks of every printed operation and written file, and the switch to the way of a file system
// without unnamed files. Set once, by the test main or the drive's main, before anything runs;
// the program never sets it, and without it nothing is checked.
#include <QString>

#include <atomic>

namespace tovrin::platform {

class Printer;
struct PrintOp;

struct TestSeam {
    // Every operation a printer is given, as it is given.
    void (*printed)(const Printer& printer, const PrintOp& op) = nullptr;
    // Every file written through atomicWrite, SaveFileWriter or ReplaceMany, once in place.
    void (*written)(const QString& path) = nullptr;
    // A text a writer encoded into CP932 while it held a letter the code page lacks (written "?").
    void (*lostLetter)(const QString& text) = nullptr;
    // A text a writer puts into a file while it holds a lone surrogate (a letter cut in two).
    void (*loneSurrogate)(const QString& text) = nullptr;
    // While it holds true, files take the way of a file system without unnamed files.
    const std::atomic<bool>* withoutUnnamedFiles = nullptr;
};

void setTestSeam(const TestSeam& seam);
const TestSeam& testSeam();

} // namespace tovrin::platform
