/*
 * Writes each entry as one compact JSON line to the file open made, after every string in it, at
 * any depth, has passed through maskSecrets with the secrets addSecret gathered. Before open
 * succeeds, write does nothing.
 */
#include "EventLog.h"

#include "MaskSecrets.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tovrin::platform {

EventLog::EventLog() = default;
EventLog::~EventLog() = default;

bool EventLog::open(const QString& path)
{
    auto f = std::make_unique<QFile>(path);
    // Each open starts the file empty; when it fails, any file opened before stays in use.
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    m_file = std::move(f);
    return true;
}

namespace {
QJsonValue maskedValue(const QJsonValue& v, const QStringList& secrets)
{
    if (v.isString()) return maskSecrets(v.toString(), secrets);
    if (v.isArray()) {
        QJsonArray out;
        for (const auto& e : v.toArray()) out.append(maskedValue(e, secrets));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) out.insert(it.key(), maskedValue(it.value(), secrets));
        return out;
    }
    return v;
}
} // namespace

void EventLog::addSecret(const QString& value)
{
    // Empty and repeated values are skipped, so each secret is listed once.
    if (!value.isEmpty() && !m_secrets.contains(value)) m_secrets << value;
}

void EventLog::write(const QJsonObject& entry)
{
    if (!m_file) return;
    m_file->write(QJsonDocument(maskedValue(entry, m_secrets).toObject()).toJson(QJsonDocument::Compact));
    m_file->write("\n");
    // Flushed at every entry, so the lines written so far are in the file even if the program ends
    // without closing it.
    m_file->flush();
}

bool EventLog::isOpen() const { return m_file != nullptr; }

} // namespace tovrin::platform
