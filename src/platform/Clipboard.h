/*
 * Clipboard is the interface. MemoryClipboard holds one text and one picture, and setting either
 * empties the other, so it holds at most one kind at a time.
 */
#pragma once
#include <QImage>
#include <QString>

namespace tovrin::platform {

// The system clipboard: text and pictures.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual QImage image() const = 0;
    virtual void setImage(const QImage& image) = 0;
    virtual void clear() = 0;
};

// A clipboard held in memory: tests and scripted sessions.
class MemoryClipboard : public Clipboard {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override
    {
        m_text = text;
        // Setting text drops any picture, as a new copy replaces the old one.
        m_image = {};
    }
    QImage image() const override { return m_image; }
    void setImage(const QImage& image) override
    {
        m_image = image;
        m_text.clear();
    }
    void clear() override
    {
        m_text.clear();
        m_image = {};
    }

private:
    QString m_text;
    QImage m_image;
};

} // namespace tovrin::platform
