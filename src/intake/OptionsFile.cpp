#include "OptionsFile.h"

namespace tovrin::intake {

namespace {
struct KeyRow {
    SavedKey key;
    QString text;
    bool atStart;
};

const std::vector<KeyRow>& keyRows()
{
    static const std::vector<KeyRow> rows = {
        {SavedKey::Header, QStringLiteral("ヘッダ="), false},
        {SavedKey::Kind, QStringLiteral("種類="), false},
        {SavedKey::Content3, QStringLiteral("3件="), false},
        {SavedKey::FigureSize, QStringLiteral("図面大小="), false},
        {SavedKey::First, QStringLiteral("先頭="), false},
        {SavedKey::Claims, QStringLiteral("クレーム="), false},
        {SavedKey::MultiFigures, QStringLiteral("複数図面="), false},
        {SavedKey::FigureCount, QStringLiteral("図面数="), false},
        {SavedKey::Struct, QStringLiteral("Struct="), false},
        {SavedKey::ListFile, QStringLiteral("リストファイル="), false},
        {SavedKey::Server, QStringLiteral("サーバ="), true},
        {SavedKey::Address1, QStringLiteral("サーバアドレス１="), true},
        {SavedKey::Address2, QStringLiteral("サーバアドレス２="), true},
        {SavedKey::CgiServer, QStringLiteral("Patent WebCGIサーバ="), true},
        {SavedKey::Translator, QStringLiteral("PatTranser="), false},
        {SavedKey::Attach, QStringLiteral("添付ファイル="), false},
        {SavedKey::OneTouch, QStringLiteral("ワンタッチ表示="), false},
        {SavedKey::Order, QStringLiteral("出力順序="), false},
        {SavedKey::Selection, QStringLiteral("要・不要="), false},
        {SavedKey::Display, QStringLiteral("表示・プリント="), false},
        {SavedKey::Translation, QStringLiteral("翻訳="), false},
        {SavedKey::PrintMethod, QStringLiteral("プリント法="), false},
        {SavedKey::Family, QStringLiteral("ファミリー="), false},
        {SavedKey::Reserved, QStringLiteral("M2="), false},
        {SavedKey::Reserved, QStringLiteral("M3="), false},
    };
    return rows;
}

const QString kTranslatorKey = QStringLiteral("PatTranser=");
const QString kFamilyKey = QStringLiteral("ファミリー=");
} // namespace

QStringList settingsItems(const QString& line)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))) ++i;
        QString item;
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = line.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Whatever stands between the closing quote and the next comma is dropped.
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            i = comma < 0 ? n : comma;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            item = line.mid(i, end - i);
            i = end;
        }
        items << item;
        if (i >= n) break;
        ++i; // past the comma: a trailing comma gives one more (empty) item
        if (i >= n) {
            items << QString();
            break;
        }
    }
    return items;
}

std::vector<SavedItem> savedOptionItems(const QStringList& lines)
{
    std::vector<SavedItem> out;
    for (const QString& line : lines) {
        for (const QString& item : settingsItems(line)) {
            for (const KeyRow& row : keyRows()) {
                const qsizetype at = row.atStart ? (item.startsWith(row.text) ? 0 : -1) : item.indexOf(row.text);
                if (at < 0) continue;
                QString value = item.mid(at + row.text.size());
                if (row.key == SavedKey::Translator) value = item.mid(kTranslatorKey.size());
                out.push_back({row.key, value, line});
                break;
            }
        }
    }
    return out;
}

QString familyValue(const SavedItem& item)
{
    const qsizetype at = item.line.indexOf(kFamilyKey);
    return at < 0 ? item.value : item.line.mid(at + kFamilyKey.size());
}

QString mendedServer2(const QString& address)
{
    return address.startsWith(kOldServer2Label) ? kDefaultServer2 : address;
}

} // namespace tovrin::intake
