#pragma once
#include <QString>

namespace tovrin::platform {

// The outside drawing converter: a drawing file (TIFF, CCITT G4 included) becomes a bitmap.
// Always finished when it returns, so the caller can load the result at once.
class DrawingConverter {
public:
    virtual ~DrawingConverter() = default;
    // Converts `source` to the BMP file `target`; false when it could not be read or written.
    virtual bool convert(const QString& source, const QString& target) = 0;
};

} // namespace tovrin::platform
