/*
 * Exercises the bibliography reader on bij text: making document keys and list numbers from
 * printed numbers, parsing tag lines into BibliographicRecord fields, reading whole document
 * folders, and converting text to half width. Most checks are tables walked in a loop under
 * SCOPED_TRACE, so a failure names its row. The rows reach their field by pointer to member,
 * letting one loop check a different field each time. The folder tests build documents in a
 * temporary directory. They also check the byte store that holds bij contents within a size
 * budget, and that the parser's tags come from the one tag table.
 */
#include "jobrunner/Bibliography.h"
#include "support/Text.h"
#include "platform/Cp932.h"
#include "shared/NarrowText.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::jobrunner;

namespace {
using tovrin::test::s;
}

// A key is two kind letters, two western year digits and a six-digit serial. For example,
// 特開平10-123456 gives year 98 (Heisei 10 is 1998) and AA98123456, and 特開平5-12345 pads its serial to
// 012345. A registered number has no year and pads its seven digits to eight, as with PP01234567.
TEST(BibReader, DocumentKeys)
{
    struct Case {
        const char16_t* listNumber;
        const char16_t* key; // empty: no key
        const char16_t* year;
        const char16_t* serial;
    };
    // WO numbers with a two- or four-digit year both reduce to two year digits, and full-width
    // input gives the same key as half-width.
    const Case cases[] = {
        {u"特開平10-123456", u"AA98123456", u"98", u"123456"},
        {u"特開平5-12345   ", u"AA93012345", u"93", u"012345"},
        {u"特開平12-000123", u"AA00000123", u"00", u"000123"},
        {u"特許1234567", u"PP01234567", u"", u"01234567"},
        {u"実用新案3012345", u"QQ03012345", u"", u"03012345"},
        {u"特表2001-500000", u"TT01500000", u"01", u"500000"},
        {u"特開2001-123456", u"AA01123456", u"01", u"123456"},
        {u"WO98/12345   ", u"OO98012345", u"98", u"012345"},
        {u"WO2001/12345 ", u"OO01012345", u"01", u"012345"},
        {u"WO2005/012345", u"OO05012345", u"05", u"012345"},
        {u"ＷＯ２００５／０１２３４５", u"OO05012345", u"05", u"012345"},
        {u"実開平6-12345", u"YY94012345", u"94", u"012345"},
        // Heisei 1 to 3 and Showa numbers get their western year too.
        {u"特開平2-123456", u"AA90123456", u"90", u"123456"},
        {u"特開昭63-123456", u"AA88123456", u"88", u"123456"},
        {u"特開昭61-1234", u"AA86001234", u"86", u"001234"},
        // An examined number keeps its full-width characters: no kind, no key.
        {u"特公平７－１２３４５６", u"", u"", u""},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.listNumber).toStdString());
        const auto k = MakeDocumentKey(s(c.listNumber));
        // Validity must match whether a key is expected; the parts of an invalid key are not
        // checked.
        EXPECT_EQ(k.isValid(), !s(c.key).isEmpty());
        if (!k.isValid()) continue;
        EXPECT_EQ(k.key(), s(c.key));
        EXPECT_EQ(k.KeyYear, s(c.year));
        EXPECT_EQ(k.DocumentKey, s(c.serial));
    }
}

// Each case parses a few bij lines and checks one field. Full-width digits come out half-width,
// and a bracketed western date is dropped or moved. For example, 平成１０年１月２３日（１９９８．１．２３） becomes
// 平成10年(1998)1月23日.
TEST(BibReader, MembersFromTagLines)
{
    struct Case {
        const char* what;
        QStringList bij;
        QString BibliographicRecord::*member;
        QString expected;
    };
    // The expected IPC text: codes joined by a semicolon with runs of spaces collapsed, then a
    // full-width comma and space and the F-term marker. The F terms stop at the line abc, so the
    // later 5B075 ZZ99 is left out.
    const QString ipcFterm = s(u"G06F 17/30;G06F 15/00，　Ｆﾀｰﾑ 5B075 KK07; 5B075 ND03");
    const Case cases[] = {
        {"patent number",
         {s(u"【特許番号】特許第３１２３４５６号")},
         &BibliographicRecord::PatentNumber,
         s(u"特許3123456")},
        {"utility registration cut at 号",
         {s(u"【登録番号】実用新案登録第３０１２３４５号")},
         &BibliographicRecord::PatentNumber,
         s(u"実用新案3012345")},
        {"registration date without parentheses part",
         {s(u"【登録日】平成１２年３月４日（２０００．３．４）")},
         &BibliographicRecord::RegistrationDate,
         s(u"登録平成12年3月4日")},
        {"issue date",
         {s(u"【発行日】平成１２年５月６日（２０００．５．６）")},
         &BibliographicRecord::IssueDate,
         s(u"発行平成12年5月6日")},
        {"issue date also publication date",
         {s(u"【発行日】平成１２年５月６日（２０００．５．６）")},
         &BibliographicRecord::PublicationDate,
         s(u"平成12年5月6日")},
        {"examined number keeps the file's characters",
         {s(u"【公告番号】特公平７－１２３４５６")},
         &BibliographicRecord::PublicationNumber,
         s(u"特公平７－１２３４５６")},
        {"examined number half-width",
         {s(u"【公告番号】特公平７－１２３４５６")},
         &BibliographicRecord::ExaminedNumber,
         s(u"特公平7-123456")},
        {"publication number cut before (",
         {s(u"【公開番号】特開２００１－１２３４５６（Ｐ２００１－１２３４５６Ａ）")},
         &BibliographicRecord::PublicationNumber,
         s(u"特開2001-123456")},
        {"translation number wins over a later WO",
         {s(u"【公表番号】特表平１０－５０００００"), s(u"【国際公開番号】ＷＯ９８／１２３４５")},
         &BibliographicRecord::PublicationNumber,
         s(u"特表平10-500000")},
        {"translation number replaces an earlier WO",
         {s(u"【国際公開番号】ＷＯ９８／１２３４５"), s(u"【公表番号】特表平１０－５０００００")},
         &BibliographicRecord::PublicationNumber,
         s(u"特表平10-500000")},
        {"WO number alone",
         {s(u"【国際公開番号】ＷＯ９８／１２３４５")},
         &BibliographicRecord::PublicationNumber,
         s(u"WO98/12345")},
        {"application date reordered",
         {s(u"【出願日】平成１０年１月２３日（１９９８．１．２３）")},
         &BibliographicRecord::ApplicationDate,
         s(u"平成10年(1998)1月23日")},
        {"application date already ordered",
         {s(u"【出願日】平成１０年（１９９８）１月２３日")},
         &BibliographicRecord::ApplicationDate,
         s(u"平成10年(1998)1月23日")},
        {"international application date",
         {s(u"【国際出願日】平成９年５月１日（１９９７．５．１）")},
         &BibliographicRecord::ApplicationDate,
         s(u"平成9年(1997)5月1日")},
        {"application date without an era year before the bracket kept whole",
         {s(u"【出願日】（１９９８．１．２３）")},
         &BibliographicRecord::ApplicationDate,
         s(u"(1998.1.23)")},
        {"unclosed bracket of a date kept",
         {s(u"【公開日】平成１１年５月７日（１９９９．５．７")},
         &BibliographicRecord::PublicationDate,
         s(u"平成11年5月7日(1999.5.7")},
        {"key: the registration number whatever the order",
         {s(u"【公開番号】特開平１１－１００"), s(u"【特許番号】特許第２５１２３４５号")},
         &BibliographicRecord::KeyNumber,
         s(u"特許2512345")},
        {"key: the first number of the file, uncut",
         {s(u"【公開番号】特開２００１－１２３（Ｐ２００１－１２３Ａ）"), s(u"【公告番号】特公平７－９９")},
         &BibliographicRecord::KeyNumber,
         s(u"特開2001-123(P2001-123A)")},
        {"key: the examined number first",
         {s(u"【公告番号】特公平７－９９"), s(u"【公表番号】特表平１０－５０００００")},
         &BibliographicRecord::KeyNumber,
         s(u"特公平7-99")},
        {"application number",
         {s(u"【出願番号】特願平１０－０１２３４５")},
         &BibliographicRecord::ApplicationNumber,
         s(u"特願平10-012345")},
        {"claims", {s(u"【請求項の数】１２")}, &BibliographicRecord::ClaimCount, s(u"12")},
        {"pages", {s(u"【全頁数】８")}, &BibliographicRecord::PageCount, s(u"8")},
        {"exam request as found", {s(u"【審査請求】未請求")}, &BibliographicRecord::ExamRequest, s(u"未請求")},
        {"title with heading tags",
         {s(u"<H0>【発明の名称】紙送り装置</H0>")},
         &BibliographicRecord::Title,
         s(u"紙送り装置")},
        {"two applicants lose 株式会社",
         {s(u"【出願人】"), s(u"【氏名又は名称】株式会社甲製作所"), s(u"【住所又は居所】架空県"), s(u"【出願人】"),
          s(u"【識別番号】１２３"), s(u"【氏名又は名称】乙電気株式会社")},
         &BibliographicRecord::Applicants,
         s(u"甲製作所;乙電気")},
        {"holder block without a name adds nothing",
         {s(u"【出願人】"), s(u"【住所又は居所】架空県"), s(u"【氏名又は名称】丙工業")},
         &BibliographicRecord::Applicants,
         QString()},
        {"inventors of a patent",
         {s(u"【発明者】"), s(u"【氏名】山田　一郎"), s(u"【発明者】"), s(u"【氏名】川村　花子")},
         &BibliographicRecord::Inventors,
         s(u"　　　発明者　山田　一郎；川村　花子")},
        {"inventors of a utility-model right",
         {s(u"【実用新案権者】"), s(u"【氏名又は名称】丁社"), s(u"【考案者】"), s(u"【氏名】海野　次郎")},
         &BibliographicRecord::Inventors,
         s(u"　　　考案者　海野　次郎")},
        {"IPC and F terms",
         {s(u"【国際特許分類第７版】"), s(u"G06F  17/30"), s(u"G06F 15/00"), s(u"【ＦＩ】"), s(u"【Ｆターム（参考）】"),
          s(u"5B075 KK07"), s(u"5B075 ND03"), s(u"abc"), s(u"5B075 ZZ99")},
         &BibliographicRecord::IpcText,
         ipcFterm},
    };
    // Each case starts from a fresh parse of its own lines only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ParseBibliography(c.bij);
        EXPECT_EQ(r.*(c.member), c.expected);
    }
}

// MakeListNumber pads a publication number with spaces to 13 characters: 特開平5-12345 is 10
// characters, so it gets three spaces. A set patent number is used instead and is not padded.
TEST(BibReader, ListNumberAndMixedDocuments)
{
    BibliographicRecord published;
    published.PublicationNumber = s(u"特開平5-12345");
    EXPECT_EQ(MakeListNumber(published), s(u"特開平5-12345   "));
    EXPECT_EQ(MakeListNumber(published).size(), 13);
    published.PatentNumber = s(u"特許1234567");
    EXPECT_EQ(MakeListNumber(published), s(u"特許1234567"));

    // Every document starts from an empty record: a published one read after a registered one
    // has no patent number and labels its inventors by its own holder tags.
    test::TempDir dir;
    // folders[0] is the registered utility-model document, and folders[1] is the published one
    // read after it.
    const auto folders = test::writeBatch(dir.path(), {
                                                          test::DocFolderBuilder(s(u"PP03123456"))
                                                              .tag(s(u"特許番号"), s(u"特許第３１２３４５６号"))
                                                              .applicant(s(u"戊産業"), s(u"実用新案権者"))
                                                              .inventor(s(u"甲野　太郎"), s(u"考案者")),
                                                          test::DocFolderBuilder(s(u"AA98123456"))
                                                              .tag(s(u"公開番号"), s(u"特開平１０－１２３４５６"))
                                                              .applicant(s(u"株式会社甲製作所"))
                                                              .inventor(s(u"乙野　次郎")),
                                                      });
    const auto first = ReadBibliography(folders[0]);
    const auto second = ReadBibliography(folders[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Inventors, s(u"　　　考案者　甲野　太郎"));
    EXPECT_TRUE(second->PatentNumber.isEmpty());
    EXPECT_EQ(MakeListNumber(*second), s(u"特開平10-123456 "));
    EXPECT_EQ(second->Applicants, s(u"甲製作所"));
    EXPECT_EQ(second->Inventors, s(u"　　　発明者　乙野　次郎"));

    // An empty document folder and an empty path both give no record.
    EXPECT_FALSE(ReadBibliography(dir.mkdir(QStringLiteral("AA00000001"))).has_value());
    EXPECT_FALSE(ReadBibliography(QString()).has_value());
}

// Full-width letters, digits, punctuation and katakana become half-width, with a voiced mark split
// off as its own character (ガ to ｶﾞ). Kanji and hiragana are left as they are.
TEST(BibReader, HalfWidthConversion)
{
    EXPECT_EQ(shared::ToHalfWidth(s(u"ＡＢｃ１２３－／（）　ガパア・ー")), s(u"ABc123-/() ｶﾞﾊﾟｱ･ｰ"));
    EXPECT_EQ(shared::ToHalfWidth(s(u"漢字ひらがな")), s(u"漢字ひらがな"));
}

// The sort pass's bij bytes are taken while the store holds them; past its budget a document's
// bij is read from its folder again.
TEST(BibReader, KeptBijBytesWithinTheBudget)
{
    test::TempDir dir;
    const QString kept = test::DocFolderBuilder(QStringLiteral("AA01000001"))
                             .tag(QStringLiteral("公開番号"), QStringLiteral("特開２００１－１"))
                             .writeTo(dir.path());
    const QString notKept = test::DocFolderBuilder(QStringLiteral("AA01000002"))
                                .tag(QStringLiteral("公開番号"), QStringLiteral("特開２００１－２"))
                                .writeTo(dir.path());
    const QByteArray first = platform::cp932::encode(QStringLiteral("【公開番号】特開２００１－９"));
    // The budget is four bytes more than the first bij, so the first is kept. The second, of the
    // same length, would pass the budget and is refused.
    BijStore store(first.size() + 4);
    store.keep(kept, first);
    store.keep(notKept, platform::cp932::encode(QStringLiteral("【公開番号】特開２００１－８")));

    EXPECT_TRUE(store.holds(kept));
    EXPECT_FALSE(store.holds(notKept));
    // A kept document is read from the stored bytes (9) and one not kept from its folder (2).
    // Without the store, even the kept document is read from its folder (1).
    EXPECT_EQ(ReadBibliography(kept, &store)->PublicationNumber, QStringLiteral("特開2001-9"));
    EXPECT_EQ(ReadBibliography(notKept, &store)->PublicationNumber, QStringLiteral("特開2001-2"));
    EXPECT_EQ(ReadBibliography(kept)->PublicationNumber, QStringLiteral("特開2001-1"));
    // Presence is judged by the folder, whether or not the store holds it.
    EXPECT_TRUE(HasBibliography(notKept, &store));
    EXPECT_FALSE(HasBibliography(dir.file(QStringLiteral("AA01000003")), &store));
    store.clear();
    EXPECT_FALSE(store.holds(kept));
}

// The record parser takes each of its tags from the one tag table, whose first rows are the sort
// key reader's texts: a bij written with the table's tag fills the tag's field.
TEST(BibReader, ParserTagsAreTheTable)
{
    using Field = QString BibliographicRecord::*;
    // One row per parser tag: its text in the table, any lines that must come before it, and the
    // field and value the parse should give.
    struct Row {
        BijTag tag;
        const char16_t* text; // the tag as bij files write it
        QStringList before;   // lines ahead of the tag's line
        const char16_t* value;
        Field field;
        const char16_t* want;
    };
    // A holder name counts only inside a holder block, so the HolderName row is preceded by this
    // line.
    const QStringList applicant = {s(u"【出願人】")};
    const Row rows[] = {
        {BijTag::PatentNumber,
         u"【特許番号】",
         {},
         u"第１２３４５６７号",
         &BibliographicRecord::PatentNumber,
         u"特許1234567"},
        {BijTag::RegistrationNumber,
         u"【登録番号】",
         {},
         u"第３０１２３４５号",
         &BibliographicRecord::PatentNumber,
         u"実用新案3012345"},
        {BijTag::ExaminedNumber,
         u"【公告番号】",
         {},
         u"特公平７－１２３４５",
         &BibliographicRecord::ExaminedNumber,
         u"特公平7-12345"},
        {BijTag::AnyPublicationNumber,
         u"公開番号】",
         {},
         u"特開２００１－１２３４５６",
         &BibliographicRecord::PublicationNumber,
         u"特開2001-123456"},
        {BijTag::TranslationNumber,
         u"【公表番号】",
         {},
         u"特表２００１－５００００１",
         &BibliographicRecord::PublicationNumber,
         u"特表2001-500001"},
        {BijTag::HolderName, u"名称】", applicant, u"東西電機株式会社", &BibliographicRecord::Applicants, u"東西電機"},
        {BijTag::RegistrationDate,
         u"【登録日】",
         {},
         u"平成１０年１月２日",
         &BibliographicRecord::RegistrationDate,
         u"登録平成10年1月2日"},
        {BijTag::IssueDate,
         u"【発行日】",
         {},
         u"平成１０年２月３日",
         &BibliographicRecord::IssueDate,
         u"発行平成10年2月3日"},
        {BijTag::ExaminedDate,
         u"【公告日】",
         {},
         u"平成７年３月４日",
         &BibliographicRecord::ExaminedDate,
         u"平成7年3月4日"},
        {BijTag::PublicationDate,
         u"【公開日】",
         {},
         u"令和２年５月６日",
         &BibliographicRecord::PublicationDate,
         u"令和2年5月6日"},
        {BijTag::TranslationDate,
         u"【公表日】",
         {},
         u"令和３年７月８日",
         &BibliographicRecord::PublicationDate,
         u"令和3年7月8日"},
        {BijTag::ApplicationNumber,
         u"【出願番号】",
         {},
         u"特願２０２０－１２３",
         &BibliographicRecord::ApplicationNumber,
         u"特願2020-123"},
        {BijTag::AnyApplicationDate,
         u"出願日】",
         {},
         u"令和２年１月２日",
         &BibliographicRecord::ApplicationDate,
         u"令和2年1月2日"},
        {BijTag::ExamRequest, u"【審査請求】", {}, u"未請求", &BibliographicRecord::ExamRequest, u"未請求"},
        {BijTag::ClaimCount, u"【請求項の数】", {}, u"３", &BibliographicRecord::ClaimCount, u"3"},
        {BijTag::InventionCount, u"【発明の数】", {}, u"２", &BibliographicRecord::ClaimCount, u"2"},
        {BijTag::DeviceCount, u"【考案の数】", {}, u"１", &BibliographicRecord::ClaimCount, u"1"},
        {BijTag::PageCount, u"【全頁数】", {}, u"１２", &BibliographicRecord::PageCount, u"12"},
        {BijTag::Name, u"【氏名】", {}, u"山田　一郎", &BibliographicRecord::Inventors, u"　　　発明者　山田　一郎"},
        {BijTag::InventionTitle, u"【発明の名称】", {}, u"架空装置", &BibliographicRecord::Title, u"架空装置"},
        {BijTag::DeviceTitle, u"【考案の名称】", {}, u"架空器具", &BibliographicRecord::Title, u"架空器具"},
    };
    // The table's text for each tag must equal the literal. Joined to its value on one line, after
    // the row's leading lines, it must fill the row's field.
    for (const Row& r : rows) {
        const QString tag = bijTagText(r.tag).toString();
        SCOPED_TRACE(tag.toStdString());
        EXPECT_EQ(tag, s(r.text));
        const auto record = ParseBibliography(QStringList(r.before) << tag + s(r.value));
        EXPECT_EQ(record.*(r.field), s(r.want));
    }

    // The tags that open a block: the lines under them fill the field.
    const QString ipc = bijTagText(BijTag::IpcHeading).toString();
    const QString fterm = bijTagText(BijTag::Fterm).toString();
    EXPECT_EQ(
        ParseBibliography({ipc + s(u"第７版】"), s(u"G06F 17/30"), fterm + s(u"（参考）】"), s(u"5B075 KK07")}).IpcText,
        s(u"G06F 17/30，　Ｆﾀｰﾑ 5B075 KK07"));
    // Each of the three holder tags opens a block whose name goes to Applicants. Only the
    // utility-model holder sets UtilityModelRight.
    for (const BijTag holder : {BijTag::Applicant, BijTag::PatentHolder, BijTag::UtilityModelHolder}) {
        const QString name = bijTagText(BijTag::HolderName).toString();
        const auto record = ParseBibliography({bijTagText(holder).toString(), s(u"【氏名又は") + name + s(u"丙工業")});
        EXPECT_EQ(record.Applicants, s(u"丙工業"));
        EXPECT_EQ(record.UtilityModelRight, holder == BijTag::UtilityModelHolder);
        // An address closes the block before its name.
        EXPECT_TRUE(ParseBibliography({bijTagText(holder).toString(),
                                       bijTagText(BijTag::Address).toString() + s(u"又は居所】架空県"),
                                       s(u"【氏名又は") + name + s(u"丙工業")})
                        .Applicants.isEmpty());
    }

    // The sort key reader's texts are the table's first rows.
    const auto keyTexts = SortKeyTexts();
    // BijTag(i) is paired with the i-th sort key text, which relies on the sort key rows being the
    // enum's first values in the same order.
    for (size_t i = 0; i < keyTexts.size(); ++i)
        EXPECT_EQ(QStringView(keyTexts[i].text.data(), qsizetype(keyTexts[i].text.size())), bijTagText(BijTag(i))) << i;
}
