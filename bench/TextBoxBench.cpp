// The editable boxes whose text the program takes back (the abstracts-from-numbers list, the memo
// editor, the hyperlink builder's box), as their windows fill them: the text set, the cursor put
// at its end and the part in view drawn ("open"), then one letter typed at the end and drawn
// ("type"). Three shapes: one line of comma-joined WO numbers (no place where a line may break, so
// the box wraps it letter by letter) by its letters, lines of one number each by their count, and
// the letters' bound filled with lines of such runs by their letters. bench/run-textbox holds the
// bounds of shared/ShownText (kEditableLine, kEditableLines, kEditableLetters) to what the box
// opens within the goal.
#include "GoogleBenchMain.h"
#include "platform/FontMap.h"
#include "shared/ShownText.h"

#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tovrin;

namespace {

QString repeated(QStringView unit, qsizetype letters)
{
    QString text;
    text.reserve(letters + unit.size());
    while (text.size() < letters) text += unit;
    text.truncate(letters);
    return text;
}

// One line of `letters` letters of comma-joined numbers.
QString numberRun(qsizetype letters) { return repeated(u"WO2001/012345,", letters); }
// As many lines of `letters` comma-joined numbers as the letters' bound takes.
QString fullLines(qsizetype letters)
{
    const QString line = numberRun(letters) + QLatin1Char('\n');
    return line.repeated(shared::kEditableLetters / line.size());
}
// `lines` lines of one number each.
QString numberLines(qsizetype lines) { return repeated(u"WO2001/012345\n", lines * 14); }

void box(benchmark::State& state, const QString& text, bool type)
{
    std::unique_ptr<QPlainTextEdit> edit;
    for (auto _ : state) {
        // A new box each time, as each window makes its own.
        state.PauseTiming();
        edit = std::make_unique<QPlainTextEdit>();
        QFont f(platform::substituteFont(platform::fonts::kPGothic));
        f.setPointSizeF(11.4);
        edit->setFont(f);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->resize(720, 150); // the list box of the abstracts-from-numbers window, 190 x 38 mm
        edit->show();
        QApplication::processEvents();
        if (type) {
            edit->setPlainText(text);
            edit->moveCursor(QTextCursor::End);
            benchmark::DoNotOptimize(edit->viewport()->grab());
            state.ResumeTiming();
            edit->textCursor().insertText(QStringLiteral("x"));
        } else {
            state.ResumeTiming();
            edit->setPlainText(text);
            edit->moveCursor(QTextCursor::End);
        }
        benchmark::DoNotOptimize(edit->viewport()->grab());
        QApplication::processEvents();
    }
}

void BM_OpenRun(benchmark::State& state) { box(state, numberRun(state.range(0)), false); }
void BM_TypeInRun(benchmark::State& state) { box(state, numberRun(state.range(0)), true); }
void BM_OpenLines(benchmark::State& state) { box(state, numberLines(state.range(0)), false); }
void BM_TypeInLines(benchmark::State& state) { box(state, numberLines(state.range(0)), true); }
void BM_OpenFull(benchmark::State& state) { box(state, fullLines(state.range(0)), false); }
void BM_TypeInFull(benchmark::State& state) { box(state, fullLines(state.range(0)), true); }

constexpr qint64 kRun = shared::kEditableLine;
constexpr qint64 kLines = shared::kEditableLines;

// Each run is slow enough to time alone: three of each, at a quarter, half, once and twice the bound.
template <qint64 Bound> void aroundTheBound(benchmark::internal::Benchmark* b)
{
    for (const qint64 n : {Bound / 4, Bound / 2, Bound, Bound * 2}) b->Arg(n);
    b->Iterations(3)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_OpenRun)->Apply(aroundTheBound<kRun>);
BENCHMARK(BM_TypeInRun)->Apply(aroundTheBound<kRun>);
BENCHMARK(BM_OpenLines)->Apply(aroundTheBound<kLines>);
BENCHMARK(BM_TypeInLines)->Apply(aroundTheBound<kLines>);
BENCHMARK(BM_OpenFull)->Apply(aroundTheBound<kRun>);
BENCHMARK(BM_TypeInFull)->Apply(aroundTheBound<kRun>);

int main(int argc, char** argv) { return bench::runGoogleBenchmarks(argc, argv); }
