#pragma once
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace tovrin::platform {

// Where the program keeps a secret (a service password) instead of a plain file. Without a
// store that can keep anything, `available()` is false, reads find nothing and writes fail.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool available() const = 0;
    virtual std::optional<QString> read(const QString& key) = 0;
    // False when the secret could not be kept.
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual void remove(const QString& key) = 0;
};

// Keeps secrets for the run only: tests and scripted sessions.
class MemorySecretStore : public SecretStore {
public:
    bool available() const override { return true; }
    std::optional<QString> read(const QString& key) override
    {
        const auto it = m_secrets.constFind(key);
        if (it == m_secrets.constEnd()) return std::nullopt;
        return it.value();
    }
    bool write(const QString& key, const QString& secret) override
    {
        m_secrets.insert(key, secret);
        return true;
    }
    void remove(const QString& key) override { m_secrets.remove(key); }
    int size() const { return int(m_secrets.size()); }

private:
    QHash<QString, QString> m_secrets;
};

// The desktop keyring (through QtKeychain) under the service name "Tovrin". When the keyring
// cannot be reached the store is not available and keeps nothing.
std::unique_ptr<SecretStore> makeKeyringSecretStore();

} // namespace tovrin::platform
