// Every reader of a document's section files, on every road that shows them, over the forms the
// files come in: one line, a heading with a numbered paragraph below it (today's publications, the
// number also alone on its line), a heading with an unnumbered paragraph below it; and a heading
// whose paragraph is missing.
#include "batchprint/BatchFixture.h"
#include "jobrunner/SectionExtractor.h"
#include "jobrunner/SortPass.h"
#include "statistics/ClaimsPagesStats.h"
#include "support/DocFolderBuilder.h"
#include "support/QuietViewerDisplay.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/Text.h"
#include "viewer/ViewerLoop.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tovrin;
using test::DocFolderBuilder;
using test::s;

namespace {

enum class Form { OneLine, Numbered, LoneNumber, Unnumbered, NoText };

const char* formName(Form f)
{
    switch (f) {
    case Form::OneLine: return "one line";
    case Form::Numbered: return "heading + numbered paragraph";
    case Form::LoneNumber: return "heading + lone number + paragraph";
    case Form::Unnumbered: return "heading + unnumbered paragraph";
    case Form::NoText: return "heading + lone number + heading";
    }
    return "";
}

// A section as a heading and its text, written in one of the forms. With NoText the heading is
// followed by a lone paragraph number and the next section's heading and paragraph.
QStringList written(Form f, const char16_t* heading, const char16_t* number, const char16_t* text)
{
    switch (f) {
    case Form::OneLine: return {s(heading) + s(text)};
    case Form::Numbered: return {s(heading), s(number) + s(text)};
    case Form::LoneNumber: return {s(heading), s(number), s(text)};
    case Form::Unnumbered: return {s(heading), s(text)};
    case Form::NoText: return {s(heading), s(number), s(u"【背景技術】"), s(u"【０００９】背景の装置がある。")};
    }
    return {};
}

// One document whose every section file is written in the form.
DocFolderBuilder documentIn(Form f, const QString& name = QStringLiteral("2026000001"))
{
    QStringList claims{s(u"【特許請求の範囲】")};
    switch (f) {
    case Form::OneLine:
        claims << s(u"【請求項１】蓄電層を有する充電器。") << s(u"【請求項２】請求項１に記載の充電器。");
        break;
    case Form::Numbered:
    case Form::LoneNumber:
    case Form::NoText:
        claims << s(u"【請求項１】") << s(u"蓄電層を有する充電器。") << s(u"【請求項２】")
               << s(u"請求項１に記載の充電器。");
        break;
    case Form::Unnumbered: claims = {s(u"【特許請求の範囲】"), s(u"蓄電層を有する充電器。")}; break;
    }
    QStringList abstract;
    switch (f) {
    case Form::OneLine: abstract = {s(u"【要約】【課題】軽い充電器を得る。")}; break;
    case Form::Numbered:
    case Form::LoneNumber:
    case Form::NoText: abstract = {s(u"【要約】"), s(u"【課題】軽い充電器を得る。")}; break;
    case Form::Unnumbered: abstract = {s(u"【要約】"), s(u"軽い充電器を得る。")}; break;
    }
    QStringList description = {s(u"【発明の詳細な説明】")};
    description << written(f, u"【技術分野】", u"【０００１】", u"本発明は、架空の小型充電器の製造方法に関する。")
                << written(f == Form::NoText ? Form::Numbered : f, u"【発明が解決しようとする課題】", u"【０００３】",
                           u"従来の<H0>充電器</H0>は重く、持ち運びに不便であった。")
                << written(f == Form::NoText ? Form::Numbered : f, u"【発明の効果】", u"【０００６】", u"充電が速い。");
    return test::plainDoc(name, s(u"架空の充電器"))
        .claims(claims)
        .field(written(f, u"【技術分野】", u"【０００１】", u"本発明は、架空の小型充電器の製造方法に関する。"))
        .abstract(abstract)
        .means(written(f, u"【課題を解決するための手段】", u"【０００５】",
                       u"本発明は、正極と負極の間に<H0>蓄電層</H0>を設けたことを特徴とする。"))
        .textFile(QStringLiteral("dej"), description);
}

// --- The roads: what each shows or prints of one document, as one text. ---

QString printedText(const std::vector<platform::PrintOp>& ops)
{
    QString out;
    for (const auto& op : ops)
        if (op.kind == platform::PrintOp::Kind::Text) out += op.text;
    return out;
}

// The viewer's window on the document, and its print of it.
QString viewerRoad(Form f, int abstractOption, bool print)
{
    test::TempDir batch, program;
    test::TestSession ts;
    const auto folders = test::writeBatch(batch.path(), {documentIn(f)});
    auto& st = ts.state();
    test::recordBatch(st, batch.path(), folders);
    st.ProgramFolder = program.path();
    st.ProductTitle = QStringLiteral("TovrinEx");
    st.VersionText = QStringLiteral("V8.342");
    st.OutputOrder = 1;
    st.OutputOrderText = s(u"番号順");
    st.SortMode = 1;
    st.OutputModeCode = QStringLiteral("41");
    st.ClaimScope = 1;
    st.InitialViewClaims = 2;
    st.PrintSelection = 1;
    st.FigureLimit = 99;
    st.PageLimitMode = QStringLiteral("2");
    st.BulletGlyph = s(u"●");
    st.AbstractOption = abstractOption;
    if (!jobrunner::RunSortPass(*ts.session).written) return QStringLiteral("(no sort file)");
    test::QuietViewerDisplay display;
    viewer::ViewerLoop loop(*ts.session, display);
    loop.start();
    loop.post(viewer::CmdNext);
    if (!print) return display.shown;
    ts.dialogs.queue(QStringLiteral("text:1"));
    loop.post(viewer::CmdPrint);
    return printedText(ts.printer.ops());
}

// The runner's own outputs: what the section reader hands on for the code.
QString runnerRoad(Form f, const char* code)
{
    test::TempDir batch;
    const QString folder = documentIn(f).writeTo(batch.path());
    jobrunner::SectionInput in;
    in.meaning = jobrunner::OutputMeaningOf(QString::fromLatin1(code));
    in.title = s(u"架空の充電器");
    in.initialViewClaims = 2;
    QString out;
    for (const auto& o : jobrunner::ExtractSections(in, jobrunner::folderSectionLoader(folder)).outputs)
        if (o.kind != jobrunner::SectionOutput::Kind::CutMark) out += o.text;
    return out;
}

// A batch print window's pages.
QString batchRoad(Form f, batchprint::Layout layout, const char* code, int claimScope = 1)
{
    test::BatchFixture fx;
    fx.setCode(QString::fromLatin1(code));
    fx.ts.state().InitialViewClaims = 2;
    fx.ts.state().ClaimScope = claimScope;
    fx.batch({documentIn(f)});
    fx.run(layout);
    return printedText(fx.ops());
}

// The statistics' claim count.
QString statisticsRoad(Form f)
{
    test::TempDir batch;
    const auto counts = statistics::CountDocumentClaims(documentIn(f).writeTo(batch.path()));
    return counts ? QStringLiteral("claims=%1 dependent=%2").arg(counts->claims).arg(counts->dependent)
                  : QStringLiteral("(none)");
}

struct Road {
    const char* name;
    std::function<QString(Form)> run;
    QStringList shows;           // texts the road shows in every form with text
    QStringList noText;          // texts it must not show when the field and means headings have none
    bool unnumberedClaim = true; // reads a claims file of one claim without its number
};

} // namespace

TEST(SectionRoads, EverySectionOnEveryRoadInEveryForm)
{
    using batchprint::Layout;
    const QString field = s(u"架空の小型充電器の製造方法。"), means = s(u"正極と負極の間に蓄電層を設けた。"),
                  claim = s(u"蓄電層を有する充電器。"), abstract = s(u"軽い充電器を得る。"),
                  problem = s(u"●【課題】従来の充電器は重く、持ち運びに不便であった。"),
                  effect = s(u"●【効果】充電が速い。");
    // Neither the field nor the means has text: no label of theirs, no next heading in their place.
    // (The viewer's description listing shows the whole description, the next section too.)
    const QStringList viewerBare = {s(u"【分野】"), s(u"【手段】")}, bare = viewerBare + QStringList{s(u"背景の装置")};
    const Road roads[] = {
        {"viewer screen",
         [](Form f) { return viewerRoad(f, 1, false); },
         {s(u"●【分野】") + field, s(u"●【要約】"), abstract, s(u"●【手段】") + means, claim},
         viewerBare},
        {"viewer screen, description sections",
         [](Form f) { return viewerRoad(f, 2, false); },
         {s(u"●【分野】") + field, problem, effect, s(u"●【手段】") + means},
         viewerBare},
        {"viewer print",
         [](Form f) { return viewerRoad(f, 1, true); },
         {s(u"●【分野】") + field, abstract, s(u"●【手段】") + means, claim},
         viewerBare},
        {"runner three a page",
         [](Form f) { return runnerRoad(f, "1"); },
         {s(u"●【分野】本発明は、") + field.chopped(1), abstract, s(u"●【手段】") + means, claim},
         bare},
        {"runner compact pages", [](Form f) { return runnerRoad(f, "3"); }, {abstract}, bare},
        {"runner text list",
         [](Form f) { return runnerRoad(f, "6"); },
         {s(u"●【分野】本発明は、") + field.chopped(1), abstract, s(u"●【手段】") + means},
         bare},
        {"runner word list",
         [](Form f) { return runnerRoad(f, "5"); },
         {s(u"●【分野】本発明は、") + field.chopped(1), abstract, s(u"●【手段】") + means},
         bare},
        {"runner field list", [](Form f) { return runnerRoad(f, "7"); }, {s(u"架空の充電器；") + field}, bare},
        {"runner html list", [](Form f) { return runnerRoad(f, "8"); }, {s(u"<B>架空の充電器</B>；") + field}, bare},
        {"three a page (QZAB21)",
         [](Form f) { return batchRoad(f, Layout::Three, "12"); },
         {s(u"●【分野】") + field, abstract, s(u"●【手段】") + means, claim},
         bare},
        {"three a page, field from the description",
         [](Form f) { return batchRoad(f, Layout::Three, "15"); },
         {s(u"●【分野】本発明は、架空の小型充電器"), abstract},
         bare},
        {"three a page, keywords in context",
         [](Form f) { return batchRoad(f, Layout::Three, "12", 3); },
         {s(u"●【分野】") + field, s(u"蓄電層を設けた"), s(u"充電器は重く")},
         bare},
        {"two a page (QZAB22)",
         [](Form f) { return batchRoad(f, Layout::Two, "22"); },
         {s(u"●【分野】本発明は、") + field.chopped(1), abstract, s(u"●【手段】") + means, claim},
         bare},
        {"six a page (QZAB212)", [](Form f) { return batchRoad(f, Layout::Six, "212"); }, {abstract}, bare},
        // The count is of the claims' number tags: a lone claim without one is not counted.
        {"statistics", [](Form f) { return statisticsRoad(f); }, {QStringLiteral("claims=2 dependent=1")}, {}, false},
    };
    for (const Road& road : roads) {
        for (const Form f : {Form::OneLine, Form::Numbered, Form::LoneNumber, Form::Unnumbered, Form::NoText}) {
            if (f == Form::Unnumbered && !road.unnumberedClaim) continue;
            SCOPED_TRACE(std::string(road.name) + ", " + formName(f));
            const QString text = road.run(f);
            if (f == Form::NoText) {
                for (const QString& no : road.noText)
                    EXPECT_FALSE(text.contains(no)) << no.toStdString() << "\n" << text.toStdString();
                continue;
            }
            for (const QString& want : road.shows)
                EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
        }
    }
}
