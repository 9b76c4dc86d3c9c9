/*
 * Checks what the program prints and writes for text that came out wrong: control characters,
 * U+FFFD, lone surrogates, character references or HTML tags left in a text, printed text outside
 * the printable area or over a picture on the same page, and written pages, tables and text lists
 * whose bytes do not match their character set. The checks run live through the hooks checks()
 * gives, which add gtest failures, or later over logs of JSON lines. Allow lists, filled while
 * AllowPrinted and AllowWritten objects live, pass named texts and files over. PicturesOfPages
 * keeps each page's texts and pictures so that either one, drawn second, is checked against the
 * other.
 */
#include "support/OutputRules.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Letters.h"
#include "platform/PageText.h"
#include "platform/TestSeam.h"
#include "platform/Utf8Check.h"
#include "shared/DownloadFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>

namespace tovrin::test::rules {

namespace {

// A little room for rounding: a text that ends on the edge is on the paper.
constexpr double kEdgeMm = 0.05;

// The elements of HTML, old and new, whose tag on paper is mark-up a page left in a text.
const QSet<QString>& htmlElements()
{
    // Built once, on the first call; later calls share the same set.
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char* n :
             {"a",          "abbr",     "address",  "applet",   "area",    "article", "aside",    "audio",
              "b",          "base",     "basefont", "bdi",      "bdo",     "big",     "blink",    "blockquote",
              "body",       "br",       "button",   "canvas",   "caption", "center",  "cite",     "code",
              "col",        "colgroup", "data",     "datalist", "dd",      "del",     "details",  "dfn",
              "dialog",     "dir",      "div",      "dl",       "dt",      "em",      "embed",    "fieldset",
              "figcaption", "figure",   "font",     "footer",   "form",    "frame",   "frameset", "h1",
              "h2",         "h3",       "h4",       "h5",       "h6",      "head",    "header",   "hgroup",
              "hr",         "html",     "i",        "iframe",   "img",     "input",   "ins",      "kbd",
              "label",      "layer",    "legend",   "li",       "link",    "main",    "map",      "mark",
              "marquee",    "menu",     "meta",     "meter",    "nav",     "nobr",    "noembed",  "noframes",
              "noscript",   "object",   "ol",       "optgroup", "option",  "output",  "p",        "param",
              "picture",    "pre",      "progress", "q",        "rp",      "rt",      "ruby",     "s",
              "samp",       "script",   "section",  "select",   "small",   "source",  "span",     "strike",
              "strong",     "style",    "sub",      "summary",  "sup",     "svg",     "table",    "tbody",
              "td",         "template", "textarea", "tfoot",    "th",      "thead",   "time",     "title",
              "tr",         "track",    "tt",       "u",        "ul",      "var",     "video",    "wbr",
              "xmp"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

bool asciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool hexDigit(QChar c) { return asciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The character reference that starts at `at` ("&amp;", "&#38;", "&#x26;"), else empty.
QString referenceAt(const QString& t, qsizetype at)
{
    // `i` starts just past "&". "&#x26;" gives "&#x26;"; "&#38" at the end of the text gives
    // "&#38".
    qsizetype i = at + 1;
    if (i < t.size() && t[i] == u'#') {
        ++i;
        const bool hex = i < t.size() && (t[i] == u'x' || t[i] == u'X');
        if (hex) ++i;
        const qsizetype digits = i;
        while (i < t.size() && (hex ? hexDigit(t[i]) : asciiDigit(t[i]))) ++i;
        // "&#;" or "&#x;" has no digits and is not a reference.
        if (i == digits) return {};
        // A numeric reference reads as its letter in a browser with or without its ";".
        return t.mid(at, i - at + (i < t.size() && t[i] == u';' ? 1 : 0));
    }
    // A named reference starts with a letter: "& " and "&1" are not references.
    if (i >= t.size() || !asciiLetter(t[i])) return {};
    while (i < t.size() && (asciiLetter(t[i]) || asciiDigit(t[i]))) ++i;
    // A named reference counts only with its ";": "AT&T" is passed over, "&amp;" is not.
    if (i >= t.size() || t[i] != u';') return {};
    return t.mid(at, i - at + 1);
}

// The HTML tag that starts at `at` ("<b>", "</font>", "<img src=…"), else empty: "<" or "</",
// an element's name, then a blank, "/" or ">".
QString tagAt(const QString& t, qsizetype at)
{
    // "<b>" gives "<b>", "<img src" gives "<img " (the blank included), and "< b>" or "<b" at the
    // very end give nothing.
    qsizetype i = at + 1;
    if (i < t.size() && t[i] == u'/') ++i;
    const qsizetype name = i;
    while (i < t.size() && (asciiLetter(t[i]) || asciiDigit(t[i]))) ++i;
    if (i == name || i >= t.size()) return {};
    if (t[i] != u' ' && t[i] != u'\t' && t[i] != u'\n' && t[i] != u'/' && t[i] != u'>') return {};
    // Names are compared in lower case, so "<DIV>" counts, while "<x>" or "<h7>" do not.
    if (!htmlElements().contains(t.mid(name, i - name).toLower())) return {};
    return t.mid(at, i - at + 1);
}

QString quoted(const QString& text)
{
    QString shown;
    // Control characters are shown as \xNN, so a tab reads "\x09" inside the « ».
    for (const QChar c : text)
        shown += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QChar(u'0')) : QString(c);
    return u'«' + shown + u'»';
}

// kDpi pixels make one inch, 25.4 mm.
double pxToMm(double px) { return px / platform::Printer::kDpi * 25.4; }

QString mm(double v) { return QString::number(v, 'f', 2); }

// The bytes are what decoding them in `charset` and encoding again gives back.
bool validIn(const QByteArray& bytes, platform::PageCharset charset)
{
    // UTF-8 goes through Utf8Check. Other sets must give the same bytes back after decoding and
    // encoding again; a byte that decodes to U+FFFD or to another spelling does not.
    if (charset == platform::PageCharset::Utf8) {
        platform::Utf8Check check;
        check.add(bytes);
        return check.valid();
    }
    if (charset == platform::PageCharset::Cp932)
        return platform::cp932::encode(platform::cp932::decode(bytes)) == bytes;
    // A set the platform cannot decode counts as invalid.
    return platform::canDecodePageCharset(charset) &&
           platform::encodePageText(platform::decodePageBytes(bytes, charset), charset) == bytes;
}

QString charsetName(platform::PageCharset charset) { return QString::fromLatin1(platform::pageCharsetName(charset)); }

// The first control byte other than the line ends, else -1.
qsizetype controlByte(const QByteArray& bytes)
{
    // Tab counts as a control byte: "a\tb" gives 1.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        if (b < 0x20 && b != '\r' && b != '\n') return i;
    }
    return -1;
}

// Guards both allow lists, which the Allow objects change and the checks read.
QMutex g_allowLock;
// Atomic because the written hook reads it without taking the lock.
std::atomic<bool> g_checkWritten{true}; // off while a PassOverWritten lives
QStringList g_allowedPrints;
QStringList g_allowedFiles;

// Matches by part: allowing "■" passes "■登録公報" too.
bool printAllowed(const QString& text)
{
    const QMutexLocker lock(&g_allowLock);
    return std::any_of(g_allowedPrints.cbegin(), g_allowedPrints.cend(),
                       [&](const QString& a) { return text.contains(a); });
}

// Matches by the end of the path: "list.txt" passes "/tmp/a/list.txt" and also "mylist.txt".
bool fileAllowed(const QString& path)
{
    const QMutexLocker lock(&g_allowLock);
    return std::any_of(g_allowedFiles.cbegin(), g_allowedFiles.cend(),
                       [&](const QString& a) { return path.endsWith(a); });
}

// The pages of every printer's document in progress. A printer's first operation of a document
// (drawn() still false) starts its pages anew, also where a new printer took a dropped one's place.
QMutex g_pagesLock;
std::map<const platform::Printer*, PicturesOfPages> g_pages;

void checkPrinted(const platform::Printer& printer, const platform::PrintOp& op)
{
    using Kind = platform::PrintOp::Kind;
    QStringList faults;
    {
        const QMutexLocker lock(&g_pagesLock);
        // This runs before the picture or text is added, so operator[] below starts an empty entry
        // for a printer's first operation.
        if (op.kind == Kind::End || op.kind == Kind::Abort || !printer.drawn()) g_pages.erase(&printer);
        if (op.kind == Kind::Picture) faults = g_pages[&printer].picture(QRectF(op.x, op.y, op.x2, op.y2), op.page);
        if (op.kind == Kind::Text) faults = g_pages[&printer].text({op.text, op.x, op.y, op.page, op.font});
    }
    if (op.kind == Kind::Text) {
        const QString fault =
            printedFault({op.text, op.x, op.y, op.page, op.font}, printer.pageWidth(), printer.pageHeight());
        // The text's own fault comes before its overlaps in the report.
        if (!fault.isEmpty() && !printAllowed(op.text)) faults.prepend(fault);
    }
    // ADD_FAILURE records a failure in the running test and lets it go on, so every fault of an
    // operation is reported.
    for (const QString& fault : std::as_const(faults)) ADD_FAILURE() << fault.toStdString();
}

void checkLost(const QString& text) { ADD_FAILURE() << lostLetterFault(text).toStdString(); }

void checkLone(const QString& text) { ADD_FAILURE() << loneSurrogateFault(text).toStdString(); }

void checkWritten(const QString& path)
{
    // Other kinds are skipped before the file is opened.
    if (fileKindOf(path) == FileKind::Other) return;
    const QString fault = writtenFault(path);
    if (!fault.isEmpty() && !fileAllowed(path)) ADD_FAILURE() << fault.toStdString();
}

} // namespace

// Gives the first fault found, reading left to right: "a\tb" gives "a control character 0x09".
QString textFault(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20)
            return QStringLiteral("a control character 0x%1").arg(int(c.unicode()), 2, 16, QChar(u'0'));
        if (c == QChar::ReplacementCharacter) return QStringLiteral("U+FFFD, a letter lost in decoding");
        if (c.isSurrogate()) {
            // A high surrogate followed by a low one is one letter and both are stepped over; a
            // low one first, or a high one at the end or before anything else, is lone.
            if (!c.isHighSurrogate() || i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return QStringLiteral("a lone surrogate U+") + QString::number(c.unicode(), 16).toUpper() +
                       QStringLiteral(", half of a letter cut in two");
            ++i;
        }
        // A bare "&" passes ("R&D"); only a whole reference is a fault.
        if (c == u'&') {
            const QString ref = referenceAt(text, i);
            if (!ref.isEmpty()) return QStringLiteral("the character reference ") + ref;
        }
        if (c == u'<') {
            const QString tag = tagAt(text, i);
            if (!tag.isEmpty()) return QStringLiteral("the HTML tag ") + tag;
        }
    }
    return {};
}

// Letters are checked first, then the place. Trailing blanks are cut before measuring, and an
// all-blank text has nothing to place. The right edge is x plus the advance, and the bottom is y
// plus the ascent, so descenders may hang below the height.
QString printedFault(const PrintedText& p, double width, double height)
{
    const auto where = [&] {
        return QStringLiteral("printed ") + quoted(p.text) + QStringLiteral(" at x=") + mm(p.x) +
               QStringLiteral(" y=") + mm(p.y) + QStringLiteral(" mm on page ") + QString::number(p.page) +
               QStringLiteral(": ");
    };
    if (const QString letters = textFault(p.text); !letters.isEmpty())
        return where() + QStringLiteral("holds ") + letters;
    QString shown = p.text;
    while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
    if (shown.isEmpty()) return {};
    const QFontMetricsF fm(platform::Printer::qfont(p.font));
    const double right = p.x + pxToMm(fm.horizontalAdvance(shown));
    // The letters stand on their base line; what hangs below it is a descender's room.
    const double bottom = p.y + pxToMm(fm.ascent());
    // Each edge has kEdgeMm of room: x = -0.04 passes, -0.06 does not.
    if (p.x < -kEdgeMm || p.y < -kEdgeMm)
        return where() + QStringLiteral("starts outside the printable area's top left");
    // With a width of 200 mm, a text ending at 200.04 passes and one at 200.06 does not.
    if (right > width + kEdgeMm)
        return where() + QStringLiteral("ends at ") + mm(right) + QStringLiteral(" mm, past the printable width ") +
               mm(width);
    if (bottom > height + kEdgeMm)
        return where() + QStringLiteral("has its base line at ") + mm(bottom) +
               QStringLiteral(" mm, past the printable height ") + mm(height);
    return {};
}

// tightBoundingRect is measured from the base line, so its top is negative. With an ascent of 40
// px and an ink top of -30 px, the ink starts 10 px below y.
QRectF inkBox(const PrintedText& p)
{
    const QFontMetricsF fm(platform::Printer::qfont(p.font));
    const QRectF ink = fm.tightBoundingRect(p.text); // from the base line, in pixels
    if (ink.isEmpty()) return {};
    // The text's top stands at y, its base line an ascent lower.
    return QRectF(p.x + pxToMm(ink.left()), p.y + pxToMm(fm.ascent() + ink.top()), pxToMm(ink.width()),
                  pxToMm(ink.height()));
}

// Each text's ink is compared with that of every text before it on the same page, so each pair is
// reported once, the later text first.
QStringList textsThatMeet(const QList<QJsonObject>& texts)
{
    const auto ink = [](const QJsonObject& o) {
        return inkBox({o.value(QStringLiteral("text")).toString(),
                       o.value(QStringLiteral("x")).toDouble(),
                       o.value(QStringLiteral("y")).toDouble(),
                       o.value(QStringLiteral("page")).toInt(),
                       {o.value(QStringLiteral("font")).toString(), o.value(QStringLiteral("size")).toDouble(),
                        o.value(QStringLiteral("bold")).toBool()}});
    };
    std::vector<QRectF> inks;
    for (const QJsonObject& o : texts) inks.push_back(ink(o));
    QStringList faults;
    for (size_t a = 0; a < inks.size(); ++a) {
        // Only the later text's box is shrunk by kEdgeMm on each side, so inks that just touch do
        // not meet.
        const QRectF inner = inks[a].adjusted(kEdgeMm, kEdgeMm, -kEdgeMm, -kEdgeMm);
        // Ink at most 0.1 mm wide or tall, or none at all, leaves nothing to meet.
        if (inner.isEmpty()) continue;
        for (size_t b = 0; b < a; ++b) {
            const QJsonObject &ta = texts[qsizetype(a)], &tb = texts[qsizetype(b)];
            if (ta.value(QStringLiteral("page")) == tb.value(QStringLiteral("page")) && inner.intersects(inks[b]))
                faults << quoted(ta.value(QStringLiteral("text")).toString()) + QStringLiteral(" meets ") +
                              quoted(tb.value(QStringLiteral("text")).toString()) + QStringLiteral(" on page ") +
                              QString::number(ta.value(QStringLiteral("page")).toInt());
        }
    }
    return faults;
}

const std::vector<AllowedOverlap>& allowedOverlaps()
{
    // Three a page: the registered mark stands one letter a line at x 194 in the right margin,
    // which the widest drawing of the large box reaches by under 2 mm.
    static const std::vector<AllowedOverlap> table{
        {"the registered mark of three a page beside a large drawing", QStringLiteral("■登録公報"), 194, 15},
    };
    return table;
}

QString overPictureFault(const PrintedText& p, const QRectF& box)
{
    // A blank text has no ink to meet a picture.
    if (p.text.trimmed().isEmpty()) return {};
    const QRectF ink = inkBox(p);
    // Boxes that touch do not meet: the edges have a little room for rounding.
    const QRectF inner = box.adjusted(kEdgeMm, kEdgeMm, -kEdgeMm, -kEdgeMm);
    if (ink.isEmpty() || !ink.intersects(inner)) return {};
    for (const AllowedOverlap& a : allowedOverlaps()) {
        // Only a single UTF-16 unit found in `letters`, at the table's x and font size within
        // 0.01, is passed over: "登" at x 194 in size 15 passes, "登録" there does not.
        if (p.text.size() == 1 && a.letters.contains(p.text) && std::abs(p.x - a.x) < 0.01 &&
            std::abs(p.font.size - a.size) < 0.01)
            return {};
    }
    return QStringLiteral("printed ") + quoted(p.text) + QStringLiteral(" at x=") + mm(p.x) + QStringLiteral(" y=") +
           mm(p.y) + QStringLiteral(" mm on page ") + QString::number(p.page) + QStringLiteral(": its ink (") +
           mm(ink.left()) + QStringLiteral("–") + mm(ink.right()) + QStringLiteral(" × ") + mm(ink.top()) +
           QStringLiteral("–") + mm(ink.bottom()) + QStringLiteral(" mm) meets the picture at x=") + mm(box.left()) +
           QStringLiteral("–") + mm(box.right()) + QStringLiteral(" y=") + mm(box.top()) + QStringLiteral("–") +
           mm(box.bottom());
}

// Only the current page is kept; turning to any other page, forward or back, forgets what the last
// page held.
void PicturesOfPages::turnTo(int page)
{
    if (page == m_page) return;
    m_page = page;
    m_texts.clear();
    m_pictures.clear();
}

QStringList PicturesOfPages::text(const PrintedText& printed)
{
    turnTo(printed.page);
    QStringList faults;
    // A text named as printed on purpose is passed over, also when a picture comes after it.
    if (printAllowed(printed.text)) return faults;
    // The text is checked against the pictures already on the page, and is kept for the pictures
    // drawn after it.
    for (const QRectF& box : m_pictures) {
        if (const QString f = overPictureFault(printed, box); !f.isEmpty()) faults << f;
    }
    m_texts.push_back(printed);
    return faults;
}

QStringList PicturesOfPages::picture(const QRectF& box, int page)
{
    turnTo(page);
    QStringList faults;
    // The picture is checked against the texts already on the page, and is kept for the texts
    // drawn after it.
    for (const PrintedText& t : m_texts) {
        if (const QString f = overPictureFault(t, box); !f.isEmpty()) faults << f;
    }
    m_pictures.push_back(box);
    return faults;
}

FileKind fileKindOf(const QString& path)
{
    // The ledger of kept drawings is the program's own record of fields between tabs, no list.
    if (QFileInfo(path).fileName() == shared::kKeptDrawingsLedger) return FileKind::Other;
    // Suffixes are compared in lower case: "A.HTML" is a page and "X.DAT" a table.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) return FileKind::Page;
    // A data file that grows by blocks (QZBNSK2.DAT) is read back as a table.
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("dat")) return FileKind::Table;
    if (suffix == QLatin1String("txt")) return FileKind::TextList;
    return FileKind::Other;
}

// Checks are made in order: a label no browser here reads, a byte order mark against a label, what
// a browser reads against what the page means, whether the bytes are valid in that set, then
// U+FFFD in the decoded page. The first one that fails is reported.
QString pageFault(const QByteArray& bytes)
{
    using platform::PageCharset;
    const qsizetype bom = platform::byteOrderMarkSize(bytes);
    const platform::PageHead head = platform::scanPageHead(bytes);
    std::optional<PageCharset> declared;
    QString label;
    // The first label that names a known set wins; unknown labels are passed over.
    for (const auto& l : head.labels) {
        label = QString::fromLatin1(bytes.mid(l.at, l.size));
        declared = platform::pageCharsetNamed(bytes.mid(l.at, l.size));
        if (declared) break;
    }
    if (const auto unreadable = platform::unreadablePageLabel(bytes))
        return QStringLiteral("the page declares ") + QString::fromLatin1(*unreadable) +
               QStringLiteral(", a set a browser here does not read it in");
    // A byte order mark declares its set as browsers read it; a label of another set beside it
    // is a fault.
    const PageCharset marked = platform::declaredPageCharset(bytes);
    // `set` is only the wording for the messages below.
    const QString set = declared ? label : bom ? charsetName(marked) : QStringLiteral("no set (Shift-JIS)");
    if (bom && declared && *declared != marked)
        return QStringLiteral("the page declares ") + set + QStringLiteral(" but starts with the byte order mark of ") +
               charsetName(marked);
    // A byte order mark outranks a label, and a page with neither means Shift-JIS (Cp932).
    const PageCharset meant = bom ? marked : declared.value_or(PageCharset::Cp932);
    if (const PageCharset read = platform::pageCharset(bytes); read != meant)
        return QStringLiteral("the page declares ") + set + QStringLiteral(" but a browser reads it as ") +
               charsetName(read);
    // The mark is cut off, so only the text after it is checked.
    if (!validIn(bytes.mid(bom), meant))
        return QStringLiteral("the page declares ") + set + QStringLiteral(" but its bytes are not ") +
               charsetName(meant);
    if (platform::decodePage(bytes).contains(QChar::ReplacementCharacter))
        return QStringLiteral("the page holds U+FFFD, a letter lost before it was written");
    return {};
}

// UTF-16 text holds 0x00 bytes beside each ASCII letter, so a table that starts with a UTF-16 mark
// is spared the control byte check and, below, the round trip.
QString tableFault(const QByteArray& bytes)
{
    if (const qsizetype at = controlByte(bytes);
        at >= 0 && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("the table holds the control byte 0x%1 at byte %2")
            .arg(int(uchar(bytes[at])), 2, 16, QChar(u'0'))
            .arg(at);
    const platform::TableLines lines = platform::tableLines(bytes);
    for (qsizetype i = 0; i < lines.lines.size(); ++i) {
        // numbers[i] is the line number of lines[i], as the message gives it.
        if (lines.lines[i].contains(QChar::ReplacementCharacter))
            return QStringLiteral("the table's line %1 reads back with U+FFFD").arg(lines.numbers[i]);
    }
    // Read back as the program's reader reads it and written again in that set, the bytes are
    // the same: no letter of a cell was lost on the way.
    QByteArray again;
    // A table that is only ASCII is valid UTF-8 and re-encodes to its own bytes either way.
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF") || validIn(bytes, platform::PageCharset::Utf8);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return {};
    if (bytes.startsWith("\xEF\xBB\xBF")) again = "\xEF\xBB\xBF";
    QStringEncoder encode(QStringConverter::Utf8);
    // The UTF-8 mark is already in `again` and is skipped in decoding, so it is compared once.
    const QString text = utf8 ? QStringDecoder(QStringConverter::Utf8)(QByteArrayView(bytes).sliced(again.size()))
                              : platform::cp932::decode(bytes);
    again += utf8 ? QByteArray(encode(text)) : platform::cp932::encode(text);
    if (again != bytes)
        return QStringLiteral("the table's bytes are not ") +
               (utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift-JIS"));
    return {};
}

QString textListFault(const QByteArray& bytes)
{
    // Only control bytes are checked here, tab among them.
    if (const qsizetype at = controlByte(bytes); at >= 0)
        return QStringLiteral("the list holds the control byte 0x%1 at byte %2")
            .arg(int(uchar(bytes[at])), 2, 16, QChar(u'0'))
            .arg(at);
    return {};
}

// Finds the first letter Shift-JIS cannot encode, taking a surrogate pair as one letter. The code
// is padded to four hex digits: U+00E9 gives "00E9", U+1F600 gives "1F600". If every letter
// encodes, the letter is empty and the code reads "0000".
QString lostLetterFault(const QString& text)
{
    QString letter;
    for (qsizetype i = 0; i < text.size() && letter.isEmpty(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!platform::cp932::canEncode(text.mid(i, n))) letter = text.mid(i, n);
        i += n - 1;
    }
    const QString code = QString::number(letter.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("a file written lost the letter ") + quoted(letter) + QStringLiteral(" (U+") + code +
           QStringLiteral(") of ") + quoted(text) +
           QStringLiteral(": Shift-JIS lacks it and the file holds \"?\" in its place");
}

QString loneSurrogateFault(const QString& text)
{
    // textFault() gives the wording of the first fault found in the text.
    return QStringLiteral("a file written holds ") + textFault(text) + QStringLiteral(" in ") + quoted(text) +
           QStringLiteral(": a cut by UTF-16 units split it, and the file holds \"?\" or a reference to no letter");
}

QString writtenFault(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {}; // gone already (a work file), nothing to read
    const QByteArray bytes = f.readAll();
    QString fault;
    switch (fileKindOf(path)) {
    case FileKind::Page: fault = pageFault(bytes); break;
    case FileKind::Table: fault = tableFault(bytes); break;
    case FileKind::TextList: fault = textListFault(bytes); break;
    case FileKind::Other: break;
    }
    // The path is put in front so that a fault names its file.
    return fault.isEmpty() ? fault : QStringLiteral("written ") + path + QStringLiteral(": ") + fault;
}

// Replays a log of JSON lines and checks it as checkPrinted does live, against the page size of a
// default platform::Printer. A line that does not parse gives an empty object and is passed over.
QString printLogFaults(const QString& logPath)
{
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList faults;
    const platform::Printer a4;
    PicturesOfPages pages;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString op = o.value(QStringLiteral("op")).toString();
        // A document's end or abort forgets its pages, so the next document starts anew.
        if (op == QLatin1String("end") || op == QLatin1String("abort")) pages = PicturesOfPages();
        if (op == QLatin1String("picture"))
            faults << pages.picture(
                QRectF(o.value(QStringLiteral("x")).toDouble(), o.value(QStringLiteral("y")).toDouble(),
                       o.value(QStringLiteral("width")).toDouble(), o.value(QStringLiteral("height")).toDouble()),
                o.value(QStringLiteral("page")).toInt());
        if (op != QLatin1String("text")) continue;
        PrintedText p;
        p.text = o.value(QStringLiteral("text")).toString();
        p.x = o.value(QStringLiteral("x")).toDouble();
        p.y = o.value(QStringLiteral("y")).toDouble();
        p.page = o.value(QStringLiteral("page")).toInt();
        p.font.name = o.value(QStringLiteral("font")).toString();
        p.font.size = o.value(QStringLiteral("size")).toDouble();
        p.font.bold = o.value(QStringLiteral("bold")).toBool();
        p.font.underline = o.value(QStringLiteral("underline")).toBool();
        const QString fault = printedFault(p, a4.pageWidth(), a4.pageHeight());
        if (!fault.isEmpty() && !printAllowed(p.text)) faults << fault;
        faults << pages.text(p);
    }
    return faults.join(u'\n');
}

// Each line may name a lost letter, a lone surrogate and a written file. A file is read as it
// stands now, and its fault is reported once, however often the log names it; lost and lone
// letters are reported each time.
QString writeLogFaults(const QString& logPath)
{
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList faults;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains(QStringLiteral("lost"))) faults << lostLetterFault(o.value(QStringLiteral("lost")).toString());
        if (o.contains(QStringLiteral("lone")))
            faults << loneSurrogateFault(o.value(QStringLiteral("lone")).toString());
        const QString path = o.value(QStringLiteral("written")).toString();
        if (path.isEmpty() || fileKindOf(path) == FileKind::Other || fileAllowed(path)) continue;
        if (const QString fault = writtenFault(path); !fault.isEmpty() && !faults.contains(fault)) faults << fault;
    }
    return faults.join(u'\n');
}

// The written hook reads g_checkWritten on every call, so PassOverWritten takes effect while the
// hooks are in place.
platform::TestSeam checks()
{
    platform::TestSeam seam;
    seam.printed = &checkPrinted;
    seam.written = [](const QString& path) {
        if (g_checkWritten) checkWritten(path);
    };
    seam.lostLetter = &checkLost;
    seam.loneSurrogate = &checkLone;
    return seam;
}

// Written files go unchecked from construction until destruction.
PassOverWritten::PassOverWritten() { g_checkWritten = false; }
PassOverWritten::~PassOverWritten() { g_checkWritten = true; }

// The text is added and the destructor removes one copy of it, so two objects with the same text
// each hold an entry of their own.
AllowPrinted::AllowPrinted(QString text) : m_text(std::move(text))
{
    const QMutexLocker lock(&g_allowLock);
    g_allowedPrints << m_text;
}

AllowPrinted::~AllowPrinted()
{
    const QMutexLocker lock(&g_allowLock);
    g_allowedPrints.removeOne(m_text);
}

// The name is matched against the end of each written path until this object is destroyed.
AllowWritten::AllowWritten(QString name) : m_name(std::move(name))
{
    const QMutexLocker lock(&g_allowLock);
    g_allowedFiles << m_name;
}

AllowWritten::~AllowWritten()
{
    const QMutexLocker lock(&g_allowLock);
    g_allowedFiles.removeOne(m_name);
}

} // namespace tovrin::test::rules
