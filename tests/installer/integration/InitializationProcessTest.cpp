// SPDX-License-Identifier: GPL-3.0-or-later
// The initialization process: INI entries written through the profile service.
#include "IntegrationFixture.h"

#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "installer/integration/InitializationProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

using namespace installer;
using integrationtest::IntegrationFixture;

class InitializationTest : public IntegrationFixture {
protected:
    void runInitialization(const QString& options = QStringLiteral("10")) {
        prepare(options);
        InitializationProcess process(context(), drives);
        process.run();
    }
    QByteArray ini(const QString& dosPath) const { return testsupport::readAll(hostPath(dosPath)); }
};

TEST_F(InitializationTest, EntriesAreWrittenWhereTheyBelong) {
    start("[IniModifications]\r\n"
          "1=(KALVORA3.INI,General,Directory,[t])\r\n" // a bare name: the Windows directory
          "2=([t]\\SETTINGS.INI,Paths,,)\r\n"          // empty entry and value: written empty
          "3=(WIN.INI,Skipped,Key,1){01}\r\n"          // the mask fails: skipped
          "4=(c:\\prog\\settings.ini, Spaced , Key , with blanks )\r\n"
          "5=(WIN.INI,,Key,ends the list)\r\n"
          "6=(WIN.INI,After,Key,never)\r\n");
    runInitialization();
    EXPECT_TRUE(ui.messages().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_TRUE(environment.state.continueFlag.isSet());
    EXPECT_EQ(ini(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI")),
              QByteArray("[General]\r\nDirectory=C:\\PROG\r\n"));
    const QByteArray settings = ini(QStringLiteral("C:\\PROG\\SETTINGS.INI"));
    EXPECT_TRUE(settings.startsWith("[Paths]\r\n=\r\n")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("[Spaced]")) << settings.toStdString();
    // Names are trimmed by the profile service; the value keeps its blanks as the script wrote it.
    EXPECT_TRUE(settings.contains("\r\nKey= with blanks \r\n")) << settings.toStdString();
    EXPECT_FALSE(QFile::exists(hostPath(QStringLiteral("C:\\WINDOWS\\WIN.INI"))));
    EXPECT_EQ(ui.statusTitle(), tableText(625));
}

TEST_F(InitializationTest, AFileThatCannotBeWrittenStopsTheProcess) {
    // A folder where the file should be: no write succeeds, whoever runs the test.
    QDir().mkpath(hostPath(QStringLiteral("C:\\WINDOWS\\BLOCKED.INI")));
    start("[IniModifications]\r\n1=(BLOCKED.INI,A,B,C)\r\n2=(OTHER.INI,A,B,C)\r\n");
    runInitialization();
    EXPECT_EQ(
        texts(),
        QStringList{QStringLiteral(
            "Unable to update initialization file,\n\n\rBLOCKED.INI\n\n\ror error in configuration file.")});
    EXPECT_FALSE(environment.state.continueFlag.isSet());
    EXPECT_FALSE(QFile::exists(hostPath(QStringLiteral("C:\\WINDOWS\\OTHER.INI"))));
}

TEST_F(InitializationTest, AFileOnADriveThatIsNotReadyStopsTheProcessAndMakesNoFolder) {
    testsupport::writeAll(root.root() + QStringLiteral("/drives.ini"), "[Drives]\r\nE=gone,removable\r\n");
    drives = platform::DriveMap(root.root());
    start("[IniModifications]\r\n1=(E:\\APP\\APP.INI,A,B,C)\r\n");
    runInitialization();
    EXPECT_EQ(texts(), QStringList{formatMessage(422, {QStringLiteral("E:\\APP\\APP.INI")})});
    EXPECT_FALSE(environment.state.continueFlag.isSet());
    EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/gone")));
}

// KALVORA3.INI kept elsewhere through a link of the user's own is written there; a folder link
// that another user planted below the drive's folder is not followed (as root the link can
// truly be another user's; otherwise that half cannot be shown).
TEST_F(InitializationTest, OnlyTheUsersOwnLinksAreWrittenThrough) {
    const QString outside = root.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    testsupport::writeAll(outside + QStringLiteral("/KALVORA3.INI"), "[General]\r\n");
    QDir().mkpath(hostPath(QStringLiteral("C:\\WINDOWS")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/KALVORA3.INI"),
                            hostPath(QStringLiteral("C:\\WINDOWS")) + QStringLiteral("/KALVORA3.INI")));
    const QString sub = hostPath(QStringLiteral("C:\\PROG")) + QStringLiteral("/SUB");
    QDir().mkpath(QFileInfo(sub).path());
    ASSERT_TRUE(QFile::link(outside, sub));
    const bool foreign = ::lchown(QFile::encodeName(sub).constData(), 4242, 4242) == 0;
    start("[IniModifications]\r\n1=(KALVORA3.INI,General,Directory,[t])\r\n2=([t]\\SUB\\X.INI,A,B,C)\r\n");
    runInitialization();
    EXPECT_EQ(testsupport::readAll(outside + QStringLiteral("/KALVORA3.INI")),
              QByteArray("[General]\r\nDirectory=C:\\PROG\r\n"));
    if (!foreign)
        return;
    EXPECT_EQ(texts(), QStringList{formatMessage(422, {QStringLiteral("C:\\PROG\\SUB\\X.INI")})});
    EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/X.INI")));
}

TEST_F(InitializationTest, DebugModeWritesNothingAndShowsTheEntry) {
    start("[IniModifications]\r\n1=(KALVORA3.INI,General,Directory,[t])\r\n", true);
    runInitialization();
    EXPECT_FALSE(QFile::exists(hostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI"))));
    EXPECT_EQ(ui.statusText(StatusLine::Label3), tableText(638));
    EXPECT_EQ(ui.statusText(StatusLine::Value3), QStringLiteral("Directory"));
    EXPECT_EQ(ui.statusText(StatusLine::Value4), QStringLiteral("C:\\PROG"));
}

} // namespace
