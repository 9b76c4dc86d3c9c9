#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tovrin::shared {

// The settings file QZsrk.INF in the program folder: one "key=value" line each, CR LF. The program
// writes a new one in CP932 (`create`, through which every writer makes a missing file); every
// reader takes it line by line, each line in the set it was written in
// (platform::readLinesInSet), as a user's editor or shell may have left it: a key appended in UTF-8
// to a CP932 file reads, and the last line with a key still wins. A writer changes only its own
// lines, writing them in the set the file shows; every other line, and one of its own whose text
// stays, keeps the bytes it had, whatever set they are in. A writer reads back the bytes it is
// about to write: a value whose line would not come back as written is refused and named, its old
// line kept. Only line ends become CR LF; UTF-16 is written whole.
namespace settings {

inline const QString kFileName = QStringLiteral("QZsrk.INF");
inline const QString kHeadKey = QStringLiteral("[QZsrk.INF]");

// The 27 values of lines 2 to 28 of the options window's file, already in their written forms.
struct OptionLines {
    QString printName;
    QString browser, dataFolder, header, kind, content3, figureSize, first, claims, multiFigures, figureCount,
        structFlag, listFile, server, address1, address2, cgiServer, translator, oneTouch, attachFile, order, selection,
        display, translation, printMethod, family;
};

// The options of the settings file, one a key.
enum class Option {
    Browser,
    DataFolder,
    Header,
    Kind,
    Content3,
    FigureSize,
    First,
    Claims,
    MultiFigures,
    FigureCount,
    Struct,
    ListFile,
    Server,
    Address1,
    Address2,
    CgiServer,
    Translator,
    OneTouch,
    Attach,
    Order,
    Selection,
    Display,
    Translation,
    PrintMethod,
    Family,
    Reserved, // "M2=", "M3="
};

// Where an option's value is shown.
enum class Shown {
    Program, // the program's own (browser, data folder): set at start-up, never loaded by the options window
    Window,  // a control of the options window, set from the file when the window loads
    Run,     // loaded into the run's state, shown by no control
    Nowhere, // a reserved line, written empty
};

struct OptionRow {
    Option option;
    QString key;                 // matched at the start of a line; the value is the rest of it
    QString defaultValue;        // in the default file (the browser's and data folder's are given)
    int defaultLine;             // its line in the default file ("[QZsrk.INF]" is line 1)
    QString OptionLines::*value; // what "設定" writes; null: an empty value
    bool path;                   // a folder, file or program path, or a value holding one
    Shown shown;
};

// Every option, in the order "設定" writes them (lines 2 to 28 of its file). The default file
// has its own order (defaultLine) and the number links' line besides.
const std::vector<OptionRow>& optionTable();
// The option's key ("データフォルダ="); the first of the reserved ones.
const QString& optionKey(Option option);
// Keys of lines 2 to 28 of the options window's file, in file order.
QStringList optionKeys();
// The number links' line of the default file: no option, "設定" keeps it as it stands.
inline const QString kDefaultLinksLine = QStringLiteral("Hyperlink=1001011");
inline constexpr int kDefaultLinksLineNumber = 27;

// The settings file's path in the folder, whatever the case of its name; the canonical
// name in the folder when there is none.
QString filePath(const QString& programFolder);

// The 29 lines of the default file. `dataFolder` is the default data folder.
QStringList defaultLines(const QString& browserPath, const QString& dataFolder);

// The value of `key` on one settings line: the whole rest of the line after a key that starts
// it, commas and all; nullopt when the line does not start with the key.
std::optional<QString> lineValue(const QString& line, const QString& key);

// The value of `key` on the last line that starts with it; nullopt when no line does. A key that
// stands later in a line (a folder path holding "HyperLink=") is not that line's key. Values::value
// and "設定" take a key's line the same way.
std::optional<QString> heldValue(const QStringList& lines, const QString& key);

// The values a settings file holds. A key is matched at the start of a line and its value is
// the whole rest of the line; a later line with the same key wins.
class Values {
public:
    Values() = default;
    explicit Values(QStringList lines) : m_lines(std::move(lines)) {}
    std::optional<QString> value(const QString& key) const;
    QString text(const QString& key) const { return value(key).value_or(QString()); }
    // Lenient number of a key's value (0 when absent or not a number).
    int number(const QString& key) const;
    // The print name: the text after "[QZsrk.INF]" at the start of a line.
    QString printName() const { return text(kHeadKey); }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

enum class LoadStatus {
    Loaded,         // the file was read
    CreatedDefault, // there was none: the default was written and read
    Unreadable,     // a file exists but cannot be read: it is left alone, defaults are used
    NotCreated,     // there was none and the default could not be written: defaults are used
};

struct Load {
    LoadStatus status = LoadStatus::Loaded;
    Values values;
    QString path;
};

// Makes a new settings file of `lines` in CP932: the default file, "設定"'s lines, or the one line
// a tool appends where there is no file. False when it cannot be written (`error` says why).
bool create(const QString& programFolder, const QStringList& lines, QString* error = nullptr);

// Reads the settings file; writes the default first when there is none.
Load loadOrCreate(const QString& programFolder, const QString& browserPath, const QString& defaultDataFolder);

// Reads the file whole; nullopt when it cannot be read.
std::optional<Values> read(const QString& programFolder);

// The options file: its 28 lines, then every line of `previous` other than its first that
// starts with none of the 27 option keys, in its order. A value the file cannot hold (see
// `refusal`; the CP932 rule for the path values) keeps the value of `previous` for its key,
// and its message is added to `refused`; the value `previous` holds for the key is written as
// it stands.
QStringList optionFileLines(const OptionLines& o, const QStringList& previous, QStringList* refused = nullptr);
// Writes the options file atomically, keeping the other lines of the existing file with their bytes;
// a missing file is made through `create`. A value whose line would not read back as written keeps
// its old value too, named (kNotReadBackRefused), the others written. False, the file as it was,
// when the file cannot be read or written, or an old value kept would not read back either
// (`error` says why).
bool writeOptions(const QString& programFolder, const OptionLines& o, QString* error = nullptr,
                  QStringList* refused = nullptr);

// Values the settings file cannot hold. A line end would start a line of its own (a key of the
// value's choosing, read back by the next session); a character outside CP932 would be written
// as "?" and read back as another path or text.
inline const QString kLineEndRefused = QStringLiteral("このフォルダ名は設定に保存できません（改行を含みます）: ");
inline const QString kNotCp932Refused = QStringLiteral("このパスはShift-JISで保存できません: ");
inline const QString kNotCp932TextRefused = QStringLiteral("この文字列はShift-JISで保存できません: ");
// A value CP932 holds whose line the file would read back as other letters: a line valid in both
// sets is weighed, and the other set's reading may look more like Japanese text (a CP932 print name
// "縺０" reads back as the UTF-8 "あO").
inline const QString kNotReadBackRefused =
    QStringLiteral("この文字列は設定ファイルに書くと別の文字として読まれるため保存できません: ");

// Why `value` cannot be written into the settings file, as the message shown to the user;
// empty when it can. Line ends and characters that CP932 lacks are refused in every value; the
// message names a path as such with `path` set (a folder, file or program path, or a value that
// holds one).
QString refusal(const QString& value, bool path = true);
// The same for a value replacing `held`, the one the file holds for its key: none when the value
// is that one, which is written back as it stands (a UTF-8 or UTF-16 file may hold a letter CP932
// lacks; a CP932 file holds none).
QString refusal(const QString& value, const std::optional<QString>& held, bool path);
// The refusal of one field of a line that holds several (the family line), the field keeping the
// value saved before (`held`) while the others are written: the field's name, the refusal and
// the outcome
// ("送信者名：この文字列はShift-JISで保存できません: …（前の送信者名のまま保存しました。実行は続けます）");
// when the file held no value for the field (`held` empty), that nothing is stored and the
// field is to be typed again ("…（送信者名は保存していません。次回もう一度入力してください。実行は続けます）");
// empty when the file can hold the value or holds it already.
QString fieldRefusal(const QString& field, const QString& value, bool path, const QString& held);

enum class RewriteResult {
    Replaced,
    Appended,
    Unchanged,
    Created, // there was no file: a new one holds the line alone
    NotRead,
    NotWritten,
    Refused,
};
// Whether the file holds the line as asked.
inline bool saved(RewriteResult r)
{
    return r == RewriteResult::Replaced || r == RewriteResult::Appended || r == RewriteResult::Unchanged ||
           r == RewriteResult::Created;
}

// The value a writer puts after the key, given the one the file holds for it (nullopt: no line
// starts with the key); nullopt writes nothing.
using LineValue = std::function<std::optional<QString>(const std::optional<QString>& held)>;

// Rewrites every line that starts with `key` as key + the value `value` gives, from the lines read
// in the same pass; when none does and `append` is set, adds key + value as a last line, and
// without a file makes one of that line through `create` (Created; NotWritten when it cannot).
// The settings file is replaced atomically, so a failure leaves the old file as it was; a file that
// cannot be read, or none where nothing is appended, is not touched (NotRead). No value given
// (Refused) writes nothing, nor does a line that would not read back as written (Refused, its
// message to `refused`).
RewriteResult rewriteLine(const QString& programFolder, const QString& key, const LineValue& value, bool append,
                          QString* refused = nullptr);
// The same for one value: one that `refusal` refuses writes nothing (Refused), and the message goes
// to `refused`, unless the file holds it already; without a file to read it is refused all the
// same. A line that would not read back is refused as above. A value of several fields is composed by its owner, field by field (fieldRefusal).
RewriteResult rewriteLine(const QString& programFolder, const QString& key, const QString& value, bool append,
                          QString* refused = nullptr);

} // namespace settings
} // namespace tovrin::shared
