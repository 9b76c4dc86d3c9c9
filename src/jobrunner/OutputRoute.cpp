#include "jobrunner/OutputRoute.h"

#include "shared/NumberText.h"
#include "shared/SharedState.h"

namespace tovrin::jobrunner {

namespace {

QStringList codes(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list) out << QString::fromLatin1(c);
    return out;
}

OutputRoute row(int kind, QStringList taken, RouteWhen when, RouteStage stage, QString window, RouteOpen open,
                RouteAfter after, QString endCode = {}, RunnerOutputKind output = RunnerOutputKind::None,
                bool unknownCode = false)
{
    return OutputRoute{kind, std::move(taken), when, stage, std::move(window), open, after, std::move(endCode), output, unknownCode};
}

} // namespace

const std::vector<OutputRoute>& OutputRoutes()
{
    using W = RouteWhen;
    using S = RouteStage;
    using O = RouteOpen;
    using A = RouteAfter;
    using R = RunnerOutputKind;
    static const std::vector<OutputRoute> table = {
        // Patent Web pages: the tests follow one another; a window that keeps the job ends the program.
        row(3, codes({"14"}), W::ProcessedInput, S::First, QStringLiteral("PatWeb3K"), O::Show, A::Next),
        row(3, codes({"8"}), W::ProcessedInput, S::First, QStringLiteral("PatWeb3K"), O::Show, A::Next),
        row(3, codes({"8"}), W::Always, S::First, QStringLiteral("PatWebF"), O::Show, A::Next),
        row(3, codes({"41"}), W::Always, S::First, QStringLiteral("PatWeb1"), O::Show, A::Next),
        row(3, codes({"2"}), W::Always, S::First, QStringLiteral("PatWeb2"), O::Show, A::Next),
        row(3, codes({"14"}), W::Always, S::First, QStringLiteral("PatWeb3"), O::Show, A::Next),
        row(3, codes({"PWCit"}), W::Always, S::First, QStringLiteral("PWCit"), O::Show, A::HandOver),
        row(3, codes({"PwFam"}), W::Always, S::First, QStringLiteral("PwFam"), O::Show, A::HandOver),
        row(3, {}, W::Always, S::First, {}, O::None, A::End, kEndPatentWeb),
        // Saved Morvel web pages: QzpWeb3 does every code QzpWeb1 does not.
        row(4, codes({"41", "42"}), W::Always, S::First, QStringLiteral("QzpWeb1"), O::Show, A::Next),
        row(4, {}, W::Always, S::First, QStringLiteral("QzpWeb3"), O::Show, A::End, kEndMorvelWeb),
        // US batch data: the US job window's codes.
        row(2, codes({"3", "5", "6", "7", "8", "12"}), W::Always, S::First, QStringLiteral("QZUS2"), O::Show, A::HandOver),
        row(2, {}, W::Always, S::First, {}, O::None, A::End, kEndOtherInput, R::None, true),
        // Batch data: the hand-overs that need no sort …
        row(1, {}, W::WordDataReopened, S::First, QStringLiteral("QzpWebWDbun"), O::Show, A::HandOver),
        row(1, codes({"51"}), W::Always, S::First, QStringLiteral("QZTOKEI1"), O::Show, A::Return, kEndStatistics),
        row(1, codes({"8"}), W::FilesPerPatent, S::Prepared, QStringLiteral("HTMLBrws"), O::Load, A::HandOver),
        // … the runner's own outputs …
        row(1, codes({"1", "3", "31"}), W::Always, S::Sorted, {}, O::Runner, A::End, kEndPath, R::Printed),
        row(1, codes({"5", "6", "7", "8"}), W::Always, S::Sorted, {}, O::Runner, A::End, kEndPath, R::List),
        // … and the job windows.
        row(1, codes({"11", "12", "13", "14", "15", "16"}), W::Always, S::Sorted, QStringLiteral("QZAB21"), O::LoadThenShow, A::End,
         kEndThreePerPage),
        row(1, codes({"21", "22"}), W::Always, S::Sorted, QStringLiteral("QZAB22"), O::LoadThenShow, A::End, kEndTwoPerPage),
        row(1, codes({"212"}), W::Always, S::Sorted, QStringLiteral("QZAB212"), O::LoadThenShow, A::End, kEndSixPerPage),
        // The viewer stays open and in charge until the user closes it.
        row(1, codes({"41", "42"}), W::Always, S::Sorted, QStringLiteral("QZAB24"), O::Load, A::HandOverWhileLoaded, kEndViewer),
        row(1, {}, W::Always, S::Sorted, {}, O::None, A::End, QString(), R::None, true),
        // Any other input kind.
        row(0, {}, W::Always, S::First, {}, O::None, A::End, kEndOtherInput),
    };
    return table;
}

bool OutputRoute::takes(const shared::SharedState& s) const
{
    switch (when) {
    case RouteWhen::Always: break;
    case RouteWhen::ProcessedInput:
        if (s.ProcessedInputFlag != 1) return false;
        break;
    case RouteWhen::WordDataReopened:
        if (s.ReopenWordData != 1) return false;
        break;
    case RouteWhen::FilesPerPatent:
        if (s.KobFileInput != 1 || s.FileCount <= 0) return false;
        break;
    }
    return codes.isEmpty() || codes.contains(RouteCode(s));
}

int RouteInputKind(int inputKind) { return inputKind >= 1 && inputKind <= 4 ? inputKind : 0; }

QString RouteCode(const shared::SharedState& s)
{
    return s.InputKind == 1 ? QString::number(shared::leniantInt(s.OutputModeCode)) : s.OutputModeCode;
}

RunnerOutputKind RunnerOutputFor(const QString& outputModeCode)
{
    const QString code = QString::number(shared::leniantInt(outputModeCode));
    for (const auto& r : OutputRoutes())
        if (r.inputKind == 1 && r.open == RouteOpen::Runner && r.codes.contains(code)) return r.output;
    return RunnerOutputKind::None;
}

const OutputRoute* FirstRouteFor(const shared::SharedState& s)
{
    const int kind = RouteInputKind(s.InputKind);
    for (const auto& r : OutputRoutes())
        if (r.inputKind == kind && r.takes(s)) return &r;
    return nullptr;
}

} // namespace tovrin::jobrunner
