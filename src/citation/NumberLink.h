#pragma once
#include <QString>

#include <functional>
#include <optional>

namespace tovrin::citation {

inline const QString kJapaneseFormTitle = QStringLiteral("日本の特許(公開)番号のEspacenet形式の決定");

// An input box: prompt, title, default; nullopt when cancelled.
using AskText = std::function<std::optional<QString>(const QString& prompt, const QString& title, const QString& def)>;

// The number without its kind code: cut before the first character from the 6th on that
// sorts at or after "A" ("US5123456B1" → "US5123456").
QString CutKindCode(const QString& number);

// The question text for a short Japanese number.
QString JapaneseFormQuestion(const QString& number);

// The link of one number: an anchor opening in a new window, chosen by its two-letter prefix
// (US full-text search, Espacenet viewer for EP, GB, DE, WO and long JP numbers); a short JP
// number asks for its Espacenet form. `number` becomes the number shown. A number that is not
// letters and digits only, or has no known prefix, stays plain (escaped for HTML).
QString MakeNumberLink(QString& number, const AskText& ask);

} // namespace tovrin::citation
