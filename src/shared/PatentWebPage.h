#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::shared {

// True when the text (a page or one line of it) carries a sign of a Patent Web page: one of its
// titles or its font mark, in any case. The clipboard intake and the options window both class
// pages by it, so a page saved from the clipboard as Patent Web is read back as Patent Web.
bool hasPatentWebSign(const QString& text);

// The marks that cut a saved Patent Web page into records and fields ("<B>Record ", "<HR>",
// "<CENTER>", "</CENTER>", "<B>", "</B>"), written in any case, rewritten in the server's own
// form, so that a page saved by a browser that writes its tags in lower case reads as the
// server's page. Everything else stays as it stands.
void canonicalPatentWebMarks(QString& line);
// A saved Patent Web page's lines, decoded by the character set it declares, with its marks
// made canonical; nullopt when the file cannot be read.
std::optional<QStringList> readPatentWebPageLines(const QString& path);
// The same lines one by one, read in blocks; false when the file cannot be read.
bool forEachPatentWebPageLine(const QString& path, const std::function<bool(const QString&)>& line);

// The Patent Web login window, which the printers, the citation analysis and the page browser
// show by name.
inline const QString kPatentWebLoginWindow = QStringLiteral("PatWebIdPasswd");

} // namespace tovrin::shared
