/*
 * Builds one HTML abstract file from a list of patent numbers. run() parses the numbers and picks
 * a server document key for each with ChooseDocumentKey. A covered number is fetched by fetchPage
 * and rewritten by RewriteDocumentPage; any other number becomes a block of outside links. Each
 * block is appended to m_content between kHead and the closing tags. The whole file is written
 * once at the end, so a stopped run leaves no file, and every way out of run() ends the window
 * through programEnd.
 */
#include "searchweb/AbstractsFromNumbers.h"

#include "platform/PageText.h"

#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/FileReplace.h"
#include "platform/Http.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "searchweb/AbstractText.h"
#include "searchweb/MorvelDrawing.h"
#include "searchweb/MorvelRecord.h"
#include "searchweb/OutsideLinks.h"
#include "searchweb/ParsePatentNumber.h"
#include "shared/ProgramMarks.h"
#include "shared/ServiceHosts.h"
#include "shared/SettingsFile.h"
#include "shared/TextPos.h"
#include "shared/WoNumber.h"

#include <QDir>
#include <QFileInfo>

namespace tovrin::searchweb {

using shared::instr;
using shared::left;
using shared::mid;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The body opened here is closed only at the end of run(), after the last block.
const QString kHead =
    QStringLiteral("<HTML>\r\n\r\n<HEAD>") + shared::kProcessedFileMarker + kCrLf + kShiftJisMeta +
    QStringLiteral("\r\n\r\n<TITLE>特許検索ＷＷＷ(公報表示)</TITLE>\r\n</HEAD>\r\n\r\n<BODY>\r\n\r\n");
const QString kEspacenetNote =
    QStringLiteral("<BR>★注意・・・Espacenetの公告公報の収録は完全でないので，リンクできないことがあります。<BR><BR>");

// CRLF becomes LF first so it is not doubled; then a lone CR becomes LF and every LF becomes CRLF,
// so "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n".
QString uniformLineEnds(QString t)
{
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), kCrLf);
    return t;
}

// Replaces the link whose text is `word` (from its "<" to the ">" after the text), together
// with the character before the "<".
QString relink(const QString& page, const QString& word, const QString& replacement)
{
    const int p = instr(page, QStringLiteral(">") + word);
    if (!p) return page;
    // lastIndexOf counts from 0, so +1 turns its result into a 1-based position and a miss (-1)
    // into 0.
    const int lt = int(page.lastIndexOf(QLatin1Char('<'), p - 1)) + 1;
    if (!lt) return page;
    const int gt = instr(page, QStringLiteral(">"), p + 1 + int(word.size()));
    if (!gt) return page;
    // left(page, lt - 2) is what drops the character before the "<".
    return left(page, lt - 2) + replacement + mid(page, gt + 1);
}
} // namespace

AbSettings ReadAbSettings(const QStringList& lines)
{
    AbSettings s;
    for (const QString& line : lines) TakeAbSetting(s, line);
    return s;
}

void TakeAbSetting(AbSettings& s, const QString& line)
{
    using shared::settings::lineValue;
    using shared::settings::Option;
    using shared::settings::optionKey;
    // A key's last line holds.
    if (auto v = lineValue(line, optionKey(Option::Address1))) s.serverAddress = *v;
    if (auto v = lineValue(line, optionKey(Option::Address2))) s.serverAddress2 = *v;
    // The flags line holds the two-character server choice that run() saves, for example "01" for
    // the second server.
    if (auto v = lineValue(line, kAbSettingsKey)) s.flags = *v;
    if (auto v = lineValue(line, optionKey(Option::CgiServer))) s.cgiServer = *v;
}

DocumentKeyChoice ChooseDocumentKey(const QString& d, const PatentNumberParts& parts)
{
    DocumentKeyChoice c;
    enum class Rule { Year, Wo, Registration } rule = Rule::Year;
    const auto has = [&d](const char16_t* w) { return d.contains(QString::fromUtf16(w)); };
    bool stop = false;
    // The tests run in order and each match overwrites code and rule until a match with thenOn set
    // freezes the choice. So "特許…公開" gives "AA" and stops there, while "特許" alone goes on to "PP".
    const auto set = [&](const char* code, bool thenOn, Rule r) {
        if (stop) return;
        c.code = QLatin1String(code);
        rule = r;
        stop = thenOn;
    };
    if (has(u"特開")) set("AA", false, Rule::Year);
    if (has(u"特許") && has(u"公開")) set("AA", true, Rule::Year);
    if (has(u"特表")) set("TT", false, Rule::Year);
    if (has(u"WO") || has(u"再表")) set("OO", true, Rule::Wo);
    if (has(u"特公")) set("BB", false, Rule::Year);
    if (has(u"特許") && has(u"公告")) set("BB", true, Rule::Year);
    if (has(u"特許")) set("PP", true, Rule::Registration);
    if (has(u"実開")) set("UU", false, Rule::Year);
    if (has(u"実用") && has(u"公開")) set("UU", true, Rule::Year);
    if (has(u"実公")) set("YY", false, Rule::Year);
    if (has(u"実用") && has(u"公告")) set("YY", true, Rule::Year);
    if (has(u"実用新案")) set("QQ", true, Rule::Registration);
    if (has(u"実登")) set("VV", false, Rule::Year);
    if (c.code.isEmpty()) return c; // no code of its own: outside the coverage

    // Zero-padded and cut from the right: Serial "123" gives "000123", and a longer serial keeps
    // its last six digits.
    c.serial6 = (QStringLiteral("0000000") + parts.Serial).right(6);
    const QString& Y = parts.YearText;
    if (rule == Rule::Registration) {
        c.key = c.code + (QStringLiteral("00") + parts.NumberPart).right(8);
        c.covered = true;
    } else if (rule == Rule::Wo) {
        // Two-digit years and the four-digit years since 2004; the server holds 1996 on.
        c.key = c.code + Y.right(2) + c.serial6;
        c.covered = shared::woYear(Y) > 1995;
    } else {
        const auto western = ToWesternYear(Y);
        if (!western) {
            c.error = kAbNotUsable;
            return c;
        }
        c.key = c.code + *western + c.serial6;
        // Year bounds are text comparisons on YearText, so "12" counts for "AA", while "04" and
        // "45" do not.
        const bool below40 = Y < QLatin1String("40");
        if (c.code == QLatin1String("AA") || c.code == QLatin1String("UU"))
            c.covered = Y >= QLatin1String("05") && below40;
        else if (c.code == QLatin1String("TT")) c.covered = Y >= QLatin1String("08") && below40;
        else c.covered = Y >= QLatin1String("06") && below40;
    }
    return c;
}

QString RewriteDocumentPage(QString t, const PageRewrite& rw)
{
    // The head up to the body tag.
    const int h = instr(t, QStringLiteral("<HTML>"));
    // Drops everything from "<HTML>" through the body tag's colour: the search text is 16
    // characters, and the two more skipped are its closing quote and ">".
    if (h) {
        const int b = instr(t, QStringLiteral("BGCOLOR=\"#ffffff"), h);
        if (b) t = left(t, h - 1) + mid(t, b + 18);
    }
    // Only the first occurrence of each closing tag is removed; the file closes the body once, at
    // the end of run().
    for (const QString& tag : {QStringLiteral("</BODY>"), QStringLiteral("</HTML>")}) {
        const int p = instr(t, tag);
        if (p) t = left(t, p - 1) + mid(t, p + int(tag.size()));
    }
    t += QStringLiteral("<BR><HR>\r\n");

    const QString prev = QStringLiteral("前の抄録"), next = QStringLiteral("次の抄録");
    const int p = instr(t, QStringLiteral(">") + prev);
    // An anchor named after the index goes before the "前の抄録" link so that the neighbouring pages'
    // links can jump here. The character before that link's "<" is dropped.
    if (p) {
        const int lt = int(t.lastIndexOf(QLatin1Char('<'), p - 1)) + 1;
        if (lt) t = left(t, lt - 2) + QStringLiteral("<A NAME=\"%1\"></A>\r\n").arg(rw.index) + mid(t, lt);
    }
    // The first page's previous link and the last page's next link become plain text. The others
    // point to the neighbouring index, so page 3 of 5 links to #2 and #4.
    t = relink(t, prev,
               rw.index == 1 ? prev
                             : QStringLiteral("<A HREF=\"#%1\">").arg(rw.index - 1) + prev + QStringLiteral("</A>"));
    t = relink(t, next,
               rw.index == rw.count
                   ? next
                   : QStringLiteral("<A HREF=\"#%1\">").arg(rw.index + 1) + next + QStringLiteral("</A>"));

    // Each six-character paragraph mark goes together with the character before it, and a "<BR>"
    // that then stands in that place goes too; the search restarts from the beginning each time.
    for (int q = instr(t, QStringLiteral("【０")); q; q = instr(t, QStringLiteral("【０"))) {
        const int from = qMax(1, q - 1);
        t = left(t, from - 1) + mid(t, q + 6);
        if (mid(t, from, 4) == QLatin1String("<BR>")) t = left(t, from - 1) + mid(t, from + 4);
    }

    // Needs both a status and a width function. The stretch after the first "<NOBR>", and then
    // each stretch between successive "<BR>" tags, is measured; the first one no wider than 100 mm
    // gets the status before its "<BR>". mid(rw.status, 10) leaves out the status's first nine
    // characters, and if no stretch fits, no status is written.
    if (!rw.status.isEmpty() && rw.widthMm) {
        int tag = instr(t, QStringLiteral("<NOBR>"));
        while (tag) {
            const int start = tag + 4;
            const int br = instr(t, QStringLiteral("<BR>"), start + 3);
            if (!br) break;
            if (rw.widthMm(mid(t, start, br - start)) <= 100) {
                t = left(t, br - 1) + QStringLiteral("　◆現状=") + mid(rw.status, 10) + mid(t, br);
                break;
            }
            tag = br;
        }
    }

    // Absolute links: each occurrence once.
    const QString path = QStringLiteral("/pat_www/");
    // The next search starts past the inserted root and the path, so each occurrence is prefixed
    // once. With an 8-character root and a match at 5, the search resumes at 5 + 8 + 9 = 22.
    for (int q = instr(t, path); q; q = instr(t, path, q + int(rw.serverRoot.size() + path.size()))) {
        t = left(t, q - 1) + rw.serverRoot + mid(t, q);
    }

    // The "index/count" counter and the logoff link go right before the first "<P>"; a page
    // without one gets neither.
    const int para = instr(t, QStringLiteral("<P>"));
    if (para)
        t = left(t, para - 1) + QStringLiteral("　　 %1/%2　　").arg(rw.index).arg(rw.count) + rw.logoffLink +
            QStringLiteral("<BR>") + mid(t, para);
    return t;
}

bool AbstractsFromNumbers::writeFile()
{
    return platform::atomicWrite(m_path, platform::encodeForFile(platform::cp932::withCharacterReferences(m_content)));
}

void AbstractsFromNumbers::stop(const QString& message)
{
    // An empty message ends the window without a dialog.
    if (!message.isEmpty()) m_s.io.dialogs.inform(message, m_s.state.ProductTitle);
    m_s.io.programEnd.end(kAbWindow);
}

QString AbEndMessage(const QStringList& notFetched, const QStringList& notReached, bool written)
{
    // With the file written and nothing missed, the plain completion text is returned even when
    // notReached is not empty.
    if (written && notFetched.isEmpty()) return kAbDoneMessage;
    QString m = written ? QStringLiteral("抄録ファイルを作成しましたが，次の番号の公報を取得できませんでした。\n")
                        : QStringLiteral("処理を中止しました。抄録ファイルは作成していません。\n");
    if (!notFetched.isEmpty())
        m += QStringLiteral("\n公報を取得できなかった番号：\n　") + notFetched.join(QStringLiteral("\n　")) +
             QLatin1Char('\n');
    if (!notReached.isEmpty())
        m += QStringLiteral("\n未処理の番号：\n　") + notReached.join(QStringLiteral("\n　")) + QLatin1Char('\n');
    return m;
}

namespace {
const QString kAbChoices = QStringLiteral("\n\n［再試行］…もう一度取得します\n［無視］…この番号をとばして続けます\n［中"
                                          "止］…抄録ファイルを作成せずに終了します");
}

AbstractsFromNumbers::Fetch AbstractsFromNumbers::fetchPage(const QString& url, const QString& number, QString& page)
{
    for (int attempt = 1;; ++attempt) {
        // Pauses grow with the tries: 2000 ms before the second and 4000 ms before the third.
        if (attempt > 1) platform::pauseFor(m_s.io.clock, m_s.io.events, kAbRetryPauseMs * (attempt - 1));
        const auto reply = m_s.io.http.get(url, kDrawingTimeoutMs, kAbPageBounds);
        // Each page read by the set it declares, as a saved page is.
        const auto unreadable = reply.ok ? platform::unreadablePageLabel(reply.body) : std::nullopt;
        page = reply.ok && !unreadable ? platform::decodePage(reply.body) : QString();
        const bool loginPage = page.contains(kAbLoginTitle) || page.contains(kLoginPageText);
        // Only a 200 reply that carries the document title and no login text counts as the page;
        // anything else goes to the user as a question.
        if (reply.ok && reply.status == 200 && page.contains(kAbDocumentTitle) && !loginPage) return Fetch::Document;
        QString question;
        if (unreadable) {
            question = QStringLiteral("★公報を取得できません★\n\n") + number +
                       QStringLiteral("\nページが宣言する文字コード「") + QString::fromLatin1(*unreadable) +
                       QStringLiteral("」を読み取れません。");
        } else if (loginPage) {
            // The login notice and window come once per run, through m_loginShown; later login
            // pages only ask again.
            if (!m_loginShown) {
                m_loginShown = true;
                m_s.io.dialogs.inform(kAbNotLoggedIn, m_s.state.ProductTitle);
                OpenServerLogin(m_s, m_fetchAddress + QStringLiteral("pat_www/"));
            }
            question = QStringLiteral("★サーバにログインしていません★\n\n") + number +
                       QStringLiteral("\n\nログインしてから［再試行］をクリックしてください。");
        } else if (!reply.ok) {
            // A reply that came cut short, too large or redirected away is no failure to connect.
            using platform::HttpFailure;
            const bool connected = reply.failure == HttpFailure::Cut || reply.failure == HttpFailure::TooLarge ||
                                   reply.failure == HttpFailure::RedirectRefused;
            question = (connected ? QStringLiteral("★公報を取得できません★\n\n")
                                  : QStringLiteral("★サーバに接続できません★\n\n")) +
                       number + QStringLiteral("\n") + shared::httpFailureReason(reply);
        } else {
            question = QStringLiteral("★公報を取得できません★\n\n") + number +
                       QStringLiteral("\nサーバの応答：HTTP %1%2")
                           .arg(reply.status)
                           .arg(reply.status == 200 ? QStringLiteral("（公報のページではありません）") : QString());
        }
        const auto answer =
            m_s.io.dialogs.message({question + kAbChoices, m_s.state.ProductTitle, platform::Buttons::AbortRetryIgnore,
                                    platform::Icon::Exclamation, 2});
        // Clearing here means a failed attempt never leaves text in page for the caller.
        page.clear();
        if (answer == platform::Answer::Ignore) return Fetch::Skipped;
        // Abort, or any answer other than Retry and Ignore, stops the run.
        if (answer != platform::Answer::Retry) return Fetch::Stopped;
    }
}

void AbstractsFromNumbers::run(const AbRunInput& in)
{
    auto& st = m_s.state;
    // The first server sets the first character and the second server the second: "10", "01", "00"
    // or "11".
    const QString flags = QString(in.firstServer ? QLatin1Char('1') : QLatin1Char('0')) +
                          (in.secondServer ? QLatin1Char('1') : QLatin1Char('0'));
    m_path = in.outputPath;
    m_fetchAddress = FetchAddress(in.secondServer ? st.ServerAddress2 : st.ServerAddress);
    // The fetch address ends with "/"; root drops it so that the pages' "/pat_www/" links can be
    // appended to it.
    const QString root = m_fetchAddress.left(m_fetchAddress.size() - 1);
    m_content = kHead;
    // The file is written once, whole, at the end; a folder that is not there fails at once.
    if (m_path.isEmpty() || !QFileInfo(m_path).absoluteDir().exists() || QFileInfo(m_path).isDir()) {
        stop(kAbFailPrefix + QStringLiteral("抄録ファイルを作成できません：") + m_path);
        return;
    }
    // The server choice for the next run; without a settings file a new one holds its line alone.
    // A choice the file does not take is this run's only, as ever unsaid; the event log records it.
    if (!shared::settings::saved(shared::settings::rewriteLine(st.ProgramFolder, kAbSettingsKey, flags, true)))
        m_s.io.log.write({{QStringLiteral("settings-not-saved"), kAbSettingsKey + flags}});

    const auto numbers = ParsePatentNumber(in.numberText);
    // With no numbers, the window ends with no message and no file.
    if (numbers.empty()) {
        stop({});
        return;
    }
    const int n = int(numbers.size());
    int eraCode = 0;
    bool espacenetNote = false;
    QString logoff;
    bool firstPage = true;
    QStringList notFetched;
    for (int i = 1; i <= n; ++i) {
        const auto& item = numbers[size_t(i - 1)];
        if (m_progress) m_progress(QStringLiteral("抄録作成中 %1/%2").arg(i).arg(n));
        const auto parts = SplitPatentNumber(item);
        if (!parts.ok()) {
            stop(kAbFailPrefix + parts.error);
            return;
        }
        // Only hyphenated numbers set eraCode. The three text comparisons run in order, a later
        // match replacing an earlier one, and the value carries over to following numbers for
        // BuildOutsideLinks.
        if (parts.NumberPart.contains(QLatin1Char('-'))) {
            const QString& Y = parts.YearText;
            if (Y >= QLatin1String("2000")) eraCode = 5;
            if (Y > QLatin1String("40")) eraCode = 3;
            if (Y < QLatin1String("40")) eraCode = 4;
        }
        const auto key = ChooseDocumentKey(item.Designation, parts);
        if (!key.error.isEmpty()) {
            stop(key.error);
            return;
        }
        QString block;
        QString page;
        const QString numberText = item.Designation;
        // An uncovered number is never requested and comes back as Skipped. That leads to the
        // outside-links branch below, not to the not-fetched note.
        const Fetch fetched = key.covered ? fetchPage(m_fetchAddress + QStringLiteral("pat_www/document?") +
                                                          shared::urlPart(key.key) + QStringLiteral("/sel.htm-S0001/"),
                                                      numberText, page)
                                          : Fetch::Skipped;
        // Stopping lists this number as not fetched and the ones after it as not reached, and
        // m_content is never written.
        if (fetched == Fetch::Stopped) {
            notFetched << numberText;
            QStringList notReached;
            for (int j = i + 1; j <= n; ++j) notReached << numbers[size_t(j - 1)].Designation;
            if (m_progress) m_progress(QString());
            stop(AbEndMessage(notFetched, notReached, false));
            return;
        }
        // A covered number that the user chose to skip stays in the file as a one-line note.
        if (key.covered && fetched == Fetch::Skipped) {
            notFetched << numberText;
            block = QStringLiteral("<BR>") + numberText + kAbNotFetchedNote + QStringLiteral("<BR><HR>");
        } else if (fetched == Fetch::Document) {
            // Only the first fetched page hands its first script block to the file head.
            // "</SCRIPT>" is 9 characters, so e + 9 - s takes the block through its closing tag.
            if (firstPage) {
                firstPage = false;
                const int s = instr(page, QStringLiteral("<SCRIPT"));
                const int e = s ? instr(page, QStringLiteral("</SCRIPT>"), s) : 0;
                // Without a script block nothing is written: an empty line here would stand
                // as a second one after the block before.
                if (s && e) m_content += mid(page, s, e + 9 - s) + kCrLf;
                logoff = QStringLiteral("<A HREF=\"") + m_fetchAddress +
                         QStringLiteral("pat_www/logoff\"><font size=2>Morvelのログオフ・終了</font></A>");
            }
            auto& printer = m_s.io.printer;
            // The status goes in only when the run asked for it; widths are measured in the
            // printer's current font.
            block = RewriteDocumentPage(page, {i, n, root, logoff, in.includeStatus ? item.Status : QString(),
                                               [&printer](const QString& t) { return printer.textWidth(t); }});
        } else {
            OutsideLinkInput li{item.Designation,
                                parts.YearText,
                                key.serial6.isEmpty() ? parts.Serial : key.serial6,
                                key.code,
                                i,
                                n,
                                st.PatentWebCgiServer};
            const auto links = BuildOutsideLinks(li, eraCode);
            // A refusal from BuildOutsideLinks stops the whole run without writing a file.
            if (links.refused) {
                stop(kAbNotUsable);
                return;
            }
            // The session keeps the number text from the latest outside-link block.
            st.PatentNumberText = links.patentNumberText;
            espacenetNote = espacenetNote || links.espacenetNote;
            block = links.fragment;
        }
        block = uniformLineEnds(block);
        // A page whose body starts on a new line would add an empty line to the one before it.
        qsizetype lead = 0;
        while (block.mid(lead, 2) == kCrLf) lead += 2;
        block.remove(0, lead);
        if (!block.endsWith(kCrLf)) block += kCrLf;
        m_content += block + kCrLf; // one empty line after each block
    }
    // The Espacenet note is added once, after all blocks, when any block asked for it.
    if (espacenetNote) m_content += kEspacenetNote + kCrLf + kCrLf;
    m_content += QStringLiteral("</BODY></HTML>") + kCrLf;
    if (!writeFile()) {
        stop(kAbFailPrefix + QStringLiteral("抄録ファイルを作成できません：") + m_path);
        return;
    }
    // Missed numbers are reported after the write, whether or not the file is then opened.
    if (!notFetched.isEmpty()) {
        if (m_progress) m_progress(QString());
        m_s.io.dialogs.inform(AbEndMessage(notFetched, {}, true), st.ProductTitle, platform::Icon::Exclamation);
    }
    // Opening the file ends the window without the completion message.
    if (in.openAfter) {
        LaunchWebBrowser(m_s, m_path);
        m_s.io.programEnd.end(kAbWindow);
        return;
    }
    if (m_progress) m_progress(QString());
    if (notFetched.isEmpty()) m_s.io.dialogs.inform(kAbDoneMessage, st.ProductTitle);
    m_s.io.programEnd.end(kAbWindow);
}

} // namespace tovrin::searchweb
