#pragma once
#include <QString>
#include <QStringList>

namespace tovrin::platform {

// The desktop's default application for a MIME type, as the desktop itself chooses it: the
// "[Default Applications]" of the mimeapps.list files, else the first entry of the installed
// applications' mimeinfo.cache, in the XDG search order. Empty when there is none.
QString defaultDesktopEntry(const QString& mimeType);

// A desktop entry's command for opening one file: the program and the words before the file, and
// the words after it.
struct DesktopCommand {
    QStringList beforeFile; // the program first; empty when there is no command
    QStringList afterFile;
    // The text around the file in its word when a %f or %u stands inside one ("--infile=%f"
    // gives "--infile=" and ""); both empty when the file is a word of its own.
    QString fileBefore;
    QString fileAfter;
};

// An Exec value as it stands in the entry file, read by the desktop-entry rules: the escapes of a
// string value ("\s", "\t", "\n", "\r", "\\") first, then words split at blanks, where double
// quotes group and a backslash takes the next character as it is; then the field codes: "%%" is a
// "%", a word %f, %F, %u or %U is the file's place, as is a %f or %u inside a word (the file goes
// last when there is none), %c is `name`, %k is `entryPath`, and %i and the deprecated codes are
// left out.
DesktopCommand execCommand(const QString& exec, const QString& name = {}, const QString& entryPath = {});

// The command of an installed desktop entry; empty when the entry is not installed or has none.
DesktopCommand desktopEntryCommand(const QString& desktopId);

} // namespace tovrin::platform
