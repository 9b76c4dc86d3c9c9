/*
 * Builds the viewer's field text and description listing from a document folder's section files.
 * readSectionFiles reads four named files, each optional. composeFieldText joins the field
 * sentence, then either the abstract or the headed sections of the description, then the means, as
 * the options choose. The fieldSeen flag that readField sets goes on to readDescriptionSections,
 * so a field heading in the description is taken only when the field file gave no line. Each
 * reader strips hit marks and fixed lead phrases, relabels headings as bullet plus a short tag,
 * and shortens long parts. composeDescriptionListing separately lists the description with each
 * tag starting its own line.
 */
#include "viewer/DescriptionText.h"
#include "jobrunner/DocumentFiles.h"

#include "jobrunner/FieldParagraph.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"

namespace tovrin::viewer {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoItem = QStringLiteral("この文書に指定された項目はありません");

void removeFirst(QString& s, QStringView what)
{
    const qsizetype at = s.indexOf(what);
    // Only the first occurrence is removed.
    if (at >= 0) s.remove(at, what.size());
}

// First of the markers found in the line: the index just after it, or -1.
qsizetype afterFirstOf(const QString& line, std::initializer_list<const char16_t*> markers)
{
    // List order wins, not position: the first marker in the list that occurs anywhere in the line
    // is the one used.
    for (const auto* m : markers) {
        const QStringView marker(m);
        const qsizetype at = line.indexOf(marker);
        if (at >= 0) return at + marker.size();
    }
    return -1;
}

QString cutAfterSeventhStop(const QString& line)
{
    qsizetype at = -1;
    // Example: a line with nine 。 is cut just after the seventh, and a line with six or fewer is
    // kept whole.
    for (int n = 0; n < 7; ++n) {
        at = line.indexOf(QChar(u'。'), at + 1);
        if (at < 0) return line;
    }
    return line.left(at + 1);
}

// The field file into the field text; sets fieldSeen.
QString readField(jobrunner::DocumentLines lines, const FieldTextOptions& o, bool* fieldSeen)
{
    QString text;
    // The callback returns true to read on and false to stop reading the field; fieldSeen is set
    // by any line with content.
    jobrunner::ForEachFieldLine(lines, [&](QStringView fileLine) {
        if (fileLine.isEmpty() || fileLine.contains(kNoItem)) return true;
        QString line = fileLine.toString();
        removeFirst(line, QStringLiteral("（修正有）"));
        *fieldSeen = true;
        const qsizetype after = afterFirstOf(line, {u"分野】", u"分野）", u"分野〕"});
        if (after >= 0) line = o.bullet + QStringLiteral("【分野】") + line.mid(after);
        // Searching from index 6 passes over a tag that starts in the first six characters, such
        // as a 【分野】 just written, and cuts the line at the next tag.
        const qsizetype bracket = line.indexOf(QChar(u'【'), 6);
        if (bracket >= 0) line.truncate(bracket);
        removeFirst(line, QStringLiteral("本発明は、"));
        removeFirst(line, QStringLiteral("本発明は"));
        // Example: "本発明は、半導体装置に関する。" loses its lead phrase and everything from "に関する", which gives
        // "半導体装置。".
        qsizetype at = line.indexOf(QStringLiteral("に関する"));
        if (at >= 0) line = line.left(at) + QStringLiteral("。");
        at = line.indexOf(QStringLiteral("のことである。"));
        if (at >= 0) line.truncate(at);
        line = platform::withoutHitMarks(std::move(line));
        line = platform::collapseBlanks(std::move(line));
        // With an inner width of 180 mm or less, only the first sentence is kept and reading stops
        // there.
        if (o.innerWidthMm <= 180) {
            at = line.indexOf(QChar(u'。'));
            if (at >= 0) {
                text += line.left(at + 1);
                return false;
            }
        }
        text += line;
        return true;
    });
    // A field text of 150 or more characters is cut down to what follows its third 、 from the end.
    // Leading words from the list are taken off, each checked once in list order, and the text is
    // relabelled. With fewer than three 、 the text stays as it is.
    if (text.size() >= 150) {
        qsizetype at = text.size();
        int found = 0;
        while (found < 3 && at > 0) {
            at = text.lastIndexOf(QChar(u'、'), at - 1);
            if (at < 0) break;
            ++found;
        }
        if (found == 3) {
            QString rest = text.mid(at + 1);
            for (const auto* lead : {u"及び、", u"及び", u"および、", u"および", u"この", u"その", u"前記", u"特に、",
                                     u"特に", u"且つ、", u"且つ", u"かつ"}) {
                const QStringView l(lead);
                if (rest.startsWith(l)) rest.remove(0, l.size());
            }
            text = o.bullet + QStringLiteral("【分野】") + rest;
        }
    }
    return text + kCrLf;
}

QString readAbstract(jobrunner::DocumentLines lines, const FieldTextOptions& o)
{
    QString text;
    for (qsizetype pos = 0; const auto fileLine = lines.next(pos);) {
        QString line = fileLine->toString();
        const qsizetype tag = line.indexOf(QStringLiteral("【要約】"));
        if (tag >= 0) line = o.bullet + line.mid(tag);
        // A line whose paragraph number starts within its first four characters is dropped whole,
        // and so is the no-item line.
        const qsizetype para = line.indexOf(QStringLiteral("【０"));
        if ((para >= 0 && para < 4) || line.contains(kNoItem)) continue;
        removeFirst(line, QStringLiteral("（修正有）"));
        line = platform::withoutHitMarks(std::move(line));
        // 【構成】 starts a new line in the otherwise joined abstract.
        if (line.contains(QStringLiteral("【構成】"))) line = kCrLf + line;
        if (line.isEmpty()) continue;
        // Each lead phrase loses only its first occurrence, wherever it stands in the line.
        for (const auto* lead : {u"本発明は、", u"本発明は", u"本発明の目的は、", u"本願発明の目的は、"})
            removeFirst(line, QStringView(lead));
        line = platform::collapseBlanks(std::move(line));
        text += line;
    }
    return text + kCrLf;
}

// A recognised heading: the tag it is shown under, the index in the line where its text starts (-1
// for none), and whether that text is cut after the seventh 。.
struct Heading {
    QString label;
    qsizetype start = -1;
    bool sevenCut = false;
};

// The checks run in a fixed order (field, prior art, problem, operation, effect), and the first
// match wins; the field is looked for only until one has been seen. A short line naming a heading
// without brackets starts its text after the phrase, as with "従来の技術" under 8 characters, which
// starts at 5.
Heading matchHeading(const QString& line, bool fieldSeen)
{
    if (!fieldSeen) {
        qsizetype a = afterFirstOf(line, {u"分野】", u"分野）", u"分野〕"});
        if (a < 0 && line.size() < 12 && line.contains(QStringLiteral("産業上の利用分野"))) a = 8;
        if (a >= 0) return {QStringLiteral("【分野】"), a, false};
    }
    {
        qsizetype a = -1;
        if (line.contains(QStringLiteral("【従来")) || line.contains(QStringLiteral("（従来")) ||
            line.contains(QStringLiteral("〔従来")))
            a = afterFirstOf(line, {u"技術】", u"技術）", u"技術〕"});
        if (a < 0 && line.size() < 8 && line.contains(QStringLiteral("従来の技術"))) a = 5;
        // Publications filed since about 2004 name the prior art "【背景技術】".
        if (a < 0) a = afterFirstOf(line, {u"【背景技術】"});
        if (a >= 0) return {QStringLiteral("【従来技術】"), a, true};
    }
    {
        qsizetype a = -1;
        bool any = false;
        for (const auto* m : {u"課題】", u"課題）", u"課題〕"}) {
            const qsizetype at = line.indexOf(QStringView(m));
            any = any || at >= 0;
            // A 課題 marker counts only before index 20, and the bare phrase is tried only when no
            // marker occurs anywhere in the line.
            if (at >= 0 && at < 20) {
                a = at + 3;
                break;
            }
        }
        if (a < 0 && !any && line.size() < 15 && line.contains(QStringLiteral("発明が解決しようとする課題"))) a = 13;
        if (a < 0) {
            const qsizetype at = line.indexOf(QStringLiteral("問題点〕"));
            if (at >= 0 && at < 21) a = at + 4;
        }
        if (a >= 0) return {QStringLiteral("【課題】"), a, true};
    }
    {
        qsizetype a = afterFirstOf(line, {u"作用】", u"作用）", u"作用〕"});
        if (a < 0 && line.size() < 4 && line.contains(QStringLiteral("作用")))
            a = line.indexOf(QStringLiteral("作用")) + 3;
        if (a < 0) a = afterFirstOf(line, {u"作  用）", u"作  用〕"});
        if (a >= 0) return {QStringLiteral("【作用】"), a, false};
    }
    // A line about the effects of an embodiment is never taken as the effect heading.
    if (!line.contains(QStringLiteral("実施例の効果"))) {
        qsizetype a = afterFirstOf(line, {u"効果】", u"効果）", u"効果〕"});
        if (a < 0 && line.size() < 7 && line.contains(QStringLiteral("発明の効果"))) a = 5;
        if (a < 0) a = afterFirstOf(line, {u"効  果）", u"効  果〕"});
        if (a >= 0) return {QStringLiteral("【効果】"), a, false};
    }
    return {};
}

QString readDescriptionSections(jobrunner::DocumentLines lines, const FieldTextOptions& o, bool* fieldSeen)
{
    QString text;
    // continuation makes the next line join the current heading text with no CR LF between them.
    bool continuation = false;
    auto append = [&](QString line) {
        line = platform::withoutHitMarks(std::move(line));
        text += line;
        if (!continuation) text += kCrLf;
    };
    // at holds the start of the current line, because the increment copies pos only after the
    // body; ParagraphUnderHeading reads from there and moves pos past the paragraph.
    for (qsizetype pos = 0, at = 0; const auto fileLine = lines.next(pos); at = pos) {
        QString line = fileLine->toString();
        if (continuation) {
            const qsizetype close = line.indexOf(QChar(u'】'));
            // The joined line loses a leading tag that closes within eight characters, such as a
            // paragraph number.
            if (close >= 0 && close < 8) line = line.mid(close + 1);
            continuation = false;
            append(line);
            continue;
        }
        const Heading h = matchHeading(line, *fieldSeen);
        if (h.start < 0) continue;
        const bool field = h.label == QStringLiteral("【分野】");
        QString sectionText = line.mid(h.start);
        sectionText = platform::withoutHitMarks(std::move(sectionText));
        if (sectionText.trimmed().isEmpty()) {
            // A heading alone on its line (today's form, however long the heading): its text is
            // the paragraph below, numbered or not; with none it has no text and is left out.
            const auto paragraph = jobrunner::ParagraphUnderHeading(lines, at, &pos);
            if (!paragraph) continue;
            // Marking the field as seen stops later field headings in the description from being
            // taken.
            if (field) *fieldSeen = true;
            append(o.bullet + h.label + *paragraph);
            continue;
        }
        QString rewritten = o.bullet + h.label + line.mid(h.start);
        if (field) *fieldSeen = true;
        // Headed text under 15 characters continues on the next line; for the field the rewritten
        // length counts, otherwise the original line's length. Example: "【作用】上記" is 6 characters
        // long, so the next line joins it.
        if ((field ? rewritten.size() : line.size()) < 15) continuation = true;
        if (h.sevenCut) rewritten = cutAfterSeventhStop(rewritten);
        append(rewritten);
    }
    return text;
}

// Order matters: readMeans takes the first listed phrase it finds, so forms ending in 、 come
// before the same words without it.
const char16_t* const kMeansPhrases[] = {u"本発明者らは、",
                                         u"本発明者達は、",
                                         u"本発明者らは",
                                         u"本発明者達は",
                                         u"本発明者は、",
                                         u"本発明者は",
                                         u"本発明の、",
                                         u"本発明の",
                                         u"本発明による、",
                                         u"本発明による",
                                         u"発明に係わる",
                                         u"発明にあっては、",
                                         u"発明にあっては",
                                         u"発明によれば、",
                                         u"発明においては、",
                                         u"発明において、",
                                         u"発明は、",
                                         u"発明は",
                                         u"発明では、",
                                         u"発明では",
                                         u"第１の手段は、",
                                         u"目的を達成するために、",
                                         u"目的を達成するために",
                                         u"目的を達成するための、",
                                         u"目的を達成するための",
                                         u"目的を達成するため、",
                                         u"目的を達成するため",
                                         u"目的は、",
                                         u"解決するための手段として、",
                                         u"解決するための手段として",
                                         u"解決するために、",
                                         u"解決するために",
                                         u"解決するため、",
                                         u"解決するため",
                                         u"解決は、",
                                         u"構成によれば、",
                                         u"検討した結果、",
                                         u"検討を行った結果、",
                                         u"検討をおこなった結果、"};

// The means text; nullopt when the file says it has no content (only a line break then).
std::optional<QString> readMeans(jobrunner::DocumentLines lines, const FieldTextOptions& o)
{
    QString means;
    // A heading alone yields an empty means rather than nullopt.
    if (jobrunner::HeadingWithoutText(lines)) return means; // a heading alone with no paragraph
    bool headingMark = false;
    for (qsizetype pos = 0; const auto fileLine = lines.next(pos);) {
        QString line = fileLine->toString();
        const bool emptyInFile = line.isEmpty();
        const qsizetype para = line.indexOf(QStringLiteral("【０"));
        // A paragraph number near the head loses the line's first six characters, which is the
        // length of a tag such as "【０００５】".
        if (para >= 0 && para < 9) line = line.mid(6);
        const qsizetype heading = line.indexOf(QStringLiteral("手段】"));
        if (heading >= 0) {
            line = line.mid(heading + 3);
            headingMark = true;
        }
        // A line announcing that the means follow is dropped.
        if (line.contains(QStringLiteral("以下の手段")) || line.contains(QStringLiteral("以下の構成")) ||
            line.contains(QStringLiteral("次のように構成")))
            continue;
        bool phraseFound = false;
        for (const auto* p : kMeansPhrases) {
            const QStringView phrase(p);
            const qsizetype at = line.indexOf(phrase);
            if (at < 0) continue;
            phraseFound = true;
            // Text up to the last 。 before the phrase is kept, and the rest through the phrase is
            // dropped. Example: "Xである。本発明は、Yを備える。" matches "発明は、" and becomes "Xである。Yを備える。".
            const qsizetype stop = at > 0 ? line.lastIndexOf(QChar(u'。'), at - 1) : -1;
            line = stop >= 0 ? line.left(stop + 1) + line.mid(at + phrase.size()) : line.mid(at + phrase.size());
            break;
        }
        if (!phraseFound) {
            qsizetype at = line.indexOf(QStringLiteral("好ましくは、"));
            // When no phrase matched, "好ましくは" within the first nine characters is cut off together
            // with what comes before it.
            if (at >= 0 && at < 9) line = line.mid(at + 6);
            else if ((at = line.indexOf(QStringLiteral("好ましくは"))) >= 0 && at < 9) line = line.mid(at + 5);
        }
        bool replaced = false;
        // Only the first ending found in list order is turned into 。, so "備えたことを特徴とする。" becomes
        // "備えた。".
        for (const auto* ending : {u"ことを特徴とする。", u"ことを特徴としている。", u"ものである。"}) {
            const QStringView e(ending);
            const qsizetype at = line.indexOf(e);
            if (at >= 0 && !replaced) {
                line.replace(at, e.size(), QStringLiteral("。"));
                replaced = true;
            }
        }
        // An empty line of the file ends the means; one emptied by taking off its heading or its
        // paragraph number ("【課題を解決するための手段】" above "【０００５】…") is passed over.
        if (line.isEmpty()) {
            if (emptyInFile) break;
            continue;
        }
        // The no-item notice anywhere in a kept line makes the whole means nullopt.
        if (line.contains(kNoItem)) return std::nullopt;
        // The bullet and 【手段】 go before the first non-empty line after the heading.
        if (headingMark) {
            line = o.bullet + QStringLiteral("【手段】") + line;
            headingMark = false;
        }
        means += line;
    }
    // Means of 300 or more characters end at the first 。 from index 199. With that 。 at 250, the
    // first 251 characters stay; if the cut would pass 400, 400 letters and "+" are kept instead.
    // With no such 。 nothing is cut.
    if (means.size() >= 300) {
        const qsizetype stop = means.indexOf(QChar(u'。'), 199);
        if (stop >= 0)
            means = stop + 1 > 400 ? platform::leftLetters(means, 400) + QStringLiteral("+") : means.left(stop + 1);
    }
    means = platform::withoutHitMarks(std::move(means));
    return means;
}

} // namespace

QString composeFieldText(const SectionFiles& f, const FieldTextOptions& o)
{
    QString text;
    bool fieldSeen = false;
    if (f.field) text += readField(f.field->lines(), o, &fieldSeen);
    qsizetype abstractLength = 0;
    if (o.abstractOption == 2) {
        if (f.description) text += readDescriptionSections(f.description->lines(), o, &fieldSeen);
    } else if (o.viewSub != 1) {
        if (f.abstract) text += readAbstract(f.abstract->lines(), o);
        // abstractLength is text's whole length, so it counts the field text too; with
        // abstractOption 2 it stays 0.
        abstractLength = text.size();
    }
    // viewSub 1 always leaves out the means; abstractOption 1 also leaves it out once the field
    // and abstract together pass 240 characters.
    const bool skipMeans = o.viewSub == 1 || (o.abstractOption == 1 && abstractLength > 240);
    if (!skipMeans && f.means) {
        const auto means = readMeans(f.means->lines(), o);
        // A nullopt means still adds the CR LF, so the means slot becomes an empty line.
        text += (means ? *means : QString()) + kCrLf;
    }
    return text;
}

QString composeDescriptionListing(const std::optional<SectionText>& description, const QString& bullet)
{
    if (!description) return {};
    const jobrunner::DocumentLines lines = description->lines();
    qsizetype pos = 0;
    const auto first = lines.next(pos);
    if (!first) return {};
    // A heading or paragraph number alone on its line (today's form) has its text on the lines
    // below, which continue its listed line; in the older form a line without a tag ends the
    // listing, and so does an empty line in either form.
    auto tagsAlone = [](QStringView line) {
        const QStringView t = line.trimmed();
        return t.startsWith(QChar(u'【')) && t.endsWith(QChar(u'】'));
    };
    // The first line is always listed, after CR LF and the bullet.
    QString text = kCrLf + bullet + first->toString();
    bool underTag = tagsAlone(*first);
    while (const auto next = lines.next(pos)) {
        const QStringView line = *next;
        const qsizetype tag = line.indexOf(QChar(u'【'));
        if (tag < 0 && (!underTag || line.trimmed().isEmpty())) return text; // the listing ends here
        if (tag < 0) {
            text += line;
            continue;
        }
        // Text before a tag continues the current listed line, and the tag begins a new one.
        text += line.left(tag);
        text += kCrLf;
        text += line.mid(tag);
        underTag = tagsAlone(line.mid(tag));
    }
    // Only running out of lines adds this closing CR LF; an early end returns the text without it.
    return text + kCrLf;
}

SectionFiles readSectionFiles(const QString& folder)
{
    // Each file is found by name without regard to case; a missing or unreadable file becomes
    // nullopt.
    auto read = [&](const char* name) -> std::optional<SectionText> {
        const QString path = platform::findFileNoCase(folder, QString::fromLatin1(name));
        if (path.isEmpty()) return std::nullopt;
        auto text = jobrunner::ReadDocumentText(path);
        if (!text) return std::nullopt;
        return SectionText(std::move(*text));
    };
    return {read("field"), read("abj"), read("dej"), read("means")};
}

} // namespace tovrin::viewer
