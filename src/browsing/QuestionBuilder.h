#pragma once
#include <QString>
#include <QStringList>

namespace tovrin::browsing {

inline constexpr int kMaxQuestionCandidates = 50;

struct QuestionDraft {
    QString source;         // the document text from its first section tag on
    QStringList candidates; // candidate 1 is the phrase line of claim 1
};

// Candidate question sentences for a concept search, made from a copied patent description.
QuestionDraft BuildQuestionCandidates(const QString& clipboardText);

// The six advice lines shown under the candidates.
QStringList QuestionAdvice();

} // namespace tovrin::browsing
