#pragma once
#include "platform/FileRead.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::keywords {

inline constexpr char16_t kHitPageFile[] = u"work.htm";

struct HitPageRequest {
    QString nodeText;      // "装置 (12)", or a map label's caption
    QString docList;       // ids each followed by ","
    QString sourceFolder;  // documents are sourceFolder/id/sel.htm
    QString serverAddress; // for key drawings not on disk
    bool fromMap = false;  // map labels: heading word marked, comparisons exact
};

// The line of a page's text that starts at `pos`, `pos` moved past its end; a line ends at CR LF
// or a lone CR (a lone LF does not end a line). nullopt at the end.
std::optional<QStringView> NextPageLine(QStringView text, qsizetype& pos);
// A document id names a folder directly under the source folder: no path separator, no "."
// or "..", no drive prefix.
bool IsPlainDocumentId(const QString& id);
// A document's sel.htm as one text, walked line by line (NextPageLine); nullopt when it cannot be
// read or the id is not plain.
std::optional<QString> ReadDocumentPage(const QString& sourceFolder, const QString& id,
                                        platform::Refusal* refused = nullptr);

// The keyword the page marks, the heading word and the count of a node text.
QString MarkedKeyword(const HitPageRequest& request);
QString HeadingWord(const QString& nodeText);
QString NodeCount(const QString& nodeText);

// One page line of document i (1-based) of n rewritten: bold marks dropped, the keyword
// marked, the previous and next links turned into jumps within the hit page.
QString RewriteHitLine(const QString& line, const QString& keyword, const QStringList& ids, int i, bool exact);

// The hit page's lines handed one by one to `line` as they are made, one document's page read at
// a time and walked without a text a line. `pump` runs before each document and each line.
void BuildHitPage(const HitPageRequest& request, const std::function<void()>& pump,
                  const std::function<void(const QString& line)>& line);
// The same lines gathered.
QStringList HitPageLines(const HitPageRequest& request, const std::function<void()>& pump = {});

// Builds and writes dataFolder/work.htm (UTF-8 with its mark, CR LF), each line as it is made.
// Empty on failure, else the file's path.
QString WriteHitPage(const QString& dataFolder, const HitPageRequest& request, const std::function<void()>& pump = {});

} // namespace tovrin::keywords
