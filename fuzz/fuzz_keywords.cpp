#include "FuzzCommon.h"
#include "keywords/HitPage.h"
#include "keywords/KeywordExtraction.h"
#include "keywords/WordCutter.h"
#include "keywords/WordData.h"
#include "platform/Cp932.h"
#include "shared/SharedState.h"

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::keywords;

namespace {
const QStringList kNames = {QStringLiteral("sel.htm"), QStringLiteral("worddata.txt"), QStringLiteral("_shiteiWD1")};
}

// The keyword analysis over outside files: a document's "sel.htm" (cleaned, cut into words and
// counted, and a line of it rewritten for the hit page), a "worddata.txt" loaded back into the
// keyword table, and a designated-word slot file. The first byte picks the cutting options.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    static const QString folder = fuzz::folder(QStringLiteral("00054321"));
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), int(kNames.size()));
    if (!fuzz::placeFiles(folder, kNames, in)) return 0;

    KeywordRules rules;
    rules.cut.DropSingleAlfa = opt & 1;
    rules.cut.DropSingleKatakana = opt & 2;
    rules.cut.SplitAtMarkers = opt & 4;
    rules.cut.DropSingleKanji = opt & 8;
    rules.cut.TrimAffixes = opt & 16;
    rules.keepParentheses = opt & 32;
    rules.designatedOnly = opt & 64;
    std::optional<SlotLists> slot = ReadSlotFile(folder + QStringLiteral("/_shiteiWD1"));
    if (slot) {
        rules.designated = SplitWordList(NormaliseWordList(slot->designated));
        rules.unneeded = SplitWordList(NormaliseWordList(slot->unneeded));
        if (rules.designated.size() > kMaxListWords || rules.unneeded.size() > kMaxListWords) std::abort();
    }

    const QString page = ReadPageText(folder);
    // Words come out of the page one character at a time at most.
    qsizetype words = 0;
    CutWords(CleanPage(page, rules.keepParentheses), rules.cut, [&](const QString& w) {
        if (w.isEmpty() || w.size() > page.size()) std::abort();
        ++words;
    });
    if (words > page.size()) std::abort();
    // One state for every run (a fresh one costs more than the reading), its keyword table cleared.
    static shared::SharedState state;
    const auto clearTable = [](shared::SharedState& s) {
        for (int n = 1; n <= s.KwTotal; ++n) {
            s.KwWord[size_t(n)].clear();
            s.KwDocList[size_t(n)].clear();
            s.KwDocCount[size_t(n)] = 0;
        }
        s.KwTotal = 0;
    };
    clearTable(state);
    KeywordCounter counter(state);
    ExtractDocument(state, page, DocumentId(folder), rules, {}, &counter);
    if (state.KwTotal < 0 || state.KwTotal > kMaxKeywords) std::abort();
    qsizetype at = 0;
    const auto first = NextPageLine(page, at);
    if (first && state.KwTotal > 0)
        fuzz::touch(RewriteHitLine(first->toString(), state.KwWord[1], {DocumentId(folder)}, 1, opt & 128));

    shared::SharedState& loaded = state;
    clearTable(loaded);
    loaded.SourceFolder = folder;
    int leftOut = 0;
    (void)LoadWordData(loaded, &leftOut);
    if (loaded.KwTotal < 0 || loaded.KwTotal > kMaxKeywords || leftOut < 0) std::abort();
    return 0;
}
