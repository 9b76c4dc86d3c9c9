#include "searchweb/MorvelRecord.h"

#include "jobrunner/Bibliography.h"
#include "platform/FileRead.h"
#include "shared/HtmlTag.h"
#include "shared/TextPos.h"
#include "searchweb/AbstractsFromNumbers.h"

#include <QUrl>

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
} // namespace

std::optional<QString> PictureSource(const QString& text)
{
    for (qsizetype a = shared::findStartTag(text, u"img"); a >= 0; a = shared::findStartTag(text, u"img", a + 4))
        if (auto source = shared::tagAttribute(text, a, u"src")) return source;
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
    return {s.ServerChoice, s.ServerAddress, s.ServerAddress2, s.FigureSize, s.SourceFolder, fullPrinter};
}

QString StripTags(const QString& input)
{
    QString text = input;
    while (true) {
        const int a = instr(text, QStringLiteral("<"));
        const int b = instr(text, QStringLiteral(">"));
        if (a >= 1 && b == 0) return text;
        if (b >= 1 && b < a) text = mid(text, b + 1);
        else if (a >= 1 && b > a) text = left(text, a - 1) + mid(text, b + 1);
        else return text;
    }
}

QString ReduceBlanks(QString text)
{
    while (text.contains(QStringLiteral("  "))) text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

int CountMorvelRecords(const QStringList& lines)
{
    int count = 0;
    for (const QString& line : lines) count += int(line.count(QStringLiteral(">全文</")));
    return count;
}

QStringList SplitPageLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) lines << current;
    return lines;
}

MorvelRecord CutMorvelRecord(const QString& recordText, const MorvelScanSettings& st, QString& kindWord)
{
    MorvelRecord r;
    QString rec = recordText;
    rec.replace(QLatin1Char('\n'), QLatin1Char(' '));
    rec.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A browser saving the page writes the server's bare ">" of the designation (">特開…") as
    // "&gt;": read as the server wrote it.
    rec.replace(QStringLiteral("&gt;"), QStringLiteral(">"));

    // Drawing reference: the first picture's address, without its quotes.
    const std::optional<QString> source = PictureSource(rec);
    const int g = source ? instr(*source, QStringLiteral(".gif")) : 0;
    if (g) {
        QString url = left(*source, g + 3);
        const int u = instr(url, QStringLiteral("Img.gif"));
        const QString server = st.ServerChoice == 2 ? st.ServerAddress2 : st.ServerAddress;
        if (st.FigureSize != QLatin1String("1")) {
            if (u) url = left(url, u - 1) + QStringLiteral("Img_L.gif");
            // "image?" asks for the small drawing; an address that asks "imageget?" already stays.
            const int v = instr(url, QStringLiteral("image?"));
            if (v) url = left(url, v) + QStringLiteral("mageget?") + mid(url, v + 6);
        }
        // An address of its own must lead to the chosen server; any other is not asked for.
        const bool absolute = url.contains(QStringLiteral("://")) || url.startsWith(QStringLiteral("//"));
        if (absolute && !LeadsToServer(url, server)) {
            r.DrawingRefused = true;
        } else {
            if (!absolute) url = QStringLiteral("http://") + server + url;
            if (!url.endsWith(kOffline)) url += kOffline;
            const int w = instr(url, QStringLiteral("?"));
            const int x = w ? instr(url, QStringLiteral("/"), w) : 0;
            // An address without a key between "?" and "/" gives no drawing.
            if (w && x && x - w - 1 > 0) {
                const QString key = mid(url, w + 1, x - w - 1);
                // The key names a file in the source folder: nothing that leaves it.
                if (!key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')) && key != QLatin1String("..")
                    && key != QLatin1String(".")) {
                    r.DrawingUrl = url;
                    r.DrawingKey = key;
                    r.DrawingFile = platform::joinPath(st.SourceFolder, st.fullPrinter ? key : key + QStringLiteral(".gif"));
                }
            }
        }
    }

    // Kind designation, from the tenth character.
    int k = 0;
    const QString plain[] = {QStringLiteral(">特開"), QStringLiteral(">実開"), QStringLiteral(">特許"),
                             QStringLiteral(">実用新案"), QStringLiteral(">特表"), QStringLiteral(">再特表"),
                             QStringLiteral(">実表")};
    for (const auto& m : plain)
        if (!k) k = instr(rec, m, 10);
    if (!k && (k = instrTag(rec, QStringLiteral("NOBR>WO"), 10))) k += 4;
    if (!k && (k = instr(rec, QStringLiteral("all\">WO"), 10))) k += 4;
    const QString later[] = {QStringLiteral(">再実表"), QStringLiteral(">登録実用新案"), QStringLiteral(">特公"),
                             QStringLiteral(">実公")};
    for (const auto& m : later)
        if (!k) k = instr(rec, m, 10);
    if (!k) {
        const int w = instr(rec, QStringLiteral(">第"), 10);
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
        r.RegisteredFlag = (rec.contains(QStringLiteral("特許第")) || rec.contains(QStringLiteral("実用新案第"))) ? 1 : 0;
    r.RecordText = rec;

    // Head lines; a record without a designation has none.
    const int b1 = k ? instrTag(rec, kBr, k) : 0;
    if (b1) {
        QString line = ReduceBlanks(StripTags(mid(rec, k + 1, b1 - k - 1)));
        const int cl = instr(line, QStringLiteral("クレーム"));
        if (cl) line = left(line, cl - 1) + QStringLiteral("項") + mid(line, cl + 4);
        const int pg = instr(line, QStringLiteral("頁"));
        if (pg) {
            int bi = 0;
            for (int j = pg; j >= 1; --j)
                if (line.at(j - 1) == QLatin1Char(' ')) { bi = j; break; }
            const int kk = instr(line, QStringLiteral("項"));
            if (bi && kk) {
                int bj = 0;
                for (int j = kk; j >= 1; --j)
                    if (line.at(j - 1) == QLatin1Char(' ')) { bj = j; break; }
                if (bj)
                    line = left(line, bi - 1) + mid(line, kk + 1) + mid(line, bj, kk - bj + 1) + QStringLiteral(" (")
                           + mid(line, bi + 1, pg - bi) + QStringLiteral(")");
            }
        }
        const int s = instr(line, QStringLiteral(" "));
        if (s) {
            r.NumberText = left(line, s - 1);
            r.CountsText = mid(line, s + 1);
        } else {
            r.NumberText = line;
        }

        const int b2 = instrTag(rec, kBr, b1 + 4);
        if (b2) {
            const QString second = mid(rec, b1 + 4, b2 - b1 - 4);
            const int lt = instr(second, QStringLiteral("＜"));
            if (lt) {
                r.ApplicantNote = mid(second, lt);
                r.ApplicantLine = jobrunner::DropCompanyWord(left(second, lt - 2));
            } else {
                r.ApplicantLine = jobrunner::DropCompanyWord(second);
            }
            const int b3 = instrTag(rec, kBr, b2 + 4);
            if (b3) {
                r.ThirdLine = ReduceBlanks(mid(rec, b2 + 4, b3 - b2 - 4));
                const int b4 = instrTag(rec, kBr, b3 + 4);
                if (b4) {
                    r.TitleLine = mid(rec, b3 + 4, b4 - b3 - 4);
                    if (!r.TitleLine.startsWith(QStringLiteral("<B>"), Qt::CaseInsensitive)) {
                        r.ExtraLine = r.TitleLine;
                        const int b5 = instrTag(rec, kBr, b4 + 4);
                        r.TitleLine = b5 ? mid(rec, b4 + 4, b5 - b4 - 4) : QString();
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

void MorvelRecordScanner::setLines(QStringList lines)
{
    m_lines = std::move(lines);
    m_nextLine = 0;
}

bool MorvelRecordScanner::more()
{
    if (m_atLast) return false;
    while (!instr(m_pending, kRecordStart)) {
        if (m_nextLine >= m_lines.size()) return false;
        m_pending += m_lines.at(m_nextLine++);
        if (m_onLine) m_onLine();
    }
    return true;
}

std::optional<MorvelRecord> MorvelRecordScanner::next()
{
    if (m_atLast) return std::nullopt;
    while (true) {
        const int p = instr(m_pending, kRecordStart);
        if (p) {
            const int q = instrTag(m_pending, kRecordEnd, p + 10);
            QString recordText;
            if (q) {
                recordText = mid(m_pending, p, q - p);
                m_pending = mid(m_pending, q + 20);
            } else if (m_exhausted) {
                m_atLast = true;
                recordText = mid(m_pending, p);
                m_pending.clear(); // taken once: the caller ends after it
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
        if (m_nextLine >= m_lines.size()) {
            m_exhausted = true;
            continue;
        }
        m_pending += m_lines.at(m_nextLine++);
        if (m_onLine) m_onLine();
    }
}

} // namespace tovrin::searchweb
