/*
 * Checks rtfEscape, which turns text into RTF bytes, and RtfWordDocument, which writes a copy of
 * an RTF template with typed text, pictures and breaks added. parseRtf acts as the reader. In one
 * pass it collects body paragraphs, page breaks and embedded PNG pictures while skipping font,
 * colour, info and starred groups, and it reports whether the braces balance with nothing after
 * the last one. The document tests follow the order open, then typing and pasting, then
 * saveAndClose or discard. They check that the output file is written only by a successful save
 * and that the template is left unchanged.
 */
#include "platform/RtfWordDocument.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using tovrin::platform::rtfEscape;
using tovrin::platform::RtfWordDocument;
using tovrin::test::readAll;
using tovrin::test::TempDir;

namespace {

// Read through Qt's resource system; the tests require it to begin with {\rtf1 and to stay
// byte-for-byte unchanged after use.
const QString kTemplate = QStringLiteral(":/program/QzSrkZ.doc");

// What a reader makes of an RTF file: the body text (paragraphs split at \par, "\f" for a page
// break), the pictures; and whether the groups are balanced.
struct ParsedRtf {
    bool wellFormed = false;
    QStringList paragraphs;
    int pageBreaks = 0;
    std::vector<QImage> pictures;
};

// Every early return leaves wellFormed false, since it is set only after the whole input is
// consumed, so text after the last brace, a stray '}' or a trailing backslash all count as
// malformed.
ParsedRtf parseRtf(const QByteArray& rtf)
{
    ParsedRtf out;
    if (!rtf.startsWith("{\\rtf1")) return out;
    int depth = 0;
    QString para;
    int skipDepth = 0; // inside a destination that is not body text
    // pictDepth and skipDepth hold the depth of the group that started them, 0 for none, so only
    // that group's own '}' ends them and nested groups inside do not.
    int pictDepth = 0;
    QByteArray pictHex;
    int skipFallback = 0;
    qsizetype i = 0;
    bool closedOnce = false;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (closedOnce && !QChar(QLatin1Char(c)).isSpace()) return out; // text after the document's end
        if (c == '{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == '}') {
            // The hex gathered for a picture is decoded as PNG when its own group closes; a failed
            // decode still pushes a null QImage.
            if (pictDepth == depth) {
                out.pictures.push_back(QImage::fromData(QByteArray::fromHex(pictHex), "PNG"));
                pictHex.clear();
                pictDepth = 0;
            }
            if (skipDepth == depth) skipDepth = 0;
            --depth;
            if (depth < 0) return out;
            if (depth == 0) closedOnce = true;
            ++i;
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= rtf.size()) return out;
            const char n = rtf[i];
            if (n == '\\' || n == '{' || n == '}') {
                if (!skipDepth && !pictDepth) para += QLatin1Char(n);
                ++i;
                continue;
            }
            if (n == '\'') {
                // i is on the quote, so adding 3 skips it and the two hex digits, e.g. \'82.
                i += 3; // a code-page byte: only the font table has them
                continue;
            }
            if (n == '*') {
                // Only the outermost starred group sets skipDepth, so an inner one closing does
                // not resume body text early.
                if (!skipDepth) skipDepth = depth;
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < rtf.size() && std::isalpha(uchar(rtf[j]))) ++j;
            const QByteArray word = rtf.mid(i, j - i);
            qsizetype k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k])))) {
                ++k;
                while (k < rtf.size() && std::isdigit(uchar(rtf[k]))) ++k;
            }
            const int param = rtf.mid(j, k - j).toInt();
            // One space after a control word is its delimiter, not text, so "\tab " yields just a
            // tab.
            if (k < rtf.size() && rtf[k] == ' ') ++k;
            i = k;
            // The depth recorded is that of the group holding the word, so the group's closing
            // brace ends the skip.
            if (word == "fonttbl" || word == "colortbl" || word == "info") skipDepth = depth;
            else if (word == "pict") pictDepth = depth;
            if (skipDepth || pictDepth) continue;
            if (word == "par") {
                out.paragraphs << para;
                para.clear();
            } else if (word == "page") {
                ++out.pageBreaks;
                para += QLatin1Char('\f');
            } else if (word == "u") {
                para += QChar(char16_t(quint16(qint16(param))));
                skipFallback = 1;
            } else if (word == "tab") {
                para += QLatin1Char('\t');
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // Any byte other than a brace, backslash or line break inside a picture is taken as hex;
        // line breaks were dropped above, so wrapped hex still joins.
        if (pictDepth) pictHex += c;
        else if (!skipDepth) {
            if (skipFallback) skipFallback = 0;
            else para += QLatin1Char(c);
        }
        ++i;
    }
    // A last paragraph without a closing \par is still kept.
    if (!para.isEmpty()) out.paragraphs << para;
    out.wellFormed = depth == 0 && closedOnce;
    return out;
}

} // namespace

TEST(WordDocument, EscapesTextForRtf)
{
    struct Case {
        QString text;
        QByteArray rtf;
    } cases[] = {
        {QStringLiteral("a{b}\\c"), "a\\{b\\}\\\\c"},
        {QString::fromUtf16(u"明"), "\\u26126?"},
        {QString::fromUtf16(u"ｱ"), "\\u-143?"},             // U+FF71 as a signed 16-bit value
        {QString::fromUtf16(u"𠮷"), "\\u-10174?\\u-8265?"}, // a character outside the BMP: two units
        {QStringLiteral("x\r\ny"), "x\\par\ny"},
        {QStringLiteral("\t"), "\\tab "},
    };
    // The cases cover the three RTF specials, code units stored as signed 16-bit numbers, CR LF
    // turned into \par, and the space that ends \tab.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(rtfEscape(c.text), c.rtf);
    }
}

TEST(WordDocument, TemplateGetsParagraphsPicturesAndBreaks)
{
    TempDir dir;
    const QByteArray templateBytes = readAll(kTemplate);
    ASSERT_TRUE(templateBytes.startsWith("{\\rtf1"));
    const QString out = dir.file(QStringLiteral("L.doc"));

    QImage drawing(400, 300, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    // The square covers 100 to 149 on both axes, so the pixel at (120,120) checked below must stay
    // black through the PNG round trip.
    QPainter(&drawing).fillRect(100, 100, 50, 50, Qt::black);
    drawing.setDotsPerMeterX(8000); // about 200 dpi: 50 mm wide
    drawing.setDotsPerMeterY(8000);

    RtfWordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate, out));
    EXPECT_FALSE(QFile::exists(out)); // written only when saved
    doc.typeText(QString::fromUtf16(u"特開平10-123456 {東西電機}"));
    doc.insertParagraph();
    doc.typeText(QString::fromUtf16(u"●【分野】紙送り装置。"));
    doc.insertParagraph();
    doc.pastePicture(drawing);
    doc.insertPageBreak();
    doc.typeText(QStringLiteral("second"));
    doc.insertParagraph();
    ASSERT_TRUE(doc.saveAndClose());

    const QByteArray rtf = readAll(out);
    // The output must equal the template up to its last '}', so new content goes in just before
    // the template's closing brace.
    EXPECT_TRUE(rtf.startsWith(templateBytes.left(templateBytes.lastIndexOf('}'))));
    const ParsedRtf parsed = parseRtf(rtf);
    ASSERT_TRUE(parsed.wellFormed);
    // The picture's paragraph is closed before the break, so the picture stays on the first page.
    EXPECT_EQ(parsed.paragraphs,
              (QStringList{QString::fromUtf16(u"特開平10-123456 {東西電機}"),
                           QString::fromUtf16(u"●【分野】紙送り装置。"), QString(), QStringLiteral("\fsecond")}));
    EXPECT_EQ(parsed.pageBreaks, 1);
    // The empty third paragraph belongs to the picture, whose pict group the parser skips, leaving
    // no text.
    ASSERT_EQ(parsed.pictures.size(), 1u);
    // The picture keeps its pixel size; 400 px at 8000 dots/m is 50 mm, which at 1440 twips per
    // inch rounds to 2835.
    EXPECT_EQ(parsed.pictures[0].size(), drawing.size());
    EXPECT_EQ(qGray(parsed.pictures[0].pixel(120, 120)), 0);
    EXPECT_TRUE(rtf.contains("\\picwgoal2835")); // 50 mm in twips
    // The template itself is never typed into.
    EXPECT_EQ(readAll(kTemplate), templateBytes);
}

TEST(WordDocument, TemplateIsA4WithTheProgramsFonts)
{
    const ParsedRtf parsed = parseRtf(readAll(kTemplate));
    ASSERT_TRUE(parsed.wellFormed);
    const QByteArray rtf = readAll(kTemplate);
    // 11906 by 16838 twips is 210 by 297 mm at 1440 twips per inch.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
    // Font names are CP932 bytes: "ＭＳ 明朝" and "ＭＳ ゴシック".
    EXPECT_TRUE(rtf.contains("\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9"));
    EXPECT_TRUE(rtf.contains("\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e"));
}

TEST(WordDocument, LargePictureIsFittedToTheTextArea)
{
    TempDir dir;
    QImage big(3000, 1000, QImage::Format_Mono);
    big.fill(1);
    big.setDotsPerMeterX(3780); // 96 dpi: about 794 mm wide
    big.setDotsPerMeterY(3780);
    RtfWordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate, dir.file(QStringLiteral("big.doc"))));
    // At 3000 px the picture is far wider than the text area, so only its goal width is expected
    // to shrink, to 170 mm.
    doc.pastePicture(big);
    ASSERT_TRUE(doc.saveAndClose());
    const QByteArray rtf = readAll(dir.file(QStringLiteral("big.doc")));
    EXPECT_TRUE(rtf.contains("\\picwgoal9638")) << "170 mm"; // 170 mm = 9638 twips
}

TEST(WordDocument, OutputIsTouchedOnlyWhenSaved)
{
    TempDir dir;
    const QString out = dir.file(QStringLiteral("x.doc"));
    RtfWordDocument doc;
    // Each failed open (missing template, a template that is not RTF, an output path that is a
    // folder) must leave out uncreated.
    EXPECT_FALSE(doc.open(dir.file(QStringLiteral("missing.doc")), out));
    EXPECT_FALSE(doc.open(dir.write(QStringLiteral("plain.doc"), "not rtf"), out));
    EXPECT_FALSE(doc.open(kTemplate, dir.mkdir(QStringLiteral("folder.doc"))));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(doc.saveAndClose());

    // A discarded document leaves the old file as it was, also while it is being typed.
    dir.write(QStringLiteral("x.doc"), "{\\rtf1 old}");
    ASSERT_TRUE(doc.open(kTemplate, out));
    doc.typeText(QStringLiteral("half"));
    // The file still holds the old bytes while typing is under way.
    EXPECT_EQ(readAll(out), QByteArray("{\\rtf1 old}"));
    doc.discard();
    EXPECT_EQ(readAll(out), QByteArray("{\\rtf1 old}"));
    // After discard nothing is open, so a save fails.
    EXPECT_FALSE(doc.saveAndClose());
}
