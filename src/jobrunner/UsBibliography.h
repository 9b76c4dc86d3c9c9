#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::jobrunner {

// The bibliographic record of a US document, read from its "usbij" file. Every field is the
// text as it stands in the file (no trimming); the class lists have their blanks removed.
struct UsRecord {
    QString PatentNumber;
    QString IssueDate;
    QString ApplicationNumber;
    QString FilingDate;
    QString Title;
    QString ClaimCount;
    QString PageCount;
    QString InventorList; // " <name><name>"
    QString AssigneeList; // "name; name"
    QString UsClassList;  // "cls;  cls"
    QString IpcClassList; // "cls;  cls"
};

// Reads the lines of a "usbij" file. The tag stands in columns 1 to 27, the value from column
// 28; entries of the inventor and assignee blocks hold "-" in column 28. `lastLine`, when
// given, receives the last line as cleaned (empty for no lines).
UsRecord parseUsBibliography(const QStringList& lines, QString* lastLine = nullptr);

// Name of the US bibliographic file in a document folder.
inline const QString kUsBibFile = QStringLiteral("usbij");
inline const QString kUsAbstractFile = QStringLiteral("usabj");
inline const QString kUsClaimsFile = QStringLiteral("usclj");

// The folder's "usbij" (name matched without regard to case); nullopt when it is missing or
// cannot be read.
std::optional<UsRecord> readUsBibliography(const QString& folder, QString* lastLine = nullptr);

// All lines of one of the US files of a folder joined with nothing between them and one
// blank appended; nullopt when the file is missing or cannot be read.
std::optional<QString> readUsJoinedText(const QString& folder, const QString& fileName);

} // namespace tovrin::jobrunner
