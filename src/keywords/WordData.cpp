#include "keywords/WordData.h"

#include "keywords/KeywordExtraction.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "shared/NumberText.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"

namespace tovrin::keywords {

bool SaveWordData(const shared::SharedState& s)
{
    if (s.ReopenWordData == 1) return true;
    // A table the analysis reads back: Shift-JIS, or UTF-8 with its mark when a word or the folder
    // holds a letter Shift-JIS lacks.
    QStringList lines;
    lines.reserve(s.KwTotal + 1);
    lines << s.SourceFolder;
    for (int n = 1; n <= s.KwTotal; ++n)
        lines << s.KwWord[n] + QLatin1Char(',') + QString::number(s.KwDocCount[n]) + QLatin1Char(',') + s.KwDocList[n];
    return shared::writeTableFile(platform::joinPath(s.DataFolder, QString::fromUtf16(kWordDataFile)), lines);
}

LoadResult LoadWordData(shared::SharedState& s, int* leftOut)
{
    const QString path = platform::joinPath(s.SourceFolder, QString::fromUtf16(kWordDataFile));
    if (!platform::isReadableFile(path, platform::readBound(platform::FileKind::Table))) return LoadResult::Unreadable;
    for (int n = 1; n <= s.KwTotal; ++n) {
        s.KwWord[n].clear();
        s.KwDocList[n].clear();
        s.KwDocCount[n] = 0;
    }
    s.KwTotal = 0;
    if (leftOut) *leftOut = 0;
    // The first line names the folder (an empty one none); each later line is a keyword.
    bool folderNamed = false;
    const auto read = platform::forEachTableLine(path, [&](const QString& line, int number) {
        if (number == 1) {
            s.SourceFolder = platform::pathReadBack(line); // "〜" read back as "～"
            folderNamed = true;
            return true;
        }
        if (!folderNamed) {
            s.SourceFolder.clear();
            folderNamed = true;
        }
        const qsizetype p1 = line.indexOf(QLatin1Char(','));
        const qsizetype p2 = p1 < 0 ? -1 : line.indexOf(QLatin1Char(','), p1 + 1);
        if (p2 < 0 || p1 == 0) return true;
        if (s.KwTotal >= kMaxKeywords) {
            if (leftOut) ++*leftOut;
            return true;
        }
        const int n = ++s.KwTotal;
        s.KwWord[n] = line.left(p1);
        s.KwDocCount[n] = shared::leniantInt(line.mid(p1 + 1, p2 - p1 - 1));
        s.KwDocList[n] = line.mid(p2 + 1);
        return true;
    });
    if (!read) return LoadResult::Unreadable;
    // A file of empty lines only names no folder.
    if (*read > 0 && !folderNamed) s.SourceFolder.clear();
    return LoadResult::Loaded;
}

} // namespace tovrin::keywords
