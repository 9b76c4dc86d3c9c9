#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

namespace tovrin::platform {

// One JSON object a line: prompts, windows, launches, HTTP requests, the program's end.
// Without a file nothing is written. No secret is written: every text of an entry is masked
// (maskSecrets, MaskSecrets.h) with the secrets the log was told of.
class EventLog {
public:
    EventLog();
    ~EventLog();
    bool open(const QString& path);
    void write(const QJsonObject& entry);
    bool isOpen() const;
    // A password or ticket in use: masked wherever it stands as a whole value or address part.
    void addSecret(const QString& value);

private:
    std::unique_ptr<QFile> m_file;
    QStringList m_secrets;
};

} // namespace tovrin::platform
