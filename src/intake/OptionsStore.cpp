/*
 * Moves the options window's choices into the shared state and back. storeOptions writes the
 * choices into the state, derives the output mode and output file from them, and gathers the lines
 * to save. loadOptions reads saved settings lines into the state. choicesReachAJob runs
 * storeOptions on a copy of the state to test whether the choices lead to a route that does a job.
 * The two entry lists fix the 1-based codes stored for output order and print method.
 */
#include "OptionsStore.h"

#include "InputClassifier.h"
#include "jobrunner/OutputRoute.h"
#include "platform/FileRead.h"
#include "shared/NumberText.h"
#include "shared/SettingsFile.h"

namespace tovrin::intake {

QStringList outputOrderEntries()
{
    // An order's stored code is its position here plus one, so reordering this list changes what
    // saved codes mean.
    return {
        QStringLiteral("番号（古い順）"),     QStringLiteral("番号（新しい順）"), QStringLiteral("ＩＰＣｻﾌﾞｸﾗｽ(昇順)"),
        QStringLiteral("ＩＰＣｻﾌﾞｸﾗｽ(降順)"), QStringLiteral("IPCﾒｲﾝｸﾗｽ(昇順)"),  QStringLiteral("IPCﾒｲﾝｸﾗｽ(降順)"),
        QStringLiteral("出願人（昇順）"),     QStringLiteral("出願人（降順）"),   QStringLiteral("(既ｿｰﾄ利用)")};
}

QStringList printMethodEntries()
{
    return {QStringLiteral("ﾌﾟﾘﾝﾀ；A4,片面"), QStringLiteral("ﾌﾟﾘﾝﾀ；A4,両面"), QStringLiteral("ﾌﾟﾘﾝﾀ；B5,片面"),
            QStringLiteral("ﾌﾟﾘﾝﾀ；B5,両面")};
}

// The match is exact and case-sensitive. These titles are saved as an empty print name.
bool isOwnTitle(const QString& title) { return title == QLatin1String("Tovrin") || title == QLatin1String("TovrinEx"); }

StoredOptions storeOptions(shared::SharedState& s, const OptionChoices& c)
{
    using shared::numberText;
    using shared::printedNumber;
    StoredOptions out;

    s.HeaderText = c.header;
    if (c.openAfterCreate) s.OpenAfterCreate = 1;
    if (!c.figureSize.isEmpty()) s.FigureSize = c.figureSize;
    QString content = c.content;
    QString first = c.firstPrinted;
    // Claims "3" forces content and first-printed to "1". The output mode and the saved lines both
    // see these forced values.
    if (c.claims == QLatin1String("3")) {
        // Keyword-in-context prints the field and abstract first, with the plain content.
        content = QStringLiteral("1");
        first = QStringLiteral("1");
    }
    QString multiFigures, figureCount;
    // With drawings disabled, multiFigures and figureCount stay empty and UseStructFile keeps its
    // earlier value.
    if (c.drawingsEnabled) {
        multiFigures = c.multiFigures;
        s.UseStructFile = c.structChecked ? 1 : 0;
        figureCount = c.figureCount;
    }
    if (!c.tocOrder.isEmpty()) s.TocOrder = c.tocOrder;
    if (c.sortMode != 0) s.SortMode = c.sortMode;
    // One ticked box gives 1 or 2. No box, or both boxes, gives 0.
    s.ServerChoice = 0;
    if (c.server1) s.ServerChoice = 1;
    if (c.server2) s.ServerChoice = 2;
    if (c.server1 && c.server2) s.ServerChoice = 0;
    // Patent Web input keeps text14 as its CGI server and leaves both server addresses as they
    // were.
    if (s.InputKind == kPatentWebInput) {
        s.PatentWebCgiServer = c.text14;
    } else {
        s.ServerAddress = c.text13;
        s.ServerAddress2 = c.text14;
    }
    if (c.keepImages) s.KeepImageFiles = 1;
    if (!c.pageLimit.isEmpty()) s.PageLimitMode = c.pageLimit;
    s.AttachFileName = c.attachFile;
    // An order text that is not in the list keeps the previous OutputOrder, though the text itself
    // is still stored.
    if (const int i = int(outputOrderEntries().indexOf(c.orderText)); i >= 0) s.OutputOrder = i + 1;
    s.OutputOrderText = c.orderText;
    if (const int i = int(printMethodEntries().indexOf(c.printMethodText)); i >= 0) s.DuplexMode = i + 1;
    if (c.printSelection != 0) s.PrintSelection = c.printSelection;
    if (c.abstractOption != 0) s.AbstractOption = c.abstractOption;
    if (c.translationVisible) s.TranslationFlag = c.translationChecked ? 1 : 0;

    // Output-mode code and, for file creation, the output file.
    out.mode =
        OutputModeCode({c.kind, content, s.FigureSize, c.listKind, s.InputKind, s.ProcessedInputFlag, s.KobFileInput});
    // A field the mode leaves unset keeps its previous value in the state.
    if (out.mode.code) s.OutputModeCode = *out.mode.code;
    if (out.mode.listFileKind) s.ListFileKind = *out.mode.listFileKind;
    // nameBox picks which of the four name boxes becomes the output file. None leaves the previous
    // name in place.
    switch (out.mode.nameBox) {
    case NameBox::Word: s.OutputFileName = c.names.word; break;
    case NameBox::Text: s.OutputFileName = c.names.text; break;
    case NameBox::Field: s.OutputFileName = c.names.field; break;
    case NameBox::Html: s.OutputFileName = c.names.html; break;
    case NameBox::None: break;
    }
    // Only modes with claim settings apply them, and a first or claims value other than "1" to "3"
    // keeps the old setting. multiFigures "1" sets the limit to 99, and "2" uses figureCount read
    // leniently, so "12" gives 12.
    if (out.mode.claimSettings) {
        if (first == QLatin1String("1")) s.InitialViewClaims = 0;
        else if (first == QLatin1String("2")) s.InitialViewClaims = 2;
        else if (first == QLatin1String("3")) s.InitialViewClaims = 3;
        if (c.claims == QLatin1String("1")) s.ClaimScope = 1;
        else if (c.claims == QLatin1String("2")) s.ClaimScope = 2;
        else if (c.claims == QLatin1String("3")) s.ClaimScope = 3;
        if (multiFigures == QLatin1String("1")) s.FigureLimit = 99;
        else if (multiFigures == QLatin1String("2")) s.FigureLimit = shared::leniantInt(figureCount);
    }

    auto& l = out.lines;
    // The saved lines are gathered after the state is updated, so they carry the stored values,
    // including the forced content and first values.
    l.printName = isOwnTitle(s.ProductTitle) ? QString() : s.ProductTitle;
    l.browser = s.BrowserPath;
    l.dataFolder = s.SourceFolder;
    l.header = s.HeaderText;
    l.kind = c.kind;
    l.content3 = content;
    l.figureSize = s.FigureSize;
    l.first = first;
    l.claims = c.claims;
    l.multiFigures = multiFigures;
    l.figureCount = figureCount;
    l.structFlag = numberText(s.UseStructFile);
    l.listFile = c.listKind;
    l.server = printedNumber(s.ServerChoice);
    l.address1 = s.ServerAddress;
    l.address2 = s.ServerAddress2;
    l.cgiServer = s.PatentWebCgiServer;
    l.translator = s.TranslatorPath;
    l.oneTouch = s.PageLimitMode;
    l.attachFile = s.AttachFileName;
    l.order = printedNumber(s.OutputOrder);
    l.selection = printedNumber(s.PrintSelection);
    l.display = printedNumber(s.AbstractOption);
    l.translation = printedNumber(s.TranslationFlag);
    l.printMethod = printedNumber(s.DuplexMode);
    l.family = s.FamilySetting;

    // A print name of a quoted blank stands for "no title" in this run's printouts.
    if (s.ProductTitle == QLatin1String("\" \"")) s.ProductTitle.clear();
    // Processed or kob input never gets an output file, so askFileName is false for it.
    if (s.ProcessedInputFlag == 1 || s.KobFileInput == 1) s.OutputFileName.clear();
    out.askFileName = !s.OutputFileName.isEmpty();
    return out;
}

namespace {
const QString kMorvelLabel = QStringLiteral("morvel");
} // namespace

// Only batch, US batch and Morvel web input use server addresses, and this gates the CGI-server
// check in loadOptions.
bool inputHasServers(int inputKind)
{
    return inputKind == kBatchInput || inputKind == kUsBatchInput || inputKind == kMorvelWebInput;
}

std::vector<SavedItem> loadOptions(shared::SharedState& s, const QStringList& settingsLines)
{
    using shared::leniantInt;
    std::vector<SavedItem> items = savedOptionItems(settingsLines);
    // Items are applied in file order, so a key repeated later overrides the earlier value.
    for (const SavedItem& item : items) {
        const QString& v = item.value;
        switch (item.key) {
        case SavedKey::Header: s.HeaderText = v; break;
        case SavedKey::FigureSize: s.FigureSize = v; break;
        case SavedKey::Struct: s.UseStructFile = leniantInt(v); break;
        case SavedKey::Server: s.ServerChoice = leniantInt(v); break;
        case SavedKey::Address1: s.ServerAddress = v; break;
        case SavedKey::Address2: s.ServerAddress2 = mendedServer2(v); break;
        case SavedKey::CgiServer:
            s.PatentWebCgiServer = v;
            // This depends on InputKind being set before loading. For the other kinds, a saved CGI
            // server containing "morvel" is dropped.
            if (!inputHasServers(s.InputKind) && v.contains(kMorvelLabel)) s.PatentWebCgiServer.clear();
            break;
        // The translator path is stored through pathReadBack, not as written in the file.
        case SavedKey::Translator: s.TranslatorPath = platform::pathReadBack(v); break;
        case SavedKey::Attach: s.AttachFileName = v; break;
        case SavedKey::OneTouch: s.PageLimitMode = v; break;
        case SavedKey::Order: s.OutputOrder = leniantInt(v); break;
        case SavedKey::Selection: s.PrintSelection = leniantInt(v); break;
        case SavedKey::Display: s.AbstractOption = leniantInt(v); break;
        case SavedKey::Translation: s.TranslationFlag = leniantInt(v); break;
        case SavedKey::PrintMethod: s.DuplexMode = leniantInt(v); break;
        case SavedKey::Family: s.FamilySetting = v; break;
        case SavedKey::Browser:
        case SavedKey::DataFolder:
        case SavedKey::Kind:
        case SavedKey::Content3:
        case SavedKey::First:
        case SavedKey::Claims:
        case SavedKey::MultiFigures:
        case SavedKey::FigureCount:
        case SavedKey::ListFile:
        case SavedKey::Reserved: break; // the window's choices only: "設定" stores them anew
        }
    }
    return items;
}

std::vector<SavedItem> loadOptions(shared::SharedState& s)
{
    // When read gives no values, nothing is loaded and the state is left as it was.
    const auto values = shared::settings::read(s.ProgramFolder);
    return values ? loadOptions(s, values->lines()) : std::vector<SavedItem>{};
}

bool choicesReachAJob(const shared::SharedState& s, const OptionChoices& c)
{
    // The store runs on a copy: nothing of the run changes.
    shared::SharedState trial = s;
    storeOptions(trial, c);
    // The result is true only when a first route exists and that route does a job.
    const jobrunner::OutputRoute* route = jobrunner::FirstRouteFor(trial);
    return route && jobrunner::RouteDoesAJob(*route);
}

} // namespace tovrin::intake
