// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchCommand.h"
#include "platform/CommandLine.h"
#include "search/SearchDefinitions.h"
#include "support/ByteNamedFiles.h"
#include "support/TempDriveRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

class SearchCommandTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives{root.root()};
    platform::HostTempFileService tempFiles;
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    QString hostLog = root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT");
    QByteArray out;
    QByteArray err;

    void SetUp() override {
        QDir().mkpath(root.driveC() + QStringLiteral("/KALVORA"));
        testsupport::writeAll(hostLog, "a\t30:00\tlight rain\r\nb\t20:00\tsun\r\nc\t25:00\tRAIN\r\n");
    }

    int run(const QStringList& arguments) {
        QBuffer outBuffer, errBuffer;
        outBuffer.open(QIODevice::WriteOnly);
        errBuffer.open(QIODevice::WriteOnly);
        const int status = search::RunSearchCommand(QStringList{QStringLiteral("kalvora-search")} + arguments,
                                                    drives, tempFiles, iniPath, outBuffer, errBuffer);
        out = outBuffer.data();
        err = errBuffer.data();
        EXPECT_TRUE(QDir(root.tempDir()).entryList(QDir::Files).isEmpty()) << "temporary files left";
        return status;
    }

    // The arguments as the shell hands them over, bytes that are no UTF-8 among them.
    int runWithBytes(QList<QByteArray> arguments) {
        QByteArray program = "kalvora-search";
        std::vector<char*> argv{program.data()};
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        return run(platform::ArgumentList(int(argv.size()), argv.data()).mid(1));
    }
};

TEST_F(SearchCommandTest, AdHocSearchesOnDosAndHostPaths) {
    EXPECT_EQ(run({QStringLiteral("--ignore-case"), QStringLiteral("--sort"), QStringLiteral("2"),
                   QStringLiteral("rain"), QStringLiteral("C:\\KALVORA\\RUNLOG.TXT")}),
              0);
    EXPECT_EQ(out, "c\t25:00\tRAIN\r\na\t30:00\tlight rain\r\n");
    EXPECT_EQ(run({QStringLiteral("--column"), QStringLiteral("3"), QStringLiteral("--descending"),
                   QStringLiteral("--sort"), QStringLiteral("2"), QStringLiteral("||"), hostLog}),
              0);
    EXPECT_EQ(out, "a\t30:00\tlight rain\r\nc\t25:00\tRAIN\r\nb\t20:00\tsun\r\n");
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(SearchCommandTest, StatisticsOfThePlotField) {
    EXPECT_EQ(run({QStringLiteral("--stats"), QStringLiteral("0"), hostLog}), 0);
    EXPECT_EQ(
        out,
        "Number of Entries 3\nSum               1:15:00\nAverage           25:00\nMaximum           30:00\n"
        "Minimum           20:00\nMedian            25:00\nStd Dev           5:00\n");
}

// A full disk under the listing, the statistics or the help: a message and status 1, never 0.
TEST_F(SearchCommandTest, OutputThatCannotBeWrittenFails) {
    const QStringList commands[] = {{QStringLiteral("a"), hostLog},
                                    {QStringLiteral("--stats"), QStringLiteral("0"), hostLog},
                                    {QStringLiteral("--help")}};
    for (const QStringList& arguments : commands) {
        QFile full(QStringLiteral("/dev/full"));
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));
        QBuffer errBuffer;
        errBuffer.open(QIODevice::WriteOnly);
        EXPECT_EQ(search::RunSearchCommand(QStringList{QStringLiteral("kalvora-search")} + arguments, drives,
                                           tempFiles, iniPath, full, errBuffer),
                  1)
            << arguments.join(' ').toStdString();
        EXPECT_TRUE(errBuffer.data().startsWith("kalvora-search: the output cannot be written: "))
            << errBuffer.data().toStdString();
    }
}

// A name that is not stored: the message says which names there are, so that a script's
// author sees the misspelling.
TEST_F(SearchCommandTest, AnUnknownNameListsTheStoredOnes) {
    EXPECT_EQ(run({QStringLiteral("Runs")}), 1);
    EXPECT_EQ(
        err,
        "kalvora-search: no stored search is named \"Runs\" in C:\\WINDOWS\\KALVORA3.INI; it holds none\n");
    search::SearchTable table;
    for (const char* name : {"Rain runs", "Hills"}) {
        settings::SearchDefinition definition;
        definition.name = QString::fromLatin1(name);
        definition.logDirectory = QStringLiteral("C:\\KALVORA");
        definition.logFile = QStringLiteral("RUNLOG.TXT");
        definition.searchString = QStringLiteral("rain");
        table << definition;
    }
    ASSERT_FALSE(search::SaveSearchTable(settings::SettingsFile(iniPath), table).has_value());
    EXPECT_EQ(run({QStringLiteral("runs")}), 1);
    EXPECT_EQ(err,
              "kalvora-search: no stored search is named \"runs\" in C:\\WINDOWS\\KALVORA3.INI; it holds "
              "\"Hills\", \"Rain runs\"\n");
    EXPECT_EQ(run({QStringLiteral("Rain runs")}), 0) << err.toStdString();
    EXPECT_EQ(out, "a\t30:00\tlight rain\r\n");
}

TEST_F(SearchCommandTest, RefusalsAndWrongArguments) {
    EXPECT_EQ(run({QStringLiteral("snow"), hostLog}), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.startsWith("SEARCH ERROR\nIn the Log file:\n\t")) << err.toStdString();
    EXPECT_EQ(run({QStringLiteral("rain"), QStringLiteral("C:\\NONE.TXT")}), 1);
    EXPECT_TRUE(err.startsWith("INVALID FILE\n"));
    EXPECT_EQ(run({QStringLiteral("Runs")}), 1);
    EXPECT_TRUE(err.contains("no stored search is named \"Runs\""));
    EXPECT_EQ(run({QStringLiteral("--column"), QStringLiteral("x"), QStringLiteral("a"), hostLog}), 2);
    EXPECT_EQ(run({QStringLiteral("--sort"), QStringLiteral("2"), QStringLiteral("Runs")}), 2);
    EXPECT_EQ(run({QStringLiteral("  "), hostLog}), 2);
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({QStringLiteral("--nonsense")}), 2);
    // --help-all is in the help's own list of options.
    for (const char* help : {"--help", "--help-all"}) {
        EXPECT_EQ(run({QString::fromLatin1(help)}), 0) << help;
        EXPECT_TRUE(out.contains("NAME | TEXT LOGFILE")) << help;
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
}

// A log named by bytes that are no UTF-8 (Latin-1, from an older system), as the shell hands
// them over: searched by those bytes, and named with the byte escaped when it is not there.
TEST_F(SearchCommandTest, LogNamesOfAnyBytes) {
    const QByteArray log = QFile::encodeName(root.root()) + "/lauf\xe4.txt";
    testsupport::ByteNamedFiles files;
    ASSERT_TRUE(files.write(log, "a\t30:00\train\r\n"));
    EXPECT_EQ(runWithBytes({"rain", log}), 0) << err.toStdString();
    EXPECT_EQ(out, "a\t30:00\train\r\n");
    EXPECT_EQ(runWithBytes({"rain", QFile::encodeName(root.root()) + "/gone\xe4.txt"}), 1);
    EXPECT_TRUE(err.contains((root.root() + QStringLiteral("/gone\\xe4.txt")).toUtf8())) << err.toStdString();
}

// The text is looked for as the bytes it was given in: typed in Latin-1 it finds the words of a
// log kept in Latin-1, in UTF-8 those of lines written in UTF-8; a text not found is named with
// its byte escaped.
TEST_F(SearchCommandTest, TextOfAnyBytes) {
    testsupport::writeAll(hostLog, "a\t30:00\tL\xe4ufe\r\nb\t20:00\tL\xc3\xa4ufe\r\n");
    const QByteArray log = hostLog.toUtf8();
    EXPECT_EQ(runWithBytes({"L\xe4ufe", log}), 0) << err.toStdString();
    EXPECT_EQ(out, "a\t30:00\tL\xe4ufe\r\n");
    EXPECT_EQ(runWithBytes({"L\xc3\xa4ufe", log}), 0) << err.toStdString();
    EXPECT_EQ(out, "b\t20:00\tL\xc3\xa4ufe\r\n");
    EXPECT_EQ(runWithBytes({"\xe4\xe4", log}), 1);
    EXPECT_TRUE(err.contains("\t\\xe4\\xe4")) << err.toStdString();
}

} // namespace
