#pragma once
// The elements whose content a browser reads as it stands up to their end tag, not as markup:
// a tag, a comment or a declaration inside one is none. The page readers (the character-set scan,
// the tag-case scan of saved pages) pass over their content; the abstract page cleaner drops the
// code and closes the text.
#include <QLatin1StringView>
#include <QStringView>

#include <string_view>

namespace tovrin::platform {

enum class RawTextKind {
    Code, // a script or a style sheet
    Text, // plain text to the browser
};

struct RawTextElement {
    std::string_view name; // lower case
    RawTextKind kind;
    bool closes = true; // "plaintext" is never closed: the rest of the page is its text
};

inline constexpr RawTextElement kRawTextElements[] = {
    {"script", RawTextKind::Code},
    {"style", RawTextKind::Code},
    {"iframe", RawTextKind::Text},
    {"noembed", RawTextKind::Text},
    {"noframes", RawTextKind::Text},
    {"noscript", RawTextKind::Text},
    {"plaintext", RawTextKind::Text, false},
    {"textarea", RawTextKind::Text},
    {"title", RawTextKind::Text},
    {"xmp", RawTextKind::Text},
};

// The raw-text element of a lower-case tag name; nullptr for any other element.
constexpr const RawTextElement* rawTextElement(std::string_view name)
{
    for (const RawTextElement& e : kRawTextElements)
        if (e.name == name) return &e;
    return nullptr;
}
inline const RawTextElement* rawTextElement(QStringView name)
{
    for (const RawTextElement& e : kRawTextElements)
        if (name == QLatin1StringView(e.name.data(), qsizetype(e.name.size()))) return &e;
    return nullptr;
}

} // namespace tovrin::platform
