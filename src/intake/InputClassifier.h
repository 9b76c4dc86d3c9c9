#pragma once
#include "shared/ProgramMarks.h"
#include "shared/SharedState.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::intake {

// The input kinds, named where the shared state keeps them.
using shared::InputKindValue;
using shared::kBatchInput;
using shared::kMorvelWebInput;
using shared::kPatentWebInput;
using shared::kUsBatchInput;

struct InputClass {
    int inputKind = kBatchInput;
    bool processed = false; // the page carries the program's own marker
};

// The marker of the processed file the program writes (also as a browser writes it back).
using shared::kProcessedFileMarker;
// The title of a Morvel web page; read in any case ("<title>" of a page saved by today's browsers).
inline const QString kMorvelWebTitle = QStringLiteral("<TITLE>特許検索ＷＷＷ");

// Classifies the lines of an input file, its marks read in any case. A Patent Web line ends the
// reading; a Morvel title line or a marker line is taken and the next line is read.
InputClass classifyInputLines(const QStringList& lines);

// Reads the file named by the input file name (by the character set it declares) line by line,
// never holding it whole, and classifies it. A name that is not a
// readable file (a folder, a missing file) is batch input.
InputClass ClassifyInputFile(const QString& inputFileName);

// A document folder that holds "usbij" and no "bij": US batch data.
bool isUsDocumentFolder(const QString& folder);

// True when one of the first ten lines carries the individual-file marker.
bool hasIndividualFileMarker(const QStringList& firstLines);

// Scans entries 0 to fileCount of the file list: true when a file's first ten lines carry the
// individual-file marker. The first entry that cannot be read ends the scan.
bool FindIndividualFiles(const std::vector<QString>& inputFiles, int fileCount);

} // namespace tovrin::intake
