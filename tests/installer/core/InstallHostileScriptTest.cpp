// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged or hostile scripts run by the install program, unattended, as a process: none may
// crash it, hang it, or make it write outside what the script names. Each run must end by
// itself with 0 or 1 and a log that tells the outcome.
#include "InstallProgramFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class InstallHostileScriptTest : public testsupport::InstallProgramFixture {
protected:
    QString dest = root.driveC() + QStringLiteral("/PROG");

    testsupport::ProgramRun runScript(const QByteArray& script, const QStringList& extra = {}) {
        writeSetup(script);
        testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/A.DAT"), "a file\r\n");
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.root() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.root() + QStringLiteral("/config"));
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        return run(QStringList{QStringLiteral("--silent"), QStringLiteral("--log"), logPath} + extra +
                       QStringList{QStringLiteral("C:\\SETUP\\")},
                   env);
    }

    // The run ended by itself (no crash: finish() gives -2, no hang: -1) and said how.
    void expectOrderlyEnd(const testsupport::ProgramRun& result) const {
        EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1)
            << "exit " << result.exitCode << ": " << result.err.toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("Outcome: "))) << log().toStdString();
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
    }
};

constexpr char Head[] = "[MainWindow]\r\nStartDestDir=C:\\PROG\r\n";

TEST_F(InstallHostileScriptTest, AHundredThousandEntriesAreWalkedToTheLimitAndEnd) {
    // Every entry is for the second option, which the run leaves out.
    QByteArray script = QByteArray(Head) + "1=(&First,1)\r\n2=(&Second,0)\r\n[FileCopy]\r\n";
    for (int i = 1; i <= 100000; ++i)
        script += QByteArray::number(i) + "=(1,[r]\\A.DAT,[t],File){01}\r\n";
    script += "[IniModifications]\r\n";
    for (int i = 1; i <= 100000; ++i)
        script += QByteArray::number(i) + "=(X.INI,S,K" + QByteArray::number(i) + ",V){01}\r\n";
    const testsupport::ProgramRun result =
        runScript(script, {QStringLiteral("--options"), QStringLiteral("10")});
    expectOrderlyEnd(result);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(root.driveC() + QStringLiteral("/WINDOWS/X.INI")));
}

TEST_F(InstallHostileScriptTest, KeysAndValuesOfTenThousandCharactersAndNulBytes) {
    const QByteArray longText(10000, 'K');
    struct Case {
        const char* name;
        QByteArray script;
    };
    const Case cases[] = {
        {"long key and value", QByteArray(Head) + "[Basic]\r\n" + longText + "=" + longText + "\r\n" +
                                   "[MainWindow]\r\nWindowTitleText=" + longText + "\r\n"},
        {"long fields", QByteArray(Head) + "[FileCopy]\r\n1=(1,[r]\\A.DAT,[t]," + longText + ")\r\n2=(" +
                            longText + "," + longText + ")\r\n"},
        {"NUL bytes",
         QByteArray(Head) +
             QByteArray("[Basic]\0\r\nShow\0Help=0\r\n[FileCopy]\r\n1=(1,[r]\\A.DAT\0x,[t],A)\r\n"
                        "2=(1,[r]\\A\0.DAT,[t]\0\\SUB,A)\r\n\0\0\0[Fi\0leCopy]\r\n",
                        96)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath);
        expectOrderlyEnd(runScript(c.script));
    }
}

TEST_F(InstallHostileScriptTest, TokensExpandingPast400CharactersAre427AndNothingIsCopied) {
    QByteArray tokens;
    for (int i = 0; i < 12; ++i)
        tokens += "[t]\\";
    const testsupport::ProgramRun result =
        runScript(QByteArray(Head) + "[FileCopy]\r\n1=(1,[r]\\A.DAT," + tokens + ",A)\r\n",
                  {QStringLiteral("--dest"), QStringLiteral("C:\\") + QString(40, u'D')});
    expectOrderlyEnd(result);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("String exceeds maximum length."))) << log().toStdString();
    QStringList copies;
    QDirIterator files(root.driveC(), {QStringLiteral("A.DAT")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        copies << files.next();
    EXPECT_EQ(copies, QStringList{root.driveC() + QStringLiteral("/SETUP/A.DAT")});
}

TEST_F(InstallHostileScriptTest, AnIniNameClimbingAboveItsDriveRootIsRefusedWith422) {
    for (const char* name :
         {"..\\..\\..\\..\\WIN.INI", "C:\\..\\..\\WIN.INI", "C:\\WINDOWS\\..\\..\\WIN.INI"}) {
        SCOPED_TRACE(name);
        QFile::remove(logPath);
        const testsupport::ProgramRun result =
            runScript(QByteArray(Head) + "[IniModifications]\r\n1=(" + name + ",Section,Key,Value)\r\n");
        expectOrderlyEnd(result);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(log().contains(QStringLiteral("Unable to update initialization file,")))
            << log().toStdString();
        EXPECT_TRUE(log().contains(QString::fromLatin1(name))) << log().toStdString();
        EXPECT_FALSE(QFileInfo::exists(root.driveC() + QStringLiteral("/WIN.INI")));
        EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/WIN.INI")));
        EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/../WIN.INI")));
    }
    // Inside the drive, ".." is a way down like any other.
    QFile::remove(logPath);
    const testsupport::ProgramRun inside = runScript(
        QByteArray(Head) + "[IniModifications]\r\n1=(C:\\WINDOWS\\..\\PROG.INI,Section,Key,Value)\r\n");
    EXPECT_EQ(inside.exitCode, 0) << log().toStdString();
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/PROG.INI")),
              QByteArray("[Section]\r\nKey=Value\r\n"));
}

TEST_F(InstallHostileScriptTest, MenuNamesStayOneEntryAndRunProgramIsNoShell) {
    const QString marker = root.root() + QStringLiteral("/ran");
    const QByteArray touch = "touch " + QFile::encodeName(marker);
    const testsupport::ProgramRun result =
        runScript(QByteArray(Head) +
                  // A lone CR ends a script line, as on the old system: what follows it is a
                  // line of its own, never part of a name.
                  "[PMOptions]\r\nPMGroup=(Group=[Desktop Entry])\rExec=x\r\n"
                  "1=(/bin/true;" +
                  touch + ",Name=x [Desktop Entry])\rExec=" + touch +
                  "\r\n"
                  "[ExecuteAfterInstall]\r\nRunProgram=/bin/true; " +
                  touch + " $(" + touch + ") `" + touch + "` | " + touch + " && " + touch + "\r\n");
    expectOrderlyEnd(result);
    // Let a program that a shell would have started have its time.
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(marker));
    const QString applications = root.root() + QStringLiteral("/data/applications");
    const QStringList entries = QDir(applications).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    ASSERT_EQ(entries.size(), 1) << log().toStdString();
    const QString text =
        QString::fromUtf8(testsupport::readAll(applications + QLatin1Char('/') + entries.first()));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\["))).size(), 1) << text.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Exec="))).size(), 1) << text.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Name="))).size(), 1) << text.toStdString();
}

} // namespace
