#include "jobrunner/ui/QZAB2.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/ui/DropClockFrame.h"
#include "jobrunner/ui/JobWindowParts.h"
#include "platform/Dialogs.h"
#include "platform/FileUtil.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/NumberText.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>

namespace tovrin::jobrunner::ui {

const QString QZAB2::kName = QStringLiteral("QZAB2");

namespace {

const QString kCaption = QStringLiteral("QZAB2    (Tovrin)");
const QString kAbortCaption = QStringLiteral("中止");
const QString kEndCaption = QStringLiteral("終了確認");
const QString kFormatError = QStringLiteral("★プリント形式エラー");
const QString kSortFailed = QStringLiteral("★エラー･･･ソートデータを書き込めません");
const QString kOutputFailed = QStringLiteral("★エラー･･･出力を完了できませんでした");
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kOptionsWindow = QStringLiteral("KEISIKI");
const QString kStartWindow = QStringLiteral("FileSel");

QFont windowFont(const QString& name, double pt)
{
    QFont f(platform::substituteFont(name));
    f.setPointSizeF(pt);
    return f;
}

bool isOwnOutput(int format)
{
    return format == 1 || format == 3 || format == 31 || (format >= 5 && format <= 8);
}

// Codes the US job window does for US batch data.
bool isUsCode(const QString& code)
{
    static const QStringList codes = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("12")};
    return codes.contains(code);
}

} // namespace

QZAB2::QZAB2(Session& session, OutputFactory makeOutput) : Form(session, kName), m_makeOutput(std::move(makeOutput))
{
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    resize(shared::ui::twips(8580), shared::ui::twips(6792));
    setFont(windowFont(kMincho, 10.8));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_surface = make<PrintSurface>(QStringLiteral("Surface"));
    m_surface->setGeometry(0, 0, width(), height());
    m_surface->setFont(font());

    m_frame = make<DropClockFrame>(QStringLiteral("Frame1"), session.io.clock, [this](const QString& t) { print(t); });
    m_frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(m_frame, 2556, 2232, 4392, 2112);
    m_frame->setAutoFillBackground(true);
    QPalette green = m_frame->palette();
    green.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    m_frame->setPalette(green);
    m_frame->setFont(windowFont(kGothic, 10.8));
    m_frame->hide();

    m_progress = new ProgressBox(m_frame);
    m_progress->setObjectName(QStringLiteral("Picture3"));
    placeTwips(m_progress, 600, 240, 3135, 975);
    m_progress->setFont(font());
    QPalette white = m_progress->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_progress->setPalette(white);

    m_abort = new QPushButton(kAbortCaption, m_frame);
    m_abort->setObjectName(QStringLiteral("Command1"));
    placeTwips(m_abort, 1320, 1440, 2055, 555);
    m_abort->setFont(windowFont(kGothic, 10.8));
    m_abort->hide();
    connect(m_abort, &QPushButton::clicked, this, &QZAB2::abortClicked);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (m_abort->isVisible()) m_abort->click();
    });

    m_endButton = make<QPushButton>(QStringLiteral("Command7"), kEndCaption);
    placeTwips(m_endButton, 3408, 4464, 3156, 735);
    m_endButton->setFont(windowFont(kGothic, 12));
    m_endButton->setDefault(true);
    m_endButton->hide();
    connect(m_endButton, &QPushButton::clicked, this, &QZAB2::endButtonClicked);
}

QZAB2::~QZAB2() = default;

const QStringList& QZAB2::printedLines() const { return m_surface->lines(); }
QStringList QZAB2::progressLines() const { return m_progress->lines(); }

void QZAB2::print(const QString& line) { m_surface->print(line); }

bool QZAB2::ended() const { return const_cast<QZAB2*>(this)->session().io.programEnd.ended(); }

bool QZAB2::open(const QString& name, bool showIt)
{
    auto& windows = session().io.windows;
    if (showIt) windows.show(name);
    else windows.load(name);
    return ended();
}

void QZAB2::handOver() { session().io.windows.hide(kName); }

void QZAB2::load()
{
    auto& s = session().state;
    session().io.windows.show(kName);
    m_surface->clear();
    s.OutputFormat = shared::leniantInt(s.OutputModeCode);

    switch (s.InputKind) {
    case 3: dispatchPatentWeb(); return;
    case 4: dispatchMorvelWeb(); return;
    case 1: dispatchBatch(); return;
    case 2: dispatchUsBatch(); return;
    default: endJob(QStringLiteral("C42")); return;
    }
}

void QZAB2::dispatchPatentWeb()
{
    const auto& s = session().state;
    const QString& code = s.OutputModeCode;
    const bool processed = s.ProcessedInputFlag == 1;
    // Each window does the whole job; one whose load comes back lets the next test run.
    if (code == QLatin1String("14") && processed && open(QStringLiteral("PatWeb3K"))) return;
    if (code == QLatin1String("8") && processed && open(QStringLiteral("PatWeb3K"))) return;
    if (code == QLatin1String("8") && open(QStringLiteral("PatWebF"))) return;
    if (code == QLatin1String("41") && open(QStringLiteral("PatWeb1"))) return;
    if (code == QLatin1String("2") && open(QStringLiteral("PatWeb2"))) return;
    if (code == QLatin1String("14") && open(QStringLiteral("PatWeb3"))) return;
    if (code == QLatin1String("PWCit") || code == QLatin1String("PwFam")) {
        if (!open(code)) handOver();
        return;
    }
    endJob(QStringLiteral("D42-") + code + QLatin1Char('-'));
}

void QZAB2::dispatchMorvelWeb()
{
    const QString& code = session().state.OutputModeCode;
    if ((code == QLatin1String("41") || code == QLatin1String("42")) && open(QStringLiteral("QzpWeb1"))) return;
    if (open(QStringLiteral("QzpWeb3"))) return;
    endJob(QStringLiteral("E42"));
}

void QZAB2::dispatchUsBatch()
{
    if (!isUsCode(session().state.OutputModeCode)) {
        endJob(QStringLiteral("C42"));
        return;
    }
    if (!open(QStringLiteral("QZUS2"))) handOver();
}

void QZAB2::dispatchBatch()
{
    auto& s = session().state;
    auto& windows = session().io.windows;
    if (s.ReopenWordData == 1) {
        if (!open(QStringLiteral("QzpWebWDbun"))) handOver();
        return;
    }
    if (s.OutputFormat == 51) {
        m_endCode = QStringLiteral("43");
        open(QStringLiteral("QZTOKEI1"));
        return; // the statistics menu hides the runner; no end message
    }
    print();
    print();
    session().io.printer.setFontName(kMincho);
    if (s.OutputFormat == 8 && s.KobFileInput == 1 && s.FileCount > 0) {
        if (!open(QStringLiteral("HTMLBrws"), false)) handOver();
        return;
    }

    if (s.OutputOrder == 9) {
        const QString problem = CheckReusableSortFile(s);
        if (!problem.isEmpty()) {
            session().io.dialogs.inform(problem, s.ProductTitle);
            endWithMessage(kRunnerEndPrefix, true); // the old sort file stays for its own job
            return;
        }
        s.SortCount = s.ItemCount;
    } else {
        windows.hide(kOptionsWindow);
        m_frame->show();
        // The runner's own outputs read the documents again in its loop; what the sort pass read
        // is kept for it (other job windows read for themselves).
        const bool forLoop = isOwnOutput(s.OutputFormat);
        m_keptBij.clear();
        m_marks.reset();
        const auto result = RunSortPass(
            session(),
            [this](const QString& line) {
                m_progress->clear();
                m_progress->print();
                m_progress->print(line);
            },
            forLoop ? &m_keptBij : nullptr, forLoop ? &m_marks.emplace() : nullptr);
        if (ended()) {
            m_keptBij.clear();
            return;
        }
        m_progress->clear();
        m_progress->print();
        m_progress->print();
        if (!result.written) {
            session().io.dialogs.inform(kSortFailed + QStringLiteral("\n") + result.error, s.ProductTitle);
            endWithMessage(kRunnerEndPrefix);
            return;
        }
    }
    m_abort->show();

    const int f = s.OutputFormat;
    if (isOwnOutput(f)) {
        runOwnOutput();
        return;
    }
    auto printer = [&](const QString& name, const QString& code) {
        if (open(name, false) || open(name)) return;
        endJob(code);
    };
    if (f >= 11 && f <= 16) return printer(QStringLiteral("QZAB21"), QStringLiteral("G43-2"));
    if (f == 21 || f == 22) return printer(QStringLiteral("QZAB22"), QStringLiteral("G43-3"));
    if (f == 212) return printer(QStringLiteral("QZAB212"), QStringLiteral("G43-4"));
    if (f == 41 || f == 42) {
        if (open(QStringLiteral("QZAB24"), false)) return;
        // The viewer stays open and in charge until the user closes it.
        if (windows.isLoaded(QStringLiteral("QZAB24"))) handOver();
        else endJob(QStringLiteral("G43-5"));
        return;
    }
    m_endButton->setText(kFormatError);
    m_endButton->show();
    endJob(QString());
}

void QZAB2::runOwnOutput()
{
    auto& s = session().state;
    auto& io = session().io;
    const QString code = s.OutputModeCode;
    const bool printing = code == QLatin1String("1") || code == QLatin1String("3") || code == QLatin1String("31");

    io.windows.show(kName);
    raise();
    const NotNeededMarks marks = m_marks ? *m_marks : NotNeededMarks::read(s);
    m_marks.reset();
    const int notNeeded = marks.count();
    if (printing) io.printer.setFontName(kMincho);
    s.CurItemIndex = 0;
    if (!CheckFolderNumbers(s)) {
        print();
        print(kFolderNumberError);
        io.dialogs.inform(kFolderNumberError, s.ProductTitle, platform::Icon::Exclamation);
        endPath();
        return;
    }
    io.windows.hide(kOptionsWindow);
    for (const auto& line : JobSummaryLines(s, notNeeded)) print(line);
    if (!ConfirmRun(session())) {
        endPath();
        return;
    }
    const int excluded = ExcludedTotalFor(s.PrintSelection, s.ItemCount, notNeeded);
    const SortFile sortFile = SortFile::open(s);
    const int toDo = s.ItemCount - excluded;
    if (toDo <= 0) {
        endPath();
        return;
    }

    if (m_makeOutput) m_output = m_makeOutput(session(), code);
    if (m_output && !m_output->begin(marks, &m_keptBij)) {
        const QString why = m_output->errorText();
        m_output.reset();
        endWithMessage(why.isEmpty() ? kOutputFailed : why);
        return;
    }

    m_jobRunning = true;
    ProgressSlice slice(io.clock);
    int taken = 0;
    int skipped = 0;
    s.AtLastItem = 0;
    while (s.CurItemIndex < sortFile.recordCount()) {
        const QString folder = FetchSortedDocument(s, sortFile);
        m_progress->clear();
        m_progress->print();
        ++taken;
        if (folder.isEmpty()) {
            stopForMissingBibliography();
            return;
        }
        if (!marks.takes(s.PrintSelection, folder)) {
            ++skipped;
        } else {
            if (!HasBibliography(folder, &m_keptBij)) {
                stopForMissingBibliography();
                return;
            }
            ShowProgress(session(), *m_progress, m_frame, taken - skipped, toDo, kProgressLabel, &slice);
            if (ended()) return; // "中止" was answered Yes
            const bool last = s.CurItemIndex + 1 - skipped >= toDo || s.CurItemIndex + 1 >= sortFile.recordCount();
            s.AtLastItem = last ? 1 : 0;
            if (m_output) m_output->document(folder);
        }
        ++s.CurItemIndex;
        if (s.CurItemIndex - skipped >= toDo) break;
    }
    s.AtLastItem = 1;
    m_jobRunning = false;

    m_surface->clear();
    if (m_output) {
        const bool done = m_output->finish();
        const QString why = m_output->errorText();
        m_output.reset();
        if (!done) {
            endWithMessage(why.isEmpty() ? kOutputFailed : why);
            return;
        }
    }
    endPath();
}

void QZAB2::stopForMissingBibliography()
{
    m_jobRunning = false;
    if (m_output) {
        m_output->abort();
        m_output.reset();
    }
    auto& io = session().io;
    if (io.printer.inDocument()) io.printer.abort();
    io.dialogs.inform(kBijMissing, session().state.ProductTitle);
    endJob(QString());
}

void QZAB2::endPath()
{
    m_surface->clear();
    m_endButton->show();
    QApplication::beep();
    m_frame->hide();
    endJob(QStringLiteral("910"));
}

void QZAB2::endJob(const QString& endCode)
{
    m_endCode = endCode;
    endWithMessage(kRunnerEndPrefix + endCode);
}

void QZAB2::endWithMessage(const QString& message, bool keepSortFile)
{
    m_jobRunning = false;
    m_keptBij.clear();
    m_marks.reset();
    EndJobSpec spec;
    spec.message = message;
    spec.windowName = kName;
    spec.deleteSortFile = !keepSortFile;
    EndJob(session(), spec);
}

void QZAB2::abortClicked()
{
    if (!m_abort->isVisible() || ended()) return;
    ConfirmAbort(session(), {kName, kStartWindow}, [this] {
        m_jobRunning = false;
        if (m_output) {
            m_output->abort();
            m_output.reset();
        }
        auto& printer = session().io.printer;
        if (printer.inDocument()) printer.abort();
    });
}

void QZAB2::endButtonClicked()
{
    auto& io = session().io;
    io.windows.hide(kStartWindow);
    io.windows.hide(kName);
    io.programEnd.end(m_endButton->text());
}

} // namespace tovrin::jobrunner::ui
