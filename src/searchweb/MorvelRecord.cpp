#include "searchweb/MorvelRecord.h"

#include "jobrunner/Bibliography.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "shared/HtmlTag.h"
#include "shared/SavedPage.h"
#include "shared/HtmlText.h"
#include "shared/TextPos.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <array>

namespace tovrin::searchweb {

using shared::instr;
using shared::left;
using shared::mid;

namespace {
const QString kRecordStart = QStringLiteral(">前の抄録");
const QString kRecordEnd = QStringLiteral("<HR>");
const QString kBr = QStringLiteral("<BR>");
const QString kOffline = QStringLiteral("*OFFLINE");

// The position of an HTML mark ("<HR>", "<BR>", "<B>"…) written in upper or lower case, as
// pages saved by today's browsers write them.
int instrTag(const QString& text, const QString& mark, int from = 1)
{
    if (from < 1) from = 1;
    if (from > text.size() + 1) return 0;
    return int(text.indexOf(mark, from - 1, Qt::CaseInsensitive)) + 1;
}

// How many "<BR>" marks stand before the position `at` (from 1).
int brCountBefore(const QString& text, int at)
{
    int n = 0;
    for (int p = instrTag(text, kBr); p && p < at; p = instrTag(text, kBr, p + 1)) ++n;
    return n;
}

// Where the "<BR>" mark that has `n` such marks before it stands (from 1); 0 when there is none.
int nthBr(const QString& text, int n)
{
    int p = instrTag(text, kBr);
    for (; p && n > 0; --n) p = instrTag(text, kBr, p + 1);
    return p;
}

} // namespace

QString ChosenServer(const MorvelScanSettings& st)
{
    return st.ServerChoice == 2 ? st.ServerAddress2 : st.ServerAddress;
}
QString ChosenServer(const shared::SharedState& s) { return ChosenServer(MorvelScanSettings::from(s, false)); }

QString FetchAddress(const QString& serverAddress)
{
    QString a = serverAddress;
    while (a.startsWith(QLatin1Char(' '))) a.remove(0, 1);
    if (!a.startsWith(QStringLiteral("http://"))) a.prepend(QStringLiteral("http://"));
    if (!a.endsWith(QLatin1Char('/'))) a += QLatin1Char('/');
    return a;
}

PictureAddress ResolvePictureAddress(const QString& value, const QString& pageFile, const QString& server,
                                     const QString& baseHref)
{
    const QString v = shared::browserAddress(value);
    if (v.isEmpty()) return {};
    const bool noServer = server.trimmed().isEmpty();
    // A <base href> serves what is no file of the page's folders, and only when it is the server.
    const bool base = !noServer && !baseHref.isEmpty() && LeadsToServer(baseHref, server);
    QString url;
    if (v.startsWith(QStringLiteral("//"))) {
        url = QStringLiteral("http:") + v;
    } else if (v.startsWith(QLatin1Char('/'))) {
        // A path of the server the page came from.
        url = FetchAddress(server);
        url.chop(1);
        url += v;
    } else if (shared::isPageRelative(v) || v.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const auto file = shared::pageFileAddress(v, pageFile);
        const bool relative = shared::isPageRelative(v);
        if (file.kind == shared::PageFileAddress::InPage && (!base || !relative || QFileInfo(file.path).isFile()))
            return {DrawingSource::PageFile, file.path};
        if (!base || !relative) return {DrawingSource::OutsidePage, {}};
        url = QUrl(baseHref.startsWith(QStringLiteral("//")) ? QStringLiteral("http:") + baseHref : baseHref)
                  .resolved(QUrl(v))
                  .toString();
    } else {
        const QString scheme = v.left(v.indexOf(QLatin1Char(':'))).toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {DrawingSource::Elsewhere, {}};
        url = v;
    }
    if (noServer) return {DrawingSource::NoServer, {}};
    if (!LeadsToServer(url, server)) return {DrawingSource::Elsewhere, {}};
    return {DrawingSource::Server, url};
}

QString PageBaseHref(QStringView text)
{
    qsizetype pos = 0;
    while (const auto line = platform::cp932::nextLine(text, pos))
        for (qsizetype a = shared::findStartTag(*line, u"base"); a >= 0;
             a = shared::findStartTag(*line, u"base", a + 5))
            if (auto href = shared::tagAttribute(*line, a, u"href"))
                return shared::browserAddress(shared::attributeText(*href));
    return {};
}

std::optional<QString> PictureSource(const QString& text)
{
    for (qsizetype a = shared::findStartTag(text, u"img"); a >= 0; a = shared::findStartTag(text, u"img", a + 4))
        if (auto source = shared::tagAttribute(text, a, u"src")) return shared::attributeText(*source);
    return std::nullopt;
}

bool LeadsToServer(const QString& address, const QString& server)
{
    const QUrl target(address.startsWith(QStringLiteral("//")) ? QStringLiteral("http:") + address : address);
    const QUrl chosen(FetchAddress(server));
    const QString scheme = target.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !target.host().isEmpty() &&
           target.host().compare(chosen.host(), Qt::CaseInsensitive) == 0 && target.port(80) == chosen.port(80);
}

MorvelScanSettings MorvelScanSettings::from(const shared::SharedState& s, bool fullPrinter)
{
    return {s.ServerChoice, s.ServerAddress, s.ServerAddress2, s.FigureSize,
            s.SourceFolder, s.InputFileName, fullPrinter};
}

QString StripTags(const QString& input)
{
    // In one pass, what removing the first tag until none is left gives: a ">" before the first
    // "<" drops everything up to it, what was kept too; a "<" without a ">" after it ends the
    // removal, as does a text without "<".
    QString kept;
    qsizetype i = 0;
    for (;;) {
        const qsizetype a = input.indexOf(QLatin1Char('<'), i);
        const qsizetype b = input.indexOf(QLatin1Char('>'), i);
        if (a >= 0 && b >= 0 && b < a) {
            kept.clear();
        } else if (a >= 0 && b > a) {
            kept += QStringView(input).sliced(i, a - i);
        } else {
            kept += QStringView(input).sliced(i);
            return kept;
        }
        i = b + 1;
    }
}

namespace {
const QString kFullTextLink = QStringLiteral(">全文</");
} // namespace

int CountMorvelRecords(const platform::PageLines& page, std::optional<QString>* lastLine)
{
    const QString text = page.text();
    qsizetype pos = 0;
    int count = 0;
    std::optional<QStringView> last;
    for (std::optional<QStringView> line; (line = platform::cp932::nextLine(text, pos)); last = line)
        count += int(line->count(kFullTextLink));
    if (lastLine && last) *lastLine = last->toString();
    return count;
}

bool AnyDrawingNeedsServer(const platform::PageLines& page, const MorvelScanSettings& settings,
                           const std::function<void()>& onLine)
{
    if (!ChosenServer(settings).trimmed().isEmpty()) return false;
    MorvelRecordScanner scanner(settings, onLine);
    scanner.setLines(page);
    while (const auto r = scanner.next())
        if (r->Drawing == DrawingSource::NoServer) return true;
    return false;
}

MorvelRecord CutMorvelRecord(const QString& recordText, const MorvelScanSettings& st, QString& kindWord)
{
    MorvelRecord r;
    QString rec = recordText;
    rec.replace(QLatin1Char('\n'), QLatin1Char(' '));
    rec.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The record as the page holds it, for the list's note line.
    const QString held = rec;
    // A browser saving the page writes the server's bare ">" of the designation (">特開…") as
    // "&gt;": read as the server wrote it.
    rec.replace(QStringLiteral("&gt;"), QStringLiteral(">"));

    // Drawing reference: the first picture's address, without its quotes, up to its ".gif",
    // built as a browser builds it and then checked as a whole.
    const std::optional<QString> source = PictureSource(rec);
    const int g = source ? instr(*source, QStringLiteral(".gif")) : 0;
    if (g) {
        const QString server = ChosenServer(st);
        const PictureAddress at = ResolvePictureAddress(left(*source, g + 3), st.PageFile, server, st.BaseHref);
        r.Drawing = at.source;
        if (at.source == DrawingSource::PageFile) r.DrawingFile = at.address;
        if (at.source == DrawingSource::Server) {
            QString url = at.address;
            if (st.FigureSize != QLatin1String("1")) {
                const int u = instr(url, QStringLiteral("Img.gif"));
                if (u) url = left(url, u - 1) + QStringLiteral("Img_L.gif");
                // "image?" asks for the small drawing; an address that asks "imageget?" already stays.
                const int v = instr(url, QStringLiteral("image?"));
                if (v) url = left(url, v) + QStringLiteral("mageget?") + mid(url, v + 6);
            }
            if (!url.endsWith(kOffline)) url += kOffline;
            const int w = instr(url, QStringLiteral("?"));
            const int x = w ? instr(url, QStringLiteral("/"), w) : 0;
            const QString key = w && x ? mid(url, w + 1, x - w - 1) : QString();
            // The address as it will be asked must still lead to the server; a key names a file
            // in the source folder, nothing that leaves it. Without a key there is no drawing.
            if (!LeadsToServer(url, server)) {
                r.Drawing = DrawingSource::Elsewhere;
            } else if (!key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')) &&
                       key != QLatin1String("..") && key != QLatin1String(".")) {
                r.DrawingUrl = url;
                r.DrawingKey = key;
                r.DrawingFile =
                    platform::joinPath(st.SourceFolder, st.fullPrinter ? key : key + QStringLiteral(".gif"));
            } else {
                r.Drawing = DrawingSource::None;
            }
        }
    }

    // Kind designation, from the tenth character. Every mark holds ">" and the letter after it:
    // where each such pair first stands from there is found in one pass, and a mark is looked
    // for from that place, not at all when its pair never stands, which finds what a search of
    // the whole record finds.
    static const QString pairLetters = QStringLiteral("特実再登第Ww");
    std::array<int, 8> firstPair{}; // 1-based, 0 for none, by the letter's place in pairLetters
    for (qsizetype i = 9; i + 1 < rec.size(); ++i) {
        if (rec[i] != QLatin1Char('>')) continue;
        const qsizetype letter = pairLetters.indexOf(rec[i + 1]);
        if (letter >= 0 && !firstPair[size_t(letter)]) firstPair[size_t(letter)] = int(i) + 1;
    }
    const auto pairAt = [&](QChar letter) { return firstPair[size_t(pairLetters.indexOf(letter))]; };
    const auto findMark = [&](const QString& m) {
        const int from = pairAt(m[1]);
        return from ? instr(rec, m, from) : 0;
    };
    int k = 0;
    const QString plain[] = {QStringLiteral(">特開"),     QStringLiteral(">実開"), QStringLiteral(">特許"),
                             QStringLiteral(">実用新案"), QStringLiteral(">特表"), QStringLiteral(">再特表"),
                             QStringLiteral(">実表")};
    for (const auto& m : plain)
        if (!k) k = findMark(m);
    const bool wo = pairAt(QLatin1Char('W')) || pairAt(QLatin1Char('w'));
    if (!k && wo && (k = instrTag(rec, QStringLiteral("NOBR>WO"), 10))) k += 4;
    if (!k && pairAt(QLatin1Char('W')) && (k = instr(rec, QStringLiteral("all\">WO"), 10))) k += 4;
    const QString later[] = {QStringLiteral(">再実表"), QStringLiteral(">登録実用新案"), QStringLiteral(">特公"),
                             QStringLiteral(">実公")};
    for (const auto& m : later)
        if (!k) k = findMark(m);
    if (!k) {
        const int w = findMark(QStringLiteral(">第"));
        const int h = w ? instr(rec, QStringLiteral("号"), w) : 0;
        if (w && h && h - w <= 15) {
            if (rec.contains(QStringLiteral("特許"))) kindWord = QStringLiteral("特許");
            else if (rec.contains(QStringLiteral("実用新案"))) kindWord = QStringLiteral("実用新案");
            else if (rec.contains(QStringLiteral("特願"))) kindWord = QStringLiteral("特許");
            else if (rec.contains(QStringLiteral("実願"))) kindWord = QStringLiteral("実用新案");
            rec = left(rec, w) + kindWord + mid(rec, w + 1);
            k = w;
        }
    }
    if (st.fullPrinter)
        r.RegisteredFlag =
            (rec.contains(QStringLiteral("特許第")) || rec.contains(QStringLiteral("実用新案第"))) ? 1 : 0;
    r.RecordText = rec;

    // Head lines; a record without a designation has none.
    const int b1 = k ? instrTag(rec, kBr, k) : 0;
    if (b1) {
        QString line = platform::collapseBlanks(StripTags(mid(rec, k + 1, b1 - k - 1)));
        const int cl = instr(line, QStringLiteral("クレーム"));
        if (cl) line = left(line, cl - 1) + QStringLiteral("項") + mid(line, cl + 4);
        const int pg = instr(line, QStringLiteral("頁"));
        if (pg) {
            int bi = 0;
            for (int j = pg; j >= 1; --j)
                if (line.at(j - 1) == QLatin1Char(' ')) {
                    bi = j;
                    break;
                }
            const int kk = instr(line, QStringLiteral("項"));
            if (bi && kk) {
                int bj = 0;
                for (int j = kk; j >= 1; --j)
                    if (line.at(j - 1) == QLatin1Char(' ')) {
                        bj = j;
                        break;
                    }
                if (bj)
                    line = left(line, bi - 1) + mid(line, kk + 1) + mid(line, bj, kk - bj + 1) + QStringLiteral(" (") +
                           mid(line, bi + 1, pg - bi) + QStringLiteral(")");
            }
        }
        const int s = instr(line, QStringLiteral(" "));
        if (s) {
            r.NumberText = shared::decodeCharacterReferences(left(line, s - 1));
            r.CountsText = shared::decodeCharacterReferences(mid(line, s + 1));
        } else {
            r.NumberText = shared::decodeCharacterReferences(line);
        }

        // A line between two "<BR>" marks, without the blanks a line end before it left (a
        // browser shows none at a line's start).
        const auto lineBetween = [&rec](int from, int to, const QString& text = {}) {
            QString line = mid(text.isNull() ? rec : text, from, to - from);
            qsizetype lead = 0;
            while (lead < line.size() && line.at(lead) == QLatin1Char(' ')) ++lead;
            return line.mid(lead);
        };
        const int b2 = instrTag(rec, kBr, b1 + 4);
        if (b2) {
            const QString second = lineBetween(b1 + 4, b2);
            const int lt = instr(second, QStringLiteral("＜"));
            // Each line's text as a browser shows it; the title stays mark-up (StripTitleTags).
            if (lt) {
                r.ApplicantNote = shared::fragmentText(mid(second, lt));
                r.ApplicantLine = jobrunner::DropCompanyWord(shared::fragmentText(left(second, lt - 2)));
            } else {
                r.ApplicantLine = jobrunner::DropCompanyWord(shared::fragmentText(second));
            }
            const int b3 = instrTag(rec, kBr, b2 + 4);
            if (b3) {
                r.ThirdLine = platform::collapseBlanks(shared::fragmentText(lineBetween(b2 + 4, b3)));
                const int b4 = instrTag(rec, kBr, b3 + 4);
                if (b4) {
                    r.TitleLine = lineBetween(b3 + 4, b4);
                    int titleFrom = b3, titleTo = b4;
                    if (!r.TitleLine.startsWith(QStringLiteral("<B>"), Qt::CaseInsensitive)) {
                        r.ExtraLine = shared::fragmentText(r.TitleLine);
                        const int b5 = instrTag(rec, kBr, b4 + 4);
                        r.TitleLine = b5 ? lineBetween(b4 + 4, b5) : QString();
                        titleFrom = b4, titleTo = b5;
                    }
                    // The same line of the record as held, found by the count of "<BR>" marks
                    // before it: the kind word adds none, nor does "&gt;" read as ">" but of a
                    // "<BR&gt;" the page held.
                    if (titleTo) {
                        const int n = brCountBefore(rec, titleFrom);
                        const int from = nthBr(held, n);
                        const int to = from ? instrTag(held, kBr, from + 4) : 0;
                        if (to) r.TitleLineAsHeld = lineBetween(from + 4, to, held);
                    }
                }
            }
        }
    }

    // Abstract.
    const int a = instr(rec, QStringLiteral("【"));
    if (a) {
        int e = instrTag(rec, QStringLiteral("<BR><BR"), a + 2);
        if (!e) e = instrTag(rec, kRecordEnd, a + 2);
        if (e) r.AbstractText = mid(rec, a, e - a);
    }
    return r;
}

MorvelRecordScanner::MorvelRecordScanner(MorvelScanSettings settings, std::function<void()> onLine,
                                         std::function<void(int)> onRecord)
    : m_settings(std::move(settings)), m_onLine(std::move(onLine)), m_onRecord(std::move(onRecord))
{
}

void MorvelRecordScanner::setLines(const platform::PageLines& page)
{
    m_text = page.text();
    m_pos = 0;
    m_settings.BaseHref = PageBaseHref(m_text);
}

// Each search goes on from where the last one over the same pending text stopped (less a mark's
// length, for a mark that a new line completes): a record of many lines is searched once.
int MorvelRecordScanner::recordStart()
{
    const int p = instr(m_pending, kRecordStart, std::max(1, m_startSearched - int(kRecordStart.size()) + 2));
    m_startSearched = p ? p - 1 : int(m_pending.size());
    return p;
}

int MorvelRecordScanner::recordEnd(int start)
{
    const int q = instrTag(m_pending, kRecordEnd, std::max(start + 10, m_endSearched - int(kRecordEnd.size()) + 2));
    m_endSearched = q ? q - 1 : int(m_pending.size());
    return q;
}

bool MorvelRecordScanner::more()
{
    if (m_atLast) return false;
    while (!recordStart())
        if (!appendLine()) return false;
    return true;
}

std::optional<MorvelRecord> MorvelRecordScanner::next()
{
    if (m_atLast) return std::nullopt;
    while (true) {
        const int p = recordStart();
        if (p) {
            const int q = recordEnd(p);
            QString recordText;
            if (q) {
                recordText = mid(m_pending, p, q - p);
                m_pending = mid(m_pending, q + 20);
                m_startSearched = m_endSearched = 0;
            } else if (m_exhausted) {
                m_atLast = true;
                recordText = mid(m_pending, p);
                m_pending.clear(); // taken once: the caller ends after it
                m_startSearched = m_endSearched = 0;
            }
            if (q || m_exhausted) {
                ++m_recordNo;
                if (m_onRecord) m_onRecord(m_recordNo);
                MorvelRecord r = CutMorvelRecord(recordText, m_settings, m_kindWord);
                r.RecordNo = m_recordNo;
                return r;
            }
        } else if (m_exhausted) {
            m_atLast = true;
            return std::nullopt;
        }
        if (!appendLine()) m_exhausted = true;
    }
}

bool MorvelRecordScanner::appendLine()
{
    const auto line = platform::cp932::nextLine(m_text, m_pos);
    if (!line) return false;
    // A line end inside a record's text stands for one blank, whatever form it had.
    m_pending += *line;
    m_pending += QLatin1Char('\n');
    if (m_onLine) m_onLine();
    return true;
}

} // namespace tovrin::searchweb
