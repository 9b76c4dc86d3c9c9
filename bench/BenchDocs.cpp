/*
 * Writes deterministic fictional patent document folders from one seed. generateDocuments picks a
 * serial for each document, numberFor turns it into a number line and a folder name, and document
 * fills a DocFolderBuilder that writes the folder. All content draws come from the single
 * generator `r` in call order, so changing the order or count of draws changes every later folder.
 */
#include "BenchDocs.h"

#include "support/DocFolderBuilder.h"
#include "support/SplitMix.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tovrin::bench {

namespace {

QString U(const char16_t* s) { return QString::fromUtf16(s); }

using Random = test::SplitMix;

QString wide(qint64 n, int width = 0) { return test::fullWidthNumber(n, width); }

// Pads with ASCII zeros only and never truncates: digits(7, 2) gives "07", while digits(123, 2)
// stays "123".
QString digits(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

const char16_t* const kPlaces[] = {u"東西", u"南北",   u"山川",   u"青葉", u"白河", u"朝日丘",
                                   u"若松", u"港北",   u"緑ヶ原", u"星野", u"千歳", u"霧島台",
                                   u"大森", u"水無瀬", u"桜井",   u"北斗", u"常盤", u"月見野"};
const char16_t* const kTrades[] = {u"電機", u"工業", u"製作所", u"精機", u"化学", u"光学",
                                   u"印刷", u"通信", u"機械",   u"紙工", u"電子", u"技研"};
const char16_t* const kFamily[] = {u"山川", u"川上", u"森田", u"高野", u"小池",
                                   u"浜田", u"石原", u"岡部", u"松浦", u"野口"};
const char16_t* const kGiven[] = {u"一郎", u"花子", u"次郎", u"美咲", u"健一",
                                  u"陽子", u"誠",   u"由美", u"大輔", u"直子"};
const char16_t* const kThings[] = {u"紙送り装置",           u"印刷装置",     u"画像形成装置",       u"光学フィルム",
                                   u"半導体装置の製造方法", u"記録媒体",     u"インクカートリッジ", u"搬送ローラ",
                                   u"表示パネル",           u"接着剤組成物", u"定着装置",           u"通信端末",
                                   u"樹脂成形品",           u"電池用電極",   u"センサ素子"};
const char16_t* const kIpcClasses[] = {u"B41J", u"B65H", u"G03G", u"H01L", u"G02B", u"C09J", u"H04N", u"G06F",
                                       u"H01M", u"B29C", u"G01N", u"A61B", u"C08L", u"F16H", u"D21H", u"E04B"};

// Cases 0 to 2 each take one value of r.below(6), and the default takes the other three, so the
// trailing suffix form is the most common.
QString applicantName(Random& r)
{
    const QString core = r.pick(kPlaces) + r.pick(kTrades);
    switch (r.below(6)) {
    case 0: return U(u"株式会社") + core;
    case 1: return U(u"有限会社") + core;
    case 2: return U(u"財団法人") + core + U(u"研究所");
    default: return core + U(u"株式会社");
    }
}

// The main group runs from 1 to 39 and the subgroup is even, from 00 to 18. For example, G03G, 12
// and 4 give "G03G 12/04".
QString ipcSymbol(Random& r)
{
    const QString cls = r.pick(kIpcClasses);
    const int main = 1 + r.below(39);
    const int sub = r.below(10) * 2;
    // Main groups of one digit stand after two blanks ("B65H  5/06").
    return cls + (main < 10 ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::number(main) + QLatin1Char('/') +
           digits(sub, 2);
}

// `folderPrefix` is both the folder name and the key that generateDocuments keeps unique.
// `holderTag` labels each applicant line.
struct Number {
    QString tag, text, folderPrefix;
    QString holderTag = U(u"出願人");
    int year = 0; // of publication; 0 when the number carries none
};

// A number line and folder name part for document i: mostly published applications, with
// examined, registered, international and utility-model numbers mixed in.
Number numberFor(Random& r, qint64 serial)
{
    // Of the 100 values, 55 give a published application, 10 a national publication, 17 a granted
    // patent, 6 an examined publication, 7 an international publication and 5 a utility model.
    const int kind = r.below(100);
    const int n6 = int(serial % 1000000);
    if (kind < 55) { // published application, Heisei or western year
        const int year = 1993 + r.below(13);
        // Years up to 1999 are written in the Heisei era: 1995 becomes 平７, while 2003 stays ２００３.
        const QString y = year <= 1999 ? U(u"平") + wide(year - 1988) : wide(year);
        // For year 1995 and serial 123457, the folder name is "AA95123457".
        return {U(u"公開番号"),
                U(u"特開") + y + U(u"－") + wide(n6, 6) + U(u"（Ｐ") + wide(year) + U(u"－") + wide(n6, 6) + U(u"Ａ）"),
                QStringLiteral("AA") + digits(year % 100, 2) + digits(n6, 6), U(u"出願人"), year};
    }
    if (kind < 65) { // national publication of an international application
        const int year = 1997 + r.below(8);
        const QString y = year <= 1999 ? U(u"平") + wide(year - 1988) : wide(year);
        // The number falls in 500000 to 599999, always six digits.
        const int n = 500000 + n6 % 100000;
        return {U(u"公表番号"), U(u"特表") + y + U(u"－") + wide(n, 6),
                QStringLiteral("TT") + digits(year % 100, 2) + digits(n, 6), U(u"出願人"), year};
    }
    if (kind < 82) { // granted patent
        // No year is set here, so document draws a publication year for it.
        const int n = 3000000 + int(serial % 1000000);
        return {U(u"特許番号"), U(u"特許第") + wide(n) + U(u"号"), QStringLiteral("PP0") + QString::number(n),
                U(u"特許権者")};
    }
    if (kind < 88) { // examined publication, Showa or Heisei
        const bool showa = r.below(2) == 0;
        // Showa 61 to 64 map to 1986 to 1989, and Heisei 1 to 8 to 1989 to 1996. The max lifts
        // Showa years to 1989, because document writes the date as 平成 year minus 1988, which would
        // otherwise go below 1.
        const int era = showa ? 61 + r.below(4) : 1 + r.below(8);
        const int year = showa ? 1925 + era : 1988 + era;
        return {U(u"公告番号"), (showa ? U(u"特公昭") : U(u"特公平")) + wide(era) + U(u"－") + wide(n6, 6),
                QStringLiteral("KK") + digits(year % 100, 2) + digits(n6, 6), U(u"出願人"), std::max(year, 1989)};
    }
    if (kind < 95) { // international publication
        const int year = 1995 + r.below(10);
        // The text shows five digits, while the folder name pads the same number to six.
        const int n = int(serial % 100000);
        return {U(u"国際公開番号"), U(u"ＷＯ") + wide(year % 100, 2) + U(u"／") + wide(n, 5),
                QStringLiteral("OO") + digits(year % 100, 2) + digits(n, 6), U(u"出願人"), year};
    }
    const int n = 2500000 + int(serial % 100000); // registered utility model
    return {U(u"登録番号"), U(u"実用新案登録第") + wide(n) + U(u"号"), QStringLiteral("UU0") + QString::number(n),
            U(u"実用新案権者")};
}

// Returns a one-element list, and callers take first(). With zero sentences the head comes back
// alone.
QStringList paragraph(Random& r, const QString& head, int sentences)
{
    QString text = head;
    for (int s = 0; s < sentences; ++s)
        text += U(u"本発明の") + r.pick(kThings) + U(u"は、") + r.pick(kThings) + U(u"と") + r.pick(kThings) +
                U(u"とを備え、部材の位置を検出して搬送の速度を制御することを特徴とする。");
    return {text};
}

test::DocFolderBuilder document(Random& r, const Number& number, const QString& name)
{
    // The application year lies one or two years before publication.
    const int pubYear = number.year > 0 ? number.year : 1993 + r.below(13);
    const int appYear = pubYear - 1 - r.below(2);
    const QString title = r.pick(kThings);
    test::DocFolderBuilder d(name);
    d.tag(number.tag, number.text)
        .tag(U(u"公開日"), U(u"平成") + wide(pubYear - 1988) + U(u"年（") + wide(pubYear) + U(u"）") +
                               wide(1 + r.below(12)) + U(u"月") + wide(1 + r.below(28)) + U(u"日"))
        .tag(U(u"出願番号"), U(u"特願平") + wide(appYear - 1988) + U(u"－") + wide(r.below(400000), 6))
        .tag(U(u"出願日"), U(u"平成") + wide(appYear - 1988) + U(u"年") + wide(1 + r.below(12)) + U(u"月") +
                               wide(1 + r.below(28)) + U(u"日（") + wide(appYear) + U(u"．３．１）"))
        .tag(U(u"審査請求"), r.below(2) ? U(u"未請求") : U(u"有"))
        .tag(U(u"請求項の数"), wide(1 + r.below(20)))
        .tag(U(u"全頁数"), wide(3 + r.below(30)));
    // A second applicant appears when r.below(5) is 0.
    const int applicants = 1 + (r.below(5) == 0);
    for (int a = 0; a < applicants; ++a) d.applicant(applicantName(r), number.holderTag);
    const int inventors = 1 + r.below(3);
    for (int i = 0; i < inventors; ++i) d.inventor(r.pick(kFamily) + U(u"　") + r.pick(kGiven));
    QStringList ipc;
    const int symbols = 1 + r.below(4);
    for (int i = 0; i < symbols; ++i) ipc << ipcSymbol(r);
    d.ipc(ipc).title(title);
    d.claims({U(u"【特許請求の範囲】"), U(u"【請求項１】") + paragraph(r, QString(), 2).first(),
              U(u"【請求項２】請求項１に記載の") + title + U(u"であって、") + paragraph(r, QString(), 1).first()});
    d.field(paragraph(r, U(u"【技術分野】【０００１】"), 1));
    d.abstract({U(u"【要約】"), U(u"【課題】") + title + U(u"を小型にする。"),
                U(u"【解決手段】") + paragraph(r, QString(), 2).first()});
    d.means({U(u"【課題を解決するための手段】"), paragraph(r, U(u"【０００５】"), 3).first()});
    d.drawing();
    // Values 0 and 1 mark "1", value 2 marks "0", and the other 17 write no mark.
    const int mark = r.below(20);
    if (mark < 2) d.mark(QStringLiteral("1"));
    else if (mark == 2) d.mark(QStringLiteral("0"));
    return d;
}

} // namespace

std::vector<QString> generateDocuments(const QString& parent, int n, quint32 seed)
{
    Random r(seed);
    QSet<QString> names;
    std::vector<QString> out;
    out.reserve(size_t(std::max(n, 0)));
    if (!QDir().mkpath(parent)) return {};
    for (int i = 0; i < n; ++i) {
        // Serials spread over the number range; a folder name already taken moves on.
        qint64 serial = (qint64(i) * 614657 + 123457) % 1000000;
        // The kind draws come from a generator split off once per document. Each retry copies it,
        // so a taken folder name redraws the same kind with the next serial, and retries never use
        // up draws from `r`.
        Random kindRandom(r.next());
        Number number;
        for (;;) {
            Random tryRandom = kindRandom;
            number = numberFor(tryRandom, serial);
            if (!names.contains(number.folderPrefix)) break;
            ++serial;
        }
        names.insert(number.folderPrefix);
        const QString folder = document(r, number, number.folderPrefix).writeTo(parent);
        // A folder without its bij counts as a failed write. The whole result is then empty,
        // though folders already written stay on disk.
        if (!QFileInfo::exists(folder + QStringLiteral("/bij"))) return {};
        out.push_back(folder);
    }
    return out;
}

std::vector<QString> documentFolders(const QString& parent)
{
    std::vector<QString> out;
    QDir dir(parent);
    // filePath gives each folder as parent plus name. A missing parent yields an empty list.
    for (const auto& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out.push_back(dir.filePath(name));
    return out;
}

} // namespace tovrin::bench
