/*
 * Runs the examination-progress window. Load converts the clipboard's application number, writes
 * an instruction page into the program folder and shows it in an embedded view with scripts off. A
 * link asking for a new window goes to followLink. Web addresses are handed to the desktop and end
 * the program, while the program's own pages open in the same view.
 */
#include "browsing/ui/SinsaKeika.h"

#include "browsing/ExamProgress.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Launcher.h"
#include "platform/ProgramEnd.h"
#include "platform/ui/WebBrowserView.h"
#include "shared/LaunchBrowser.h"

#include <QResizeEvent>

namespace tovrin::browsing::ui {

namespace {
const QString kCaption = QStringLiteral("SinsaKaika");
const QString kPageNotWritten = QStringLiteral("案内ページを書き込めませんでした。");
} // namespace

SinsaKeika::SinsaKeika(Session& session) : Form(session, kName)
{
    setWindowTitle(kCaption);
    resize(shared::ui::twips(10464), shared::ui::twips(8016));
    m_wb1 = new platform::ui::WebBrowserView(this);
    m_wb1->setObjectName(QStringLiteral("WB1"));
    m_wb1->setScriptEnabled(false);
    m_wb1->onNewWindow = [this](const QString& url) { followLink(url); };
}

void SinsaKeika::load()
{
    auto& s = session().state;
    auto& io = session().io;
    const InquiryNumber n = ConvertApplicationNumber(io.clipboard.text());
    const QString page = platform::joinPath(s.ProgramFolder, kInstructionPage);
    QString error;
    const bool written = platform::atomicWrite(page, InstructionPageBytes(InquiryPageUrl(), n.warnings), &error);
    // The clipboard is cleared whether or not the page was written. It is refilled only when the
    // conversion gave a non-empty result, so a number that cannot be converted leaves it empty.
    io.clipboard.clear();
    if (!n.result.isEmpty()) io.clipboard.setText(n.result);
    if (!written) {
        io.dialogs.inform(kPageNotWritten + QStringLiteral("\r\n") + page, s.ProductTitle);
        return;
    }
    // The view is navigated only after the page is on disk; after a failed write the window stays
    // blank.
    m_wb1->navigate(QStringLiteral("file://") + page);
}

void SinsaKeika::followLink(const QString& url)
{
    auto& io = session().io;
    // An empty address is replaced by the inquiry page's address before the checks below.
    const QString target = url.isEmpty() ? InquiryPageUrl() : url;
    // Only a web address leaves the program; one of our own pages opens here; anything else is
    // refused and the page stays.
    if (!shared::isWebAddress(target)) {
        const QString own = shared::ownPageFile(target, session().state.ProgramFolder);
        if (!own.isEmpty()) m_wb1->navigate(own);
        return;
    }
    io.launcher.openWithDesktop(target);
    io.programEnd.end(QStringLiteral("inquiry page opened"));
}

void SinsaKeika::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // Leaves a 10 by 17 pixel margin and keeps the view at least 1 pixel each way.
    m_wb1->setGeometry(0, 0, std::max(width() - 10, 1), std::max(height() - 17, 1));
}

} // namespace tovrin::browsing::ui
