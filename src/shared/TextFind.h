#pragma once
#include <QString>
#include <QStringView>

namespace tovrin::shared {

// The first `needle` in `text` at or after `from`, or -1; what QStringView::indexOf gives for a
// case-sensitive search. Candidates are taken 8 places at a time (SSE2) by the needle's first and
// last characters, so a search of a few kilobytes costs little more than one pass over it: the
// record rendering of the Patent Web jobs searches each record for dozens of marks.
qsizetype find(QStringView text, QStringView needle, qsizetype from = 0);

inline bool holds(QStringView text, QStringView needle) { return find(text, needle) >= 0; }

// As find(), but ASCII letters of `needle` match in either case, with the two Unicode case
// partners of ASCII letters as well ("ſ" U+017F for s, "K" U+212A for k): what a literal matches
// in a case-insensitive QRegularExpression (PCRE in UTF mode). Other characters match only
// themselves.
qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from = 0);

// The first code unit at or after `from` within [lo, hi], or -1.
qsizetype findUnitIn(QStringView text, char16_t lo, char16_t hi, qsizetype from = 0);

// The next place of a mark at or after a position, remembering what the last search saw: a text
// searched forward, mark after mark, is not looked through again for a mark that is far off or
// missing. The text may change between searches only by `removed`.
class MarkFinder {
public:
    MarkFinder(const QString& text, QString mark) : m_text(text), m_mark(std::move(mark)) {}
    qsizetype find(qsizetype from);
    // The character at `at` has been removed from the text.
    void removed(qsizetype at);

private:
    const QString& m_text;
    QString m_mark;
    qsizetype m_from = -1; // no mark starts from here up to m_at (-1: nothing known)
    qsizetype m_at = -1;   // the first from m_from on, -1 for none
};

// The same searches one place at a time: what the functions above do where SSE2 is missing.
namespace plain {
qsizetype find(QStringView text, QStringView needle, qsizetype from = 0);
qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from = 0);
qsizetype findUnitIn(QStringView text, char16_t lo, char16_t hi, qsizetype from = 0);
} // namespace plain

} // namespace tovrin::shared
