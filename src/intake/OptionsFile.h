#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::intake {

// The settings items the options window takes, in the order they are tried on an item.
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
    Server,       // "サーバ=" at the start of the item
    Address1,     // "サーバアドレス１=" at the start of the item
    Address2,     // "サーバアドレス２=" at the start of the item
    CgiServer,    // "Patent WebCGIサーバ=" at the start of the item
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
    QString value; // the rest of the item after the key
    QString line;  // the whole line the item came from
};

// One line split as comma-delimited input: blanks before an item are skipped, an item that
// begins with a double quote runs to the next one (the quotes are dropped), a comma or the
// end of the line ends an item.
QStringList settingsItems(const QString& line);

// The items of the settings file that carry one of the option keys, in file order.
std::vector<SavedItem> savedOptionItems(const QStringList& lines);

// The family monitoring's value: the whole rest of the line, commas and all.
QString familyValue(const SavedItem& item);

// An old second-server address (starting with this label) is replaced by the default one.
inline const QString kOldServer2Label = QStringLiteral("morvel-old");
inline const QString kDefaultServer2 = QStringLiteral("morvel2");
QString mendedServer2(const QString& address);

} // namespace tovrin::intake
