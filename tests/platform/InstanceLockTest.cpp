// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"
#include "support/TempDriveRoot.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks that one FileInstanceLock at a time can hold a lock name, while another name stays free.
// XDG_RUNTIME_DIR points at a temporary folder meanwhile, so the lock files land there.
TEST(InstanceLockTest, SecondInstanceIsRefusedUntilTheFirstEnds) {
    testsupport::TempDriveRoot root;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.root()));
    {
        platform::FileInstanceLock first(QStringLiteral("install-test"));
        EXPECT_TRUE(first.lockPath().startsWith(root.root()));
        EXPECT_TRUE(first.tryAcquire());
        platform::FileInstanceLock second(QStringLiteral("install-test"));
        EXPECT_FALSE(second.tryAcquire());
        platform::FileInstanceLock other(QStringLiteral("other-program"));
        EXPECT_TRUE(other.tryAcquire());
    }
    // Both earlier locks of this name ended with the inner scope, so this one succeeds only if
    // destruction released the lock.
    platform::FileInstanceLock later(QStringLiteral("install-test"));
    EXPECT_TRUE(later.tryAcquire());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace
