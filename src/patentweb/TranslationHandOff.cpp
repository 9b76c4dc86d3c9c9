/*
 * Turns a saved results page into the text handed to the outside translator. run() asks first,
 * reads the page, counts its "<B>Record " marks for the progress total, then rewinds and gathers.
 * gather() skips everything before "</PRE>" and collects lines from the first anchor on into one
 * record text. At each class or priority line it hands that text to translationBlocks(), which
 * writes an anchor, title and text block per anchor, and cleanTranslationText() strips the markup.
 * A stop request or the program's end abandons the whole text; otherwise it goes on the clipboard
 * and the translator is started.
 */
#include "patentweb/TranslationHandOff.h"
#include "shared/SavedPage.h"

#include "patentweb/PatWebPrintJob.h"
#include "patentweb/TextRuns.h"
#include "shared/PatentWebPage.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/Launcher.h"
#include "platform/ProgramEnd.h"

#include <algorithm>
#include <vector>

namespace tovrin::patentweb {

namespace {

const QString kRecord = QStringLiteral("<B>Record ");
const QString kPreEnd = QStringLiteral("</PRE>");
const QString kAnchor = QStringLiteral("<A NAME=");
const QString kCentreBold = QStringLiteral("<CENTER><B>");
const QString kBold = QStringLiteral("<B>");
const QString kBoldEnd = QStringLiteral("</B>");
const QString kPara = QStringLiteral("<P>");
const QString kCrLf = QStringLiteral("\r\n");

// The number after one blank, as the block header and the progress text use it: 7 gives " 7".
QString withBlank(int n) { return QLatin1Char(' ') + QString::number(n); }

} // namespace

// Walks the anchors of one record text in turn, so a record holding several anchors gives one
// block for each. Every character removed from r to mend a split mark is reported to all finders
// at its position before any further search.
std::optional<QString> translationBlocks(QString r, int& k, int total, const std::function<bool()>& stopped)
{
    QString blocks;
    // Searching starts just past the first "<" of "</PRE>", because the first record text holds
    // the whole line that tag stood in, text before it included.
    const qsizetype pre = r.indexOf(kPreEnd);
    qsizetype from = pre < 0 ? 0 : pre + 1;
    // Tried in this order, and the first one found from the search start wins, even when a later
    // one stands earlier in the text.
    static const char* const starts[] = {"<B>Field:",       "<B>Abstract:",    "Abstract: </B>",
                                         "Abstr act: </B>", "Abst ract: </B>", "<B>Abst"};
    static const char* const claimMarks[] = {"<B>Claims:", "<B>Claim:", "<B>1st Claim:"};
    std::vector<shared::MarkFinder> startFinders, claimFinders;
    for (const char* m : starts) startFinders.emplace_back(r, QString::fromLatin1(m));
    for (const char* m : claimMarks) claimFinders.emplace_back(r, QString::fromLatin1(m));
    shared::MarkFinder anchors(r, kAnchor), nameEnds(r, QStringLiteral(">")), firstCentre(r, kCentreBold),
        secondCentre(r, kCentreBold), titleEnds(r, kBoldEnd), textEnds(r, kBold), paraEnds(r, kPara),
        solutions(r, QStringLiteral("SOLUTION:")), constitutions(r, QStringLiteral("CONSTITUTION:")), jpEnds(r, kBold);
    const auto removeAt = [&](qsizetype at) {
        r.remove(at, 1);
        for (auto& f : startFinders) f.removed(at);
        for (auto& f : claimFinders) f.removed(at);
        for (shared::MarkFinder* f : {&anchors, &nameEnds, &firstCentre, &secondCentre, &titleEnds, &textEnds,
                                      &paraEnds, &solutions, &constitutions, &jpEnds})
            f->removed(at);
    };
    for (;;) {
        const qsizetype a = anchors.find(from);
        if (a < 0) break;
        ++k;
        // The anchor name runs to the next ">", or to the end when none follows, with its quotes
        // dropped: <A NAME="JP123"> gives JP123.
        const qsizetype nameEnd = nameEnds.find(a + kAnchor.size());
        QString anchor =
            nameEnd < 0 ? r.mid(a + kAnchor.size()) : r.mid(a + kAnchor.size(), nameEnd - a - kAnchor.size());
        anchor.remove(QLatin1Char('"'));

        // The first centred bold text is the number, the second the title.
        const qsizetype c1 = firstCentre.find(a);
        // Searching from c1 + 10 skips the first "<CENTER><B>", which is eleven characters long,
        // so the next one is found.
        const qsizetype c2 = c1 < 0 ? -1 : secondCentre.find(c1 + 10);
        QString title;
        if (c2 >= 0) {
            const qsizetype end = titleEnds.find(c2);
            // The title lies between the end of that mark and the next "</B>"; with no "</B>"
            // after it the title stays empty.
            if (end >= c2 + kCentreBold.size()) title = r.mid(c2 + kCentreBold.size(), end - c2 - kCentreBold.size());
        }
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (stopped && stopped()) return std::nullopt;

        // The text starts at the field or the abstract; the split spellings are mended first.
        const qsizetype searchFrom = c2 < 0 ? 0 : c2;
        qsizetype t = -1;
        // Without a title mark the start is searched from the top of the record. For "Abstr act:
        // </B>" the blank at offset 5 is removed and for "Abst ract: </B>" the one at offset 4, so
        // both then read "Abstract: </B>".
        for (size_t m = 0; m < std::size(starts); ++m) {
            t = startFinders[m].find(searchFrom);
            if (t < 0) continue;
            if (m == 3) removeAt(t + 5);
            if (m == 4) removeAt(t + 4);
            break;
        }
        QString text;
        qsizetype e = a + kAnchor.size() - 1; // without a text the next search goes on after the anchor
        if (t >= 0) {
            // Claim marks are taken in list order; the first one found moves the end search past
            // the claims heading, and with none the end is searched from the text start.
            qsizetype u = t;
            for (auto& f : claimFinders) {
                const qsizetype c = f.find(t + 10);
                if (c >= 0) {
                    u = c;
                    break;
                }
            }
            // The text ends at the next "<B>" at least ten characters past that point, or, failing
            // that, at the next "<P>".
            e = textEnds.find(u + 10);
            if (e < 0) e = paraEnds.find(u + 10);
            // A record whose anchor begins "JP" runs on to the "<B>" after its "SOLUTION:" heading
            // or, lacking that, its "CONSTITUTION:" heading, so that section stays in the text.
            if (anchor.startsWith(QLatin1String("JP"))) {
                qsizetype w = e < 0 ? -1 : solutions.find(e);
                if (w < 0 && e >= 0) w = constitutions.find(e);
                if (w >= 0) e = jpEnds.find(w);
            }
            // The text ends before the tag that ends it, or at the end of the record.
            if (e < 0) {
                text = r.mid(t);
                // With e at the last index, the next anchor search starts past the end and the
                // loop stops.
                e = r.size() - 1;
            } else {
                text = r.mid(t, e - t);
            }
            // Bold tags go here and other tags later in cleanTranslationText(); line feeds become
            // blanks so the text stays on its AB line.
            text.remove(kBold);
            text.remove(kBoldEnd);
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        // Each block is a header line with the anchor and "k/total" (anchor JP1, k 3, total 10:
        // "JP1 , - 3/ 10-"), a title line marked ":TI:", the text between "AB:" and "ED:" marks,
        // and a blank line.
        blocks += anchor + QStringLiteral(" , -") + withBlank(k) + QLatin1Char('/') + withBlank(total) +
                  QLatin1Char('-') + QLatin1Char('\n') + QStringLiteral(", :TI: ") + title + QLatin1Char('\n') +
                  QStringLiteral("\\|  AB: \\|") + text + kCrLf + QStringLiteral("\\| ED: \\|") + kCrLf + kCrLf;
        // A text that ended before its own anchor (its start lay before it) does not bring the
        // search back to that anchor.
        from = std::max(e + 1, a + kAnchor.size());
    }
    return blocks;
}

QString cleanTranslationText(QString text)
{
    // Comments are removed before the other tags, and "<P>" becomes CR LF before the tag pass,
    // which would otherwise remove it like any other tag.
    RemoveRuns(text, QStringLiteral("<!--"), QStringLiteral("-->"));
    text.replace(kPara, kCrLf);
    RemoveRuns(text, QStringLiteral("<"), QStringLiteral(">"));
    text.replace(QLatin1String("&#0160;"), QLatin1String(" "));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    return text;
}

bool TranslationHandOff::takeStop()
{
    // The request is consumed when seen, so one click stops one gathering and leaves nothing
    // behind for the next.
    if (!m_stop) return false;
    m_stop = false;
    return true;
}

std::optional<QString> TranslationHandOff::gather(const QStringList& lines)
{
    int total = 0;
    // Counts every "<B>Record " mark, several on one line included.
    for (const QString& line : lines) total += int(line.count(kRecord));
    qsizetype next = 0;
    return gather(
        [&]() -> std::optional<QString> {
            if (next >= lines.size()) return std::nullopt;
            return lines[next++];
        },
        total);
}

std::optional<QString> TranslationHandOff::gather(const LineSource& lines, int total)
{

    QString translation;
    QString record;
    bool region = false;
    bool collecting = false;
    int anchors = 0;
    int k = 0;
    // Checked for each collected line and before each block.
    const auto stopped = [this] { return takeStop() || m_s.io.programEnd.ended(); };
    // k carries on across records, so block numbers run over the whole page.
    const auto finishRecord = [&]() -> bool {
        const auto blocks = translationBlocks(record, k, total, stopped);
        if (!blocks) return false;
        translation += cleanTranslationText(*blocks);
        record.clear();
        collecting = false;
        return true;
    };
    // Events run once a time slice (under a clock that stands still: after each progress shown
    // and every so many lines).
    platform::ProgressSlice slice(m_s.io.clock, platform::ProgressSlice::Pace::Lines);
    while (const auto next = lines()) {
        const QString& line = *next;
        // Pumping events here is what lets a stop click arrive while the gathering runs.
        if (slice.due()) m_s.io.events.pump();
        qsizetype from = 0;
        const qsizetype pre = line.indexOf(kPreEnd);
        if (pre >= 0) {
            region = true;
            from = pre + kPreEnd.size();
        }
        // Once "</PRE>" has been seen, every later line is in the region.
        if (!region) continue;
        if (line.indexOf(kAnchor, from) >= 0) {
            collecting = true;
            ++anchors;
            // The share of anchors seen against the record count: the 3rd anchor of 12 records
            // shows 25%; with no records it shows 0%.
            const int percent = total > 0 ? int(double(anchors) / total * 100) : 0;
            m_view.showProgress(kPreparing + withBlank(percent) + QLatin1Char('%'));
            slice.progressShown();
        }
        if (!collecting) continue;
        if (stopped()) return std::nullopt;
        // Each line is joined after a blank, the "</PRE>" line whole.
        record += QLatin1Char(' ') + line;
        // A line with any of these marks closes the record, itself included, and collecting then
        // waits for the next anchor.
        static const char* const ends[] = {"<B>US.Class:", "<B>Int'Class:", "<B>Int'l Class:", "<B>Priority:"};
        for (const char* end : ends) {
            if (!line.contains(QLatin1String(end))) continue;
            if (!finishRecord()) return std::nullopt;
            break;
        }
    }
    // A last record without class lines is still handed over.
    if (collecting && !finishRecord()) return std::nullopt;
    return translation;
}

bool TranslationHandOff::run()
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    m_stop = false;
    if (io.dialogs.message({kHandOffConfirm, s.ProductTitle, platform::Buttons::OkCancel, platform::Icon::None, 1}) !=
        platform::Answer::Ok)
        return false;
    m_view.showProgress(kPreparing + QStringLiteral("1%"));
    // The page read once and kept in one block: its records counted, then gathered.
    auto lines = shared::PatentWebPageLines::read(s.InputFileName);
    if (!lines) {
        m_view.hideProgress();
        io.dialogs.inform(UnreadableInputMessage(s.InputFileName), s.ProductTitle, platform::Icon::Exclamation);
        return false;
    }
    int total = 0;
    while (const auto line = lines->next()) total += int(line->count(kRecord));
    lines->rewind();
    const auto translation = gather([&lines] { return lines->next(); }, total);
    m_view.hideProgress();
    // A stopped gathering or a program end leaves the clipboard untouched.
    if (!translation || io.programEnd.ended()) return false;

    // The clipboard gets the text after one leading blank, and TranslationPending is set only when
    // the translator starts.
    io.clipboard.clear();
    io.clipboard.setText(QLatin1Char(' ') + *translation);
    if (s.TranslatorPath.isEmpty()) s.TranslatorPath = kDefaultTranslatorPath;
    if (io.launcher.start(s.TranslatorPath, {kTranslatorSwitch})) s.TranslationPending = 1;
    else io.dialogs.inform(kTranslatorMissing, s.ProductTitle);
    // True once the text is on the clipboard, whether or not the translator could be started.
    return true;
}

} // namespace tovrin::patentweb
