#include "RtfWordDocument.h"

#include "FileRead.h"
#include "FileReplace.h"
#include "Letters.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace tovrin::platform {

namespace {
constexpr double kTwipsPerMm = 1440.0 / 25.4;
}

QByteArray rtfEscape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            out += "\\par\n";
        } else if (c == u'\n') {
            out += "\\par\n";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c < 0x20) {
            // other control characters have no place in a paragraph
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(c)));
            out += '?';
        }
    }
    return out;
}

bool RtfWordDocument::open(const QString& templatePath, const QString& outputPath)
{
    m_open = false;
    m_body.clear();
    const auto bytes = readFileBytes(templatePath);
    if (!bytes || !bytes->startsWith("{\\rtf")) return false;
    const qsizetype close = bytes->lastIndexOf('}');
    if (close < 0) return false;
    // The output is replaced only when the document is saved; here it must merely be possible.
    const QFileInfo output(outputPath);
    if (output.isDir() || !QFileInfo(output.absolutePath()).isWritable()) return false;
    m_head = bytes->left(close);
    if (!m_head.endsWith('\n')) m_head += '\n';
    m_outputPath = outputPath;
    m_open = true;
    return true;
}

void RtfWordDocument::typeText(const QString& text)
{
    if (!m_open) return;
    checkWholeLetters(text);
    m_body += rtfEscape(text);
}

void RtfWordDocument::insertParagraph()
{
    if (m_open) m_body += "\\par\n";
}

void RtfWordDocument::pastePicture(const QImage& picture)
{
    if (!m_open || picture.isNull()) return;
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!picture.save(&buf, "PNG")) return;
    // Size as the picture's resolution gives it (96 dpi when it has none), shrunk to the text area.
    const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
    double wMm = picture.width() / dpmX * 1000.0;
    double hMm = picture.height() / dpmY * 1000.0;
    const double scale = std::min({1.0, kMaxPictureWidthMm / wMm, kMaxPictureHeightMm / hMm});
    wMm *= scale;
    hMm *= scale;
    m_body += "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" +
              QByteArray::number(picture.height()) + "\\picwgoal" + QByteArray::number(qRound(wMm * kTwipsPerMm)) +
              "\\pichgoal" + QByteArray::number(qRound(hMm * kTwipsPerMm)) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_body += hex.mid(i, 128);
        m_body += '\n';
    }
    m_body += "}";
}

void RtfWordDocument::insertPageBreak()
{
    if (!m_open) return;
    // The break stands in a paragraph of its own: some readers move the whole paragraph that
    // holds a \page to the next page, and with it a picture pasted at the end of the page.
    if (!m_body.isEmpty() && !m_body.endsWith("\\par\n")) m_body += "\\par\n";
    m_body += "\\page\n";
}

bool RtfWordDocument::saveAndClose()
{
    if (!m_open) return false;
    m_open = false;
    const bool ok = atomicWrite(m_outputPath, m_head + m_body + "}\n");
    m_body.clear();
    return ok;
}

void RtfWordDocument::discard()
{
    m_open = false;
    m_body.clear();
}

} // namespace tovrin::platform
