// Numbers written in groups of three, with a row for each reader's form: the citation target box
// (its whole text) and the link run (the number cut from the text).
#include "shared/DigitGroups.h"

#include <gtest/gtest.h>

using namespace tovrin;

TEST(DigitGroups, JoinedForEachReader)
{
    const struct {
        const char* reader;
        const char16_t* text;
        const char16_t* joined;
    } cases[] = {
        {"citation targets", u"US 10,987,654 B2 RE49,012 E", u"US 10987654 B2 RE49012 E"},
        {"citation targets", u"7,120,345 7120345 (1,234)", u"7120345 7120345 (1234)"},
        {"citation targets", u"5123456,5234567 12,34 1,2345 1,234,", u"5123456,5234567 12,34 1,2345 1234,"},
        {"citation targets", u"US5918273,918,274", u"US5918273,918,274"},
        {"number links", u"US5,918,273", u"US5918273"},
        {"number links", u"米国特許第5,918,273号明細書", u"米国特許第5918273号明細書"},
        {"number links", u"US5,918,273B1", u"US5918273B1"},
        {"number links", u"USRE35,123", u"USRE35123"},
        {"number links", u"US1,234", u"US1234"},
        {"number links", u"US5918273", u"US5918273"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + ": " + QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(shared::joinDigitGroups(QString::fromUtf16(c.text)).toStdString(),
                  QString::fromUtf16(c.joined).toStdString());
    }
}

TEST(DigitGroups, EndOfTheGroups)
{
    const struct {
        const char16_t* text;
        qsizetype at;
        qsizetype end;
    } cases[] = {
        {u"US5,918,273号", 2, 11}, {u"US5,918,273,US6", 2, 11}, {u"US123,456", 2, 9}, {u"US1,2345", 2, -1},
        {u"US1234,567", 2, -1},    {u"US5918273,918", 2, -1},   {u"US12,34", 2, -1},  {u"US5", 2, -1},
        {u",123,456", 1, -1},      {u"1,234,5678", 0, 5},       {u"x", 0, -1},        {u"12,345", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(shared::digitGroupsEnd(QString::fromUtf16(c.text), c.at), c.end);
    }
}

// Where a number ends at a bracket or a sentence mark, with a row for each reader's form: the link
// run and the inquiry form (narrowed text), the number list, the family ledger (as written).
TEST(DigitGroups, ABracketOrAMarkNoDigitFollowsClosesANumber)
{
    const struct {
        const char* reader;
        char16_t c;
        char16_t next; // 0: the text's end
        bool closes;
    } cases[] = {
        {"number links", u')', u',', true},   {"number links", u'.', u' ', true},
        {"number links", u'.', u'9', false},  {"number links", u';', 0, true},
        {"number links", u'｡', 0, false},     {"number links", u'/', u'0', false},
        {"number list", u':', u' ', true},    {"number list", u'!', u'\r', true},
        {"number list", u'-', u'0', false},   {"inquiry form", u'.', u'5', false},
        {"inquiry form", u'?', u'特', true},  {"family ledger", u'）', u'　', true},
        {"family ledger", u'。', 0, true},    {"family ledger", u'．', u'１', false},
        {"family ledger", u'：', u'p', true}, {"family ledger", u'(', u'W', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + ": " + QString(QChar(c.c)).toStdString());
        EXPECT_EQ(shared::closesNumber(QChar(c.c), c.next ? QChar(c.next) : QChar()), c.closes);
    }
}
