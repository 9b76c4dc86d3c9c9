#pragma once
// Every line of a page read through the program's line sources, for comparing with lines in hand.
#include "platform/PageText.h"
#include "shared/PatentWebPage.h"

#include <QStringList>

#include <optional>

namespace tovrin::test {

template <typename Source> std::optional<QStringList> allLines(std::optional<Source> source)
{
    if (!source) return std::nullopt;
    QStringList lines;
    while (auto line = source->next()) lines << *line;
    return lines;
}
inline std::optional<QStringList> pageLines(const QString& path) { return allLines(platform::PageLines::read(path)); }
inline std::optional<QStringList> patentWebPageLines(const QString& path)
{
    return allLines(shared::PatentWebPageLines::read(path));
}

} // namespace tovrin::test
