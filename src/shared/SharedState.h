#pragma once
#include <QJsonObject>
#include <QString>

#include <vector>

namespace tovrin::shared {

// InputKind: what the chosen input is, as the start window classifies it.
enum InputKindValue : int {
    kBatchInput = 1,     // Morvel batch data, and any input not recognised as a web page
    kUsBatchInput = 2,   // batch-transfer folder of US document folders (usbij without bij)
    kPatentWebInput = 3, // saved Patent Web record page
    kMorvelWebInput = 4, // saved Morvel web result page
};

// PrintSelection: which documents of the batch a job takes, by the not-needed mark.
enum PrintSelectionValue : int {
    kSelectAll = 1,       // every document (as is any value but the two below)
    kSelectNeeded = 2,    // those without the not-needed mark
    kSelectNotNeeded = 3, // those with it
};

// The document table: entry (f, i) is document folder i of recorded folder f, both 1-based,
// at most 10 folders of 50000 documents. Entries outside the limits are dropped on writing
// and read as empty.
class DocumentTable {
public:
    static constexpr int kMaxFolders = 10;
    static constexpr int kMaxItems = 50000;

    QString at(int folder, int item) const;
    // False (and nothing stored) outside the limits.
    bool set(int folder, int item, const QString& path);
    // Entries 1.. of a folder up to its last non-empty one.
    int filledCount(int folder) const;
    void clearFolder(int folder);

private:
    std::vector<std::vector<QString>> m_folders = std::vector<std::vector<QString>>(kMaxFolders);
};

// The program-wide variables through which the windows exchange the job. One instance per
// run, created empty and never reset. Members carry the names the whole system uses for them.
// Text members start empty, numbers at 0; an empty number and 0 are the same.
struct SharedState {
    // Set at start-up.
    QString ProgramFolder;
    QString WindowsFolder;
    QString VersionText;
    QString EditionCode;
    QString ProductTitle;
    QString DefaultProductTitle;
    QString BulletGlyph;
    QString BrowserPath;
    QString ServerAddress;
    QString ServerAddress2;
    int UserHelpShown = 0;
    int AnimationFrame = 0;

    // Input.
    QString DataFolder;
    QString SourceFolder;
    QString InputFileName;
    int TargetChosen = 0;
    int BatchFolderValid = 0;
    DocumentTable ItemFolders;
    int ItemCount = 0;
    int FolderTotal = 0;
    QString FolderCounts;
    QString FolderList;   // the chosen input paths, each followed by one blank
    qint32 FileCount = 0; // 32-bit: a large folder overflows 16 bits
    std::vector<QString> InputFiles = std::vector<QString>(50001);
    int ReopenWordData = 0;
    int InputKind = 0; // an InputKindValue, 0 before the input is classified
    QString LineBuf;
    QString OutputModeCode;
    int ProcessedInputFlag = 0;
    int KobFileInput = 0;

    // Options.
    QString HeaderText;
    int OutputOrder = 0;
    QString OutputOrderText;
    int SortMode = 0;
    int PrintSelection = 0; // a PrintSelectionValue
    int AbstractOption = 0;
    int InitialViewClaims = 0;
    int ClaimScope = 0;
    int FigureLimit = 0;
    QString FigureSize;
    int UseStructFile = 0;
    QString PageLimitMode;
    int DuplexMode = 0;
    int KwicWidth = 0;
    QString TocOrder;
    int ListFileKind = 0;
    QString OutputFileName;
    int ServerChoice = 0;
    QString PatentWebCgiServer;
    int KeepImageFiles = 0;
    int OpenAfterCreate = 0;
    int WordFormat = 0;
    QString AttachFileName;
    int AttachPreviewShown = 0;
    int TranslationFlag = 0;
    QString TranslatorPath;
    QString FamilySetting;

    // Job runner.
    int CurItemIndex = 0;
    int AtLastItem = 0;
    int PageNo = 0;
    int EndRequested = 0; // set by the print windows' hidden "終了確認" button
    QString DocumentKey;
    int SortCount = 0;

    // Abstract viewer.
    QString CurItemFolder;
    int ViewerCmd = 0;
    int ViewMode = 0;
    int ViewSub = 0;
    int PrintFirst = 0;
    int PrintLast = 0;
    int PrintActive = 0;
    QString JumpAnswer;
    int PrintFontMode = 0;
    double ZoomX1 = 0, ZoomY1 = 0, ZoomX2 = 0, ZoomY2 = 0;
    double ZoomFactor = 0;
    double SavedImgLeft = 0, SavedImgTop = 0, SavedImgWidth = 0, SavedImgHeight = 0;
    int FigureIndex = 0;
    int FigureRedraw = 0;
    int AttachViewShown = 0;
    int AttachPrint = 0;
    double AttachOffset = 0;

    // Web-page processors, Patent Web.
    QString PatentNumberText;
    QString PatWebReply;
    QString PatWebLoginScript;
    QString PatWebUserId; // the user ID of the login window's last "O K" in this run
    int ClaimReadRange = 0;
    int TranslationPending = 0;
    int LastWaitSecond = 0;

    // Keyword analysis.
    double MapScale = 0;
    int MapShown = 0;
    int KwTotal = 0;
    int KwDone = 0;
    std::vector<QString> KwWord = std::vector<QString>(9001);
    std::vector<QString> KwDocList = std::vector<QString>(9001);
    std::vector<int> KwDocCount = std::vector<int>(9001);
    std::vector<QString> KwRankKey = std::vector<QString>(9001);
    std::vector<QString> KwRankWord = std::vector<QString>(9001);
    std::vector<QString> KwRankDocList = std::vector<QString>(9001);
    std::vector<int> DocKwHits = std::vector<int>(9001);

    // Page browsing and clipboard tools.
    QString LinkSourceText;
    QString JoinFileName;
    int MemoWindowOpen = 0;
    int MemoWinLeft = 0, MemoWinTop = 0, MemoWinWidth = 0, MemoWinHeight = 0;
};

// The state as JSON: every scalar member, and the non-empty entries of the arrays.
QJsonObject stateToJson(const SharedState& s);
// Sets a member from text: "ItemCount", "ItemFolders(1,3)", "InputFiles(2)", "KwWord(5)".
// False when the name is unknown or the index is out of range.
bool setStateMember(SharedState& s, const QString& member, const QString& value);
// A member's value as text; empty for an unknown name.
QString stateMemberText(const SharedState& s, const QString& member);

} // namespace tovrin::shared
