#pragma once
#include <QDateTime>

namespace tovrin::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // A clock that moves only when told (tests, scripted sessions): waits move it on instead.
    virtual bool standsStill() const { return false; }
    virtual void moveOn(qint64 ms) { (void)ms; }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still unless moved: tests and scripted sessions.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0))) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    bool standsStill() const override { return true; }
    void moveOn(qint64 ms) override { advance(ms); }
    void set(const QDateTime& t) { m_now = t; }
    void advance(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace tovrin::platform
