#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tovrin::platform {
class PageLines;
}

namespace tovrin::citation {

// The tables' sizes: groups 1 to 2000 of a page, members 1 to 300 of a group. Members and
// groups beyond them are not stored (reading goes on).
inline constexpr int kMaxFamilyGroups = 2000;
inline constexpr int kMaxFamilyMembers = 300;

// One family group of this month's page.
struct FamilyGroup {
    // Member texts, member 1 first: member 1's text is its key alone; a later member's text is
    // its key, "&nbsp;" and its issue date, then "&nbsp;" and its title when it has one.
    QStringList members;
    // The items of the first member's two detail lines.
    QString issueDate, title, info1, info2;
};

// This month's page: the groups in page order (group g at index g − 1) and G, the number of
// groups with members that a boundary line ended. Stored groups beyond G (members after the
// last boundary) are kept but never searched.
struct CurrentFamilies {
    std::vector<FamilyGroup> groups;
    int groupCount = 0; // G
};

// Last month's page: for each group k (0 to M) its member keys, each followed by ",". Group 0
// holds keys before the first boundary line and is never searched.
struct PreviousFamilies {
    std::vector<QString> keys;
    int groupCount = 0; // M: every boundary line read
};

// Reads the saved "Complete Family Report" pages line by line by their fixed markers (no HTML
// parsing): exactly on a page as the service writes it, in any case and with quoted values on a
// page saved by today's browsers (citation/PageMarks). One reader serves one run: the table flag set by the first "<table " line of this
// month's page holds for last month's page too. A file that cannot be read reads as empty.
class FamilyPageReader {
public:
    // Called at the first line of this month's page and then whenever 5 seconds have passed
    // since the last call; reading stops when it returns false.
    using Progress = std::function<bool()>;

    // A page's lines one at a time (nullopt at its end), and back to its first: the marks' case
    // is found in a first pass.
    struct Lines {
        std::function<std::optional<QString>()> next;
        std::function<void()> rewind;
        static Lines of(platform::PageLines& page);
    };

    // The files are read in the set the page declares, line by line from their bytes in hand
    // (platform::PageLines): a page of many short lines costs its bytes.
    CurrentFamilies readCurrent(const QString& path, const Progress& progress = {});
    CurrentFamilies readCurrentLines(const Lines& lines, const Progress& progress = {});
    CurrentFamilies readCurrentLines(const QStringList& lines, const Progress& progress = {});
    PreviousFamilies readPrevious(const QString& path);
    PreviousFamilies readPreviousLines(const Lines& lines);
    PreviousFamilies readPreviousLines(const QStringList& lines);

    // False when the progress hook stopped the last reading of this month's page.
    bool completed() const { return m_completed; }

private:
    bool m_tableSeen = false;
    bool m_completed = true;
};

// A member key: the text after the member marker up to the next "&nbsp;", "_", and the text
// between that "&nbsp;" and the next one. `hasSuffix` tells whether the second "&nbsp;" was
// found (without it the suffix is empty).
struct MemberKey {
    QString key;
    bool hasSuffix = false;
};
MemberKey memberKey(const QString& line, qsizetype markerEnd);

} // namespace tovrin::citation
