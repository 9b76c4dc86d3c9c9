#pragma once
#include <QString>

#include <optional>
#include <vector>

namespace tovrin::searchweb {

// One Japanese patent number found in pasted text.
struct PatentNumberItem {
    QString KindMark;    // "開", "表", "再", "公", "特許", "実用新案", "実登"
    QString Designation; // keyword through number, without ",", ".", blanks
    QString Status;      // "  出願の生死情報…" [+ " (yyyy/mm/dd時点)"], or empty
};

// The list holds at most this many numbers; further ones are left out.
inline constexpr int kMaxPatentNumbers = 3000;

// Pasted text (a column of numbers mixed with titles, dates and notes, or a marked hit list)
// to the Japanese patent numbers it holds, in order of finding.
std::vector<PatentNumberItem> ParsePatentNumber(const QString& text);

inline const QString kSplitNoNumber = QStringLiteral("ErrorCD=5410+");
inline const QString kSplitNoYear = QStringLiteral("ErrorCD=5460+");

struct PatentNumberParts {
    QString error;      // kSplitNoNumber or kSplitNoYear; empty when split
    QString NumberPart; // from the first digit, letter, "-" or "/"
    QString YearText;   // "05", "2001", "92", a WO year "2005"; empty for 特許 and 実用新案
    QString Serial;
    bool ok() const { return error.isEmpty(); }
};
PatentNumberParts SplitPatentNumber(const PatentNumberItem& item);

// Showa 46–64, Heisei 1–11 or a western year ≥ 2000 to two digits ("87", "01"); nullopt otherwise.
std::optional<QString> ToWesternYear(const QString& yearText);

} // namespace tovrin::searchweb
