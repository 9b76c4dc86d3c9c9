#include "jobrunner/FieldParagraph.h"
#include "jobrunner/SectionExtractor.h"
#include "platform/Letters.h"

namespace tovrin::jobrunner {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000) || c == QLatin1Char('\t'); }

QStringView trimmedBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    return s;
}

// The text without its hit marks "<H0>" and "</H0>", trimmed of blanks.
QString bare(QStringView line)
{
    const QString t = platform::withoutHitMarks(line.toString());
    return trimmedBlanks(t).toString();
}

// Whether anything but blanks and hit marks stands in the line; a line without a mark is not copied.
bool hasText(QStringView line) { return line.contains(u'<') ? !bare(line).isEmpty() : !trimmedBlanks(line).isEmpty(); }

// The length of the paragraph number "【０…】" (full-width digits from ０) that opens the text, 0
// when none does.
qsizetype paragraphNumberLength(QStringView t)
{
    if (t.size() < 3 || t[0] != QChar(u'【') || t[1] != QChar(u'０')) return 0;
    qsizetype i = 2;
    while (i < t.size() && t[i] >= QChar(u'０') && t[i] <= QChar(u'９')) ++i;
    return i < t.size() && t[i] == QChar(u'】') ? i + 1 : 0;
}

// A heading with nothing behind it ("【課題を解決するための手段】"): its text stands in the next
// paragraph. A paragraph number is no heading.
bool isBareHeading(QStringView line)
{
    const QString t = bare(line);
    return t.startsWith(QChar(u'【')) && t.endsWith(QChar(u'】')) && t.indexOf(QChar(u'】')) == t.size() - 1 &&
           paragraphNumberLength(t) == 0;
}

bool isBareFieldHeading(QStringView line)
{
    return isBareHeading(line) && bare(line).endsWith(QStringLiteral("分野】"));
}

// The position of the first line at or after `from` with text; the end's when there is none.
qsizetype nextNonEmpty(DocumentLines lines, qsizetype from)
{
    for (qsizetype at = from, pos = from;; at = pos) {
        const auto line = lines.next(pos);
        if (!line || hasText(*line)) return at;
    }
}

// A line the field readers take as a paragraph of its own: "【０" within its first four characters.
bool opensParagraph(QStringView line) { return bare(line).left(4).contains(QStringLiteral("【０")); }

// A line of text that belongs to the heading before it: not another tag, not a paragraph, not the
// notice of a document without the item.
bool isParagraphText(QStringView line)
{
    const QString t = bare(line);
    return !t.isEmpty() && !t.startsWith(QChar(u'【')) && !opensParagraph(line) &&
           !t.contains(QStringView(kNoSectionNotice));
}

// A field file read as a heading alone with its paragraph joined to it: where the heading stands,
// the joined line and the position behind the paragraph. AsIs: the file is not of that form.
struct JoinedField {
    enum { AsIs, Joined, NoText } how = AsIs;
    qsizetype heading = 0, next = 0;
    QString line;
};

JoinedField joinField(DocumentLines lines)
{
    JoinedField j;
    j.heading = nextNonEmpty(lines, 0);
    const auto heading = lines.at(j.heading);
    if (!heading || !isBareFieldHeading(*heading)) return j;
    const auto text = ParagraphUnderHeading(lines, j.heading, &j.next);
    if (!text) {
        j.how = JoinedField::NoText;
        return j;
    }
    j.how = JoinedField::Joined;
    j.line = trimmedBlanks(*heading).toString() + *text;
    return j;
}

} // namespace

std::optional<QString> ParagraphUnderHeading(DocumentLines lines, qsizetype heading, qsizetype* next)
{
    qsizetype number = heading;
    if (!lines.next(number)) return std::nullopt;
    number = nextNonEmpty(lines, number);
    qsizetype after = number;
    const auto line = lines.next(after);
    if (!line) return std::nullopt;
    const QStringView numberLine = trimmedBlanks(*line);
    const qsizetype n = paragraphNumberLength(numberLine);

    QString text;
    if (n == 0) {
        // A paragraph without a number: its first line is the text.
        if (!isParagraphText(*line)) return std::nullopt;
        text = numberLine.toString();
    } else {
        text = trimmedBlanks(numberLine.mid(n)).toString();
    }
    if (bare(text).isEmpty()) {
        // The number alone on its line: the text is the next line, unless it is another number,
        // another heading or the notice.
        after = nextNonEmpty(lines, after);
        const auto textLine = lines.next(after);
        if (!textLine || !isParagraphText(*textLine)) return std::nullopt;
        text = trimmedBlanks(*textLine).toString();
    }
    if (next) *next = after;
    return text;
}

bool HeadingWithoutText(DocumentLines lines)
{
    const qsizetype heading = nextNonEmpty(lines, 0);
    const auto line = lines.at(heading);
    return line && isBareHeading(*line) && !ParagraphUnderHeading(lines, heading);
}

QStringList FieldWithParagraphJoined(const QStringList& lines)
{
    const JoinedField j = joinField(DocumentLines(lines));
    if (j.how == JoinedField::AsIs) return lines;
    if (j.how == JoinedField::NoText) return {};
    QStringList out = lines.mid(0, j.heading);
    out << j.line;
    out << lines.mid(j.next);
    return out;
}

void ForEachFieldLine(DocumentLines lines, const std::function<bool(QStringView)>& line)
{
    const JoinedField j = joinField(lines);
    if (j.how == JoinedField::NoText) return;
    qsizetype pos = 0;
    if (j.how == JoinedField::Joined) {
        while (pos < j.heading)
            if (!line(*lines.next(pos))) return;
        if (!line(j.line)) return;
        pos = j.next;
    }
    while (const auto l = lines.next(pos))
        if (!line(*l)) return;
}

} // namespace tovrin::jobrunner
