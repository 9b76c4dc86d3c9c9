#include "browsing/ui/HTMLsrc.h"

#include "browsing/ClipService.h"
#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "browsing/ui/HTMLBrws.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/FontMap.h"
#include "platform/Windows.h"
#include "shared/NumberText.h"
#include "shared/ui/TakenBackBox.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextCursor>
#include <QToolButton>

namespace tovrin::browsing::ui {

namespace {
const QString kCaptionTail = QStringLiteral(" メモ編集");
const QString kMemoNotWritten = QStringLiteral("メモを書き込めませんでした。（再試行／キャンセルで保存せずに閉じる）");
const QString kMemoNotSaved = QStringLiteral("メモは保存されていません。閉じますか？");
const QString kMemoTooLong =
    QStringLiteral("※メモが長すぎるため一部だけ表示し，編集できません。メモはページにあるまま残ります。");
int px(int tw) { return shared::ui::twips(tw); }
} // namespace

HTMLsrc::HTMLsrc(Session& session) : Form(session, kName)
{
    // A close box lets the user leave without saving (after a warning), so a page that cannot
    // be written never keeps the browser disabled.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_toolbar = make<QWidget>(QStringLiteral("Toolbar1"));
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(2, 2, 2, 2);
    auto* save = new QToolButton(m_toolbar);
    save->setObjectName(QStringLiteral("Save"));
    save->setText(QStringLiteral("　保存　"));
    bar->addWidget(save);
    m_memoNote = shared::ui::makeChild<QLabel>(m_toolbar, QStringLiteral("MemoNote"));
    m_memoNote->setStyleSheet(QStringLiteral("color: red;"));
    m_memoNote->hide();
    bar->addWidget(m_memoNote);
    bar->addStretch();
    connect(save, &QToolButton::clicked, this, [this] { saveMemo(); });

    m_text1 = make<QPlainTextEdit>(QStringLiteral("Text1"));
    QFont f(platform::substituteFont(platform::fonts::kPGothic));
    f.setPointSizeF(11.4);
    m_text1->setFont(f);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

HTMLBrws* HTMLsrc::browser() { return qobject_cast<HTMLBrws*>(session().io.windows.find(HTMLBrws::kName)); }

QString HTMLsrc::boxText() const
{
    QString t = shared::ui::takenBackText(m_text1);
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void HTMLsrc::load()
{
    auto& s = session().state;
    setWindowTitle(shared::numberText(s.FileCount - s.CurItemIndex) + QStringLiteral("/") +
                   shared::numberText(s.FileCount) + kCaptionTail);
    HTMLBrws* b = browser();
    const int bl = b ? b->x() * 15 : 0;
    const int bt = b ? b->y() * 15 : 0;
    const int bw = b ? b->width() * 15 : 9000;
    const int bh = b ? b->height() * 15 : 6000;
    const int left = s.MemoWinLeft > 0 ? s.MemoWinLeft : bl + 1200;
    const int width = s.MemoWinWidth > 0 ? s.MemoWinWidth : bw - 600;
    const int top = s.MemoWinTop > 0 ? s.MemoWinTop : bt + bh - 1500;
    const int height = s.MemoWinHeight > 0 ? s.MemoWinHeight : 2400;
    setGeometry(px(left), px(top), std::max(px(width), 100), std::max(px(height), 60));

    m_memoText.clear();
    s.LineBuf.clear();
    m_page.reset();
    if (s.CurItemIndex >= 0 && s.CurItemIndex < s.FileCount && s.CurItemIndex < int(s.InputFiles.size()))
        if ((m_page = ReadPageSource(s.InputFiles[size_t(s.CurItemIndex)]))) s.LineBuf = m_page->joinedText();
    m_pageText = s.LineBuf;
    session().io.events.pump();

    const auto memo = ExtractMemo(m_pageText);
    if (!memo) return; // stays hidden: the browser takes this as "no memo block"
    m_memoText = *memo;
    QString shown = m_memoText;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A memo too long for the box is shown in part, read only, and never saved over.
    m_memoKept = !shared::ui::fillTakenBackBox(m_text1, m_memoNote, shown, kMemoTooLong);
    m_savedText = boxText();
    m_text1->moveCursor(QTextCursor::End);
    session().io.windows.show(kName);
    raise();
}

bool HTMLsrc::saveMemo()
{
    auto& s = session().state;
    auto& io = session().io;
    if (m_memoKept) { // nothing to write: the page keeps its memo as it is
        leave();
        return true;
    }
    m_memoText = boxText();
    for (const auto& word : CautionWordsIn(m_memoText))
        if (io.dialogs.message({CautionQuestion(word), s.ProductTitle, platform::Buttons::OkCancel,
                                platform::Icon::None, 1}) != platform::Answer::Ok)
            return false;
    const bool onPage =
        s.CurItemIndex >= 0 && s.CurItemIndex < s.FileCount && s.CurItemIndex < int(s.InputFiles.size());
    const QString path = onPage ? s.InputFiles[size_t(s.CurItemIndex)] : QString();
    // A block without one of its ends cannot be read whole: said, the page left as it is, the
    // typed memo kept in the box.
    if (MemoBlockOf(m_pageText) == MemoBlockState::Damaged) {
        io.dialogs.message({kDamagedMemoBlock + QStringLiteral("\r\n") + path, s.ProductTitle, platform::Buttons::Ok,
                            platform::Icon::Exclamation, 1});
        return false;
    }
    const auto page = PageWithMemo(m_pageText, MemoForPage(m_memoText));
    if (!page) return false;
    s.LineBuf = *page;
    if (!onPage) return false;
    QString error;
    // The page is written back in the set it was read in; the lines the memo leaves alone keep
    // their bytes.
    static const PageSource none;
    const PageSource& source = m_page ? *m_page : none;
    auto bytes = PageBytesWith(source, s.LineBuf);
    if (!bytes) {
        // The memo cannot go in without changing bytes of the page it does not concern: the
        // page stays as it was, the user is told which and why, and the editor keeps the memo
        // (its close box leaves it).
        io.dialogs.message({NotRewrittenReason(source) + QStringLiteral("\r\n") + path, s.ProductTitle,
                            platform::Buttons::Ok, platform::Icon::Exclamation, 1});
        return false;
    }
    while (!platform::atomicWrite(path, *bytes, &error)) {
        // The page stays as it was. Retry keeps the memo in the box; Cancel leaves without saving.
        if (io.dialogs.message({kMemoNotWritten + QStringLiteral("\r\n") + path, s.ProductTitle,
                                platform::Buttons::RetryCancel, platform::Icon::Exclamation, 1}) !=
            platform::Answer::Retry) {
            leave();
            return false;
        }
    }
    // The page as it was is done with: the view is made from the file.
    bytes.reset();
    m_page.reset();
    m_pageText.clear();
    HTMLBrws* b = browser();
    if (b) b->setEnabled(true);
    storePlacement();
    if (b) {
        QString number;
        const bool hasTag = b->writeCurrentView(&number);
        if (hasTag && !QFile::exists(DrawingPath(s.SourceFolder, number))) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            FetchPageDrawing(io.http, b->drawingHost(), b->clipTicket(), s.SourceFolder, number);
            QApplication::restoreOverrideCursor();
        }
    }
    s.MemoWindowOpen = 0;
    if (b) b->navigateToView();
    io.windows.unload(kName);
    return true;
}

void HTMLsrc::leave()
{
    storePlacement();
    session().state.MemoWindowOpen = 0;
    session().io.windows.unload(kName);
}

void HTMLsrc::storePlacement()
{
    auto& s = session().state;
    s.MemoWinWidth = width() * 15;
    s.MemoWinHeight = height() * 15;
    s.MemoWinTop = y() * 15;
    s.MemoWinLeft = x() * 15;
}

bool HTMLsrc::queryUnload(bool byUser)
{
    if (!byUser) return true;
    auto& s = session().state;
    if (boxText() != m_savedText &&
        session().io.dialogs.message({kMemoNotSaved, s.ProductTitle, platform::Buttons::OkCancel,
                                      platform::Icon::Exclamation, 2}) != platform::Answer::Ok)
        return false;
    storePlacement();
    s.MemoWindowOpen = 0;
    return true;
}

void HTMLsrc::unloaded()
{
    if (HTMLBrws* b = browser()) b->setEnabled(true);
}

void HTMLsrc::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    m_toolbar->setGeometry(0, 0, width(), px(720));
    // The box fills the window below the toolbar; what the user typed stays in it.
    m_text1->setGeometry(px(100), px(720), std::max(width() - px(100), 10), std::max(height() - px(720), 10));
}

} // namespace tovrin::browsing::ui
