/*
 * Maps the options window's working values and the input classification to an output-mode code and
 * its side settings: whether the claim and drawing settings are taken, a list-file kind, and which
 * name box supplies the output file name. OutputModeCode checks its rules from top to bottom and
 * returns at the first one that sets a code. A rule whose drawing size is neither small nor large
 * sets nothing, so later rules still run. defaultListNames builds the four default list-file names
 * for a given day.
 */
#include "OutputMode.h"

#include "InputClassifier.h"

namespace tovrin::intake {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }

// Codes chosen by the drawing size; nullopt when the size is neither small nor large.
std::optional<QString> bySize(const QString& size, const char* small, const char* large)
{
    if (size == QLatin1String("1")) return L(small);
    if (size == QLatin1String("2")) return L(large);
    return std::nullopt;
}
} // namespace

OutputMode OutputModeCode(const OutputModeInput& in)
{
    OutputMode m;
    const QString& kind = in.kind;
    const QString& content = in.content;
    auto is = [](const QString& v, const char* s) { return v == QLatin1String(s); };

    // This check comes before the kind "3" rules and the kind "6" block. So kind "6" with
    // processedInputFlag 1 yields "8" without reaching the list-kind choices, and listFileKind
    // stays unset and nameBox stays None.
    if (is(kind, "6") && in.processedInputFlag == 1) {
        m.code = L("8");
        m.claimSettings = false;
        return m;
    }
    if (is(kind, "3")) {
        // kPatentWebInput gets "14" whatever the content and figure size are.
        if (in.inputKind == kPatentWebInput) {
            m.code = L("14");
            return m;
        }
        // US batch data has one three-per-page layout.
        if (in.inputKind == kUsBatchInput) {
            m.code = L("12");
            return m;
        }
        // Assigning the optional inside the condition tests whether it has a value; on nullopt,
        // m.code stays empty and the checks go on. Trace: kind "3", content "1", size "3" sets no
        // code here, and no later rule names kind "3", so the result has no code and claimSettings
        // true.
        if (is(content, "1") && (m.code = bySize(in.figureSize, "11", "12"))) return m;
        if (is(content, "2") && (m.code = bySize(in.figureSize, "13", "14"))) return m;
        if (is(content, "3") && (m.code = bySize(in.figureSize, "15", "16"))) return m;
        // Content "4" ignores the figure size and is the one kind "3" case that drops the claim
        // settings.
        if (is(content, "4")) {
            m.code = L("1");
            m.claimSettings = false;
            return m;
        }
    }
    if (is(kind, "2")) {
        if (in.inputKind == kPatentWebInput) {
            m.code = L("2");
            return m;
        }
        // Other inputs are decided by size alone ("21" or "22"); a size that is neither falls
        // through to the end with no code.
        if ((m.code = bySize(in.figureSize, "21", "22"))) return m;
    }
    if (is(kind, "1")) {
        m.code = L("41");
        return m;
    }
    // Kind "4" sets a code only for content "4" or "2"; any other content falls through with no
    // code.
    if (is(kind, "4") && is(content, "4")) {
        m.code = L("3");
        return m;
    }
    if (is(kind, "4") && is(content, "2")) {
        m.code = L("212");
        return m;
    }
    if (is(kind, "41")) {
        m.code = L("31");
        return m;
    }
    if (is(kind, "5")) {
        m.code = L("42");
        return m;
    }
    // Kind "6" clears claimSettings even when no list kind matches; in that case the code stays
    // nullopt and nameBox stays None. A kobFileInput of 1 wins over any listKind.
    if (is(kind, "6")) {
        m.claimSettings = false;
        if (in.kobFileInput == 1) {
            m.code = L("8");
            m.listFileKind = 3;
            m.nameBox = NameBox::Html;
        } else if (is(in.listKind, "1")) {
            m.code = L("5");
            m.nameBox = NameBox::Word;
        } else if (is(in.listKind, "2")) {
            m.code = L("6");
            m.nameBox = NameBox::Text;
        } else if (is(in.listKind, "3")) {
            m.code = L("7");
            m.nameBox = NameBox::Field;
        } else if (is(in.listKind, "4")) {
            m.code = L("8");
            m.nameBox = NameBox::Html;
        } else if (is(in.listKind, "5")) {
            m.code = L("8");
            m.listFileKind = 2;
            m.nameBox = NameBox::Html;
        } else if (is(in.listKind, "6")) {
            m.code = L("8");
            m.listFileKind = 3;
            m.nameBox = NameBox::Html;
        }
        return m;
    }
    if (is(kind, "8")) {
        m.code = L("51");
        return m;
    }
    // An empty or unlisted kind ends here with the defaults: no code and claimSettings true.
    return m;
}

ListNames defaultListNames(const QDate& day)
{
    // "yy" is a two-digit year, and month and day are zero-padded, so each of the four names is 12
    // characters long.
    const QString ymd = day.toString(QStringLiteral("yyMMdd"));
    return {QStringLiteral("SZ") + ymd + QStringLiteral(".DOC"), QStringLiteral("QZ") + ymd + QStringLiteral(".TXT"),
            QStringLiteral("SB") + ymd + QStringLiteral(".TXT"), QStringLiteral("SB") + ymd + QStringLiteral(".HTM")};
}

} // namespace tovrin::intake
