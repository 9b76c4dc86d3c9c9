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

// ---- Frame of a record piece

FramedPiece FramePiece(QString piece)
{
    FramedPiece out;
    {
        // Framed in one buffer with room for what the rendering inserts (header, translation).
        QString framed;
        framed.reserve(kCrLf.size() + processed::kRecordFrameStart.size() + piece.size() + 2048);
        framed += kCrLf;
        framed += processed::kRecordFrameStart;
        framed += piece;
        piece = std::move(framed);
    }
    replaceAll(piece, QStringLiteral(".sub."), QString());
    // Marks inside the page's scripts are not the record's; what the rendering makes is made
    // safe as a whole at its end.
    piece = removeScriptElements(piece);
    const qsizetype a = find(piece, QStringLiteral("<A NAME="));
    if (a >= 0) {
        out.hasAnchor = true;
        const qsizetype g = piece.indexOf(QLatin1Char('>'), a);
        if (g >= 0 && g - 1 - (a + 9) >= 0) out.anchorName = piece.mid(a + 9, g - 1 - (a + 9));
        // The class blocks move into the centred issue line; without one they stay where they are
        // (taken out in place, and put back in reverse order when there is no issue line).
        QString blocks;
        struct Taken {
            qsizetype at;    // where it was taken out
            qsizetype block; // its text in `blocks`
            qsizetype size;
        };
        Taken taken[2];
        int takenCount = 0;
        for (const char16_t* mark : {u"<B>US.Class", u"<B>Int'l Class"}) {
            const qsizetype b = find(piece, QStringView(mark));
            const qsizetype p = b >= 0 ? find(piece, QStringLiteral("<P>"), b) : -1;
            if (p < 0) continue;
            taken[takenCount++] = {b, blocks.size(), p - b};
            blocks += QStringView(piece).mid(b, p - b);
            piece.remove(b, p + 3 - b);
        }
        qsizetype at = find(piece, QStringLiteral("<B>Issued"));
        qsizetype p = at >= 0 ? find(piece, QStringLiteral("<P>"), at) : -1;
        if (p < 0) {
            at = find(piece, QStringLiteral("Published</B>"));
            p = at >= 0 ? find(piece, QStringLiteral("<P>"), at) : -1;
        }
        if (p >= 0) {
            piece.replace(p, 3, QStringLiteral("<center>") % blocks % QStringLiteral("</center><P>"));
        } else {
            for (int i = takenCount - 1; i >= 0; --i)
                piece.insert(taken[i].at,
                             QStringView(blocks).mid(taken[i].block, taken[i].size) % QStringLiteral("<P>"));
        }
    }
    const qsizetype link = find(piece, QStringLiteral("<A HREF="));
    const qsizetype rec = find(piece, QStringLiteral("<B>Record "));
    if (link >= 0 && rec >= 0 && link < rec) piece.remove(link, rec - link);
    out.text = std::move(piece);
    return out;
}

} // namespace tovrin::patentweb::htmlfile
