/*
 * Checks that the keyring secret store, with no desktop keyring answering, neither stores nor
 * returns a secret, and gives up within fifteen seconds.
 */
#include "platform/SecretStore.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tovrin::platform;

TEST(SecretStore, KeyringWithoutAKeyringKeepsNothing)
{
    QElapsedTimer t;
    t.start();
    auto store = makeKeyringSecretStore();
    if (store->available()) GTEST_SKIP() << "a desktop keyring answers here";
    EXPECT_FALSE(store->write(QStringLiteral("patentweb/test"), QStringLiteral("k-9")));
    EXPECT_FALSE(store->read(QStringLiteral("patentweb/test")));
    // The timer spans creation, the availability check, the write and the read, so any call that
    // hangs breaks this bound.
    EXPECT_LT(t.elapsed(), 15000);
}
