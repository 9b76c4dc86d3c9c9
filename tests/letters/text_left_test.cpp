// "Text left" at a column's last line, as the viewer and two a page judge it: printable text only.
// A row per form of text each caller asks about.
#include "platform/Letters.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using test::S;

TEST(TextLeft, OnlyPrintableTextIsLeft)
{
    const QString crlf = S("\r\n");
    const struct {
        const char* where;
        QString text;
        bool left;
    } rows[] = {
        // The viewer: the rest of a section after the right column's last line (its lines joined by
        // CR LF), and the second section still to come.
        {"viewer: the line end after the last line", crlf, false},
        {"viewer: blank lines after it", crlf + S("　　") + crlf + S("  ") + crlf + S("\n\r"), false},
        {"viewer: a further claim", crlf + S("【請求項２】装置。"), true},
        {"viewer: no second section", QString(), false},
        {"viewer: the second section", S("●【分野】") + crlf, true},
        // Two a page: the rest of a claim or section line cut at the right column's last line, and
        // a line of a later section.
        {"two a page: a rest of blanks", S("　 　"), false},
        {"two a page: a rest of one letter", S("。"), true},
        {"two a page: a rest of a letter beyond the BMP", S("𠮷"), true},
        {"two a page: a rest with a letter after blanks", S("　　 a"), true},
        {"two a page: a line of blanks", S(" "), false},
        {"two a page: a half-width kana line", S("ｱ"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        EXPECT_EQ(platform::holdsPrintableText(row.text), row.left);
    }
}

} // namespace
} // namespace tovrin
