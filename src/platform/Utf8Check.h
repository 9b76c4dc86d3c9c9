#pragma once
#include <QByteArray>
#include <QByteArrayView>

namespace tovrin::platform {

// Whether bytes handed in blocks are valid UTF-8 (a sequence may run over a block's end) and
// hold a letter that is not ASCII.
class Utf8Check {
public:
    void add(QByteArrayView block);
    bool valid() const { return !m_bad && m_carry.isEmpty(); }
    bool multiByte() const { return m_multiByte; }
    bool failed() const { return m_bad; }

private:
    QByteArray m_carry; // a sequence the last block ended inside
    bool m_bad = false;
    bool m_multiByte = false;
};

} // namespace tovrin::platform
