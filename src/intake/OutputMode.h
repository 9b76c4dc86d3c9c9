#pragma once
#include <QDate>
#include <QString>

#include <optional>

namespace tovrin::intake {

// What decides the output-mode code: the working values of "設定" and the classification.
struct OutputModeInput {
    QString kind;       // processing kind: "3", "2", "1", "4", "41", "5", "6", "8" or empty
    QString content;    // three-per-page content "1" to "4" or empty
    QString figureSize; // "1" small, "2" large, anything else neither
    QString listKind;   // "1" to "6" or empty
    int inputKind = 1;
    int processedInputFlag = 0;
    int kobFileInput = 0;
};

// The list-file name box whose text becomes the output file name.
enum class NameBox { None, Word, Text, Field, Html };

struct OutputMode {
    std::optional<QString> code;     // nullopt: no rule set a code, the old one stays
    bool claimSettings = true;       // the claim and drawing settings are taken
    std::optional<int> listFileKind; // set only by the file-creation rules that name it
    NameBox nameBox = NameBox::None; // the output file name comes from this box
};

// The output-mode code: the first rule that sets a code wins.
OutputMode OutputModeCode(const OutputModeInput& in);

// The default list-file names of a day: "SZ"/"QZ"/"SB"/"SB" + yymmdd + ".DOC"/".TXT"/".TXT"/".HTM".
struct ListNames {
    QString word, text, field, html;
};
ListNames defaultListNames(const QDate& day);

} // namespace tovrin::intake
