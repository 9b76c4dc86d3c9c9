// The faces the font map gives, and the face that draws what they lack.
#include "platform/FontMap.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace tovrin::platform;

// "𠮷" (U+20BB7), which no IPA face holds, is drawn from IPAmj Mincho; "吉" beside it stays in the
// IPA face; and IPAmj Mincho comes first among the faces tried for a missing letter, so that no
// other installed face takes it.
TEST(FontMap, LettersTheIpaFacesLackAreDrawnFromTheFallbackFace)
{
    if (!QFontDatabase::families().contains(fonts::kFallbackFace))
        GTEST_SKIP() << "IPAmj Mincho is not installed (fonts-ipamj-mincho, which scripts/setup installs)";
    const char32_t lacked = 0x20BB7;
    const QString text = QString::fromUcs4(&lacked, 1) + QStringLiteral("吉");
    for (const QString& windowsName :
         {fonts::kMincho, fonts::kGothic, fonts::kPMincho, fonts::kPGothic, fonts::kUiGothic, QString()}) {
        const QString face = substituteFont(windowsName);
        SCOPED_TRACE(face.toStdString());
        ASSERT_TRUE(QFontDatabase::families().contains(face));
        const QString first = QFont::substitutes(face).value(0); // Qt keeps the names in lower case
        EXPECT_EQ(first.compare(fonts::kFallbackFace, Qt::CaseInsensitive), 0) << first.toStdString();
        QTextLayout layout(text, QFont(face, 12));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList drawn; // "family:glyph" for each glyph drawn
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont font = run.rawFont();
            for (quint32 glyph : run.glyphIndexes()) {
                EXPECT_NE(glyph, 0u) << font.familyName().toStdString();
                drawn << font.familyName();
            }
            if (font.familyName() == face) {
                EXPECT_FALSE(font.supportsCharacter(uint(lacked)));
                EXPECT_TRUE(font.supportsCharacter(QChar(u'吉')));
            }
        }
        drawn.sort();
        QStringList expected{face, fonts::kFallbackFace};
        expected.sort();
        EXPECT_EQ(drawn, expected);
    }
}
