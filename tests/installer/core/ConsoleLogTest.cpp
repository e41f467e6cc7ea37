// SPDX-License-Identifier: GPL-3.0-or-later
// Where the unattended modes write: every line to standard error and the log, and a log that
// cannot be written said once and remembered.
#include "installer/core/ConsoleLog.h"
#include "support/TempDriveRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ConsoleLogTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QBuffer errors;
    void SetUp() override { errors.open(QIODevice::WriteOnly); }
    QString errorText() const { return QString::fromLocal8Bit(errors.data()); }
};

TEST_F(ConsoleLogTest, EveryLineGoesToStandardErrorAndTheLog) {
    const QString path = root.root() + QStringLiteral("/install.log");
    testsupport::writeAll(path, "an earlier run's log\n");
    installer::ConsoleLog log(errors);
    ASSERT_TRUE(log.open(path));
    log.write(QStringLiteral("Started: now"));
    log.write(QStringLiteral("Grüße"));
    log.error(QStringLiteral("only on the screen"));
    EXPECT_EQ(testsupport::readAll(path), QStringLiteral("Started: now\nGrüße\n").toUtf8());
    EXPECT_EQ(errorText(), QStringLiteral("Started: now\nGrüße\nonly on the screen\n"));
    EXPECT_FALSE(log.failed());
}

// Each line in the bytes of its own conversion: standard error in the local encoding, the log in
// UTF-8 (a lone surrogate is U+FFFD in one and "?" in the other); a short line after a long one
// keeps nothing of it.
TEST_F(ConsoleLogTest, EachLineIsWrittenInTheBytesOfItsEncoding) {
    const QString path = root.root() + QStringLiteral("/install.log");
    installer::ConsoleLog log(errors);
    ASSERT_TRUE(log.open(path));
    const QString lines[] = {
        QStringLiteral("C:\\SETUP\\") + QString(300, u'A') + QStringLiteral(" -> C:\\PROG, 4096 bytes, copied"),
        QStringLiteral("short"),
        QStringLiteral("\u00e9t\u00e9 \u4e2d ") + QChar(0xD83D) + QChar(0xDE00),
        QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" and ") + QChar(0xDC00),
        QStringLiteral("ends in half a pair ") + QChar(0xD83D),
        QString(),
    };
    QByteArray local;
    QByteArray utf8;
    for (const QString& line : lines) {
        log.write(line);
        local += line.toLocal8Bit() + '\n';
        utf8 += line.toUtf8() + '\n';
    }
    EXPECT_EQ(errors.data(), local);
    EXPECT_EQ(testsupport::readAll(path), utf8);
    EXPECT_NE(local, utf8) << "the lone surrogates differ";
}

TEST_F(ConsoleLogTest, WithoutALogOnlyStandardError) {
    installer::ConsoleLog log(errors);
    ASSERT_TRUE(log.open(QString()));
    log.write(QStringLiteral("line"));
    EXPECT_EQ(errorText(), QStringLiteral("line\n"));
    EXPECT_FALSE(log.failed());
}

TEST_F(ConsoleLogTest, AFullDiskIsSaidOnceAndRemembered) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    installer::ConsoleLog log(errors);
    ASSERT_TRUE(log.open(QStringLiteral("/dev/full")));
    log.write(QStringLiteral("first"));
    log.write(QStringLiteral("second"));
    EXPECT_TRUE(log.failed());
    const QStringList lines = errorText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << errorText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("first"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("install: cannot write the log /dev/full: ")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("second"));
}

TEST_F(ConsoleLogTest, ALogThatCannotBeOpenedIsNamed) {
    // A folder stands where the log should go: no permission bits involved.
    const QString path = root.root() + QStringLiteral("/folder.log");
    QDir().mkpath(path);
    installer::ConsoleLog log(errors);
    EXPECT_FALSE(log.open(path));
    EXPECT_TRUE(log.failed());
    EXPECT_TRUE(errorText().startsWith(QStringLiteral("install: cannot write the log ") + path + u':'))
        << errorText().toStdString();
}

} // namespace
