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

} // namespace
