/*
 * Cuts a saved page's lines into pieces at each record separator while the page is read. addLine
 * gathers lines in one buffer and returns each piece a line completes, and finish gives the rest.
 * Both pass their pieces through cleanPiece.
 */
#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileText.h"

#include "patentweb/ActiveContent.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/ProcessedFile.h"
#include "patentweb/TextRuns.h"
#include "patentweb/Translation.h"
#include "shared/ServiceHosts.h"
#include "shared/TextFind.h"
#include "shared/NumberText.h"

#include <QStringBuilder>
#include <QVarLengthArray>

#include <utility>

namespace tovrin::patentweb::htmlfile {

using namespace detail;
using shared::find;
using shared::holds;

// ---- Cutting the page

QString PieceCutter::cleanPiece(QString piece) const
{
    const qsizetype html = find(piece, QStringLiteral("<HTML>"));
    if (html < 0) return piece;
    const qsizetype copy = find(piece, QStringLiteral("<font size=-1>&copy;"));
    if (copy > html) piece.remove(html, copy - html);
    return piece;
}

void PieceCutter::addLine(const QString& line, std::vector<QString>& done)
{
    // Lines after one holding "Citations:" are dropped until a line holds "Applications:" or the
    // separator. That line is kept.
    if (m_inCitations) {
        if (!holds(line, QStringLiteral("Applications:")) && !holds(line, processed::kRecordSeparator)) return;
        m_inCitations = false;
    }
    if (holds(line, QStringLiteral("Citations:"))) m_inCitations = true;
    AppendPageLine(m_work, line);
    for (;;) {
        // The search skips the buffer's first 9 characters, where the separator that opened this
        // piece sits. It resumes just short of where the last search ended, so a separator that
        // the new line completes is still found.
        const qsizetype hr = find(m_work, processed::kRecordSeparator, std::max<qsizetype>(9, m_searched));
        if (hr < 0) {
            m_searched = std::max<qsizetype>(0, m_work.size() - processed::kRecordSeparator.size() + 1);
            return;
        }
        // The piece keeps the buffer; the rest of the line begins the next piece, in a buffer
        // sized for a piece like this one.
        QString next;
        next.reserve(std::min<qsizetype>(hr + hr / 4, 1 << 16));
        next += QStringView(m_work).mid(hr);
        m_work.truncate(hr);
        done.push_back(cleanPiece(std::move(m_work)));
        m_work = std::move(next);
        m_searched = 0;
    }
}

QString PieceCutter::finish()
{
    QString rest = cleanPiece(std::move(m_work));
    m_work.clear();
    m_searched = 0;
    return rest;
}

} // namespace tovrin::patentweb::htmlfile
