/*
 * makeSystemPrinter returns a PainterPrinter whose factory builds a new high-resolution QPrinter
 * for each print, set to the paper and duplex mode it is asked for. The subclass only supplies the
 * device name for messages.
 */
#include "SystemPrinter.h"

#include <QPageSize>
#include <QPrinter>

namespace tovrin::platform {

namespace {
// Names the printer in messages: the one the print goes to.
class SystemPrinter : public PainterPrinter {
public:
    using PainterPrinter::PainterPrinter;

protected:
    // A default-constructed QPrinter reports the printer that a print would go to.
    QString deviceName() const override { return QPrinter().printerName(); }
};
} // namespace

std::unique_ptr<Printer> makeSystemPrinter()
{
    return std::make_unique<SystemPrinter>([](Paper paper, bool duplex) -> std::unique_ptr<QPagedPaintDevice> {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Any paper other than A4 is printed as B5.
        p->setPageSize(QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::B5));
        // Page coordinates start at the paper's corner, not at the printable area.
        p->setFullPage(true);
        p->setDuplex(duplex ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
        p->setDocName(QStringLiteral("Tovrin"));
        return p;
    });
}

} // namespace tovrin::platform
