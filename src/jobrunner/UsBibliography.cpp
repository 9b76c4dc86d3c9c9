/*
 * Reads the bibliographic file of a US document into a UsRecord, one line at a time. Each one-line
 * field takes its value from column 28 of the line holding its tag. The title, inventor, assignee
 * and class blocks open at their tag and keep collecting lines until a line starts a new field.
 * The read functions find a folder's file by name without regard to case and return nullopt when
 * it is missing or unreadable.
 */
#include "jobrunner/UsBibliography.h"
#include "jobrunner/DocumentFiles.h"
#include "jobrunner/DocumentLines.h"

#include "platform/FileRead.h"
#include "platform/Letters.h"

namespace tovrin::jobrunner {

namespace {

const QString kPatentTag = QStringLiteral("[11]PATENT:");
const QString kIssueDateTag = QStringLiteral("[45]ISSUE_DATE:");
const QString kApplNoTag = QStringLiteral("[21]APPL._NO:");
const QString kFilingDateTag = QStringLiteral("[22]FILING_DATE:");
const QString kTitleTag = QStringLiteral("[54]TITLE_OF_INVENTION:");
const QString kClaimsTag = QStringLiteral("NUMBER_OF_CLAIMS:");
const QString kPagesTag = QStringLiteral("TOTAL_PATENT_PAGES:");
const QString kInventorTag = QStringLiteral("[76]INVENTOR:");
const QString kAssigneeTag = QStringLiteral("[73]ASSIGNEE:");
const QString kUsClassTag = QStringLiteral("[52]U.S._CLASS:");
const QString kIpcClassTag = QStringLiteral("[51]IPC_CLASS:");

constexpr int kValueColumn = 27; // 0-based: column 28

QString withoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// A line that does not hold the block's tag closes it when its columns 2 and 3 sort after
// two blanks, i.e. it starts a new field.
bool closesBlock(const QString& line, const QString& tag)
{
    // A continuation line with blanks in columns 2 and 3 compares equal to two blanks and keeps
    // the block open. A line too short to hold both columns compares less and keeps it open as
    // well.
    return !line.contains(tag) && QString::compare(line.mid(1, 2), QStringLiteral("  ")) > 0;
}

bool isEntryLine(const QString& line)
{
    // The size check keeps at() inside the line, so a line of 27 characters or fewer is never an
    // entry.
    return line.size() > kValueColumn && line.at(kValueColumn) == QLatin1Char('-');
}

} // namespace

namespace {

UsRecord parseUsLines(DocumentLines lines, QString* lastLine)
{
    UsRecord r;
    // The open flag carries over from line to line, so a block's later lines need no tag of their
    // own.
    struct Block {
        const QString* tag;
        bool open = false;
    };
    Block title{&kTitleTag}, inventor{&kInventorTag}, assignee{&kAssigneeTag}, usClass{&kUsClassTag},
        ipcClass{&kIpcClassTag};
    Block* blocks[] = {&title, &inventor, &assignee, &usClass, &ipcClass};
    QString line;
    for (qsizetype pos = 0; const auto raw = lines.next(pos);) {
        line = platform::withoutHitMarks(raw->toString());
        // Empty for a line of 27 characters or fewer.
        const QString value = line.mid(kValueColumn);

        const std::pair<const QString*, QString*> singles[] = {
            {&kPatentTag, &r.PatentNumber},   {&kIssueDateTag, &r.IssueDate}, {&kApplNoTag, &r.ApplicationNumber},
            {&kFilingDateTag, &r.FilingDate}, {&kClaimsTag, &r.ClaimCount},   {&kPagesTag, &r.PageCount}};
        // Each later line holding a field's tag overwrites that field, so the last one counts.
        for (const auto& [tag, field] : singles)
            if (line.contains(*tag)) *field = value;

        for (Block* b : blocks) {
            // The tag line opens its block and cannot close it, because closesBlock passes over
            // lines holding the tag. This is why the tag line's own value is taken.
            if (line.contains(*b->tag)) b->open = true;
            if (closesBlock(line, *b->tag)) b->open = false;
        }
        if (title.open) {
            if (!r.Title.isEmpty()) r.Title += QLatin1Char(' ');
            r.Title += value;
        }
        if (inventor.open && isEntryLine(line)) {
            // Entries "-Smith" and "-Lee" give " <Smith><Lee>": a leading blank, then each name
            // from column 29, just past the "-".
            if (r.InventorList.isEmpty()) r.InventorList = QStringLiteral(" ");
            r.InventorList += QLatin1Char('<') + line.mid(kValueColumn + 1) + QLatin1Char('>');
        }
        if (assignee.open && isEntryLine(line)) {
            if (!r.AssigneeList.isEmpty()) r.AssigneeList += QStringLiteral("; ");
            r.AssigneeList += line.mid(kValueColumn + 1);
        }
        if (usClass.open) {
            if (!r.UsClassList.isEmpty()) r.UsClassList += QStringLiteral(";  ");
            // Each line after the first adds ";  " before its value, even when that value is
            // empty.
            r.UsClassList += withoutBlanks(value);
        }
        if (ipcClass.open) {
            // A line with an empty value adds no separator.
            if (!r.IpcClassList.isEmpty() && !value.isEmpty()) r.IpcClassList += QStringLiteral(";  ");
            r.IpcClassList += withoutBlanks(value);
        }
    }
    // Stays empty when there were no lines, since line starts empty.
    if (lastLine) *lastLine = line;
    return r;
}

} // namespace

UsRecord parseUsBibliography(const QStringList& lines, QString* lastLine)
{
    return parseUsLines(DocumentLines(lines), lastLine);
}

std::optional<UsRecord> readUsBibliography(const QString& folder, QString* lastLine)
{
    const QString path = platform::findFileNoCase(folder, kUsBibFile);
    if (path.isEmpty()) return std::nullopt;
    const auto text = ReadDocumentText(path);
    if (!text) return std::nullopt;
    return parseUsLines(DocumentLines::ofText(*text), lastLine);
}

std::optional<QString> readUsJoinedText(const QString& folder, const QString& fileName)
{
    const QString path = platform::findFileNoCase(folder, fileName);
    if (path.isEmpty()) return std::nullopt;
    const auto text = ReadDocumentText(path);
    if (!text) return std::nullopt;
    QString joined;
    const DocumentLines lines = DocumentLines::ofText(*text);
    for (qsizetype pos = 0; const auto line = lines.next(pos);) joined += *line;
    return joined + QLatin1Char(' ');
}

} // namespace tovrin::jobrunner
