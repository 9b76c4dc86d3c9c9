#pragma once
#include <QString>

namespace tovrin::test {

// The page with every tag and attribute name in upper or lower case and, when `quote` is given,
// every attribute value quoted with it (values themselves unchanged).
QString RewriteTags(const QString& html, bool upper, QChar quote = {});

// The page as today's browsers save it: tags and attribute names in lower case, values in
// double quotes, numeric character references written out ("&#046;" → ".", "&#0038;" → "&amp;",
// "&#0160;" → "&nbsp;").
QString AsSavedByBrowser(const QString& html);

} // namespace tovrin::test
