#pragma once
#include "platform/FontMap.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class QFont;
class QPagedPaintDevice;
class QPainter;

namespace tovrin::platform {

enum class Paper { A4, B5 };

struct PrintFont {
    QString name = fonts::kMincho;
    double size = 10.5; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One printer operation as observed and logged; positions in millimetres from the top left of
// the printable area.
struct PrintOp {
    enum class Kind { Text, Line, Picture, NewPage, End, Abort };
    Kind kind = Kind::Text;
    int page = 1;
    double x = 0, y = 0, x2 = 0, y2 = 0; // text: x, y; line: both ends; picture: box (x, y, x2 = width, y2 = height)
    PrintFont font;
    QString text;
    QColor color;
};

QString printOpKindName(PrintOp::Kind k);

// The start of the error text of a printer (or PDF file) that cannot be opened; its name follows.
inline const QString kPrinterOpenFailed = QStringLiteral("プリンタを開けません");
// What a job says of a print it could not make; the printer's error text follows.
inline const QString kPrintFailed = QStringLiteral("印刷できませんでした: ");

// The system printer with a millimetre scale. Text is placed with its top at the current
// position; a print with a line end moves to the left edge of the next line, one without moves
// right by the text's width. Every operation is logged to a JSON-lines file as it is done when one
// is set, and handed to the observer when there is one. Subclasses put the operations on a
// device; the base class itself only measures.
class Printer {
public:
    Printer();
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    void setPaper(Paper paper) { m_paper = paper; }
    Paper paper() const { return m_paper; }
    void setDuplex(bool on) { m_duplex = on; }
    bool duplex() const { return m_duplex; }
    // The printable area, in mm. Positions are measured from its top left corner, which lies
    // kMarginMm inside the paper's edges, as on a real printer.
    double pageWidth() const;
    double pageHeight() const;
    static constexpr double kMarginMm = 5.0;
    // The printable height in the caller's vertical units (0: millimetres). The y of positions,
    // lines and pictures and the line height are then in those units; the device and the log
    // get millimetres.
    void setScaleHeight(double units);
    double scaleHeight() const { return m_scaleHeight > 0 ? m_scaleHeight : pageHeight(); }

    void setFont(const PrintFont& font) { m_font = font; }
    const PrintFont& font() const { return m_font; }
    void setFontName(const QString& name) { m_font.name = name; }
    void setFontSize(double pt) { m_font.size = pt; }
    void setBold(bool on) { m_font.bold = on; }
    void setItalic(bool on) { m_font.italic = on; }
    void setUnderline(bool on) { m_font.underline = on; }

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double mm) { m_x = mm; }
    void setCurrentY(double mm) { m_y = mm; }
    void moveTo(double xMm, double yMm)
    {
        m_x = xMm;
        m_y = yMm;
    }

    // Text at the current position, then to the start of the next line.
    void print(const QString& text = {});
    // Text at the current position; the position moves right by the text's width.
    void printInline(const QString& text);
    double textWidth(const QString& text) const;                         // mm, in the current font
    double textHeight(const QString& text = QStringLiteral("Ag")) const; // one line in the current font, vertical units

    void line(double x1, double y1, double x2, double y2, const QColor& color = Qt::black);
    // Picture stretched into the box.
    void picture(const QImage& image, double x, double y, double width, double height);
    void newPage();
    // Finishes the document; false when the printed output could not be made.
    bool endDoc();
    // Drops the document in progress.
    void abort();
    // Starts the document now rather than at its first operation, so that a job can find out
    // before its work that the printer (or the PDF file) cannot be opened; false then, with the
    // reason in errorText().
    bool open() { return ensureOpen(); }

    int page() const { return m_page; }
    bool inDocument() const { return m_open; }
    // Whether the document in progress holds anything yet (opened, nothing drawn: false).
    bool drawn() const { return m_open && m_drawn; }
    bool failed() const { return m_failed; }
    QString errorText() const { return m_error; }

    // JSON-lines log of every operation, written as it goes; false when the file cannot be opened.
    bool setLogFile(const QString& path);
    // Called with every operation as it is done; nothing is kept here.
    void setObserver(std::function<void(const PrintOp&)> observer) { m_observer = std::move(observer); }

    // Font metrics at the measuring resolution (1200 dpi), shared by every printer.
    static QFont qfont(const PrintFont& f);
    static constexpr double kDpi = 1200.0;

protected:
    // The printer or file that the output goes to, for messages; empty when unknown.
    virtual QString deviceName() const { return {}; }
    // Device hooks; positions in mm. begin returns false when the device cannot be opened.
    virtual bool deviceBegin() { return true; }
    virtual void deviceText(double, double, const QString&, const PrintFont&) {}
    virtual void deviceLine(double, double, double, double, const QColor&) {}
    virtual void devicePicture(const QImage&, double, double, double, double) {}
    virtual void deviceNewPage() {}
    virtual bool deviceEnd() { return true; }
    virtual void deviceAbort() {}
    void fail(const QString& error);

private:
    bool ensureOpen();
    void record(PrintOp op);

    double ymm(double y) const { return y * m_mmPerUnit; }
    Paper m_paper = Paper::A4;
    bool m_duplex = false;
    double m_scaleHeight = 0;
    double m_mmPerUnit = 1;
    PrintFont m_font;
    double m_x = 0, m_y = 0;
    int m_page = 1;
    bool m_open = false;
    bool m_drawn = false;
    bool m_failed = false;
    QString m_error;
    std::function<void(const PrintOp&)> m_observer;
    std::unique_ptr<QFile> m_log;
};

// Draws on a paged device (a PDF file or the system printer) through QPainter.
class PainterPrinter : public Printer {
public:
    using DeviceFactory = std::function<std::unique_ptr<QPagedPaintDevice>(Paper paper, bool duplex)>;
    explicit PainterPrinter(DeviceFactory factory);
    ~PainterPrinter() override;

protected:
    QString deviceName() const override;
    bool deviceBegin() override;
    void deviceText(double x, double y, const QString& text, const PrintFont& font) override;
    void deviceLine(double x1, double y1, double x2, double y2, const QColor& color) override;
    void devicePicture(const QImage& image, double x, double y, double w, double h) override;
    void deviceNewPage() override;
    bool deviceEnd() override;
    void deviceAbort() override;

private:
    double px(double mm) const;
    double len(double mm) const;
    DeviceFactory m_factory;
    std::unique_ptr<QPagedPaintDevice> m_device;
    QString m_deviceName; // the file of the last PDF device made, for messages
    std::unique_ptr<QPainter> m_painter;
};

// A PDF printer: each document goes to `path`; a second document in one run goes to
// "name-2.pdf" and so on.
std::unique_ptr<Printer> makePdfPrinter(const QString& path);

} // namespace tovrin::platform
