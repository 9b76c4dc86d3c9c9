#include "PatentWebPage.h"
#include "shared/SavedPage.h"

#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "platform/RawText.h"
#include "platform/TextLineReader.h"
#include "shared/TextFind.h"

#include <initializer_list>

namespace tovrin::shared {

namespace {
const QString kPatentWebSigns[] = {QStringLiteral("<TITLE>MicroPatent"), QStringLiteral("<TITLE>Patent Web"),
                                   QStringLiteral("<TITLE>PatSearch"), QStringLiteral("MicroPatent</font"),
                                   QStringLiteral("PatSearch FullTex")};
// The marks that cut a page into records and a record into its fields, as the server writes them.
const QString kRecordMarks[] = {QStringLiteral("<B>Record "), QStringLiteral("<HR>"), QStringLiteral("<CENTER>"),
                                QStringLiteral("</CENTER>"),  QStringLiteral("<B>"),  QStringLiteral("</B>")};
} // namespace

bool hasPatentWebSign(const QString& text)
{
    for (const QString& sign : kPatentWebSigns)
        if (findNoCase(text, sign) >= 0) return true;
    return false;
}

namespace {

bool isUpperLetter(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}
bool isNameChar(QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }

// The tag name at `at` ("p", "/pre") equals `name` in any case and ends there.
bool tagNameAt(QStringView line, qsizetype at, QStringView name)
{
    if (line.size() - at < name.size() || line.mid(at, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    return at + name.size() == line.size() || !isNameChar(line[at + name.size()]);
}

// The tags the server writes in upper case only and bare, as it writes them.
const QString kBareTags[] = {QStringLiteral("<P>"),     QStringLiteral("<PRE>"),  QStringLiteral("</PRE>"),
                             QStringLiteral("<DD>"),    QStringLiteral("<H>"),    QStringLiteral("</H>"),
                             QStringLiteral("<BR>"),    QStringLiteral("</A>"),   QStringLiteral("<HTML>"),
                             QStringLiteral("</BODY>"), QStringLiteral("</HTML>")};
// The page's foot, whose start ends the head the HTML file job drops from a piece.
const QString kCopyrightFoot = QStringLiteral("<font size=-1>&copy;");

// The next quote of each kind on a line, each search remembered: the tags of a line do not
// search its rest again for a quote that is far off or missing.
struct Quotes {
    MarkFinder doubles, singles;
    explicit Quotes(const QString& line) : doubles(line, QStringLiteral("\"")), singles(line, QStringLiteral("'")) {}
    qsizetype next(QChar quote, qsizetype i) { return quote == QLatin1Char('"') ? doubles.find(i) : singles.find(i); }
};

// The start tag "<NAME …>" at `lt` (its name `nameSize` long) written with its name in upper
// case and the attributes `quoted` (in any case) named in upper case with their values in double
// quotes; the other attributes, and the blanks between them, as they stand. Sets `end` past the
// tag's ">". nullopt when the tag is not closed on the line, a "<" stands in it outside a quoted
// value, or a value cannot be quoted so.
std::optional<QString> serverStartTag(QStringView line, qsizetype lt, qsizetype nameSize,
                                      std::initializer_list<QStringView> quoted, Quotes& quotes, qsizetype& end)
{
    QString out = QLatin1Char('<') + line.mid(lt + 1, nameSize).toString().toUpper();
    const qsizetype n = line.size();
    const auto plain = [&line](qsizetype i) {
        const QChar c = line[i];
        return !isBlank(c) && c != QLatin1Char('=') && c != QLatin1Char('>') && c != QLatin1Char('<');
    };
    qsizetype i = lt + 1 + nameSize;
    for (;;) {
        const qsizetype blanks = i;
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n || line[i] == QLatin1Char('<')) return std::nullopt;
        if (line[i] == QLatin1Char('>')) {
            out += line.mid(blanks, i + 1 - blanks);
            end = i + 1;
            return out;
        }
        const qsizetype nameStart = i;
        while (i < n && plain(i)) ++i;
        const QStringView name = line.mid(nameStart, i - nameStart);
        qsizetype j = i;
        while (j < n && isBlank(line[j])) ++j;
        if (j >= n || line[j] != QLatin1Char('=')) {
            if (i == nameStart) return std::nullopt; // a stray "="
            out += line.mid(blanks, i - blanks);     // an attribute without a value
            continue;
        }
        ++j;
        while (j < n && isBlank(line[j])) ++j;
        if (j >= n) return std::nullopt;
        QStringView value;
        if (line[j] == QLatin1Char('"') || line[j] == QLatin1Char('\'')) {
            const qsizetype q = quotes.next(line[j], j + 1);
            if (q < 0) return std::nullopt;
            value = line.mid(j + 1, q - j - 1);
            i = q + 1;
        } else {
            i = j;
            while (i < n && plain(i)) ++i;
            value = line.mid(j, i - j);
        }
        bool ours = false;
        for (const QStringView q : quoted) ours = ours || name.compare(q, Qt::CaseInsensitive) == 0;
        if (ours && !value.contains(QLatin1Char('"'))) {
            out += line.mid(blanks, nameStart - blanks);
            out += name.toString().toUpper();
            out += QStringLiteral("=\"");
            out += value;
            out += QLatin1Char('"');
        } else {
            out += line.mid(blanks, i - blanks);
        }
    }
}

bool textAt(QStringView line, qsizetype at, QStringView text)
{
    return line.mid(at, text.size()).compare(text, Qt::CaseInsensitive) == 0;
}

// The server's form of the tag at `lt` (the anchor, the links, the images, the bare tags, the
// foot), and in `end` where the page's own form ends; nullopt when the tag stands as it is.
std::optional<QString> serverFormAt(QStringView line, qsizetype lt, Quotes& quotes, qsizetype& end)
{
    if (tagNameAt(line, lt + 1, u"a")) return serverStartTag(line, lt, 1, {u"name", u"href"}, quotes, end);
    if (tagNameAt(line, lt + 1, u"img")) return serverStartTag(line, lt, 3, {u"src"}, quotes, end);
    if (tagNameAt(line, lt + 1, u"image")) return serverStartTag(line, lt, 5, {u"src"}, quotes, end);
    if (tagNameAt(line, lt + 1, u"font")) {
        // The foot's size unquoted, its sign as an entity.
        for (const QStringView sign : {QStringView(u"&copy;"), QStringView(u"\u00A9")}) {
            const QString saved = QStringLiteral("<font size=\"-1\">") + sign.toString();
            if (textAt(line, lt, saved)) {
                end = lt + saved.size();
                return kCopyrightFoot;
            }
        }
        return std::nullopt;
    }
    // A browser writes the end of every paragraph: "</p>" before the next one's start, where the
    // server wrote its "<P>" alone.
    if (textAt(line, lt, u"</p><p>")) {
        end = lt + 7;
        return QStringLiteral("<P>");
    }
    for (const QString& bare : kBareTags) {
        if (textAt(line, lt, bare)) {
            end = lt + bare.size();
            return bare;
        }
    }
    return std::nullopt;
}

// The record anchor "<A NAME=" whose name is not in double quotes, with its name quoted.
std::optional<QString> quotedAnchorAt(QStringView line, qsizetype lt, Quotes& quotes, qsizetype& end)
{
    static const QString kAnchor = QStringLiteral("<A NAME=");
    if (!line.mid(lt).startsWith(kAnchor) || line.mid(lt + kAnchor.size()).startsWith(QLatin1Char('"')))
        return std::nullopt;
    return serverStartTag(line, lt, 1, {u"name", u"href"}, quotes, end);
}

// The line with the tags `form` gives rewritten, made in one pass.
void rewriteTags(QString& line, std::optional<QString> (*form)(QStringView, qsizetype, Quotes&, qsizetype&))
{
    const QStringView view(line);
    Quotes quotes(line);
    QString out;
    qsizetype done = 0;
    for (qsizetype lt = view.indexOf(QLatin1Char('<')); lt >= 0;) {
        qsizetype end = -1;
        const std::optional<QString> tag = form(view, lt, quotes, end);
        if (!tag) {
            lt = view.indexOf(QLatin1Char('<'), lt + 1);
            continue;
        }
        if (out.isNull()) out.reserve(line.size() + 64);
        out += view.mid(done, lt - done);
        out += *tag;
        done = end;
        lt = view.indexOf(QLatin1Char('<'), end);
    }
    if (out.isNull()) return;
    out += view.mid(done);
    line = std::move(out);
}

} // namespace

namespace {
bool isAsciiLetter(QChar c) { return isUpperLetter(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')); }
} // namespace

bool PatentWebTagScan::line(QStringView l)
{
    const qsizetype n = l.size();
    qsizetype i = 0;
    while (!m_decided && i < n) {
        switch (m_in) {
        case In::PlainText: return true; // text to the end of the page: nothing tells any more
        case In::Comment:
        case In::Bogus:
        case In::RawText:
        case In::Quoted: {
            const qsizetype e = m_in == In::Comment  ? l.indexOf(u"-->", i)
                                : m_in == In::Bogus  ? l.indexOf(QLatin1Char('>'), i)
                                : m_in == In::Quoted ? l.indexOf(m_quote, i)
                                                     : findNoCase(l, m_rawEnd, i);
            if (e < 0) return true;
            if (m_in == In::Comment) i = e + 3;
            else if (m_in == In::RawText) i = e + m_rawEnd.size();
            else i = e + 1;
            // The raw text's end tag is passed over to its ">"; a value goes back to its tag.
            m_in = m_in == In::RawText ? In::Bogus : m_in == In::Quoted ? In::Tag : In::Text;
            m_afterEquals = false;
            break;
        }
        case In::Tag: {
            const QChar c = l[i++];
            if (c == QLatin1Char('>')) {
                m_in = In::Text;
                if (const platform::RawTextElement* raw = platform::rawTextElement(QStringView(m_tag))) {
                    m_in = raw->closes ? In::RawText : In::PlainText;
                    m_rawEnd = QStringLiteral("</") + m_tag;
                }
            } else if (c == QLatin1Char('=')) {
                m_afterEquals = true;
            } else if ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && m_afterEquals) {
                m_in = In::Quoted;
                m_quote = c;
            } else if (!isBlank(c)) {
                m_afterEquals = false;
            }
            break;
        }
        case In::Text: {
            const qsizetype lt = l.indexOf(QLatin1Char('<'), i);
            if (lt < 0) return true;
            i = lt + 1;
            if (l.mid(lt).startsWith(u"<!--")) {
                m_in = In::Comment;
                i = lt + 4;
                break;
            }
            if (lt + 1 >= n) return true;
            if (l[lt + 1] == QLatin1Char('!') || l[lt + 1] == QLatin1Char('?')) {
                m_in = In::Bogus;
                break;
            }
            const bool endTag = l[lt + 1] == QLatin1Char('/');
            const qsizetype name = endTag ? lt + 2 : lt + 1;
            if (name >= n || !isAsciiLetter(l[name])) break; // a "<" of the text
            if (isUpperLetter(l[name])) {
                m_upper = m_decided = true;
                break;
            }
            qsizetype k = name;
            while (k < n && isNameChar(l[k])) ++k;
            m_tag = endTag ? QString() : l.mid(name, k - name).toString().toLower();
            // The server's upper-case-only marks in lower case: a browser wrote the page.
            if (m_tag == QLatin1String("hr") || m_tag == QLatin1String("center") ||
                (m_tag == QLatin1String("b") && l.mid(k).startsWith(u">Record", Qt::CaseInsensitive))) {
                m_decided = true;
                break;
            }
            m_in = In::Tag;
            m_afterEquals = false;
            i = k;
            break;
        }
        }
    }
    return !m_decided;
}

void canonicalPatentWebMarks(QString& line, PatentWebTags tags)
{
    if (!line.contains(QLatin1Char('<'))) return;
    for (const QString& mark : kRecordMarks) {
        for (qsizetype at = findNoCase(line, mark); at >= 0; at = findNoCase(line, mark, at + mark.size())) {
            if (QStringView(line).sliced(at, mark.size()) != mark) line.replace(at, mark.size(), mark);
        }
    }
    if (tags == PatentWebTags::AllLowerCase) rewriteTags(line, serverFormAt);
    else if (line.contains(QLatin1String("<A NAME=")))
        rewriteTags(line, quotedAnchorAt); // quoted, as the server writes it
}

std::optional<PatentWebPageLines> PatentWebPageLines::read(const QString& path)
{
    if (isSingleFileSaveFile(path)) return std::nullopt;
    auto page = platform::PageLines::read(path);
    if (!page) return std::nullopt;
    PatentWebPageLines lines;
    lines.m_page = std::move(*page);
    PatentWebTagScan scan;
    while (const auto l = lines.m_page.next())
        if (!scan.line(*l)) break;
    lines.m_tags = scan.tags();
    lines.m_page.rewind();
    return lines;
}

std::optional<QString> PatentWebPageLines::next()
{
    auto line = m_page.next();
    if (line) canonicalPatentWebMarks(*line, m_tags);
    return line;
}

bool forEachPatentWebPageLine(const QString& path, const std::function<bool(const QString&)>& line)
{
    // A page shows its case in its first telling tags; only a page that shows none is read to its
    // end before its lines go out. Both passes read the one opened file.
    if (isSingleFileSaveFile(path)) return false;
    platform::TextLineReader reader;
    if (!reader.openPage(path)) return false;
    PatentWebTagScan scan;
    while (const auto l = reader.next())
        if (!scan.line(*l)) break;
    if (reader.failed() || !reader.rewind()) return false;
    const PatentWebTags tags = scan.tags();
    while (auto l = reader.next()) {
        canonicalPatentWebMarks(*l, tags);
        if (!line(*l)) return true;
    }
    return !reader.failed();
}

} // namespace tovrin::shared
