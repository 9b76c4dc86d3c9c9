#include "jobrunner/FieldParagraph.h"
#include "jobrunner/SectionExtractor.h"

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
QString bare(const QString& line)
{
    QString t = line;
    t.remove(QStringLiteral("<H0>"));
    t.remove(QStringLiteral("</H0>"));
    return trimmedBlanks(t).toString();
}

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
bool isBareHeading(const QString& line)
{
    const QString t = bare(line);
    return t.startsWith(QChar(u'【')) && t.endsWith(QChar(u'】')) && t.indexOf(QChar(u'】')) == t.size() - 1 &&
           paragraphNumberLength(t) == 0;
}

bool isBareFieldHeading(const QString& line) { return isBareHeading(line) && bare(line).endsWith(QStringLiteral("分野】")); }

qsizetype nextNonEmpty(const QStringList& lines, qsizetype from)
{
    while (from < lines.size() && bare(lines[from]).isEmpty()) ++from;
    return from;
}

// A line the field readers take as a paragraph of its own: "【０" within its first four characters.
bool opensParagraph(const QString& line) { return bare(line).left(4).contains(QStringLiteral("【０")); }

// A line of text that belongs to the heading before it: not another tag, not a paragraph, not the
// notice of a document without the item.
bool isParagraphText(const QString& line)
{
    const QString t = bare(line);
    return !t.isEmpty() && !t.startsWith(QChar(u'【')) && !opensParagraph(line) &&
           !t.contains(QStringView(kNoSectionNotice));
}

} // namespace

std::optional<QString> ParagraphUnderHeading(const QStringList& lines, qsizetype heading, qsizetype* next)
{
    const qsizetype number = nextNonEmpty(lines, heading + 1);
    if (number >= lines.size()) return std::nullopt;
    const QStringView numberLine = trimmedBlanks(lines[number]);
    const qsizetype n = paragraphNumberLength(numberLine);

    QString text;
    qsizetype after = number + 1;
    if (n == 0) {
        // A paragraph without a number: its first line is the text.
        if (!isParagraphText(lines[number])) return std::nullopt;
        text = numberLine.toString();
    } else {
        text = trimmedBlanks(numberLine.mid(n)).toString();
    }
    if (bare(text).isEmpty()) {
        // The number alone on its line: the text is the next line, unless it is another number,
        // another heading or the notice.
        const qsizetype t = nextNonEmpty(lines, after);
        if (t >= lines.size() || !isParagraphText(lines[t])) return std::nullopt;
        text = trimmedBlanks(lines[t]).toString();
        after = t + 1;
    }
    if (next) *next = after;
    return text;
}

bool HeadingWithoutText(const QStringList& lines)
{
    const qsizetype heading = nextNonEmpty(lines, 0);
    return heading < lines.size() && isBareHeading(lines[heading]) && !ParagraphUnderHeading(lines, heading);
}

QStringList FieldWithParagraphJoined(const QStringList& lines)
{
    const qsizetype heading = nextNonEmpty(lines, 0);
    if (heading >= lines.size() || !isBareFieldHeading(lines[heading])) return lines;
    qsizetype next = 0;
    const auto text = ParagraphUnderHeading(lines, heading, &next);
    if (!text) return {};
    QStringList out = lines.mid(0, heading);
    out << trimmedBlanks(lines[heading]).toString() + *text;
    out << lines.mid(next);
    return out;
}

} // namespace tovrin::jobrunner
