#include "SecretStore.h"

#ifdef TOVRIN_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

#include <QEventLoop>
#include <QTimer>

namespace tovrin::platform {

namespace {

#ifdef TOVRIN_HAVE_KEYCHAIN
const QString kService = QStringLiteral("Tovrin");
constexpr int kJobTimeoutMs = 10000;

// Runs one keychain job to its end (or the time-out); the error it ended with.
QKeychain::Error runJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.start();
    timer.start(kJobTimeoutMs);
    if (!done) loop.exec();
    return done ? job.error() : QKeychain::OtherError;
}

class KeyringSecretStore : public SecretStore {
public:
    // The keyring is first asked when a secret is wanted, so that a desktop without one does not
    // hold up the start of the program.
    bool available() const override
    {
        if (!m_probed) {
            m_probed = true;
            // A read of a key that is not there tells whether a keyring answers at all.
            QKeychain::ReadPasswordJob probe(kService);
            probe.setInsecureFallback(false);
            probe.setKey(QStringLiteral("tovrin-probe"));
            const auto e = runJob(probe);
            m_available = e == QKeychain::NoError || e == QKeychain::EntryNotFound;
        }
        return m_available;
    }
    std::optional<QString> read(const QString& key) override
    {
        if (!available()) return std::nullopt;
        QKeychain::ReadPasswordJob job(kService);
        job.setInsecureFallback(false);
        job.setKey(key);
        if (runJob(job) != QKeychain::NoError) return std::nullopt;
        return job.textData();
    }
    bool write(const QString& key, const QString& secret) override
    {
        if (!available()) return false;
        QKeychain::WritePasswordJob job(kService);
        job.setInsecureFallback(false);
        job.setKey(key);
        job.setTextData(secret);
        return runJob(job) == QKeychain::NoError;
    }
    void remove(const QString& key) override
    {
        if (!available()) return;
        QKeychain::DeletePasswordJob job(kService);
        job.setInsecureFallback(false);
        job.setKey(key);
        runJob(job);
    }

private:
    mutable bool m_probed = false;
    mutable bool m_available = false;
};
#endif

// No keyring in this build: nothing is kept.
class NoSecretStore : public SecretStore {
public:
    bool available() const override { return false; }
    std::optional<QString> read(const QString&) override { return std::nullopt; }
    bool write(const QString&, const QString&) override { return false; }
    void remove(const QString&) override {}
};

} // namespace

std::unique_ptr<SecretStore> makeKeyringSecretStore()
{
#ifdef TOVRIN_HAVE_KEYCHAIN
    return std::make_unique<KeyringSecretStore>();
#else
    return std::make_unique<NoSecretStore>();
#endif
}

} // namespace tovrin::platform
