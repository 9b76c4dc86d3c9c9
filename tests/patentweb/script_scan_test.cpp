#include "ScriptPatterns.h"
#include "patentweb/HtmlFile.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace hf = tovrin::patentweb::htmlfile;

namespace {

using tovrin::test::patternHoldsActiveParts;
using tovrin::test::patternRemoveScriptBlocks;

QString shown(const QString& text)
{
    QString out;
    for (const QChar c : text)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

void expectSame(const QString& text)
{
    ASSERT_EQ(hf::RemoveScriptBlocks(text), patternRemoveScriptBlocks(text)) << qPrintable(shown(text));
    ASSERT_EQ(hf::HoldsActiveParts(text), patternHoldsActiveParts(text)) << qPrintable(shown(text));
}

} // namespace

TEST(ScriptScan, RemovesScriptBlocksAsThePatternDid)
{
    const struct {
        const char16_t* text;
        const char16_t* left;
    } cases[] = {
        {u"a<script>x</script>b", u"ab"},
        {u"a<SCRIPT language=\"JavaScript\">x</SCRIPT>b", u"ab"},
        {u"a< \t\n\v\f\rScRiPt>x</ script >b", u"ab"},
        {u"a<script>x<\n/\tscript\nfoo>b", u"ab"},
        {u"a< / script>b", u"a< / script>b"},       // a closing tag alone
        {u"a<scripts>x</script>b", u"a<scripts>x</script>b"}, // not a word of its own
        {u"a<script_x>b<script1>", u"a<script_x>b<script1>"},
        {u"a<script-x>b", u"a"},                    // unclosed: to the end
        {u"a<scripts>b</scriptx>c", u"a<scripts>b</scriptx>c"},
        {u"a<script>b</scriptx>c", u"ac"},           // the closing word may go on
        {u"a<script>x", u"a"},
        {u"a<script>x\n", u"a\n"},                  // the end is before a final "\n"
        {u"a<script>x\n\n", u"a\n"},
        {u"a<script>x\r\n", u"a\n"},
        {u"a<script>x\r", u"a"},
        {u"a<script\n", u"a\n"},
        {u"a<script", u"a"},
        {u"a<script>x</script", u"a"},              // a closing tag without ">" closes nothing
        {u"a<script>x</script\n", u"a\n"},
        {u"<script>a</script b<script>c</script>d", u"c</script>d"}, // the tag runs to the next ">"
        {u"<scr<script>x</script>ipt>y</script>z", u"z"},           // a removal joins a new block
        {u"<script><script>x</script>y</script>z", u"y</script>z"}, // no nesting
        {u"1<script>a</script>2<SCRIPT>b</SCRIPT>3", u"123"},
        {u"<script</script>x", u"x"},
        {u"a<\u017Fcript>x</\u017FCRIPT>b", u"ab"}, // the long s is an s
        {u"a<\u017Fcript>x", u"a"},
        {u"<script\u212A>x", u""},                  // letters beyond ASCII end a word
        {u"<script\u017F>x", u""},
        {u"<script\u00E9>x", u""},
        {u"a<\u00A0script>x</script>b", u"a<\u00A0script>x</script>b"}, // not a blank
        {u"a<\u0085script>x", u"a<\u0085script>x"},
        {u"<scr\u0131pt>x<scr\u0130pt>", u"<scr\u0131pt>x<scr\u0130pt>"},
        {u"a<script>\U0001F600</script>b", u"ab"},
        {u"a<script>x</script>b\xD800", u"a<script>x</script>b\xD800"}, // no match in a text with a lone surrogate
        {u"\xDC00<script>", u"\xDC00<script>"},
        {u"", u""},
        {u"script", u"script"},
    };
    for (const auto& c : cases) {
        const QString text = QStringView(c.text).toString();
        EXPECT_EQ(shown(hf::RemoveScriptBlocks(text)), shown(QStringView(c.left).toString())) << qPrintable(shown(text));
        expectSame(text);
    }
}

TEST(ScriptScan, FindsActivePartsAsThePatternDid)
{
    const struct {
        const char16_t* text;
        bool active;
    } cases[] = {
        {u"x<script", true},
        {u"x< / SCRIPT>", true},
        {u"x</iframe>", true},
        {u"x<\tIFRAME\n", true},
        {u"<iframe\u212A", true},
        {u"<\u017Fcript>", true},
        {u"<iframes>", false},
        {u"<iframe_", false},
        {u"< / / script>", false},
        {u"<x/script>", false},
        {u"x onclick=y", true},
        {u"x\tONLOAD =y", true},
        {u"/on=", true},
        {u"\"on:.-_9=", true},
        {u"'on\u017F\u212A=", true},
        {u"x\vON\n=", true},
        {u"aonclick=", false},
        {u"x on click=", false},
        {u"x on =", true},
        {u"x\u00A0onclick=", false},
        {u"x on\u00E9=", false},
        {u"=on=", false},
        {u"x on", false},
        {u"on=", false},
        {u"x<script\xD800", false}, // no match in a text with a lone surrogate
        {u"x<script\U0001F600", true},
        {u"", false},
    };
    for (const auto& c : cases) {
        const QString text = QStringView(c.text).toString();
        EXPECT_EQ(hf::HoldsActiveParts(text), c.active) << qPrintable(shown(text));
        expectSame(text);
    }
}

// Random texts from pieces that make near misses common: the words in several spellings, blanks
// the patterns take and do not, word characters, a lone surrogate now and then.
TEST(ScriptScan, AgreesWithThePatternsOnRandomTexts)
{
    const QStringList pieces = {
        QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("/"), QStringLiteral(" "), QStringLiteral("\n"),
        QStringLiteral("\t"), QStringLiteral("\v"), QStringLiteral("\r"), QStringLiteral("script"), QStringLiteral("SCRIPT"),
        QStringLiteral("ScRipT"), QString(QChar(0x017F)) + QStringLiteral("cript"), QStringLiteral("scr"), QStringLiteral("ipt"),
        QStringLiteral("iframe"), QStringLiteral("IFrame"), QStringLiteral("on"), QStringLiteral("ON"), QStringLiteral("="),
        QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("x"), QStringLiteral("_"), QStringLiteral("1"),
        QStringLiteral("-"), QStringLiteral(":"), QStringLiteral("s"), QString(QChar(0x212A)), QString(QChar(0x017F)),
        QString(QChar(0x00A0)), QString(QChar(0x00E9)), QStringLiteral("特許"), QString(QChar(0x0085)),
    };
    QRandomGenerator rng(20261213);
    int changed = 0;
    int active = 0;
    for (int round = 0; round < 50000; ++round) {
        QString text;
        const int n = int(rng.bounded(0, 60));
        for (int i = 0; i < n; ++i) {
            const quint32 r = rng.bounded(1000);
            if (r == 0) text += QChar(0xD800);
            else if (r == 1) text += QChar(0xDC00);
            else if (r == 2) text += QStringLiteral("\U0001F600");
            else if (r < 400) text += pieces[int(r % 12)]; // the tags' own pieces more often
            else text += pieces[int(r % pieces.size())];
        }
        expectSame(text);
        if (HasFatalFailure()) return;
        changed += hf::RemoveScriptBlocks(text) != text;
        active += hf::HoldsActiveParts(text);
    }
    // The texts held blocks and active parts, not only misses.
    EXPECT_GT(changed, 5000);
    EXPECT_GT(active, 5000);
    EXPECT_LT(active, 45000);
}
