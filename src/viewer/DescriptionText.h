#pragma once
#include "jobrunner/DocumentLines.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::viewer {

// What the field text depends on besides the files.
struct FieldTextOptions {
    int abstractOption = 1; // 2: the description sections instead of the abstract
    int viewSub = 0;        // 1: neither the abstract nor the means
    double innerWidthMm = 280;
    QString bullet = QStringLiteral("●");
};

using jobrunner::SectionText;

// A document's "field", "abj", "dej" and "means" files; nullopt for a missing file.
struct SectionFiles {
    std::optional<SectionText> field, abstract, description, means;
};

// The field text shown and printed with the claims: the field, then the abstract or the
// description sections (prior art, problem, operation, effect), then the means.
QString composeFieldText(const SectionFiles& files, const FieldTextOptions& options);

// The whole description file, one tagged paragraph a line.
QString composeDescriptionListing(const std::optional<SectionText>& description, const QString& bullet);

// Reads the four files of a document folder.
SectionFiles readSectionFiles(const QString& folder);

} // namespace tovrin::viewer
