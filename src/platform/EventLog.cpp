#include "EventLog.h"

#include <QFile>
#include <QJsonDocument>

namespace tovrin::platform {

EventLog::EventLog() = default;
EventLog::~EventLog() = default;

bool EventLog::open(const QString& path)
{
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    m_file = std::move(f);
    return true;
}

void EventLog::write(const QJsonObject& entry)
{
    if (!m_file) return;
    m_file->write(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    m_file->write("\n");
    m_file->flush();
}

bool EventLog::isOpen() const { return m_file != nullptr; }

} // namespace tovrin::platform
