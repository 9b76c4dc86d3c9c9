#pragma once
#include "platform/Printer.h"

#include <vector>

namespace tovrin::test {

// Keeps every operation a printer does from now on, for a test to look at.
class PrintRecorder {
public:
    explicit PrintRecorder(platform::Printer& printer)
    {
        printer.setObserver([this](const platform::PrintOp& op) { m_ops.push_back(op); });
    }
    PrintRecorder(const PrintRecorder&) = delete;
    PrintRecorder& operator=(const PrintRecorder&) = delete;

    const std::vector<platform::PrintOp>& ops() const { return m_ops; }
    void clearOps() { m_ops.clear(); }

private:
    std::vector<platform::PrintOp> m_ops;
};

// The tests' printer: measures with the real font engine and records every operation.
class RecordingPrinter : public platform::Printer {
public:
    const std::vector<platform::PrintOp>& ops() const { return m_recorder.ops(); }
    void clearOps() { m_recorder.clearOps(); }

private:
    PrintRecorder m_recorder{*this};
};

} // namespace tovrin::test
