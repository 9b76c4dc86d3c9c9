#pragma once
// The files of a document folder and how much of each a reader takes (the bounds of
// platform/FileRead.h). A file that is no regular file (a named pipe, a link to a device) or is
// larger than its bound is read as missing, and named (UnreadDocumentFiles) by the jobs that
// show, print or list the document.
#include "platform/FileRead.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::jobrunner {

inline constexpr qint64 kMarkFileBound = platform::readBound(platform::FileKind::MarkFile);
inline constexpr qint64 kBijFileBound = platform::readBound(platform::FileKind::BibliographyFile);
inline constexpr qint64 kSectionFileBound = platform::readBound(platform::FileKind::SectionFile);
inline constexpr qint64 kDescriptionFileBound = platform::readBound(platform::FileKind::DescriptionFile);
inline constexpr qint64 kDrawingFileBound = platform::readBound(platform::FileKind::DrawingFile);

// The bound of the document file named `name` (in any case); the platform's default for a name
// no document file has.
qint64 DocumentFileBound(QStringView name);

// The document files of `folder` a reader would not take, each as its path with why
// ("…/check.txt（通常のファイルではありません）"), in name order.
QStringList UnreadDocumentFiles(const QString& folder);

// A file passed over as its entry of that list.
QString UnreadFileEntry(const QString& path, bool tooLarge);

// A message naming `entries`: `heading` with their number, then one a line (at most 20, then how
// many more); empty for none.
QString NamedEntriesText(const QString& heading, const QStringList& entries);
// The message that names files not read; empty for none.
QString UnreadFilesText(const QStringList& files);

// A document text file ends at its first DOS end-of-file byte (0x1A) or NUL byte: what older
// copying tools leave behind the text (the end-of-file byte, NUL padding to a block) is no text.
// Any other control byte but CR and LF reads as a blank. Bytes with nothing to cut or change are
// handed back as they came; bytes the caller hands over (moved) are cut and changed in place.
QByteArray DocumentTextBytes(QByteArray bytes);

// The readers of every document text file ("bij", "CLJ", "dej", "check.txt"…): the file within
// its name's bound (DocumentFileBound) and up to its tail (DocumentTextBytes), decoded from CP932
// (lines end at CR LF, LF or CR). nullopt when it is missing or not read (said in `refused`).
std::optional<QByteArray> ReadDocumentBytes(const QString& path, platform::Refusal* refused = nullptr);
std::optional<QString> ReadDocumentText(const QString& path, platform::Refusal* refused = nullptr);
// The file named `name` in `folder`: the exact spelling first, else matched without regard to case.
std::optional<QString> ReadDocumentTextNoCase(const QString& folder, const QString& name,
                                              platform::Refusal* refused = nullptr);

// Copies a drawing file of a document folder to `work` (a work file of the program folder),
// within the drawing bound; false when it is missing, no regular file, too large (said in
// `refused`) or the copy fails.
bool CopyDrawingToWork(const QString& drawing, const QString& work, platform::Refusal* refused = nullptr);

// A drawing file that gave no picture, as its entry of the files passed over: an empty file, or
// one that does not decode (cut short, text under a drawing's name).
QString UndecodedDrawingEntry(const QString& path);

} // namespace tovrin::jobrunner
