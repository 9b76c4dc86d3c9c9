#pragma once
// The regular expressions that the script removal and the active-content check of the HTML file
// job replace with scans of their own: kept here as the reference the scans must agree with on
// every text (the unit test and the fuzz target compare them).
#include <QRegularExpression>
#include <QString>

namespace tovrin::test {

inline QString patternRemoveScriptBlocks(QString text)
{
    static const QRegularExpression script(QStringLiteral("<\\s*script\\b.*?(<\\s*/\\s*script[^>]*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    // Until nothing changes (the removal stopped early only once no "script" was left to match).
    for (;;) {
        const qsizetype before = text.size();
        text.remove(script);
        if (text.size() == before) return text;
    }
}

inline bool patternHoldsActiveParts(const QString& text)
{
    static const QRegularExpression risky(QStringLiteral("<\\s*/?\\s*(script|iframe)\\b|[\\s/\"']on[a-z0-9_:.-]*\\s*="),
                                          QRegularExpression::CaseInsensitiveOption);
    return risky.match(text).hasMatch();
}

} // namespace tovrin::test
