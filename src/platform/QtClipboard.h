/*
 * Declares the Clipboard that overrides every operation to act on the application's system
 * clipboard.
 */
#pragma once
#include "Clipboard.h"

namespace tovrin::platform {

class QtClipboard : public Clipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
    QImage image() const override;
    void setImage(const QImage& image) override;
    void clear() override;
};

} // namespace tovrin::platform
