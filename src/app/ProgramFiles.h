#pragma once
#include <QString>

namespace tovrin::app {

// The shipped files of an installed program: <prefix>/share/tovrin/program beside the
// program's bin folder; empty when the program runs from its build folder.
QString installedProgramFiles();
// Makes the program folder and copies into it the shipped files (templates, pictures, script
// pages) that are missing, each from the installed copy when there is one, else from the copy
// built into the program; files already there are left as they are.
bool prepareProgramFolder(const QString& folder);

} // namespace tovrin::app
