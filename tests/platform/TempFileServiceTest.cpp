// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TempFileService.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(TempFiles, PrivateFilesInTmpdir) {
    testsupport::TempDriveRoot root;
    QDir().mkpath(root.tempDir());
    platform::HostTempFileService temp;
    const std::optional<QString> first = temp.createTemporaryFile(QStringLiteral("ini"));
    const std::optional<QString> second = temp.createTemporaryFile(QStringLiteral("ini"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const QString& path : {*first, *second}) {
        const QFileInfo info(path);
        EXPECT_EQ(QDir(info.path()).canonicalPath(), QDir(root.tempDir()).canonicalPath());
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("ini"))) << path.toStdString();
        EXPECT_EQ(info.size(), 0);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// A copy a killed program left (held by none) goes at the next start; a running program's
// copies, files of other prefixes and names of another form stay.
TEST(TempFiles, CopiesNoProgramHoldsAreRemovedAtTheNextStart) {
    testsupport::TempDriveRoot root;
    QDir().mkpath(root.tempDir());
    const QString tmp = root.tempDir() + QLatin1Char('/');
    std::optional<QString> left;
    {
        platform::HostTempFileService killed;
        left = killed.createTemporaryFile(QStringLiteral("ini"));
    } // its lock ends with it, as with a killed program; the file stays
    ASSERT_TRUE(left && QFileInfo::exists(*left));
    platform::HostTempFileService running;
    const std::optional<QString> held = running.createTemporaryFile(QStringLiteral("ini"));
    platform::HostTempFileService other;
    const std::optional<QString> heldElsewhere = other.createTemporaryFile(QStringLiteral("ini"));
    for (const char* name : {"iniabc.tmp", "bmpAbc123.tmp", "notes.txt"})
        QFile(tmp + QLatin1String(name)).open(QIODevice::WriteOnly);

    platform::HostTempFileService next;
    next.removeAbandoned(QStringLiteral("ini"));
    EXPECT_FALSE(QFileInfo::exists(*left));
    EXPECT_TRUE(QFileInfo::exists(*held));
    EXPECT_TRUE(QFileInfo::exists(*heldElsewhere));
    for (const char* name : {"iniabc.tmp", "bmpAbc123.tmp", "notes.txt"})
        EXPECT_TRUE(QFileInfo::exists(tmp + QLatin1String(name))) << name;
}

// What goes into a temporary file goes through the file created: a link put at its name
// afterwards leads nowhere the content goes.
TEST(TempFiles, ContentGoesThroughTheFileCreatedNotItsName) {
    testsupport::TempDriveRoot root;
    QDir().mkpath(root.tempDir());
    const QString victim = root.root() + QStringLiteral("/victim.txt");
    testsupport::writeAll(victim, "someone's");
    platform::HostTempFileService temp;
    platform::OpenResult created = temp.createTemporary(QStringLiteral("ini"));
    ASSERT_TRUE(created.file);
    ASSERT_TRUE(QFile::remove(created.path));
    ASSERT_TRUE(QFile::link(victim, created.path));
    EXPECT_EQ(created.file->write("script", 6), 6);
    EXPECT_TRUE(created.file->commit());
    EXPECT_EQ(testsupport::readAll(victim), QByteArray("someone's"));
    temp.removeTemporaryFile(created.path);
}

} // namespace
