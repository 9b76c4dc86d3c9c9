#pragma once
#include <QJsonObject>
#include <QString>

#include <memory>

class QFile;

namespace tovrin::platform {

// One JSON object a line: prompts, windows, launches, HTTP requests, the program's end.
// Without a file nothing is written.
class EventLog {
public:
    EventLog();
    ~EventLog();
    bool open(const QString& path);
    void write(const QJsonObject& entry);
    bool isOpen() const;

private:
    std::unique_ptr<QFile> m_file;
};

} // namespace tovrin::platform
