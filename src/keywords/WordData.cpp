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
    const auto lines = platform::readTableLines(platform::joinPath(s.SourceFolder, QString::fromUtf16(kWordDataFile)));
    if (!lines) return LoadResult::Unreadable;
    for (int n = 1; n <= s.KwTotal; ++n) {
        s.KwWord[n].clear();
        s.KwDocList[n].clear();
        s.KwDocCount[n] = 0;
    }
    s.KwTotal = 0;
    if (lines->lineCount == 0) return LoadResult::Loaded;
    // The first line names the folder (an empty one none); each later line is a keyword.
    const bool folderLine = !lines->numbers.isEmpty() && lines->numbers.front() == 1;
    s.SourceFolder = folderLine ? platform::pathReadBack(lines->lines.front()) : QString(); // "〜" read back as "～"
    if (leftOut) *leftOut = 0;
    for (qsizetype i = folderLine ? 1 : 0; i < lines->lines.size(); ++i) {
        const QString& line = lines->lines.at(i);
        const qsizetype p1 = line.indexOf(QLatin1Char(','));
        const qsizetype p2 = p1 < 0 ? -1 : line.indexOf(QLatin1Char(','), p1 + 1);
        if (p2 < 0 || p1 == 0) continue;
        if (s.KwTotal >= kMaxKeywords) {
            if (leftOut) ++*leftOut;
            continue;
        }
        const int n = ++s.KwTotal;
        s.KwWord[n] = line.left(p1);
        s.KwDocCount[n] = shared::leniantInt(line.mid(p1 + 1, p2 - p1 - 1));
        s.KwDocList[n] = line.mid(p2 + 1);
    }
    return LoadResult::Loaded;
}

} // namespace tovrin::keywords
