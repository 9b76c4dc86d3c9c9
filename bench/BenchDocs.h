#pragma once
#include <QString>

#include <vector>

namespace tovrin::bench {

// Writes n fictional document folders of a batch transfer under `parent` (made when missing):
// CP932 bij, CLJ, field, abj, means, a small G4 TIFF 000002 and, for some, check.txt. Numbers,
// kinds of number, applicants, IPC symbols and marks vary so that every sort order has work
// to do. The same n and seed always give the same folders. Returns the folder paths in the
// order written; empty when a folder could not be written.
std::vector<QString> generateDocuments(const QString& parent, int n, quint32 seed = 1);

// The document folders directly under `parent`, by name, as the start window records a batch.
std::vector<QString> documentFolders(const QString& parent);

} // namespace tovrin::bench
