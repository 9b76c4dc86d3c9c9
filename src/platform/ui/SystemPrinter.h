#pragma once
#include "platform/Printer.h"

namespace tovrin::platform {

// The system printer (through CUPS).
std::unique_ptr<Printer> makeSystemPrinter();

} // namespace tovrin::platform
