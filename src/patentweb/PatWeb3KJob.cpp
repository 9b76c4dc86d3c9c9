#include "patentweb/PatWeb3KJob.h"
#include "shared/SavedPage.h"

#include "jobrunner/DocumentFiles.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/OutputRoute.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/ProcessedRecord.h"
#include "patentweb/RecordPrinting.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/TextLineReader.h"
#include "platform/Windows.h"
#include "shared/PatentWebPage.h"
#include "shared/ServiceHosts.h"
#include "shared/NumberText.h"

#include <QDir>
#include <QFileInfo>

namespace tovrin::patentweb {

namespace {
using platform::kPrintFailed;
using platform::fonts::kMincho;
constexpr double kSlotHeight = 92;
constexpr double kBox = 75;
} // namespace

PatWeb3KJob::PatWeb3KJob(Session& session, PatWebJobView& view)
    : m_s(session), m_view(view), m_clips(session, kClips3K, view)
{
}

void PatWeb3KJob::run()
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    auto& p = io.printer;
    const bool print = !jobrunner::OutputMeaningOf(s).listFile(); // else the HTML file
    m_view.clearSurface();
    p.setScaleHeight(kScaleHeight);
    m_view.writeLine();
    m_view.writeLine();
    p.setBold(false);
    p.setFontName(kMincho);

    // Counted and read line by line from the one opened file: the file is never held whole. The
    // count's pass also tells a file a browser saved again, whose tags it wrote in lower case.
    int count = 0;
    platform::TextLineReader lines;
    platform::Refusal refused;
    shared::PatentWebTagScan scan;
    bool scanning = true;
    bool readable = lines.open(s.InputFileName, platform::readBound(platform::FileKind::ProcessedFile), &refused);
    while (const auto line = readable ? lines.next() : std::nullopt) {
        count += processed::CountRecordsInLine(*line);
        if (scanning) scanning = scan.line(*line);
    }
    readable = readable && !lines.failed() && lines.rewind();
    s.ItemCount = count;
    io.windows.hide(QStringLiteral("KEISIKI"));
    io.windows.hide(QStringLiteral("QZAB2"));
    if (!readable || shared::isSingleFileSaveFile(s.InputFileName)) {
        const QString message =
            refused.why == platform::ReadRefusal::None
                ? UnreadableInputMessage(s.InputFileName)
                : kUnreadableInput +
                      jobrunner::UnreadFileEntry(s.InputFileName, refused.why == platform::ReadRefusal::TooLarge);
        io.dialogs.inform(message, s.ProductTitle, platform::Icon::Exclamation);
        end(false);
        return;
    }
    m_view.writeLine();
    m_view.writeLine(kPatWeb3KHead + (print ? kPatWeb3KPrint : kPatWeb3KSplit));
    m_view.writeLine();
    m_view.writeLine(QStringLiteral("ファイル名称＝") + s.InputFileName);
    m_view.writeLine(QStringLiteral("対 象 件 数 ＝") + shared::printedNumber(s.ItemCount));

    // Only "Y" starts the run.
    const auto answer =
        io.dialogs.input({kPatWeb3KPrompt, QStringLiteral("　"), QStringLiteral("Y"), QPoint(2500, 4000)});
    if (answer.value_or(QString()) != QLatin1String("Y")) {
        end(false);
        return;
    }
    // A printer (or PDF file) that cannot be opened stops the print before any request; said
    // once, without the end message. A file without records prints nothing and opens nothing.
    if (print && s.ItemCount > 0 && !p.open()) {
        m_view.setFrameVisible(false);
        io.dialogs.inform(p.errorText(), s.ProductTitle, platform::Icon::Exclamation);
        p.abort();
        io.events.pump();
        if (!io.programEnd.ended()) io.programEnd.end(kPatWeb3K);
        io.windows.unload(kPatWeb3K);
        return;
    }
    if (!print) {
        const auto folder = io.dialogs.input(
            {kKobFolderPrompt, kKobFolderTitle, DefaultKobFolder(s.InputFileName), QPoint(2200, 4500)});
        if (!folder || folder->isEmpty()) {
            // Cancel ends the program without the end message.
            io.events.pump();
            io.programEnd.end(kPatWeb3K + QStringLiteral(": no folder"));
            io.windows.unload(kPatWeb3K);
            return;
        }
        m_folder = KobFolderPath(*folder, s.InputFileName);
        QDir().mkpath(m_folder);
        if (!QFileInfo(m_folder).isDir()) {
            io.dialogs.inform(kKobFolderFailed + m_folder, s.ProductTitle, platform::Icon::Exclamation);
            end(false);
            return;
        }
        m_writer = std::make_unique<IndividualFileWriter>(m_files, m_folder, shared::patentWebHost(),
                                                          [this](const QString& line) {
                                                              m_unwritten << line;
                                                              m_view.writeLine(line);
                                                          });
    }
    // The login caption only where a drawing may need a login (the split fetches nothing; the
    // caption would also cover the lines naming records without a file).
    if (print) m_view.setStatus(kLoginBusyCaption);

    // Progress shown and events run once a time slice (at every record under a clock that stands
    // still), also while a long record is read (every so many lines).
    platform::ProgressSlice lineSlice(io.clock, platform::ProgressSlice::Pace::Lines);
    // The service's marks in such a file are read in the server's form, as in a saved page; the
    // program's own file is read as it wrote it, but for a joined page a browser saved again,
    // which the reader puts into the server's form by its own tags.
    const bool resaved = scan.tags() == shared::PatentWebTags::AllLowerCase;
    processed::Reader reader([&lines, resaved] {
        auto line = lines.next();
        if (line && resaved) shared::canonicalPatentWebMarks(*line, shared::PatentWebTags::AllLowerCase);
        return line;
    });
    reader.onLine = [&io, &lineSlice] {
        if (lineSlice.due()) io.events.pump();
    };
    if (!(print ? printAll(reader) : splitAll(reader))) return;
    s.AtLastItem = 1;
    if (print) {
        m_view.hideStatus();
        const QString missing = jobrunner::DrawingsNotFetchedText(m_clips.notFetched());
        end(true, missing.isEmpty() ? kPatWeb3KEnd : kPatWeb3KEnd + missing);
        return;
    }
    m_writer->finish();
    const bool synced = m_files.sync();
    if (!synced) m_view.writeLine(kNotWritten + m_folder);
    // The window shows a few of the reasons; the list keeps every one after the end.
    QString list;
    if (!m_unwritten.isEmpty()) {
        list = UnwrittenListPath(m_folder);
        QStringList lines = m_unwritten; // a path's letter Shift-JIS lacks as a reference
        for (QString& line : lines) line = platform::cp932::withCharacterReferences(line);
        if (!platform::writeTextLines(list, lines)) list.clear();
    }
    m_view.hideStatus();
    end(false, SplitEndMessage(m_writer->notWritten(), s.CurItemIndex, synced, list));
}

QString UnwrittenListPath(const QString& kobFolder)
{
    const QFileInfo folder(QDir::cleanPath(kobFolder));
    return platform::joinPath(folder.absolutePath(), folder.fileName() + kUnwrittenListSuffix);
}

QString SplitEndMessage(int notWritten, int records, bool synced, const QString& listPath)
{
    QString text = kPatWeb3KEnd;
    if (notWritten > 0)
        text += QStringLiteral("\n\n個別ファイルにならなかった記録：") + QString::number(notWritten) +
                QStringLiteral("件（") + QString::number(records) + QStringLiteral("件中）。") +
                (listPath.isEmpty() ? QStringLiteral("理由はウィンドウの行にあります。")
                                    : QStringLiteral("全件の理由は次のファイルにあります：\n") + listPath);
    if (!synced) text += QStringLiteral("\n\n個別ファイルをディスクに書き終えたことを確かめられませんでした。");
    return text;
}

bool PatWeb3KJob::showProgress(platform::ProgressSlice& slice)
{
    auto& io = m_s.io;
    if (io.programEnd.ended()) return false;
    if (slice.due()) {
        m_view.setFrameVisible(false);
        m_view.showProgress(jobrunner::ProgressText(m_s.state.CurItemIndex + 1, m_s.state.ItemCount));
        m_view.setFrameVisible(true);
        io.events.pump();
        if (io.programEnd.ended()) return false;
    }
    return true;
}

bool PatWeb3KJob::printAll(processed::Reader& reader)
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    platform::ProgressSlice slice(io.clock);
    auto record = reader.next();
    while (record) {
        if (io.programEnd.ended()) return false;
        if (m_slot == 0) {
            PrintPatWebPageHeader(m_s);
            m_slot = 1;
        }
        if (!showProgress(slice)) return false;
        s.LineBuf = record->text;
        printRecord(s.LineBuf);
        if (io.programEnd.ended()) return false;
        ++s.CurItemIndex;
        // Records are read to the end of the file; the "[Next]" count is shown, not obeyed.
        if (record->last) record.reset();
        else record = reader.next();
        if (io.programEnd.ended()) return false;
        if (!record) s.AtLastItem = 1;
        ++m_recordNo;
        if (!record || m_slot == 3) {
            PrintPatWebPageFooter(m_s);
            m_slot = 0;
            if (record) io.printer.newPage();
        } else {
            ++m_slot;
        }
    }
    return true;
}

bool PatWeb3KJob::splitAll(processed::Reader& reader)
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    platform::ProgressSlice slice(io.clock);
    auto record = reader.nextText();
    while (record) {
        if (!showProgress(slice)) return false;
        ++s.CurItemIndex;
        const bool last = record->last;
        m_writer->add(std::move(record->text), s.CurItemIndex);
        if (last) record.reset();
        else record = reader.nextText();
        if (io.programEnd.ended()) return false;
    }
    return true;
}

void PatWeb3KJob::printRecord(QString& text)
{
    auto& s = m_s.state;
    auto& p = m_s.io.printer;
    QString translatedTitle;
    const PatentWebRecord r = ParseProcessedRecord(text, &translatedTitle);
    const double top = kSlotHeight * (m_slot - 1);
    int line = 0;
    PrintRecordBlock(p, kBlock3, r, m_recordNo, s.ItemCount, m_slot, line);

    ProcessedTexts texts;
    texts.title = r.Title;
    texts.patentNo = r.PatentNo;
    texts.abstractBlock = r.AbstractBlock;
    if (s.TranslationFlag != 0) texts.translatedTitle = translatedTitle;
    if (!texts.translatedTitle.isEmpty()) {
        const auto t = PrintedTranslation(text);
        texts.translatedText = t.text;
        texts.memo = t.memo;
    }
    PrintProcessedTexts(p, texts, top, line);

    const auto drawing = m_clips.fetch(r, m_recordNo);
    if (m_s.io.programEnd.ended()) return;
    if (drawing) {
        const double w = drawing->size.width();
        const double h = drawing->size.height();
        p.picture(drawing->picture, 128 + (kBox - w) / 2, top + 20 + (kBox - h) / 2, w, h);
        m_clips.drawingPrinted();
    }
    p.line(15, top + 97, p.pageWidth() - 5, top + 97, Qt::black);
}

void PatWeb3KJob::end(bool clearWindow, const QString& text)
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    auto& p = io.printer;
    if (clearWindow) m_view.clearSurface();
    if (p.inDocument() && !p.endDoc())
        io.dialogs.inform(kPrintFailed + p.errorText(), s.ProductTitle, platform::Icon::Exclamation);
    io.dialogs.inform(text, s.ProductTitle, text == kPatWeb3KEnd ? platform::Icon::None : platform::Icon::Exclamation);
    m_view.setFrameVisible(false);
    io.events.pump();
    if (!io.programEnd.ended()) io.programEnd.end(kPatWeb3KEnd);
    io.windows.unload(kPatWeb3K);
}

void PatWeb3KJob::abortClicked()
{
    auto& p = m_s.io.printer;
    // Ends the program unless the answer is No; a print run in progress is dropped.
    jobrunner::ConfirmAbort(m_s, {}, [&p] {
        if (p.inDocument()) p.abort();
    });
}

} // namespace tovrin::patentweb
