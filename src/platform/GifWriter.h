#pragma once
#include <QImage>
#include <QString>

namespace tovrin::platform {

// The graphics conversion object: writes a picture (a PNG clip) as a GIF file.
class GifWriter {
public:
    virtual ~GifWriter() = default;
    virtual bool write(const QImage& image, const QString& path) = 0;
};

} // namespace tovrin::platform
