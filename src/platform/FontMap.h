#pragma once
#include <QString>
#include <QStringList>

namespace tovrin::platform {

// The Windows faces the windows and printouts name, by these names only: printouts and print logs
// record them as they are, and substituteFont maps them to the installed fonts.
namespace fonts {
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kUiGothic = QStringLiteral("ＭＳ ＵＩ ゴシック");
inline const QString kPlainMincho = QStringLiteral("明朝"); // the Mincho face without the "ＭＳ"
inline const QString kPlainGothic = QStringLiteral("ゴシック");
// The face that draws the letters the IPA faces lack ("𠮷", U+20BB7, and the like).
inline const QString kFallbackFace = QStringLiteral("IPAmjMincho");
} // namespace fonts

// The Windows font names the program uses (fonts::kMincho, kGothic…, and their English names)
// mapped to the IPA fonts; other names pass through unchanged, a blank name is Mincho.
QString substituteFont(const QString& windowsName);
// The IPA faces substituteFont maps to.
QStringList mappedFaces();
// Names fonts::kFallbackFace first after each of mappedFaces(), so that a letter the IPA face
// lacks is drawn from it before any other installed face, on screen and on paper. Called once at
// start-up by every main, before any text is laid out.
void installFallbackFace();

} // namespace tovrin::platform
