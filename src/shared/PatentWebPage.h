#pragma once
#include <QString>

namespace tovrin::shared {

// True when the text (a page or one line of it) carries a sign of a Patent Web page: one of its
// titles or its font mark. The clipboard intake and the options window both class pages by it,
// so a page saved from the clipboard as Patent Web is read back as Patent Web.
bool hasPatentWebSign(const QString& text);

// The Patent Web login window, which the printers, the citation analysis and the page browser
// show by name.
inline const QString kPatentWebLoginWindow = QStringLiteral("PatWebIdPasswd");

} // namespace tovrin::shared
