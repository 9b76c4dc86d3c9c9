#include "keywords/WordData.h"

#include "keywords/KeywordExtraction.h"
#include "platform/FileUtil.h"
#include "shared/VbText.h"

namespace tovrin::keywords {

bool SaveWordData(const shared::SharedState& s)
{
    if (s.ReopenWordData == 1) return true;
    QStringList lines{s.SourceFolder};
    for (int n = 1; n <= s.KwTotal; ++n)
        lines << s.KwWord[n] + QLatin1Char(',') + QString::number(s.KwDocCount[n]) + QLatin1Char(',') + s.KwDocList[n];
    return platform::writeTextLines(platform::joinPath(s.DataFolder, QString::fromUtf16(kWordDataFile)), lines);
}

LoadResult LoadWordData(shared::SharedState& s, int* leftOut)
{
    const auto lines = platform::readTextLines(platform::joinPath(s.SourceFolder, QString::fromUtf16(kWordDataFile)));
    if (!lines) return LoadResult::Unreadable;
    for (int n = 1; n <= s.KwTotal; ++n) {
        s.KwWord[n].clear();
        s.KwDocList[n].clear();
        s.KwDocCount[n] = 0;
    }
    s.KwTotal = 0;
    if (lines->isEmpty()) return LoadResult::Loaded;
    s.SourceFolder = lines->front();
    if (leftOut) *leftOut = 0;
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QString& line = lines->at(i);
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
