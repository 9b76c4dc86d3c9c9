#include "patentweb/HtmlFile.h"

#include "patentweb/ClaimsDownload.h"
#include "patentweb/ProcessedFile.h"
#include "patentweb/TextRuns.h"
#include "patentweb/Translation.h"
#include "shared/ServiceHosts.h"
#include "shared/TextFind.h"
#include "shared/NumberText.h"

#include <QStringBuilder>
#include <QVarLengthArray>

#include <utility>

namespace tovrin::patentweb::htmlfile {

using shared::find;
using shared::holds;

namespace {

const QString kQ = QStringLiteral("\"");
const QString kCrLf = QStringLiteral("\r\n");
const QString kBrCrLf = QStringLiteral("<BR>\r\n");
const QString kTarget = QStringLiteral("\" target=\"_blank\"");
const QString kFieldMark = QStringLiteral("【分野】");
const QString kColourFont = processed::kTranslationColour;

// What QString::toHtmlEscaped() gives; a text with nothing to escape is shared, not copied.
QString esc(const QString& s)
{
    for (const QChar c : s)
        if (c == u'<' || c == u'>' || c == u'&' || c == u'"') return s.toHtmlEscaped();
    return s;
}

// Every `what` replaced, as QString::replace(what, by) does: the places are found in the text as
// it was, from left to right without overlaps. Done here with the fast search, and in place when
// the sizes match (QString::replace builds a matcher first, which costs more than the search on a
// record's text).
void replaceAll(QString& text, QStringView what, QStringView by)
{
    qsizetype at = find(text, what);
    if (at < 0) return;
    if (what.size() == by.size()) {
        for (; at >= 0; at = find(text, what, at + what.size())) text.replace(at, what.size(), by.data(), by.size());
        return;
    }
    QString out;
    out.reserve(text.size() + 16 * (by.size() - what.size() > 0 ? by.size() - what.size() : 0));
    qsizetype copied = 0;
    for (; at >= 0; at = find(text, what, at + what.size())) {
        out += QStringView(text).sliced(copied, at - copied);
        out += by;
        copied = at + what.size();
    }
    out += QStringView(text).sliced(copied);
    text = std::move(out);
}

void insertBeforeFirst(QString& text, const QString& what, const QString& inserted)
{
    const qsizetype at = find(text, what);
    if (at >= 0) text.insert(at, inserted);
}

void truncateAt(QString& text, const QString& what)
{
    const qsizetype at = find(text, what);
    if (at >= 0) text.truncate(at);
}

QString usptoPatentQuery(const LinkHosts& hosts, const QString& s)
{
    return QStringLiteral("http://") % hosts.uspto % QStringLiteral("/netacgi/") %
           QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PALL&p=1&u=/netahtml/srchnum.htm") %
           QStringLiteral("&r=1&f=G&l=50&s1='") % s % QStringLiteral("'.WKU.&OS=PN/") % s % QStringLiteral("&RS=PN/") % s;
}

QString usptoPublishedQuery(const LinkHosts& hosts, const QString& s)
{
    return QStringLiteral("http://") % hosts.usptoPublished % QStringLiteral("/netacgi/") %
           QStringLiteral("nph-Parser?Sect1=PTO1&Sect2=HITOFF&d=PG01&p=1&u=/netahtml/PTO/srchnum.html") %
           QStringLiteral("&r=1&f=G&l=50&s1='") % s % QStringLiteral("'.PGNR.&OS=DN/") % s % QStringLiteral("&RS=DN/") % s;
}

QString espacenet(const LinkHosts& hosts, const QString& path, const QString& n)
{
    return QStringLiteral("http://") % hosts.espacenet % path % QStringLiteral("?PN=") % n %
           QStringLiteral("&CY=ep&LG=en&DB=EPD");
}

QString headerLink(const QString& address, const QString& caption)
{
    return QStringLiteral("&nbsp;&nbsp;<A HREF=") % kQ % address % kTarget % QLatin1Char('>') % caption % QStringLiteral("</A> ");
}

// The translated title and abstract of the record's own entry.
QString entryPart(const std::optional<QString>& entry, const QString& open, const QString& close)
{
    if (!entry) return {};
    const qsizetype a = find(*entry, open);
    if (a < 0) return {};
    const qsizetype b = find(*entry, close, a + open.size());
    if (b < 0) return {};
    return entry->mid(a + open.size(), b - a - open.size());
}

QString renderTranslatedAbstract(QString ab)
{
    ReplaceFirst(ab, QStringLiteral("フィールド："), kFieldMark);
    ReplaceFirst(ab, QStringLiteral("分野："), kFieldMark);
    insertBeforeFirst(ab, QStringLiteral("【抄録】"), kBrCrLf);
    static const QString ends[] = {QStringLiteral("</FONT> <P>"), QStringLiteral("</FONT><P>"), QStringLiteral("</FONT> </P><P>"),
                                   QStringLiteral("</FONT>  </P><P>"), QStringLiteral("</FONT></P><P>")};
    for (;;) {
        qsizetype at = -1;
        for (const auto& e : ends)
            if ((at = find(ab, e)) >= 0) break;
        if (at < 0) break;
        qsizetype f = find(ab, QStringLiteral("<FONT "), at);
        if (f < 0) f = ab.size();
        ab.replace(at, f - at, QStringLiteral("</FONT><BR>"));
    }
    for (;;) {
        replaceAll(ab, QStringLiteral("</P><P>"), QStringLiteral("<BR>"));
        qsizetype at = find(ab, QStringLiteral("<P>"));
        if (at >= 0) {
            ab.remove(at, 3);
            continue;
        }
        at = find(ab, QStringLiteral("</P>"));
        if (at < 0) break;
        ab.remove(at, 4);
    }
    while (holds(ab, QStringLiteral("<p>")) || holds(ab, QStringLiteral("</p>"))) {
        ab.remove(QStringLiteral("<p>"));
        ab.remove(QStringLiteral("</p>"));
    }
    ab += QStringLiteral("</FONT><FONT SIZE=3>");
    {
        const QString a = QStringLiteral("アブストラクト：</FONT><BR>");
        const qsizetype at = find(ab, a);
        if (at >= 0) ab.remove(at + a.size() - 4, 4);
    }
    while (holds(ab, QStringLiteral("<<"))) ab.replace(QStringLiteral("<<"), QStringLiteral("<"));
    insertBeforeFirst(ab, QStringLiteral("【請求の範囲】"), kBrCrLf);
    {
        const qsizetype at = find(ab, QStringLiteral("範囲】<BR>"));
        if (at >= 0) ab.remove(at + 3, 4);
    }
    for (qsizetype at = ab.indexOf(QChar(0xFF1A)); at >= 0; at = ab.indexOf(QChar(0xFF1A), at + 1 + kBrCrLf.size()))
        ab.insert(at + 1, kBrCrLf);
    static const char16_t* items[] = {u"、A)", u"、B)", u"、C)", u"、D)", u"、E)", u"、F)", u"、G)", u"、H)", u"、I)",
                                      u"、(A)", u"、(B)", u"、(C)", u"、(D)", u"、(E)", u"、(F)", u"、(G)", u"、(H)", u"、(I)"};
    if (ab.indexOf(u')') < 0) return ab; // every item mark ends with one
    for (const auto* m : items) {
        const qsizetype at = find(ab, QStringView(m));
        if (at >= 0) ab.insert(at + 1, kBrCrLf);
    }
    return ab;
}

// Removes field sentences of at most 15 characters (with their "。").
void removeShortFieldSentences(QString& text)
{
    for (;;) {
        const qsizetype f = find(text, kFieldMark);
        if (f < 0) return;
        const qsizetype e = find(text, QStringLiteral("【"), f + 4);
        if (e < 0) return;
        qsizetype s = f + 7;
        bool removed = false;
        for (;;) {
            const qsizetype p = find(text, QStringLiteral("。"), s + 1);
            if (p < 0 || p > e) break;
            if (p - s > 15) {
                s = p;
                continue;
            }
            text.remove(s + 1, p - s);
            removed = true;
            break;
        }
        if (!removed) return;
    }
}

// The first image loses its address and is named after the record.
void nameFirstImage(QString& text, const QString& number)
{
    const qsizetype s = find(text, QStringLiteral(" SRC="));
    if (s < 0) return;
    const qsizetype tagEnd = text.indexOf(QLatin1Char('>'), s);
    qsizetype x = -1;
    for (const char16_t* ext : {u".png", u".GIF", u".gif"})
        if ((x = find(text, QStringView(ext), s)) >= 0) break;
    // An address without one of the extensions inside its own tag keeps the image as it is.
    if (x < 0 || (tagEnd >= 0 && x > tagEnd)) return;
    QString name = QStringLiteral("NAME=") + kQ + processed::kClipPrefix + esc(number);
    if (x + 4 >= text.size() || text[x + 4] != QLatin1Char('"')) name += kQ; // an unquoted address
    text.replace(s + 1, x + 4 - (s + 1), name);
    text.insert(s + 1, QStringLiteral("Align = ") + kQ + QStringLiteral("left") + kQ + QLatin1Char(' '));
}

// The script and active-content checks below do by hand what case-insensitive regular
// expressions did, to the same result for every text (tests/patentweb/ScriptPatterns.h keeps the
// patterns). \s and \w there are ASCII only; a case-insensitive "s" also takes "ſ", a class
// [a-z] also "ſ" and "K" (findNoCase() and isAttributeChar() match them).
bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool isWordChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || c == u'_';
}

// A character of an event attribute's name after "on".
bool isAttributeChar(char16_t c)
{
    return isWordChar(c) || c == u':' || c == u'.' || c == u'-' || c == 0x017F || c == 0x212A;
}

// Where the blanks that end just before `at` begin, not before `floor`.
qsizetype blanksBefore(const char16_t* t, qsizetype at, qsizetype floor)
{
    while (at > floor && isBlank(t[at - 1])) --at;
    return at;
}

bool endsWord(QStringView text, qsizetype end) { return end == text.size() || !isWordChar(text[end].unicode()); }

// The patterns matched nothing at all in a text with a lone surrogate.
bool validUtf16(QStringView text)
{
    return shared::findUnitIn(text, 0xD800, 0xDFFF) < 0 || text.isValidUtf16();
}

// Where the text first holds "script" in any case, or -1.
qsizetype firstScript(QStringView text, qsizetype from = 0) { return shared::findNoCase(text, u"script", from); }

// Where the first closing script tag from `from` ends ("<", "/" and "script" with blanks between,
// then anything up to the next ">"), or -1 when there is none.
qsizetype closingScriptEnd(QStringView text, qsizetype from)
{
    const char16_t* t = text.utf16();
    for (qsizetype k = from; (k = firstScript(text, k)) >= 0; ++k) {
        qsizetype at = blanksBefore(t, k, from);
        if (at == from || t[at - 1] != u'/') continue;
        at = blanksBefore(t, at - 1, from);
        if (at == from || t[at - 1] != u'<') continue;
        // Without a ">" after this one, no later tag closes either.
        const qsizetype gt = text.indexOf(u'>', k + 6);
        return gt < 0 ? -1 : gt + 1;
    }
    return -1;
}

// One pass from left to right, from the first "script" at `from`: each "<script" that ends a
// word, with blanks allowed after the "<", is removed up to the end of the first closing tag after
// it, else to the end of the text (before a final "\n"); the search for the next one begins where
// a removed block ended.
void removeScriptBlocksOnce(QString& text, qsizetype from)
{
    const QStringView v = text;
    const char16_t* t = v.utf16();
    const qsizetype n = v.size();
    QString kept;
    bool removed = false;
    qsizetype copied = 0; // the text before this is in `kept`
    for (qsizetype k = from; (k = firstScript(v, k)) >= 0;) {
        const qsizetype at = blanksBefore(t, k, copied);
        if (at == copied || t[at - 1] != u'<' || !endsWord(v, k + 6)) {
            ++k;
            continue;
        }
        qsizetype end = closingScriptEnd(v, k + 6);
        if (end < 0) end = t[n - 1] == u'\n' ? n - 1 : n; // t[k + 5] is the "t"
        if (!removed) kept.reserve(text.capacity());
        removed = true;
        kept.append(v.sliced(copied, at - 1 - copied));
        copied = k = end;
    }
    if (!removed) return;
    kept.append(v.sliced(copied));
    text = std::move(kept);
}

// True when the text holds a "<script" or "<iframe" tag, opening or closing, or an "on…="
// attribute after a blank, "/" or a quote.
bool holdsActivePart(QStringView text)
{
    const char16_t* t = text.utf16();
    for (const char16_t* word : {u"script", u"iframe"})
        for (qsizetype k = 0; (k = shared::findNoCase(text, QStringView(word), k)) >= 0; ++k) {
            if (!endsWord(text, k + 6)) continue;
            qsizetype at = blanksBefore(t, k, 0);
            if (at > 0 && t[at - 1] == u'/') at = blanksBefore(t, at - 1, 0);
            if (at > 0 && t[at - 1] == u'<') return true;
        }
    // From each "=" back over blanks and the attribute's name, which must begin with "on".
    for (qsizetype q = 0; (q = shared::findUnitIn(text, u'=', u'=', q)) >= 0; ++q) {
        const qsizetype nameEnd = blanksBefore(t, q, 0);
        qsizetype name = nameEnd;
        while (name > 0 && isAttributeChar(t[name - 1])) --name;
        if (nameEnd - name < 2 || name == 0 || (t[name] | 0x20) != u'o' || (t[name + 1] | 0x20) != u'n') continue;
        const char16_t before = t[name - 1];
        if (isBlank(before) || before == u'/' || before == u'"' || before == u'\'') return true;
    }
    return false;
}


// The places of every "<P>" of a text: a mark that begins with one is looked for there only,
// instead of through the whole text. Taken again after every change of the text.
class ParagraphMarks {
public:
    static constexpr QStringView kMark = u"<P>";

    explicit ParagraphMarks(const QString& text) { take(text); }

    void take(const QString& text)
    {
        m_at.clear();
        for (qsizetype p = shared::find(text, kMark); p >= 0; p = shared::find(text, kMark, p + kMark.size())) m_at.append(p);
    }

    // The text was cut to `size`: the marks that no longer fit go.
    void cut(qsizetype size)
    {
        while (!m_at.isEmpty() && m_at.last() + kMark.size() > size) m_at.removeLast();
    }

    // What shared::find(text, mark) gives for a mark that begins with "<P>".
    qsizetype find(const QString& text, QStringView mark) const
    {
        for (const qsizetype p : m_at)
            if (QStringView(text).sliced(p).startsWith(mark)) return p;
        return -1;
    }

private:
    QVarLengthArray<qsizetype, 32> m_at;
};

} // namespace

// ---- Links

QString NormaliseCgiServer(const QString& server)
{
    if (server.isEmpty()) return server;
    QString s = server;
    if (!s.startsWith(QLatin1String("http://"))) s.prepend(QStringLiteral("http://"));
    if (!s.endsWith(QLatin1Char('='))) s += QLatin1Char('=');
    return s;
}

QString TrimKindCode(const QString& number)
{
    for (qsizetype i = 5; i < number.size(); ++i)
        if (number[i] >= QLatin1Char('A')) return number.left(i);
    return number;
}

QString RecordNumber(const QString& anchorName)
{
    QString n = TrimKindCode(anchorName);
    if (n.startsWith(QLatin1String("JP")) && n.size() < 10) n = n.left(4) + n.mid(4).rightJustified(6, QLatin1Char('0'));
    return n;
}

LinkHosts LinkHosts::current()
{
    return {shared::usptoFullTextHost(), shared::usptoPublishedHost(), shared::espacenetHost()};
}

QString FullTextLink(const QString& number) { return FullTextLink(number, LinkHosts::current()); }

QString FullTextLink(const QString& number, const LinkHosts& hosts)
{
    const QString n = esc(number);
    const QStringView prefix = QStringView(number).left(2);
    if (prefix == QLatin1String("US"))
        return number.size() > 12 ? headerLink(usptoPublishedQuery(hosts, esc(number.mid(2))), QStringLiteral("[Full/Text]"))
                                  : headerLink(usptoPatentQuery(hosts, esc(number.mid(2))), QStringLiteral("[Full/Text]"));
    if (prefix == QLatin1String("EP") || prefix == QLatin1String("WO") || prefix == QLatin1String("JP"))
        return headerLink(espacenet(hosts, QStringLiteral("/dips/viewer"), n), QStringLiteral("[Full/Text]"));
    if (prefix == QLatin1String("DE"))
        return headerLink(espacenet(hosts, QStringLiteral("/espacenet/viewer"), n), QStringLiteral("[Full/EPO]"));
    return QStringLiteral("&nbsp;&nbsp;[Full/Text] ");
}

QString ImageLink(const QString& cgiServer, const QString& number)
{
    if (cgiServer.isEmpty()) return QStringLiteral("&nbsp;&nbsp;[Full/Image]");
    return QStringLiteral("&nbsp;&nbsp;<A Href=") % kQ % esc(cgiServer) % esc(number) % kTarget %
           QStringLiteral(">[Full/Image]</A></FONT>");
}

QString TableFullTextCell(const QString& anchorName, const LinkHosts& hosts)
{
    const QString n = TrimKindCode(anchorName);
    const QString prefix = anchorName.left(2);
    if (prefix == QLatin1String("EP") || prefix == QLatin1String("WO") || prefix == QLatin1String("JP"))
        return QStringLiteral("<font size=1><A HREF=") + kQ + espacenet(hosts, QStringLiteral("/dips/viewer"), esc(n)) + kTarget %
               QStringLiteral(">FT</A></font> ");
    if (n.size() >= 11)
        return QStringLiteral("<font size=1> <A HREF=") + kQ + usptoPublishedQuery(hosts, esc(n.mid(2))) + kTarget %
               QStringLiteral(">FT</A></font> ");
    return QStringLiteral("<font size=1> <A HREF=") + kQ + usptoPatentQuery(hosts, esc(n.mid(2))) + kTarget + QStringLiteral(">FT</A></font>");
}

// ---- Translation

void TranslationBufferBuilder::add(QString s)
{
    ReplaceFirst(s, QStringLiteral("アブストラクト"), QStringLiteral("抄録"));
    if (s.endsWith(QStringLiteral("以下を含む：")) || s.endsWith(QStringLiteral("以下を包含する："))) {
        m_held = s;
        return;
    }
    if (!m_held.isEmpty()) {
        const qsizetype c = find(s, QStringLiteral("。"));
        if (c >= 0) {
            if (c + 1 > 100) {
                s = m_held + s;
            } else {
                const QString h = m_held.left(m_held.size() - 1);
                const qsizetype n = find(h, QStringLiteral("以下を"));
                s = h.left(n) + s.left(c) + QStringLiteral("を") + h.mid(n + 3) + s.mid(c);
            }
            m_held.clear();
        }
    }
    if (holds(s, QStringLiteral("ED:"))) s += QLatin1Char('\n');
    if (holds(s, QStringLiteral("ED："))) s += QLatin1Char('\n');
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0 && dot == s.size() - 1 && dot <= 2) s += QStringLiteral("<BR>");
    m_out += s;
}

QString BuildTranslationBuffer(const QStringList& lines)
{
    TranslationBufferBuilder b;
    for (const QString& s : lines) b.add(s);
    return b.take();
}

// ---- One record

QString TrailingBreaks(qsizetype n)
{
    static const QString breaks[] = {QStringLiteral("<BR><BR><br><br><br><BR><BR><BR><BR>"),
                                     QStringLiteral("<BR><BR><br><br><BR><BR><BR><BR>"),
                                     QStringLiteral("<BR><BR><br><br><BR><BR><BR>"),
                                     QStringLiteral("<BR><BR><br><br><BR><BR>"),
                                     QStringLiteral("<BR><BR><br><br><BR>"),
                                     QStringLiteral("<BR><BR><br><br>"),
                                     QStringLiteral("<BR><BR><br>"),
                                     QStringLiteral("<BR><BR>"),
                                     QStringLiteral("<BR>")};
    static const int limits[] = {1500, 1610, 1720, 1830, 1940, 2050, 2160, 2270, 2380};
    for (int i = 0; i < 9; ++i)
        if (double(n) < limits[i] * 1.3) return breaks[i];
    return {};
}

QString RenderRecord(QString text, QString& number, const RecordContext& c)
{
    // 1. Number and links.
    number = RecordNumber(number);
    const QString links = FullTextLink(number, c.hosts) + ImageLink(c.cgiServer, number);

    // 2. Header line.
    const qsizetype h = find(text, QStringLiteral("<B>Record "));
    if (h >= 0) {
        const qsizetype gt = text.indexOf(QLatin1Char('>'), h + 6);
        if (gt >= 0 && gt - h - 13 >= 0) {
            const QString position = text.mid(h + 10, gt - h - 13);
            text.replace(h, gt + 9 - h, processed::HeaderLine(position, c.count, c.back, c.next, links));
        }
    }

    if (c.translation) {
        const std::optional<QString> entry = c.translations.entry(number);
        // 3. Translated title above the title line, the title between its marks.
        const qsizetype t1 = find(text, processed::kNumberHeading);
        const qsizetype t = t1 >= 0 ? find(text, processed::kNumberHeading, t1 + 10) : -1;
        const qsizetype u = t >= 0 ? find(text, QStringLiteral("</B>"), t + 12) : -1;
        if (u >= 0) {
            const QString title = entryPart(entry, QStringLiteral("TI："), QStringLiteral("AB："));
            text.insert(u + 4, processed::kTitleClose);
            text.insert(t, QStringLiteral("<center>") + kColourFont + title + QStringLiteral("</FONT><FONT SIZE=3></center>") +
                               processed::kTitleOpen);
        }
        // 4. The heading of field and abstract.
        qsizetype k = -1;
        for (const char16_t* head : {u"<B>Field:", u"<B>Abstract: </B>", u"<B>Abstract:", u"Abstract: </B>"})
            if ((k = find(text, QStringView(head))) >= 0) break;
        if (k < 0) {
            k = find(text, QStringLiteral("<B>Abstr act:"));
            if (k >= 0) text.remove(k + 8, 1);
        }
        // 5, 6. The translated abstract before the heading.
        const QString ab =
            renderTranslatedAbstract(entryPart(entry, QStringLiteral("AB："), QStringLiteral("ED：")));
        if (k >= 0) text.insert(k, kColourFont + ab + QStringLiteral("</FONT><BR>"));
        // Marks with a common head are looked for only when the text holds the head.
        if (holds(text, u"Abstract: </B> <")) {
            qsizetype at = find(text, QStringLiteral("Abstract: </B> <P>"));
            if (at >= 0) text.remove(at + 14, 4);
            else if ((at = find(text, QStringLiteral("Abstract: </B> <p>"))) >= 0) text.remove(at + 14, 4);
        }
        if (holds(text, u"</p><")) {
            replaceAll(text, QStringLiteral("</p><BR>"), QStringLiteral("<BR>"));
            replaceAll(text, QStringLiteral("</p><P>"), QString());
        }
        replaceAll(text, QStringLiteral("</center><P>"), QStringLiteral("</center>"));
        // 7. Bold headings.
        for (QStringView head : {QStringView(u"【分野】"), QStringView(u"【抄録】"), QStringView(u"【請求の範囲】")}) {
            const qsizetype at = find(text, head);
            if (at < 0) continue;
            text.insert(at + head.size(), QStringLiteral("</B>"));
            text.insert(at, QStringLiteral("<B>"));
        }
        // 8. Phrase repairs, inside the field section only.
        const qsizetype f = find(text, kFieldMark);
        if (f >= 0) {
            qsizetype z = find(text, QStringLiteral("【"), f + 1);
            if (z < 0) z = text.size();
            text.replace(f, z - f, RepairFieldPhrases(text.mid(f, z - f), PhraseTable::HtmlFile));
        }
    }

    // 9. Short field sentences.
    removeShortFieldSentences(text);
    // 10. The drawing, named for the page's script.
    if (c.hasAnchor) nameFirstImage(text, number);
    // 11. Bibliographic blocks.
    ParagraphMarks paragraphs(text);
    for (const char16_t* b : {u"<P> <B>Int'l Class", u"<P> <B>Priority:", u"<P> <B>Designated States:"}) {
        const qsizetype at = paragraphs.find(text, b);
        if (at < 0) continue;
        text.replace(at, 4, QStringLiteral("<br>"));
        paragraphs.take(text);
    }
    for (;;) {
        const qsizetype a = find(text, QStringLiteral("<a href=# onClick="));
        if (a < 0) break;
        const qsizetype e = find(text, QStringLiteral("</a>"), a);
        if (e < 0) break;
        text.remove(a, e + 4 - a);
        paragraphs.take(text);
    }
    // 12. Tail cuts.
    {
        qsizetype at = -1;
        for (const char16_t* m : {u"<P> <P><B>US Patents Cited", u"<P><B>Patent", u"Citations:", u"<P><B>Other Reference",
                                  u"<P><B>Foreign References"}) {
            const QStringView mark(m);
            if ((at = mark.startsWith(ParagraphMarks::kMark) ? paragraphs.find(text, mark) : find(text, mark)) >= 0) break;
        }
        if (at >= 0) text.truncate(at);
        truncateAt(text, QStringLiteral("Agent(s):"));
        truncateAt(text, QStringLiteral("Examiner(s):"));
        paragraphs.cut(text.size());
    }
    // 13. Paragraphs.
    for (const auto& [what, by] : {std::pair{u"<P><BR>", u"<BR>"}, std::pair{u"<P> <BR>", u"<BR>"},
                                   std::pair{u"<P> \r\n<BR>", u"<BR>"}, std::pair{u"<P> <B>PCT ", u"<br> <B>PCT "}}) {
        if (paragraphs.find(text, what) < 0) continue;
        text.replace(QStringView(what).toString(), QStringView(by).toString());
        paragraphs.take(text);
    }
    // 14, 15. Page end and trailing breaks.
    const qsizetype end = find(text, QStringLiteral("</BODY></HTML>"));
    if (end >= 0) text.remove(end, 14);
    text += TrailingBreaks(text.size());
    return RemoveActiveParts(std::move(text));
}

// ---- Frame of a record piece

QString RemoveScriptBlocks(QString text)
{
    qsizetype first = firstScript(text);
    if (first < 0 || !validUtf16(text)) return text;
    // Removing one block can join the text around it into another; none is left once the
    // text holds no "script".
    for (;;) {
        const qsizetype before = text.size();
        removeScriptBlocksOnce(text, first);
        if (text.size() == before || (first = firstScript(text)) < 0) return text;
    }
}

bool HoldsActiveParts(QStringView text) { return holdsActivePart(text) && validUtf16(text); }

QString RemoveActiveParts(QString text)
{
    if (!HoldsActiveParts(text)) return text;
    return removeActiveContent(std::move(text));
}

FramedPiece FramePiece(QString piece)
{
    FramedPiece out;
    {
        // Framed in one buffer with room for what the rendering inserts (header, translation).
        QString framed;
        framed.reserve(kCrLf.size() + processed::kRecordFrameStart.size() + piece.size() + 2048);
        framed += kCrLf;
        framed += processed::kRecordFrameStart;
        framed += piece;
        piece = std::move(framed);
    }
    replaceAll(piece, QStringLiteral(".sub."), QString());
    piece = RemoveScriptBlocks(std::move(piece));
    const qsizetype a = find(piece, QStringLiteral("<A NAME="));
    if (a >= 0) {
        out.hasAnchor = true;
        const qsizetype g = piece.indexOf(QLatin1Char('>'), a);
        if (g >= 0 && g - 1 - (a + 9) >= 0) out.anchorName = piece.mid(a + 9, g - 1 - (a + 9));
        // The class blocks move into the centred issue line; without one they stay where they are
        // (taken out in place, and put back in reverse order when there is no issue line).
        QString blocks;
        struct Taken {
            qsizetype at;    // where it was taken out
            qsizetype block; // its text in `blocks`
            qsizetype size;
        };
        Taken taken[2];
        int takenCount = 0;
        for (const char16_t* mark : {u"<B>US.Class", u"<B>Int'l Class"}) {
            const qsizetype b = find(piece, QStringView(mark));
            const qsizetype p = b >= 0 ? find(piece, QStringLiteral("<P>"), b) : -1;
            if (p < 0) continue;
            taken[takenCount++] = {b, blocks.size(), p - b};
            blocks += QStringView(piece).mid(b, p - b);
            piece.remove(b, p + 3 - b);
        }
        qsizetype at = find(piece, QStringLiteral("<B>Issued"));
        qsizetype p = at >= 0 ? find(piece, QStringLiteral("<P>"), at) : -1;
        if (p < 0) {
            at = find(piece, QStringLiteral("Published</B>"));
            p = at >= 0 ? find(piece, QStringLiteral("<P>"), at) : -1;
        }
        if (p >= 0) {
            piece.replace(p, 3, QStringLiteral("<center>") % blocks % QStringLiteral("</center><P>"));
        } else {
            for (int i = takenCount - 1; i >= 0; --i)
                piece.insert(taken[i].at, QStringView(blocks).mid(taken[i].block, taken[i].size) % QStringLiteral("<P>"));
        }
    }
    const qsizetype link = find(piece, QStringLiteral("<A HREF="));
    const qsizetype rec = find(piece, QStringLiteral("<B>Record "));
    if (link >= 0 && rec >= 0 && link < rec) piece.remove(link, rec - link);
    out.text = std::move(piece);
    return out;
}

// ---- Piece 1

Contents ContentsSection(QString piece)
{
    Contents out;
    out.targets << QString();
    piece.remove(QLatin1Char('\n'));
    piece.remove(QLatin1Char('\r'));
    // Script blocks first, by one pattern: the tag by tag pass after it is needed only when a
    // frame or an event attribute is left.
    piece = RemoveActiveParts(RemoveScriptBlocks(std::move(piece)));
    const qsizetype img = find(piece, QStringLiteral("<IMG "));
    if (img >= 0) {
        const qsizetype e = piece.indexOf(QLatin1Char('>'), img);
        if (e >= 0) piece.remove(img, e + 1 - img);
    }
    const QString heading = QStringLiteral("Table of Contents");
    qsizetype t = find(piece, heading);
    if (t < 0) return out;
    out.found = true;
    for (qsizetype a = find(piece, QStringLiteral("<A HREF="), t + 10); a >= 0;) {
        const qsizetype q = piece.indexOf(QLatin1Char('>'), a);
        if (q < 0) break;
        QString target = piece.mid(a + 8, q - a - 8);
        target.remove(QLatin1Char('"'));
        target.remove(QLatin1Char('#'));
        out.targets << target;
        a = find(piece, QStringLiteral("<A HREF="), q + 40);
    }
    // An indent before every "<B>" of the list, each search going on 10 characters after the last
    // "<B>"; then, in the indented text, a break after every "</B>", each search going on 46
    // characters after the last "</B>". Both found first, then built in one pass.
    const QString indent = QStringLiteral("<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
    const QString lineBreak = QStringLiteral("<br>");
    std::vector<qsizetype> indents;
    for (qsizetype b = find(piece, u"<B>", t + 50); b >= 0; b = find(piece, u"<B>", b + 10)) indents.push_back(b);
    std::vector<qsizetype> breaks; // after the "</B>", in the places of `piece`
    {
        std::size_t before = 0; // indents before the "</B>"
        qsizetype next = t + 50; // in the places of the indented text
        for (qsizetype c = find(piece, u"</B>", t + 50); c >= 0; c = find(piece, u"</B>", c + 1)) {
            while (before < indents.size() && indents[before] < c) ++before;
            const qsizetype shifted = c + qsizetype(before) * indent.size();
            if (shifted < next) continue;
            breaks.push_back(c + 4);
            next = shifted + 46;
        }
    }
    out.line.reserve(piece.size() + qsizetype(indents.size()) * indent.size() + qsizetype(breaks.size()) * lineBreak.size());
    qsizetype copied = 0;
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < indents.size() || k < breaks.size()) {
        // A break and an indent at one place: the break comes first.
        const bool isBreak = k < breaks.size() && (i == indents.size() || breaks[k] <= indents[i]);
        const qsizetype at = isBreak ? breaks[k++] : indents[i++];
        out.line += QStringView(piece).mid(copied, at - copied);
        out.line += isBreak ? lineBreak : indent;
        copied = at;
    }
    out.line += QStringView(piece).mid(copied);
    return out;
}

QStringList TableHeadLines()
{
    QStringList l{QStringLiteral("<table border=") + kQ + QStringLiteral("1") + kQ + QStringLiteral(">"), QStringLiteral("<TR>"),
                  QStringLiteral("<td width=") + kQ + QStringLiteral("3%") + kQ + QStringLiteral(">")};
    for (const char* w : {"8%", "2%", "40%", "20%", "5%", "5%", "10%"})
        l << QStringLiteral("<td width=") + kQ + QLatin1String(w) + kQ + QStringLiteral(" VALIGN=TOP>");
    l << QStringLiteral("<tr><td>　<td>特許番号<td><font size=") + kQ + QStringLiteral("1") + kQ +
             QStringLiteral(">全文</font><td>題名<td>出願人<td>発行日<td>担当<td>コメント");
    return l;
}

QStringList TableRows(const QString& piece, const QString& cgiServer)
{
    QStringList out;
    const qsizetype pre = find(piece, QStringLiteral("<PRE>"));
    if (pre < 0) return out;
    const LinkHosts hosts = LinkHosts::current();
    const qsizetype preEnd = find(piece, QStringLiteral("</PRE>"), pre + 10);
    QString block = preEnd >= 0 ? piece.mid(pre + 5, preEnd - pre - 5) : piece.mid(pre + 5);
    const QString top = QStringLiteral("<td VALIGN=") + kQ + QStringLiteral("TOP") + kQ + QStringLiteral(">");
    const QString topLeft = QStringLiteral("<td VALIGN=") + kQ + QStringLiteral("TOP") + kQ + QStringLiteral(" ALIGN=") + kQ +
                            QStringLiteral("left") + kQ + QStringLiteral(">");
    for (;;) {
        const qsizetype dot = find(block, QStringLiteral(". "));
        const QString number = (QStringLiteral("   ") + shared::numberText(shared::leniantNumber(dot >= 0 ? block.left(dot) : QString()))).right(3);
        QString cell2;
        QString cell3;
        const qsizetype a = find(block, QStringLiteral("<A HREF="));
        const qsizetype ae = a >= 0 ? find(block, QStringLiteral("</A>"), a) : -1;
        const qsizetype endA = find(block, QStringLiteral("</A>"));
        if (ae >= 0) {
            const QString element = block.mid(a, ae + 4 - a);
            const qsizetype hash = element.indexOf(QLatin1Char('#'));
            const qsizetype gt = hash >= 0 ? element.indexOf(QLatin1Char('>'), hash) : -1;
            if (element.size() >= 20 && gt >= 0 && gt - 1 - (hash + 1) >= 0) {
                const QString anchor = element.mid(hash + 1, gt - 1 - (hash + 1));
                cell2 = cgiServer.isEmpty() ? esc(anchor)
                                            : element.left(hash) + esc(cgiServer) + esc(anchor) + kTarget + QLatin1Char('>') +
                                                  esc(anchor) + QStringLiteral("</A>");
                cell3 = TableFullTextCell(anchor, hosts);
            }
        }
        QString date;
        QString applicant;
        if (endA >= 0) {
            date = block.mid(endA + 14, 8);
            const qsizetype dbl = find(block, QStringLiteral("  "), endA + 27);
            if (dbl >= 0 && dbl > endA + 25) applicant = block.mid(endA + 25, dbl - endA - 25);
        }
        const qsizetype b = find(block, QStringLiteral("<B>"));
        if (b < 0) break;
        const qsizetype be = find(block, QStringLiteral("</B>"), b + 5);
        if (be < 0) break;
        const QString title = block.mid(b + 3, be - b - 3);
        block = block.mid(be + 4);
        out << QStringLiteral("<tr>") + topLeft << number + top + cell2 << topLeft + cell3 + QStringLiteral("</A>")
            << top + title + QStringLiteral("<td VALIGN=TOP>") + applicant << top + date
            << top + QStringLiteral("　") + top + QStringLiteral("　");
    }
    return out;
}

FirstPiece TakeFirstPiece(const QString& piece, bool table, const QString& cgiServer, RecordSequence& records)
{
    FirstPiece out;
    if (table) {
        out.lines << TableRows(piece, cgiServer) << QStringLiteral("</table>") << processed::kLastLine;
        return out;
    }
    Contents contents = ContentsSection(piece);
    if (!contents.found) {
        out.lines << processed::kLastLine;
        return out;
    }
    out.lines << contents.line;
    records.setTargets(std::move(contents.targets));
    out.recordsFollow = true;
    return out;
}

// ---- Cutting the page

QString PieceCutter::cleanPiece(QString piece) const
{
    const qsizetype html = find(piece, QStringLiteral("<HTML>"));
    if (html < 0) return piece;
    const qsizetype copy = find(piece, QStringLiteral("<font size=-1>&copy;"));
    if (copy > html) piece.remove(html, copy - html);
    return piece;
}

void PieceCutter::addLine(const QString& line, std::vector<QString>& done)
{
    if (m_inCitations) {
        if (!holds(line, QStringLiteral("Applications:")) && !holds(line, processed::kRecordSeparator)) return;
        m_inCitations = false;
    }
    if (holds(line, QStringLiteral("Citations:"))) m_inCitations = true;
    m_work += QLatin1Char(' ');
    m_work += line;
    for (;;) {
        const qsizetype hr = find(m_work, processed::kRecordSeparator, std::max<qsizetype>(9, m_searched));
        if (hr < 0) {
            m_searched = std::max<qsizetype>(0, m_work.size() - processed::kRecordSeparator.size() + 1);
            return;
        }
        // The piece keeps the buffer; the rest of the line begins the next piece, in a buffer
        // sized for a piece like this one.
        QString next;
        next.reserve(std::min<qsizetype>(hr + hr / 4, 1 << 16));
        next += QStringView(m_work).mid(hr);
        m_work.truncate(hr);
        done.push_back(cleanPiece(std::move(m_work)));
        m_work = std::move(next);
        m_searched = 0;
    }
}

QString PieceCutter::finish()
{
    QString rest = cleanPiece(std::move(m_work));
    m_work.clear();
    m_searched = 0;
    return rest;
}

QString RecordSequence::render(const QString& piece, RecordContext& context)
{
    FramedPiece framed = FramePiece(piece);
    if (framed.hasAnchor) {
        ++m_k;
        m_number = framed.anchorName;
    }
    context.hasAnchor = framed.hasAnchor;
    context.next = processed::NavElement(esc(target(m_k + 1)), processed::kNextText);
    context.back = processed::NavElement(esc(target(m_k - 1)), processed::kBackText);
    return RenderRecord(std::move(framed.text), m_number, context);
}

} // namespace tovrin::patentweb::htmlfile
