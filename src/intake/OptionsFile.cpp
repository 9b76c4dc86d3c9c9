#include "OptionsFile.h"

#include "shared/SettingsFile.h"

namespace tovrin::intake {

namespace {
struct KeyRow {
    SavedKey key;
    QString text;
};

const std::vector<KeyRow>& keyRows()
{
    static const std::vector<KeyRow> rows = {
        {SavedKey::Header, QStringLiteral("ヘッダ=")},
        {SavedKey::Kind, QStringLiteral("種類=")},
        {SavedKey::Content3, QStringLiteral("3件=")},
        {SavedKey::FigureSize, QStringLiteral("図面大小=")},
        {SavedKey::First, QStringLiteral("先頭=")},
        {SavedKey::Claims, QStringLiteral("クレーム=")},
        {SavedKey::MultiFigures, QStringLiteral("複数図面=")},
        {SavedKey::FigureCount, QStringLiteral("図面数=")},
        {SavedKey::Struct, QStringLiteral("Struct=")},
        {SavedKey::ListFile, QStringLiteral("リストファイル=")},
        {SavedKey::Server, QStringLiteral("サーバ=")},
        {SavedKey::Address1, QStringLiteral("サーバアドレス１=")},
        {SavedKey::Address2, QStringLiteral("サーバアドレス２=")},
        {SavedKey::CgiServer, QStringLiteral("Patent WebCGIサーバ=")},
        {SavedKey::Translator, QStringLiteral("PatTranser=")},
        {SavedKey::Attach, QStringLiteral("添付ファイル=")},
        {SavedKey::OneTouch, QStringLiteral("ワンタッチ表示=")},
        {SavedKey::Order, QStringLiteral("出力順序=")},
        {SavedKey::Selection, QStringLiteral("要・不要=")},
        {SavedKey::Display, QStringLiteral("表示・プリント=")},
        {SavedKey::Translation, QStringLiteral("翻訳=")},
        {SavedKey::PrintMethod, QStringLiteral("プリント法=")},
        {SavedKey::Family, QStringLiteral("ファミリー=")},
        {SavedKey::Reserved, QStringLiteral("M2=")},
        {SavedKey::Reserved, QStringLiteral("M3=")},
    };
    return rows;
}

} // namespace

std::vector<SavedItem> savedOptionItems(const QStringList& lines)
{
    std::vector<SavedItem> out;
    for (const QString& line : lines) {
        for (const KeyRow& row : keyRows()) {
            if (auto value = shared::settings::lineValue(line, row.text)) {
                out.push_back({row.key, *value});
                break;
            }
        }
    }
    return out;
}

QString mendedServer2(const QString& address)
{
    return address.startsWith(kOldServer2Label) ? kDefaultServer2 : address;
}

} // namespace tovrin::intake
