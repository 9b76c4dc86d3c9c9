#pragma once
#include <QString>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::searchweb {

// A record's abstract made ready for print: final blank, single blanks, no tags, the phrase
// trims, and the field section cut out, trimmed and put first. With `reduceClaims` the
// dependent claims are reduced to their marks before the field is cut.
QString PrepareAbstractText(const QString& abstractText, bool reduceClaims = false);

// Every dependent claim from claim 2 on replaced by "【請" number "】(従)".
QString ReduceDependentClaims(const QString& text);

inline const QString kShiftJisMeta =
    QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">");

// Removes every "<B>", "</B>" and "</NOBR>" and decodes the page's character references once.
QString StripTitleTags(QString title);

// Cuts the next line off `text`: `firstChars` characters unmeasured, then one more at a time
// while the line is not wider than `maxWidthMm` in the printer's current font.
QString FillLineToWidth(platform::Printer& printer, QString& text, int firstChars, double maxWidthMm);

} // namespace tovrin::searchweb
