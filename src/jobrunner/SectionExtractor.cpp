/*
 * Turns a document folder's claims, field, abstract and means files into the pieces a runner
 * output prints or writes. ExtractSections runs one Extractor, which picks a family from the
 * output's meaning and walks the sections in that family's order, stopping early when a section
 * reports that the sections end there. Three-a-page print fills a two-column room through
 * advanceRoom, compact print counts page lines, and the list families write lines or fill a
 * table's summary text. m_sentenceFound and m_sentenceState carry list-sentence state across
 * sections; room and compact positions arrive in SectionInput and leave in SectionResult.
 */
#include "jobrunner/SectionExtractor.h"

#include "jobrunner/AbstractMeasures.h"
#include "jobrunner/DocumentFiles.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/PaperWidth.h"
#include <algorithm>

#include "jobrunner/FieldParagraph.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "shared/HtmlEscape.h"

namespace tovrin::jobrunner {

namespace {

constexpr int kRoomLines = 21;
constexpr int kShortSentence = 10; // a list sentence needs more characters than this

QString S(const char16_t* s) { return QString::fromUtf16(s); }
// The same as a search needle, without a copy.
QStringView V(const char16_t* s) { return QStringView(s); }

enum class Family { Print3, Print6, List56, List78 };

// The order of the tests matters: compact wins over rows and rows over list file; a meaning with
// none of them is the three-a-page print.
Family familyOf(const OutputMeaning& code)
{
    if (code.compact) return Family::Print6;
    if (code.rows()) return Family::List78;
    if (code.listFile()) return Family::List56;
    return Family::Print3;
}

// Removes the first phrase of `phrases` that the text holds, with all text before it.
QString cutLeadIn(const QString& text, std::initializer_list<const char16_t*> phrases)
{
    for (const auto* p : phrases) {
        const QStringView phrase(p);
        const qsizetype at = text.indexOf(phrase);
        if (at >= 0) return text.mid(at + phrase.size());
    }
    return text;
}

// Replaces the first phrase of `phrases` that the text holds by "。", dropping what follows.
QString cutEnding(const QString& text, std::initializer_list<const char16_t*> phrases)
{
    for (const auto* p : phrases) {
        const qsizetype at = text.indexOf(V(p));
        if (at >= 0) return text.left(at) + S(u"。");
    }
    return text;
}

// Drops the text up to and including the first `mark`; the text stays whole without one.
QString dropThrough(const QString& text, QStringView mark)
{
    const qsizetype at = text.indexOf(mark);
    return at >= 0 ? text.mid(at + mark.size()) : text;
}

// Keeps the text up to and including the first "。" found from `from` on.
QString cutBehindPeriod(const QString& text, qsizetype from = 0)
{
    const qsizetype at = text.indexOf(V(u"。"), std::max<qsizetype>(0, from));
    return at >= 0 ? text.left(at + 1) : text;
}

// "【０" at one of the first `n` characters (a paragraph number).
bool paragraphMarkWithin(const QString& line, int n)
{
    const qsizetype at = line.indexOf(V(u"【０"));
    return at >= 0 && at < n;
}

class Extractor {
public:
    // Only references to the input and the loader are kept, so both have to outlive the Extractor;
    // the result starts at the caller's room and compact positions.
    Extractor(const SectionInput& in, const SectionLoader& load)
        : m_in(in), m_load(load), m_family(familyOf(in.meaning)), m_html(in.meaning.list == ListKind::Html),
          m_table(in.meaning.titleTable())
    {
        m_result.roomLine = in.roomLine;
        m_result.roomColumn = in.roomColumn;
        m_result.compactLine = in.compactLine;
    }

    // Print3 prints claims only when initialViewClaims is 2 or a patent number is set, and skips
    // the means after an abstract that filled the room; Print6 reads only the abstract; List56
    // always reads field, abstract and means; List78 stops at the first section that used a long
    // sentence.
    SectionResult run()
    {
        switch (m_family) {
        case Family::Print3:
            if (m_in.initialViewClaims == 2 || !m_in.patentNumber.isEmpty()) claims();
            field();
            if (abstract()) return finish();
            means();
            break;
        case Family::Print6: abstract(); break;
        case Family::List56:
            field();
            abstract();
            means();
            break;
        case Family::List78:
            if (field()) return finish();
            if (abstract()) return finish();
            means();
            break;
        }
        return finish();
    }

private:
    // The placeholder goes to the table's summary only when means found no sentence and nothing
    // else filled the summary. Moving m_result out leaves it empty, so finish is the last call on
    // the Extractor.
    SectionResult finish()
    {
        if (m_family == Family::List78 && m_table && m_result.summaryText.isEmpty() && m_placeholderDue)
            m_result.summaryText = S(kNoSectionsPlaceholder);
        return std::move(m_result);
    }

    // The section with its heading tags taken out of each line; a file without them is walked as
    // it came, one with them is rebuilt once, a line end behind each line so that it cuts the same.
    std::optional<SectionText> open(SectionFile f)
    {
        // An empty loader gives no section, just as a missing file does.
        auto section = m_load ? m_load(f) : std::nullopt;
        if (!section) return section;
        const DocumentLines lines = section->lines();
        auto tagged = [](QStringView l) { return l.contains(platform::kHitStart) || l.contains(platform::kHitEnd); };
        qsizetype pos = 0;
        // The scan stops at the first line holding a hit mark; the rebuild then restarts pos at 0,
        // so lines before that one are cleaned too.
        while (const auto l = lines.next(pos))
            if (tagged(*l)) {
                QString text;
                for (pos = 0; const auto each = lines.next(pos);) {
                    text += platform::withoutHitMarks(each->toString());
                    text += QLatin1Char('\n');
                }
                return SectionText(std::move(text));
            }
        return section;
    }

    void put(SectionOutput::Kind kind, const QString& text, int line = 0, int column = 0)
    {
        m_result.outputs.push_back(SectionOutput{kind, text, line, column});
    }
    void write(const QString& text) { put(SectionOutput::Kind::Line, text); }

    // For HTML both title and sentence are escaped and the title is bolded; "；" separates them,
    // and callers search for it to find where the sentence starts.
    QString titled(const QString& sentence) const
    {
        if (m_html)
            return QStringLiteral("<B>") + shared::escapeHtmlKeepingQuotes(m_in.title) + QStringLiteral("</B>") +
                   S(u"；") + shared::escapeHtmlKeepingQuotes(sentence);
        return m_in.title + S(u"；") + sentence;
    }
    // Continuation lines of a sentence get no title, only escaping when the list is HTML.
    QString listText(const QString& text) const { return m_html ? shared::escapeHtmlKeepingQuotes(text) : text; }

    // Next room line; false when the room is full.
    bool advanceRoom()
    {
        if (m_result.roomFull) return false;
        ++m_result.roomLine;
        if (m_result.roomLine > kRoomLines) {
            if (m_result.roomColumn == 0 && m_in.firstRoomLine <= kRoomLines) {
                m_result.roomColumn = 1;
                m_result.roomLine = std::max(1, m_in.firstRoomLine);
            } else {
                m_result.roomFull = true;
                return false;
            }
        }
        return true;
    }
    bool onLastRoomLine() const { return m_result.roomColumn == 1 && m_result.roomLine == kRoomLines; }
    void roomPiece(const QString& text)
    {
        put(SectionOutput::Kind::Room, text, m_result.roomLine, m_result.roomColumn);
        // Means reads this to reuse the line of a closing empty piece.
        m_lastPieceEmpty = text.isEmpty();
    }
    void cutMark() { put(SectionOutput::Kind::CutMark, S(u"+"), kRoomLines, 1); }

    void claims()
    {
        const auto section = open(SectionFile::Claims);
        if (!section) return;
        const DocumentLines lines = section->lines();
        for (qsizetype pos = 0; const auto line = lines.next(pos);) {
            // Empty lines, the no-section notice and the "請求の範囲】" heading line take no room.
            if (line->isEmpty() || line->contains(V(kNoSectionNotice)) || line->contains(V(u"請求の範囲】"))) continue;
            QString rest = line->toString();
            while (!rest.isEmpty()) {
                // A full room drops the remaining claims without a cut mark; the field's own
                // advanceRoom then fails as well.
                if (!advanceRoom()) return;
                // The loop ends only when takeLetters has emptied rest; on the room's last line a
                // "+" shows that text is left over.
                QString piece = platform::takeLetters(rest, kRoomWidth);
                if (onLastRoomLine() && !rest.isEmpty()) piece += QLatin1Char('+');
                roomPiece(piece);
            }
        }
    }

    // True when the document's sections end with the field.
    bool field()
    {
        if (const auto section = open(SectionFile::Field)) fieldLines(section->lines());
        // The sentence state starts fresh for the next section; for List78 a used sentence is
        // consumed here (reset to 0) and ends the sections.
        m_sentenceState = 0;
        if (m_family == Family::List78 && m_sentenceFound == 10) {
            m_sentenceFound = 0;
            return true;
        }
        return false;
    }

    // The field's lines, its heading joined to the paragraph under it, until one ends the field.
    void fieldLines(DocumentLines lines)
    {
        int lineNo = 0;
        int written = 0;
        // lineNo counts the lines the callback sees, starting at 1; written counts the lines
        // List56 has written.
        ForEachFieldLine(lines, [&](QStringView fileLine) { return onFieldLine(fileLine, ++lineNo, written); });
    }

    // False when the line ends the field.
    bool onFieldLine(QStringView fileLine, int lineNo, int& written)
    {
        // An empty line is passed over without ending the field; the no-section notice ends it.
        if (fileLine.isEmpty()) return true;
        if (fileLine.contains(V(kNoSectionNotice))) return false;
        QString line = fileLine.toString();
        const qsizetype fieldTag = line.indexOf(V(u"分野】"));
        // The text before "分野】" is replaced: "【技術分野】本発明は" becomes the bullet, "【分野】" and "本発明は".
        if (fieldTag >= 0) line = m_in.bulletGlyph + S(u"【分野】") + line.mid(fieldTag + 3);
        // The search starts at index 6, past a one-character bullet and "【分野】", so a later "【"
        // cuts off everything from there on.
        const qsizetype bracket = line.indexOf(V(u"【"), 6);
        if (bracket >= 0) line = line.left(bracket);
        if (paragraphMarkWithin(line, 4)) return false;
        const QString fieldLine = platform::withoutHitMarks(line);

        switch (m_family) {
        case Family::Print3: {
            QString rest = fieldLine;
            do {
                if (!advanceRoom()) return false;
                QString piece = platform::takeLetters(rest, kRoomWidth);
                // Unlike the claims, every piece on the room's last line gets "+", the final piece
                // included.
                if (onLastRoomLine()) piece += QLatin1Char('+');
                roomPiece(piece);
            } while (!rest.isEmpty());
            break;
        }
        case Family::List56:
            write(fieldLine);
            // At most two field lines are written for List56.
            if (++written == 2) return false;
            break;
        case Family::List78: {
            // Example: "【分野】本発明は、画像を読み取って処理する装置に関する。" loses the heading and "発明は、" and ends as
            // "画像を読み取って処理する装置。", 15 characters, so a sentence counts as found.
            QString sentence = dropThrough(fieldLine, V(u"】"));
            sentence = cutLeadIn(sentence, {u"発明は，", u"発明は、", u"発明は", u"分野は、", u"分野は", u"において、",
                                            u"関するものであり、"});
            sentence = cutEnding(sentence, {u"に関する。", u"に関するものである。", u"に係るものである。"});
            if (sentence.size() > kShortSentence) m_sentenceFound = 10;
            else if (lineNo == 1) return true;
            // The table's summary takes the text up to the first period; a period ends the field,
            // and without one the next line is appended.
            if (m_table) {
                const bool period = sentence.contains(V(u"。"));
                m_result.summaryText += cutBehindPeriod(sentence);
                if (period) return false;
                break;
            }
            QString text;
            // A new sentence gets the title, so its period is searched for after the "；". Example:
            // title "装置" gives "装置；画像。", where the "；" is at 2 and the period at 5, so the state
            // is 6 and the field ends.
            if (m_sentenceState == 0) {
                text = titled(sentence);
                const qsizetype semi = text.indexOf(V(u"；"));
                const qsizetype period = text.indexOf(V(u"。"), semi + 1);
                m_sentenceState = period >= 0 ? int(period) + 1 : 0;
            } else {
                text = listText(sentence);
                const qsizetype period = text.indexOf(V(u"。"));
                m_sentenceState = period >= 0 ? int(period) + 1 : 0;
            }
            write(text);
            // Without a period the state becomes -1, so the next line continues the sentence
            // without the title.
            if (m_sentenceState <= 0) {
                m_sentenceState = -1;
            } else {
                if (m_html) write(QStringLiteral("<BR>"));
                return false;
            }
            break;
        }
        case Family::Print6: break;
        }
        return true;
    }

    // True when the document's sections end with the abstract.
    bool abstract()
    {
        const auto section = open(SectionFile::Abstract);
        bool sectionsEnd = false;
        if (section) sectionsEnd = abstractLines(section->lines());
        m_sentenceState = 0;
        if (m_family == Family::List78 && m_sentenceFound == 10) {
            m_sentenceFound = 0;
            return true;
        }
        // Print6 always ends the sections after the abstract, whether or not the compact lines ran
        // out.
        if (m_family == Family::Print6) return true;
        return sectionsEnd;
    }

    bool abstractLines(DocumentLines lines)
    {
        for (qsizetype pos = 0; const auto fileLine = lines.next(pos);) {
            if (fileLine->contains(V(kNoSectionNotice))) return false;
            QString line = fileLine->toString();
            // The heading goes; a line it leaves empty is passed over, text behind it is read
            // ("【要約】【課題】…" as "【要約】" above "【課題】…").
            if (const qsizetype tag = line.indexOf(V(u"【要約】")); tag >= 0) {
                line = line.mid(tag + 4);
                if (line.isEmpty()) continue;
            }
            // Paragraph-numbered lines are skipped here; in the field they end the section.
            if (paragraphMarkWithin(line, 4)) continue;
            const QString abstractLine = line;

            switch (m_family) {
            case Family::Print6: {
                QString rest = abstractLine;
                do {
                    // The line count is raised before each piece; the piece that reaches
                    // kCompactLastLine gets "+" and ends the abstract, even when it is the last
                    // piece.
                    QString piece = platform::takeLetters(rest, kCompactWidth);
                    ++m_result.compactLine;
                    if (m_result.compactLine >= kCompactLastLine) {
                        put(SectionOutput::Kind::Compact, piece + QLatin1Char('+'), m_result.compactLine);
                        return true;
                    }
                    put(SectionOutput::Kind::Compact, piece, m_result.compactLine);
                } while (!rest.isEmpty());
                break;
            }
            case Family::Print3: {
                QString rest = abstractLine;
                do {
                    // A piece whose remaining text holds "【目的】" or "【課題】" gets the bullet glyph in
                    // front.
                    if (rest.contains(V(u"【目的】"))) rest = m_in.bulletGlyph + rest;
                    if (rest.contains(V(u"【課題】"))) rest = m_in.bulletGlyph + rest;
                    // A full room puts the cut mark and ends the sections, so run skips the means.
                    if (!advanceRoom()) {
                        cutMark();
                        return true;
                    }
                    roomPiece(platform::takeLetters(rest, kRoomWidth));
                } while (!rest.isEmpty());
                break;
            }
            case Family::List56:
                // List56 drops empty lines and writes every other line whole.
                if (!abstractLine.isEmpty()) write(abstractLine);
                break;
            case Family::List78: {
                // Only the first line longer than kShortSentence is used, cut at its first period,
                // and the abstract then returns.
                if (abstractLine.size() <= kShortSentence) continue;
                m_sentenceFound = 10;
                const QString text = dropThrough(abstractLine, V(u"】"));
                if (m_table) {
                    m_result.summaryText += cutBehindPeriod(text);
                    return false;
                }
                const QString titledText = titled(text);
                // Searching from the "；" keeps a period inside the title from cutting the sentence
                // short.
                write(cutBehindPeriod(titledText, titledText.indexOf(V(u"；"))));
                if (m_html) write(QStringLiteral("<BR>"));
                return false;
            }
            }
        }
        return false;
    }

    void means()
    {
        // The means takes the room line of the abstract's closing empty line; a line that holds
        // text is never printed over.
        if (m_family == Family::Print3 && m_result.roomLine > 0 && m_lastPieceEmpty) --m_result.roomLine;
        const auto section = open(SectionFile::Means);
        // A heading alone with no paragraph under it has no means.
        if (section && !HeadingWithoutText(section->lines()) && meansLines(section->lines()))
            return; // a short list sentence ends the sections here
        // For List78 a used sentence is consumed; otherwise a table gets the placeholder later in
        // finish, and a plain list writes it with the title now.
        if (m_family == Family::List78) {
            if (m_sentenceFound == 10) {
                m_sentenceFound = 0;
            } else if (m_table) {
                m_placeholderDue = true;
            } else {
                write(titled(S(kNoSectionsPlaceholder)));
                if (m_html) write(QStringLiteral("<BR>"));
            }
        }
        m_sentenceState = 0;
    }

    // True when a short list sentence ends the document's sections.
    bool meansLines(DocumentLines lines)
    {
        bool headingNoted = false;
        for (qsizetype pos = 0; const auto fileLine = lines.next(pos);) {
            QString line = fileLine->toString();
            // A paragraph mark within 9 characters drops the first 6, the length of "【０００５】".
            if (paragraphMarkWithin(line, 9)) line = line.mid(6);
            // Everything through "手段】" goes, and the bullet with "【手段】" is put back on the next
            // line that stays non-empty.
            const qsizetype heading = line.indexOf(V(u"手段】"));
            if (heading >= 0) {
                line = line.mid(heading + 3);
                headingNoted = true;
            }
            // Lines announcing "以下の手段" are skipped.
            if (line.contains(V(u"以下の手段"))) continue;
            // As in the field, variants with a comma come before their prefixes, so the comma is
            // cut as well.
            line = cutLeadIn(line, {u"上記の目的を達成するために、", u"上記の目的を達成するために",
                                    u"上記課題を解決するための手段として、", u"上記課題を解決するための手段として",
                                    u"上記課題を解決するために、", u"上記課題を解決するために",
                                    u"上記課題を解決するため、", u"上記課題を解決するため", u"本発明は、", u"本発明は",
                                    u"本発明の、", u"本発明の", u"発明にあっては、", u"発明にあっては"});
            line = cutEnding(line, {u"ことを特徴とする。", u"ことを特徴としている。", u"ものである。"});
            if (line.isEmpty() || line.contains(V(kNoSectionNotice))) continue;
            if (headingNoted) {
                line = m_in.bulletGlyph + S(u"【手段】") + line;
                headingNoted = false;
            }
            const QString meansLine = platform::withoutHitMarks(line);

            switch (m_family) {
            case Family::Print3: {
                QString rest = meansLine;
                do {
                    // A full room puts the cut mark; the sections end anyway, since means is read
                    // last.
                    if (!advanceRoom()) {
                        cutMark();
                        return false;
                    }
                    roomPiece(platform::takeLetters(rest, kRoomWidth));
                } while (!rest.isEmpty());
                break;
            }
            case Family::List56: {
                // List56 writes up to and including the first period; a period ends the means, and
                // without one the next line follows.
                const bool period = meansLine.contains(V(u"。"));
                write(cutBehindPeriod(meansLine));
                if (period) return false;
                break;
            }
            case Family::List78: {
                // A short line ends the sections at once: means returns before the placeholder
                // step and before m_sentenceState is reset.
                if (meansLine.size() <= kShortSentence) return true;
                m_sentenceFound = 10;
                // Example: "●【手段】本装置は、次のようにした。光を当てる。" loses everything through "】", "は、" and
                // "次のようにした。", leaving "光を当てる。".
                QString sentence = dropThrough(meansLine, V(u"】"));
                sentence = dropThrough(sentence, V(u"は、"));
                sentence = dropThrough(sentence, V(u"するため、"));
                if (sentence.contains(V(u"次のようにした。"))) sentence = dropThrough(sentence, V(u"次のようにした。"));
                else sentence = dropThrough(sentence, V(u"以下のとおりである。"));
                const bool period = sentence.contains(V(u"。"));
                sentence = cutBehindPeriod(sentence);
                if (m_table) {
                    // The table's summary column takes the means sentence when nothing filled it.
                    m_result.summaryText += sentence;
                    if (period) return false;
                    continue;
                }
                QString text = m_sentenceState == 0 ? titled(sentence) : listText(sentence);
                // Without a period the state goes to -1, so the following lines are written
                // without the title.
                if (!period) m_sentenceState = -1;
                write(text);
                if (period) {
                    if (m_html) write(QStringLiteral("<BR>"));
                    return false;
                }
                break;
            }
            case Family::Print6: break;
            }
        }
        return false;
    }

    const SectionInput& m_in;
    const SectionLoader& m_load;
    Family m_family;
    bool m_html;
    bool m_table;
    // Set to 10 when a List78 line longer than kShortSentence is used; the section that then ends
    // the walk tests it and resets it to 0.
    int m_sentenceFound = 0;
    // 0: the next list sentence gets the title; -1: a sentence is still open and continues
    // untitled; positive values only live inside onFieldLine.
    int m_sentenceState = 0;
    // Set by means when a table found no sentence; finish fills the summary from it.
    bool m_placeholderDue = false;
    // Set by roomPiece; means reads it.
    bool m_lastPieceEmpty = false;
    SectionResult m_result;
};

} // namespace

// A value outside the switch gives an empty name.
QString sectionFileName(SectionFile file)
{
    switch (file) {
    case SectionFile::Claims: return QStringLiteral("CLJ");
    case SectionFile::Field: return QStringLiteral("field");
    case SectionFile::Abstract: return QStringLiteral("abj");
    case SectionFile::Means: return QStringLiteral("means");
    }
    return {};
}

// The folder is copied into the loader, while unread is kept as a pointer and has to outlive it. A
// refused file is listed once, as either form of its entry is checked before appending.
SectionLoader folderSectionLoader(const QString& folder, QStringList* unread)
{
    return [folder, unread](SectionFile f) -> std::optional<SectionText> {
        platform::Refusal refused;
        auto text = ReadDocumentTextNoCase(folder, sectionFileName(f), &refused);
        if (unread && refused.why != platform::ReadRefusal::None &&
            !unread->contains(UnreadFileEntry(refused.path, false)) &&
            !unread->contains(UnreadFileEntry(refused.path, true)))
            *unread << UnreadFileEntry(refused.path, refused.why == platform::ReadRefusal::TooLarge);
        // A refused file and a missing one both give nullopt, so the extractor leaves that section
        // out.
        if (!text) return std::nullopt;
        return SectionText(std::move(*text));
    };
}

// Each call builds a fresh Extractor, so no state passes between documents except through
// SectionInput.
SectionResult ExtractSections(const SectionInput& input, const SectionLoader& load)
{
    return Extractor(input, load).run();
}

} // namespace tovrin::jobrunner
