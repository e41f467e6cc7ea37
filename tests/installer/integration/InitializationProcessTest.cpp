// SPDX-License-Identifier: GPL-3.0-or-later
// The initialization process: INI entries written through the profile service.
#include "IntegrationFixture.h"

#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "installer/integration/InitializationProcess.h"
#include "support/FixedInUseProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

using namespace installer;
using integrationtest::IntegrationFixture;

// Every change as the record is told it.
struct RecordedChanges : InstallRecorder {
    std::vector<IniChange> changes;
    void iniValueChanged(const IniChange& change) override { changes.push_back(change); }
    // "file [section] key: before previous -> value", one line each.
    QStringList lines() const {
        const char* before[] = {"value", "no key", "no file", "section only"};
        QStringList out;
        for (const IniChange& c : changes)
            out << QStringLiteral("%1 [%2] %3: %4 %5 -> %6")
                       .arg(c.file, c.section, c.key, QLatin1String(before[int(c.before)]), c.previous,
                            c.value);
        return out;
    }
};

class InitializationTest : public IntegrationFixture {
protected:
    RecordedChanges recorded;
    testsupport::FixedInUseProbe inUse;
    void runInitialization(const QString& options = QStringLiteral("10")) {
        prepare(options);
        ProcessContext withRecord = context();
        withRecord.record = &recorded;
        InitializationProcess process(withRecord, drives, &inUse);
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
            "Unable to update initialization file,\n\n\rBLOCKED.INI\n\n\ror error in configuration file."
            "\n\n\rA folder of that name is in the way.")});
    EXPECT_FALSE(environment.state.continueFlag.isSet());
    EXPECT_FALSE(QFile::exists(hostPath(QStringLiteral("C:\\WINDOWS\\OTHER.INI"))));
}

// Entries in a row into one file are written together; each is recorded as its own write would
// have found the file: after the entries before it, another spelling of the name included.
TEST_F(InitializationTest, EachEntryIsRecordedAsItFoundTheFile) {
    start("[IniModifications]\r\n"
          "1=(A.INI,S,K,one)\r\n"
          "2=(a.ini,S,K,two)\r\n"
          "3=(A.INI,S,L,three)\r\n"
          "4=(A.INI,T,K,four)\r\n"
          "5=(B.INI,S,K,five)\r\n"
          "6=(A.INI,S,K,six)\r\n");
    runInitialization();
    EXPECT_TRUE(ui.messages().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(recorded.lines(), (QStringList{
                                    QStringLiteral("C:\\WINDOWS\\A.INI [S] K: no file  -> one"),
                                    QStringLiteral("C:\\WINDOWS\\a.ini [S] K: value one -> two"),
                                    QStringLiteral("C:\\WINDOWS\\A.INI [S] L: section only  -> three"),
                                    QStringLiteral("C:\\WINDOWS\\A.INI [T] K: no key  -> four"),
                                    QStringLiteral("C:\\WINDOWS\\B.INI [S] K: no file  -> five"),
                                    QStringLiteral("C:\\WINDOWS\\A.INI [S] K: value two -> six"),
                                }));
    EXPECT_EQ(QDir(hostPath(QStringLiteral("C:\\WINDOWS"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("A.INI"), QStringLiteral("B.INI")}));
    EXPECT_EQ(ini(QStringLiteral("C:\\WINDOWS\\A.INI")),
              QByteArray("[S]\r\nK=six\r\nL=three\r\n\r\n[T]\r\nK=four\r\n"));
}

// An entry that cannot be stored stops the process after the entries before it have landed.
TEST_F(InitializationTest, AnEntryThatCannotBeStoredStopsAfterTheEarlierOnes) {
    start("[IniModifications]\r\n1=(A.INI,S,K,v)\r\n2=(A.INI,S,K=x,v)\r\n3=(A.INI,S,M,never)\r\n");
    runInitialization();
    EXPECT_EQ(texts(), QStringList{formatMessage(422, {QStringLiteral("A.INI")})});
    EXPECT_FALSE(environment.state.continueFlag.isSet());
    EXPECT_EQ(ini(QStringLiteral("C:\\WINDOWS\\A.INI")), QByteArray("[S]\r\nK=v\r\n"));
    EXPECT_EQ(recorded.lines(), QStringList{QStringLiteral("C:\\WINDOWS\\A.INI [S] K: no file  -> v")});
}

// A file that a running program holds open for writing is not replaced under it, as the
// program's later writes would go to the file no longer there: 422 says who holds it, and the
// file stays as it was until the program has let go.
TEST_F(InitializationTest, AFileARunningProgramWritesIsNotReplacedUnderIt) {
    const QString host = hostPath(QStringLiteral("C:\\WINDOWS")) + QStringLiteral("/A.INI");
    QDir().mkpath(QFileInfo(host).path());
    testsupport::writeAll(host, "[S]\r\nK=mine\r\n");
    inUse.busyFor[host] = 1;
    inUse.holders[host] = QStringLiteral("EDITOR (process 4711)");
    start("[IniModifications]\r\n1=(A.INI,S,K,v)\r\n");
    runInitialization();
    EXPECT_EQ(texts(), QStringList{formatMessage(422, {QStringLiteral("A.INI")}) +
                                   QStringLiteral("\n\n\rThe file is being written by EDITOR (process 4711); "
                                                  "end that program and install again.")});
    EXPECT_FALSE(environment.state.continueFlag.isSet());
    EXPECT_TRUE(recorded.changes.empty());
    EXPECT_EQ(testsupport::readAll(host), QByteArray("[S]\r\nK=mine\r\n"));

    start("[IniModifications]\r\n1=(A.INI,S,K,v)\r\n");
    runInitialization();
    EXPECT_EQ(testsupport::readAll(host), QByteArray("[S]\r\nK=v\r\n"));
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
