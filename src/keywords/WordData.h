#pragma once
#include "shared/SharedState.h"

#include <QString>

namespace tovrin::keywords {

inline constexpr char16_t kWordDataFile[] = u"worddata.txt";

// Writes DataFolder/worddata.txt: line 1 SourceFolder, then "word,count,id,id,…," per keyword
// (CP932, CR LF, replaced atomically). Nothing is written for a reopened analysis.
// False when the file could not be written.
bool SaveWordData(const shared::SharedState& state);

enum class LoadResult { Loaded, Unreadable };
// Reads SourceFolder/worddata.txt into the keyword table and SourceFolder (line 1). Lines
// without their two commas are passed over; at most 9000 keywords are kept, the keywords past
// them are counted in `leftOut`.
LoadResult LoadWordData(shared::SharedState& state, int* leftOut = nullptr);

} // namespace tovrin::keywords
