// SPDX-License-Identifier: GPL-3.0-or-later
// How an unattended run reads a disk's number from its label and where it finds the disk.
#include "installer/core/UnattendedDisks.h"
#include "platform/DriveMap.h"
#include "support/TempDriveRoot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Checks how an unattended run gets from a disk's label to a folder, and from a source path to the
// part below that folder. diskNumber() reads the label, diskFolder() picks a folder from the given
// list, the first disk or its neighbours, and pathBelow() cuts the folder off a path.
TEST(UnattendedDisks, TheDisksNumberIsTheOneAfterDiskElseTheLast) {
    const struct {
        const char* label;
        std::optional<int> number;
    } cases[] = {
        {"Disk 2", 2},         {"Kalvora Disk 2", 2}, {"Disk 2 of 3", 2},         {"DISK#3", 3},
        {"Setup 1995 - 4", 4}, {"Volume 12.", 12},    {"Programs", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(installer::diskNumber(QString::fromLatin1(c.label)), c.number) << c.label;
}

TEST(UnattendedDisks, AGivenFolderWinsThenTheFirstDisksOwnThenOneBesideThatHoldsTheFile) {
    testsupport::TempDriveRoot root;
    platform::DriveMap drives(root.root());
    for (const char* folder : {"SET/DISK1", "SET/A2", "SET/B2", "SET/DISK22"})
        QDir().mkpath(root.driveC() + QLatin1Char('/') + QLatin1String(folder));
    testsupport::writeAll(root.driveC() + QStringLiteral("/SET/B2/F.TXT"), "b");
    testsupport::writeAll(root.driveC() + QStringLiteral("/SET/DISK22/F.TXT"), "22");
    // The label differs in case from the "Disk 3" asked for below, and must still match.
    const QList<installer::DiskFolder> given{{QStringLiteral("disk 3"), QStringLiteral("D:\\THREE")}};
    const auto folder = [&](const char* label, const char* file = "F.TXT") {
        return installer::diskFolder(drives, given,
                                     {QString::fromLatin1(label), QStringLiteral("Disk 1"),
                                      QStringLiteral("C:\\SET\\DISK1"), QString::fromLatin1(file)});
    };
    // D:\THREE was never made here, so a given folder is taken without a look for the file. The
    // result gains a closing backslash.
    EXPECT_EQ(folder("Disk 3"), QStringLiteral("D:\\THREE\\"));
    // DISK1 holds no F.TXT either: the first disk's label is enough.
    EXPECT_EQ(folder("DISK 1"), QStringLiteral("C:\\SET\\DISK1\\"));
    // A2 ends in 2 but lacks the file; DISK22 ends in 22.
    EXPECT_EQ(folder("Disk 2"), QStringLiteral("C:\\SET\\B2\\"));
    // B2 has the right number but not this file; "Extras" has no number to look for.
    EXPECT_EQ(folder("Disk 2", "OTHER.TXT"), std::nullopt);
    EXPECT_EQ(folder("Extras"), std::nullopt);
}

TEST(UnattendedDisks, ThePathBelowTheFolderOrTheFileName) {
    EXPECT_EQ(
        installer::pathBelow(QStringLiteral("C:\\SET\\DISK1"), QStringLiteral("c:\\set\\disk1\\SUB\\F.TX_")),
        QStringLiteral("SUB\\F.TX_"));
    // A closing backslash on the folder changes nothing; a path outside the folder gives its file
    // name alone.
    EXPECT_EQ(installer::pathBelow(QStringLiteral("C:\\SET\\DISK1\\"), QStringLiteral("C:\\SET\\DISK1\\F")),
              QStringLiteral("F"));
    EXPECT_EQ(installer::pathBelow(QStringLiteral("C:\\SET\\DISK1"), QStringLiteral("C:\\OTHER\\F")),
              QStringLiteral("F"));
}

} // namespace
