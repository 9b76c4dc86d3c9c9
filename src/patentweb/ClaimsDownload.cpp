/*
 * Fetches the claims for each US record of a saved page and writes a copy of the page with those
 * claims merged in. run() asks which range of claims to read, then pre-scans the page's lines to
 * count its records and to refuse a page that already holds claims. It then rewinds and streams
 * the same lines through mergeClaims(), which follows one Record at a time and calls request()
 * when it reaches each record's number line. request() spaces out, retries and parses each reply
 * through readClaimsReply(). mergedPage() then cleans the result piece by piece before it is
 * written under claimsMergedName(). The counters m_k, m_total and m_failed, and the m_anyFound and
 * m_anyAsked flags, carry across all these calls and feed the captions.
 */
#include "patentweb/ClaimsDownload.h"
#include "shared/SavedPage.h"

#include "patentweb/ActiveContent.h"
#include "patentweb/PatWebPrintJob.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Letters.h"
#include "platform/Http.h"
#include "platform/ProgramEnd.h"
#include "shared/PatentWebPage.h"
#include "shared/ServiceHosts.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace tovrin::patentweb {

namespace {

const QString kRecord = QStringLiteral("<B>Record ");
const QString kReturnToToc = QStringLiteral(">Return to Table of Contents");
const QString kCentreBold = QStringLiteral("<CENTER><B>");
const QString kBoldEnd = QStringLiteral("</B>");
const QString kBold = QStringLiteral("<B>");
const QString kAbstract = QStringLiteral("<B>Abst");
const QString kAbstractLabel = QStringLiteral("Abstract: </B>");
const QString kClaimsMark = QStringLiteral("<B>Claim");
const QString kHr = QStringLiteral("<HR>");
const QString kBr = QStringLiteral("<BR>");
const QString kCrLf = QStringLiteral("\r\n");
const QString kOneClaim = QStringLiteral("<B>Claim:</B>");
const QString kAllClaims = QStringLiteral("<B>Claim(s):</B>");
const QString kFieldHead = QStringLiteral("<BR><B>Field: </B>");
const QString kMiss = QStringLiteral("miss data");
const QString kDoneCount = QStringLiteral("件");
const QString kFailedHead = QStringLiteral(" (失敗");
const QString kFailedTail = QStringLiteral("件)");
const QString kMarkOpen = QStringLiteral("◇");
const QString kMarkFull = QStringLiteral("◆");
const QString kDot = QStringLiteral("●");
const QString kSeconds = QStringLiteral("秒");
// countdown() returns once 20 whole clock seconds have passed since its start; it runs before a
// retry after a timeout or a cut reply, and after a busy reply.
constexpr int kCountdownSeconds = 20;
// busyWaits is local to request(), so each record gets up to five busy countdowns; a sixth busy
// reply makes the record count as failed.
constexpr int kBusyWaitsPerRecord = 5;

QString num(qint64 n) { return QString::number(n); }

} // namespace

QString rangeOptionText(int range)
{
    switch (range) {
    case 1: return QStringLiteral("　1.代表クレームのみ");
    case 2: return QStringLiteral("　2.全クレーム（ﾌﾟﾘﾝﾄ可能の範囲）");
    case 3: return QStringLiteral("　3.分野 + 代表クレーム");
    case 4: return QStringLiteral("　4.分野 + 全クレーム（ﾌﾟﾘﾝﾄ可能の範囲）");
    default: return {};
    }
}

// "1" and "3" must match exactly, while 2 and 4 take any text that trims and parses to that
// number: " 2 " and "4.0" give 2 and 4, but " 3" gives 0, which askRange() answers by asking
// again.
int rangeFromAnswer(const QString& answer)
{
    if (answer == QLatin1String("1")) return 1;
    bool ok = false;
    const double n = answer.trimmed().toDouble(&ok);
    if (ok && n == 2) return 2;
    if (answer == QLatin1String("3")) return 3;
    if (ok && n == 4) return 4;
    return 0;
}

// "5,123,456" becomes "5123456"; "2024/0098765" is 12 characters with the slash at index 4, so it
// becomes "20240098765".
QString claimsNumber(const QString& number)
{
    QString n = number;
    n.remove(QLatin1Char(','));
    n.remove(QLatin1Char(' '));
    if (n.size() == 12 && n[4] == QLatin1Char('/')) n.remove(4, 1);
    return n;
}

bool isPublishedApplication(const QString& number)
{
    const QString n = claimsNumber(number);
    // Exactly eleven ASCII digits after cleaning: "2024/0098765" passes, while "5123456" or a
    // number holding letters does not.
    return n.size() == 11 && std::all_of(n.begin(), n.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString claimsRequestUrl(const QString& number)
{
    // The cleaned number is percent-encoded once and placed three times in the query.
    const QString n = QString::fromLatin1(QUrl::toPercentEncoding(claimsNumber(number)));
    if (!isPublishedApplication(number))
        return QStringLiteral("http://") + shared::usptoFullTextHost() +
               QStringLiteral("/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm"
                              "&r=1&f=G&l=50&s1='") +
               n + QStringLiteral("'.WKU.&OS=PN/") + n + QStringLiteral("&RS=PN/") + n;
    // Published applications go to the other host, with the PG01 database and DN fields in place
    // of PALL and PN.
    return QStringLiteral("http://") + shared::usptoPublishedHost() +
           QStringLiteral("/netacgi/nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/srchnum.html"
                          "&r=1&f=G&l=50&s1='") +
           n + QStringLiteral("'.PGNR.&OS=DN/") + n + QStringLiteral("&RS=DN/") + n;
}

int claimsStart(const QString& reply)
{
    // Phrases that end on the colon, with the colon's distance from the phrase's start.
    static const std::pair<const char*, int> exact[] = {{" claimed is:", 11}, {" claim is:", 9}, {" claim:", 6}};
    // The offsets point at the colon: if " claimed is:" starts at 500, the result is 511. The
    // phrases are tried in list order, so the first phrase found anywhere wins, even when a later
    // phrase sits earlier in the reply.
    for (const auto& [phrase, offset] : exact) {
        const qsizetype p = reply.indexOf(QLatin1String(phrase));
        if (p >= 0) return int(p + offset);
    }
    // Only the first occurrence of each loose phrase is checked; when no colon follows within 100
    // characters, the next phrase is tried rather than a later occurrence.
    for (const char* phrase : {" claimed ", " Claimed ", "hat we claim", "I claim", "e claim"}) {
        const qsizetype p = reply.indexOf(QLatin1String(phrase));
        if (p < 0) continue;
        const qsizetype colon = reply.indexOf(QLatin1Char(':'), p);
        if (colon >= 0 && colon - p <= 100) return int(colon);
    }
    const qsizetype italic = reply.indexOf(QLatin1String("<I>Claims"));
    if (italic >= 0) {
        const qsizetype hr = reply.indexOf(kHr, italic);
        // Here the result is the position just past the rule, since "<HR>" is four characters
        // long, not a colon.
        if (hr >= 0) return int(hr + 4);
    }
    return -1;
}

ClaimsReply readClaimsReply(const QString& reply, int range)
{
    ClaimsReply r;
    int c = claimsStart(reply);
    if (c < 0) return r;
    r.found = true;
    // A reply shorter than 100 characters is read from its very first character.
    if (reply.size() < 100) c = 0;
    // The claims run to the first rule at or after the start, else to the end of the reply.
    qsizetype end = reply.indexOf(kHr, c);
    QString claims = end < 0 ? reply.mid(c) : reply.mid(c, end - c);
    // The exact phrases return the colon's own position, so the colon is dropped here.
    if (claims.startsWith(QLatin1Char(':'))) claims.remove(0, 1);
    while (claims.contains(QLatin1String("<BR><BR>"))) claims.replace(QLatin1String("<BR><BR>"), kBr);
    // Ranges 1 and 3 keep only the first claim; once the breaks are collapsed, "<BR>2." is where
    // claim 2 starts.
    if (range == 1 || range == 3) {
        const qsizetype second = claims.indexOf(QLatin1String("<BR>2."));
        if (second >= 0) claims.truncate(second);
    }
    r.claims = sanitizeHtml(claims);
    // Only range 3 goes on to look for a field block.
    if (range != 3) return r;

    static const std::pair<const char*, int> starts[] = {{"<BR>The present invention", 4},
                                                         {"The invention relates ", 0},
                                                         {"<BR>This invention", 4},
                                                         {"<BR>The fields of the invention", 4}};
    // The field is searched for in the whole reply, breaks not collapsed; skip drops the leading
    // "<BR>". The first phrase found decides: with no "<BR><BR>" after it, the loop stops and no
    // field is given.
    for (const auto& [phrase, skip] : starts) {
        const qsizetype f = reply.indexOf(QLatin1String(phrase));
        if (f < 0) continue;
        qsizetype b = reply.indexOf(QLatin1String("<BR><BR>"), f);
        if (b < 0) break;
        const qsizetype hr = reply.indexOf(kHr, f);
        // The field ends at whichever comes first, the double break or a rule.
        if (hr >= 0 && hr < b) b = hr;
        const QString field = platform::collapseBlanks(reply.mid(f + skip, b - f - skip));
        r.fieldBlock = kCrLf + kFieldHead + sanitizeHtml(field) + kBr + kCrLf;
        break;
    }
    return r;
}

// The lines are cleaned as one text so that a construct spanning several lines is read as a
// browser reads it.
QStringList mergedPageLines(const QStringList& merged) { return mergedPage(merged.join(kCrLf)).split(kCrLf); }

QString mergedPage(const QString& page)
{
    // Made safe as a browser reads it, a construct running over several lines included, but
    // piece by piece: the head, then each record from the "<HR>" before its "<B>Record " (or the
    // mark itself), so that an element left open in one record (a "<TEXTAREA>", a "<TITLE>")
    // ends with its record and never takes the records after it, nor their separators.
    QString safe;
    safe.reserve(page.size() + 512);
    qsizetype from = 0;
    // The last "<HR>" before the record mark, remembered while walking on: the page is read once.
    qsizetype hr = -1;
    qsizetype nextHr = page.indexOf(kHr);
    // The search starts at 1, so a mark at the very start of the page opens no piece of its own.
    for (qsizetype at = page.indexOf(kRecord, 1); at >= 0; at = page.indexOf(kRecord, at + kRecord.size())) {
        while (nextHr >= 0 && nextHr <= at) {
            hr = nextHr;
            nextHr = page.indexOf(kHr, nextHr + kHr.size());
        }
        // Example: with from 0, a rule at 40 and a mark at 50, the piece is [0,40) and the next
        // piece starts with the rule. A second mark under the same rule is cut at the mark,
        // because hr is no longer past from.
        const qsizetype cut = hr > from ? hr : at;
        if (cut <= from) continue;
        safe += sanitizeHtml(page.mid(from, cut - from));
        from = cut;
    }
    // The tail from the last cut, the final record included, is cleaned as one piece.
    safe += sanitizeHtml(page.mid(from));
    // The character set and the script policy in the head, as in every page the program writes;
    // a character the code page lacks as a reference.
    const QString head = kCrLf + processed::MetaLine() + kCrLf;
    // Where the cleaner read the head start tag: a "<HEAD>" in a comment before it is not it.
    const qsizetype open = headContentStart(safe);
    // The position is found in the cleaned text, because cleaning shifts offsets. The empty script
    // list gives a policy under which no script may run.
    if (open >= 0) {
        safe.insert(open, contentSecurityPolicyMeta({}) + head);
    } else {
        safe.prepend(contentSecurityPolicyMeta({}) + head);
    }
    // The code page references are added last, after all cleaning and inserting.
    return platform::cp932::withCharacterReferences(safe);
}

QString claimsMergedName(const QString& input)
{
    // Only the name after the last '/' is searched, so a ".htm" in a folder name is ignored:
    // "/d/list.html" becomes "/d/listC.html", and "/d/list.txt" becomes "/d/list.txtC.htm".
    const qsizetype slash = input.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = input.indexOf(QLatin1String(".htm"), slash + 1);
    if (dot < 0) return input + QStringLiteral("C.htm");
    QString out = input;
    out.insert(dot, QLatin1Char('C'));
    return out;
}

// ---- the handler ---------------------------------------------------------------------------

ClaimsDownload::ClaimsDownload(Session& session, ClaimsDownloadView& view) : m_s(session), m_view(view) {}

// This is checked after every dialog, pause and request, so a closing program stops the download
// at the next step.
bool ClaimsDownload::ended() const { return m_s.io.programEnd.ended(); }

QString ClaimsDownload::marker() const
{
    // The heading is empty until some reply has held claims; ranges 2 and 4 get the all-claims
    // heading.
    if (!m_anyFound) return {};
    return m_range == 2 || m_range == 4 ? kAllClaims : kOneClaim;
}

bool ClaimsDownload::askRange()
{
    auto& io = m_s.io;
    QString prompt = kRangePrompt + QStringLiteral("\n\n");
    for (int r = 1; r <= 4; ++r) prompt += rangeOptionText(r) + QLatin1Char('\n');
    prompt += QLatin1Char('\n');
    // An answer outside 1 to 4 asks again, and No on the confirmation also asks again. Only Yes
    // goes on, while cancelling, an empty answer or program end returns false. The range is also
    // stored in the session state.
    for (;;) {
        const auto answer = io.dialogs.input(prompt, kRangeTitle, QStringLiteral("3"));
        if (!answer || answer->isEmpty() || ended()) return false;
        const int range = rangeFromAnswer(*answer);
        if (range == 0) continue; // outside 1 to 4: asked again
        m_range = range;
        m_s.state.ClaimReadRange = range;
        const auto a = io.dialogs.message({rangeOptionText(range) + QLatin1Char('\n'), m_s.state.ProductTitle,
                                           platform::Buttons::YesNoCancel, platform::Icon::None, 1});
        if (a == platform::Answer::Yes) return true;
        if (a != platform::Answer::No || ended()) return false;
    }
}

QString ClaimsDownload::finalCaption() const
{
    // Example: 12 records with 2 failed give kDoneCaption + "12件 (失敗2件)".
    QString caption = kDoneCaption + num(m_total) + kDoneCount;
    if (m_failed > 0) caption += kFailedHead + num(m_failed) + kFailedTail;
    return caption;
}

void ClaimsDownload::run()
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    if (!askRange()) return;
    m_view.showRunLook();

    const QString input = s.InputFileName;
    // The page read once and kept in one block, gone over twice.
    auto lines = shared::PatentWebPageLines::read(input);
    if (!lines) {
        io.dialogs.inform(UnreadableInputMessage(input), s.ProductTitle, platform::Icon::Exclamation);
        m_view.showFinal(finalCaption());
        return;
    }
    // Pre-scan: the record total, and a page that already has claims is refused.
    while (const auto line = lines->next()) {
        // The marks are counted rather than the lines, so a line holding two records adds 2.
        m_total += int(line->count(kRecord));
        // Any claims mark refuses the whole page before a single request is made.
        if (line->contains(kClaimsMark)) {
            io.dialogs.inform(kClaimsAlreadyThere, s.ProductTitle);
            m_view.showFinal(finalCaption());
            return;
        }
    }
    // The second pass reads the same block again from its start.
    lines->rewind();

    if (m_total == 0) {
        io.dialogs.inform(kNothingToFetch, s.ProductTitle);
        m_view.showFinal(finalCaption());
        return;
    }

    const QString merged = mergeClaims([&lines] { return lines->next(); });
    // On program end nothing is written and no final caption is shown.
    if (ended()) return;
    if (!m_anyAsked) {
        // No US record: there were no claims to ask for, and no page is written.
        io.dialogs.inform(kNothingToFetch, s.ProductTitle);
        m_view.showFinal(finalCaption());
        return;
    }
    const QString target = claimsMergedName(input);
    // The target is replaced as a whole, or not at all; one CR LF is added after the encoded text.
    if (!platform::atomicWrite(target, platform::encodeForFile(mergedPage(merged)) + "\r\n")) {
        io.dialogs.inform(QStringLiteral("クレーム付きのページを書き込めませんでした: ") + target, s.ProductTitle,
                          platform::Icon::Exclamation);
        m_view.showFinal(QStringLiteral("書込み失敗"));
        return;
    }
    // From here on, the session works on the merged page, but only after the write has succeeded.
    s.InputFileName = target;
    m_view.showFinal(finalCaption());
}

QStringList ClaimsDownload::mergeClaims(const QStringList& lines)
{
    // The index lives in the lambda's capture. Because inserted claims blocks hold their own CR
    // LF, the split can give more lines than were passed in.
    qsizetype next = 0;
    return mergeClaims([&]() -> std::optional<QString> {
               if (next >= lines.size()) return std::nullopt;
               return lines[next++];
           })
        .split(kCrLf);
}

QString ClaimsDownload::mergeClaims(const LineSource& lines)
{
    QString out;
    bool first = true;
    const auto put = [&out, &first](const QString& line) {
        if (!first) out += kCrLf;
        first = false;
        out += line;
    };
    bool region = false;
    Record rec;

    while (auto source = lines()) {
        if (ended()) return out;
        QString line = std::move(*source);
        // Merging starts at the line back to the table of contents; every such line also starts a
        // fresh record, and the lines before it pass unchanged.
        if (line.contains(kReturnToToc)) {
            region = true;
            rec = Record{};
        }
        if (!region) {
            put(line);
            continue;
        }
        const qsizetype recordAt = line.indexOf(kRecord);
        if (recordAt >= 0) {
            // A record's claims are never carried into the next record.
            rec = Record{};
            rec.inRecord = true;
        }
        if (!rec.inRecord) {
            put(line);
            continue;
        }
        // On the mark's own line the search starts at the mark, so a centred bold earlier on that
        // line is not taken as the number.
        const qsizetype centre = line.indexOf(kCentreBold, recordAt < 0 ? 0 : recordAt);
        // Only the first number line of a record is read, since pending then stays set until the
        // claims are placed.
        if (centre >= 0 && !rec.pending) {
            const qsizetype from = centre + kCentreBold.size();
            const qsizetype close = line.indexOf(kBoldEnd, from);
            QString number = close < 0 ? line.mid(from) : line.mid(from, close - from);
            // The search starts at index 3 so that a blank right after "US" stays in;
            // claimsNumber() removes it later. "US5123456 B2" becomes "US5123456", then "5123456".
            const qsizetype blank = number.indexOf(QLatin1Char(' '), 3);
            if (blank >= 0) number.truncate(blank);
            rec.pending = true;
            if (number.startsWith(QLatin1String("US"))) {
                rec.number = number.mid(2);
                // The number is put in the shared session state before the request is made.
                m_s.state.PatentNumberText = rec.number;
                rec.reply = request(rec.number);
                m_anyAsked = true;
                if (ended()) return out;
                if (rec.reply.found) m_anyFound = true;
            } else {
                rec.number = number;
            }
            put(line);
            continue;
        }
        // Every line after the number's own is searched from its start: a column of the number's
        // line says nothing of another line, and a long abstract line (a browser's save, a long
        // "More" link) is an abstract line all the same.
        qsizetype at = line.indexOf(kAbstract);
        const bool abstractLine = at >= 0 || line.indexOf(kAbstractLabel) >= 0;
        if (abstractLine) {
            rec.abstractSeen = true;
            if (rec.pending && !rec.reply.fieldBlock.isEmpty()) {
                // The field goes before "<B>Abst", or at the line start when only the label
                // matched; it is cleared so it is inserted only once.
                line.insert(at < 0 ? 0 : at, rec.reply.fieldBlock);
                rec.reply.fieldBlock.clear();
            }
            put(line);
            continue;
        }
        if (rec.abstractSeen && rec.pending) {
            const qsizetype bold = line.indexOf(kBold);
            // The first line with a bold tag after the abstract gets the claims before that tag.
            // The record is then reset, so the rest of it passes unchanged.
            if (bold >= 0) {
                line.insert(bold,
                            kBr + kCrLf + marker() + kCrLf + rec.reply.claims + QStringLiteral("<BR><BR>") + kCrLf);
                rec = Record{};
            }
        }
        put(line);
    }
    return out;
}

// m_mark starts empty, so the first toggle gives ◇; it flips at each record and after each pause
// so that every attempt shows a change.
void ClaimsDownload::toggleMark() { m_mark = m_mark == kMarkOpen ? kMarkFull : kMarkOpen; }

QString ClaimsDownload::fetchCaption(const QString& number) const
{
    return kFetchingCaption + m_mark + QLatin1Char(' ') + num(m_k) + QLatin1Char('/') + num(m_total) +
           QLatin1Char(' ') + number + QLatin1Char('\n') + m_note;
}

void ClaimsDownload::beepThrice()
{
    for (int i = 0; i < 3; ++i) m_view.beep();
}

// Resetting the retry gives the next record its own retry. The note stays in the later captions,
// for example "miss data 2" followed by the reason.
void ClaimsDownload::giveUp(const QString& why)
{
    m_retry = 0;
    ++m_failed;
    m_note = kMiss + QLatin1Char(' ') + num(m_failed);
    if (!why.isEmpty()) m_note += QLatin1Char(' ') + why;
}

ClaimsReply ClaimsDownload::request(const QString& number)
{
    auto& io = m_s.io;
    // m_k counts records, not attempts: it rises once per call.
    ++m_k;
    const QString url = claimsRequestUrl(number);
    toggleMark();
    int busyWaits = 0;
    for (;;) {
        if (ended()) return {};
        m_view.showProgress(fetchCaption(number), kFetchColour);

        // A random pause of 1 to 5 whole seconds spaces the requests.
        const QDateTime attemptStart = io.clock.now();
        // The generator is seeded from the attempt time; bounded(1, 6) gives 1 to 5, so the pause
        // lasts 1000 to 5000 ms.
        QRandomGenerator random(quint32(attemptStart.toMSecsSinceEpoch()));
        const int w = int(random.bounded(1, 6));
        platform::pauseFor(io.clock, io.events, w * 1000);
        if (ended()) return {};

        toggleMark();
        const QDateTime now = io.clock.now();
        // Before the first send this shows the seconds since midnight; after that, the whole
        // seconds since the last send.
        const qint64 sinceSent =
            m_lastSent < 0 ? QTime(0, 0).secsTo(now.time()) : (now.toMSecsSinceEpoch() - m_lastSent) / 1000;
        m_view.showProgress(fetchCaption(number) + QStringLiteral(" ( ") + num(attemptStart.secsTo(now)) +
                                QLatin1Char(' ') + num(sinceSent) + QLatin1Char(')'),
                            kFetchColour);

        // The send time is taken before the request, so a failed attempt still counts as a send.
        m_lastSent = now.toMSecsSinceEpoch();
        const platform::HttpResponse response = io.http.get(url, platform::Http::kDefaultTimeoutMs, kClaimsPageBounds);
        if (ended()) return {};
        if (response.tooLarge) {
            // Asking again brings the same reply: its claims are taken from its head when they
            // stand whole there (closed by their rule), else the record ends here.
            const QString head = platform::cp932::decode(response.body);
            ClaimsReply r = readClaimsReply(head, m_range);
            // A head is accepted only when a rule closes its claims after their start; a cut-off
            // head would otherwise give partial claims.
            if (r.found && head.indexOf(kHr, claimsStart(head) + 1) >= 0) {
                m_retry = 0;
                return r;
            }
            giveUp(kTooLargeNote);
            beepThrice();
            return {};
        }
        if (!response.ok) {
            // Each run of failures gets one retry after a countdown, and a second failure in a row
            // gives up. Busy waits do not use this retry, and any reply that arrives resets it.
            if (m_retry == 0) {
                m_retry = 1;
                countdown(response.failure == platform::HttpFailure::Cut ? kCutStatus : kTimeoutStatus);
                continue;
            }
            giveUp();
            beepThrice();
            return {};
        }
        m_retry = 0;
        const QString reply = platform::cp932::decode(response.body);
        ClaimsReply r = readClaimsReply(reply, m_range);
        if (r.found) return r;
        if (reply.contains(kBusyReply) && busyWaits < kBusyWaitsPerRecord) {
            ++busyWaits;
            countdown(kBusyStatus);
            continue;
        }
        // A reply without claims: the record counts as failed, so that the end caption never
        // reads as complete over it. "No part of the claimed" is the server's own word for it
        // and goes without the beeps.
        giveUp();
        if (!reply.contains(kNoClaimsReply)) beepThrice();
        return {};
    }
}

void ClaimsDownload::countdown(const QString& status)
{
    auto& io = m_s.io;
    // Elapsed time is counted in whole epoch seconds. The caption is redrawn only when the clock's
    // second changes, polling every 200 ms: after 7 seconds it reads 13秒.
    const qint64 start = io.clock.now().toSecsSinceEpoch();
    bool first = true;
    for (;;) {
        if (ended()) return;
        const QDateTime now = io.clock.now();
        const qint64 elapsed = now.toSecsSinceEpoch() - start;
        if (elapsed >= kCountdownSeconds) return;
        const int second = QTime(0, 0).secsTo(now.time());
        // first forces the first draw, even when the second stored in the state by an earlier
        // countdown happens to match.
        if (first || second != m_s.state.LastWaitSecond) {
            first = false;
            m_s.state.LastWaitSecond = second;
            m_view.showProgress(kDot + status + kWaitingCaption + QLatin1Char(' ') + num(kCountdownSeconds - elapsed) +
                                    kSeconds + kDot + QLatin1Char(' ') + num(m_k) + QLatin1Char('/') + num(m_total),
                                kWaitColour);
        }
        platform::pauseFor(io.clock, io.events, 200);
    }
}

} // namespace tovrin::patentweb
