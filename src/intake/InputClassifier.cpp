#include "InputClassifier.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "platform/TextLineReader.h"
#include "shared/PatentWebPage.h"
#include "shared/SavedPage.h"
#include "shared/TextFind.h"

#include <QFile>
#include <QFileInfo>

namespace tovrin::intake {

namespace {
constexpr int kMarkerLines = 10;

bool isReadableFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }
} // namespace

namespace {
// Takes one line into the class; false when the reading ends there (a Patent Web line decides
// the kind; a Morvel title does not, since a later Patent Web line wins over it).
bool classifyLine(InputClass& c, const QString& line)
{
    if (shared::hasPatentWebSign(line)) {
        c.inputKind = kPatentWebInput;
        return false;
    }
    if (shared::findNoCase(line, kMorvelWebTitle) >= 0) {
        c.inputKind = kMorvelWebInput;
        return true;
    }
    if (shared::hasProgramMark(line, kProcessedFileMarker)) c.processed = true;
    return true;
}
} // namespace

InputClass classifyInputLines(const QStringList& lines)
{
    InputClass c;
    for (const QString& line : lines)
        if (!classifyLine(c, line)) break;
    return c;
}

InputClass ClassifyInputFile(const QString& inputFileName)
{
    if (!isReadableFile(inputFileName) || shared::isSingleFileSaveFile(inputFileName)) return {};
    // The page streamed line by line: its lines are never held together, so a page of a few
    // megabytes of line ends costs what its bytes do.
    InputClass c;
    if (!platform::forEachPageLine(inputFileName, [&c](const QString& line) { return classifyLine(c, line); }))
        return {};
    return c;
}

bool isUsDocumentFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    return !platform::findFileNoCase(folder, QStringLiteral("usbij")).isEmpty() &&
           platform::findFileNoCase(folder, QStringLiteral("bij")).isEmpty();
}

bool hasIndividualFileMarker(const QStringList& firstLines)
{
    const int n = std::min<int>(int(firstLines.size()), kMarkerLines);
    for (int i = 0; i < n; ++i)
        if (shared::hasProgramMark(firstLines[i], shared::kIndividualFileMarker)) return true;
    return false;
}

bool FindIndividualFiles(const std::vector<QString>& inputFiles, int fileCount)
{
    for (int i = 0; i <= fileCount && i < int(inputFiles.size()); ++i) {
        const QString& path = inputFiles[size_t(i)];
        // Only the head is needed, read in the set the page declares; the marker as the split
        // writes it (Shift-JIS) counts too, in a page whose bytes disagree with its declaration.
        QStringList head;
        const bool read = platform::forEachPageLine(
            path,
            [&](const QString& line) {
                head << line;
                return head.size() < kMarkerLines;
            },
            platform::readBound(platform::FileKind::SavedPage));
        if (!read) return false;
        if (hasIndividualFileMarker(head)) return true;
        platform::OpenedFile opened;
        if (!opened.open(path, platform::readBound(platform::FileKind::SavedPage))) return false;
        QFile& f = opened.device();
        QByteArray bytes;
        for (int lines = 0; lines < kMarkerLines && !f.atEnd(); ++lines) bytes += f.readLine(64 * 1024);
        if (hasIndividualFileMarker(platform::cp932::splitLines(platform::cp932::decode(bytes)))) return true;
    }
    return false;
}

} // namespace tovrin::intake
