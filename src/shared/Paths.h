#pragma once
#include <QString>
#include <QStringList>

namespace tovrin::shared {

// Program folder: TOVRIN_PROGRAM_FOLDER, else ~/.local/share/tovrin.
QString defaultProgramFolder();
// Root of the data folders: TOVRIN_DATA_ROOT (in place of the home folder) + "/Database_Data".
QString dataRootFolder();
// The two default data sub-folders.
QString patentWebDataFolder();
QString morvelDataFolder();
// Makes the data root and its two sub-folders where missing; false when one could not be made.
bool makeDataFolders();
// The last path component of a folder or file path ("/a/b/" → "b").
QString lastComponent(const QString& path);
// The parent folder of a path, without a trailing "/" ("/" stays "/").
QString parentFolder(const QString& path);

// Sub-folder full paths and matching file names of a folder, in the folder and file lists'
// order (names ignoring case). `pattern` is a file-type pattern such as "*.*" or "*.htm*";
// "*.*" matches every file, also one without a dot.
QStringList listSubFolders(const QString& folder);
QStringList listFiles(const QString& folder, const QString& pattern);
// A folder path joined with a name by one "/" (a root folder keeps its single "/").
QString folderJoin(const QString& folder, const QString& name);

} // namespace tovrin::shared
