/*
 * Tests ExtractSections, which turns a document's section files into its printed, compact, listed
 * or summary texts, and FieldWithParagraphJoined, which rewrites a field file. Files serves
 * section files from memory through a SectionLoader and records each request, so a test can tell
 * which file extraction read last. input builds a SectionInput from an output code via
 * OutputMeaningOf, and lines and ofKind pick outputs by kind. Each output carries a kind, text,
 * line and column; the result also reports roomFull, compactLine and summaryText.
 */
#include "jobrunner/FieldParagraph.h"
#include "support/Text.h"
#include "jobrunner/SectionExtractor.h"

#include <gtest/gtest.h>

#include <map>

using namespace tovrin;
using namespace tovrin::jobrunner;

namespace {

using tovrin::test::s;

// A file absent from the map reaches the extractor as std::nullopt.
struct Files {
    std::map<SectionFile, QStringList> files;
    // Every request is recorded in order, absent files included; tests read back() to see where
    // reading stopped.
    std::vector<SectionFile> opened;
    Files& set(SectionFile f, const QStringList& lines)
    {
        files[f] = lines;
        return *this;
    }
    SectionLoader loader()
    {
        // The loader captures this, so it must not outlive its Files.
        return [this](SectionFile f) -> std::optional<QStringList> {
            opened.push_back(f);
            auto it = files.find(f);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

// The title defaults to the one the expected list lines begin with.
SectionInput input(const char* code, const QString& title = s(u"半導体装置"))
{
    SectionInput in;
    in.meaning = jobrunner::OutputMeaningOf(QString::fromLatin1(code));
    in.title = title;
    return in;
}

// Only the list lines are kept; Room, Compact and CutMark outputs are dropped.
QStringList lines(const SectionResult& r)
{
    QStringList out;
    for (const auto& o : r.outputs)
        if (o.kind == SectionOutput::Kind::Line) out << o.text;
    return out;
}

// Outputs of one kind, in their original order.
std::vector<SectionOutput> ofKind(const SectionResult& r, SectionOutput::Kind k)
{
    std::vector<SectionOutput> out;
    for (const auto& o : r.outputs)
        if (o.kind == k) out.push_back(o);
    return out;
}

const QString kFieldLine = s(u"【技術分野】【０００１】本発明は、半導体装置の製造方法に関する。");
const QString kMeansHeading = s(u"【課題を解決するための手段】");
const QString kMeansLine = s(u"【０００５】上記課題を解決するために、本発明は、Ａ層とＢ層とを有することを特徴とする。");

} // namespace

// Only the first field line is used: the second line, "次の段落は読まれない。", appears in no output.
TEST(Sections, FieldLineGivesBulletedLineAndListSentence)
{
    Files f;
    f.set(SectionFile::Field, {kFieldLine, s(u"【０００２】次の段落は読まれない。")});

    auto r6 = ExtractSections(input("6"), f.loader());
    EXPECT_EQ(lines(r6), QStringList{s(u"●【分野】【０００１】本発明は、半導体装置の製造方法に関する。")});

    auto r7 = ExtractSections(input("7"), f.loader());
    // Code 7 writes title, "；", then the sentence without "本発明は、" and "に関する": "…製造方法に関する。" becomes
    // "半導体装置の製造方法。".
    EXPECT_EQ(lines(r7), QStringList{s(u"半導体装置；半導体装置の製造方法。")});

    auto r8 = ExtractSections(input("8"), f.loader());
    // Code 8 writes the same sentence as HTML, with the title in <B> and a closing "<BR>" line.
    EXPECT_EQ(lines(r8), (QStringList{s(u"<B>半導体装置</B>；半導体装置の製造方法。"), QStringLiteral("<BR>")}));
    // A field sentence ends the list document's sections: the abstract is not even opened.
    EXPECT_EQ(f.opened.back(), SectionFile::Field);
}

// Today's publications write the field as a heading and a numbered paragraph: the paragraph's text
// joins the heading, as the one-line form writes it; every other file stays as it is.
TEST(FieldParagraph, NumberedParagraphJoinsItsHeading)
{
    // The form every joinable case must produce.
    const QString oneLine = s(u"【技術分野】本発明は、充電器に関する。");
    const QString later = s(u"【０００２】次の段落。");
    const struct {
        const char* name;
        QStringList in, out;
    } cases[] = {
        {"number and text on one line",
         {s(u"【技術分野】"), s(u"【０００１】本発明は、充電器に関する。"), later},
         {oneLine, later}},
        {"number alone on its line",
         {s(u"【技術分野】"), s(u"【０００１】"), s(u"本発明は、充電器に関する。"), later},
         {oneLine, later}},
        {"blanks and empty lines between",
         {s(u"【技術分野】　"), QString(), s(u" 【０００１】　本発明は、充電器に関する。")},
         {oneLine}},
        {"the older heading",
         {s(u"【産業上の利用分野】"), s(u"【０００１】本発明は、充電器に関する。")},
         {s(u"【産業上の利用分野】本発明は、充電器に関する。")}},
        {"a number of five digits", {s(u"【技術分野】"), s(u"【００００１】本発明は、充電器に関する。")}, {oneLine}},
        // A heading with no paragraph text under it leaves the field without text.
        {"a number followed by another number", {s(u"【技術分野】"), s(u"【０００１】"), later}, {}},
        {"a number followed by another heading",
         {s(u"【技術分野】"), s(u"【０００１】"), s(u"【背景技術】"), s(u"【０００２】従来の充電器。")},
         {}},
        {"a number followed by the notice", {s(u"【技術分野】"), s(u"【０００１】"), s(kNoSectionNotice)}, {}},
        {"a number alone at the end", {s(u"【技術分野】"), s(u"【０００１】　")}, {}},
        {"the one-line form", {oneLine, later}, {oneLine, later}},
        {"heading and number on one line",
         {s(u"【技術分野】【０００１】本発明は、充電器に関する。")},
         {s(u"【技術分野】【０００１】本発明は、充電器に関する。")}},
        {"a paragraph without a number",
         {s(u"【技術分野】"), s(u"本発明は、充電器に関する。"), later},
         {oneLine, later}},
        {"an unnumbered paragraph after empty lines",
         {s(u"【技術分野】"), QString(), s(u"　"), s(u"　本発明は、充電器に関する。")},
         {oneLine}},
        {"an unnumbered paragraph of two lines",
         {s(u"【技術分野】"), s(u"本発明は、充電器に関する。"), s(u"特に車載用である。")},
         {oneLine, s(u"特に車載用である。")}},
        {"an unnumbered paragraph with hit marks",
         {s(u"【技術分野】"), s(u"本発明は、<H0>充電器</H0>に関する。")},
         {s(u"【技術分野】本発明は、<H0>充電器</H0>に関する。")}},
        {"a heading followed by another heading", {s(u"【技術分野】"), s(u"【背景技術】"), s(u"従来の充電器。")}, {}},
        {"a heading followed by the notice", {s(u"【技術分野】"), s(kNoSectionNotice)}, {}},
        {"a heading alone", {s(u"【技術分野】")}, {}},
        {"a number that does not open the line", {s(u"【技術分野】"), s(u"図【０００１】")}, {}},
        {"no field", {s(kNoSectionNotice)}, {s(kNoSectionNotice)}},
        {"empty", {}, {}},
    };
    // SCOPED_TRACE labels each failure with its case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldWithParagraphJoined(c.in), c.out);
    }
}

// For each code, the three multi-line forms must produce exactly the outputs of the one-line form.
TEST(Sections, FieldOfHeadingAndNumberedParagraphPrintsAsTheOneLineForm)
{
    const QString later = s(u"【０００２】次の段落は読まれない。");
    const QStringList oneLine{s(u"【技術分野】本発明は、窒化ガリウム素子を用いた充電器に関する。"), later};
    const QStringList forms[] = {
        {s(u"【技術分野】"), s(u"【０００１】本発明は、窒化ガリウム素子を用いた充電器に関する。"), later},
        {s(u"【技術分野】"), s(u"【０００１】"), s(u"本発明は、窒化ガリウム素子を用いた充電器に関する。"), later},
        {s(u"【技術分野】"), s(u"本発明は、窒化ガリウム素子を用いた充電器に関する。"), later},
    };
    // Kind and line are part of each entry, so outputs must match in position as well as in text;
    // columns are not compared.
    const auto texts = [](const SectionResult& r) {
        QStringList out;
        for (const auto& o : r.outputs)
            out << QString::number(int(o.kind)) + QLatin1Char(':') + QString::number(o.line) + QLatin1Char(':') +
                       o.text;
        return out;
    };
    for (const char* code : {"1", "5", "6", "7", "8"}) {
        Files one;
        one.set(SectionFile::Field, oneLine);
        const auto expected = texts(ExtractSections(input(code), one.loader()));
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(code) + " " + form.join(QLatin1Char('|')).toStdString());
            Files f;
            f.set(SectionFile::Field, form);
            EXPECT_EQ(texts(ExtractSections(input(code), f.loader())), expected);
        }
    }
    Files f;
    f.set(SectionFile::Field, forms[0]);
    // The printed field arrives as two Room pieces that together form the bulleted line, without
    // its paragraph number.
    const auto room = ofKind(ExtractSections(input("1"), f.loader()), SectionOutput::Kind::Room);
    ASSERT_EQ(room.size(), 2u);
    EXPECT_EQ(room[0].text + room[1].text, s(u"●【分野】本発明は、窒化ガリウム素子を用いた充電器に関する。"));
    EXPECT_EQ(lines(ExtractSections(input("7"), f.loader())),
              QStringList{s(u"半導体装置；窒化ガリウム素子を用いた充電器。")});
    // The field's sentence is the document's: the abstract is not read.
    EXPECT_EQ(f.opened.back(), SectionFile::Field);
}

// Code 7 tries the field, then the abstract, then the means; only the first sentence of the first
// usable file is listed.
TEST(Sections, ListSentenceFallsThroughFieldToAbstractToMeans)
{
    const QString longAbstract = s(u"【課題】紙を確実に送る装置を提供する。そして安く作る。");
    struct Case {
        const char* name;
        // std::nullopt leaves the file out of the map, so the loader reports it absent.
        std::optional<QStringList> field, abj, means;
        QStringList expected7;
    } cases[] = {
        {"short heading only field goes on to the abstract",
         QStringList{s(u"【技術分野】")},
         QStringList{s(u"【要約】"), longAbstract},
         std::nullopt,
         {s(u"半導体装置；紙を確実に送る装置を提供する。")}},
        {"missing field and abstract give the means",
         std::nullopt,
         std::nullopt,
         QStringList{kMeansHeading, kMeansLine},
         {s(u"半導体装置；Ａ層とＢ層とを有する。")}},
        {"notice only in every file gives the placeholder",
         QStringList{s(kNoSectionNotice)},
         QStringList{s(kNoSectionNotice)},
         QStringList{s(kNoSectionNotice)},
         {s(u"半導体装置；(分野，要約，手段なし)")}},
        {"no files at all give the placeholder",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {s(u"半導体装置；(分野，要約，手段なし)")}},
        {"a short means line ends the sections without placeholder",
         std::nullopt,
         std::nullopt,
         QStringList{s(u"短い手段。")},
         {}},
        {"field sentence without period continues on the next line",
         QStringList{s(u"【技術分野】本発明は、紙送り装置とその制御方法であって"), s(u"特に複写機に関する。")},
         std::nullopt,
         std::nullopt,
         {s(u"半導体装置；紙送り装置とその制御方法であって"), s(u"特に複写機。")}},
    };
    // A heading alone gives no sentence, so reading goes on; notices everywhere or no files give
    // the placeholder; a means line too short for the rules gives no line at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        if (c.field) f.set(SectionFile::Field, *c.field);
        if (c.abj) f.set(SectionFile::Abstract, *c.abj);
        if (c.means) f.set(SectionFile::Means, *c.means);
        EXPECT_EQ(lines(ExtractSections(input("7"), f.loader())), c.expected7);
    }
}

TEST(Sections, MeansLeadInAndEndingRules)
{
    Files f;
    // The means line opens with a lead-in and ends with "ことを特徴とする。"; the following paragraph has
    // no such ending.
    f.set(SectionFile::Means, {kMeansHeading, kMeansLine, s(u"【０００６】さらに別の手段である。")});
    auto r = ExtractSections(input("1"), f.loader());
    const auto room = ofKind(r, SectionOutput::Kind::Room);
    ASSERT_EQ(room.size(), 2u);
    // Paragraph number and lead-in are dropped, "本発明は、" stays, and "ことを特徴とする。" shortens to "。".
    EXPECT_EQ(room[0].text, s(u"●【手段】本発明は、Ａ層とＢ層とを有する。"));
    EXPECT_EQ(room[0].line, 1);
    // No ending phrase: the line prints whole, without its paragraph number.
    EXPECT_EQ(room[1].text, s(u"さらに別の手段である。"));

    // Word and text lists: one sentence, then the means ends.
    auto r6 = ExtractSections(input("6"), f.loader());
    // Code 6 takes only that first sentence.
    EXPECT_EQ(lines(r6), QStringList{s(u"●【手段】本発明は、Ａ層とＢ層とを有する。")});
}

TEST(Sections, WordAndTextListTakeTwoFieldLinesAllAbstractLinesAndOneMeansSentence)
{
    Files f;
    f.set(SectionFile::Field,
          {s(u"【産業上の利用分野】本発明は複写機に関する。"), s(u"特に紙送りに関する。"), s(u"三行目は書かれない。")});
    f.set(SectionFile::Abstract,
          {s(u"【要約】"), s(u"【課題】紙を送る。"), QString(), s(u"【解決手段】ローラで送る。")});
    f.set(SectionFile::Means, {s(u"【０００４】ローラを有する。その他。"), s(u"書かれない行。")});
    // Code 5: the first two field lines, every non-empty abstract line except the 【要約】 heading,
    // and the means' first sentence without its paragraph number.
    EXPECT_EQ(lines(ExtractSections(input("5"), f.loader())),
              (QStringList{s(u"●【分野】本発明は複写機に関する。"), s(u"特に紙送りに関する。"),
                           s(u"【課題】紙を送る。"), s(u"【解決手段】ローラで送る。"), s(u"ローラを有する。")}));
}

TEST(Sections, ClaimsFillingTheRoomCutEverythingAfter)
{
    Files f;
    // 21 lines of column 0 from line 3 on (19 left) and 21 of column 1: 40 pieces; the claim has 45.
    f.set(SectionFile::Claims, {s(u"【特許請求の範囲】"), QString(26 * 45, QChar(0x3042))});
    f.set(SectionFile::Field, {s(u"【技術分野】本発明は紙送り装置に関する。")});
    f.set(SectionFile::Abstract, {s(u"【課題】要約の文章です。")});
    f.set(SectionFile::Means, {s(u"手段の文章です。")});
    auto in = input("1");
    // A patent number makes the claims part of the print.
    in.patentNumber = QStringLiteral("特許1234567");
    in.roomLine = 2;
    auto r = ExtractSections(in, f.loader());
    const auto room = ofKind(r, SectionOutput::Kind::Room);
    ASSERT_EQ(room.size(), 40u);
    EXPECT_EQ(room.front().line, 3);
    EXPECT_EQ(room.front().column, 0);
    EXPECT_EQ(room[19].line, 1);
    EXPECT_EQ(room[19].column, 1);
    EXPECT_EQ(room.back().line, 21);
    EXPECT_EQ(room.back().column, 1);
    // Only the last piece, where the claim is cut, ends with "+".
    EXPECT_TRUE(room.back().text.endsWith(QLatin1Char('+')));
    EXPECT_FALSE(room[38].text.endsWith(QLatin1Char('+')));
    const auto marks = ofKind(r, SectionOutput::Kind::CutMark);
    ASSERT_EQ(marks.size(), 1u); // the abstract's mark only; the means is not read
    // A full room stops the means from being read and is reported to the caller.
    EXPECT_TRUE(r.roomFull);
}

TEST(Sections, ClaimsOnlyForRegisteredOrWhenChosenAndMissingClaimsAreSkipped)
{
    Files f;
    f.set(SectionFile::Claims, {s(u"【請求項１】紙を送る装置。")});
    f.set(SectionFile::Field, {s(u"【技術分野】本発明は紙送り装置に関する。")});
    auto texts = [&](const SectionInput& in) {
        QStringList out;
        for (const auto& o : ExtractSections(in, f.loader()).outputs) out << o.text;
        return out;
    };
    // Code "31" with no patent number and no claims choice prints no claims.
    auto in = input("31");
    EXPECT_FALSE(texts(in).join(QString()).contains(s(u"請求項")));
    // Choosing claims for the initial view puts them first.
    in.initialViewClaims = 2;
    EXPECT_TRUE(texts(in).first().contains(s(u"請求項１")));

    Files noClaims;
    noClaims.set(SectionFile::Field, {s(u"【技術分野】本発明は紙送り装置に関する。")});
    // A registered document without a claims file skips the claims and starts with the field.
    in.patentNumber = QStringLiteral("特許1234567");
    auto r = ExtractSections(in, noClaims.loader());
    ASSERT_FALSE(r.outputs.empty());
    EXPECT_EQ(r.outputs.front().text, s(u"●【分野】本発明は紙送り装置に関する。"));
}

TEST(Sections, PrintedAbstractBulletsAndRoomMark)
{
    Files f;
    // The abstract's last line is 60 characters, too long for the lines left.
    f.set(SectionFile::Abstract, {s(u"【要約】"), s(u"【目的】紙を送る。"), QString(), QString(60, QChar(0x3044))});
    auto in = input("1");
    in.roomColumn = 1;
    in.roomLine = 18;
    auto r = ExtractSections(in, f.loader());
    const auto room = ofKind(r, SectionOutput::Kind::Room);
    ASSERT_EQ(room.size(), 3u); // lines 19, 20 (empty), 21; the long line does not fit
    EXPECT_EQ(room[0].text, s(u"●【目的】紙を送る。"));
    EXPECT_EQ(room[1].text, QString());
    EXPECT_EQ(room[2].line, 21);
    // One cut mark shows the abstract was cut.
    EXPECT_EQ(ofKind(r, SectionOutput::Kind::CutMark).size(), 1u);
}

TEST(Sections, CompactAbstractCutAtLine69)
{
    Files f;
    // One 280-character line, enough for five lines of 56; the next line is never read.
    f.set(SectionFile::Abstract, {s(u"【要約】"), QString(56 * 5, QChar(0x3046)), s(u"読まれない。")});
    f.set(SectionFile::Field, {kFieldLine});
    auto in = input("3");
    in.compactLine = 66;
    auto r = ExtractSections(in, f.loader());
    const auto lines = ofKind(r, SectionOutput::Kind::Compact);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 67);
    EXPECT_EQ(lines[2].line, 69);
    EXPECT_TRUE(lines[2].text.endsWith(QLatin1Char('+')));
    // 56 characters of text plus the "+" cut mark.
    EXPECT_EQ(lines[2].text.size(), 57);
    // The result reports the last compact line used, so the caller can continue from it.
    EXPECT_EQ(r.compactLine, 69);
}

TEST(Sections, HtmlListEscapesTextsFromTheFolder)
{
    Files f;
    f.set(SectionFile::Field, {s(u"【技術分野】本発明は、A<b>B&C型の装置に関する。")});
    auto r = ExtractSections(input("8", QStringLiteral("<b>X</b>")), f.loader());
    // The title and the field text are both escaped; only the list's own <B> tags stay raw.
    EXPECT_EQ(lines(r).first(), s(u"<B>&lt;b&gt;X&lt;/b&gt;</B>；A&lt;b&gt;B&amp;C型の装置。"));
}

TEST(Sections, TableSummaryTakesFirstSentenceOrPlaceholder)
{
    Files f;
    f.set(SectionFile::Field, {s(u"【技術分野】本発明は、用紙を一枚ずつ送る紙送り装置に関する。続きの文。")});
    auto in = input("8");
    // With a table, the sentence goes to summaryText and no list line is written.
    in.meaning.table = ListTable::TitlesFields;
    auto r = ExtractSections(in, f.loader());
    EXPECT_TRUE(lines(r).isEmpty());
    // Only the first sentence, reshaped as in the list: "続きの文。" is dropped.
    EXPECT_EQ(r.summaryText, s(u"用紙を一枚ずつ送る紙送り装置。"));

    Files none;
    // With no section files at all, the summary is the placeholder.
    EXPECT_EQ(ExtractSections(in, none.loader()).summaryText, s(kNoSectionsPlaceholder));
}

TEST(Sections, HeadingTagsAreRemovedBeforeTheRules)
{
    Files f;
    f.set(SectionFile::Field, {QStringLiteral("<H0>") + kFieldLine + QStringLiteral("</H0>")});
    // The <H0> tags are stripped first, so the line gives the same sentence as without them.
    EXPECT_EQ(lines(ExtractSections(input("7"), f.loader())), QStringList{s(u"半導体装置；半導体装置の製造方法。")});
}

TEST(Sections, MeansTakesTheAbstractsClosingEmptyLineButNeverPrintsOverText)
{
    for (bool closingEmpty : {true, false}) {
        SCOPED_TRACE(closingEmpty);
        Files f;
        QStringList abj{s(u"【要約】"), s(u"【課題】紙を送る。")};
        if (closingEmpty) abj << QString();
        f.set(SectionFile::Abstract, abj);
        f.set(SectionFile::Means, {s(u"ローラを有する。")});
        auto in = input("1");
        in.roomLine = 1;
        const auto room = ofKind(ExtractSections(in, f.loader()), SectionOutput::Kind::Room);
        ASSERT_FALSE(room.empty());
        EXPECT_EQ(room.back().text, s(u"ローラを有する。"));
        EXPECT_EQ(room.back().line, 3); // line 2 holds the abstract, line 3 its empty line or the means
    }
}
