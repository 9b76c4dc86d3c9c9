#include "FuzzCommon.h"
#include "batchprint/BatchBlock.h"
#include "batchprint/TextRoutines.h"
#include "platform/Cp932.h"
#include "platform/Letters.h"
#include "shared/EraDate.h"
#include "shared/SharedState.h"
#include "viewer/ClaimsText.h"
#include "viewer/DescriptionText.h"
#include "viewer/DocumentHeading.h"
#include "viewer/Marks.h"
#include "viewer/ServerPage.h"
#include "viewer/TextSteps.h"

#include <algorithm>
#include <cstdlib>

using namespace tovrin;

namespace {
// The files of a document folder the viewer and the batch printers read, in the order of the
// input's parts; the attachment lies in the program folder.
const QStringList kNames = {QStringLiteral("CLJ"),       QStringLiteral("field"),    QStringLiteral("abj"),
                            QStringLiteral("dej"),       QStringLiteral("means"),    QStringLiteral("bij"),
                            QStringLiteral("check.txt"), QStringLiteral("siori.txt")};
const batchprint::Layout kLayouts[] = {batchprint::Layout::Three, batchprint::Layout::Two, batchprint::Layout::Six};
} // namespace

// A document folder from outside, read as the viewer reads it (claims, field text with the
// abstract or the description sections, heading, marks, attachment), and its texts with hit marks
// ("<H0>") through the batch printers' text routines. The first byte picks the options.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    static const QString folder = fuzz::folder(QStringLiteral("00012345"));
    static const QString program = fuzz::folder(QStringLiteral("program"));
    const uint8_t opt = data[0];
    const QList<QByteArray> files = fuzz::parts(fuzz::bytes(data + 1, size - 1), int(kNames.size()) + 1);
    if (!fuzz::placeFiles(folder, kNames, files)) return 0;
    if (!fuzz::placeFiles(program, {QStringLiteral("attach.txt")}, {files.last()})) return 0;

    const QString bullet = QStringLiteral("●");
    const QString claims = viewer::readClaims(folder, bullet);
    fuzz::touch(claims);
    const viewer::SectionFiles sections = viewer::readSectionFiles(folder);
    viewer::FieldTextOptions options;
    options.abstractOption = (opt & 1) ? 2 : 1;
    options.viewSub = (opt >> 1) & 1;
    options.innerWidthMm = 40 + (opt >> 2) * 4;
    fuzz::touch(viewer::composeFieldText(sections, options));
    fuzz::touch(viewer::composeDescriptionListing(sections.description, bullet));
    viewer::HeadingContext context;
    context.position = 1;
    context.itemCount = 3;
    context.largeType = opt & 0x80;
    (void)viewer::readHeading(folder, context);
    (void)viewer::isNotNeeded(folder);
    (void)viewer::readBookmark(folder);

    static shared::SharedState state; // a fresh one per run costs more than the reading
    state.ProgramFolder = program;
    state.AttachFileName = QStringLiteral("ATTACH.TXT");
    const viewer::AttachmentView view = viewer::readAttachmentView(state);
    if (view.lines)
        for (const QString& l : *view.lines) fuzz::touch(l);

    // The batch printers' text routines over every text read.
    const batchprint::Layout layout = kLayouts[opt % 3];
    const int width = 1 + opt % 40;
    for (const QByteArray& part : files) {
        const QString text = platform::cp932::decode(part);
        const QString stripped = batchprint::StripMarkupTags(layout, text);
        if (stripped.size() > text.size()) std::abort();
        const qsizetype visible = batchprint::VisibleLength(text);
        if (visible < 0 || visible > text.size()) std::abort();
        const qsizetype mark = batchprint::FindHitMark(text, 0);
        if (mark >= text.size()) std::abort();
        fuzz::touch(batchprint::MarkedSpan(text, text.size() / 3, 2 * text.size() / 3));
        // Fitting the lines of a block (a block holds a few dozen): each takes `width` characters.
        QString rest = stripped;
        for (int steps = 0; steps < 64 && !rest.isEmpty(); ++steps) {
            const qsizetype before = rest.size();
            rest = batchprint::FitLineWidth(rest, width).rest;
            if (rest.size() != std::max<qsizetype>(0, before - width)) std::abort();
        }
        fuzz::touch(batchprint::ShortenCompanyName(layout, text));
        fuzz::touch(shared::shortDottedDate(text));
        fuzz::touch(batchprint::ShortenSentence(text).value_or(QString()));
        fuzz::touch(viewer::removeBrackets(text));
        fuzz::touch(platform::cutWithMark(text, width));
    }
    return 0;
}
