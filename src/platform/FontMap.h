#pragma once
#include <QString>

namespace tovrin::platform {

// The Windows font names the program uses ("ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝"…) mapped to
// the IPA fonts; other names pass through unchanged.
QString substituteFont(const QString& windowsName);

} // namespace tovrin::platform
