/*
 * Turns the printer's millimetre-scale calls into drawing operations. Each call first opens the
 * document if needed (ensureOpen), passes millimetres to the device hooks, then records the
 * operation with its page number for the test seam, the observer and the JSON-lines log. The base
 * Printer only measures, with fonts sized for 1200 dpi. PainterPrinter draws through a QPainter
 * scaled so that every device also works in 1200 dpi pixels. The PDF printer's factory names each
 * document's file and shares that name with its abort hook, so an aborted job deletes the file.
 */
#include "Printer.h"

#include "FontMap.h"
#include "TestSeam.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tovrin::platform {

namespace {

// Converts 1200 dpi pixels to millimetres, since 1200 px make one inch of 25.4 mm; 600 px gives
// 12.7 mm.
constexpr double pxToMm(double px) { return px / Printer::kDpi * 25.4; }

// Used for the log's coordinates, so 12.3456 mm is written as 12.35.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

QString printOpKindName(PrintOp::Kind k)
{
    switch (k) {
    case PrintOp::Kind::Text: return QStringLiteral("text");
    case PrintOp::Kind::Line: return QStringLiteral("line");
    case PrintOp::Kind::Picture: return QStringLiteral("picture");
    case PrintOp::Kind::NewPage: return QStringLiteral("newpage");
    case PrintOp::Kind::End: return QStringLiteral("end");
    case PrintOp::Kind::Abort: return QStringLiteral("abort");
    }
    // An out-of-range kind gives an empty name in the log's "op" field.
    return {};
}

Printer::Printer() = default;
Printer::~Printer() = default;

// The paper size less the margin on both sides: A4 gives 210 − 10 = 200 mm wide and 297 − 10 = 287
// mm high, B5 gives 172 × 247.
double Printer::pageWidth() const { return (m_paper == Paper::A4 ? 210.0 : 182.0) - 2 * kMarginMm; }
double Printer::pageHeight() const { return (m_paper == Paper::A4 ? 297.0 : 257.0) - 2 * kMarginMm; }

QFont Printer::qfont(const PrintFont& f)
{
    // A size of zero or less falls back to 10.5 pt. Points become pixels as size × 1200 / 72, so
    // 10.5 pt is 175 px, and the result is never under 1.
    QFont font(substituteFont(f.name));
    // Sized in pixels of the 1200 dpi drawing space, so that measuring and drawing agree.
    font.setPixelSize(std::max(1, int(std::lround((f.size > 0 ? f.size : 10.5) * kDpi / 72.0))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // With kerning off, no pair of letters moves away from the advances that textWidth measured.
    font.setKerning(false);
    return font;
}

// The width stays in millimetres, unlike textHeight: only y is in the caller's units.
double Printer::textWidth(const QString& text) const
{
    QFontMetricsF fm(qfont(m_font));
    return pxToMm(fm.horizontalAdvance(text));
}

// The line height of the current font, whatever text is passed, divided by the millimetres per
// unit.
double Printer::textHeight(const QString&) const
{
    QFontMetricsF fm(qfont(m_font));
    return pxToMm(fm.height()) / m_mmPerUnit;
}

// A units value of zero or less means millimetres (1 mm per unit); otherwise 1000 units on A4's
// 287 mm gives 0.287 mm per unit. The ratio is taken from the paper at this call, so setPaper
// afterwards does not change it.
void Printer::setScaleHeight(double units)
{
    m_scaleHeight = units > 0 ? units : 0;
    m_mmPerUnit = m_scaleHeight > 0 ? pageHeight() / m_scaleHeight : 1;
}

// The log is replaced only when the new file opens; on failure the old log stays. The new file is
// appended to.
bool Printer::setLogFile(const QString& path)
{
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    m_log = std::move(f);
    return true;
}

// Only a document's first error is kept; later failures only set the flag.
void Printer::fail(const QString& error)
{
    m_failed = true;
    if (m_error.isEmpty()) m_error = error;
}

// The first operation opens the document; later calls only report failure. Opening resets the page
// to 1 and clears the drawn flag and the old error. A device that cannot open leaves the document
// open and failed, so each later operation is skipped until endDoc or abort.
bool Printer::ensureOpen()
{
    if (m_open) return !m_failed;
    m_open = true;
    m_drawn = false;
    m_failed = false;
    m_error.clear();
    m_page = 1;
    if (!deviceBegin()) {
        const QString name = deviceName();
        fail(name.isEmpty() ? kPrinterOpenFailed : kPrinterOpenFailed + QStringLiteral(": ") + name);
    }
    return !m_failed;
}

// Stamps the current page on the operation; a NewPage op therefore carries the page it leaves,
// because newPage increments only after recording.
void Printer::record(PrintOp op)
{
    op.page = m_page;
    // The check sees the document's first operation while drawn() is still false.
    if (const auto check = testSeam().printed) check(*this, op);
    // End and Abort do not count as drawing.
    if (op.kind != PrintOp::Kind::End && op.kind != PrintOp::Kind::Abort) m_drawn = true;
    if (m_observer) m_observer(op);
    if (m_log) {
        QJsonObject o{{QStringLiteral("page"), op.page}, {QStringLiteral("op"), printOpKindName(op.kind)}};
        switch (op.kind) {
        case PrintOp::Kind::Text:
            o.insert(QStringLiteral("x"), round2(op.x));
            o.insert(QStringLiteral("y"), round2(op.y));
            o.insert(QStringLiteral("font"), op.font.name);
            o.insert(QStringLiteral("size"), op.font.size);
            o.insert(QStringLiteral("bold"), op.font.bold);
            o.insert(QStringLiteral("underline"), op.font.underline);
            o.insert(QStringLiteral("text"), op.text);
            break;
        case PrintOp::Kind::Line:
            o.insert(QStringLiteral("x1"), round2(op.x));
            o.insert(QStringLiteral("y1"), round2(op.y));
            o.insert(QStringLiteral("x2"), round2(op.x2));
            o.insert(QStringLiteral("y2"), round2(op.y2));
            o.insert(QStringLiteral("color"), op.color.name());
            break;
        case PrintOp::Kind::Picture:
            o.insert(QStringLiteral("x"), round2(op.x));
            o.insert(QStringLiteral("y"), round2(op.y));
            o.insert(QStringLiteral("width"), round2(op.x2));
            o.insert(QStringLiteral("height"), round2(op.y2));
            break;
        default: break;
        }
        // One compact JSON object per line, flushed after each, so the file holds every operation
        // done so far.
        m_log->write(QJsonDocument(o).toJson(QJsonDocument::Compact));
        m_log->write("\n");
        m_log->flush();
    }
}

// Empty text draws nothing but still opens the document and moves down a line. In both cases x
// returns to 0 and y grows by textHeight, in vertical units.
void Printer::print(const QString& text)
{
    if (!text.isEmpty()) printInline(text);
    else ensureOpen();
    m_x = 0;
    m_y += textHeight();
}

// y is converted to millimetres for the device and the op, while x advances in millimetres by the
// width measured in the current font.
void Printer::printInline(const QString& text)
{
    if (!ensureOpen()) return;
    PrintOp op;
    op.kind = PrintOp::Kind::Text;
    op.x = m_x;
    op.y = ymm(m_y);
    op.font = m_font;
    op.text = text;
    deviceText(m_x, op.y, text, m_font);
    record(op);
    m_x += textWidth(text);
}

// Both y ends are converted to millimetres; afterwards the current position is the second end, in
// the caller's units.
void Printer::line(double x1, double y1, double x2, double y2, const QColor& color)
{
    if (!ensureOpen()) return;
    PrintOp op;
    op.kind = PrintOp::Kind::Line;
    op.x = x1;
    op.y = ymm(y1);
    op.x2 = x2;
    op.y2 = ymm(y2);
    op.color = color;
    deviceLine(x1, op.y, x2, op.y2, color);
    record(op);
    m_x = x2;
    m_y = y2;
}

// A null image is recorded but not drawn. The height, like y, is converted to millimetres, and the
// current position stays.
void Printer::picture(const QImage& image, double x, double y, double width, double height)
{
    if (!ensureOpen()) return;
    PrintOp op;
    op.kind = PrintOp::Kind::Picture;
    op.x = x;
    op.y = ymm(y);
    op.x2 = width;
    op.y2 = ymm(height);
    if (!image.isNull()) devicePicture(image, x, op.y, width, op.y2);
    record(op);
}

// The device page is made before recording; the position then returns to the top left.
void Printer::newPage()
{
    if (!ensureOpen()) return;
    deviceNewPage();
    PrintOp op;
    op.kind = PrintOp::Kind::NewPage;
    record(op);
    ++m_page;
    m_x = 0;
    m_y = 0;
}

// With no open document the call succeeds at once. An earlier failure or a failed device end
// returns false. The End op is still recorded and the document closes, so the next operation opens
// a new one.
bool Printer::endDoc()
{
    if (!m_open) return true; // nothing was printed
    bool ok = !m_failed;
    if (!deviceEnd()) {
        fail(QStringLiteral("印刷出力を完了できませんでした"));
        ok = false;
    }
    PrintOp op;
    op.kind = PrintOp::Kind::End;
    record(op);
    m_open = false;
    m_x = m_y = 0;
    return ok;
}

// Does nothing when no document is open. Otherwise the device drops its output and the document
// closes, with the current position left as it was.
void Printer::abort()
{
    if (!m_open) return;
    deviceAbort();
    PrintOp op;
    op.kind = PrintOp::Kind::Abort;
    record(op);
    m_open = false;
}

PainterPrinter::PainterPrinter(DeviceFactory factory) : m_factory(std::move(factory)) {}

PainterPrinter::~PainterPrinter()
{
    // A painter still active (a document neither ended nor aborted) is ended here.
    if (m_painter && m_painter->isActive()) m_painter->end();
}

// Device pixels of a position in the printable area.
double PainterPrinter::px(double mm) const { return (mm + kMarginMm) / 25.4 * kDpi; }
// px adds kMarginMm, so position 0 lands at 5 / 25.4 × 1200 ≈ 236.2 px. len adds no margin and
// serves widths, heights and the pen: 0.2 mm is about 9.45 px.
double PainterPrinter::len(double mm) const { return mm / 25.4 * kDpi; }

QString PainterPrinter::deviceName() const { return m_deviceName; }

bool PainterPrinter::deviceBegin()
{
    // A new device for each document, with the current paper and duplex setting.
    m_device = m_factory(paper(), duplex());
    if (!m_device) return false;
    // A PDF device's target file, set as a property by the factory, becomes the name used in
    // messages.
    if (auto* pdf = dynamic_cast<QPdfWriter*>(m_device.get())) m_deviceName = pdf->property("tovrinTarget").toString();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device.get())) {
        // Both are released on failure, so the next document starts afresh.
        m_painter.reset();
        m_device.reset();
        return false;
    }
    // Every device draws in 1200 dpi pixels, the measuring resolution.
    const double scale = double(m_device->logicalDpiX()) / kDpi;
    // The scale is device dpi / 1200: a 600 dpi device gets 0.5, so 1200 dpi coordinates land in
    // place.
    m_painter->scale(scale, scale);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
}

void PainterPrinter::deviceText(double x, double y, const QString& text, const PrintFont& font)
{
    if (!m_painter) return;
    const QFont qf = qfont(font);
    QFontMetricsF fm(qf);
    m_painter->setFont(qf);
    m_painter->setPen(Qt::black);
    // drawText takes the baseline, so adding the ascent puts the text's top at y.
    m_painter->drawText(QPointF(px(x), px(y) + fm.ascent()), text);
}

void PainterPrinter::deviceLine(double x1, double y1, double x2, double y2, const QColor& color)
{
    if (!m_painter) return;
    QPen pen(color);
    pen.setWidthF(len(0.2));
    m_painter->setPen(pen);
    m_painter->drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void PainterPrinter::devicePicture(const QImage& image, double x, double y, double w, double h)
{
    if (!m_painter) return;
    m_painter->drawImage(QRectF(px(x), px(y), len(w), len(h)), image);
}

void PainterPrinter::deviceNewPage()
{
    if (m_device) m_device->newPage();
}

bool PainterPrinter::deviceEnd()
{
    // Without a painter (begin failed) the end reports failure. Otherwise painter and device are
    // released whether ending worked or not.
    if (!m_painter) return false;
    const bool ok = m_painter->end();
    m_painter.reset();
    m_device.reset();
    return ok;
}

void PainterPrinter::deviceAbort()
{
    if (m_painter) m_painter->end();
    m_painter.reset();
    m_device.reset();
}

namespace {
// An aborted job leaves no file, as a spooler drops an aborted print job: a PDF of the pages
// printed so far would look like finished output.
class PdfPrinter : public PainterPrinter {
public:
    PdfPrinter(DeviceFactory factory, std::shared_ptr<QString> target)
        : PainterPrinter(std::move(factory)), m_target(std::move(target))
    {
    }

protected:
    void deviceAbort() override
    {
        PainterPrinter::deviceAbort();
        // The current document's file is removed after the base releases the device; the name is
        // empty until a first document has begun.
        if (!m_target->isEmpty()) QFile::remove(*m_target);
    }

private:
    std::shared_ptr<QString> m_target;
};
} // namespace

std::unique_ptr<Printer> makePdfPrinter(const QString& path)
{
    // Shared by the factory and the printer: docNo counts documents begun, and current holds the
    // latest file for the abort hook.
    auto docNo = std::make_shared<int>(0);
    auto current = std::make_shared<QString>();
    return std::make_unique<PdfPrinter>(
        [path, docNo, current](Paper paper, bool) -> std::unique_ptr<QPagedPaintDevice> {
            ++*docNo;
            QString target = path;
            // From the second document on, the number goes before the suffix: /tmp/out.pdf becomes
            // /tmp/out-2.pdf.
            if (*docNo > 1) {
                const QFileInfo fi(path);
                target = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('-') +
                         QString::number(*docNo) + QLatin1Char('.') + fi.suffix();
            }
            *current = target;
            auto w = std::make_unique<QPdfWriter>(target);
            w->setProperty("tovrinTarget", target);
            // At 1200 dpi the painter's scale in deviceBegin comes out as 1.
            w->setResolution(int(Printer::kDpi));
            w->setPageSize(QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::B5));
            // No page margins, since px already places output kMarginMm inside the paper.
            w->setPageMargins(QMarginsF(0, 0, 0, 0));
            w->setCreator(QStringLiteral("Tovrin"));
            return w;
        },
        current);
}

} // namespace tovrin::platform
