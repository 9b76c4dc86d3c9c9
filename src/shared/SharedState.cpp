/*
 * Gives the program-wide SharedState a text interface. DocumentTable keeps the 1-based
 * folder-by-item table of paths in ten growable vectors. stateToJson dumps every member into one
 * JSON object, setStateMember writes a member named by text, and stateMemberText reads one back
 * through that dump. The X-macro lists drive all three, so a member left out of them can be
 * neither written nor read by name.
 */
#include "SharedState.h"

#include "NumberText.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace tovrin::shared {

// Reads never grow the table: a folder outside 1..kMaxFolders, an item below 1, or an item past
// the folder's current vector size all give an empty string.
QString DocumentTable::at(int folder, int item) const
{
    if (folder < 1 || folder > kMaxFolders || item < 1) return {};
    const auto& v = m_folders[size_t(folder - 1)];
    if (size_t(item) > v.size()) return {};
    return v[size_t(item - 1)];
}

bool DocumentTable::set(int folder, int item, const QString& path)
{
    if (folder < 1 || folder > kMaxFolders || item < 1 || item > kMaxItems) return false;
    auto& v = m_folders[size_t(folder - 1)];
    // Grows the folder's vector to exactly `item` entries, filling the gap with empty strings:
    // set(2, 5, p) on an empty folder 2 leaves items 1..4 empty and item 5 = p.
    if (size_t(item) > v.size()) v.resize(size_t(item));
    v[size_t(item - 1)] = path;
    return true;
}

// Counts up to the last non-empty entry, not the vector size, because writing an empty path never
// shrinks the vector: entries "a", "", "b", "" give 3.
int DocumentTable::filledCount(int folder) const
{
    if (folder < 1 || folder > kMaxFolders) return 0;
    const auto& v = m_folders[size_t(folder - 1)];
    int n = int(v.size());
    while (n > 0 && v[size_t(n - 1)].isEmpty()) --n;
    return n;
}

void DocumentTable::clearFolder(int folder)
{
    if (folder < 1 || folder > kMaxFolders) return;
    // Drops the whole vector, so filledCount then gives 0 and at gives empty for every item.
    m_folders[size_t(folder - 1)].clear();
}

// X-macro lists of the scalar members, by type, laid out by hand: clang-format settles on no one
// layout of them.
// clang-format off
#define TOVRIN_TEXT_MEMBERS(X)                                                                                   \
    X(ProgramFolder) X(WindowsFolder) X(VersionText) X(EditionCode) X(ProductTitle) X(DefaultProductTitle)      \
    X(BulletGlyph) X(BrowserPath) X(ServerAddress) X(ServerAddress2) X(DataFolder) X(SourceFolder)               \
    X(InputFileName) X(FolderCounts) X(FolderList) X(LineBuf) X(OutputModeCode) X(HeaderText) X(OutputOrderText)              \
    X(FigureSize) X(PageLimitMode) X(TocOrder) X(OutputFileName) X(PatentWebCgiServer) X(AttachFileName)        \
    X(TranslatorPath) X(FamilySetting) X(DocumentKey) X(CurItemFolder) X(JumpAnswer) X(PatentNumberText)        \
    X(PatWebReply) X(PatWebLoginScript) X(PatWebUserId) X(LinkSourceText) X(JoinFileName)

// Each list names only SharedState members of that C++ type. stateToJson inserts them as JSON
// values of that type, and setStateMember converts the incoming text by it.
#define TOVRIN_INT_MEMBERS(X)                                                                                    \
    X(UserHelpShown) X(AnimationFrame) X(TargetChosen) X(BatchFolderValid) X(ItemCount) X(FolderTotal)          \
    X(FileCount) X(ReopenWordData) X(InputKind) X(ProcessedInputFlag) X(KobFileInput) X(OutputOrder)            \
    X(SortMode) X(PrintSelection) X(AbstractOption) X(InitialViewClaims) X(ClaimScope) X(FigureLimit)           \
    X(UseStructFile) X(DuplexMode) X(KwicWidth) X(ListFileKind) X(ServerChoice) X(KeepImageFiles)               \
    X(OpenAfterCreate) X(WordFormat) X(AttachPreviewShown) X(TranslationFlag) X(CurItemIndex)   \
    X(AtLastItem) X(PageNo) X(EndRequested) X(SortCount) X(ViewerCmd) X(ViewMode) X(ViewSub) X(PrintFirst) X(PrintLast)         \
    X(PrintActive) X(PrintFontMode) X(FigureIndex) X(FigureRedraw) X(AttachViewShown) X(AttachPrint)            \
    X(ClaimReadRange) X(TranslationPending) X(LastWaitSecond) X(MapShown) X(KwTotal) X(KwDone)                 \
    X(MemoWindowOpen) X(MemoWinLeft) X(MemoWinTop) X(MemoWinWidth) X(MemoWinHeight)

#define TOVRIN_REAL_MEMBERS(X)                                                                                   \
    X(ZoomX1) X(ZoomY1) X(ZoomX2) X(ZoomY2) X(ZoomFactor) X(SavedImgLeft) X(SavedImgTop) X(SavedImgWidth)       \
    X(SavedImgHeight) X(AttachOffset) X(MapScale)
// clang-format on

#define TOVRIN_TEXT_ARRAYS(X) X(InputFiles) X(KwWord) X(KwDocList) X(KwRankKey) X(KwRankWord) X(KwRankDocList)
// Array members are 0-based both in setStateMember and in the JSON. The document table is handled
// apart because it is 1-based and two-dimensional.
#define TOVRIN_INT_ARRAYS(X) X(KwDocCount) X(DocKwHits)

namespace {
// Keeps only non-empty entries, keyed by their decimal index, so an array with only entries 0 and
// 7 set becomes {"0": …, "7": …}.
QJsonObject sparse(const std::vector<QString>& v)
{
    QJsonObject o;
    for (size_t i = 0; i < v.size(); ++i)
        if (!v[i].isEmpty()) o.insert(QString::number(i), v[i]);
    return o;
}

// Zero entries are left out, since an unset number and 0 are the same.
QJsonObject sparse(const std::vector<int>& v)
{
    QJsonObject o;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] != 0) o.insert(QString::number(i), v[i]);
    return o;
}
} // namespace

QJsonObject stateToJson(const SharedState& s)
{
    QJsonObject o;
#define X(m) o.insert(QStringLiteral(#m), s.m);
    TOVRIN_TEXT_MEMBERS(X)
    TOVRIN_INT_MEMBERS(X)
    TOVRIN_REAL_MEMBERS(X)
#undef X
#define X(m) o.insert(QStringLiteral(#m), sparse(s.m));
    TOVRIN_TEXT_ARRAYS(X)
    TOVRIN_INT_ARRAYS(X)
#undef X
    QJsonObject table;
    // Leaves out folders with no filled entry. The others become arrays of items 1..filledCount,
    // with inner empty entries kept as empty strings so positions survive.
    for (int f = 1; f <= DocumentTable::kMaxFolders; ++f) {
        const int n = s.ItemFolders.filledCount(f);
        if (n == 0) continue;
        QJsonArray a;
        for (int i = 1; i <= n; ++i) a.append(s.ItemFolders.at(f, i));
        table.insert(QString::number(f), a);
    }
    o.insert(QStringLiteral("ItemFolders"), table);
    return o;
}

bool setStateMember(SharedState& s, const QString& member, const QString& value)
{
    // Matches a word, then one index and an optional second one in parentheses, with blanks
    // allowed around them. Only digits match an index.
    static const QRegularExpression re(QStringLiteral(R"(^(\w+)\s*\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)$)"));
    const auto m = re.match(member);
    // An indexed name is resolved only among the array members: a scalar name with an index, or an
    // unknown name, returns false without reaching the scalar lists below.
    if (m.hasMatch()) {
        const QString name = m.captured(1);
        const int i = m.captured(2).toInt();
        if (name == QLatin1String("ItemFolders")) {
            // ItemFolders needs both indices, folder then item, and DocumentTable::set applies the
            // table limits to them.
            if (m.captured(3).isEmpty()) return false;
            return s.ItemFolders.set(i, m.captured(3).toInt(), value);
        }
// Bounds the index by the array's current size, so InputFiles accepts 0..50000 and the keyword
// arrays 0..9000.
#define X(a)                                                                                                           \
    if (name == QLatin1String(#a)) {                                                                                   \
        if (i < 0 || size_t(i) >= s.a.size()) return false;                                                            \
        s.a[size_t(i)] = value;                                                                                        \
        return true;                                                                                                   \
    }
        TOVRIN_TEXT_ARRAYS(X)
#undef X
#define X(a)                                                                                                           \
    if (name == QLatin1String(#a)) {                                                                                   \
        if (i < 0 || size_t(i) >= s.a.size()) return false;                                                            \
        s.a[size_t(i)] = leniantInt(value);                                                                            \
        return true;                                                                                                   \
    }
        TOVRIN_INT_ARRAYS(X)
#undef X
        return false;
    }
#define X(m)                                                                                                           \
    if (member == QLatin1String(#m)) {                                                                                 \
        s.m = value;                                                                                                   \
        return true;                                                                                                   \
    }
    TOVRIN_TEXT_MEMBERS(X)
#undef X
#define X(m)                                                                                                           \
    if (member == QLatin1String(#m)) {                                                                                 \
        s.m = leniantInt(value);                                                                                       \
        return true;                                                                                                   \
    }
    TOVRIN_INT_MEMBERS(X)
#undef X
#define X(m)                                                                                                           \
    if (member == QLatin1String(#m)) {                                                                                 \
        s.m = value.trimmed().toDouble();                                                                              \
        return true;                                                                                                   \
    }
    TOVRIN_REAL_MEMBERS(X)
#undef X
    return false;
}

// Builds the whole JSON dump, sparse arrays included, on every call and then reads the one key. An
// array member, the document table or an unknown name yields no string or number and so gives
// empty. Numbers come back through QString::number, so an int 42 gives "42".
QString stateMemberText(const SharedState& s, const QString& member)
{
    const auto v = stateToJson(s).value(member);
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble());
    return {};
}

} // namespace tovrin::shared
