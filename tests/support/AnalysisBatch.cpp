/*
 * Builds fictional patent document folders for tests, the same for the same count and seed because
 * every choice comes from a SplitMix stream in a fixed order of draws. writeKeywordPages uses a
 * PageWriter, which holds a vocabulary ranked by FallingPick, to render each page's lines;
 * encodeLines turns them into bytes for sel.htm. writeStatisticsFolders draws from a Names pool of
 * shuffled inventors and IPC symbols and hands each document to DocFolderBuilder. Both functions
 * share one Random across all documents, so adding, removing or reordering any draw shifts every
 * later value and changes all the outputs that follow.
 */
#include "AnalysisBatch.h"

#include "DocFolderBuilder.h"
#include "SplitMix.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tovrin::test {

namespace {

QString U(const char16_t* s) { return QString::fromUtf16(s); }

using Random = SplitMix;

// Items ranked k = 0, 1, … drawn with weights 1/(k+3), as words and names fall in real texts.
class FallingPick {
public:
    // Stores running sums of 1/(k+3); for n = 3 they are 0.333, 0.583 and 0.783. The pick reads
    // back(), so n is expected to be at least one; callers pass max(1, …) or a pool size.
    explicit FallingPick(int n)
    {
        double sum = 0;
        m_cumulative.reserve(size_t(n));
        for (int k = 0; k < n; ++k) m_cumulative.push_back(sum += 1.0 / (k + 3));
    }
    int operator()(Random& r) const
    {
        // Scales the unit draw to the total weight, then upper_bound finds the first rank whose
        // running sum exceeds it: with the sums above, a draw scaled to 0.5 gives rank 1.
        const double u = r.unit() * m_cumulative.back();
        return int(std::upper_bound(m_cumulative.begin(), m_cumulative.end(), u) - m_cumulative.begin());
    }

private:
    std::vector<double> m_cumulative;
};

QString wide(qint64 n, int width = 0) { return test::fullWidthNumber(n, width); }

// First-level kanji (Shift-JIS 889F to 9872), without those the word cutter treats apart (the
// markers 的, 用, 型 and the trimmed 及, 又, 若, 等, 後, 中, 毎, 該, 各).
const QString& kanji()
{
    // Built once, on the first call, and kept for the rest of the process.
    static const QString all = [] {
        const QString skip = U(u"的用型及又若等後中毎該各");
        QString out;
        // Walks every lead and trail byte in the range; 0x7F is never a Shift-JIS trail byte, and
        // pairs outside 889F to 9872 are dropped at the edges of the range.
        for (int lead = 0x88; lead <= 0x98; ++lead)
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const int code = lead * 256 + trail;
                if (trail == 0x7F || code < 0x889F || code > 0x9872) continue;
                const char bytes[2] = {char(lead), char(trail)};
                const QString c = platform::cp932::decode(QByteArray(bytes, 2));
                // A pair whose decoding is not exactly one character is left out, as are the
                // middle dot and the skip list.
                if (c.size() == 1 && c != U(u"・") && !skip.contains(c)) out += c;
            }
        return out;
    }();
    return all;
}

const QString kKatakana =
    U(u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
      u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポァィゥェォャュョッ");
const QString kLetters = U(u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ");

// Each character is chosen by below(size), so `from` must not be empty.
QString drawn(Random& r, const QString& from, int length)
{
    QString s;
    for (int i = 0; i < length; ++i) s += from[r.below(int(from.size()))];
    return s;
}

// `n` distinct words: kanji compounds, katakana words and full-width letter abbreviations.
std::vector<QString> vocabulary(int n, quint64 seed)
{
    Random r(seed);
    QSet<QString> seen;
    std::vector<QString> words;
    while (int(words.size()) < n) {
        // Sixty in a hundred words are kanji, thirty-two katakana and eight letter abbreviations.
        const int kind = r.below(100);
        QString w;
        if (kind < 60) {
            // Length is 2 plus one for half of the draws and one more for three in ten, so 2 to 4
            // kanji.
            w = drawn(r, kanji(), 2 + (r.below(10) >= 5) + (r.below(10) >= 7));
        } else if (kind < 92) {
            // The first character comes from the leading 46 of the list, so a word never starts
            // with a small kana such as ッ; two to five more follow.
            w = drawn(r, kKatakana.left(46), 1) + drawn(r, kKatakana, 2 + r.below(4));
            // One in six gets a long-vowel mark at an index from 1 to size-1, so it is never the
            // first or the last character.
            if (r.below(6) == 0) w.insert(1 + r.below(int(w.size()) - 1), QChar(u'ー'));
        } else {
            w = drawn(r, kLetters, 2 + r.below(3));
        }
        // A repeated word is drawn again, so the loop runs until n distinct words exist.
        if (!seen.contains(w)) {
            seen.insert(w);
            words.push_back(w);
        }
    }
    return words;
}

// の appears twice, which doubles its chance among the particles.
const char16_t* const kParticles[] = {u"の",   u"の",   u"を",     u"は",     u"が", u"と",       u"に",   u"で",
                                      u"する", u"して", u"された", u"による", u"、", u"であり、", u"から", u"への"};
const char16_t* const kGrammar[] = {u"本発明", u"前記", u"装置", u"方法", u"手段", u"請求項", u"特徴",
                                    u"所定",   u"場合", u"一方", u"記載", u"上記", u"当該"};
const char16_t* const kPlaces[] = {u"東西", u"南北",   u"山川",   u"青葉", u"白河", u"朝日丘",
                                   u"若松", u"港北",   u"緑ヶ原", u"星野", u"千歳", u"霧島台",
                                   u"大森", u"水無瀬", u"桜井",   u"北斗", u"常盤", u"月見野"};
const char16_t* const kTrades[] = {u"電機", u"工業", u"製作所", u"精機", u"化学", u"光学",
                                   u"印刷", u"通信", u"機械",   u"紙工", u"電子", u"技研"};

QString applicantName(Random& r) { return U(u"株式会社") + r.pick(kPlaces) + r.pick(kTrades); }

class PageWriter {
public:
    // The vocabulary's stream starts from the seed XORed with a constant, so it differs from the
    // page stream that uses the seed itself; m_pick has one rank per word, so every rank indexes
    // m_words.
    PageWriter(int vocabularySize, quint64 seed)
        : m_words(vocabulary(vocabularySize, seed ^ 0x5EED)), m_pick(vocabularySize)
    {
    }

    QString word(Random& r) const { return m_words[size_t(m_pick(r))]; }

    // One sentence of the abstract: words joined by particles, ended by "。".
    QString sentence(Random& r) const
    {
        QString s;
        // Five to twelve parts; one in twelve is a grammar word instead of a vocabulary word.
        const int parts = 5 + r.below(8);
        for (int i = 0; i < parts; ++i) {
            s += r.below(12) == 0 ? r.pick(kGrammar) : word(r);
            if (r.below(25) == 0) s += U(u"（") + wide(1 + r.below(99)) + U(u"）"); // a reference sign
            // Particles stand only between parts; the sentence ends with "。" instead.
            if (i + 1 < parts) s += r.pick(kParticles);
        }
        return s + U(u"。");
    }

    QStringList page(Random& r, const QString& id, const QString& prev, const QString& next) const
    {
        // Years before 2000 use the era number year-1988 (1993 gives ５) after 特開平; later years use
        // the western year. The serial is padded to six digits.
        const int year = 1993 + r.below(12);
        const QString number = (year < 2000 ? U(u"特開平") + wide(year - 1988) : U(u"特開") + wide(year)) + U(u"－") +
                               wide(r.below(400000), 6);
        const QString title = word(r) + U(u"の") + word(r);
        QStringList lines{
            QStringLiteral("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">"),
            U(u"<TITLE>") + number + U(u"</TITLE></HEAD>"),
            QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\">"),
            U(u"<A HREF=\"../") + prev + U(u"/sel.htm\">前の抄録</A> <A HREF=\"../") + next +
                U(u"/sel.htm\">次の抄録</A><BR>"),
            U(u"<NOBR>") + number + U(u"</NOBR>　<NOBR>文書番号 ") + id + U(u"</NOBR><BR>"),
            U(u"<NOBR>出願人：") + applicantName(r) + U(u"</NOBR><BR>"),
            QStringLiteral("<IMG SRC=\"./KeyImg.gif\" ALIGN=RIGHT><BR>"),
            U(u"<B>【発明の名称】") + title + U(u"</B><BR>"),
            U(u"<NOBR>（２１）特願平") + wide(year - 1990, 2) + U(u"－") + wide(r.below(400000), 6) + U(u"</NOBR><BR>"),
            U(u"【要約】<BR>"),
        };
        QString problem = U(u"【課題】");
        // Three or four sentences on the 課題 line, then seven to ten lines of 解決手段, a third of them
        // ending in "<BR>".
        for (int i = 0, n = 3 + r.below(2); i < n; ++i) problem += sentence(r);
        lines << problem + U(u"<BR>");
        lines << U(u"【解決手段】");
        for (int i = 0, n = 7 + r.below(4); i < n; ++i)
            lines << sentence(r) + (r.below(3) == 0 ? U(u"<BR>") : QString());
        lines << U(u"<BR>【選択図】図") + wide(1 + r.below(9)) + U(u"<BR>") << QStringLiteral("</BODY></HTML>");
        return lines;
    }

private:
    std::vector<QString> m_words;
    FallingPick m_pick;
};

// Creates the folder path first; false when the folder, the open or a short write fails.
bool writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    if (!QDir().mkpath(folder)) return false;
    QFile f(platform::joinPath(folder, name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Two-digit year and six-digit index: i = 7 with year 104 gives "AA04000007".
QString pageFolderName(int i, int year)
{
    return QStringLiteral("AA%1%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
}

} // namespace

std::vector<QString> writeKeywordPages(const QString& parent, int n, quint32 seed, int vocabularySize)
{
    const PageWriter writer(std::max(1, vocabularySize), seed);
    Random r(seed);
    std::vector<QString> names;
    // All folder names are drawn before any page, so the pages' draws follow those of the names on
    // the same stream.
    for (int i = 0; i < n; ++i) names.push_back(pageFolderName(i + 1, 93 + r.below(12)));
    std::vector<QString> out;
    for (int i = 0; i < n; ++i) {
        // Links are clamped, so the first page's previous link and the last page's next link point
        // to the page itself.
        const QString& prev = names[size_t(std::max(0, i - 1))];
        const QString& next = names[size_t(std::min(n - 1, i + 1))];
        const QString folder = platform::joinPath(parent, names[size_t(i)]);
        // Stops at the first failed write and returns empty; folders already written stay on disk.
        if (!writeFile(folder, QStringLiteral("sel.htm"),
                       platform::encodeLines(writer.page(r, names[size_t(i)], prev, next))))
            return {};
        out.push_back(folder);
    }
    return out;
}

namespace {

const char16_t* const kFamily[] = {
    u"山川", u"川上",   u"森田", u"高野", u"小池", u"浜田", u"石原", u"岡部", u"松浦", u"野口",   u"佐藤", u"鈴木",
    u"高橋", u"田中",   u"渡辺", u"伊藤", u"中村", u"小林", u"加藤", u"吉田", u"山田", u"佐々木", u"松本", u"井上",
    u"木村", u"林",     u"清水", u"山崎", u"阿部", u"森",   u"池田", u"橋本", u"石川", u"前田",   u"藤田", u"小川",
    u"岡田", u"長谷川", u"村上", u"近藤", u"坂本", u"遠藤", u"青木", u"藤井", u"西村", u"福田",   u"太田", u"三浦",
    u"藤原", u"岡本",   u"松田", u"中川", u"中野", u"原田", u"小野", u"田村", u"竹内", u"金子",   u"和田", u"中山"};
const char16_t* const kGiven[] = {u"一郎", u"花子", u"次郎", u"美咲",   u"健一", u"陽子",   u"誠", u"由美",
                                  u"大輔", u"直子", u"浩",   u"恵子",   u"隆",   u"久美子", u"修", u"智子",
                                  u"剛",   u"裕子", u"学",   u"真理子", u"勝",   u"洋子",   u"茂", u"幸子",
                                  u"清",   u"京子", u"実",   u"和子",   u"博",   u"明美"};
const char16_t* const kIpcClasses[] = {u"B41J", u"B65H", u"G03G", u"H01L", u"G02B", u"C09J", u"H04N", u"G06F",
                                       u"H01M", u"B29C", u"G01N", u"A61B", u"C08L", u"F16H", u"D21H", u"E04B"};
const char16_t* const kThings[] = {u"紙送り装置",           u"印刷装置",     u"画像形成装置",       u"光学フィルム",
                                   u"半導体装置の製造方法", u"記録媒体",     u"インクカートリッジ", u"搬送ローラ",
                                   u"表示パネル",           u"接着剤組成物", u"定着装置",           u"通信端末",
                                   u"樹脂成形品",           u"電池用電極",   u"センサ素子"};

// The main group runs from 1 to 39 and the subgroup is an even number from 00 to 98, so "G06F
// 17/42" is one possible result.
QString ipcSymbol(Random& r)
{
    const QString cls = r.pick(kIpcClasses);
    const int main = 1 + r.below(39);
    // Main groups of one digit stand after two blanks ("B65H  5/06").
    return cls + (main < 10 ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::number(main) + QLatin1Char('/') +
           QString::number(r.below(50) * 2).rightJustified(2, QLatin1Char('0'));
}

struct Names {
    std::vector<QString> inventors, ipc;
    // FallingPick has no default constructor; these one-item picks are replaced in names().
    FallingPick inventorPick{1}, ipcPick{1};
};

Names names(quint64 seed)
{
    Random r(seed);
    Names out;
    for (const char16_t* f : kFamily)
        for (const char16_t* g : kGiven) out.inventors.push_back(U(f) + U(u"　") + U(g));
    // Fisher–Yates shuffle, so which names take the frequent ranks depends on the seed.
    for (size_t i = out.inventors.size(); i > 1; --i)
        std::swap(out.inventors[i - 1], out.inventors[size_t(r.below(int(i)))]);
    QSet<QString> seen;
    // 16 classes × 39 main groups × 50 subgroups give 31,200 possible symbols, so 1,500 distinct
    // ones are always reachable.
    while (out.ipc.size() < 1500) {
        const QString s = ipcSymbol(r);
        if (!seen.contains(s)) {
            seen.insert(s);
            out.ipc.push_back(s);
        }
    }
    out.inventorPick = FallingPick(int(out.inventors.size()));
    out.ipcPick = FallingPick(int(out.ipc.size()));
    return out;
}

QString claimBody(Random& r)
{
    static const char16_t* const parts[] = {u"第１の部材と、前記第１の部材に対向して配置される第２の部材と",
                                            u"搬送される用紙の位置を検出する検出手段と",
                                            u"前記検出手段の出力に応じて搬送の速度を制御する制御手段と",
                                            u"基材の表面に形成された樹脂層と、前記樹脂層を覆う保護層と",
                                            u"光源から出射された光を拡散する拡散板と",
                                            u"前記基板を加熱する工程と、加熱された基板を冷却する工程と"};
    QString s;
    // One to three parts, each followed by "、".
    for (int i = 0, n = 1 + r.below(3); i < n; ++i) s += r.pick(parts) + U(u"、");
    return s;
}

QStringList claims(Random& r, const QString& thing)
{
    QStringList lines{U(u"【書類名】特許請求の範囲")};
    const int n = 1 + r.below(15);
    for (int k = 1; k <= n; ++k) {
        QString head = U(u"【請求項") + wide(k) + U(u"】");
        QString body;
        // From the second claim on, eight in ten refer back to an earlier claim, numbered from 1
        // to k-1.
        if (k > 1 && r.below(10) < 8) {
            const int ref = 1 + r.below(k - 1);
            body =
                U(u"請求項") + wide(ref) +
                (r.below(2) ? U(u"に記載の") : U(u"又は請求項") + wide(k - 1 == ref ? ref : k - 1) + U(u"に記載の")) +
                thing + U(u"において、") + claimBody(r) + U(u"を有することを特徴とする") + thing + U(u"。");
        } else {
            body = claimBody(r) + U(u"を備えた") + thing + U(u"。");
        }
        // One claim in four is split at half its length; the first half never holds the final "。".
        if (r.below(4) == 0) {
            // Written over two lines: the first has no "。", so the claim goes on.
            const qsizetype cut = body.size() / 2;
            lines << head + body.left(cut) << body.mid(cut);
        } else {
            lines << head + body;
        }
    }
    return lines;
}

} // namespace

std::vector<QString> writeStatisticsFolders(const QString& parent, int n, quint32 seed)
{
    // The pool uses the seed XORed with a constant, while the documents use the seed itself.
    const Names pool = names(seed ^ 0xA11CE);
    Random r(seed);
    std::vector<QString> out;
    // The parent is created up front; when that fails, no folder is written.
    if (!QDir().mkpath(parent)) return {};
    for (int i = 1; i <= n; ++i) {
        const int kind = r.below(100);
        int year = 1993 + r.below(12);
        QString numberTag = U(u"公開番号"), number, issueDate;
        QString prefix = QStringLiteral("AA");
        auto heisei = [](int y) { return wide(y - 1988); };
        // 100000 + i % 900000 always has six digits; i = 1 gives １００００１.
        const QString serial = wide(100000 + i % 900000, 6);
        // Fifty-five in a hundred are AA publications, ten TT (1997 to 2002), ten KK (1993 to
        // 1996) and twenty-five PP granted patents (1994 to 2002), which alone carry an issue date
        // and a number 3000000 + i.
        if (kind < 55) {
            number = (year < 2000 ? U(u"特開平") + heisei(year) : U(u"特開") + wide(year)) + U(u"－") + serial;
        } else if (kind < 65) {
            year = 1997 + r.below(6);
            number = (year < 2000 ? U(u"特表平") + heisei(year) : U(u"特表") + wide(year)) + U(u"－") + serial;
            numberTag = U(u"公表番号");
            prefix = QStringLiteral("TT");
        } else if (kind < 75) {
            year = 1993 + r.below(4);
            number = U(u"特公平") + heisei(year) + U(u"－") + serial;
            numberTag = U(u"公告番号");
            prefix = QStringLiteral("KK");
        } else {
            year = 1994 + r.below(9);
            number = U(u"特許第") + wide(3000000 + i) + U(u"号");
            numberTag = U(u"特許番号");
            issueDate = U(u"平成") + heisei(year) + U(u"年") + wide(1 + r.below(12)) + U(u"月") +
                        wide(1 + r.below(28)) + U(u"日（") + wide(year) + U(u"．") + wide(1 + r.below(12)) + U(u"．") +
                        wide(1 + r.below(28)) + U(u"）");
            prefix = QStringLiteral("PP");
        }
        // Prefix, two-digit year and six-digit index, as in "PP98000012".
        const QString name =
            prefix + QStringLiteral("%1%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
        const QString thing = r.pick(kThings);
        DocFolderBuilder d(name);
        d.tag(numberTag, number);
        // A granted patent carries its issue date; every other kind carries a publication date.
        if (!issueDate.isEmpty()) d.tag(U(u"発行日"), issueDate);
        else
            d.tag(U(u"公開日"), U(u"平成") + heisei(year) + U(u"年（") + wide(year) + U(u"）") + wide(1 + r.below(12)) +
                                    U(u"月") + wide(1 + r.below(28)) + U(u"日"));
        // The first IPC symbol comes from the ranked pool; zero to three fresh symbols follow it
        // and may repeat it.
        QStringList ipc{pool.ipc[size_t(pool.ipcPick(r))]};
        for (int k = 0, extra = r.below(4); k < extra; ++k) ipc << ipcSymbol(r);
        d.ipc(ipc);
        d.tag(U(u"審査請求"), r.below(2) ? U(u"未請求") : U(u"有"))
            .tag(U(u"請求項の数"), wide(1 + r.below(20)))
            .tag(U(u"出願形態"), U(u"ＯＬ"))
            .tag(U(u"全頁数"), wide(3 + r.below(30)))
            .tag(U(u"出願番号"), U(u"特願平") + heisei(std::max(1990, year - 2)) + U(u"－") + wide(r.below(400000), 6));
        // Granted patents label the applicant as the patent holder; one in five documents has a
        // second applicant.
        d.applicant(applicantName(r), numberTag == U(u"特許番号") ? U(u"特許権者") : U(u"出願人"));
        if (r.below(5) == 0) d.applicant(applicantName(r));
        for (int k = 0, inventors = 1 + r.below(4); k < inventors; ++k)
            d.inventor(pool.inventors[size_t(pool.inventorPick(r))]);
        d.tag(U(u"代理人"), QString())
            .tag(U(u"識別番号"), U(u"１０００１２３４５"))
            .tag(U(u"弁理士"), QString())
            .tag(U(u"氏名又は名称"), r.pick(kFamily) + U(u"　") + r.pick(kGiven));
        // One title in eight is wrapped in "<H0>" markup.
        d.title(r.below(8) == 0 ? U(u"<H0>") + thing + U(u"</H0>") : thing);
        d.claims(claims(r, thing));
        // Two in twenty documents get mark "1", two get "0" and the rest get no mark.
        const int mark = r.below(20);
        if (mark < 2) d.mark(QStringLiteral("1"));
        else if (mark < 4) d.mark(QStringLiteral("0"));
        const QString folder = d.writeTo(parent);
        // A folder counts as written only when its "bij" exists; the first that lacks it makes the
        // whole call return empty.
        if (!QFile::exists(platform::joinPath(folder, QStringLiteral("bij")))) return {};
        out.push_back(folder);
    }
    return out;
}

} // namespace tovrin::test
