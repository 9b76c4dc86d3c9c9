#include "viewer/DescriptionText.h"

#include <gtest/gtest.h>

using namespace tovrin::viewer;

namespace {

QString u(const char16_t* t) { return QString::fromUtf16(t); }
// Compared as UTF-8 so that a failure shows the texts.
std::string t8(const QString& s) { return s.toStdString(); }
QStringList lines(std::initializer_list<const char16_t*> ls)
{
    QStringList out;
    for (const auto* l : ls) out << u(l);
    return out;
}

} // namespace

TEST(FieldText, FieldLines)
{
    const struct {
        QStringList field;
        double width;
        const char16_t* text;
    } cases[] = {
        {lines({u"【技術分野】本発明は、液晶表示装置に関するものである。"}), 280, u"●【分野】液晶表示装置。\r\n"},
        // Heading and numbered paragraph: the paragraph's text without its number.
        {lines({u"【技術分野】", u"【０００１】本発明は、液晶表示装置に関するものである。"}), 280,
         u"●【分野】液晶表示装置。\r\n"},
        {lines({u"【技術分野】", u"【０００１】", u"本発明は、液晶表示装置に関するものである。"}), 180,
         u"●【分野】液晶表示装置。\r\n"},
        {lines({u"この文書に指定された項目はありません"}), 280, u"\r\n"},
        {lines({u"【産業上の利用分野】", u"架空の装置のことである。その他", u"第二文。第三文。"}), 280,
         u"●【分野】架空の装置第二文。第三文。\r\n"},
        {lines({u"【産業上の利用分野】", u"第一文。第二文。"}), 180, u"●【分野】第一文。\r\n"},
        {lines({u"<H0>表示  装置</H0>の【図１】付き"}), 280, u"表示 装置の\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.join(QLatin1Char('|')).toStdString());
        SectionFiles f;
        f.field = c.field;
        FieldTextOptions o;
        o.innerWidthMm = c.width;
        o.viewSub = 1;
        EXPECT_EQ(t8(composeFieldText(f, o)), t8(u(c.text)));
    }
    // 150 characters or more with three "、": the text after the third from the end.
    SectionFiles f;
    f.field = QStringList{QString(140, QChar(u'あ')) + u(u"、甲、乙、及び、丙の架空装置。")};
    FieldTextOptions o;
    o.viewSub = 1;
    EXPECT_EQ(t8(composeFieldText(f, o)), t8(u(u"●【分野】乙、及び、丙の架空装置。\r\n")));
    f.field = QStringList{QString(134, QChar(u'あ')) + u(u"、甲、乙、及び、丙の架空装置。")}; // 149
    EXPECT_EQ(composeFieldText(f, o).size(), 149 + 2);
}

TEST(FieldText, AbstractMeansAndTheirChoice)
{
    SectionFiles f;
    f.field = lines({u"【技術分野】架空装置に関する。"});
    f.abstract =
        lines({u"【要約】", u"【課題】本発明は、架空の課題。", u"【構成】架空の構成（修正有）。", u"【０００１】段落"});
    f.means = lines({u"【課題を解決するための手段】従来はBを用いた。本発明によれば、Aを用いることを特徴とする。"});
    FieldTextOptions o;
    EXPECT_EQ(t8(composeFieldText(f, o)),
              t8(u(u"●【分野】架空装置。\r\n●【要約】【課題】架空の課題。\r\n【構成】架空の構成。\r\n"
                   u"●【手段】従来はBを用いた。Aを用いる。\r\n")));
    // 分野,ｸﾚｰﾑ: the field alone.
    o.viewSub = 1;
    EXPECT_EQ(t8(composeFieldText(f, o)), t8(u(u"●【分野】架空装置。\r\n")));
    // A long abstract leaves the means out under option 1, not under option 2.
    o.viewSub = 0;
    f.abstract = QStringList{QString(250, QChar(u'あ'))};
    EXPECT_FALSE(composeFieldText(f, o).contains(u(u"【手段】")));
    o.abstractOption = 2;
    EXPECT_TRUE(composeFieldText(f, o).contains(u(u"【手段】")));
    // A long means is cut after the first "。" from the 200th character, or at 400 with "+".
    f.means = QStringList{QString(419, QChar(u'い')) + u(u"。") + QString(30, QChar(u'う'))};
    const QString text = composeFieldText(f, o);
    EXPECT_TRUE(text.endsWith(QString(400, QChar(u'い')) + u(u"+\r\n")));
    f.means = lines({u"この文書に指定された項目はありません"});
    EXPECT_TRUE(composeFieldText(f, o).endsWith(u(u"架空装置。\r\n\r\n")));
}

TEST(FieldText, DescriptionSections)
{
    SectionFiles f;
    f.description = lines({u"【発明の詳細な説明】", u"【産業上の利用分野】本発明は架空の装置の分野に属する。",
                           u"【従来の技術】", u"【０００２】従来は一。二。三。四。五。六。七。八。",
                           u"【発明が解決しようとする課題】一。二。三。四。五。六。七。八。",
                           u"〔問題点〕従来の装置では調整に時間がかかるという問題があった。", u"【実施例の効果】架空。",
                           u"作  用）架空の作用を説明する長い文である。", u"作 用）一つの空白。",
                           u"【発明の効果】<H0>架空</H0>の効果。"});
    FieldTextOptions o;
    o.abstractOption = 2;
    EXPECT_EQ(
        t8(composeFieldText(f, o)),
        t8(u(
            u"●【分野】本発明は架空の装置の分野に属する。\r\n●【従来技術】従来は一。二。三。四。五。六。七。八。\r\n"
            u"●【課題】一。二。三。四。五。六。七。\r\n●【課題】従来の装置では調整に時間がかかるという問題があった。\r\n"
            u"●【作用】架空の作用を説明する長い文である。\r\n●【効果】架空の効果。\r\n")));
}

TEST(DescriptionListing, OneTaggedParagraphALine)
{
    EXPECT_EQ(composeDescriptionListing(lines({u"【発明の詳細な説明】", u"【０００１】一。", u"前文【０００２】二。"}),
                                        u(u"●")),
              u(u"\r\n●【発明の詳細な説明】\r\n【０００１】一。前文\r\n【０００２】二。\r\n"));
    // A line without a tag (an empty one too) ends the listing, without a final line break.
    EXPECT_EQ(composeDescriptionListing(lines({u"【発明の詳細な説明】", u"【０００１】一。", u"", u"【０００２】二。"}),
                                        u(u"●")),
              u(u"\r\n●【発明の詳細な説明】\r\n【０００１】一。"));
    EXPECT_EQ(composeDescriptionListing(std::nullopt, u(u"●")), QString());
}

TEST(DescriptionListing, TodaysFormListsTheTextUnderEachHeadingAndNumber)
{
    // Headings and paragraph numbers alone on their lines, the text on the next line.
    const QStringList today =
        lines({u"【技術分野】", u"【０００１】", u"本発明は架空の装置に関する。", u"【背景技術】", u"【０００２】",
               u"従来の装置がある。", u"その続きの行。", u"【発明の概要】", u"【０００３】", u"第三の段落。"});
    EXPECT_EQ(t8(composeDescriptionListing(today, u(u"●"))),
              t8(u(u"\r\n●【技術分野】\r\n【０００１】本発明は架空の装置に関する。\r\n【背景技術】\r\n【０００２】従来"
                   u"の装置がある。"
                   u"その続きの行。\r\n【発明の概要】\r\n【０００３】第三の段落。\r\n")));
    // An empty line still ends the listing; so does a line without a tag after a paragraph whose
    // text stood on its own line (the older form).
    EXPECT_EQ(t8(composeDescriptionListing(
                  lines({u"【技術分野】", u"【０００１】", u"一。", u"", u"【０００２】", u"二。"}), u(u"●"))),
              t8(u(u"\r\n●【技術分野】\r\n【０００１】一。")));
    EXPECT_EQ(t8(composeDescriptionListing(
                  lines({u"【技術分野】", u"【０００１】一。", u"続き。", u"【０００２】二。"}), u(u"●"))),
              t8(u(u"\r\n●【技術分野】\r\n【０００１】一。")));
}

TEST(DescriptionSections, BackgroundArtIsThePriorArt)
{
    const struct {
        QStringList dej;
        const char16_t* text;
    } cases[] = {
        // Today's form: the heading alone, the paragraph number alone, the text below.
        {lines({u"【技術分野】", u"【０００１】", u"本発明は架空の装置に関する。", u"【背景技術】", u"【０００２】",
                u"従来は一。"}),
         u"●【分野】本発明は架空の装置に関する。\r\n●【従来技術】従来は一。\r\n"},
        {lines({u"【背景技術】", u"【０００２】従来は二。"}), u"●【従来技術】従来は二。\r\n"},
        // On one line it is cut after its seventh sentence, as the prior art is.
        {lines({u"【背景技術】一。二。三。四。五。六。七。八。"}), u"●【従来技術】一。二。三。四。五。六。七。\r\n"},
        // The older heading reads as before.
        {lines({u"【従来の技術】従来は三つの装置を用いていた。"}), u"●【従来技術】従来は三つの装置を用いていた。\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dej.join(QLatin1Char('|')).toStdString());
        SectionFiles f;
        f.description = c.dej;
        FieldTextOptions o;
        o.abstractOption = 2;
        EXPECT_EQ(t8(composeFieldText(f, o)), t8(u(c.text)));
    }
}
