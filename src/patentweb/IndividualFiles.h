#pragma once
#include <QString>

namespace tovrin::patentweb {

// The split of a processed Patent Web file into individual files: one HTML page per patent,
// named after its number, in a folder that the page browser pages through.

inline const QString kIndividualFileMarker = QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>");
inline const QString kKobFolderTitle = QStringLiteral("切離した個別ファイルを入れるフォルダの指定");
inline const QString kKobFolderPrompt = QStringLiteral(
    "フォルダ名を入力してください。\n\n注１．同一フォルダ内の同じ特許は上書きされます。\n注２．フォルダ名の最後に -KOB を付けてください。\n注３．フォルダ名に漢字やカナを使わないでください。");
inline const QString kKobSuffix = QStringLiteral("-KOB");

// The folder offered for the individual files: the input path without the extension of its
// file name, followed by "-KOB".
QString DefaultKobFolder(const QString& inputFileName);
// The folder an answer of the folder prompt names: a relative one is taken beside the input
// file, not in the program's working folder.
QString KobFolderPath(const QString& answer, const QString& inputFileName);

// The individual file of a record: the marker line, the META line, the title line and the body
// (the normalised record text with its navigation head dropped, an empty memo block before
// "<B>Abstract:" unless it has one, line breaks before links, centred blocks and fonts, and its
// first image asking the clip service for `number`), ended by CR LF and an empty line.
QString IndividualFileText(const QString& record, const QString& number, const QString& host);

// Whether `number` may name an individual file: letters, digits, ".", "_" and "-", not
// beginning with "." (so it stays a file directly in the folder).
bool IsPlainFileName(const QString& number);

} // namespace tovrin::patentweb
