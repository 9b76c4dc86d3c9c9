#include "viewer/ViewerLoop.h"

#include "jobrunner/SortPass.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileUtil.h"
#include "platform/Printer.h"
#include "platform/Windows.h"
#include "shared/Paths.h"
#include "shared/VbText.h"
#include "viewer/ClaimsText.h"
#include "viewer/ViewerLayout.h"

#include <QFile>

namespace tovrin::viewer {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kNotPatentNumber = QStringLiteral("エラー ･･･特許番号以外のものが指示されています。");
const QString kEndQuestion = QStringLiteral("終わっていいですか？");
const QString kNoBibliography = QStringLiteral("★エラー･･･書誌事項ファイル(bij)か，ソートデータが無い");
const QString kDeleteTitle = QStringLiteral("表示･プリント");
const QString kNoLaterBookmark = QStringLiteral("これより後に栞を付けた特許はありません。");

QString deletePrompt(int count)
{
    return QStringLiteral("「不要」と宣言されているデータ") + shared::numberText(count) + QStringLiteral("件を削除します。")
           + QStringLiteral("\n\n削除データの回復は、Windowsでしか行えません。\n")
           + QStringLiteral("削除完了後は，このソフトを再スタートしてください。\n");
}

QString deletionReport(const DeletionResult& r)
{
    QString text = QStringLiteral("「不要」データのフォルダを") + QString::number(r.removed) + QStringLiteral("件削除しました。");
    if (r.failed > 0)
        text += QStringLiteral("\n削除できなかったフォルダ：") + QString::number(r.failed)
                + QStringLiteral("件（文書フォルダでないもの，サブフォルダを含むものなど）");
    return text;
}

// Leading digits of a jump answer; a large number is held just past the end.
int jumpNumber(const QString& answer, int itemCount)
{
    qint64 n = 0;
    for (const QChar c : answer) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - u'0');
        if (n > qint64(itemCount) + 1) return itemCount + 1;
    }
    return int(n);
}

} // namespace

// The sort file, read at the first step and kept until the viewer ends.
struct ViewerLoop::SortFile {
    std::optional<jobrunner::SortFile> file;
};

QStringList viewerWorkFiles()
{
    return {QStringLiteral("tokkyo.bmp"), QStringLiteral("tokkyo.tif"), QStringLiteral("sortdt.txt")};
}

ViewerLoop::ViewerLoop(Session& session, ViewerDisplay& display, RecordSource records)
    : m_session(session), m_display(display), m_records(std::move(records))
{
    if (!m_records) {
        m_sortFile = std::make_unique<SortFile>();
        m_records = [this](int record) {
            if (!m_sortFile->file) m_sortFile->file = jobrunner::SortFile::open(m_session.state);
            return m_sortFile->file->folder(record);
        };
    }
}

ViewerLoop::~ViewerLoop() = default;

bool ViewerLoop::folderCheck() const
{
    const auto& s = m_session.state;
    if (s.ItemCount < 1) return false;
    for (int i = 1; i <= s.ItemCount; ++i) {
        const QString entry = s.ItemFolders.at(1, i);
        if (entry.size() < 8 || entry.right(8) > QStringLiteral("99999999")) return false;
    }
    return true;
}

void ViewerLoop::start()
{
    auto& s = m_session.state;
    m_phase = Phase::Starting;
    s.CurItemIndex = 0;
    m_position = 0;
    // Claims first for a batch of registered patents ("pp" in the document folder's own name).
    s.ViewMode = 2;
    if (shared::lastComponent(s.ItemFolders.at(1, 1)).contains(QStringLiteral("pp")) || s.InitialViewClaims == 2)
        s.ViewMode = 1;
    m_savedViewMode = s.ViewMode;
    m_display.selectViewOption(s.ViewMode);

    if (!folderCheck()) {
        m_display.printLine(QString(), kMincho, 9);
        m_display.printLine(kNotPatentNumber, kMincho, 9);
        m_display.beep();
        // The window goes at once: the reason is said in a message as well.
        m_session.io.dialogs.inform(kNotPatentNumber, s.ProductTitle, platform::Icon::Exclamation);
        endNormal();
        return;
    }
    m_unneededCount = countNotNeeded(s);
    m_display.setCaption(s.ProductTitle + QStringLiteral(" ") + s.VersionText + QStringLiteral("　") + s.OutputOrderText);

    m_formatText = QStringLiteral("(Fmt=") + QString::number(s.OutputFormat) + QStringLiteral(")");
    if (s.OutputFormat == 41) {
        m_formatText += s.ClaimScope == 1 ? QStringLiteral("1頁/件,(全)ｸﾚｰﾑ") : QStringLiteral("1頁/件,独立ｸﾚｰﾑ");
    } else if (s.OutputFormat == 42) {
        m_formatText += s.ClaimScope == 1 ? QStringLiteral("全ｸﾚｰﾑ") : QStringLiteral("全独立ｸﾚｰﾑ");
        m_formatText += QStringLiteral(",図制限") + QString::number(s.FigureLimit);
    }
    m_display.setFormatText(m_formatText);

    m_session.io.windows.hide(QStringLiteral("KEISIKI"));
    m_session.io.windows.hide(QStringLiteral("QZAB2"));
    printSummary();
    m_display.beep();
    m_display.beep();
    step(true);
    if (m_phase == Phase::Starting) m_phase = Phase::Waiting;
}

void ViewerLoop::printSummary()
{
    const auto& s = m_session.state;
    auto line = [this](const QString& t) { m_display.printLine(t, kMincho, 9); };
    line({});
    line(QStringLiteral("ヘッダー　＝") + s.HeaderText);
    line({});
    line(QStringLiteral("全 件 数  ＝") + shared::printedNumber(s.ItemCount));
    line(QStringLiteral("｢不要｣件数＝") + shared::printedNumber(m_unneededCount));
    line(QStringLiteral("出力 順序 ＝") + s.OutputOrderText);
    line({});
    line(QStringLiteral("注１．バッチ転送でパソコンに取り込んでいるデータ"));
    line(QStringLiteral("　(要約や請求範囲)のみ，表示やプリントするものです。"));
    line(QStringLiteral("　明細書全体は処理できません。それらを表示したいとき"));
    line(QStringLiteral("　は，｢Ｍｏｒｖｅｌ｣本体を利用してください。"));
    if (s.OutputFormat != 41) {
        line({});
        line(QStringLiteral("注２．全クレーム，(全)図面のプリントを行うときは，"));
        line(QStringLiteral("　それなりに時間がかかりますので，ご注意ください。"));
    }
    line({});
    line({});
    const QString squares(21, QChar(0x25A0));
    m_display.printLine(squares, kGothic, 15);
    m_display.printLine(QStringLiteral("■  [次件〉]を押せば表示を開始します。　■"), kGothic, 15);
    m_display.printLine(squares, kGothic, 15);
}

void ViewerLoop::post(int code)
{
    if (m_busy || m_phase != Phase::Waiting) return;
    m_busy = true;
    m_session.state.ViewerCmd = code;
    execute(code);
    if (m_phase != Phase::Ended) m_session.state.ViewerCmd = CmdNone; // back in the wait
    m_busy = false;
}

void ViewerLoop::jump(const QString& answer)
{
    if (m_busy || m_phase != Phase::Waiting) return;
    m_session.state.JumpAnswer = answer;
    post(CmdJump);
}

void ViewerLoop::displayModeChanged()
{
    auto& s = m_session.state;
    if (m_busy || m_phase != Phase::Waiting || s.ViewMode == m_savedViewMode) return;
    m_busy = true;
    s.CurItemIndex -= s.AtLastItem == 1 ? 1 : 2;
    m_position = s.CurItemIndex;
    m_savedViewMode = s.ViewMode;
    s.FigureRedraw = 1;
    s.AtLastItem = 0;
    step(true);
    m_busy = false;
}

void ViewerLoop::moveTo(int cursor, bool clearAtLast)
{
    auto& s = m_session.state;
    s.CurItemIndex = cursor;
    m_position = cursor;
    if (clearAtLast) s.AtLastItem = 0;
    s.FigureIndex = 0;
    s.FigureRedraw = 1;
    step(true);
}

void ViewerLoop::execute(int code)
{
    auto& s = m_session.state;
    switch (code) {
    case CmdNext:
        s.FigureIndex = 0;
        showRead();
        break;
    case CmdPrevious:
        moveTo(s.CurItemIndex - (s.AtLastItem == 1 ? 2 : 3), true);
        break;
    case CmdEnd:
        endNormal();
        break;
    case CmdLast:
        moveTo(s.ItemCount - 1, false);
        break;
    case CmdFirst:
        moveTo(0, true);
        break;
    case CmdJump: {
        const QString& a = s.JumpAnswer;
        if (a < QStringLiteral("0")) moveTo(s.CurItemIndex - 2, true);
        else if (a == QLatin1String("J") || a == QLatin1String("j")) bookmarkJump();
        else moveTo(jumpNumber(a, s.ItemCount) - 1, true);
        break;
    }
    case CmdNextFigure:
    case CmdPreviousFigure:
    case CmdFirstFigure:
    case CmdUnzoom:
        figureCommand(code);
        break;
    default:
        break;
    }
}

// Reads the document on screen again and shows it with drawing FigureIndex.
void ViewerLoop::reshowCurrent()
{
    auto& s = m_session.state;
    s.CurItemIndex -= s.AtLastItem == 1 ? 1 : 2;
    m_position = s.CurItemIndex;
    s.FigureRedraw = 1;
    step(true);
}

void ViewerLoop::figureCommand(int code)
{
    auto& s = m_session.state;
    if (!documentShown()) {
        m_display.beep();
        return;
    }
    switch (code) {
    case CmdNextFigure:
        ++s.FigureIndex;
        if (s.FigureIndex + 1 > m_shownDrawingCount) {
            s.FigureIndex = qMax(0, m_shownDrawingCount - 1);
            m_display.beep();
            return;
        }
        reshowCurrent();
        break;
    case CmdPreviousFigure:
        --s.FigureIndex;
        if (s.FigureIndex < 0) {
            s.FigureIndex = 0;
            m_display.beep();
            return;
        }
        reshowCurrent();
        break;
    case CmdFirstFigure: {
        const int back = s.AtLastItem == 1 ? 1 : 2;
        s.ViewerCmd = CmdNone;
        s.AtLastItem = 0;
        s.FigureIndex = 0;
        s.CurItemIndex -= back;
        m_position = s.CurItemIndex;
        s.FigureRedraw = 1;
        step(true);
        break;
    }
    case CmdUnzoom:
        // Before the first zoom nothing happens; the read-ahead stays as it is.
        m_display.restoreZoom();
        break;
    }
}

void ViewerLoop::bookmarkJump()
{
    auto& s = m_session.state;
    for (int r = qMax(1, s.CurItemIndex); r <= s.ItemCount; ++r) {
        if (readBookmark(m_records(r)) == BookmarkState::Set) {
            s.CurItemIndex = r - 1;
            m_position = r - 1;
            s.FigureIndex = 0;
            s.FigureRedraw = 1;
            step(true);
            return;
        }
    }
    // Nothing bookmarked from here on: the document shown stays.
    m_session.io.dialogs.inform(kNoLaterBookmark, s.ProductTitle, platform::Icon::Information);
}

void ViewerLoop::step(bool fromTop)
{
    auto& s = m_session.state;
    if (fromTop) m_display.resetScrollBars();
    ++s.CurItemIndex;
    ++m_position;
    if (s.CurItemIndex < 1) s.CurItemIndex = m_position = 1;
    if (s.CurItemIndex > s.ItemCount) {
        s.CurItemIndex = m_position = s.ItemCount;
        s.AtLastItem = 1;
    }
    m_read = ViewerDocument{};
    m_read.folder = m_records(s.CurItemIndex);
    if (!s.CurItemFolder.isEmpty()) m_display.showMarks(isNotNeeded(s.CurItemFolder), readBookmark(s.CurItemFolder));

    HeadingContext context;
    context.position = m_position;
    context.itemCount = s.ItemCount;
    context.largeType = s.PrintFontMode == 2;
    const auto heading = m_read.folder.isEmpty() ? std::nullopt : readHeading(m_read.folder, context);
    if (!heading) {
        endAfterMissingBibliography();
        return;
    }
    m_read.heading = *heading;
    const QString bullet = s.BulletGlyph.isEmpty() ? QStringLiteral("●") : s.BulletGlyph;
    m_read.viewTexts[1] = readClaims(m_read.folder, bullet);
    m_read.fontSize = textFontSize(m_display.innerWidthMm());
    m_read.drawings = countDrawings(m_read.folder);
    m_read.figureIndex = s.FigureRedraw == 1 || m_keepFigure ? s.FigureIndex : 0;
    m_read.picturePath = prepareDrawing(m_session, m_read.folder, m_read.drawings, m_read.figureIndex);

    if (s.FigureRedraw == 1) {
        s.FigureRedraw = 0;
        showRead();
    }
    // Otherwise the loop waits for the next command.
}

void ViewerLoop::showRead()
{
    auto& s = m_session.state;
    s.DocumentKey = m_read.heading.KeyNumber;
    if (s.AtLastItem != 0 && s.ViewerCmd != CmdNextFigure && s.ViewerCmd != CmdPreviousFigure) {
        const auto answer = m_session.io.dialogs.message(
            {kEndQuestion, s.DefaultProductTitle, platform::Buttons::YesNo, platform::Icon::Question, 1});
        if (answer == platform::Answer::Yes) {
            s.ViewerCmd = CmdEnd;
            endNormal();
            return;
        }
        s.ViewerCmd = CmdNone;
        s.FigureRedraw = 0;
        s.AtLastItem = 0;
        if (s.OutputOrder != 1) {
            step(false); // the window keeps the document on screen
            return;
        }
    }
    s.ViewerCmd = CmdNone;
    draw();
    s.CurItemFolder = m_read.folder;
    step(false); // read ahead
}

void ViewerLoop::draw()
{
    m_display.clearPrinted();
    m_display.showDocument(m_read, composeViewText(m_read.heading, m_read.viewTexts, m_session.state.ViewMode));
    m_display.showDrawing(m_read);
    m_shownDrawingCount = m_read.drawings.count;
}

bool ViewerLoop::setNeedMark(bool notNeeded, QString* error)
{
    const QString& folder = m_session.state.CurItemFolder;
    if (folder.isEmpty()) return true; // before the first document only the look changes
    return writeNeedMark(folder, notNeeded, error);
}

bool ViewerLoop::setBookmark(bool set, QString* error)
{
    const QString& folder = m_session.state.CurItemFolder;
    if (folder.isEmpty()) return true;
    return set ? writeBookmark(folder, m_session.io.clock.now(), error) : removeBookmark(folder, error);
}

bool ViewerLoop::deleteUnneeded()
{
    if (m_busy || m_phase == Phase::Ended) return false;
    auto& s = m_session.state;
    const int count = countNotNeeded(s);
    const auto answer = m_session.io.dialogs.message(
        {deletePrompt(count), kDeleteTitle, platform::Buttons::OkCancel, platform::Icon::Exclamation, 1});
    if (answer != platform::Answer::Ok || count == 0) return false;
    if (m_sortFile) m_sortFile->file.reset();
    const DeletionResult result = deleteNotNeeded(s);
    m_session.io.dialogs.inform(deletionReport(result), kDeleteTitle,
                                result.failed ? platform::Icon::Exclamation : platform::Icon::Information);
    // The program ends at once; the work files stay.
    finish();
    return true;
}

void ViewerLoop::deleteWorkFiles()
{
    const QString folder = m_session.state.ProgramFolder;
    if (folder.isEmpty()) return;
    for (const auto& name : viewerWorkFiles()) {
        const QString path = platform::findFileNoCase(folder, name);
        if (!path.isEmpty()) QFile::remove(path);
    }
}

void ViewerLoop::endNormal()
{
    m_display.clearPrinted();
    if (m_sortFile) m_sortFile->file.reset();
    deleteWorkFiles();
    finish();
}

void ViewerLoop::endAfterMissingBibliography()
{
    m_session.io.dialogs.message({kNoBibliography, m_session.state.DefaultProductTitle, platform::Buttons::Ok,
                                  platform::Icon::None, 1});
    if (m_sortFile) m_sortFile->file.reset();
    deleteWorkFiles();
    finish();
}

void ViewerLoop::finish()
{
    m_phase = Phase::Ended;
    auto& printer = m_session.io.printer;
    if (printer.inDocument()) printer.endDoc(); // a print job in progress is ended first
    m_display.unloadWindow();
}

} // namespace tovrin::viewer
