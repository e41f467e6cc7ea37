// SPDX-License-Identifier: GPL-3.0-or-later
// The copy engine on disk sets the tests build: disk prompts, the list walk, expansion, dates,
// attributes, the picture schedule, debug mode, and failures injected through the file layer.
#include "CopyFixture.h"

#include "installer/copy/PictureSchedule.h"
#include "installer/copy/SystemErrorText.h"
#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "support/SzddBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace installer;
using copytest::CopyFixture;

// The text README.TXT_ must expand to, 80 bytes long. The entry that installs it states 90, so a
// byte count taken from the script instead of from the data would show up as ten too many.
const QByteArray Readme =
    "Kalvora 3.0 read me.\r\nRun, log, predict. Run, log, predict. Run, log, predict.\r\n";

// COPY_TEST_DATA must be a string literal, because it is joined to the "/" at compile time. The
// data is read in binary form and returned whole.
QByteArray fixture(const char* name) {
    return testsupport::readAll(QStringLiteral(COPY_TEST_DATA "/") + QLatin1String(name));
}

// Makes test data in which a block written twice, left out or put in the wrong place changes the
// result. The product alone repeats every 256 bytes, so all 1024-byte blocks would be alike;
// adding i >> 10 shifts each one. Byte 0 is 0, while byte 1024 is 31744 + 1, which is 1 as a char.
// The blocks repeat only after 256 KB. The product fits an int for sizes up to about 69 million,
// and the largest used here is about 35 million.
QByteArray patterned(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + (i >> 10));
    return bytes;
}

// Each test puts source files in the setup folder, hands a script to start(), runs runCopy() and
// then looks at the disk, the counters, the notes and the messages. An entry reads number=(size,
// source, destination, description, mode, disk label, attributes), with an optional {selection}.
// Of the modes used here, 1 overwrites, 2 keeps an existing file and 5 appends. Messages pile up
// over several runs in one test, so later checks count from a remembered position or look at the
// last one.
class CopyEngineTest : public ::testing::Test, public CopyFixture {
protected:
    // The prompts for disks, in order, by their label.
    QStringList diskPrompts() const {
        QStringList labels;
        for (const ShownMessage& m : ui.messages()) {
            // Help context 900 marks a disk prompt. Its text is cut at each "\n\n\r" and the
            // second piece is the label, so "a\n\n\rDisk B\n\n\rb" gives "Disk B". A prompt
            // without that separator would still add an empty entry, so the size of the list
            // remains the number of prompts.
            if (m.helpContext == 900)
                labels.append(m.text.section(QStringLiteral("\n\n\r"), 1, 1));
        }
        return labels;
    }
    // Counts the shown messages that come from one entry of the string table. Only the first 20
    // characters are compared, since a placeholder further on is already filled in when the
    // message is shown. The entry must therefore differ from others within those characters, and
    // an empty entry would match every message.
    int count(int message) const {
        const QString start = tableText(message).left(20);
        int n = 0;
        for (const QString& t : messageTexts())
            n += t.startsWith(start) ? 1 : 0;
        return n;
    }
};

TEST_F(CopyEngineTest, InstallsEveryFileExpandedWithTheSourceDate) {
    writeSetupFile(QStringLiteral("README.TXT_"), fixture("README.TXT_")); // made by mscompress
    // The second argument is the last letter of the real name, which the SZDD header carries
    // because the packed name has "_" in its place. That is how SETUP.EX_ comes out as SETUP.EXE
    // below, while README.TXT_ merely loses its underscore.
    writeSetupFile(QStringLiteral("SETUP.EX_"), testsupport::szddLiterals("MZ program", 'E'));
    // 102417 bytes, the size entry 3 states. The 17 bytes beyond a whole number of kilobytes make
    // the last block a short one, so a copy that handles only full blocks fails the comparison.
    const QByteArray big = patterned(100 * 1024 + 17);
    writeSetupFile(QStringLiteral("DATA.BIN"), big);
    // The second is even because a DOS time counts in steps of two seconds: 14:30:58 can be held
    // exactly, so the equality check below does not depend on whether the time passes through that
    // form.
    const QDateTime when(QDate(1994, 3, 15), QTime(14, 30, 58));
    // Qt sets a file's time only through an open file. It has to happen after the contents are
    // written, as another write would replace the time with the current one.
    QFile source(setupFile(QStringLiteral("DATA.BIN")));
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    ASSERT_TRUE(source.setFileTime(when, QFileDevice::FileModificationTime));
    source.close();
    start("[FileCopy]\r\n1=(90,[r]\\README.TXT_,[t],Read "
          "me,0,,)\r\n2=(10,[r]\\SETUP.EX_,[t]\\BIN,Program,0,,)\r\n"
          "3=(102417,[r]\\DATA.BIN,[t],Data,0,,)\r\n");
    ASSERT_TRUE(runCopy());
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("README.TXT"))), Readme);
    EXPECT_EQ(testsupport::readAll(destDir() + QStringLiteral("/BIN/SETUP.EXE")), QByteArray("MZ program"));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("DATA.BIN"))), big);
    EXPECT_EQ(QFileInfo(destFile(QStringLiteral("DATA.BIN"))).lastModified(), when);
    EXPECT_EQ(session->counters().fileNumber, 3u);
    // The sum is of bytes after expansion: 80 for the read me, 10 for the program and 102417 for
    // the data, 102507 in all. The sizes stated in the script would give 102517.
    EXPECT_EQ(session->counters().bytesCopied, std::uint32_t(Readme.size() + 10 + big.size()));
    EXPECT_EQ(ui.statusTitle(), tableText(623));
    EXPECT_EQ(ui.statusText(StatusLine::Value4), QStringLiteral("3 / 3"));
    EXPECT_EQ(ui.statusText(StatusLine::Value2), QStringLiteral("c:\\prog\\data.bin"));
    EXPECT_EQ(ui.notes().value(0),
              QStringLiteral("C:\\SETUP\\README.TXT_ -> C:\\PROG\\README.TXT, %1 bytes, copied")
                  .arg(Readme.size()));
    EXPECT_TRUE(strayFiles().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// A file's log line holds its names as they are: a "%1" or "%3" in a name is no place for the
// byte count or the word after it.
TEST_F(CopyEngineTest, TheLogLineHoldsNamesWithPercentSignsAsTheyAre) {
    writeSetupFile(QStringLiteral("A%1B.TXT"), "alpha");
    writeSetupFile(QStringLiteral("C%3%4.TXT"), "gamma!");
    start("[FileCopy]\r\n1=(5,[r]\\A%1B.TXT,[t],A,0,,)\r\n2=(6,[r]\\C%3%4.TXT,[t],C,0,,)\r\n");
    ASSERT_TRUE(runCopy());
    // The filter keeps only the lines that tell of a file. The byte counts, 5 and 6, are the
    // lengths of "alpha" and "gamma!", so a number that landed inside a name would be easy to
    // recognise.
    EXPECT_EQ(ui.notes().filter(QStringLiteral(" -> ")).join(u'|').toStdString(),
              "C:\\SETUP\\A%1B.TXT -> C:\\PROG\\A%1B.TXT, 5 bytes, copied|"
              "C:\\SETUP\\C%3%4.TXT -> C:\\PROG\\C%3%4.TXT, 6 bytes, copied");
}

// A termination signal installs a whole copy instead of deleting it: that may only be so once
// the record names the file, or a signal leaves a file in place that uninstall never sees.
TEST_F(CopyEngineTest, ACopyIsInstalledOnTerminationOnlyOnceTheRecordNamesIt) {
    // Keeps the host path of each file in the order the engine reports them, so that the hook
    // below can ask what the record held at that very moment.
    struct Recorded : installer::InstallRecorder {
        QStringList files;
        void fileHandled(const installer::FileEvent& event) override { files << event.hostPath; }
    } recorded;
    writeSetupFile(QStringLiteral("A.TXT"), "alpha");
    writeSetupFile(QStringLiteral("B.TXT"), "beta");
    start("[FileCopy]\r\n1=(5,[r]\\A.TXT,[t],A,0,,)\r\n2=(4,[r]\\B.TXT,[t],B,0,,)\r\n");
    // Replaces the engine after start(), because it is built from the session's objects and this
    // one needs the test's own recorder. The services are the fixture's, so the hook set on files
    // below still takes effect.
    engine = std::make_unique<installer::CopyEngine>(
        environment, session->conventions(), session->counters(), session->directories(), session->pump(), ui,
        installer::CopyServices{drives, files, lz, versions, inUse}, recorded);
    QStringList armed;
    // The check runs inside the call that arms the rename. Comparing the two lists after the run
    // would show only that both files were recorded, not that the record came first.
    files.onRenameOnTermination = [&](const QString& target) {
        EXPECT_TRUE(recorded.files.contains(target)) << target.toStdString() << " is not in the record yet: "
                                                     << recorded.files.join(QLatin1Char(' ')).toStdString();
        armed << target;
    };
    ASSERT_TRUE(runCopy());
    EXPECT_EQ(armed, QStringList({destFile(QStringLiteral("A.TXT")), destFile(QStringLiteral("B.TXT"))}));
}

// A copy the record could not name is not installed, whether the record failed as the copy
// was announced or as the batch was made durable: no file lands that an uninstall cannot see.
TEST_F(CopyEngineTest, ACopyTheRecordCouldNotNameIsNotInstalled) {
    // A recorder that fails at one chosen point. Failing means two things at once: failedToWrite()
    // answers true from then on, and the continue flag is cleared, which is how the engine learns
    // to stop.
    struct FailingRecord : installer::InstallRecorder {
        enum class At { Announcement, Flush } at = At::Announcement;
        // Not owned, and it must be set before the run, since fail() uses it without a check.
        installer::ContinueFlag* flag = nullptr;
        bool failed = false;
        void fail() {
            failed = true;
            flag->clear();
        }
        void temporaryStarting(const QString&, const QString&) override {
            if (at == At::Announcement)
                fail();
        }
        void flush() override {
            if (at == At::Flush)
                fail();
        }
        bool failedToWrite() const override { return failed; }
    };
    // Each round starts with an old file at the destination and an entry of mode 1, which would
    // overwrite it without a question. If the old text is still there afterwards, it was the
    // failed record that held the copy back.
    for (const FailingRecord::At at : {FailingRecord::At::Announcement, FailingRecord::At::Flush}) {
        SCOPED_TRACE(int(at));
        writeSetupFile(QStringLiteral("A.TXT"), "alpha");
        writeDestFile(QStringLiteral("A.TXT"), "the old version");
        start("[FileCopy]\r\n1=(5,[r]\\A.TXT,[t],A,1,,)\r\n");
        FailingRecord record;
        record.at = at;
        record.flag = &environment.state.continueFlag;
        engine = std::make_unique<installer::CopyEngine>(
            environment, session->conventions(), session->counters(), session->directories(), session->pump(),
            ui, installer::CopyServices{drives, files, lz, versions, inUse}, record);
        EXPECT_FALSE(runCopy());
        EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("A.TXT"))), QByteArray("the old version"));
        EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(CopyEngineTest, DiskPromptsOnlyWhenTheLabelChanges) {
    for (const char* name : {"A1.TXT", "A2.TXT", "B1.TXT", "B2.TXT", "N.TXT"})
        writeSetupFile(QLatin1String(name), name);
    // The first entry only names the disk already in place, so Disk A brings no prompt. Entry 2
    // prompts for Disk B, entry 3 has the same label, and entry 4 has none and leaves the current
    // disk as it is. Entry 5 goes back to Disk A and prompts again, although that disk was used
    // before.
    start("[FileCopy]\r\n1=(1,[r]\\A1.TXT,[t],,0,Disk A,)\r\n2=(1,[r]\\B1.TXT,[t],,0,Disk B,)\r\n"
          "3=(1,[r]\\B2.TXT,[t],,0,Disk B,)\r\n4=(1,[r]\\N.TXT,[t],,0,,)\r\n5=(1,[r]\\A2.TXT,[t],,0,Disk "
          "A,)\r\n");
    ASSERT_TRUE(runCopy());
    EXPECT_EQ(diskPrompts(), (QStringList{QStringLiteral("Disk B"), QStringLiteral("Disk A")}));
    EXPECT_EQ(engine->currentDiskLabel(), QStringLiteral("Disk A"));
}

TEST_F(CopyEngineTest, ADeselectedFirstEntryStillNamesTheFirstDiskAndAGapEndsTheList) {
    for (const char* name : {"ONE.TXT", "TWO.TXT", "FOUR.TXT"})
        writeSetupFile(QLatin1String(name), name);
    // With the selection "10", the entry marked {01} is left out and the one marked {10} is
    // copied. Number 3 is missing, so the walk stops there: FOUR.TXT is not copied and its label,
    // Disk 2, never brings a prompt. The file counter ends at 1 because it leaves out the
    // deselected entry.
    start("[FileCopy]\r\n1=(1,[r]\\ONE.TXT,[t],,0,Disk 1,){01}\r\n2=(1,[r]\\TWO.TXT,[t],,0,Disk 1,){10}\r\n"
          "4=(1,[r]\\FOUR.TXT,[t],,0,Disk 2,)\r\n");
    ASSERT_TRUE(runCopy(QStringLiteral("10")));
    EXPECT_TRUE(diskPrompts().isEmpty());
    EXPECT_FALSE(QFile::exists(destFile(QStringLiteral("ONE.TXT"))));
    EXPECT_TRUE(QFile::exists(destFile(QStringLiteral("TWO.TXT"))));
    EXPECT_FALSE(QFile::exists(destFile(QStringLiteral("FOUR.TXT"))));
    EXPECT_EQ(session->counters().fileNumber, 1u);
}

TEST_F(CopyEngineTest, PromptAnswersOkWithANewFolderCancelOrClose) {
    QDir().mkpath(root.driveC() + QStringLiteral("/DISK2"));
    testsupport::writeAll(root.driveC() + QStringLiteral("/DISK2/B.TXT"), "from disk 2");
    writeSetupFile(QStringLiteral("B.TXT"), "from setup");
    // Both entries read the same name under different labels, and the copies go to different
    // folders. The contents of X\B.TXT therefore tell which source folder was in force after the
    // prompt.
    start("[FileCopy]\r\n1=(1,[r]\\B.TXT,[t],,1,Disk 1,)\r\n2=(1,[r]\\B.TXT,[t]\\X,,1,Disk 2,)\r\n");
    // Plays the part of a user who types another folder before answering: the source changes while
    // the prompt is up, so the engine must read it again after the dialog returns.
    ui.setAfterDialog([&](const ShownMessage& m) {
        if (m.helpContext == 900)
            environment.state.sourceDirectory = QStringLiteral("C:\\DISK2");
    });
    ASSERT_TRUE(runCopy()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testsupport::readAll(destDir() + QStringLiteral("/X/B.TXT")), QByteArray("from disk 2"));
    EXPECT_EQ(environment.state.sourceDirectory, QStringLiteral("C:\\DISK2"));

    // Without the hook, the queued answers alone decide. Cancel ends the run as a failure, while
    // closing the prompt lets it go on with the folder it had.
    ui.setAfterDialog({});
    ui.queueAnswer(ResultCancel);
    EXPECT_FALSE(runCopy());
    ui.queueAnswer(ResultClosed); // the source stays as it was
    EXPECT_TRUE(runCopy());
    // The file comes from the setup folder although the first run ended with C:\DISK2, so a folder
    // given at a prompt does not carry over into a later run.
    EXPECT_EQ(testsupport::readAll(destDir() + QStringLiteral("/X/B.TXT")), QByteArray("from setup"));
    // One prompt for Disk 2 in each of the three runs; the list covers them all.
    EXPECT_EQ(diskPrompts().size(), 3);
}

// The folder a disk prompt gives is the one "[r]" stands for in the entries after it, though the
// disk-space pass before the copy expanded them with the first folder.
TEST_F(CopyEngineTest, EntriesAfterAPromptReadFromTheFolderItGave) {
    QDir().mkpath(root.driveC() + QStringLiteral("/DISK2"));
    for (const char* name : {"B.TXT", "C.TXT"}) {
        writeSetupFile(QLatin1String(name), QByteArray("setup ") + name);
        testsupport::writeAll(root.driveC() + QStringLiteral("/DISK2/") + QLatin1String(name),
                              QByteArray("disk 2 ") + name);
    }
    writeSetupFile(QStringLiteral("A.TXT"), "setup A.TXT");
    // Entry 3 is the one that matters. It shares its label with entry 2, so it has no prompt of
    // its own, and it finds C:\DISK2 only if "[r]" is expanded again after the earlier prompt.
    start("[FileCopy]\r\n1=(1,[r]\\A.TXT,[t],,1,Disk 1,)\r\n2=(1,[r]\\B.TXT,[t],,1,Disk 2,)\r\n"
          "3=(1,[r]\\C.TXT,[t],,1,Disk 2,)\r\n");
    ui.setAfterDialog([&](const ShownMessage& m) {
        if (m.helpContext == 900)
            environment.state.sourceDirectory = QStringLiteral("C:\\DISK2");
    });
    ASSERT_TRUE(runCopy()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(diskPrompts(), QStringList{QStringLiteral("Disk 2")});
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("A.TXT"))), QByteArray("setup A.TXT"));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("B.TXT"))), QByteArray("disk 2 B.TXT"));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("C.TXT"))), QByteArray("disk 2 C.TXT"));
    EXPECT_EQ(ui.notes().value(2), QStringLiteral("C:\\DISK2\\C.TXT -> C:\\PROG\\C.TXT, 12 bytes, copied"));
}

TEST_F(CopyEngineTest, SourceThatCannotBeOpened) {
    writeSetupFile(QStringLiteral("A.TXT"), "a");
    writeSetupFile(QStringLiteral("B.TXT"), "b");
    // The stated sizes, 1000 and 50, are far from the real one byte each. That makes it visible
    // that the byte total is built from the script: it is 1050 at first, and 50 once the first
    // entry is ignored.
    start("[FileCopy]\r\n1=(1000,[r]\\A.TXT,[t],,0,,)\r\n2=(50,[r]\\B.TXT,[t],,0,,)\r\n");
    // The number after the error is how many opens fail. With 1, the next attempt at the same file
    // succeeds, which the Retry case further down relies on.
    files.openFaults[QStringLiteral("A.TXT")] = {platform::DosError::SharingViolation, 1};
    ui.queueAnswer(ResultAbort);
    EXPECT_FALSE(runCopy());
    ASSERT_EQ(count(628), 1);
    EXPECT_EQ(ui.messages()[0].text,
              formatMessage(628, {QStringLiteral("C:\\SETUP\\A.TXT"), QStringLiteral("Sharing violation")}));
    // The second button is the default, and in this set that is Retry, so pressing Enter neither
    // ends the run nor drops a file.
    EXPECT_EQ(ui.messages()[0].style, MessageStyle::AbortRetryIgnore | MessageStyle::SecondDefault);
    EXPECT_FALSE(QFile::exists(destFile(QStringLiteral("B.TXT"))));

    // Retry prompts for the disk ("Installation disk" for an entry without a label) and opens again.
    files.openFaults[QStringLiteral("A.TXT")] = {platform::DosError::FileNotFound, 1};
    ui.queueAnswer(ResultRetry);
    EXPECT_TRUE(runCopy());
    EXPECT_EQ(diskPrompts(), QStringList{tableText(635)});
    EXPECT_TRUE(QFile::exists(destFile(QStringLiteral("A.TXT"))));

    // Ignore skips the file and lowers the byte total by its size.
    QFile::remove(destFile(QStringLiteral("A.TXT")));
    files.openFaults[QStringLiteral("A.TXT")] = {platform::DosError::FileNotFound, 1};
    ui.queueAnswer(ResultIgnore);
    EXPECT_TRUE(runCopy());
    EXPECT_FALSE(QFile::exists(destFile(QStringLiteral("A.TXT"))));
    EXPECT_TRUE(QFile::exists(destFile(QStringLiteral("B.TXT"))));
    EXPECT_EQ(session->counters().byteTotal, 50u);
}

// A source is opened at its name as spelled first; one there only in another case is still
// found, and its copy takes the spelling it has on disk, as with an exact name.
TEST_F(CopyEngineTest, ASourceInAnotherCaseIsFoundAndItsCopyKeepsItsSpelling) {
    struct File {
        const char* onDisk;
        const char* inScript;
    };
    // The third pair is spelled the same in both places and serves as the control. Each file holds
    // its own name on disk as its contents, so reading a copy back shows both that it has the
    // right spelling and that it came from the right source.
    const File files[] = {{"readme.txt", "README.TXT"}, {"Data.Bin", "DATA.BIN"}, {"EXACT.TXT", "EXACT.TXT"}};
    QByteArray script = "[FileCopy]\r\n";
    int number = 0;
    for (const File& file : files) {
        writeSetupFile(QString::fromLatin1(file.onDisk), file.onDisk);
        script += QByteArray::number(++number) + "=(9,[r]\\" + file.inScript + ",[t],,0,,)\r\n";
    }
    start(script);
    EXPECT_TRUE(runCopy());
    for (const File& file : files) {
        SCOPED_TRACE(file.onDisk);
        EXPECT_EQ(testsupport::readAll(destFile(QString::fromLatin1(file.onDisk))), QByteArray(file.onDisk));
    }
}

TEST_F(CopyEngineTest, AWriteThatFailsHalfWayKeepsTheOldFileAndLeavesNoTemporary) {
    writeSetupFile(QStringLiteral("BIG.BIN"), patterned(200 * 1024));
    writeSetupFile(QStringLiteral("NEXT.TXT"), "next");
    writeDestFile(QStringLiteral("BIG.BIN"), "the old version");
    start("[FileCopy]\r\n1=(204800,[r]\\BIG.BIN,[t],,1,,)\r\n2=(4,[r]\\NEXT.TXT,[t],,0,,)\r\n");
    // Half of the 200 KB file: the copy is well under way when the write fails, so a part-written
    // temporary exists and has to be removed.
    files.writeLimit = 100 * 1024;
    EXPECT_FALSE(runCopy());
    EXPECT_EQ(count(425), 1);
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("BIG.BIN"))), QByteArray("the old version"));
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(QLatin1Char(' ')).toStdString();
    // The failure ends the whole run and not just the one file, so the next entry is not reached.
    EXPECT_FALSE(QFile::exists(destFile(QStringLiteral("NEXT.TXT"))));
    EXPECT_EQ(ui.notes().value(0).section(QStringLiteral(", "), -1), QStringLiteral("failed"));
}

// A full disk, wherever the copy meets it, is told as the copy's write tells it (425), never as
// a "Write fault"; the file there stays as it was and no temporary is left.
TEST_F(CopyEngineTest, AFullDiskIsToldAsOneWhereverTheCopyMeetsIt) {
    using platform::DosError::DiskFull;
    // Each case breaks one step: the write itself, making the temporary, renaming it, or flushing
    // the batch. The flush case sets no error code, only that the sync fails, and is still
    // expected to end in the same message.
    const struct {
        const char* step;
        std::function<void(testsupport::FaultyFileService&)> fault;
    } cases[] = {
        {"a write", [](testsupport::FaultyFileService& f) { f.writeLimit = 1024, f.writeError = DiskFull; }},
        {"the temporary's creation", [](testsupport::FaultyFileService& f) { f.createFaults[QStringLiteral("BIG.BIN")] = DiskFull; }},
        {"the rename", [](testsupport::FaultyFileService& f) { f.renameError = DiskFull; }},
        {"the batch's flush", [](testsupport::FaultyFileService& f) { f.syncFails = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // All faults are put back before each round, so that only the one set by the case is
        // active. A write limit left over from the first case would stop the later ones before
        // they reach their own step.
        files.writeLimit = std::numeric_limits<std::int64_t>::max();
        files.writeError = platform::DosError::WriteFault;
        files.createFaults.clear();
        files.renameError = platform::DosError::None;
        files.syncFails = false;
        writeSetupFile(QStringLiteral("BIG.BIN"), patterned(8 * 1024));
        writeDestFile(QStringLiteral("BIG.BIN"), "the old version");
        start("[FileCopy]\r\n1=(8192,[r]\\BIG.BIN,[t],,1,,)\r\n");
        c.fault(files);
        // Messages of earlier rounds stay in the list. Counting from here lets the check demand
        // exactly one message per round, which also rules out a second one about the same failure.
        const qsizetype before = messageTexts().size();
        EXPECT_FALSE(runCopy());
        EXPECT_EQ(messageTexts().mid(before), QStringList{tableText(425)});
        EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("BIG.BIN"))), QByteArray("the old version"));
        EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(QLatin1Char(' ')).toStdString();
    }
}

// More than a batch holds: the disk takes one batch while the next is copied. A later entry
// for a file of the batch being flushed sees it in place; a batch that did not reach the disk
// is not installed, nor is anything copied after it.
TEST_F(CopyEngineTest, ABatchIsFlushedWhileTheNextIsCopied) {
    const int big = 33 * 1024 * 1024; // two of them fill a batch
    // The two large files differ in contents, so a mix-up between the batch being flushed and the
    // one being filled would show when they are read back.
    writeSetupFile(QStringLiteral("BIG1.BIN"), patterned(big));
    writeSetupFile(QStringLiteral("BIG2.BIN"), QByteArray(big, 'b'));
    QDir().mkpath(setupFile(QStringLiteral("SUB")));
    writeSetupFile(QStringLiteral("SUB/BIG1.BIN"), "second");
    writeSetupFile(QStringLiteral("NEXT.TXT"), "next");
    // Entry 3 aims at the same destination as entry 1, with mode 2. By then BIG1.BIN belongs to
    // the batch on its way to the disk, and it must still count as an existing file, or "second"
    // would replace it.
    const QByteArray script = "[FileCopy]\r\n1=(" + QByteArray::number(big) + ",[r]\\BIG1.BIN,[t],,1,,)\r\n2=(" +
                              QByteArray::number(big) + ",[r]\\BIG2.BIN,[t],,1,,)\r\n3=(6,[r]\\SUB\\BIG1.BIN,[t],,2,,)\r\n"
                              "4=(4,[r]\\NEXT.TXT,[t],,1,,)\r\n";
    start(script.constData());
    ASSERT_TRUE(runCopy()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("BIG1.BIN"))), patterned(big));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("BIG2.BIN"))), QByteArray(big, 'b'));
    EXPECT_TRUE(
        ui.notes().filter(QStringLiteral("SUB\\BIG1.BIN")).value(0).endsWith(QStringLiteral("kept existing")))
        << ui.notes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("NEXT.TXT"))), QByteArray("next"));
    EXPECT_TRUE(strayFiles().isEmpty());

    // Old contents are put back so that a file that was not installed can be told from one that
    // was. The second script leaves out the entry for SUB, which leaves just the two large files
    // and the one after them.
    for (const char* name : {"BIG1.BIN", "BIG2.BIN", "NEXT.TXT"})
        writeDestFile(QLatin1String(name), "the old version");
    const QByteArray withoutTheLaterEntry = "[FileCopy]\r\n1=(" + QByteArray::number(big) +
                                            ",[r]\\BIG1.BIN,[t],,1,,)\r\n2=(" + QByteArray::number(big) +
                                            ",[r]\\BIG2.BIN,[t],,1,,)\r\n3=(4,[r]\\NEXT.TXT,[t],,1,,)\r\n";
    start(withoutTheLaterEntry.constData());
    // One failed sync has to hold back all three files: the two in the failed batch, and NEXT.TXT,
    // which was due after them. The user is told once, not once per file.
    files.failingSync = 1;
    EXPECT_FALSE(runCopy());
    EXPECT_EQ(count(425), 1);
    for (const char* name : {"BIG1.BIN", "BIG2.BIN", "NEXT.TXT"})
        EXPECT_EQ(testsupport::readAll(destFile(QLatin1String(name))), QByteArray("the old version")) << name;
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(CopyEngineTest, CancelKeepsThePreviousFileAndTheOnesBefore) {
    writeSetupFile(QStringLiteral("FIRST.TXT"), "first");
    writeSetupFile(QStringLiteral("BIG.BIN"), patterned(64 * 1024));
    writeDestFile(QStringLiteral("BIG.BIN"), "previous");
    start("[FileCopy]\r\n1=(5,[r]\\FIRST.TXT,[t],,0,,)\r\n2=(65536,[r]\\BIG.BIN,[t],,1,,)\r\n");
    // The flag is cleared after 10240 bytes. FIRST.TXT has only 5, so the stop falls inside
    // BIG.BIN, with one file complete and one in progress. Since the user asked for the stop, no
    // message is expected.
    ui.onProgress = [&](std::uint32_t done, std::uint32_t) {
        if (done > 10 * 1024)
            environment.state.continueFlag.clear();
    };
    EXPECT_FALSE(runCopy());
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("FIRST.TXT"))), QByteArray("first"));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("BIG.BIN"))), QByteArray("previous"));
    EXPECT_TRUE(strayFiles().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(CopyEngineTest, DestinationFailures) {
    writeSetupFile(QStringLiteral("RO.TXT"), "new");
    writeDestFile(QStringLiteral("RO.TXT"), "read-only old");
    // Mode 1 overwrites without a question, but the read-only attribute still stands: the run
    // fails with "Access denied" and the old contents stay.
    ASSERT_TRUE(files.setAttributes(destFile(QStringLiteral("RO.TXT")), platform::DosAttribute::ReadOnly));
    writeSetupFile(QStringLiteral("LOG.TXT"), "more");
    start("[FileCopy]\r\n1=(3,[r]\\RO.TXT,[t],,1,,)\r\n2=(4,[r]\\LOG.TXT,[t],,5,,)\r\n");
    EXPECT_FALSE(runCopy());
    EXPECT_EQ(messageTexts().value(0),
              formatMessage(421, {QStringLiteral("C:\\PROG\\RO.TXT"), QStringLiteral("Access denied")}));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("RO.TXT"))), QByteArray("read-only old"));

    // Append to a missing file fails with 419; to an existing one it appends in place.
    start("[FileCopy]\r\n1=(4,[r]\\LOG.TXT,[t],,5,,)\r\n");
    EXPECT_FALSE(runCopy());
    EXPECT_EQ(messageTexts().last(),
              formatMessage(419, {QStringLiteral("C:\\PROG\\LOG.TXT"),
                                  QStringLiteral("File not found (or path invalid)")}));
    // Appending writes to the file in place, so the two texts end up joined. The note gives the 4
    // bytes that were added, not the 9 the file then has.
    writeDestFile(QStringLiteral("LOG.TXT"), "some ");
    EXPECT_TRUE(runCopy());
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("LOG.TXT"))), QByteArray("some more"));
    EXPECT_TRUE(ui.notes().last().endsWith(QStringLiteral(", 4 bytes, appended")));
}

// A link planted in the destination: an append never writes through one, a folder link another
// user made is not followed, and a copy replaces a link at its own name. The user's own folder
// link keeps working. (As root, as CI runs, the links can truly be another user's.)
TEST_F(CopyEngineTest, NoWriteThroughALinkSomeoneElsePlanted) {
    struct Case {
        const char* what;
        const char* entry;    // [FileCopy] 1=
        const char* linkName; // in C:\PROG, pointing at the outside folder or its file
        bool toFolder;
        bool foreign; // the link is another user's
        bool copied;
        QString message;         // the one error shown, if any
        const char* outsideFile; // what the outside folder holds afterwards, "" for nothing new
    };
    const QString outside = root.root() + QStringLiteral("/outside");
    // The append is refused even when the link is the user's own, since it would write into the
    // file behind it. A copy with mode 1 succeeds whoever owns the link, because it puts a new
    // file at that name. For folder links the owner decides: the user's own is followed, another
    // user's ends in message 423.
    const Case cases[] = {
        {"append onto a link of one's own", "(4,[r]\\NEW.TXT,[t],,5,,)", "NEW.TXT", false, false, false,
         formatMessage(419, {QStringLiteral("C:\\PROG\\NEW.TXT"), QStringLiteral("Access denied")}), ""},
        {"folder link of another user", "(4,[r]\\NEW.TXT,[t]\\SUB,,1,,)", "SUB", true, true, false,
         formatMessage(423, {QStringLiteral("C:\\PROG\\SUB")}), ""},
        {"folder link of one's own",
         "(4,[r]\\NEW.TXT,[t]\\SUB,,1,,)",
         "SUB",
         true,
         false,
         true,
         {},
         "NEW.TXT"},
        {"copy over a link of one's own", "(4,[r]\\NEW.TXT,[t],,1,,)", "NEW.TXT", false, false, true, {}, ""},
        {"copy over another user's link", "(4,[r]\\NEW.TXT,[t],,1,,)", "NEW.TXT", false, true, true, {}, ""},
    };
    writeSetupFile(QStringLiteral("NEW.TXT"), "new!");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are built afresh for each case. Otherwise a link or a copied file from the
        // case before could make the next one pass or fail for the wrong reason.
        QDir(outside).removeRecursively();
        QDir(destDir()).removeRecursively();
        QDir().mkpath(outside);
        QDir().mkpath(destDir());
        testsupport::writeAll(outside + QStringLiteral("/victim.txt"), "outside's own");
        const QString link = destFile(QLatin1String(c.linkName));
        ASSERT_TRUE(QFile::link(c.toFolder ? outside : outside + QStringLiteral("/victim.txt"), link));
        // Only root can give a link to another user: elsewhere those cases cannot be shown.
        if (c.foreign && ::lchown(QFile::encodeName(link).constData(), 4242, 4242) != 0)
            continue;
        const qsizetype shown = ui.messages().size();
        start("[FileCopy]\r\n1=" + QByteArray(c.entry) + "\r\n");
        EXPECT_EQ(runCopy(), c.copied);
        EXPECT_EQ(messageTexts().mid(shown), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(testsupport::readAll(outside + QStringLiteral("/victim.txt")), QByteArray("outside's own"));
        // The listing comes sorted by name, and NEW.TXT sorts before victim.txt, so the extra file
        // is put in front. Comparing the whole list also catches a file that should not be there
        // at all.
        QStringList expected{QStringLiteral("victim.txt")};
        if (*c.outsideFile)
            expected.prepend(QLatin1String(c.outsideFile));
        EXPECT_EQ(QDir(outside).entryList(QDir::Files), expected);
        // A copy over a link replaces the link itself.
        if (c.copied && !c.toFolder) {
            EXPECT_FALSE(QFileInfo(link).isSymLink());
            EXPECT_EQ(testsupport::readAll(link), QByteArray("new!"));
        }
    }
}

// Each file's folder is checked once while it stays unchanged: a folder that another user
// replaced by a link between two files of the list is seen at the next file, and nothing goes
// through the link, even one to the very folder that was moved away (the same folder, as seen
// through the link). (As root, as CI runs, the link can truly be another user's.)
TEST_F(CopyEngineTest, AFolderReplacedByALinkBetweenTwoFilesIsNotWrittenThrough) {
    const struct {
        const char* what;
        const char* linkTo;       // below the drive root's folder
        QStringList entriesThere; // what the link's folder holds after the run
    } cases[] = {
        {"a link to another folder", "outside", {}},
        {"a link to the folder moved away", "c/PROG/SUB.moved", {QStringLiteral("A.TXT")}},
    };
    writeSetupFile(QStringLiteral("A.TXT"), "alpha");
    writeSetupFile(QStringLiteral("B.TXT"), "beta");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = root.root() + QLatin1Char('/') + QLatin1String(c.linkTo);
        const QString folder = destFile(QStringLiteral("SUB"));
        // Removes the link the previous round planted, not the folder it points to. It has to go
        // before SUB.moved and outside are cleared, so that the next run can make SUB as a real
        // folder again.
        QFile::remove(folder);
        QDir(destFile(QStringLiteral("SUB.moved"))).removeRecursively();
        QDir(root.root() + QStringLiteral("/outside")).removeRecursively();
        QDir().mkpath(root.root() + QStringLiteral("/outside"));
        bool planted = false;
        // Serves as the moment between the two files. It acts once, while A.TXT is being handled:
        // SUB is moved aside and a link takes its name before B.TXT is due. A failed ASSERT leaves
        // only this lambda, and planted then stays false.
        files.onRenameOnTermination = [&](const QString& renamed) {
            if (planted || QFileInfo(renamed).fileName() != QLatin1String("A.TXT"))
                return;
            ASSERT_TRUE(QDir(destDir()).rename(QStringLiteral("SUB"), QStringLiteral("SUB.moved")));
            ASSERT_TRUE(QFile::link(target, folder));
            // True only when the link really belongs to another user. A link of one's own is
            // followed, so without that change of owner the run would test something else.
            planted = ::lchown(QFile::encodeName(folder).constData(), 4242, 4242) == 0;
        };
        start("[FileCopy]\r\n1=(5,[r]\\A.TXT,[t]\\SUB,,1,,)\r\n2=(4,[r]\\B.TXT,[t]\\SUB,,1,,)\r\n");
        const int refusedBefore = count(423);
        const qsizetype shownBefore = messageTexts().size();
        // The result is kept and judged only after the check for planted, because a run without
        // root may end either way.
        const bool copied = runCopy();
        if (!planted)
            GTEST_SKIP() << "only root can give a link to another user";
        EXPECT_FALSE(copied);
        EXPECT_EQ(count(423), refusedBefore + 1);
        EXPECT_TRUE(
            messageTexts().mid(shownBefore).contains(formatMessage(423, {QStringLiteral("C:\\PROG\\SUB")})));
        // Hidden entries are listed too, so a temporary made through the link would be noticed as
        // well as the finished file.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.entriesThere);
    }
}

TEST_F(CopyEngineTest, CorruptOrTruncatedSzddIsReportedWithItsLzText) {
    const QByteArray packed = fixture("README.TXT_");
    writeDestFile(QStringLiteral("README.TXT"), "old");
    // The table's text, then what the expander found wrong, then the file.
    const struct {
        // Three kinds of damage: data cut off 5 bytes before its end, a header that states 9999
        // bytes for 80 bytes of text, and a file that ends at byte 9 of the 14-byte header. For
        // the first, only the start of the sentence is compared.
        QByteArray bytes;
        QString damage;
    } cases[] = {
        {packed.left(packed.size() - 5), QStringLiteral("Its compressed data expands to ")},
        {testsupport::szddLiterals(Readme, 0, 9999),
         QStringLiteral("Its compressed data expands to %1 bytes, not "
                        "the 9999 bytes its header states.")
             .arg(Readme.size())},
        {packed.left(9),
         QStringLiteral("Its compressed header is cut short: the file ends after 9 bytes, inside "
                        "the 14-byte header.")},
    };
    for (const auto& bad : cases) {
        writeSetupFile(QStringLiteral("README.TXT_"), bad.bytes);
        start("[FileCopy]\r\n1=(90,[r]\\README.TXT_,[t],,1,,)\r\n");
        EXPECT_FALSE(runCopy()) << ui.notes().join(QLatin1Char('|')).toStdString();
        // Asking for a position with value() gives an empty string if no message was shown, so the
        // checks below fail with a report instead of stopping the program.
        const QString message = messageTexts().value(messageTexts().size() - 1);
        EXPECT_TRUE(message.startsWith(tableText(803) + QStringLiteral("\n\n\r") + bad.damage))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral(".\n\n\rC:\\SETUP\\README.TXT_")))
            << message.toStdString();
        EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("README.TXT"))), QByteArray("old"));
        EXPECT_TRUE(strayFiles().isEmpty());
    }
}

TEST_F(CopyEngineTest, AnEmptyFileCompressedByMscompressExpandsToAnEmptyFile) {
    // The tool pads an empty file's data with one literal past the header's length of 0.
    writeSetupFile(QStringLiteral("EMPTY.TXT_"), fixture("EMPTY.TXT_"));
    start("[FileCopy]\r\n1=(0,[r]\\EMPTY.TXT_,[t],Empty,0,,)\r\n");
    ASSERT_TRUE(runCopy()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Existence is checked apart from the contents, because for an empty file the contents alone
    // would say little about whether it was installed.
    EXPECT_TRUE(QFileInfo::exists(destFile(QStringLiteral("EMPTY.TXT"))));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("EMPTY.TXT"))), QByteArray());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CopyEngineTest, AttributesByTheFirstThreeLettersAndProgramsExecutable) {
    for (const char* name : {"RH.TXT", "LATE.TXT", "KEEP.TXT"})
        writeSetupFile(QLatin1String(name), name);
    writeSetupFile(QStringLiteral("TOOL.SH"), "#!/bin/sh\necho tool\n");
    // The literal is split after \x7F because a hex escape takes in every hex digit that follows,
    // and the E of ELF is one. The length is given so that exactly these 7 bytes are stored.
    writeSetupFile(QStringLiteral("ELF.BIN"), QByteArray("\x7F"
                                                         "ELF\x02\x01\x01",
                                                         7));
    writeDestFile(QStringLiteral("KEEP.TXT"), "kept");
    // Small letters count as well, as "rh" shows. In "xyzH" the H is the fourth letter and the
    // first three name no attribute, so LATE.TXT must end up with none.
    start("[FileCopy]\r\n1=(1,[r]\\RH.TXT,[t],,0,,rh)\r\n2=(1,[r]\\LATE.TXT,[t],,0,,xyzH)\r\n"
          "3=(1,[r]\\TOOL.SH,[t],,0,,)\r\n4=(1,[r]\\ELF.BIN,[t],,0,,)\r\n5=(1,[r]\\KEEP.TXT,[t],,2,,R)\r\n");
    ASSERT_TRUE(runCopy());
    const unsigned rh = *files.attributes(destFile(QStringLiteral("RH.TXT")));
    EXPECT_TRUE(rh & platform::DosAttribute::ReadOnly);
    // Read-only has to show in the host's permissions too: no write bit for the owner, the group
    // or others.
    EXPECT_EQ(*files.permissions(destFile(QStringLiteral("RH.TXT"))) & 0222, 0u);
    EXPECT_EQ(*files.attributes(destFile(QStringLiteral("LATE.TXT"))), 0u);
    // Neither entry asks for this. The files are told by how they begin, "#!" for the script and
    // the ELF mark for the binary, and get the owner's execute bit; the plain text file is checked
    // below to have none.
    for (const char* program : {"TOOL.SH", "ELF.BIN"})
        EXPECT_NE(*files.permissions(destFile(QLatin1String(program))) & 0100, 0u) << program;
    EXPECT_EQ(*files.permissions(destFile(QStringLiteral("RH.TXT"))) & 0111, 0u);
    // Mode 2 keeps the existing file, which still gets the attributes.
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("KEEP.TXT"))), QByteArray("kept"));
    EXPECT_TRUE(*files.attributes(destFile(QStringLiteral("KEEP.TXT"))) & platform::DosAttribute::ReadOnly);
    EXPECT_TRUE(ui.notes().last().endsWith(QStringLiteral("kept existing")));
}

// The destination's name is looked at once a file, and what was seen answers the file's checks:
// a file the list copied before (waiting in the batch until this one looks) is there, a file
// replaced keeps its own permission bits, and a source's execute bits carry over.
TEST_F(CopyEngineTest, WhatIsSeenAtTheDestinationAnswersTheFilesChecks) {
    writeSetupFile(QStringLiteral("A.TXT"), "first");
    QDir().mkpath(setupFile(QStringLiteral("SUB")));
    writeSetupFile(QStringLiteral("SUB/A.TXT"), "second");
    writeSetupFile(QStringLiteral("OLD.TXT"), "new old");
    writeDestFile(QStringLiteral("OLD.TXT"), "old");
    // These bits are 0640. The check below asks for exactly that value, so a replacement that
    // simply took default permissions, such as 0644, would fail.
    ASSERT_TRUE(QFile::setPermissions(destFile(QStringLiteral("OLD.TXT")), QFileDevice::ReadOwner |
                                                                               QFileDevice::WriteOwner |
                                                                               QFileDevice::ReadGroup));
    // The contents do not look like a program, so the execute bit on the copy can come only from
    // the bit set on the source.
    writeSetupFile(QStringLiteral("RUN.COM"), "no header of a program");
    ASSERT_TRUE(QFile::setPermissions(setupFile(QStringLiteral("RUN.COM")), QFileDevice::ReadOwner |
                                                                                QFileDevice::WriteOwner |
                                                                                QFileDevice::ExeOwner));
    start("[FileCopy]\r\n1=(5,[r]\\A.TXT,[t],,1,,)\r\n2=(6,[r]\\SUB\\A.TXT,[t],,2,,)\r\n"
          "3=(7,[r]\\OLD.TXT,[t],,1,,)\r\n4=(22,[r]\\RUN.COM,[t],,1,,)\r\n");
    ASSERT_TRUE(runCopy()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("A.TXT"))), QByteArray("first"));
    EXPECT_TRUE(
        ui.notes().filter(QStringLiteral("SUB\\A.TXT")).value(0).endsWith(QStringLiteral("kept existing")))
        << ui.notes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("OLD.TXT"))), QByteArray("new old"));
    EXPECT_EQ(files.permissions(destFile(QStringLiteral("OLD.TXT"))), 0640u);
    EXPECT_NE(*files.permissions(destFile(QStringLiteral("RUN.COM"))) & 0100, 0u);
    EXPECT_TRUE(strayFiles().isEmpty());
}

TEST_F(CopyEngineTest, DebugModeReadsEverythingAndTouchesNothing) {
    writeSetupFile(QStringLiteral("A.TXT"), "aaa");
    writeDestFile(QStringLiteral("B.TXT"), "old");
    writeSetupFile(QStringLiteral("B.TXT"), "new b");
    // Each entry would leave a trace in a real run: the first makes a folder and a read-only file,
    // and the second replaces an old file and hides it. The checks below look for each of these.
    start("[Basic]\r\nShowHelp=0\r\nDebugMode=1\r\n[FileCopy]\r\n1=(3,[r]\\A.TXT,[t]\\SUB,,0,,R)\r\n2=(5,[r]"
          "\\B.TXT,[t],,1,,H)\r\n");
    ASSERT_TRUE(environment.debugMode);
    ASSERT_TRUE(runCopy());
    EXPECT_FALSE(QFileInfo::exists(destDir() + QStringLiteral("/SUB")));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("B.TXT"))), QByteArray("old"));
    EXPECT_EQ(*files.attributes(destFile(QStringLiteral("B.TXT"))), 0u);
    // The 3 and 5 bytes of the two sources are counted although nothing is written, so the
    // progress shown matches that of a real copy.
    EXPECT_EQ(session->counters().bytesCopied, 8u);
    EXPECT_TRUE(strayFiles().isEmpty());
}

TEST_F(CopyEngineTest, ModeOneOverwritesWithoutQuestionOrInUseCheck) {
    writeSetupFile(QStringLiteral("A.TXT"), "new");
    writeDestFile(QStringLiteral("A.TXT"), "old");
    // The file is marked as in use, so a run that asked would get a busy answer. No questions at
    // all shows that mode 1 skips the check, rather than asking and ignoring the answer.
    inUse.busyFor[destFile(QStringLiteral("A.TXT"))] = 1000;
    start("[FileCopy]\r\n1=(3,[r]\\A.TXT,[t],,1,,)\r\n");
    ASSERT_TRUE(runCopy());
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("A.TXT"))), QByteArray("new"));
    EXPECT_EQ(inUse.questions, 0);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(CopyEngineTest, UnattendedAMissingDiskEndsTheRunNamingItsLabel) {
    writeSetupFile(QStringLiteral("ONE.TXT"), "one");
    // TWO.TXT is never written to the setup folder, which stands for the missing disk. ONE.TXT
    // comes first to show that files installed before the failure stay.
    start("[FileCopy]\r\n1=(3,[r]\\ONE.TXT,[t],,0,Disk 1,)\r\n2=(3,[r]\\TWO.TXT,[t],,0,Disk 2,)\r\n");
    environment.unattended = true;
    // Built anew after unattended is set, this time without a recorder, which is an optional
    // argument.
    engine = std::make_unique<CopyEngine>(environment, session->conventions(), session->counters(),
                                          session->directories(), session->pump(), ui,
                                          CopyServices{drives, files, lz, versions, inUse});
    EXPECT_FALSE(runCopy());
    EXPECT_TRUE(diskPrompts().isEmpty());
    ASSERT_EQ(ui.messages().size(), 1);
    // With nobody there to answer, the one message is settled as Abort. The label appears in the
    // notes, so the log tells which disk was wanted.
    EXPECT_EQ(ui.messages()[0].result, ResultAbort);
    EXPECT_TRUE(ui.notes().join(QLatin1Char('\n')).contains(QStringLiteral("Disk \"Disk 2\" is missing")));
    EXPECT_TRUE(QFile::exists(destFile(QStringLiteral("ONE.TXT"))));
}

// Stands in for the picture window and writes down what the engine asks of it. Calls whose order
// matters go into events as text, while palette calls are only counted.
class RecordingPictures : public PictureWindow {
public:
    void create() override { events.append(QStringLiteral("create")); }
    void destroy() override { events.append(QStringLiteral("destroy")); }
    void showPicture(int number) override { events.append(QString::number(number)); }
    void realizePalette() override { ++palettes; }
    QStringList events;
    int palettes = 0;
};

TEST_F(CopyEngineTest, PicturesFollowTheBytes) {
    // Two files of 3000 bytes make a total of 6000, so each of the three pictures has a share of
    // 2000. As 3000 is no multiple of 1024, the second file's blocks start at uneven positions,
    // which brings the repeated request for picture 2.
    writeSetupFile(QStringLiteral("A.BIN"), patterned(3000));
    writeSetupFile(QStringLiteral("B.BIN"), patterned(3000));
    for (const char* name : {"1.bmp", "2.bmp", "3.bmp"})
        writeSetupFile(QLatin1String(name), "BM");
    start(
        "[FileCopy]\r\nTotalPictures=3\r\n1=(3000,[r]\\A.BIN,[t],,0,,)\r\n2=(3000,[r]\\B.BIN,[t],,0,,)\r\n");
    ASSERT_EQ(environment.pictureCount(), 3);
    RecordingPictures pictures;
    engine->setPictureWindow(pictures);
    ASSERT_TRUE(runCopy());
    // Shares of 2000 bytes; blocks start at 0, 1024, 2048, then (after a short block) 3000, 4024,
    // 5048: picture 2 is asked for again at 3000, still within its first 1024 bytes.
    EXPECT_EQ(pictures.events,
              (QStringList{QStringLiteral("create"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("destroy")}));
    // One palette call for each of the four requests, the repeated one for picture 2 included.
    EXPECT_EQ(pictures.palettes, 4);
}

TEST(PictureSchedule, SharesAndTheirEdges) {
    // A picture is due only within the first 1024 bytes of its share. With 10000 bytes and 4
    // pictures a share is 2500: 2500 and 3523 both give picture 2, the latter at offset 1023,
    // while 1024 is just past the window of picture 1. At 10000 the sum would give a fifth
    // picture, so there is none. A total of 3 for 4 pictures leaves shares of zero whole bytes,
    // and a count of 0 has no shares; both must get by without a division by zero. The last case
    // goes beyond what a signed 32-bit number holds.
    const struct {
        std::uint32_t copied;
        std::uint32_t total;
        int count;
        // Empty means that no new picture is asked for at this point, so the one on show stays.
        std::optional<int> picture;
    } cases[] = {
        {0, 10000, 4, 1},
        {1023, 10000, 4, 1},
        {1024, 10000, 4, std::nullopt},
        {2500, 10000, 4, 2},
        {3523, 10000, 4, 2},
        {10000, 10000, 4, std::nullopt},
        {0, 3, 4, 1},
        {1024, 3, 4, std::nullopt},
        {0, 100, 0, std::nullopt},
        {2000000000u, 4000000000u, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scheduledPicture(c.copied, c.total, c.count), c.picture) << c.copied << "/" << c.total;
}

} // namespace
