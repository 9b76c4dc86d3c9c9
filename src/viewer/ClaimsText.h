#pragma once
#include "jobrunner/DocumentLines.h"

#include <QString>
#include <QStringList>

namespace tovrin::viewer {

// The claims as the viewer shows them: one claim tag "【請求項n】" at the start of each claim,
// numbers written "(1)", "1.", "１．" or "請求項３、" turned into tags, the first claim after the
// bullet; lines run on; CR LF before each tag and at the end.
QString composeClaims(jobrunner::DocumentLines cljLines, const QString& bullet);

// Reads "CLJ" of a document folder; empty when there is none.
QString readClaims(const QString& folder, const QString& bullet);

} // namespace tovrin::viewer
