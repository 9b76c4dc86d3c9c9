#include "FuzzCommon.h"
#include "jobrunner/AbstractMeasures.h"
#include "jobrunner/SectionExtractor.h"
#include "platform/Cp932.h"
#include "shared/HtmlEscape.h"

#include <QDir>

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::jobrunner;

namespace {
const char* const kCodes[] = {"1", "31", "3", "5", "6", "7", "8"};
const SectionFile kFiles[] = {SectionFile::Claims, SectionFile::Field, SectionFile::Abstract, SectionFile::Means};
constexpr int kRoomLines = 21;
} // namespace

// The section files of a document folder from outside (claims, field, abstract, means, in that
// order, separated by the part mark), read through the folder loader. The first bytes pick the
// output code and where the layout stands. Pieces must stay inside the room and the page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 4) return 0;
    static const QString folder = [] {
        const QString f = fuzz::scratch() + QStringLiteral("/00054321");
        QDir().mkpath(f);
        return f;
    }();
    SectionInput input;
    input.meaning = OutputMeaningOf(QLatin1String(kCodes[data[0] % 7]));
    if (input.meaning.list == ListKind::Html)
        input.meaning.table = HtmlListTable(shared::kBatchInput, 1 + (data[0] / 7) % 3);
    input.initialViewClaims = (data[1] & 1) ? 2 : 0;
    input.patentNumber = (data[1] & 2) ? QStringLiteral("特許1234567") : QString();
    input.title = QStringLiteral("架空の<装置>&方法");
    input.roomLine = data[2] % (kRoomLines + 1);
    input.roomColumn = (data[2] / 64) % 2;
    input.compactLine = data[3] % kCompactLastLine;

    const QByteArray in = fuzz::bytes(data + 4, size - 4);
    const QList<QByteArray> files = fuzz::parts(in, 4);
    qsizetype inputChars = 0;
    for (int i = 0; i < 4; ++i) {
        const QString path = folder + QLatin1Char('/') + sectionFileName(kFiles[i]);
        // An empty part stands for a missing file.
        if (files[i].isEmpty()) QFile::remove(path);
        else if (!fuzz::putFile(path, files[i])) return 0;
        inputChars += files[i].size();
    }

    const SectionResult r = ExtractSections(input, folderSectionLoader(folder));
    qsizetype outChars = 0;
    for (const SectionOutput& o : r.outputs) {
        outChars += o.text.size();
        switch (o.kind) {
        case SectionOutput::Kind::Room:
        case SectionOutput::Kind::CutMark:
            if (o.line < 0 || o.line > kRoomLines || o.column < 0 || o.column > 1) std::abort();
            break;
        case SectionOutput::Kind::Compact:
            if (o.line < 0 || o.line > kCompactLastLine) std::abort();
            break;
        case SectionOutput::Kind::Line: break;
        }
    }
    if (r.roomLine < 0 || r.roomLine > kRoomLines + 1 || r.roomColumn < 0 || r.roomColumn > 1) std::abort();
    // Output comes from the files: HTML escapes at most quintuple a character; each piece adds
    // at most a title, a bullet and a mark.
    if (outChars > 5 * inputChars + 64 * qsizetype(r.outputs.size()) + 256) std::abort();
    if (r.outputs.size() > qsizetype(inputChars) + 16) std::abort();
    (void)shared::escapeHtmlKeepingQuotes(platform::cp932::decode(in));
    return 0;
}
