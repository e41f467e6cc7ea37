// The initialization process: INI entries written through the profile service.
#include "IntegrationFixture.h"

#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "installer/integration/InitializationProcess.h"

#include <QDir>
#include <QFileInfo>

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

TEST_F(InitializationTest, DebugModeWritesNothingAndShowsTheEntry) {
    start("[IniModifications]\r\n1=(KALVORA3.INI,General,Directory,[t])\r\n", true);
    runInitialization();
    EXPECT_FALSE(QFile::exists(hostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI"))));
    EXPECT_EQ(ui.statusText(StatusLine::Label3), tableText(638));
    EXPECT_EQ(ui.statusText(StatusLine::Value3), QStringLiteral("Directory"));
    EXPECT_EQ(ui.statusText(StatusLine::Value4), QStringLiteral("C:\\PROG"));
}

} // namespace
