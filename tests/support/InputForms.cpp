/*
 * Builds the inputs the jobs read, in each form they arrive in. These include a batch's Japanese
 * and US document folders, saved result pages in several character sets and save styles, processed
 * files, citing and family report pages, table downloads, pasted number lists and settings texts.
 * Each builder returns the text or bytes to write, together with a Holding: the records and
 * letters a run over that input is expected to print. Each form list is a function-local static
 * vector that parameterized tests walk, and each entry's name describes its variant. Saved pages
 * pass through pageHead, asSaved and encodePage in that order. encodePage calls
 * referencesForMissing and then textBytes.
 */
#include "support/InputForms.h"

#include "platform/Cp932.h"
#include "support/BrowserSavedPage.h"
#include "support/CitingPageBuilder.h"
#include "support/FamilyReportPage.h"
#include "support/FullRecordPage.h"
#include "support/PatentWebPage.h"
#include "support/Pictures.h"
#include "support/ProcessedPatentWebFile.h"
#include "support/UsDocFolder.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tovrin::test::forms {

// Sums the drawings of every record. For formBatch's four documents, three of which have a
// drawing, this gives 3.
int Holding::drawings() const
{
    int n = 0;
    for (const auto& r : records) n += r.drawings;
    return n;
}

// Turns a form's UTF-8 name into the text a test shows for it.
QString formName(const char* name) { return QString::fromUtf8(name); }

// ---- A batch's document folders ------------------------------------------------------------

const std::vector<BatchForm>& batchForms()
{
    // Built once on the first call, so the reference returned stays valid for the whole run. The
    // first seven entries fill their fields by position, and the later ones name the fields they
    // set.
    static const std::vector<BatchForm> forms{
        {"full-width bracket, one-line sections", Bracket::FullWidth, SectionForm::OneLine},
        {"no bracket, heading and numbered paragraph", Bracket::None, SectionForm::HeadingNumbered},
        {"full-width bracket, heading and unnumbered paragraph", Bracket::FullWidth, SectionForm::HeadingPlain},
        {"no bracket, one-line sections, LF line ends", Bracket::None, SectionForm::OneLine, true},
        {"half-width bracket, heading and unnumbered paragraph (the sample's)", Bracket::HalfWidth,
         SectionForm::HeadingPlain},
        {"half-width bracket, heading and numbered paragraph (today's)", Bracket::HalfWidth,
         SectionForm::HeadingNumbered},
        {"half-width bracket, one-line sections, LF line ends", Bracket::HalfWidth, SectionForm::OneLine, true},
        {.name = "half-width bracket, headings and paragraph numbers alone on their lines (today's description)",
         .bracket = Bracket::HalfWidth,
         .sections = SectionForm::HeadingNumbered,
         .numbersAlone = true},
        {.name = "half-width bracket, heading and numbered paragraph, text files ending in 0x1A",
         .bracket = Bracket::HalfWidth,
         .sections = SectionForm::HeadingNumbered,
         .tail = TextTail::EndOfFile},
        {.name = "full-width bracket, one-line sections, text files padded with NULs",
         .bracket = Bracket::FullWidth,
         .sections = SectionForm::OneLine,
         .tail = TextTail::NulPadding},
        {.name = "half-width bracket, heading and numbered paragraph, drawings cut short, empty and text",
         .bracket = Bracket::HalfWidth,
         .sections = SectionForm::HeadingNumbered,
         .drawingsNotDecoded = true},
        {.name = "registered gazettes with their publication history (today's)",
         .bracket = Bracket::HalfWidth,
         .sections = SectionForm::HeadingNumbered,
         .gazette = Gazette::Registered},
        {.name = "publications of today, every item of the number line filled",
         .bracket = Bracket::HalfWidth,
         .sections = SectionForm::HeadingNumbered,
         .gazette = Gazette::FullNumberLine},
    };
    return forms;
}

// Kept apart from batchForms. With longestHead set, formBatch gives each document six class
// entries and a tall drawing instead of the small one.
const BatchForm& longestHeadForm()
{
    static const BatchForm form{.name = "registered gazettes of today, six class entries, tall upright drawings",
                                .bracket = Bracket::HalfWidth,
                                .sections = SectionForm::HeadingNumbered,
                                .gazette = Gazette::Registered,
                                .longestHead = true};
    return form;
}

namespace {
// Shorthand for the UTF-8 literals below, so Japanese text can stand in the source as it reads.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A fictional upright drawing 270 mm high and 80 mm wide at 96 dpi (a long part drawn whole): it
// fills the large drawing box's height.
QByteArray tallUprightDrawing() { return WhitePicture(302, 1020, "TIFF"); }

// A heading and its text in the section form: one line, or the heading on its own line and the
// text as a paragraph numbered `paragraph` (the number alone on its line when `numbersAlone`) or
// not.
QStringList section(const BatchForm& batchForm, const QString& heading, const QString& text, int paragraph)
{
    // The three section forms. Take heading "【技術分野】" and paragraph 1: OneLine gives one line of
    // heading and text. HeadingNumbered gives the heading, then the paragraph number in "【】"
    // before the text, or on its own line when numbersAlone is set. HeadingPlain gives the heading
    // and then the bare text.
    switch (batchForm.sections) {
    case SectionForm::OneLine: return {heading + text};
    case SectionForm::HeadingNumbered:
        if (batchForm.numbersAlone) return {heading, S("【") + fullWidthNumber(paragraph, 4) + S("】"), text};
        return {heading, S("【") + fullWidthNumber(paragraph, 4) + S("】") + text};
    case SectionForm::HeadingPlain: return {heading, text};
    }
    // Reached only by a value outside the three forms; it adds no lines.
    return {};
}
} // namespace

// Builds four document folders and the holding that matches them. The folders stay in the table's
// order, but the holding's records are sorted by number, so a test can check an output that lists
// them in number order. The gazette form decides which number, tags and sections each document
// gets. Registered documents are named by their patent number; the others by year and serial.
FormBatch formBatch(const BatchForm& form)
{
    // One fictional document: year and serial of its publication number, title, its own letter,
    // whether it has a drawing, inventor and page count.
    struct Doc {
        int year, serial;
        const char* title;
        const char* letter; // the document's own word
        bool drawing;
        const char* inventor; // family and given name apart by an ideographic space
        int pages;
    };
    // Folder order; in number order 2024-000777, 2025-033301, 2026-055501, 2026-060123. The two of
    // 2026 share their inventor.
    static const Doc docs[] = {
        {2026, 60123, "架空の給紙装置", "甲", true, "架空　一郎", 12},
        {2025, 33301, "架空の髙速印刷機①", "乙", true, "髙木　三郎", 8},
        {2026, 55501, "架空の検出回路", "丙", true, "架空　一郎", 15},
        {2024, 777, "架空の搬送ベルト", "丁", false, "緑川　花子", 6},
    };
    // Each record is paired with its number, so the records can be sorted after the folders are
    // built.
    FormBatch out;
    std::vector<std::pair<QString, Record>> records;
    for (const Doc& d : docs) {
        // Serial 777 gives "000777", and the number becomes "2024-000777".
        const QString serial = QString::number(d.serial).rightJustified(6, QLatin1Char('0'));
        const QString number = QString::number(d.year) + QLatin1Char('-') + serial;
        // The publication line in full-width digits. A half-width bracket adds "(P2024-000777A)",
        // and a full-width bracket adds the same in full-width letters.
        QString line = S("特開") + fullWidthNumber(d.year) + S("－") + fullWidthNumber(d.serial, 6);
        if (form.bracket == Bracket::FullWidth)
            line += S("（Ｐ") + fullWidthNumber(d.year) + S("－") + fullWidthNumber(d.serial, 6) + S("Ａ）");
        else if (form.bracket == Bracket::HalfWidth) line += S("(P") + number + S("A)");
        // The document's letter goes into every section text, so each document's sections differ
        // from every other's and a test can tell whose text was printed where.
        const QString w = S(d.letter);
        // Registered gazettes also count as today's, since only Gazette::Publication leaves out
        // the application items.
        const bool registered = form.gazette == Gazette::Registered;
        const bool today = form.gazette != Gazette::Publication;
        // Today's gazettes: the application two years before, its date, the request and counts.
        const QString filed = QString::number(d.year - 2) + QLatin1Char('-') +
                              QString::number(d.serial + 1000).rightJustified(6, QLatin1Char('0'));
        // Worked for 2026-060123: filed number "2024-061123", the date in the second year of the
        // era less than 2026 by 2018 and 2, i.e. "令和6年1月30日".
        const QString filedDate = S("令和") + QString::number(d.year - 2 - 2018) + S("年1月30日");
        // 60123 is a multiple of 7, so that document states 10 claims. The other serials give 10
        // to 16.
        const QString claimCount = QString::number(10 + d.serial % 7);
        // A registered document's patent number, e.g. 7100000 + 60123 = 7160123.
        const QString patent = QString::number(7100000 + d.serial);
        Record r;
        // A registered record is known by its patent number, any other by its publication number.
        // The records are sorted by this key below.
        r.number = registered ? patent : number;
        // Registered records carry the issue year 2026 for all four documents, whatever their
        // publication year.
        if (registered) r.year = 2026; // issued 令和8年11月10日
        r.title = S(d.title);
        // The sections a test looks for in the output, keyed by English names. They are filled
        // from the same strings the folder's files are written from.
        r.sections = {{S("field"), S("分野") + w + S("の装置")},
                      {S("problem"), S("課題") + w + S("を解く")},
                      {S("solution"), S("解決") + w + S("を図る")},
                      {S("means"), S("手段") + w + S("を用いる")},
                      {S("claims"), S("請求") + w + S("の装置")},
                      {S("background"), S("背景") + w + S("の技術")},
                      {S("description"), S("実施") + w + S("の形態")},
                      {S("applicant"), S("株式会社架空精機")},
                      {S("inventor"), S(d.inventor)},
                      {S("ipc"), S("B65H  5/06")}};
        // At most one drawing per document, and only where the table says so.
        r.drawings = d.drawing ? 1 : 0;
        r.pages = d.pages;
        // Only today's gazettes carry the filing date and claim count, so only their holdings
        // expect these two sections.
        if (today) {
            r.sections[S("filed")] = filedDate;
            r.sections[S("claimCount")] = claimCount + S("項");
        }
        // Registered folders are named "0" plus the patent number, e.g. "07160123". The others are
        // named by year and serial, e.g. "2026060123".
        DocFolderBuilder b(registered ? S("0") + patent : QString::number(d.year) + serial);
        // A registered gazette opens with its own items. A publication gives its number line and
        // publication date instead.
        if (registered)
            b.tag(S("発行国"), S("日本国特許庁(JP)"))
                .tag(S("公報種別"), S("特許公報(B2)"))
                .tag(S("特許番号"), S("特許第") + patent + S("号(P") + patent + S(")"))
                .tag(S("登録日"), S("令和8年11月2日(2026.11.2)"))
                .tag(S("発行日"), S("令和8年11月10日(2026.11.10)"));
        else b.tag(S("公開番号"), line).tag(S("公開日"), S("令和８年３月５日(2026.3.5)"));
        // The application items come only in today's forms. A registered gazette states that
        // examination was requested, and a publication that it was not.
        if (today)
            b.tag(S("出願番号"), S("特願") + filed + S("(P") + filed + S(")"))
                .tag(S("出願日"), filedDate + S("(") + QString::number(d.year - 2) + S(".1.30)"))
                .tag(S("審査請求"), registered ? S("有") : S("未請求"))
                .tag(S("請求項の数"), claimCount);
        // A registered gazette names its publication after its own items.
        if (registered)
            b.tag(S("公開番号"), line)
                .tag(S("公開日"), S("令和") + QString::number(d.year - 1 - 2018) + S("年8月20日(") +
                                      QString::number(d.year - 1) + S(".8.20)"));
        // The page count in half-width digits for today's forms and in full-width digits for the
        // older one. The owner is labelled as patentee on a registered gazette and as applicant on
        // the others.
        b.tag(S("全頁数"), today ? QString::number(d.pages) : fullWidthNumber(d.pages))
            .applicant(r.sections[S("applicant")], registered ? S("特許権者") : S("出願人"))
            .inventor(r.sections[S("inventor")])
            .ipc(form.longestHead ? QStringList{r.sections[S("ipc")] + S(" (2006.01)"), S("B41J   2/01      (2006.01)"),
                                                S("G03G  15/00      (2006.01)"), S("B65H   7/02"), S("G06F   3/12"),
                                                S("H04N   1/00")}
                                  : QStringList{r.sections[S("ipc")]})
            .title(r.title)
            .field(section(form, S("【技術分野】"), S("本発明は") + r.sections[S("field")] + S("に関する。"), 1))
            .means(section(form, S("【課題を解決するための手段】"), r.sections[S("means")] + S("。"), 5))
            // A claim is numbered by its heading: one line, or the heading on its own line.
            .claims(form.sections == SectionForm::OneLine
                        ? QStringList{S("【特許請求の範囲】"), S("【請求項１】") + r.sections[S("claims")] + S("。")}
                        : QStringList{S("【特許請求の範囲】"), S("【請求項１】"), r.sections[S("claims")] + S("。")});
        // The description opens with the field, as its own section does.
        b.textFile(
            S("Dej"),
            section(form, S("【技術分野】"), S("本発明は") + r.sections[S("field")] + S("に関する。"), 1) +
                section(form, S("【背景技術】"), r.sections[S("background")] + S("がある。"), 2) +
                section(form, S("【発明を実施するための形態】"), r.sections[S("description")] + S("を示す。"), 3));
        // A registered gazette gets no abstract here, so its holding must not expect the problem
        // and solution sections the abstract would carry.
        if (registered) {
            r.sections.erase(S("problem"));
            r.sections.erase(S("solution"));
        } else {
            b.abstract({S("【要約】"), S("【課題】") + r.sections[S("problem")] + S("。"),
                        S("【解決手段】") + r.sections[S("solution")] + S("。")});
        }
        // Only the first three documents have drawings, and out.docs then holds 0, 1 and 2
        // folders. So each kind of undecodable drawing occurs once: half a TIFF, an empty file,
        // and a text.
        if (d.drawing && form.drawingsNotDecoded) {
            // Each drawing gives no picture in its own way: a copy cut in mid-strip, an empty file,
            // a text under a drawing's name.
            const QByteArray whole = DocFolderBuilder::smallTiff();
            // The drawing's text form is written in code page 932 with CR LF, as a text file of
            // the batch would be.
            const QByteArray drawings[] = {whole.left(whole.size() / 2), QByteArray(),
                                           platform::cp932::encode(S("図面はありません\r\n"))};
            // Written under the drawing's file name, so the job finds it where a drawing belongs.
            b.file(S("000002"), drawings[out.docs.size() % 3]);
            // Each such drawing is listed by folder and file, so a test can check it was passed
            // over and not printed.
            out.holding.drawingsPassedOver << b.name() + S("/000002");
        } else if (d.drawing && form.longestHead) {
            // The tall drawing takes the place of the default one only in the longest-head form.
            b.drawing(tallUprightDrawing());
        } else if (d.drawing) {
            b.drawing();
        }
        // The line-feed and text-tail variants are applied to the finished folder, after every
        // file is added, so they reach every text file.
        if (form.lineFeeds) b.lineFeeds();
        b.textTail(form.tail);
        // Folders are pushed in table order, so a batch's folder order is not its number order.
        out.docs.push_back(b);
        records.emplace_back(r.number, r);
    }
    // String order is number order here because all numbers have the same width. "2024-000777"
    // sorts before "2025-033301", and patent numbers 7100777 to 7160123 sort the same way.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, r] : records) out.holding.records.push_back(r);
    // The holding's letters are 髙 and ①, both taken from the 2025 document's title, with 髙 also in
    // its inventor.
    out.holding.letters = {S("髙"), S("①")};
    return out;
}

} // namespace tovrin::test::forms

// ---- A batch's US document folders ---------------------------------------------------------

namespace tovrin::test::forms {

// Each entry's boolean fields are given by position after its name. Trailing ones left out take
// their defaults.
const std::vector<UsForm>& usForms()
{
    static const std::vector<UsForm> forms{
        {"seven-digit numbers, CR LF", false},
        {"an eight-digit number, CR LF", true},
        {"an eight-digit number, LF line ends", true, true},
        {"today's patent: a chemical name longer than a column, class codes on one line, 60 inventors", true, false,
         true},
        {"a published application without issue date", true, false, false, true},
    };
    return forms;
}

// Builds three US document folders, or four with a published application, and their holding.
// Folder names are digits, while record numbers are written as grouped numbers. The holding is
// sorted by the numbers' value, because in string order "10,123,458" would sort before
// "5,123,456".
FormBatch usBatch(const UsForm& form)
{
    struct Doc {
        long long number;
        const char* issued;
        const char* title;
        const char* word;
        bool drawing;
    };
    // Only the first document's number depends on the form, so the same batch tests seven- and
    // eight-digit numbers.
    std::vector<Doc> docs{
        {form.eightDigits ? 10123458 : 5123458, "Jul. 7, 2026", "Paper tray with guide", "Gamma", true},
        {5123456, "Jun. 2, 1998", "Sheet feeding apparatus", "Alpha", true},
        {5123457, "Sep. 1, 1998", "Ink ribbon cassette", "Beta", false},
    };
    // A published application: "2026/0123456 A1", filed under its publication number's digits.
    if (form.application) docs.push_back({20260123456, "", "Toner bottle with a spout", "Delta", false});
    FormBatch out;
    for (const Doc& d : docs) {
        // The number is written grouped. 5123456 gives "5,123,456": insertion starts three digits
        // from the right and steps left. A number above 99999999, here the 11-digit 20260123456,
        // gives "2026/0123456 A1" instead.
        const QString digits = QString::number(d.number);
        QString grouped = digits;
        if (d.number > 99999999) grouped = digits.left(4) + QLatin1Char('/') + digits.mid(4) + QStringLiteral(" A1");
        else
            for (qsizetype i = grouped.size() - 3; i > 0; i -= 3) grouped.insert(i, QLatin1Char(','));
        us::UsDoc u;
        // Padding makes every folder name at least eight digits, e.g. "05123456". rightJustified
        // does not cut a longer number, so the application keeps all 11 digits.
        u.folder = digits.rightJustified(8, QLatin1Char('0')); // a batch folder is named by digits
        u.number = grouped;
        u.issueDate = QString::fromLatin1(d.issued);
        u.title = QString::fromLatin1(d.title);
        u.assignee = QStringLiteral("Acme Works Inc.");
        const QString word = QString::fromLatin1(d.word);
        u.abstract = {QStringLiteral("[57]ABSTRACT: The ") + word + QStringLiteral(" device holds sheets.")};
        u.claims = {QStringLiteral("CLAIMS:"),
                    QStringLiteral("1. A ") + word + QStringLiteral(" device comprising a tray.")};
        u.drawing = d.drawing;
        // Only the document numbered 10123458 is crowded, so the crowded form has an effect only
        // together with eight digits.
        if (form.crowded && d.number == 10123458) us::crowd(u);
        DocFolderBuilder b = us::usFolder(u);
        if (form.lineFeeds) b.lineFeeds();
        out.docs.push_back(b);
        Record r;
        r.number = grouped;
        r.title = u.title;
        // The sections are the abstract and claim texts without the "[57]ABSTRACT: " and "1. "
        // that the folder writes before them.
        r.sections = {
            {QStringLiteral("abstract"), QStringLiteral("The ") + word + QStringLiteral(" device holds sheets.")},
            {QStringLiteral("claims"), QStringLiteral("A ") + word + QStringLiteral(" device comprising a tray.")}};
        r.drawings = d.drawing ? 1 : 0;
        out.holding.records.push_back(r);
    }
    // The sort key is the number up to its first blank, without commas or slash. "2026/0123456 A1"
    // gives 20260123456. "5,123,456" has no blank, so left(-1) keeps it whole, giving 5123456.
    std::sort(out.holding.records.begin(), out.holding.records.end(), [](const Record& a, const Record& b) {
        auto digits = [](const Record& r) {
            return r.number.left(r.number.indexOf(QLatin1Char(' ')))
                .remove(QRegularExpression(QStringLiteral("[,/]")))
                .toLongLong();
        };
        return digits(a) < digits(b);
    });
    return out;
}

} // namespace tovrin::test::forms

// ---- Saved pages -----------------------------------------------------------------------------

namespace tovrin::test::forms {

namespace {
// Shift-JIS bytes of JIS X 0208 letters rewritten as EUC-JP (half-width katakana with 0x8E).
QByteArray shiftJisAsEucJp(const QByteArray& sjis)
{
    // Rewrites Shift-JIS double bytes as EUC-JP row and cell bytes. For example, lead 0x88 gives
    // (0x88 - 0x71) * 2 + 1 = 0x2F. A trail 0x9F drops to 0x9E, which is at least 0x9E, so trail
    // becomes 0x21 and row becomes 0x30. Each byte then gets its high bit set: 0xB0 0xA1.
    QByteArray out;
    for (qsizetype i = 0; i < sjis.size(); ++i) {
        const auto b = uchar(sjis[i]);
        if (b < 0x80) {
            out += char(b);
        } else if (b >= 0xA1 && b <= 0xDF) {
            out += char(0x8E);
            out += char(b);
        } else if (i + 1 < sjis.size()) {
            int hi = b, lo = uchar(sjis[++i]);
            hi = (hi <= 0x9F ? hi - 0x71 : hi - 0xB1) * 2 + 1;
            if (lo > 0x7F) --lo;
            if (lo >= 0x9E) {
                lo -= 0x7D;
                ++hi;
            } else {
                lo -= 0x1F;
            }
            out += char(hi | 0x80);
            out += char(lo | 0x80);
        }
    }
    return out;
}

// UTF-16, little end first, after its byte order mark (what a spreadsheet's "Unicode text" writes).
QByteArray utf16WithMark(const QString& text)
{
    // Each UTF-16 unit is written low byte first. A letter beyond the basic plane comes out as its
    // two surrogate units, as UTF-16 has it.
    QByteArray out("\xFF\xFE");
    for (const QChar c : text) out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

// The label declared in the page's META. The "Under" sets declare a different set than the UTF-8
// bytes textBytes writes for them, and that mismatch is what those forms test.
const char* charsetLabel(Charset c)
{
    switch (c) {
    case Charset::ShiftJis: return "Shift_JIS";
    case Charset::Utf8:
    case Charset::Utf8Bom: return "UTF-8";
    case Charset::EucJp:
    case Charset::Utf8UnderEucJp: return "EUC-JP";
    case Charset::Utf16Bom: return "UTF-16";
    case Charset::Latin1:
    case Charset::Utf8UnderLatin1: return "iso-8859-1";
    case Charset::Windows1252:
    case Charset::Utf8UnderWindows1252: return "windows-1252";
    }
    // Reached only by a value outside the listed sets; it gives an empty label.
    return "";
}

// The head of a page: its declaration (after 11 KB of script when late), a <noscript> block
// holding upper-case tags when asked, the title.
QString pageHead(const PageForm& form, const QString& title)
{
    // The META is built first so a late declaration can be placed after the padding script.
    QString h = QStringLiteral("<HTML><HEAD>\n");
    const QString meta = QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">\n")
                             .arg(QString::fromLatin1(charsetLabel(form.charset)));
    // 11 * 1024 = 11,264 letters of script, so the declaration starts more than 11 KB into the
    // page.
    if (form.lateDeclaration)
        h += QStringLiteral("<SCRIPT>var pad = \"") + QString(11 * 1024, QLatin1Char('x')) +
             QStringLiteral("\";</SCRIPT>\n");
    h += meta;
    // The title closes the head and the body opens, so callers append body text and close the page
    // themselves.
    h += QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE></HEAD>\n<BODY>\n");
    return h;
}

// The page as `form.saved` writes it: the server's text, or as a browser saves it (lower case,
// quoted, references written out); the <noscript> block's text stays as it was.
QString asSaved(const PageForm& form, const QString& html)
{
    // Only the server form keeps the text as written; every other form goes through the browser's
    // rewrite first.
    QString page = form.saved == Saved::Server ? html : AsSavedByBrowser(html);
    // A page written back from the DOM closes every paragraph before the next one opens. This is a
    // plain text replace, so it matches only lower-case "<p>".
    if (form.saved == Saved::FromDom) page.replace(QStringLiteral("<p>"), QStringLiteral("</p><p>"));
    if (form.noscript) {
        // The noscript block is inserted just after the body tag, found in any case; 6 is the
        // length of "<body>".
        const qsizetype body = page.indexOf(QStringLiteral("<body>"), 0, Qt::CaseInsensitive);
        page.insert(
            body + 6,
            QStringLiteral("\n<noscript><B>Scripts are off.</B> Turn them on to see <I>every</I> part.</noscript>"));
    }
    return page;
}
} // namespace

namespace {
// The page's letters its set lacks as character references, as a browser saves them: Shift-JIS
// lacks what code page 932 cannot write back, EUC-JP (JIS X 0208 here) also the vendor rows.
QString referencesForMissing(const QString& html, Charset charset)
{
    // A Unicode set can write every letter, so the text is left as it is.
    if (unicodeBytes(charset)) return html;
    // ISO-8859-1 pages are checked against windows-1252 too, as a browser saving under that label
    // would do.
    const bool western = charset == Charset::Latin1 || charset == Charset::Windows1252;
    QString out;
    // Works on whole code points, so a letter beyond the basic plane becomes one reference and not
    // two.
    for (const char32_t c : html.toUcs4()) {
        const QString letter = QString::fromUcs4(&c, 1);
        if (c < 0x80) {
            out += letter;
            continue;
        }
        if (western) {
            const QByteArray b = QStringEncoder("windows-1252").encode(letter);
            // A letter that does not come back the same from windows-1252 becomes a decimal
            // reference. For example, 髙, U+9AD9, becomes "&#39641;".
            out += QStringDecoder("windows-1252").decode(b) == letter ? letter : QStringLiteral("&#%1;").arg(uint(c));
            continue;
        }
        const QByteArray b = platform::cp932::encode(letter);
        // An empty encoding gives lead 0, so it counts as no vendor row and only the round trip
        // decides.
        const auto lead = b.isEmpty() ? uchar(0) : uchar(b[0]);
        // Lead bytes treated as vendor rows. EUC-JP as written here has none of them, so on an
        // EUC-JP page such letters become references even though code page 932 round-trips them.
        const bool vendor = lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA;
        if (platform::cp932::decode(b) != letter || (charset == Charset::EucJp && vendor))
            out += QStringLiteral("&#%1;").arg(uint(c));
        else out += letter;
    }
    return out;
}

// The text's bytes in the given set, a byte order mark before it where the form has one.
QByteArray textBytes(const QString& text, Charset charset)
{
    // Turns the final text into bytes, with only the Utf8Bom and Utf16Bom forms getting a byte
    // order mark.
    switch (charset) {
    case Charset::ShiftJis: return platform::cp932::encode(text);
    case Charset::Utf8:
    case Charset::Utf8UnderLatin1:
    case Charset::Utf8UnderWindows1252:
    case Charset::Utf8UnderEucJp: return text.toUtf8();
    case Charset::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // EUC-JP bytes are made by way of code page 932, so referencesForMissing must first have
    // replaced every letter that has no EUC-JP form.
    case Charset::EucJp: return shiftJisAsEucJp(platform::cp932::encode(text));
    case Charset::Utf16Bom: return utf16WithMark(text);
    case Charset::Latin1:
    // Both Western sets are written as windows-1252. The two differ only in the label.
    case Charset::Windows1252: return QStringEncoder("windows-1252").encode(text);
    }
    // Reached only by a value outside the listed sets; it gives no bytes.
    return {};
}

} // namespace

// Whether the page's bytes are UTF-8 or UTF-16. This includes the forms that declare another set
// over UTF-8.
bool unicodeBytes(Charset charset)
{
    switch (charset) {
    case Charset::Utf8:
    case Charset::Utf8Bom:
    case Charset::Utf16Bom:
    case Charset::Utf8UnderLatin1:
    case Charset::Utf8UnderWindows1252:
    case Charset::Utf8UnderEucJp: return true;
    default: return false;
    }
}

// The order is: references for the letters the set lacks, then every line end made LF, then CR LF
// again for a server page. Making LF first keeps a line that already ended in CR LF from turning
// into CR CR LF.
QByteArray encodePage(const QString& html, Charset charset, Saved saved)
{
    QString text = referencesForMissing(html, charset);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (saved == Saved::Server) text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return textBytes(text, charset);
}

// Wraps a saved page as a multipart/related message. The header comes first, then the page part in
// quoted-printable under `location`, then one base64 part per picture under its address, then the
// closing boundary.
QByteArray singleFileSave(const QString& location, const QByteArray& html,
                          const std::map<QString, QByteArray>& pictures)
{
    const QByteArray boundary = "----MultipartBoundary--t7Rk3QzWq9LmNc4VbXs8HdYe2FgJp6Ao----";
    QByteArray out =
        "From: <Saved by Blink>\r\nSnapshot-Content-Location: " + location.toUtf8() +
        "\r\nSubject: =?utf-8?Q?=E7=89=B9=E8=A8=B1?=\r\nDate: Sat, 12 Dec 2026 10:00:00 -0000\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n\tboundary=\"" +
        boundary + "\"\r\n\r\n\r\n--" + boundary +
        "\r\nContent-Type: text/html\r\nContent-ID: <frame-5F1E2D3C@mhtml.blink>\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\nContent-Location: " +
        location.toUtf8() + "\r\n\r\n";
    // Quoted-printable: "=", control bytes and bytes beyond ASCII as "=XX", lines of at most 76.
    QByteArray line;
    // A soft break ends the line with "=", so a reader joins it to the next. A hard break ends a
    // line of the page.
    const auto flush = [&](bool soft) {
        out += line + (soft ? "=\r\n" : "\r\n");
        line.clear();
    };
    for (const char c : html) {
        const uchar u = uchar(c);
        // A page's LF becomes a hard break. The CR before it is a control byte, so a CR LF line
        // end comes out as "=0D" and then a hard break.
        if (c == '\n') {
            flush(false);
            continue;
        }
        // "=" gives "=3D", a byte beyond ASCII such as 0xE7 gives "=E7", and CR gives "=0D"
        // (padded to two digits). Tab and printable ASCII stay as they are.
        const QByteArray piece = (u == '=' || u >= 0x80 || (u < 0x20 && u != '\t'))
                                     ? "=" + QByteArray::number(u, 16).toUpper().rightJustified(2, '0')
                                     : QByteArray(1, c);
        // Breaks before a piece that would take the line past 75, so with its "=" a line never
        // exceeds 76 and an "=XX" is never split.
        if (line.size() + piece.size() > 75) flush(true);
        line += piece;
    }
    if (!line.isEmpty()) flush(false);
    // Pictures follow in the map's key order, each labelled image/gif whatever its bytes are.
    for (const auto& [address, bytes] : pictures) {
        out += "\r\n--" + boundary +
               "\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\nContent-Location: " +
               address.toUtf8() + "\r\n\r\n";
        const QByteArray b64 = bytes.toBase64();
        // The base64 is cut into lines of 76, the last one shorter.
        for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    }
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

// ---- Morvel result pages ---------------------------------------------------------------------

namespace {
// The forms of every saved result page: as the server writes it, as a browser saves "HTML only"
// in each set, written back from the DOM, declared late; then the family's own.
std::vector<PageForm> savedPageForms(std::initializer_list<PageForm> own)
{
    // Ten forms shared by every saved result page. Fields after the set are given by position:
    // foot, noscript, late declaration, file name, base address and control address, in that
    // order.
    std::vector<PageForm> forms{
        {"as the server writes it (Shift-JIS, upper case, CR LF)", Saved::Server, Charset::ShiftJis},
        {"HTML only (UTF-8, lower case, LF)", Saved::HtmlOnly, Charset::Utf8},
        {"HTML only (UTF-8 with a byte order mark)", Saved::HtmlOnly, Charset::Utf8Bom},
        {"HTML only (EUC-JP)", Saved::HtmlOnly, Charset::EucJp},
        {"written back from the DOM (UTF-8)", Saved::FromDom, Charset::Utf8},
        {"HTML only, declared after 11 KB of head script (UTF-8)", Saved::HtmlOnly, Charset::Utf8, false, false, true},
        {"HTML only (UTF-16 with its byte order mark)", Saved::HtmlOnly, Charset::Utf16Bom},
        {"written out from the DOM as UTF-8 under its iso-8859-1 declaration", Saved::FromDom,
         Charset::Utf8UnderLatin1},
        {"written out from the DOM as UTF-8 under its windows-1252 declaration", Saved::FromDom,
         Charset::Utf8UnderWindows1252},
        {"its source saved from an editor as UTF-8 under its EUC-JP declaration", Saved::HtmlOnly,
         Charset::Utf8UnderEucJp},
    };
    // The family's own forms follow the shared ones, so the shared forms keep their order in every
    // list.
    forms.insert(forms.end(), own);
    return forms;
}
} // namespace

const std::vector<PageForm>& morvelForms()
{
    // Built once. The result page's own forms cover saving complete, a file name with "&", a base
    // address, a single file, an address leading out, and the longest record lines.
    static const std::vector<PageForm> forms =
        savedPageForms({{"saved complete (UTF-8, drawings in page_files)", Saved::Complete, Charset::Utf8},
                        {"saved complete as \"R&D.htm\" (drawings in R&D_files, \"&amp;\" in their addresses)",
                         Saved::Complete, Charset::Utf8, false, false, false, "R&D.htm"},
                        {"HTML only under a <base href> of the server, addresses relative to it", Saved::HtmlOnly,
                         Charset::Utf8, false, false, false, nullptr, true},
                        {"single file (MHTML, as Chromium saves it)", Saved::SingleFile, Charset::Utf8},
                        {"saved complete, an address holding \"%00\" after a link's name that leads out",
                         Saved::Complete, Charset::Utf8, false, false, false, nullptr, false, true},
                        {.name = "as the server writes it, three applicants and seven classes in a record",
                         .saved = Saved::Server,
                         .charset = Charset::ShiftJis,
                         .longestLines = true}});
    return forms;
}

// Builds a saved result page of three abstract records, whose applicant and class texts carry
// character references. It also records the addresses the service is asked for and the pictures
// saved beside the page, then applies the form's save style and set. In a single-file save, the
// pictures go into the message instead. The holding is sorted by number, while the page keeps the
// table's order.
MorvelPage morvelPage(const PageForm& form)
{
    struct Rec {
        int year, serial;
        const char* title;
        const char* word;
        bool drawing;
        const char* applicant; // as the service writes it; a browser's save writes "&#0038;" as "&amp;"
        const char* third;
    };
    // In page order. The second record has no drawing, and so is the one a control address is
    // given to.
    static const Rec recs[] = {
        {2026, 60123, "架空の給紙装置", "甲", true, "架空電機 &#0038; Co.", ""},
        {2025, 33301, "架空の髙速印刷機", "乙", false, "Ren&eacute; &lt;Fils&gt;", ""},
        {2026, 55501, "架空の検出回路", "丙", true, "架空電機", " &#0038;lt;7&#0038;gt;"},
    };
    MorvelPage out;
    // The default name makes the pictures' folder "page_files/", and "R&D.htm" makes it
    // "R&D_files/".
    out.fileName = form.fileName ? QString::fromUtf8(form.fileName) : QStringLiteral("page.htm");
    // A browser names the pictures' folder after the page and writes its "&" as "&amp;" in an address.
    const QString stem = out.fileName.left(out.fileName.lastIndexOf(QLatin1Char('.')));
    const QString folder = stem + QStringLiteral("_files/");
    QString body;
    int image = 0;
    for (const Rec& r : recs) {
        QString applicant = QString::fromUtf8(r.applicant), third = QString::fromUtf8(r.third);
        // Only the first record is lengthened, to two more applicants and seven classes in all, so
        // its lines are the longest any record prints.
        if (form.longestLines && r.serial == 60123) {
            applicant += QStringLiteral("，架空精密工業株式会社関東研究開発センター，国立大学法人架空工業大学大学院工学"
                                        "研究科附属光学研究センター");
            third += QStringLiteral("３／０１，Ｇ０６Ｆ３／０４８，Ｇ０６Ｆ３／０４８８，Ｈ０４Ｎ１／００，"
                                    "Ｂ６５Ｈ５／０６，Ｂ４１Ｊ２／０１，Ｇ０３Ｇ１５／００");
        }
        // The number with its serial padded to six digits, e.g. "2026-060123".
        const QString number = QStringLiteral("%1-%2").arg(r.year).arg(r.serial, 6, 10, QLatin1Char('0'));
        // The server's document key: kind, two-digit year, six-digit serial (as the list files derive it).
        const QString key =
            QStringLiteral("AA%1%2").arg(r.year % 100, 2, 10, QLatin1Char('0')).arg(r.serial, 6, 10, QLatin1Char('0'));
        Record rec;
        rec.number = number;
        rec.title = QString::fromUtf8(r.title);
        // Letters beyond JIS X 0208 and, on a Unicode page, beyond Shift-JIS.
        if (r.serial == 33301 && unicodeBytes(form.charset)) rec.title += QStringLiteral("（Müller式）");
        rec.sections = {
            {QStringLiteral("problem"), QStringLiteral("課題") + QString::fromUtf8(r.word) + QStringLiteral("を解く")}};
        rec.drawings = r.drawing ? 1 : 0;
        // A record as the service lists it: links, the number line with pages and claims,
        // applicant, classes, the title in bold, and the abstract's problem.
        body += QStringLiteral("<A HREF=\"#p\">前の抄録</A> <NOBR>&gt;特開") + number +
                QStringLiteral(" 3頁 2クレーム<BR>") + applicant + QStringLiteral("<BR>Ｇ０６Ｆ") + third +
                QStringLiteral("<BR><B>") + rec.title + QStringLiteral("</B><BR>【要約】【課題】") +
                rec.sections[QStringLiteral("problem")] + QStringLiteral("。<BR><BR>");
        // For a record with a drawing, the service is asked for its front drawing and its drawing
        // pages. Entries with empty bytes are pictures; the "/first" entry answers with text.
        if (r.drawing) {
            const QString served = QStringLiteral("/pat_www/imageget?") + key + QStringLiteral("/KeyImg_L.gif*OFFLINE");
            // The front drawing; for the one-a-page print, the service of the document's
            // drawings (its only one, numbered after the two pages of its front matter, small and large).
            out.served[served] = {};
            out.served[QStringLiteral("/pat_www/fpic?") + key + QStringLiteral("/first")] = "ok";
            out.served[QStringLiteral("/pat_www/image?") + key + QStringLiteral("/000003.gif")] = {};
            out.served[QStringLiteral("/pat_www/imageget?") + key + QStringLiteral("/000003_L.gif")] = {};
            // For two drawings of one name, the saver writes "KeyImg_L.gif" for the first and
            // "KeyImg_L(1).gif" for the second. The page writes the folder's "&" as "&amp;", while
            // the file beside it keeps the plain name.
            if (form.saved == Saved::Complete) {
                // A browser names the second picture of one name "NAME(1).gif".
                const QString name =
                    image ? QStringLiteral("KeyImg_L(%1).gif").arg(image) : QStringLiteral("KeyImg_L.gif");
                body += QStringLiteral("<IMG SRC=\"./") +
                        QString(folder).replace(QStringLiteral("&"), QStringLiteral("&amp;")) + name +
                        QStringLiteral("\">");
                out.beside[folder + name] = {};
            } else if (form.baseHref) {
                // Under the base address the picture's address drops its "/pat_www/" part, e.g.
                // "imageget?AA26060123/KeyImg_L.gif*OFFLINE".
                body += QStringLiteral("<IMG SRC=\"") + served.mid(QStringLiteral("/pat_www/").size()) +
                        QStringLiteral("\">");
            } else {
                body += QStringLiteral("<IMG SRC=\"") + served + QStringLiteral("\">");
            }
            ++image;
        } else if (form.controlAddress) {
            // "page_files/x" leads out of the page's folders; the name ends at the NUL for the system.
            body += QStringLiteral("<IMG SRC=\"./") + folder + QStringLiteral("x%00.gif\">");
            out.linksOut << folder + QStringLiteral("x");
            rec.drawings = 1;
            ++out.holding.drawingsOutside;
        }
        body += QStringLiteral("<A HREF=\"x\">全文</A><HR>0123456789abcdef\n");
        out.holding.records.push_back(rec);
    }
    // The letters as they print after their references are read once. The third record's
    // "&#0038;lt;" thus prints as "&lt;", not "<".
    out.holding.letters = {QStringLiteral("髙"), QStringLiteral("架空電機 & Co."), QString::fromUtf8("René <Fils>"),
                           QStringLiteral("Ｇ０６Ｆ &lt;7&gt;")};
    if (unicodeBytes(form.charset)) out.holding.letters << QStringLiteral("ü");
    QString head = pageHead(form, QStringLiteral("特許検索ＷＷＷ(抄録)"));
    // The base tag goes just before the title, inside the head pageHead wrote.
    if (form.baseHref)
        head.replace(QStringLiteral("<TITLE>"), QStringLiteral("<BASE HREF=\"http://morvel.test/pat_www/\"><TITLE>"));
    const QString html = head + body + QStringLiteral("</BODY></HTML>\n");
    // The text is kept as saved, before encoding, so a test can compare texts as well as bytes.
    out.text = asSaved(form, html);
    out.bytes = encodePage(out.text, form.charset, form.saved);
    // Only the entries with empty bytes are pictures. Each is saved into the message as a 10-byte
    // GIF header under its full address; the "/first" answer is left out.
    if (form.saved == Saved::SingleFile) {
        std::map<QString, QByteArray> pictures;
        for (const auto& [path, bytes] : out.served)
            if (bytes.isEmpty())
                pictures[QStringLiteral("http://morvel.test") + path] = QByteArray("GIF89a\x01\x00\x01\x00", 10);
        out.bytes = singleFileSave(QStringLiteral("http://morvel.test/pat_www/result"), out.bytes, pictures);
    }
    // String order of "YYYY-NNNNNN" is number order, so the holding lists 2025-033301,
    // 2026-055501, 2026-060123.
    std::sort(out.holding.records.begin(), out.holding.records.end(),
              [](const Record& a, const Record& b) { return a.number < b.number; });
    return out;
}

// ---- Patent Web result pages -----------------------------------------------------------------

const std::vector<PageForm>& patentWebForms()
{
    // Built once, with the shared forms first. Own forms add the server's foot, a noscript block,
    // saves complete with a page icon, Western sets, an address leading out, and five joint
    // owners.
    static const std::vector<PageForm> forms = savedPageForms(
        {{"as the server writes it, with the page's foot", Saved::Server, Charset::ShiftJis, true},
         {"HTML only with a <noscript> block (UTF-8)", Saved::HtmlOnly, Charset::Utf8, false, true},
         {"saved complete (UTF-8, clips in page_files, a page icon beside them)", Saved::Complete, Charset::Utf8},
         {"saved complete as \"R&D.htm\" (clips in R&D_files)", Saved::Complete, Charset::Utf8, false, false, false,
          "R&D.htm"},
         {"single file (MHTML, as Chromium saves it)", Saved::SingleFile, Charset::Utf8},
         {"as a Western server writes it (ISO-8859-1, CR LF)", Saved::Server, Charset::Latin1},
         {"HTML only (windows-1252, as Chromium and Firefox save it)", Saved::HtmlOnly, Charset::Windows1252},
         {"saved complete, a clip's address holding \"%00\" after a link's name that leads out", Saved::Complete,
          Charset::Utf8, false, false, false, nullptr, false, true},
         {.name = "as the server writes it, five joint owners of a record",
          .saved = Saved::Server,
          .charset = Charset::ShiftJis,
          .longestLines = true}});
    return forms;
}

// Builds the three pages a search of this service leaves: the result list, the full-record page
// and one claims page per record. Each goes through the same declaration, foot, save style and
// set. Titles and owners are written with references, and the holding expects them read out. A
// single-file save wraps the result and full-record pages as messages, with clips only in the
// result page's.
PatentWebSaved patentWebPage(const PageForm& form)
{
    PatentWebSaved out;
    out.fileName = form.fileName ? QString::fromUtf8(form.fileName) : QStringLiteral("page.htm");
    const QString folder = out.fileName.left(out.fileName.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_files/");
    const char* numbers[] = {"6000001", "6000002", "6000003"};
    // Titles and owners as the service writes them, and the titles as they print.
    const char* titles[] = {"Laminated sheet material", "Feeder &#0038; stacker of Müller type",
                            "René’s adhesive film roll"};
    const char* printedTitles[] = {"Laminated sheet material", "Feeder & stacker of Müller type",
                                   "René’s adhesive film roll"};
    const char* owners[] = {"Bjørn Sæther &#0038; Sons AS", "Acme <I>Sheet</I> Works",
                            "Acme &#0038;lt;Nordic&#0038;gt; Works"};
    const char* issued[] = {"20260203", "20250107", "20260310"};
    QList<PatentWebPageRecord> listed;
    QList<FullRecord> full;
    // Five joint owners, as the service joins them.
    const QString jointOwners = QStringLiteral("; Northern Laminate Technologies Incorporated; Consolidated Sheet "
                                               "Materials Research Corporation; International Adhesive Film Holdings "
                                               "Limited; Advanced Feeder and Stacker Engineering Company of Europe");
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::fromLatin1(numbers[i]), title = QString::fromUtf8(titles[i]);
        // Only the first record gets the joint owners, making five in all.
        const QString owner = QString::fromUtf8(owners[i]) + (form.longestLines && i == 0 ? jointOwners : QString());
        // Each record's abstract ends in " end here." (10 letters), which the holding's section
        // leaves out. Record A thus expects "Abstract words of record A".
        const QString abstract = QStringLiteral("Abstract words of record %1 end here.").arg(QChar(u'A' + i));
        PatentWebPageRecord r;
        // The kind after a blank, e.g. "US6000001 B1". The holding's record number is the digits
        // alone.
        r.number = QStringLiteral("US") + number + QStringLiteral(" B1"); // the service writes the kind after a blank
        r.title = title;
        r.assignee = owner;
        r.granted = QString::fromLatin1(issued[i]);
        r.clip = QStringLiteral("US") + number + QStringLiteral(".png");
        r.abstract = abstract;
        r.intlClass = QStringLiteral("H02P 6/00;");
        listed << r;
        full << FullRecord{QStringLiteral("US") + number + QStringLiteral(" B1"), title, abstract,
                           QString::fromLatin1(issued[i]), owner};
        Record rec;
        rec.number = number;
        rec.title = QString::fromUtf8(printedTitles[i]);
        rec.sections = {{QStringLiteral("abstract"), abstract.left(abstract.size() - 10)},
                        {QStringLiteral("class"), QStringLiteral("H02P 6/00")},
                        {QStringLiteral("claims"), QStringLiteral("1. The device of ") + number}};
        // The claims page's "1. The device of 6000001." matches the holding's claims section.
        out.claims[number] =
            "<HTML><BODY><HR><CENTER><B><I>Claims</I></B></CENTER><HR>What is claimed is:<BR><BR>1. The device of " +
            number.toLatin1() + ".<HR><CENTER>Description</CENTER></BODY></HTML>";
        rec.drawings = 1;
        out.holding.records.push_back(rec);
        // Every record's clip is asked of the service by its number.
        out.served[QStringLiteral("/cgi-bin/getclip?ticket=&patent=US") + number] = {};
        // The second record's clip address holds "%00" after the name of a link that leads out
        // ("US6000002.png"): its clip is asked of the service by its number.
        if (form.saved == Saved::Complete && form.controlAddress && i == 1) out.linksOut << folder + r.clip;
        else if (form.saved == Saved::Complete) out.beside[folder + r.clip] = {};
    }
    // A complete save also stores the page's PDF icon beside the clips.
    if (form.saved == Saved::Complete) out.beside[folder + QStringLiteral("pdf.gif")] = {};
    out.holding.letters = {QStringLiteral("ü"), QStringLiteral("é"), QStringLiteral("’"),
                           QString::fromUtf8("Bjørn Sæther & Sons AS"), QStringLiteral("Acme &lt;Nordic&gt; Works")};
    // The same META as pageHead writes, but placed by the text lambda as the page's second line.
    QString declaration = QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                              .arg(QString::fromLatin1(charsetLabel(form.charset)));
    if (form.lateDeclaration)
        declaration = QStringLiteral("<SCRIPT>var pad = \"") + QString(11 * 1024, QLatin1Char('x')) +
                      QStringLiteral("\";</SCRIPT>\n") + declaration;
    const QString foot =
        QStringLiteral("<HR><font size=-1>&copy; 2026 Patent Web. All rights reserved.</font></BODY></HTML>");
    // Puts the declaration after the page's first line, and the foot in place of the last line
    // when the form has one, then saves the page as the form saves.
    auto text = [&](QStringList lines) {
        lines.insert(1, declaration);
        if (form.foot) lines.last() = foot;
        return asSaved(form, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    };
    auto page = [&](const QStringList& lines) { return encodePage(text(lines), form.charset, form.saved); };
    QStringList result = PatentWebPageLines(listed);
    // Before the addresses are rewritten, an icon is inserted before each clip's link, so the same
    // rewrite moves both "/clips/" and "/icons/" addresses into the local folder. With a control
    // address, the second record's clip gets "%00.png" after its name.
    if (form.saved == Saved::Complete) {
        // A browser saving the page complete stores its pictures in "…_files" and rewrites their
        // addresses: each record's clip and the page's icon beside it.
        const QString local = QString(folder).replace(QStringLiteral("&"), QStringLiteral("&amp;"));
        for (QString& line : result) {
            line.replace(QStringLiteral("<A HREF=\"x\"><IMG SRC=\"/clips/"),
                         QStringLiteral("<IMG SRC=\"/icons/pdf.gif\" ALT=\"PDF\"><A HREF=\"x\"><IMG SRC=\"/clips/"));
            line.replace(QStringLiteral("\"/clips/"), QStringLiteral("\"") + local);
            line.replace(QStringLiteral("\"/icons/"), QStringLiteral("\"") + local);
            if (form.controlAddress)
                line.replace(local + QStringLiteral("US6000002.png\""),
                             local + QStringLiteral("US6000002.png%00.png\""));
        }
    }
    out.resultText = text(result);
    out.resultPage = page(result);
    // The full-record page as the service writes it: each record's link back to the contents
    // reads "Return to Table of Contents", its application line closes as the result page's
    // does, and the last record ends with the page's foot or with the body.
    QStringList lines = fullRecordPage(full);
    for (QString& line : lines) {
        line.replace(QStringLiteral(">[Contents]</A>"), QStringLiteral(">Return to Table of Contents</A>"));
        if (line.contains(QStringLiteral("<B>Issued</B>")))
            line.replace(QStringLiteral("<P>"), QStringLiteral("</CENTER>"));
    }
    // The page's own foot is dropped, so the text lambda ends it with the form's foot or with the
    // body.
    lines.last() = QStringLiteral("</BODY></HTML>");
    out.fullRecordPage = page(lines);
    // Every clip gets the 4-byte PNG signature as its content.
    if (form.saved == Saved::SingleFile) {
        // Chromium's single-file save keeps the pictures in the message, the page's addresses as they were.
        std::map<QString, QByteArray> clips;
        for (const auto& [path, bytes] : out.served)
            clips[QStringLiteral("http://patentweb.example.com") + path] = "\x89PNG";
        out.resultPage =
            singleFileSave(QStringLiteral("http://patentweb.example.com/cgi-bin/search"), out.resultPage, clips);
        out.fullRecordPage =
            singleFileSave(QStringLiteral("http://patentweb.example.com/cgi-bin/full"), out.fullRecordPage, {});
    }
    return out;
}

// ---- Processed Patent Web files ------------------------------------------------------------

const std::vector<ProcessedForm>& processedForms()
{
    // Fields after the name are given by position: joined, translated and the joined pages' form.
    static const std::vector<ProcessedForm> forms{
        {"as PatWebF writes it"},
        {"as the page browser's join leaves it (a record not needed, a memo)", true},
        {"with the translation's blocks", false, true},
        {"joined of the split's pages", true, true, JoinedPages::AsSplit},
        {"joined of the split's pages saved again by a browser", true, true, JoinedPages::SavedAgain},
        {"joined of pages saved again and pages untouched", true, true, JoinedPages::Mixed},
    };
    return forms;
}

// Builds a processed file of three records and its holding, or the paths of a joined file's pages.
// Only the first record has a clip. A joined file marks its second record unneeded with a memo. A
// translated file gives each record a translated title and text.
ProcessedInput processedFile(const ProcessedForm& form)
{
    if (form.pages != JoinedPages::None) {
        // The split's pages of the file joined and translated, stored as the split wrote them
        // ("split/") and as Chromium saved them again ("chromium/"; "chromium-clip/": the clip
        // saved beside the page, its address "US5123451_files/getclip").
        ProcessedInput out = processedFile({"", true, true});
        out.bytes.clear();
        // The split asks the clip service for each page by its number.
        out.served = {{QStringLiteral("/cgi-bin/getclip?ticket=&patent=US5123451B1"), {}}};
        // One folder per page. SavedAgain puts all three pages in the resaved folders, the first
        // with its clip beside it. Mixed resaves the first and third pages and leaves the second
        // as split.
        const char* folders[3] = {"split", "split", "split"};
        if (form.pages == JoinedPages::SavedAgain) folders[0] = "chromium-clip", folders[1] = folders[2] = "chromium";
        if (form.pages == JoinedPages::Mixed) folders[0] = folders[2] = "chromium";
        for (int i = 0; i < 3; ++i)
            out.pages << QStringLiteral("browsing/resaved/joined/%1/%2B1.htm")
                             .arg(QLatin1String(folders[i]), out.holding.records[size_t(i)].number);
        return out;
    }
    ProcessedInput out;
    QList<ProcessedFileRecord> records = NumberedProcessedRecords(3);
    const char* titles[] = {"Laminated sheet material", "Sheet feeder of M&#252;ller type", "Adhesive film roll"};
    for (int i = 0; i < 3; ++i) {
        auto& r = records[i];
        r.title = QString::fromLatin1(titles[i]);
        r.abstract = QStringLiteral("Abstract words of record %1 end here.").arg(QChar(u'A' + i));
        // Only the first record keeps its clip, so the holding expects one drawing.
        if (i > 0) r.clip.clear();
        if (form.joined && i == 1) {
            r.unneeded = true;
            r.memo = QStringLiteral("要確認");
        }
        if (form.translated) {
            r.translatedTitle = QStringLiteral("訳題%1").arg(i + 1);
            r.translatedText = QStringLiteral("【抄録】訳文%1。").arg(i + 1);
        }
        Record rec;
        rec.number = r.anchor;
        // The title up to its first "&", as the holding checks it. "Sheet feeder of M&#252;ller
        // type" gives "Sheet feeder of M"; a title without "&" gives left(-1), the whole title.
        rec.title = r.title.left(r.title.indexOf(QLatin1Char('&')));
        // The abstract without its last 10 letters, " end here.".
        rec.sections = {{QStringLiteral("abstract"), r.abstract.left(r.abstract.size() - 10)}};
        rec.drawings = r.clip.isEmpty() ? 0 : 1;
        if (!r.clip.isEmpty()) out.served[QStringLiteral("/cgi-bin/getclip?ticket=&patent=") + r.clip] = {};
        out.holding.records.push_back(rec);
    }
    out.bytes = ProcessedFile(records);
    out.holding.letters = {QStringLiteral("ü")};
    return out;
}

const std::vector<IndividualForm>& individualForms()
{
    // Fields after the name are given by position: the declared set, and whether the bytes stay
    // Shift-JIS.
    static const std::vector<IndividualForm> forms{
        {"as the split writes it (Shift-JIS, CR LF)", "Shift_JIS"},
        {"saved again in UTF-8 (LF)", "UTF-8"},
        {"saved again in EUC-JP", "EUC-JP"},
        {"saved again in ISO-2022-JP", "ISO-2022-JP"},
        {"saved again in UTF-16 with its byte order mark", "UTF-16"},
        {"Shift-JIS bytes declared UTF-8 (edited outside the program)", "UTF-8", true},
    };
    return forms;
}

// Reads the split's page as code page 932, declares the form's set in place of Shift_JIS, and
// writes the page again. With sameBytes the bytes stay Shift-JIS under the new declaration. Only
// UTF-8 turns CR LF into LF. ISO-2022-JP is written by Qt's encoder of that name.
QByteArray individualPage(const QByteArray& splitPage, const IndividualForm& form)
{
    QString text = platform::cp932::decode(splitPage);
    const QString set = QString::fromLatin1(form.charset);
    text.replace(QStringLiteral("charset=Shift_JIS"), QStringLiteral("charset=") + set);
    if (form.sameBytes || set == QLatin1String("Shift_JIS")) return platform::cp932::encode(text);
    if (set == QLatin1String("UTF-8")) return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
    if (set == QLatin1String("EUC-JP")) return textBytes(text, Charset::EucJp);
    if (set == QLatin1String("UTF-16")) return textBytes(text, Charset::Utf16Bom);
    return QStringEncoder(form.charset).encode(text);
}

// ---- The search system's document pages ----------------------------------------------------

const std::vector<PageForm>& selPageForms()
{
    static const std::vector<PageForm> forms{
        {"as the system writes it (Shift-JIS, upper case, CR LF)", Saved::Server, Charset::ShiftJis},
        {"HTML only (Shift-JIS, lower case, LF)", Saved::HtmlOnly, Charset::ShiftJis},
        {"HTML only (UTF-8, lower case, LF)", Saved::HtmlOnly, Charset::Utf8},
        {"HTML only (UTF-8 with a byte order mark)", Saved::HtmlOnly, Charset::Utf8Bom},
        {"HTML only (EUC-JP)", Saved::HtmlOnly, Charset::EucJp},
        {"its source saved from an editor as UTF-8 under its EUC-JP declaration", Saved::HtmlOnly,
         Charset::Utf8UnderEucJp},
    };
    return forms;
}

// Four search pages, each with its own word and the word they share, in both the bold heading and
// the text. Files are keyed "<folder>/sel.htm" by the document's ten-digit number. Each record is
// known by its own word.
SelPages selPages(const PageForm& form)
{
    // Words of the first-level kanji and katakana: the analysis takes no other letter into a word.
    const char* own[] = {"歯車", "軸受", "周波数", "ギヤ"};
    const char* folders[] = {"2026060123", "2025033301", "2026055501", "2024000777"};
    SelPages out;
    out.shared = QStringLiteral("潤滑");
    for (int i = 0; i < 4; ++i) {
        const QString word = QString::fromUtf8(own[i]);
        const QString html = pageHead(form, QStringLiteral("sel")) + QStringLiteral("<B>") + word +
                             QStringLiteral("の") + out.shared + QStringLiteral("</B><BR>") + word +
                             QStringLiteral("と") + out.shared + QStringLiteral("の構造。</BODY></HTML>\n");
        out.files[QString::fromLatin1(folders[i]) + QStringLiteral("/sel.htm")] =
            encodePage(asSaved(form, html), form.charset, form.saved);
        Record r;
        r.number = word;
        r.title = word;
        out.holding.records.push_back(r);
    }
    return out;
}

// ---- Citing pages ----------------------------------------------------------------------------

namespace {
// A copied page's lines as the clipboard holds them: the service's page with CR LF, or as a
// browser writes it, with LF.
QString copiedText(const CopiedForm& form, const QStringList& lines)
{
    // Lines are joined with CR LF. Any set but Shift-JIS gets a declaration after "<HEAD>", or a
    // head of its own after "<HTML>" when the page has none. The browser forms are then rewritten
    // and get LF.
    QString page = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (form.charset != Charset::ShiftJis) {
        const QString meta = QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                                 .arg(QString::fromLatin1(charsetLabel(form.charset)));
        const qsizetype head = page.indexOf(QStringLiteral("<HEAD>"));
        if (head >= 0) page.insert(head + 6, meta);
        else
            page.insert(page.indexOf(QStringLiteral("<HTML>")) + 6,
                        QStringLiteral("<HEAD>") + meta + QStringLiteral("</HEAD>"));
    }
    return form.saved == Saved::Server ? page
                                       : AsSavedByBrowser(page).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

// Fields after the name are given by position: save style, whether owners carry references, and
// the declared set (Shift-JIS when left out).
const std::vector<CopiedForm>& citingForms()
{
    static const std::vector<CopiedForm> forms{
        {"as the service writes it (upper case, CR LF)", Saved::Server, false},
        {"as a browser writes it (lower case, LF)", Saved::HtmlOnly, false},
        {"owners' letters as the service writes them (references)", Saved::Server, true},
        {"as a browser copies a page declared UTF-8 (lower case, letters written out)", Saved::HtmlOnly, true,
         Charset::Utf8},
        {"as a browser copies a page declared EUC-JP (lower case, letters written out)", Saved::HtmlOnly, true,
         Charset::EucJp},
    };
    return forms;
}

CitingPage citingPage(const CopiedForm& form)
{
    SavedPageSpec spec;
    spec.cited = {QStringLiteral("US4000001")};
    // The owner's umlaut as a reference, or spelled in ASCII when the form has no references.
    const QString mueller = form.references ? QStringLiteral("M&#0252;ller") : QStringLiteral("Mueller");
    spec.citing = {
        {QStringLiteral("US10234567B2"), QStringLiteral("20260203"), QStringLiteral("Acme Works Inc.")},
        {QStringLiteral("US9876543B1"), QStringLiteral("20180105"), QStringLiteral("Zeta Optics Corp.")},
        {QStringLiteral("US10345678B2"), QStringLiteral("20260310"), QStringLiteral("Acme Works Inc.")},
        {QStringLiteral("US8765432B1"), QStringLiteral("20140701"), mueller + QStringLiteral(" Feinwerk GmbH")}};
    // A page of a few citing patents is shorter than the run takes for a page (it takes a text
    // of 2,000 characters or fewer for copied numbers): the page's head carries a long abstract.
    spec.title = QStringLiteral("Widget holder with a long title ") + QString(400, QLatin1Char('x'));
    CitingPage out;
    out.text = copiedText(form, SavedCitingPage(spec));
    for (const auto& c : spec.citing) {
        Record r;
        // "US10234567B2" gives "US10234567": every kind here is two letters.
        r.number = c.number.left(c.number.size() - 2); // the report names a patent without its kind
        // The owner's first word stands for the title, its reference written out as the letter it
        // names.
        r.title = c.owner.section(QLatin1Char(' '), 0, 0).replace(QStringLiteral("&#0252;"), QStringLiteral("ü"));
        out.holding.records.push_back(r);
    }
    // The holding expects "ü" only where the owner was written with its reference.
    if (form.references) out.holding.letters = {QStringLiteral("ü")};
    return out;
}

// ---- Family report pages ---------------------------------------------------------------------

const std::vector<CopiedForm>& familyForms()
{
    static const std::vector<CopiedForm> forms{
        {"as the service writes it (CR LF)", Saved::Server, false},
        {"as a browser writes it (lower case, quoted, LF)", Saved::HtmlOnly, false},
        {"saved by a browser in UTF-8 (declared, lower case, LF)", Saved::HtmlOnly, false, Charset::Utf8},
        {"saved by a browser in UTF-8 with a byte order mark", Saved::HtmlOnly, false, Charset::Utf8Bom},
        {"saved by a browser in EUC-JP (declared, lower case, LF)", Saved::HtmlOnly, false, Charset::EucJp},
        {"written out from the DOM as UTF-8 under its EUC-JP declaration", Saved::FromDom, false,
         Charset::Utf8UnderEucJp},
    };
    return forms;
}

// Gives the family report's page of this month and of last month, as copied text. This month lists
// the monitored group of three members and one other group, while last month lists only the
// monitored group's first member. The difference is the new members. Last month's page is also
// given as file bytes, and a one-line ledger names the monitored patent.
FamilyPages familyPages(const CopiedForm& form)
{
    // The report shows the monitored patent's title, each member's number and date.
    FamMember first{QStringLiteral("EP0512345")};
    // The title carries a reference, "&#252;", and the holding expects the letter it names.
    first.title = QStringLiteral("Strahlteiler f&#252;r Licht");
    const FamGroup monitored{
        first,
        {QStringLiteral("US11234567"), QStringLiteral("B2"), QStringLiteral("20260105"), QStringLiteral("Splitter")},
        {QStringLiteral("DE102026000123"), QStringLiteral("A1"), QStringLiteral("20260220"),
         QStringLiteral("Splitter")}};
    const FamGroup other{{QStringLiteral("JP0612345"), QStringLiteral("A")}};
    FamilyPages out;
    out.thisMonth = copiedText(form, familyPage({monitored, other}));
    // Last month's page has only the monitored patent, so this month's two later members are new.
    out.lastMonth = copiedText(form, familyPage({{monitored.front()}}));
    out.lastMonthFile = encodePage(out.lastMonth, form.charset, form.saved);
    // Worked: 3 monitored members less the first gives 2 new.
    out.newMembers = int(monitored.size()) - 1;
    // The ledger writes the monitored patent's number without the leading zero of "EP0512345".
    out.ledger = QStringLiteral("1,EP512345,Beam,Note");
    for (const auto& m : monitored) {
        Record r;
        r.number = m.number;
        out.holding.records.push_back(r);
    }
    out.holding.letters = {QStringLiteral("ü")};
    return out;
}

// ---- Table downloads -------------------------------------------------------------------------

const std::vector<CsvForm>& csvForms()
{
    // Fields after the name are given by position: set, line feeds, quoting, separator, blank
    // first line, multi-line cell and date form, with defaults for those left out.
    static const std::vector<CsvForm> forms{
        {"the download (Shift-JIS, CR LF)", Charset::ShiftJis, false},
        {"Shift-JIS, LF line ends", Charset::ShiftJis, true},
        {"UTF-8 with a byte order mark (today's download and spreadsheets)", Charset::Utf8Bom, false},
        {"UTF-16 with a byte order mark (a spreadsheet's Unicode text)", Charset::Utf16Bom, false},
        {"UTF-8 without a byte order mark, LF (LibreOffice, most Linux programs)", Charset::Utf8, true},
        {"saved back by LibreOffice (text cells quoted, empty cells bare, UTF-8, LF)", Charset::Utf8, true,
         Quotes::TextCells},
        {"quotes only where needed (a spreadsheet's default)", Charset::Utf8, true, Quotes::AsNeeded},
        {"UTF-16 with tabs, quotes only where needed (Unicode text)", Charset::Utf16Bom, true, Quotes::AsNeeded, '\t'},
        {"a blank first line", Charset::ShiftJis, false, Quotes::Every, ',', true},
        {"a multi-line cell in the download's own form", Charset::ShiftJis, false, Quotes::Every, ',', false, true},
        {"compact dates, saved back by LibreOffice", Charset::Utf8, true, Quotes::TextCells, ',', false, false,
         DateForm::Compact},
        {"era-letter dates (R8.3.5)", Charset::ShiftJis, false, Quotes::Every, ',', false, false, DateForm::EraLetter},
        {"semicolons, saved back by LibreOffice (text cells quoted, UTF-8, LF)", Charset::Utf8, true, Quotes::TextCells,
         ';'},
        {"era-letter dates with slashes (R8/3/5, a spreadsheet's Japanese calendar)", Charset::ShiftJis, false,
         Quotes::Every, ',', false, false, DateForm::EraLetterSlashes},
        {"era dates with the western year in brackets (令和8(2026)年3月5日)", Charset::ShiftJis, false, Quotes::Every,
         ',', false, false, DateForm::EraWithWesternYear},
    };
    return forms;
}

namespace {
// One row of the download, with its publication date in parts so dateText can write it in each
// form.
struct CsvRecord {
    const char* number;
    int year, month, day;
    const char* applicant; // the name without its company form, as the tables name it
    const char* written;   // the name as the download writes it
};
const CsvRecord kCsv[] = {
    {"特開2026-060123", 2026, 3, 5, "架空電機", "架空電機株式会社"},
    {"特開2025-033301", 2025, 2, 6, "髙橋製作所", "株式会社髙橋製作所"},
    {"特開2026-055501", 2026, 2, 26, "架空電機", "架空電機株式会社"},
    {"特開2024-000777", 2024, 1, 11, "緑川化成", "緑川化成株式会社"},
};

// The era year is the western year less 2018. For 2026-03-05: "令和8年3月5日", "20260305", "R8.3.5",
// "R8/3/5" or "令和8(2026)年3月5日".
QString dateText(const CsvRecord& r, DateForm form)
{
    switch (form) {
    case DateForm::Era: return QStringLiteral("令和%1年%2月%3日").arg(r.year - 2018).arg(r.month).arg(r.day);
    case DateForm::Compact: return QString::asprintf("%04d%02d%02d", r.year, r.month, r.day);
    case DateForm::EraLetter: return QStringLiteral("R%1.%2.%3").arg(r.year - 2018).arg(r.month).arg(r.day);
    case DateForm::EraLetterSlashes: return QStringLiteral("R%1/%2/%3").arg(r.year - 2018).arg(r.month).arg(r.day);
    case DateForm::EraWithWesternYear:
        return QStringLiteral("令和%1(%2)年%3月%4日").arg(r.year - 2018).arg(r.year).arg(r.month).arg(r.day);
    }
    // Reached only by a value outside the listed date forms; it gives an empty cell.
    return {};
}

// A cell as `form` writes it: quoted as the form quotes, its quotes doubled inside.
QString cellText(const QString& cell, const CsvForm& form)
{
    // Every cell is quoted in the Every form. TextCells quotes a cell only if it is not empty and
    // not a whole number, so "2026" and an empty cell stay bare.
    bool quote = form.quotes == Quotes::Every;
    if (form.quotes == Quotes::TextCells) {
        bool number = false;
        cell.toLongLong(&number);
        quote = !cell.isEmpty() && !number;
    }
    // Any form quotes a cell holding the separator, a quote or a line end, whatever its quoting
    // rule says.
    if (cell.contains(QLatin1Char(form.separator)) || cell.contains(QLatin1Char('"')) ||
        cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))
        quote = true;
    if (!quote) return cell;
    // A quote inside is doubled: a"b gives "a""b".
    return QLatin1Char('"') + QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}
} // namespace

QByteArray tableBytes(const QStringList& lines, const CsvForm& form)
{
    // Every line ends with the form's line end, the last line too. A blank first line is one line
    // end before the header.
    const QString end = form.lineFeeds ? QStringLiteral("\n") : QStringLiteral("\r\n");
    const QString text = (form.blankFirstLine ? end : QString()) + lines.join(end) + end;
    return textBytes(text, form.charset);
}

QByteArray csvBytes(const QList<QStringList>& rows, const CsvForm& form)
{
    const QString end = form.lineFeeds ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList cells;
        // A line break in a cell takes the form's line end before quoting. Under CR LF the cell
        // holds "\r\n", and cellText quotes it.
        for (const QString& cell : row) cells << cellText(QString(cell).replace(QStringLiteral("\n"), end), form);
        lines << cells.join(QLatin1Char(form.separator));
    }
    return tableBytes(lines, form);
}

QByteArray csvDownload(const CsvForm& form)
{
    // The header row names five columns. The fourth is left empty in every row.
    QList<QStringList> rows{{QStringLiteral("公報番号"), QStringLiteral("発明の名称"), QStringLiteral("公開日"),
                             QStringLiteral("国際公開日"), QStringLiteral("出願人")}};
    for (const auto& r : kCsv) {
        QString written = QString::fromUtf8(r.written);
        // A name the service broke over two lines: read back joined with nothing between.
        if (form.multiLineCell && written.contains(QStringLiteral("髙橋")))
            written.replace(QStringLiteral("髙橋"), QStringLiteral("髙橋\n"));
        // Rows follow the table's order. The name a test looks for is the company's name without
        // its company form, which csvHolding gives.
        rows << QStringList{QString::fromUtf8(r.number), QStringLiteral("架空の装置"), dateText(r, form.dates),
                            QString(), written};
    }
    return csvBytes(rows, form);
}

// A ledger of four columns with an empty row after each patent, which writes ",,," in comma forms
// under Quotes::AsNeeded.
QByteArray ledgerBytes(const std::vector<LedgerPatent>& patents, const CsvForm& form)
{
    const QStringList empty{QString(), QString(), QString(), QString()};
    QList<QStringList> rows{
        {QStringLiteral("番号"), QStringLiteral("特許番号"), QStringLiteral("名称"), QStringLiteral("備考")}};
    for (const LedgerPatent& p : patents) rows << QStringList{p.number, p.patent, p.title, p.note} << empty;
    return csvBytes(rows, form);
}

// The holding for csvDownload. "特開2026-060123" gives "2026-060123", and the title is the
// applicant's short name. Sorted by number, while the download keeps the table's order.
Holding csvHolding()
{
    Holding h;
    for (const auto& r : kCsv) {
        Record rec;
        rec.number = QString::fromUtf8(r.number).mid(2);
        rec.title = QString::fromUtf8(r.applicant);
        h.records.push_back(rec);
    }
    std::sort(h.records.begin(), h.records.end(), [](const Record& a, const Record& b) { return a.number < b.number; });
    h.letters = {QStringLiteral("髙")};
    return h;
}

} // namespace tovrin::test::forms

// ---- Number lists pasted from the clipboard -------------------------------------------------

namespace tovrin::test::forms {

const std::vector<NumberListForm>& numberListForms()
{
    // Fields after the name are given by position: separator, bracket, range letter, full-width
    // digits, row end, quoted cell and sentence.
    static const std::vector<NumberListForm> forms{
        {"a number a line, CR LF", QStringLiteral("\r\n")},
        {"a number a line, LF", QStringLiteral("\n")},
        {"full-width digits and bracket, CR LF", QStringLiteral("\r\n"), Bracket::FullWidth, 0, true},
        {"half-width bracket, LF", QStringLiteral("\n"), Bracket::HalfWidth},
        {"separated by \"、\"", QStringLiteral("、")},
        {"separated by \"，\"", QStringLiteral("，")},
        {"\"〜\" as Linux types it (U+301C)", QStringLiteral("、"), Bracket::None, u'\u301C'},
        {"\"～\" as Windows types it (U+FF5E), CR LF", QStringLiteral("\r\n"), Bracket::None, u'\uFF5E'},
        // A row of a mail or a web page: no-break spaces; lines a word processor ends.
        {"separated by no-break spaces (U+00A0)", QString(QChar(0x00A0))},
        {"a number a line, line separators (U+2028)", QString(QChar(0x2028))},
        // Copied from a spreadsheet or a word processor's table: cells parted by tabs, a cell of
        // two lines in quotes.
        {"spreadsheet rows: tabs, CR LF", QStringLiteral("\t"), Bracket::None, 0, false, QStringLiteral("\r\n")},
        {"word-processor table: tabs, lone CR", QStringLiteral("\t"), Bracket::None, 0, false, QStringLiteral("\r")},
        {"spreadsheet column, a quoted cell of two lines", QStringLiteral("\r\n"), Bracket::None, 0, false, {}, true},
        {"spreadsheet row, a quoted cell of two lines: tabs, LF", QStringLiteral("\t"), Bracket::None, 0, false,
         QStringLiteral("\n"), true},
        {"cited in a sentence of a translated publication",
         QStringLiteral("および"),
         Bracket::None,
         0,
         false,
         {},
         false,
         true},
    };
    return forms;
}

// Builds a pasted list of three publication numbers, plus a US number when `us` is set, in the
// form's separators, brackets and widths. It also builds the number-display page the service
// returns for each publication, keyed by six-digit serial. The publications' holding is sorted by
// number; `all` adds the US number after them.
NumberList numberList(const NumberListForm& form, bool us)
{
    struct Pub {
        int year, serial;
        const char* title;
    };
    // List order; in number order 2025-033301, 2026-055501, 2026-060123.
    static const Pub pubs[] = {
        {2026, 60123, "架空の給紙装置"}, {2025, 33301, "架空の印刷機"}, {2026, 55501, "架空の検出回路"}};
    NumberList out;
    QStringList items;
    for (const Pub& p : pubs) {
        const QString serial = QString::number(p.serial).rightJustified(6, QLatin1Char('0'));
        const QString number = QString::number(p.year) + QLatin1Char('-') + serial;
        QString item = form.fullWidth ? S("特開") + fullWidthNumber(p.year) + S("－") + fullWidthNumber(p.serial, 6)
                                      : S("特開") + number;
        if (form.bracket == Bracket::FullWidth)
            item += S("（Ｐ") + fullWidthNumber(p.year) + S("－") + fullWidthNumber(p.serial, 6) + S("Ａ）");
        else if (form.bracket == Bracket::HalfWidth) item += S("(P") + number + S("A)");
        // In a sentence each number ends in "号公報".
        if (form.sentence) item += S("号公報");
        items << item;
        Record r;
        r.number = number;
        r.title = S(p.title);
        out.publications.records.push_back(r);
        // Each page names the number and the title, so a test can see which page was printed for
        // which number.
        out.pages[serial] = platform::cp932::encode(
            S("<HTML><HEAD><TITLE>特許検索ＷＷＷ(公報表示)</TITLE></HEAD><BODY BGCOLOR=\"#ffffff\">"
              "<P> <A HREF=\"x\">前の抄録</A> <A HREF=\"y\">次の抄録</A><NOBR>特開") +
            number + S("<BR>【発明の名称】") + r.title + S("</BODY></HTML>"));
    }
    if (us) items << QStringLiteral("US10123458");
    QStringList cells = items;
    // The first two cells become one quoted cell of two lines, e.g.
    // "\"特開2026-060123\n特開2025-033301\"". The list then has one cell fewer.
    if (form.quotedCell) {
        const QString first = cells.takeFirst();
        cells.first() = QLatin1Char('"') + first + QLatin1Char('\n') + cells.first() + QLatin1Char('"');
    }
    QString list;
    // After the second cell comes the range letter, if the form has one, in place of a separator.
    // With a row end, every second cell and the last end a row: tabs give "a\tb\r\nc\r\n".
    for (qsizetype i = 0; i < cells.size(); ++i) {
        list += cells[i];
        if (i == 1 && form.range) list += QChar(form.range);
        else if (!form.rowEnd.isEmpty() && (i % 2 == 1 || i + 1 == cells.size())) list += form.rowEnd;
        else list += form.separator;
    }
    // The memo heading stands on its own line only when the list is written in lines. With a
    // separator such as "、", it runs straight into the first number.
    const QString lineEnd = !form.rowEnd.isEmpty()                       ? form.rowEnd
                            : form.separator.contains(QLatin1Char('\n')) ? form.separator
                                                                         : QString();
    // The last separator is cut off, "および" being three letters, and the list is set inside a
    // sentence.
    if (form.sentence) list = S("従来、") + list.chopped(form.separator.size()) + S("に記載の装置が知られている。");
    out.text = S("髙橋メモ：") + lineEnd + list;
    std::sort(out.publications.records.begin(), out.publications.records.end(),
              [](const Record& a, const Record& b) { return a.number < b.number; });
    // `all` is copied after the sort, so the US number stays after the publications.
    out.all = out.publications;
    if (us) {
        Record r;
        r.number = QStringLiteral("10123458");
        out.all.records.push_back(r);
    }
    out.publications.letters = out.all.letters = {S("髙")};
    return out;
}

const std::vector<WrittenTextForm>& writtenTextForms()
{
    static const std::vector<WrittenTextForm> forms{
        {"UTF-8, LF, no mark", WrittenSet::Utf8, "\n"},
        {"Shift-JIS, CR LF", WrittenSet::ShiftJis, "\r\n"},
        {"UTF-8 with its mark, CR LF", WrittenSet::Utf8Marked, "\r\n"},
        {"UTF-16 LE with its mark, CR LF", WrittenSet::Utf16LeMarked, "\r\n"},
        {"UTF-8, lone CR, no mark", WrittenSet::Utf8, "\r"},
    };
    return forms;
}

// Every line is followed by the form's line end, the last one too. UTF-16 is written little end
// first with its byte order mark, by Qt's encoder.
QByteArray writtenText(const WrittenTextForm& form, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) text += line + QString::fromLatin1(form.lineEnd);
    switch (form.set) {
    case WrittenSet::Utf8: return text.toUtf8();
    case WrittenSet::Utf8Marked: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case WrittenSet::ShiftJis: return platform::cp932::encode(text);
    case WrittenSet::Utf16LeMarked: {
        QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return encode(text);
    }
    }
    // Reached only by a value outside the listed sets; it gives no bytes.
    return {};
}

namespace {
// The mixed forms' lines: each with its bytes in the file and its line end.
struct MixedLine {
    // The line as read back.
    QString text;
    // The line's bytes as the file holds them, which may be in another set than the file's.
    QByteArray bytes;
    // The line's own end, LF for a line appended by another program.
    const char* end;
};

// Writes each line in the file's set: UTF-8 for both UTF-8 forms, code page 932 for Shift-JIS.
// Line ends are LF for UTF-8 without a mark and CR LF otherwise. Mixed forms then rewrite chosen
// lines in the other set. The lines are found by their text, so every text named here must be
// among mixedTextLines' lines.
std::vector<MixedLine> mixedLines(const MixedTextForm& form)
{
    const bool utf8 = form.set != WrittenSet::ShiftJis;
    const char* end = form.set == WrittenSet::Utf8 ? "\n" : "\r\n";
    std::vector<MixedLine> out;
    for (const QString& text : mixedTextLines(form))
        out.push_back({text, utf8 ? text.toUtf8() : platform::cp932::encode(text), end});
    if (!form.mixed) return out;
    auto line = [&out](const QString& text) -> MixedLine& {
        return *std::find_if(out.begin(), out.end(), [&](const MixedLine& l) { return l.text == text; });
    };
    auto pasted = [&](const char16_t* text) {
        MixedLine& l = line(QString::fromUtf16(text));
        l.bytes = platform::cp932::encode(l.text);
    };
    // A form with an appended line changes only that last line, to UTF-8 with LF, whatever its
    // set. That form takes this branch even though it is also a Shift-JIS form.
    if (form.appended) {
        MixedLine& appended = out.back();
        appended.bytes = appended.text.toUtf8();
        appended.end = "\n";
    } else if (form.set == WrittenSet::Utf8Marked) {
        // Two lines pasted from Shift-JIS into a marked UTF-8 file keep their code page 932 bytes.
        for (const char16_t* text : {u"PatTranser=C:\\翻訳\\bin\\patej4.exe", u"除霜メモ=冷媒管の件"}) pasted(text);
    } else if (form.set == WrittenSet::Utf8) {
        pasted(u"PatTranser=C:\\翻訳\\bin\\patej4.exe");
    } else {
        // 髙 in the NEC-selected row (0xEE 0xE0); the encoder writes the IBM code (0xFB 0xFC).
        line(QStringLiteral("担当=髙橋")).bytes = platform::cp932::encode(QStringLiteral("担当=")) +
                                                  QByteArray("\xEE\xE0", 2) +
                                                  platform::cp932::encode(QStringLiteral("橋"));
        // In the Shift-JIS form without an appended line, the last line is written in UTF-8 with
        // LF.
        MixedLine& appended = line(QStringLiteral("メモ=断熱材の件"));
        appended.bytes = appended.text.toUtf8();
        appended.end = "\n";
    }
    return out;
}
} // namespace

// Fields after the name are given by position: set, mixed, and a line appended at the end (none
// when left out).
const std::vector<MixedTextForm>& mixedTextForms()
{
    static const std::vector<MixedTextForm> forms{
        {"UTF-8 with its mark, two lines pasted from Shift-JIS", WrittenSet::Utf8Marked, true},
        {"Shift-JIS, a UTF-8 line appended with LF", WrittenSet::ShiftJis, true},
        {"Shift-JIS as the program writes it, a first server appended in UTF-8 with LF", WrittenSet::ShiftJis, true,
         "サーバアドレス１=srv9.example.test"},
        {"UTF-8 without a mark, LF, one line pasted from Shift-JIS", WrittenSet::Utf8, true},
        {"wholly Shift-JIS", WrittenSet::ShiftJis, false},
        {"wholly UTF-8 with its mark", WrittenSet::Utf8Marked, false},
    };
    return forms;
}

QStringList mixedTextLines(const MixedTextForm& form)
{
    // Eleven lines in all. The appended line, when the form has one, comes last.
    QStringList lines{
        QStringLiteral("[QZsrk.INF]月岡精機"),
        QStringLiteral("データフォルダ=/home/u/帆布"),
        QStringLiteral("ヘッダ=帆布の出願動向"),
        QStringLiteral("サーバアドレス１=192.168.10.20"),
        QStringLiteral("PatTranser=C:\\翻訳\\bin\\patej4.exe"),
        QStringLiteral("ファミリー=/home/u/帆布/台帳.csv,/home/u/帆布/先月.htm,/home/u/帆布/今月.htm,月岡"),
        QStringLiteral("除霜メモ=冷媒管の件"),
        QStringLiteral("担当=髙橋"),
        QStringLiteral("HyperLink=10100001"),
        QStringLiteral("QzpWebAb=10"),
        QStringLiteral("メモ=断熱材の件")};
    if (form.appended) lines << QString::fromUtf8(form.appended);
    return lines;
}

// The mark, when the file has one, is written once before the first line, then each line's bytes
// and its own end.
QByteArray mixedText(const MixedTextForm& form)
{
    QByteArray out = form.set == WrittenSet::Utf8Marked ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const MixedLine& l : mixedLines(form)) out += l.bytes + l.end;
    return out;
}

// Builds the lines again and gives the bytes of the line whose text matches. A text not among them
// gives an empty array.
QByteArray mixedLineBytes(const MixedTextForm& form, const QString& line)
{
    const std::vector<MixedLine> held = mixedLines(form);
    const auto found = std::find_if(held.begin(), held.end(), [&](const MixedLine& l) { return l.text == line; });
    return found != held.end() ? found->bytes : QByteArray();
}

// The bytes expected after the program writes the settings back. A line it held keeps the bytes it
// had, even in the other set. A new line is written in the file's set. Every line then ends in CR
// LF, whatever its end was before.
QByteArray mixedTextWrittenBack(const MixedTextForm& form, const QStringList& lines)
{
    const QStringList held = mixedTextLines(form);
    QByteArray out = form.set == WrittenSet::Utf8Marked ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& text : lines) {
        if (held.contains(text)) out += mixedLineBytes(form, text);
        else out += form.set != WrittenSet::ShiftJis ? text.toUtf8() : platform::cp932::encode(text);
        out += "\r\n";
    }
    return out;
}

} // namespace tovrin::test::forms
