#include "FuzzCommon.h"
#include "FuzzSession.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/ClipDownload.h"
#include "patentweb/PatentWebLogin.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/RecordPrinting.h"
#include "patentweb/Translation.h"
#include "patentweb/TranslationHandOff.h"
#include "platform/Cp932.h"

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::patentweb;

namespace {

class QuietClaimsView : public ClaimsDownloadView {
public:
    void showRunLook() override {}
    void showProgress(const QString& caption, const QColor&) override { fuzz::touch(caption); }
    void showFinal(const QString& caption) override { fuzz::touch(caption); }
    void beep() override {}
};

class QuietClipView : public ClipView {
public:
    void setStatus(const QString& caption) override { fuzz::touch(caption); }
    void hideStatus() override {}
    void showFailure(const QString& text, int, int) override { fuzz::touch(text); }
    void hideFailure() override {}
    void showDrawing(const QImage&) override {}
};

class QuietHandOffView : public HandOffView {
public:
    void showProgress(const QString& text) override { fuzz::touch(text); }
    void hideProgress() override {}
};

} // namespace

// A saved Patent Web page as the printers read it (records cut by the scanner, fields cut out,
// the English text, the translation looked up by each record's number), the translation file
// JPN.txt read as the printers or as the HTML file reads it, the claims reply of the patent
// server (read alone and merged into the page, every request answered with it), the hand-off's
// gathering of the page and the login reply; the clip reply of the first record with a clip (a picture, a login or busy
// answer, or anything else).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    static const QString folder = fuzz::folder(QStringLiteral("patentweb"));
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), 5);
    const ScannerSpec& spec = (opt & 3) == 0 ? kScanner3 : (opt & 3) == 1 ? kScanner2 : kScanner1;
    const TranslationReading reading{(opt & 4) != 0};
    const int range = 1 + (opt >> 3) % 4;

    if (!fuzz::placeFiles(folder, {kTranslationFile}, {in[1]})) return 0;
    const TranslationIndex translation(ReadTranslation(folder, reading));

    const QStringList lines = platform::cp932::splitLines(platform::cp932::decode(in[0]));
    const int count = CountPatentWebRecords(lines);
    PatentWebScanner scanner(lines);
    scanner.endAtNextRecord = spec.endAtNextRecord;
    std::optional<PatentWebRecord> withClip;
    while (const auto cut = scanner.next()) {
        if (!cut->text.startsWith(kRecordMark)) std::abort();
        QString buf = cut->text;
        const PatentWebRecord r = ParsePatentWebRecord(buf, spec);
        for (const QString* f : {&r.ClipName, &r.ClipNameBracketed, &r.ClipNameParenthesized, &r.NumberText,
                                 &r.PatentNo, &r.Title, &r.Assignee, &r.ApplicationNo, &r.FiledDate, &r.IssueDate,
                                 &r.EuroPCT, &r.USClass, &r.IntlClass, &r.Priority, &r.DesignatedStates})
            fuzz::touch(*f);
        // The scanner names a clip only by a plain name, the rule its fetcher holds.
        if (!r.ClipName.isEmpty() && !IsPlainClipName(r.ClipName)) std::abort();
        if (!r.UnusableClipName.isEmpty() && !r.ClipName.isEmpty()) std::abort();
        if (!withClip && !r.ClipName.isEmpty()) withClip = r;
        fuzz::touch(EnglishText(r.AbstractBlock));
        fuzz::touch(TranslatedTitle(translation, r.NumberHead));
        if (const auto a = TranslatedAbstract(translation, r.NumberHead)) fuzz::touch(*a);
        int k = 0;
        if (const auto blocks = translationBlocks(cut->text, k, count)) fuzz::touch(cleanTranslationText(*blocks));
    }

    const QString reply = platform::cp932::decode(in[2]);
    const ClaimsReply claims = readClaimsReply(reply, range);
    fuzz::touch(claims.claims);
    fuzz::touch(claims.fieldBlock);
    {
        fuzz::FuzzSession& fs = fuzz::FuzzSession::get();
        fs.http.body = in[2];
        QuietClaimsView view;
        ClaimsDownload download(fs.session, view);
        for (const QString& line : download.mergeClaims(lines)) fuzz::touch(line);
        QuietHandOffView handOffView;
        TranslationHandOff handOff(fs.session, handOffView);
        if (const auto gathered = handOff.gather(lines)) fuzz::touch(*gathered);
    }
    if (withClip) {
        static const QString clips = fuzz::folder(QStringLiteral("clips"));
        fuzz::FuzzSession& fs = fuzz::FuzzSession::get();
        fs.http.body = in[4];
        fs.session.state.SourceFolder = clips;
        fs.session.state.KeepImageFiles = 0;
        QuietClipView view;
        // No report printer: measuring printed text needs a window system.
        ClipDownloader clip(fs.session, opt & 1 ? kClips2 : kClips3, view);
        if (const auto drawing = clip.fetch(*withClip, 1)) {
            if (drawing->picture.isNull()) std::abort();
        }
        // Only plain names are written, so nothing lands outside the folder.
        if (!QDir(clips).entryList(QDir::Files).isEmpty()) std::abort();
    }

    const QString login = platform::cp932::decode(in[3]);
    (void)IsRefusal(login);
    (void)IsLoginFailure(login);
    fuzz::touch(TicketAfterReply(login, QStringLiteral("1234")));
    // Nothing a reader does ends the program (the session is kept for the next input).
    if (fuzz::FuzzSession::get().programEnd.ended()) std::abort();
    return 0;
}
