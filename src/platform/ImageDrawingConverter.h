#pragma once
#include "DrawingConverter.h"

namespace tovrin::platform {

// The drawing converter in process: any picture Qt's image readers take (TIFF with CCITT G3/G4
// through the TIFF plugin, PNG, GIF, BMP, JPEG), found by content, so a drawing file without an
// extension converts too. Writes the first page as BMP; the target appears whole or not at all.
class ImageDrawingConverter : public DrawingConverter {
public:
    bool convert(const QString& source, const QString& target) override;
};

} // namespace tovrin::platform
