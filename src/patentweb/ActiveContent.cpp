#include "patentweb/ActiveContent.h"

#include "platform/RawText.h"
#include "shared/TextFind.h"

#include <QCryptographicHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace tovrin::patentweb {

namespace {

// The tags an abstract page uses. "image" is the old spelling of "img" (the individual files'
// clip tag); "h" is the saved pages' own heading mark.
constexpr std::array kTags = std::to_array<std::string_view>({
    "a",       "abbr",   "acronym", "address", "b",    "bdo",      "big",   "blockquote", "body", "br",
    "caption", "center", "cite",    "code",    "col",  "colgroup", "dd",    "del",        "dfn",  "dir",
    "div",     "dl",     "dt",      "em",      "font", "h",        "h1",    "h2",         "h3",   "h4",
    "h5",      "h6",     "head",    "hr",      "html", "i",        "image", "img",        "ins",  "kbd",
    "li",      "menu",   "meta",    "nobr",    "ol",   "p",        "pre",   "q",          "s",    "samp",
    "small",   "span",   "strike",  "strong",  "sub",  "sup",      "table", "tbody",      "td",   "tfoot",
    "th",      "thead",  "title",   "tr",      "tt",   "u",        "ul",    "var",        "wbr",
});

// Their layout attributes; the address, style, meta and image name attributes are checked on
// their values as well. "widh" is the joined page's own spelling on its clip tag.
constexpr std::array kAttributes = std::to_array<std::string_view>({
    "abbr",        "align",       "alink",       "alt",     "axis",    "background", "bgcolor", "border",
    "bordercolor", "cellpadding", "cellspacing", "char",    "charoff", "charset",    "class",   "clear",
    "color",       "cols",        "colspan",     "compact", "content", "datetime",   "dir",     "face",
    "frame",       "headers",     "height",      "href",    "hspace",  "http-equiv", "id",      "lang",
    "link",        "name",        "noshade",     "nowrap",  "rowspan", "rules",      "scope",   "size",
    "span",        "src",         "start",       "style",   "summary", "target",     "text",    "title",
    "type",        "valign",      "value",       "vlink",   "vspace",  "widh",       "width",
});

// The raw-text elements (platform/RawText.h): those of code are dropped with their content;
// those of text, left open, would take in the rest of the page, and are written as text then.
// Form controls and what only a page running script shows: dropped with their content when
// closed ("textarea" and "noscript" are text elements as well).
constexpr std::string_view kDroppedWhole[] = {"button", "noscript", "select", "textarea"};
// An option's content is its text: it goes with the tag.
constexpr std::string_view kOptions[] = {"optgroup", "option"};

template <std::size_t N> bool isOneOf(std::string_view name, const std::string_view (&list)[N])
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

template <std::size_t N> std::array<std::string_view, N> sortedList(std::array<std::string_view, N> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

bool isListedTag(std::string_view name)
{
    static const auto sorted = sortedList(kTags);
    return std::binary_search(sorted.begin(), sorted.end(), name);
}

bool isListedAttribute(std::string_view name)
{
    static const auto sorted = sortedList(kAttributes);
    return std::binary_search(sorted.begin(), sorted.end(), name);
}

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; }
bool isLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c; }

// A tag or attribute name in ASCII lower case; empty when it is longer than any listed name or
// not ASCII (such a name is never listed).
struct Name {
    char text[16] = {};
    std::size_t size = 0;
    explicit Name(QStringView s)
    {
        if (s.size() >= qsizetype(sizeof text)) return;
        for (const QChar c : s) {
            const char16_t u = lower(c.unicode());
            if (u == 0 || u > 0x7F) {
                size = 0;
                return;
            }
            text[size++] = char(u);
        }
    }
    std::string_view view() const { return {text, size}; }
    bool operator==(std::string_view s) const { return view() == s; }
};

bool startsWithNoCase(QStringView text, qsizetype at, std::string_view word)
{
    if (at < 0 || at + qsizetype(word.size()) > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[at + qsizetype(i)].unicode()) != char16_t(word[i])) return false;
    return true;
}

bool containsNoCase(QStringView text, std::string_view word)
{
    for (qsizetype i = 0; i + qsizetype(word.size()) <= text.size(); ++i)
        if (startsWithNoCase(text, i, word)) return true;
    return false;
}

// An attribute value as the browser reads it, for the checks: character references that can
// hide an address's scheme decoded (numeric ones, "&colon;", "&Tab;", "&NewLine;"), tabs and line
// ends dropped (the address parser drops them), control characters and blanks trimmed.
QString decodedValue(QStringView raw)
{
    QString v;
    v.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char16_t c = raw[i].unicode();
        if (c == u'&' && i + 1 < raw.size()) {
            if (raw[i + 1] == u'#') {
                qsizetype k = i + 2;
                const bool hex = k < raw.size() && (raw[k] == u'x' || raw[k] == u'X');
                if (hex) ++k;
                char32_t code = 0;
                const qsizetype digits = k;
                for (; k < raw.size(); ++k) {
                    const char16_t d = raw[k].unicode();
                    int value = -1;
                    if (d >= u'0' && d <= u'9') value = d - u'0';
                    else if (hex && (d | 0x20) >= u'a' && (d | 0x20) <= u'f') value = (d | 0x20) - u'a' + 10;
                    if (value < 0) break;
                    code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(value), 0x110000);
                }
                if (k > digits) {
                    if (k < raw.size() && raw[k] == u';') ++k;
                    v += code == 0 || code > 0x10FFFF ? QString(QChar(0xFFFD)) : QString::fromUcs4(&code, 1);
                    i = k - 1;
                    continue;
                }
            } else {
                static const std::pair<std::string_view, char16_t> named[] = {
                    {"colon;", u':'}, {"tab;", u'\t'}, {"newline;", u'\n'}};
                bool done = false;
                for (const auto& [word, by] : named)
                    if (startsWithNoCase(raw, i + 1, word)) {
                        v += QChar(by);
                        i += qsizetype(word.size());
                        done = true;
                        break;
                    }
                if (done) continue;
            }
        }
        if (c == u'\t' || c == u'\n' || c == u'\r') continue;
        v += QChar(c);
    }
    qsizetype a = 0;
    qsizetype b = v.size();
    while (a < b && v[a].unicode() <= 0x20) ++a;
    while (b > a && v[b - 1].unicode() <= 0x20) --b;
    return v.mid(a, b - a);
}

// http:, https:, a relative address or "#…"; an address for another host without its scheme
// ("//host") is not relative.
bool isSafeAddress(QStringView v)
{
    const auto slash = [](QChar c) { return c == u'/' || c == u'\\'; };
    if (v.size() >= 2 && slash(v[0]) && slash(v[1])) return false;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u':') {
            const QStringView scheme = v.first(i);
            return scheme.compare(u"http", Qt::CaseInsensitive) == 0 ||
                   scheme.compare(u"https", Qt::CaseInsensitive) == 0;
        }
        if (slash(c) || c == u'?' || c == u'#') return true;
    }
    return true;
}

// A mail address: it opens the mail program and runs nothing.
bool isMailAddress(QStringView v) { return startsWithNoCase(v, 0, "mailto:"); }

// The labels by which browsers know Shift_JIS, in lower case.
bool isShiftJisLabel(QStringView label)
{
    static constexpr std::string_view labels[] = {"csshiftjis", "ms932",       "ms_kanji", "shift-jis",
                                                  "shift_jis",  "windows-31j", "sjis",     "x-sjis"};
    const QStringView l = label.trimmed();
    for (const std::string_view name : labels)
        if (qsizetype(name.size()) == l.size() && startsWithNoCase(l, 0, name)) return true;
    return false;
}

// The character set a meta tag's content value names, read as the browser reads it (the first
// "charset" followed by "=", then a quoted or a bare value); nullopt when it names none.
std::optional<QStringView> charsetOfContent(QStringView v)
{
    for (qsizetype at = 0; at + 7 <= v.size(); ++at) {
        if (!startsWithNoCase(v, at, "charset")) continue;
        qsizetype p = at + 7;
        while (p < v.size() && isSpace(v[p].unicode())) ++p;
        if (p >= v.size() || v[p] != u'=') continue;
        ++p;
        while (p < v.size() && isSpace(v[p].unicode())) ++p;
        if (p >= v.size()) return std::nullopt;
        if (v[p] == u'"' || v[p] == u'\'') {
            const qsizetype close = v.indexOf(v[p], p + 1);
            if (close < 0) return std::nullopt;
            return v.sliced(p + 1, close - p - 1);
        }
        qsizetype e = p;
        while (e < v.size() && !isSpace(v[e].unicode()) && v[e] != u';') ++e;
        return v.sliced(p, e - p);
    }
    return std::nullopt;
}

// A style that sets looks only: no escapes or comments that could hide a word, no script, no
// behaviours or bindings, no imports, addresses only as an image would have them.
bool isSafeStyle(QStringView v)
{
    for (const std::string_view word :
         {"\\", "/*", "expression", "javascript", "vbscript", "behavior", "binding", "@import"})
        if (containsNoCase(v, word)) return false;
    for (qsizetype i = 0; i + 4 <= v.size(); ++i) {
        if (!startsWithNoCase(v, i, "url(")) continue;
        const qsizetype close = v.indexOf(u')', i + 4);
        QStringView address = v.sliced(i + 4, (close < 0 ? v.size() : close) - i - 4).trimmed();
        if (address.size() >= 2 && (address.front() == u'"' || address.front() == u'\''))
            address = address.sliced(1, address.size() - 2);
        if (!isSafeAddress(address.trimmed())) return false;
    }
    return true;
}

struct Attribute {
    qsizetype nameFrom = 0;
    qsizetype nameTo = 0;
    qsizetype valueFrom = -1; // -1: no value
    qsizetype valueTo = -1;
    char16_t quote = 0;
};

struct Tag {
    qsizetype from = 0; // the "<"
    qsizetype to = 0;   // after the ">"
    qsizetype nameFrom = 0;
    qsizetype nameTo = 0;
    QVarLengthArray<Attribute, 8> attributes;
};

enum class Mode { Allowlist, CodeOnly };

// One pass over the text; the parts that change are collected in `m_out` (nothing is copied
// while nothing changes). A probe stops at the first change.
class Scanner {
public:
    Scanner(QStringView text, Mode mode, bool probe)
        : m_v(text), m_t(text.utf16()), m_n(text.size()), m_mode(mode), m_probe(probe)
    {
    }

    void run()
    {
        qsizetype i = 0;
        while (!m_stop) {
            const qsizetype lt = m_v.indexOf(u'<', i);
            if (lt < 0) return;
            if (lt + 1 >= m_n) return openAtEnd(lt);
            const char16_t c = m_t[lt + 1];
            if (isLetter(c)) {
                i = startTag(lt);
            } else if (c == u'/') {
                if (lt + 2 >= m_n) return openAtEnd(lt);
                if (isLetter(m_t[lt + 2])) i = endTag(lt);
                else if (m_t[lt + 2] == u'>') i = lt + 3; // "</>": nothing
                else i = declaration(lt, lt + 2);
            } else if (c == u'!') {
                i = lt + 3 < m_n && m_t[lt + 2] == u'-' && m_t[lt + 3] == u'-' ? comment(lt) : declaration(lt, lt + 2);
            } else if (c == u'?') {
                i = declaration(lt, lt + 1);
            } else {
                i = lt + 1; // a "<" of the text
            }
        }
    }

    bool changed() const { return m_changed; }
    // Stops at the first "<head" start tag read as a tag and keeps where it ends.
    void findHead() { m_findHead = true; }
    qsizetype headEnd() const { return m_headEnd; }
    QString result(const QString& original)
    {
        if (!m_changed) return original;
        m_out.append(m_v.sliced(m_copied));
        return std::move(m_out);
    }

private:
    // Writes `by` in place of [from, to). A "<" of the text written just before would join what
    // follows into a tag: it is escaped.
    void replace(qsizetype from, qsizetype to, QStringView by)
    {
        m_changed = true;
        if (m_probe) {
            m_stop = true;
            return;
        }
        if (m_out.isEmpty()) m_out.reserve(m_n + 16);
        if (from > m_copied) m_out.append(m_v.sliced(m_copied, from - m_copied));
        // Only a "<" of the text can stand last (what is written here ends with ">" or holds no
        // "<"): it is escaped unless a tag or an escape follows it.
        if (!m_out.isEmpty() && m_out.back() == u'<' && (by.isEmpty() || (by.front() != u'<' && by.front() != u'&'))) {
            m_out.chop(1);
            m_out.append(u"&lt;");
        }
        m_out.append(by);
        m_copied = to;
    }

    // A tag, comment or declaration still open at the end: the rest is text.
    void openAtEnd(qsizetype from)
    {
        if (m_mode == Mode::CodeOnly) return;
        QString rest;
        rest.reserve(m_n - from + 16);
        for (qsizetype i = from; i < m_n; ++i) {
            if (m_t[i] == u'<') rest.append(u"&lt;");
            else rest.append(QChar(m_t[i]));
        }
        replace(from, m_n, rest);
        m_stop = true;
    }

    // "<!…>", "<?…>", "</…>" not followed by a letter: up to the next ">", as the browser reads it.
    qsizetype declaration(qsizetype lt, qsizetype from)
    {
        const qsizetype gt = m_v.indexOf(u'>', from);
        if (gt < 0) {
            openAtEnd(lt);
            return m_n;
        }
        return gt + 1;
    }

    // "<!--" up to "-->" or "--!>" ("<!-->" and "<!--->" are whole comments).
    qsizetype comment(qsizetype lt)
    {
        qsizetype k = lt + 4;
        if (k < m_n && m_t[k] == u'>') return k + 1;
        if (k + 1 < m_n && m_t[k] == u'-' && m_t[k + 1] == u'>') return k + 2;
        while ((k = m_v.indexOf(u"--", k)) >= 0) {
            qsizetype j = k + 2;
            while (j < m_n && m_t[j] == u'-') ++j;
            if (j < m_n && m_t[j] == u'>') return j + 1;
            if (j + 1 < m_n && m_t[j] == u'!' && m_t[j + 1] == u'>') return j + 2;
            k = j;
        }
        openAtEnd(lt);
        return m_n;
    }

    // Reads a tag from its "<" as the browser does; false when the text ends inside it.
    bool parse(qsizetype lt, bool end, Tag& tag) const
    {
        tag.from = lt;
        qsizetype p = lt + (end ? 2 : 1);
        tag.nameFrom = p;
        while (p < m_n && !isSpace(m_t[p]) && m_t[p] != u'/' && m_t[p] != u'>') ++p;
        tag.nameTo = p;
        for (;;) {
            while (p < m_n && (isSpace(m_t[p]) || m_t[p] == u'/')) ++p;
            if (p >= m_n) return false;
            if (m_t[p] == u'>') {
                tag.to = p + 1;
                return true;
            }
            Attribute a;
            a.nameFrom = p++; // a first "=" belongs to the name
            while (p < m_n && !isSpace(m_t[p]) && m_t[p] != u'/' && m_t[p] != u'>' && m_t[p] != u'=') ++p;
            a.nameTo = p;
            while (p < m_n && isSpace(m_t[p])) ++p;
            if (p >= m_n) return false;
            if (m_t[p] == u'=') {
                ++p;
                while (p < m_n && isSpace(m_t[p])) ++p;
                if (p >= m_n) return false;
                const char16_t q = m_t[p];
                if (q == u'"' || q == u'\'') {
                    const qsizetype close = m_v.indexOf(QChar(q), p + 1);
                    if (close < 0) return false;
                    a.quote = q;
                    a.valueFrom = p + 1;
                    a.valueTo = close;
                    p = close + 1;
                } else if (q == u'>') {
                    a.valueFrom = a.valueTo = p; // "name=" with nothing after it
                } else {
                    a.valueFrom = p;
                    while (p < m_n && !isSpace(m_t[p]) && m_t[p] != u'>') ++p;
                    a.valueTo = p;
                }
            }
            tag.attributes.append(a);
        }
    }

    bool keep(const Name& tag, const Attribute& a) const
    {
        const Name name(m_v.sliced(a.nameFrom, a.nameTo - a.nameFrom));
        if (name.size == 0 || !isListedAttribute(name.view())) return false;
        if (a.valueFrom < 0) return true;
        const QStringView raw = m_v.sliced(a.valueFrom, a.valueTo - a.valueFrom);
        // Most values need no decoding: they are checked as they stand.
        bool plain = raw.isEmpty() || (raw.front().unicode() > 0x20 && raw.back().unicode() > 0x20);
        for (qsizetype i = 0; plain && i < raw.size(); ++i)
            plain = raw[i] != u'&' && raw[i] != u'\t' && raw[i] != u'\n' && raw[i] != u'\r';
        QString decoded;
        if (!plain) decoded = decodedValue(raw);
        const QStringView value = plain ? raw : QStringView(decoded);
        if (containsNoCase(value, "javascript:") || containsNoCase(value, "vbscript:")) return false;
        if (name == "href") return isSafeAddress(value) || isMailAddress(value);
        if (name == "src" || name == "background") return isSafeAddress(value);
        if (name == "style") return isSafeStyle(value);
        // The type, and a policy (which can only forbid more); never a refresh or a cookie.
        if (name == "http-equiv")
            return value.compare(u"content-type", Qt::CaseInsensitive) == 0 ||
                   value.compare(u"content-security-policy", Qt::CaseInsensitive) == 0;
        // The files are Shift_JIS: a page that names another code page could have the browser read
        // the rest differently from this reading. Shift_JIS stays under any of its labels.
        if (tag == "meta" && name == "charset") return isShiftJisLabel(value);
        if (tag == "meta" && name == "content") {
            const auto charset = charsetOfContent(value);
            return !charset || isShiftJisLabel(*charset);
        }
        // An image's name is the clip loader's; any other could hide the page's own functions.
        if (name == "name" && (tag == "img" || tag == "image")) return value.startsWith(QLatin1String("GETCLIP_"));
        return true;
    }

    // The element's end tag, the first "</name" from `from` as the browser finds it; nullopt when
    // there is none or the text ends inside it (the element is then never closed).
    std::optional<Tag> endTagOf(qsizetype from, std::string_view name) const
    {
        for (qsizetype k = from; (k = m_v.indexOf(u"</", k)) >= 0; k += 2) {
            const qsizetype after = k + 2 + qsizetype(name.size());
            if (!startsWithNoCase(m_v, k + 2, name) || after >= m_n) continue;
            if (!isSpace(m_t[after]) && m_t[after] != u'/' && m_t[after] != u'>') continue;
            Tag end;
            if (!parse(k, true, end)) return std::nullopt;
            return end;
        }
        return std::nullopt;
    }

    // Where the element's code ends: after its end tag, or the end of the text.
    qsizetype endOfCode(qsizetype from, std::string_view name) const
    {
        const auto end = endTagOf(from, name);
        return end ? end->to : m_n;
    }

    qsizetype startTag(qsizetype lt)
    {
        Tag tag;
        if (!parse(lt, false, tag)) {
            openAtEnd(lt);
            return m_n;
        }
        const Name name(m_v.sliced(tag.nameFrom, tag.nameTo - tag.nameFrom));
        if (m_findHead && name == "head") {
            m_headEnd = tag.to;
            m_stop = true;
            return tag.to;
        }
        const platform::RawTextElement* raw = platform::rawTextElement(name.view());
        if (raw && raw->kind == platform::RawTextKind::Code) {
            const qsizetype end = endOfCode(tag.to, raw->name);
            replace(lt, end, {});
            return end;
        }
        if (m_mode == Mode::CodeOnly) return tag.to;
        std::optional<Tag> end;
        if (raw) {
            // Never closed (or closed by an end tag the text cuts short): what follows is text to
            // the browser, and is written so, as any tag left open at the end.
            if (raw->closes) end = endTagOf(tag.to, name.view());
            if (!end) {
                openAtEnd(lt);
                return m_n;
            }
        } else if (isOneOf(name.view(), kDroppedWhole)) {
            end = endTagOf(tag.to, name.view());
        }
        if (end && isOneOf(name.view(), kDroppedWhole)) {
            replace(lt, end->to, {});
            return end->to;
        }
        if (isOneOf(name.view(), kOptions)) {
            const qsizetype next = m_v.indexOf(u'<', tag.to);
            const qsizetype to = next < 0 ? m_n : next;
            replace(lt, to, {});
            return to;
        }
        if (name.size == 0 || !isListedTag(name.view())) {
            replace(lt, tag.to, {});
            return tag.to;
        }
        if (name == "title") {
            // Its content is text to the browser up to its end tag: kept as text.
            writeTag(name, tag);
            const qsizetype close = end->from;
            const QStringView text = m_v.sliced(tag.to, close - tag.to);
            if (text.contains(u'<')) {
                QString escaped = text.toString();
                escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
                replace(tag.to, close, escaped);
            }
            return close;
        }
        writeTag(name, tag);
        return tag.to;
    }

    // The tag as it stands when all its attributes are kept; else rebuilt with the kept ones.
    void writeTag(const Name& name, const Tag& tag)
    {
        QVarLengthArray<bool, 8> kept;
        bool all = true;
        for (const Attribute& a : tag.attributes) {
            kept.append(keep(name, a));
            all = all && kept.back();
        }
        if (all) return;
        QString t = QStringLiteral("<");
        t += m_v.sliced(tag.nameFrom, tag.nameTo - tag.nameFrom);
        for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
            if (!kept[i]) continue;
            const Attribute& a = tag.attributes[i];
            t += QLatin1Char(' ');
            t += m_v.sliced(a.nameFrom, a.nameTo - a.nameFrom);
            if (a.valueFrom < 0) continue;
            t += QLatin1Char('=');
            if (a.quote) t += QChar(a.quote);
            t += m_v.sliced(a.valueFrom, a.valueTo - a.valueFrom);
            if (a.quote) t += QChar(a.quote);
        }
        t += QLatin1Char('>');
        replace(tag.from, tag.to, t);
    }

    qsizetype endTag(qsizetype lt)
    {
        Tag tag;
        if (!parse(lt, true, tag)) {
            openAtEnd(lt);
            return m_n;
        }
        if (m_mode == Mode::CodeOnly) return tag.to;
        const Name name(m_v.sliced(tag.nameFrom, tag.nameTo - tag.nameFrom));
        if (name.size == 0 || !isListedTag(name.view())) {
            replace(lt, tag.to, {});
        } else if (!tag.attributes.isEmpty()) {
            QString t = QStringLiteral("</");
            t += m_v.sliced(tag.nameFrom, tag.nameTo - tag.nameFrom);
            t += QLatin1Char('>');
            replace(lt, tag.to, t);
        }
        return tag.to;
    }

    QStringView m_v;
    const char16_t* m_t;
    qsizetype m_n;
    Mode m_mode;
    bool m_probe;
    bool m_stop = false;
    bool m_changed = false;
    QString m_out;
    qsizetype m_copied = 0;
    bool m_findHead = false;
    qsizetype m_headEnd = -1;
};

QString scan(const QString& html, Mode mode)
{
    Scanner s(html, mode, false);
    s.run();
    return s.result(html);
}

QString hashSource(const QString& text)
{
    return QStringLiteral("'sha256-") +
           QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64()) +
           QLatin1Char('\'');
}

} // namespace

QString sanitizeHtml(const QString& html) { return scan(html, Mode::Allowlist); }

bool holdsActiveContent(QStringView html)
{
    Scanner s(html, Mode::Allowlist, true);
    s.run();
    return s.changed();
}

qsizetype headContentStart(QStringView html)
{
    Scanner s(html, Mode::Allowlist, true);
    s.findHead();
    s.run();
    return s.headEnd();
}

QString removeScriptElements(const QString& html)
{
    // Most record pieces hold neither tag: found by the fast search, they are not read.
    if (shared::findNoCase(html, u"<script") < 0 && shared::findNoCase(html, u"<style") < 0) return html;
    return scan(html, Mode::CodeOnly);
}

QString contentSecurityPolicyMeta(const QStringList& scripts, const QString& handler)
{
    QStringList sources;
    for (const QString& s : scripts) sources << hashSource(s);
    if (!handler.isEmpty()) sources << QStringLiteral("'unsafe-hashes'") << hashSource(handler);
    if (sources.isEmpty()) sources << QStringLiteral("'none'");
    return QStringLiteral("<META http-equiv=\"Content-Security-Policy\" content=\"script-src ") +
           sources.join(QLatin1Char(' ')) +
           QStringLiteral("; object-src 'none'; base-uri 'none'; form-action 'none'\">");
}

QStringList scriptTexts(const QStringList& lines)
{
    const QString page = lines.join(QLatin1Char('\n'));
    QStringList out;
    for (qsizetype k = 0; (k = page.indexOf(QLatin1String("<script"), k, Qt::CaseInsensitive)) >= 0;) {
        const qsizetype open = page.indexOf(QLatin1Char('>'), k);
        if (open < 0) break;
        const qsizetype close = page.indexOf(QLatin1String("</script"), open, Qt::CaseInsensitive);
        if (close < 0) break;
        out << page.mid(open + 1, close - open - 1);
        k = close + 8;
    }
    return out;
}

} // namespace tovrin::patentweb
