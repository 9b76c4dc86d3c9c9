#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileText.h"

#include "patentweb/ActiveContent.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/ProcessedFile.h"
#include "patentweb/TextRuns.h"
#include "patentweb/Translation.h"
#include "shared/HtmlTag.h"
#include "shared/ServiceHosts.h"
#include "shared/TextFind.h"
#include "shared/NumberText.h"

#include <QStringBuilder>
#include <QVarLengthArray>

#include <utility>

namespace tovrin::patentweb::htmlfile {

using namespace detail;
using shared::find;
using shared::holds;

namespace {

const QString kBrCrLf = QStringLiteral("<BR>\r\n");

void insertBeforeFirst(QString& text, const QString& what, const QString& inserted)
{
    const qsizetype at = find(text, what);
    if (at >= 0) text.insert(at, inserted);
}

// The next link at or after `from` whose address is "#" ("<a href=# onClick=… title=…>",
// "<A HREF=\"#\">"), or -1.
qsizetype ScriptedLinkAt(const QString& text, qsizetype from)
{
    for (qsizetype a = shared::findStartTag(text, u"a", from); a >= 0; a = shared::findStartTag(text, u"a", a + 2))
        if (shared::tagAttribute(text, a, u"href") == QLatin1String("#")) return a;
    return -1;
}

const QString kFieldMark = QStringLiteral("【分野】");
const QString kColourFont = processed::kTranslationColour;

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
    static const QString ends[] = {QStringLiteral("</FONT> <P>"), QStringLiteral("</FONT><P>"),
                                   QStringLiteral("</FONT> </P><P>"), QStringLiteral("</FONT>  </P><P>"),
                                   QStringLiteral("</FONT></P><P>")};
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
    static const char16_t* items[] = {u"、A)",  u"、B)",  u"、C)",  u"、D)",  u"、E)",  u"、F)",
                                      u"、G)",  u"、H)",  u"、I)",  u"、(A)", u"、(B)", u"、(C)",
                                      u"、(D)", u"、(E)", u"、(F)", u"、(G)", u"、(H)", u"、(I)"};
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
    // The extension inside the image's own tag: a ".png" of a later link is not this image's.
    const qsizetype end = tagEnd >= 0 ? tagEnd : text.size();
    qsizetype x = -1;
    for (const char16_t* ext : {u".png", u".GIF", u".gif"}) {
        x = find(text, QStringView(ext), s);
        if (x >= 0 && x < end) break;
        x = -1;
    }
    // An address without one of the extensions inside its own tag keeps the image as it is.
    if (x < 0) return;
    QString name = QStringLiteral("NAME=") + kQ + processed::kClipPrefix + esc(number);
    if (x + 4 >= text.size() || text[x + 4] != QLatin1Char('"')) name += kQ; // an unquoted address
    text.replace(s + 1, x + 4 - (s + 1), name);
    text.insert(s + 1, QStringLiteral("Align = ") + kQ + QStringLiteral("left") + kQ + QLatin1Char(' '));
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
        for (qsizetype p = shared::find(text, kMark); p >= 0; p = shared::find(text, kMark, p + kMark.size()))
            m_at.append(p);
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
            text.insert(t, QStringLiteral("<center>") + kColourFont + title +
                               QStringLiteral("</FONT><FONT SIZE=3></center>") + processed::kTitleOpen);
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
        const QString ab = renderTranslatedAbstract(entryPart(entry, QStringLiteral("AB："), QStringLiteral("ED：")));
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
    // Scripted links ("More"), as the server writes them and as a cleaned page (the
    // claims-merged one) has them without the script: every link whose address is "#", in any
    // case, its address quoted or not, other attributes where they stand.
    // One pass: what stands between the links is copied once.
    {
        QString kept;
        qsizetype copied = 0;
        for (qsizetype from = 0;;) {
            const qsizetype a = ScriptedLinkAt(text, from);
            if (a < 0) break;
            const qsizetype e = shared::findNoCase(text, u"</a>", a);
            if (e < 0) break;
            kept += QStringView(text).sliced(copied, a - copied);
            copied = from = e + 4;
        }
        if (copied > 0) {
            kept += QStringView(text).sliced(copied);
            text = std::move(kept);
            paragraphs.take(text);
        }
    }
    // 12. Tail cuts.
    {
        qsizetype at = -1;
        // The cited list also where the claims block of the claims download stands between its
        // paragraph marks and its heading: the claims stay, the list goes.
        for (const char16_t* m : {u"<P> <P><B>US Patents Cited", u"<B>US Patents Cited", u"<P><B>Patent", u"Citations:",
                                  u"<P><B>Other Reference", u"<P><B>Foreign References"}) {
            const QStringView mark(m);
            if ((at = mark.startsWith(ParagraphMarks::kMark) ? paragraphs.find(text, mark) : find(text, mark)) >= 0)
                break;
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
    return sanitizeHtml(text);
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
