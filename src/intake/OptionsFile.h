#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::intake {

// The settings keys the options window takes, in the order they are tried on a line. A key
// counts at the start of a line and its value is the whole rest of the line.
enum class SavedKey {
    Header,       // "ヘッダ="
    Kind,         // "種類="
    Content3,     // "3件="
    FigureSize,   // "図面大小="
    First,        // "先頭="
    Claims,       // "クレーム="
    MultiFigures, // "複数図面="
    FigureCount,  // "図面数="
    Struct,       // "Struct="
    ListFile,     // "リストファイル="
    Server,       // "サーバ="
    Address1,     // "サーバアドレス１="
    Address2,     // "サーバアドレス２="
    CgiServer,    // "Patent WebCGIサーバ="
    Translator,   // "PatTranser="
    Attach,       // "添付ファイル="
    OneTouch,     // "ワンタッチ表示="
    Order,        // "出力順序="
    Selection,    // "要・不要="
    Display,      // "表示・プリント="
    Translation,  // "翻訳="
    PrintMethod,  // "プリント法="
    Family,       // "ファミリー="
    Reserved,     // "M2=", "M3="
};

struct SavedItem {
    SavedKey key;
    QString value; // the whole rest of the line after the key
};

// The lines of the settings file that carry one of the option keys, in file order.
std::vector<SavedItem> savedOptionItems(const QStringList& lines);

// An old second-server address (starting with this label) is replaced by the default one.
inline const QString kOldServer2Label = QStringLiteral("morvel-old");
inline const QString kDefaultServer2 = QStringLiteral("morvel2");
QString mendedServer2(const QString& address);

} // namespace tovrin::intake
