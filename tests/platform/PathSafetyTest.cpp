// SPDX-License-Identifier: GPL-3.0-or-later
// Links and confinement: which links a write may pass below a folder, where a path really leads,
// and saves and opens that never write through a link they may not follow.
#include "platform/PathSafety.h"
#include "platform/AtomicSave.h"
#include "platform/FileService.h"
#include "support/ForeignOwners.h"
#include "support/TempDriveRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::readAll;
using testsupport::writeAll;

class PathSafetyTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    const QString drive = root.driveC();
    const QString outside = root.root() + QStringLiteral("/outside");

    void SetUp() override {
        QDir().mkpath(drive + QStringLiteral("/PROG"));
        QDir().mkpath(outside);
        writeAll(outside + QStringLiteral("/victim.txt"), "outside's own");
    }
    void link(const QString& target, const QString& path) { ASSERT_TRUE(QFile::link(target, path)); }
};

TEST_F(PathSafetyTest, OnlyTheRunningUsersAndRootsLinksBelowTheRootAreFollowed) {
    const QString sub = drive + QStringLiteral("/PROG/SUB");
    link(outside, sub);
    link(outside + QStringLiteral("/victim.txt"), drive + QStringLiteral("/PROG/A.TXT"));
    const struct {
        const char* what;
        QString root;
        QString path;
        bool lastMayBeLink;
        QSet<QString> foreign;
        QString expected;
    } cases[] = {
        {"own folder link", drive, sub + QStringLiteral("/NEW.TXT"), true, {}, {}},
        {"another user's folder link", drive, sub + QStringLiteral("/NEW.TXT"), true, {sub}, sub},
        {"another user's link as the last part", drive, sub, true, {sub}, sub},
        {"an own link where none may be",
         drive,
         drive + QStringLiteral("/PROG/A.TXT"),
         false,
         {},
         drive + QStringLiteral("/PROG/A.TXT")},
        {"the root itself is not looked at", sub, sub + QStringLiteral("/victim.txt"), true, {sub}, {}},
        {"nothing below a missing part", drive, drive + QStringLiteral("/NONE/SUB/F"), true, {}, {}},
        {"a path outside the root", drive, outside + QStringLiteral("/victim.txt"), false, {}, {}},
    };
    for (const auto& c : cases) {
        testsupport::ForeignOwners owners;
        owners.foreign = c.foreign;
        EXPECT_EQ(platform::untrustedLinkBelow(c.root, c.path, c.lastMayBeLink, owners), c.expected)
            << c.what;
    }
}

TEST_F(PathSafetyTest, APathIsInsideAFolderOnlyWhereItReallyLeads) {
    link(outside, drive + QStringLiteral("/PROG/SUB"));
    link(outside + QStringLiteral("/victim.txt"), drive + QStringLiteral("/PROG/A.TXT"));
    link(drive, root.root() + QStringLiteral("/c-link"));
    const struct {
        QString path;
        QStringList folders;
        bool inside;
    } cases[] = {
        {drive + QStringLiteral("/PROG/B.TXT"), {drive}, true},
        {drive + QStringLiteral("/PROG"), {drive + QStringLiteral("/PROG")}, true},
        {drive + QStringLiteral("/PROG/MISSING/DEEP/B.TXT"), {drive}, true},
        // The last part is not followed: removing it removes the link, which is inside.
        {drive + QStringLiteral("/PROG/A.TXT"), {drive}, true},
        {drive + QStringLiteral("/PROG/SUB/victim.txt"), {drive}, false},
        {drive + QStringLiteral("/PROG/../../outside/victim.txt"), {drive}, false},
        {outside + QStringLiteral("/victim.txt"), {drive, root.root() + QStringLiteral("/out")}, false},
        // A folder given through a link is where the link leads.
        {drive + QStringLiteral("/PROG/B.TXT"), {root.root() + QStringLiteral("/c-link")}, true},
        {outside + QStringLiteral("/victim.txt"), {QString()}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isConfinedTo(c.path, c.folders), c.inside) << c.path.toStdString();
}

// A link of another user at a save's name is refused; the record and menu files replace any link
// there; the user's own link (a settings file kept elsewhere) is followed and kept.
TEST_F(PathSafetyTest, SavesNeverWriteThroughALinkTheyMayNotFollow) {
    const QString victim = outside + QStringLiteral("/victim.txt");
    const QString name = drive + QStringLiteral("/PROG/FILE.INI");
    const struct {
        const char* what;
        platform::LinkAtName rule;
        bool foreign;
        bool saved;
        bool linkKept;
        QByteArray victimAfter;
    } cases[] = {
        {"own link followed", platform::LinkAtName::FollowTrusted, false, true, true, "new"},
        {"another user's link refused", platform::LinkAtName::FollowTrusted, true, false, true,
         "outside's own"},
        {"own link replaced", platform::LinkAtName::Replace, false, true, false, "outside's own"},
        {"another user's link replaced", platform::LinkAtName::Replace, true, true, false, "outside's own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(victim, "outside's own");
        QFile::remove(name);
        link(victim, name);
        if (c.foreign && ::lchown(QFile::encodeName(name).constData(), 4242, 4242) != 0)
            GTEST_SKIP() << "only root can give a link to another user";
        const std::optional<QString> failure = platform::saveAtomically(name, "new", c.rule);
        EXPECT_EQ(!failure, c.saved) << failure.value_or(QString()).toStdString();
        EXPECT_EQ(QFileInfo(name).isSymLink(), c.linkKept);
        EXPECT_EQ(readAll(victim), c.victimAfter);
        if (c.saved) {
            EXPECT_EQ(readAll(name), QByteArray("new"));
        }
    }
}

// Appends and creates write into the file at the name, and the metadata setters change the entry
// at the name: a link there is refused, and what it points to keeps its bytes and its mode.
TEST_F(PathSafetyTest, FileServiceWritesNothingThroughALinkAtTheName) {
    const QString victim = outside + QStringLiteral("/victim.txt");
    const QString name = drive + QStringLiteral("/PROG/A.TXT");
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    link(victim, name);
    platform::HostFileService files;
    for (const platform::OpenMode mode : {platform::OpenMode::Append, platform::OpenMode::Create}) {
        const platform::OpenResult opened = files.open(name, mode);
        EXPECT_FALSE(opened.file);
        EXPECT_EQ(opened.error, platform::DosError::PathNotFound);
    }
    EXPECT_FALSE(files.setPermissions(name, 0777));
    EXPECT_FALSE(files.setAttributes(name, platform::DosAttribute::ReadOnly));
    const QDateTime modified = QFileInfo(victim).lastModified();
    files.setStamp(name, {0x2021, 0});
    EXPECT_EQ(QFileInfo(victim).lastModified(), modified);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readAll(victim), QByteArray("outside's own"));
}

} // namespace
