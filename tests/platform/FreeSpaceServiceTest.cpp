#include "platform/FreeSpaceService.h"
#include "support/TempDriveRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(FreeSpace, StatvfsOfAFolder) {
    testsupport::TempDriveRoot root;
    platform::HostFreeSpaceService freeSpace;
    EXPECT_TRUE(freeSpace.freeBytes(root.root()).has_value());
    EXPECT_FALSE(freeSpace.freeBytes(root.root() + QStringLiteral("/missing")).has_value());
    EXPECT_FALSE(freeSpace.freeBytes(QString()).has_value());
}

} // namespace
