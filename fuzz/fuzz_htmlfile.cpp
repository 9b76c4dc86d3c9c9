#include "FuzzCommon.h"
#include "patentweb/ActiveContent.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/ProcessedFile.h"
#include "patentweb/Translation.h"
#include "platform/Cp932.h"

#include <cstdlib>
#include <cstring>

using namespace tovrin;
using namespace tovrin::patentweb;
namespace hf = tovrin::patentweb::htmlfile;
namespace pf = tovrin::patentweb::processed;

// A saved Patent Web page as the HTML file job turns it into a processed file: the page cut
// into pieces line by line, the contents section (or the number table), each record framed and
// rendered with its translation from JPN.txt and active content removed; the file made is read
// back by the processed-file reader. Parts: the page, JPN.txt.
// The quick test and the removal of the active-content rule agree, and the removal is done in
// one go (its result holds nothing more to remove), on the decoded page, each piece and the
// input's bytes taken as UTF-16 (which reach the lone surrogates and the letters with case
// partners that CP932 never gives).
namespace {
void sameAsRemoval(const QString& text)
{
    const QString safe = sanitizeHtml(text);
    if (holdsActiveContent(text) != (safe != text)) std::abort();
    if (holdsActiveContent(safe)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, std::size_t(units.size()) * 2); // the input need not be aligned
    sameAsRemoval(units);
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), 2);
    const bool table = opt & 1;

    hf::RecordContext context;
    context.translation = opt & 2;
    context.count = 3;
    context.cgiServer = hf::NormaliseCgiServer(QStringLiteral("pw.example/cgi-bin/full"));
    if (context.translation)
        context.translations = TranslationIndex(BuildTranslationText(
            platform::cp932::splitLines(platform::cp932::decode(in[1])), TranslationReading{true}));

    QStringList out = pf::HeadLines(QStringLiteral("架空の見出し"));
    int piece = 0;
    bool stop = false;
    hf::RecordSequence records;
    const auto handle = [&](const QString& text) {
        sameAsRemoval(text);
        ++piece;
        if (text.isEmpty()) {
            stop = true;
            return;
        }
        if (piece == 1) {
            if (table) out << hf::TableHeadLines();
            const hf::FirstPiece first = hf::TakeFirstPiece(text, table, context.cgiServer, records);
            out << first.lines;
            stop = !first.recordsFollow;
            return;
        }
        const QString rendered = records.render(text, context);
        // What a record carries into the file passes the rule as it stands (a "<script" left in
        // it is text or inside a comment, as the browser reads it).
        if (holdsActiveContent(rendered)) std::abort();
        out << rendered.split(QStringLiteral("\r\n"));
    };

    const QString page = platform::cp932::decode(in[0]);
    sameAsRemoval(page);
    hf::PieceCutter cutter;
    std::vector<QString> pieces;
    for (const QString& line : platform::cp932::splitLines(page)) {
        cutter.addLine(line, pieces);
        for (const QString& p : pieces) {
            handle(p);
            if (stop) break;
        }
        pieces.clear();
        if (stop) break;
    }
    if (!stop) handle(cutter.finish());
    out << QString() << pf::ClosingLine(QStringLiteral("TovrinEx"), QStringLiteral("V1")) << pf::kLastLine;

    (void)pf::CountRecords(out);
    pf::Reader reader(out);
    while (const auto record = reader.next()) {
        fuzz::touch(record->number + record->title);
        if (record->last) break;
    }
    return 0;
}
