// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreeSpaceService.h"
#include "support/TempDriveRoot.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// What this user may still write on the folder's own file system, as the standard library
// measures it: within what other programs write meanwhile (a few MiB; the blocks kept for root
// alone are far more on any real disk).
TEST(FreeSpace, StatvfsOfAFolder) {
    testsupport::TempDriveRoot root;
    platform::HostFreeSpaceService freeSpace;
    for (const QString& folder : {root.root(), QStringLiteral("/dev/shm"), QDir::homePath()}) {
        SCOPED_TRACE(folder.toStdString());
        std::error_code error;
        const std::filesystem::space_info space = std::filesystem::space(folder.toStdString(), error);
        if (error)
            continue;
        const auto measured = freeSpace.freeBytes(folder);
        ASSERT_TRUE(measured.has_value());
        const double slack = 64.0 * 1024 * 1024;
        EXPECT_NEAR(double(*measured), double(space.available), slack);
    }
    EXPECT_FALSE(freeSpace.freeBytes(root.root() + QStringLiteral("/missing")).has_value());
    EXPECT_FALSE(freeSpace.freeBytes(QString()).has_value());
}

} // namespace
