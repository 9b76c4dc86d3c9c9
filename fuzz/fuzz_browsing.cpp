#include "FuzzCommon.h"
#include "browsing/ClipService.h"
#include "browsing/ExamProgress.h"
#include "browsing/JoinPages.h"
#include "browsing/MemoBlock.h"
#include "browsing/NumberLinks.h"
#include "browsing/PageFiles.h"
#include "browsing/QuestionBuilder.h"
#include "platform/Cp932.h"

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::browsing;

namespace {
const QStringList kNames = {QStringLiteral("p1.htm"), QStringLiteral("p2.htm")};
}

// Saved pages from outside as the page browser reads them (not-needed marks set and taken out,
// memo block read and written back, drawing tags, the join of both pages), and the tools' inputs:
// text for the hyperlink builder's number finder, a copied application number, a copied
// description for the question builder and a login reply of the clip service.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    static const QString folder = fuzz::folder(QStringLiteral("pages"));
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), 6);
    if (!fuzz::placeFiles(folder, kNames, in)) return 0;

    for (int i = 0; i < 2; ++i) {
        const QString text = platform::cp932::decode(in[i]);
        const QStringList lines = platform::cp932::splitLines(text);
        qsizetype at = 0;
        const PageViewFile view = BuildPageViewFile([&]() -> std::optional<QString> {
            if (at < lines.size()) return lines[at++];
            return std::nullopt;
        });
        if (view.bytes.isEmpty() != lines.isEmpty()) std::abort();
        fuzz::touch(DrawingFileName(view.number));
        if (DrawingFileName(view.number).contains(QLatin1Char('/'))) std::abort();
        // The mark written into the page's own bytes, in the set it declares, and taken out again.
        const PageSource source = PageSourceOf(in[i]);
        if (const auto marked = WithUnneededMark(source)) {
            if (!marked->text.contains(kUnneededTest)) std::abort();
            if (const auto bytes = PageBytesWith(source, *marked)) {
                const PageSource again = PageSourceOf(*bytes);
                if (const auto unmarked = WithoutUnneededMark(again))
                    fuzz::touch(QString::fromLatin1(PageBytesWith(again, *unmarked).value_or(QByteArray())));
            }
        }
        (void)IsMarkedPage(source);
        // The page's own text, as the memo editor holds it, gives back its own bytes.
        const QString joined = source.joinedText();
        if (!source.body().isEmpty() && PageBytesWith(source, joined) != in[i]) std::abort();
        if (const auto memo = ExtractMemo(joined))
            if (const auto page = PageWithMemo(joined, MemoForPage(*memo + QStringLiteral("\r\n+"))))
                fuzz::touch(QString::fromLatin1(PageBytesWith(source, *page).value_or(QByteArray())));
        if (const auto memo = ExtractMemo(text)) {
            (void)CautionWordsIn(*memo);
            // A memo goes back into every block but one without its end, which is told as damaged.
            const auto page = PageWithMemo(text, MemoForPage(*memo));
            if (!page && MemoBlockOf(text) != MemoBlockState::Damaged) std::abort();
            if (page) fuzz::touch(*page);
        }
    }
    JoinOptions join;
    join.excludeUnneeded = opt & 1;
    join.keepMemos = opt & 2;
    join.newestFirst = opt & 4;
    (void)JoinPages({folder + QStringLiteral("/p1.htm"), folder + QStringLiteral("/p2.htm")},
                    folder + QStringLiteral("/joined.htm"), fuzz::scratch(), QStringLiteral("架空の結合"), join);

    LinkChoices choices{};
    choices[1 + ((opt >> 3) & 1)] = true;
    choices[3 + (opt >> 4) % 5] = true;
    const QString linkText = platform::cp932::decode(in[2]);
    fuzz::touch(BuildNumberLinks(PrepareLinkText(linkText, choices[1]), choices,
                                 {QStringLiteral("srv01.example"), QStringLiteral("srv02.example"),
                                  QStringLiteral("pw.example/cgi")})
                    .text);
    fuzz::touch(ConvertApplicationNumber(platform::cp932::decode(in[3])).result);
    const QuestionDraft draft = BuildQuestionCandidates(platform::cp932::decode(in[4]));
    for (const QString& c : draft.candidates) fuzz::touch(c);
    (void)TicketFromLoginReply(platform::cp932::decode(in[5]));
    (void)IsRefusal(in[5]);
    (void)IsPngReply(in[5]);
    (void)IsRetryReply(in[5]);
    return 0;
}
