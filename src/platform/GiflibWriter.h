#pragma once
#include "GifWriter.h"

namespace tovrin::platform {

// Writes GIF files with giflib. A picture of at most 256 colours keeps its colours exactly;
// a richer one is reduced to 256. Transparent parts go on white. The file is encoded in memory
// and replaces the old one atomically: a failure or a kill leaves the old file (or none).
class GiflibWriter : public GifWriter {
public:
    bool write(const QImage& image, const QString& path) override;
};

} // namespace tovrin::platform
