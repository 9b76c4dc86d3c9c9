#pragma once
#include "platform/Cp932.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tovrin::jobrunner {

// The lines of a document file walked in place, none copied: those of its one decoded text
// (ReadDocumentText), cut as platform::cp932::splitLines cuts them, or those of a list. A
// position is where a line starts, 0 the first; a list's positions are its indexes. It refers to
// the text or list, which must outlive it: one made of a temporary does not compile.
class DocumentLines {
public:
    explicit DocumentLines(const QStringList& lines) : m_list(&lines) {}
    DocumentLines(QStringList&&) = delete;
    DocumentLines(const QStringList&&) = delete;
    static DocumentLines ofText(QStringView text)
    {
        DocumentLines lines;
        lines.m_text = text;
        return lines;
    }
    static DocumentLines ofText(QString&&) = delete;
    static DocumentLines ofText(const QString&&) = delete;

    // The line at `pos`, `pos` moved to the next one; nullopt at the end.
    std::optional<QStringView> next(qsizetype& pos) const
    {
        if (!m_list) return platform::cp932::nextLine(m_text, pos);
        if (pos >= m_list->size()) return std::nullopt;
        return QStringView(m_list->at(pos++));
    }
    // The line at `pos`, nullopt at the end.
    std::optional<QStringView> at(qsizetype pos) const { return next(pos); }
    bool isEmpty() const { return m_list ? m_list->isEmpty() : m_text.isEmpty(); }

private:
    DocumentLines() = default;
    const QStringList* m_list = nullptr;
    QStringView m_text;
};

// A section file as one decoded text, its lines walked in place; or given as a list of lines.
// Its lines are walked only while it lives: lines() of a temporary does not compile.
class SectionText {
public:
    SectionText(QString text) : m_text(std::move(text)) {}
    SectionText(QStringList lines) : m_list(std::move(lines)), m_isList(true) {}
    DocumentLines lines() const& { return m_isList ? DocumentLines(m_list) : DocumentLines::ofText(m_text); }
    DocumentLines lines() const&& = delete;

private:
    QString m_text;
    QStringList m_list;
    bool m_isList = false;
};

} // namespace tovrin::jobrunner
