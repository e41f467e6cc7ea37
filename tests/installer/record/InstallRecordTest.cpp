// SPDX-License-Identifier: GPL-3.0-or-later
// The installation record's lines, taking an INI key back out, and the uninstall over a record.
#include "installer/record/InstallRecord.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/record/InstallRecordWriter.h"
#include "installer/record/RecordDisposal.h"
#include "installer/record/UninstallCommand.h"
#include "installer/record/Uninstaller.h"
#include "installer/script/InstallState.h"
#include "platform/DriveMap.h"
#include "platform/ProfileFile.h"
#include "installer/core/StringTable.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingProgramStarter.h"
#include "support/TempDriveRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

namespace installer {
namespace {

// The size and the digest belong to no real file. The digest is 64 characters long because
// parseRecord() refuses a shorter one.
RecordEntry fileEntry(const QString& path, bool replaced) {
    RecordEntry e;
    e.kind = RecordEntry::Kind::File;
    e.path = path;
    e.size = 12;
    e.sha256 = QByteArray(64, 'a');
    e.replaced = replaced;
    return e;
}

// The value holds a tab, the character that separates fields, so each entry made here also tests
// the escaping. previous has a place in the line only with Before::Value.
RecordEntry keyEntry(RecordEntry::Kind kind, RecordEntry::Before before, const QString& previous) {
    RecordEntry e;
    e.kind = kind;
    e.path = QStringLiteral("C:\\WINDOWS\\REG.DAT");
    e.key = QStringLiteral("HKEY_CLASSES_ROOT\\.klv");
    e.value = QStringLiteral("Kalvora\tLog");
    e.before = before;
    e.previous = previous;
    return e;
}

// Puts a tab into the section and a "%" into the value, so both the separator and the escape
// character itself go through the writer.
RecordEntry iniEntry(RecordEntry::Before before, const QString& previous) {
    RecordEntry e = keyEntry(RecordEntry::Kind::Ini, before, previous);
    e.path = QStringLiteral("C:\\WINDOWS\\WIN.INI");
    e.section = QStringLiteral("Sec\ttion");
    e.key = QStringLiteral("Key");
    e.value = QStringLiteral("100%");
    return e;
}

// A round trip through recordText() and parseRecord(), with each kind of entry and the awkward
// characters a path or value may hold.
TEST(InstallRecord, EveryPathAndValueComesBackAsWritten) {
    RecordEntry dir;
    dir.kind = RecordEntry::Kind::Directory;
    // The text "%09" is part of this name. The writer must escape the "%" itself, as %2509, or
    // reading would turn it into a tab.
    dir.path = QStringLiteral("C:\\A B\\%09 not a tab");
    RecordEntry reg;
    reg.kind = RecordEntry::Kind::Registration;
    reg.path = QStringLiteral("C:\\PROG\\X.REG");
    // A line feed is legal in a Linux file name; unescaped it would end the line in the middle of
    // the path.
    RecordEntry menu = fileEntry(QStringLiteral("/home/u/.local/share/applications/a\nb.desktop"), false);
    menu.kind = RecordEntry::Kind::Menu;
    RecordEntry temp;
    temp.kind = RecordEntry::Kind::Temporary;
    temp.path = QStringLiteral("C:\\PROG\\A.TXT");
    // A name without its folder: the temporary copy lies beside the file in path.
    temp.temporary = QStringLiteral(".A.TXT.x5gNrT");
    RecordEntry association =
        fileEntry(QStringLiteral("/home/u/.local/share/mime/packages/ostrel-x.xml"), true);
    association.kind = RecordEntry::Kind::Association;
    // The first two INI entries differ in the earlier value, one empty and one not. An empty
    // earlier value is still a value that was there, and must not come back as NoKey.
    const QList<RecordEntry> entries{
        dir,
        fileEntry(QStringLiteral("C:\\PROG\\TAB\tNAME\r\n.TXT"), false),
        fileEntry(QStringLiteral("C:\\PROG\\\u00e9t\u00e9.TXT"), true),
        menu,
        iniEntry(RecordEntry::Before::Value, QString()),
        iniEntry(RecordEntry::Before::Value, QStringLiteral("old\tvalue")),
        iniEntry(RecordEntry::Before::NoKey, {}),
        iniEntry(RecordEntry::Before::NoFile, {}),
        iniEntry(RecordEntry::Before::SectionOnly, {}),
        reg,
        temp,
        keyEntry(RecordEntry::Kind::RegistryKey, RecordEntry::Before::Value, QStringLiteral("Old = viewer")),
        keyEntry(RecordEntry::Kind::RegistryKey, RecordEntry::Before::NoFile, {}),
        association,
        keyEntry(RecordEntry::Kind::DefaultApplication, RecordEntry::Before::NoKey, {}),
        keyEntry(RecordEntry::Kind::DefaultApplication, RecordEntry::Before::Value,
                 QStringLiteral("a.desktop;")),
    };
    const QByteArray text = recordText(entries);
    // One line per entry and the first line: nothing a path holds starts a line or a field.
    EXPECT_EQ(text.count('\n'), entries.size() + 1);
    // The error is checked before the entries, so a refused line shows its reason and not just two
    // unequal lists.
    const ParsedRecord parsed = parseRecord(text);
    EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.entries, entries);
}

// The bytes of each kind of line: UTF-8, escapes among and right after other letters, a lone
// surrogate as the UTF-8 encoder writes it, a field longer than any buffer, the largest size.
TEST(InstallRecord, EachLineIsWrittenByteForByte) {
    // The digest is one letter repeated, so the expected lines can be written out in full. A round
    // trip alone would not notice a change made alike in writer and reader, which would make
    // existing records unreadable.
    const QByteArray sha(64, 'b');
    RecordEntry dir;
    dir.kind = RecordEntry::Kind::Directory;
    dir.path = QStringLiteral("C:\\A B\\%09 not a tab");
    // An escape stands before, between and after letters of two and three bytes. The letters stay
    // as UTF-8, while "%", tab, CR and LF become %25, %09, %0D and %0A.
    RecordEntry mixed = dir;
    mixed.path = QStringLiteral("C:\\\u00e9%\t\u00e9\r\n\u4e2d%");
    // Half of a surrogate pair has no UTF-8 form and is written as "?". Such a path does not come
    // back as it was, so it is tested here and not in the round trip.
    RecordEntry surrogate = dir;
    surrogate.path = QStringLiteral("C:\\X") + QChar(0xD800) + QStringLiteral("%Y");
    // The two escapes come right after 700 plain letters, so the end of a long field is checked as
    // well as its length.
    RecordEntry longPath = dir;
    longPath.path = QStringLiteral("C:\\") + QString(700, u'A') + QStringLiteral("%\t");
    RecordEntry file = fileEntry(QStringLiteral("C:\\PROG\\A.TXT"), false);
    file.sha256 = sha;
    RecordEntry largest = fileEntry(QStringLiteral("C:\\PROG\\B.TXT"), true);
    largest.sha256 = sha;
    // The largest 64-bit size, 18446744073709551615, has 20 digits and does not fit a signed
    // number.
    largest.size = std::numeric_limits<std::uint64_t>::max();
    RecordEntry empty = fileEntry(QStringLiteral("C:\\PROG\\E.TXT"), true);
    empty.sha256 = sha;
    empty.size = 0;
    RecordEntry temp;
    temp.kind = RecordEntry::Kind::Temporary;
    temp.path = QStringLiteral("C:\\PROG\\A.TXT");
    temp.temporary = QStringLiteral(".A.TXT.x5gNrT");
    RecordEntry reg;
    reg.kind = RecordEntry::Kind::Registration;
    reg.path = QStringLiteral("C:\\PROG\\X.REG");
    // The number of fields depends on the entry: with "value" the earlier value follows as one
    // more field, even when it is empty, as the tab before the line feed shows. With "section",
    // "nokey" or "nofile" the line ends there.
    const struct {
        RecordEntry entry;
        QByteArray line;
    } cases[] = {
        {dir, "dir\tC:\\A B\\%2509 not a tab\n"},
        {mixed, "dir\tC:\\\xc3\xa9%25%09\xc3\xa9%0D%0A\xe4\xb8\xad%25\n"},
        {surrogate, "dir\tC:\\X?%25Y\n"},
        {longPath, "dir\tC:\\" + QByteArray(700, 'A') + "%25%09\n"},
        {file, "file\tC:\\PROG\\A.TXT\t12\t" + sha + "\tnew\n"},
        {largest, "file\tC:\\PROG\\B.TXT\t18446744073709551615\t" + sha + "\treplaced\n"},
        {empty, "file\tC:\\PROG\\E.TXT\t0\t" + sha + "\treplaced\n"},
        {temp, "temp\tC:\\PROG\\A.TXT\t.A.TXT.x5gNrT\n"},
        {reg, "reg\tC:\\PROG\\X.REG\n"},
        {iniEntry(RecordEntry::Before::Value, QStringLiteral("old\tvalue")),
         "ini\tC:\\WINDOWS\\WIN.INI\tSec%09tion\tKey\t100%25\tvalue\told%09value\n"},
        {iniEntry(RecordEntry::Before::SectionOnly, {}),
         "ini\tC:\\WINDOWS\\WIN.INI\tSec%09tion\tKey\t100%25\tsection\n"},
        {keyEntry(RecordEntry::Kind::RegistryKey, RecordEntry::Before::NoFile, {}),
         "regkey\tC:\\WINDOWS\\REG.DAT\tHKEY_CLASSES_ROOT\\.klv\tKalvora%09Log\tnofile\n"},
        {keyEntry(RecordEntry::Kind::DefaultApplication, RecordEntry::Before::Value, QString()),
         "default\tC:\\WINDOWS\\REG.DAT\tHKEY_CLASSES_ROOT\\.klv\tKalvora%09Log\tvalue\t\n"},
        {keyEntry(RecordEntry::Kind::DefaultApplication, RecordEntry::Before::NoKey, {}),
         "default\tC:\\WINDOWS\\REG.DAT\tHKEY_CLASSES_ROOT\\.klv\tKalvora%09Log\tnokey\n"},
    };
    // Collects the first line and the lines of the cases, to be compared with recordText() at the
    // end.
    QByteArray all = "install-record\t1\n";
    QList<RecordEntry> entries;
    for (const auto& c : cases) {
        // Text already in the buffer shows that appendRecordLine() adds to it and leaves what is
        // there alone.
        QByteArray line = "before ";
        appendRecordLine(line, c.entry);
        EXPECT_EQ(line, "before " + c.line);
        all += c.line;
        entries << c.entry;
    }
    // The whole record must be the first line and then the single lines, with nothing between
    // them. That lets a writer append one line at a time and still leave a record parseRecord()
    // reads.
    EXPECT_EQ(recordText(entries), all);
}

TEST(InstallRecord, TheDigestIsTheFilesSha256) {
    // Known vectors, and a file that spans more than one read block.
    const testsupport::TempDriveRoot root;
    // Three times 1 MiB and 17 bytes, 3145745 in all, so the last read is a short one.
    QByteArray large(3 * (1 << 20) + 17, Qt::Uninitialized);
    // The array starts uninitialized, so each byte has to be set before it is written and hashed.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 131) >> 3);
    // The first two digests are fixed values, independent of the code under test. The large one is
    // computed by Qt over the bytes in memory, while digestOf() reads them from the file.
    const struct {
        QByteArray bytes;
        QByteArray sha256;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {large, QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex()},
    };
    for (const auto& c : cases) {
        const QString path = root.driveC() + QStringLiteral("/F.BIN");
        testsupport::writeAll(path, c.bytes);
        const std::optional<FileDigest> digest = digestOf(path);
        // The digest is dereferenced below, so the test must stop here when there is none.
        ASSERT_TRUE(digest) << c.bytes.size();
        EXPECT_EQ(digest->size, std::uint64_t(c.bytes.size()));
        EXPECT_EQ(digest->sha256, c.sha256) << c.bytes.size();
    }
    // A file that cannot be found gives no digest, not the digest of an empty file.
    EXPECT_FALSE(digestOf(root.driveC() + QStringLiteral("/MISSING.BIN")));
}

TEST(InstallRecord, ALineItCannotReadIsRefusedWithItsNumber) {
    const QByteArray header = "install-record\t1\n";
    const QByteArray sha(64, 'b');
    // The kind is not counted as a field: "file", a path, a size and a digest are 3 fields of the
    // 4 it takes. "%41" would be the letter A, but it is refused, as it is not one of the escapes.
    // An INI line ending in "value" lacks its sixth field, whereas "section" in that place would
    // be complete with five.
    const struct {
        QByteArray text;
        const char* error;
    } cases[] = {
        {"install-record\t2\n", "line 1: this is no installation record"},
        {"file\tC:\\A\n", "line 1: this is no installation record"},
        {header + "dir\tC:\\A\nerase\tC:\\\n", "line 3: unknown kind \"erase\""},
        {header + "file\tC:\\A\t12\t" + sha + "\n", "line 2: \"file\" takes 4 fields, not 3"},
        {header + "file\tC:\\A\tx\t" + sha + "\tnew\n", "line 2: a size, a SHA-256"},
        {header + "file\tC:\\A\t1\tabc\tnew\n", "line 2: a size, a SHA-256"},
        {header + "file\tC:\\A\t1\t" + sha + "\tmaybe\n", "line 2: a size, a SHA-256"},
        {header + "dir\tC:\\%41\n", "line 2: a \"%\" that is none of"},
        {header + "ini\tC:\\A.INI\ts\tk\tv\tvalue\n", "line 2: \"ini\" takes 6 fields, not 5"},
        {header + "ini\tC:\\A.INI\ts\tk\tv\twhatever\n",
         "line 2: \"value\", \"section\", \"nokey\" or \"nofile\""},
        {header + "regkey\tC:\\R.DAT\tk\tv\tvalue\n", "line 2: \"regkey\" takes 5 fields, not 4"},
        {header + "default\t/m.list\tk\n", "line 2: \"default\" takes 4 fields, not 2"},
        {header + "assoc\t/p.xml\t1\t" + sha + "\n", "line 2: \"assoc\" takes 4 fields, not 3"},
    };
    for (const auto& c : cases) {
        const ParsedRecord parsed = parseRecord(c.text);
        // The table holds just the start of each message, so the wording after it may change.
        EXPECT_TRUE(parsed.error.startsWith(QLatin1String(c.error)))
            << c.text.toStdString() << " -> " << parsed.error.toStdString();
    }
}

// Lines are appended, so a killed writer can leave at most an unended line at the end. That is
// dropped without an error, since refusing it would make the whole lines before it useless too.
TEST(InstallRecord, WhatAKilledWriterLeftUnendedIsNoEntry) {
    const QByteArray header = "install-record\t1\n";
    const QByteArray dir = "dir\tC:\\PROG\n";
    // The last case looks complete: "dir" takes one field and has one. Without its line feed,
    // though, the path may be cut short, here perhaps C:\PROG\DATA to C:\PROG\DA, so it must not
    // count. A first line cut short gives an empty record, not an unknown one.
    const struct {
        QByteArray text;
        qsizetype entries;
    } cases[] = {
        {"", 0},
        {"install-rec", 0},
        {header, 0},
        {header + dir, 1},
        {header + dir + "file\tC:\\PROG\\A.TXT\t12", 1},
        {header + dir + "dir\tC:\\PROG\\DA", 1},
    };
    for (const auto& c : cases) {
        const ParsedRecord parsed = parseRecord(c.text);
        EXPECT_TRUE(parsed.error.isEmpty()) << c.text.toStdString() << " -> " << parsed.error.toStdString();
        EXPECT_EQ(parsed.entries.size(), c.entries) << c.text.toStdString();
    }
}

// A record that cannot be written (here a file size limit, as a full disk) stops the
// installation: the continue flag is cleared at each failed write, and 425 is said once.
TEST(InstallRecordWriter, AWriteThatFailsStopsTheInstallation) {
    // The first entry is written without a limit, so the failure comes from appending and not from
    // creating the file.
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    InstallState state;
    state.destinationDirectory = QStringLiteral("C:\\PROG");
    // The flag must be set beforehand, or its being cleared would show nothing.
    state.continueFlag.set();
    SilentInstallerUi ui;
    // The record lies in the destination, so that folder has to exist before directoriesMade().
    QDir().mkpath(root.driveC() + QStringLiteral("/PROG"));
    InstallRecordWriter writer(drives, state, DefaultRecordName, ui);
    writer.directoryCreated(QStringLiteral("C:\\PROG"));
    writer.directoriesMade();
    EXPECT_FALSE(writer.failedToWrite());
    {
        // Leaves room for 10 more bytes. The line for A.TXT needs 33: 4 for "temp", 13 for the
        // path, 13 for the temporary name, two tabs and the line feed.
        const testsupport::FileSizeLimit full(testsupport::readAll(writer.recordPath()).size() + 10);
        ASSERT_TRUE(full.active());
        writer.temporaryStarting(QStringLiteral("C:\\PROG\\A.TXT"), root.driveC() + QStringLiteral("/PROG/.A.TXT.abc123"));
        EXPECT_TRUE(writer.failedToWrite());
        EXPECT_FALSE(state.continueFlag.isSet());
        // Set again by hand to show that the second failed write clears it too, not just the
        // first.
        state.continueFlag.set();
        writer.temporaryStarting(QStringLiteral("C:\\PROG\\B.TXT"), root.driveC() + QStringLiteral("/PROG/.B.TXT.abc123"));
        EXPECT_FALSE(state.continueFlag.isSet());
    }
    // Two writes failed, but there is one message. ASSERT is used because the message is indexed
    // next.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, tableText(425));
    EXPECT_TRUE(ui.messages()[0].errorBox);
    // The reason comes after the colon and depends on the system, so the note is compared up to
    // there.
    EXPECT_TRUE(ui.notes().value(0).startsWith(QStringLiteral("The installation record ") + writer.recordPath() +
                                               QStringLiteral(" cannot be written: ")))
        << ui.notes().join(u'|').toStdString();
}

// The record grows a line at a time, each before the step it names, in the same file: never
// rewritten whole, and continued from where a killed writer stopped.
TEST(InstallRecordWriter, EachEntryIsAppendedBeforeItsStep) {
    // Follows one record through a whole run and then through a second one after a break, reading
    // the file from disk between the steps.
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    InstallState state;
    state.destinationDirectory = QStringLiteral("C:\\PROG");
    SilentInstallerUi ui;
    const QString record = root.driveC() + QStringLiteral("/PROG/INSTALL.LOG");
    // Identifies the file itself, not its name: a record replaced by a newly written one would
    // have another inode. The result is 0 when there is no record.
    const auto inode = [&record] {
        struct stat st {};
        return ::stat(QFile::encodeName(record).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    {
        InstallRecordWriter writer(drives, state, DefaultRecordName, ui);
        // The entry for the folder is told before the folder exists, so the writer has to hold it
        // back until directoriesMade().
        writer.directoryCreated(QStringLiteral("C:\\PROG"));
        EXPECT_FALSE(QFileInfo::exists(record)) << "its folder is not there yet";
        // The test makes the folder, as the installation would between the two calls.
        QDir().mkpath(root.driveC() + QStringLiteral("/PROG"));
        writer.directoriesMade();
        ASSERT_EQ(parseRecord(testsupport::readAll(record)).entries.size(), 1);
        const auto first = inode();
        const QString temporary = root.driveC() + QStringLiteral("/PROG/.A.TXT.abc123");
        writer.temporaryStarting(QStringLiteral("C:\\PROG\\A.TXT"), temporary);
        // The line is in the record while the temporary file does not exist yet. A run killed at
        // this point leaves an entry for a file that is not there, rather than a file without an
        // entry.
        EXPECT_FALSE(QFileInfo::exists(temporary));
        const ParsedRecord told = parseRecord(testsupport::readAll(record));
        ASSERT_EQ(told.entries.size(), 2);
        EXPECT_EQ(told.entries[1].kind, RecordEntry::Kind::Temporary);
        EXPECT_EQ(told.entries[1].temporary, QStringLiteral(".A.TXT.abc123"));
        // What the writer is told once a copy is finished: the DOS path, the host path, the size
        // and the digest of the bytes written.
        FileEvent event;
        event.destination = QStringLiteral("C:\\PROG\\A.TXT");
        event.hostPath = root.driveC() + QStringLiteral("/PROG/A.TXT");
        event.written = true;
        event.bytes = 12;
        event.sha256 = QByteArray(64, 'c');
        writer.fileHandled(event); // the copy is whole, not yet in place
        // Comes before the record is read back, so that the file entry is on disk.
        writer.flush();
        // Still the same file after two more entries.
        EXPECT_EQ(inode(), first);
        const ParsedRecord done = parseRecord(testsupport::readAll(record));
        // The folder, the temporary copy and the file. The temporary line stays in the record,
        // since lines are added and not taken back.
        ASSERT_EQ(done.entries.size(), 3);
        EXPECT_EQ(done.entries[2].sha256, event.sha256);
        EXPECT_EQ(done.entries[2].size, 12u);
    }
    // A line a killed writer began is dropped, the temporary it named removed, and the next
    // installation goes on after the last whole line.
    QFile file(record);
    // Imitates a writer killed in the middle of a line: there is no line feed, and the path ends
    // in the middle of a name.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("file\tC:\\PROG\\B.T");
    file.close();
    // The name is the one in the temporary line above. Through that line the next writer knows the
    // file is a leftover it may remove.
    testsupport::writeAll(root.driveC() + QStringLiteral("/PROG/.A.TXT.abc123"), "partial");
    // A new writer over the same folder stands for the next installation.
    InstallRecordWriter next(drives, state, DefaultRecordName, ui);
    next.directoryCreated(QStringLiteral("C:\\PROG\\DATA"));
    EXPECT_FALSE(QFileInfo::exists(root.driveC() + QStringLiteral("/PROG/.A.TXT.abc123")));
    const ParsedRecord continued = parseRecord(testsupport::readAll(record));
    EXPECT_TRUE(continued.error.isEmpty()) << continued.error.toStdString();
    // Three whole lines from the first run and the new one. The unended line is gone: had the new
    // line been added straight after it, the two would have run together.
    ASSERT_EQ(continued.entries.size(), 4);
    EXPECT_EQ(continued.entries[3].path, QStringLiteral("C:\\PROG\\DATA"));
    EXPECT_TRUE(testsupport::readAll(record).endsWith("dir\tC:\\PROG\\DATA\n"));
}

// A file this record brought new stays new when it is replaced again, whatever case its name is
// given in, in the same run or a later one; any other file replaced is recorded replaced.
TEST(InstallRecordWriter, AFileBroughtNewStaysNewUnderAnyCaseOfItsName) {
    // The distinction matters when uninstalling: "new" says the installation brought the file,
    // "replaced" that one of that name was there before.
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    InstallState state;
    state.destinationDirectory = QStringLiteral("C:\\PROG");
    QDir().mkpath(root.driveC() + QStringLiteral("/PROG"));
    SilentInstallerUi ui;
    const QString record = root.driveC() + QStringLiteral("/PROG/INSTALL.LOG");
    // The host path is the same in all cases, so whether two names are one file has to be decided
    // by the destination.
    const auto handled = [&](InstallRecordWriter& writer, const QString& destination, bool replaced) {
        FileEvent event;
        event.destination = destination;
        event.hostPath = root.driveC() + QStringLiteral("/PROG/X");
        event.written = true;
        event.replaced = replaced;
        event.sha256 = QByteArray(64, 'c');
        writer.fileHandled(event);
    };
    // The letters outside ASCII need real case folding. "[" and "{" are the counterexample: their
    // codes differ by 32, as those of "A" and "a" do, yet they are not one letter in two cases, so
    // changing that bit alone would wrongly join them.
    const struct {
        QString first;
        QString again;
        bool replaced; // as the second entry records it
    } cases[] = {
        {QStringLiteral("C:\\PROG\\A.TXT"), QStringLiteral("c:\\prog\\a.txt"), false},
        {QStringLiteral("C:\\PROG\\\u00c4PFEL.TXT"), QStringLiteral("C:\\PROG\\\u00e4pfel.txt"), false},
        {QStringLiteral("C:\\PROG\\\u0394ATA.TXT"), QStringLiteral("C:\\PROG\\\u03b4ata.TXT"), false},
        {QStringLiteral("C:\\PROG\\B.TXT"), QStringLiteral("C:\\PROG\\C.TXT"), true},
        {QStringLiteral("C:\\PROG\\[.TXT"), QStringLiteral("C:\\PROG\\{.TXT"), true},
    };
    // In the same run the writer can remember what it has written; in a later run it has to learn
    // it from the record on disk.
    for (const bool laterRun : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.again.toStdString() + (laterRun ? " in a later run" : " in the same run"));
            // Without this a case would also see the files of the cases before it.
            QFile::remove(record);
            {
                // The block ends the life of the first writer before the later run opens the
                // record.
                InstallRecordWriter writer(drives, state, DefaultRecordName, ui);
                handled(writer, c.first, false);
                if (!laterRun)
                    handled(writer, c.again, true);
            }
            if (laterRun) {
                // Told that the file was replaced, which is true of this run; the record of the
                // first run shows that the file was new all the same.
                InstallRecordWriter writer(drives, state, DefaultRecordName, ui);
                handled(writer, c.again, true);
            }
            const ParsedRecord parsed = parseRecord(testsupport::readAll(record));
            // A second entry is added even for the same file, and the first one is not changed.
            ASSERT_EQ(parsed.entries.size(), 2) << parsed.error.toStdString();
            EXPECT_FALSE(parsed.entries[0].replaced);
            EXPECT_EQ(parsed.entries[1].replaced, c.replaced);
        }
    }
}

// Blanks around the name are taken off. A value that holds a path or a drive, names the parent
// folder or contains a control character gives way to INSTALL.LOG, as an empty one does. The
// record thus stays in the destination folder, where uninstallFrom() is pointed.
TEST(InstallRecord, TheScriptNamesOnlyAFileInTheDestination) {
    const struct {
        const char* value;
        const char* name;
    } cases[] = {
        {"", "INSTALL.LOG"},          {"  SETUP.REC ", "SETUP.REC"}, {"..\\..\\AUTOEXEC.BAT", "INSTALL.LOG"},
        {"C:\\X.LOG", "INSTALL.LOG"}, {"a/b", "INSTALL.LOG"},        {"..", "INSTALL.LOG"},
        {"x\ty", "INSTALL.LOG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordFileName(QString::fromUtf8(c.value)), QString::fromUtf8(c.name)) << c.value;
}

// Setting a value and removing it again must give back the same bytes, blank lines included, so
// that an INI file is left as it was found.
TEST(ProfileRemoveKey, TakingBackAnAddedKeyRestoresTheBytes) {
    // In the second case the header went in with the key and has to go with it. In the third the
    // section is given as "a" and the file has [A]: the names match without regard to case, and
    // the blank line before [B] has to survive both steps.
    const struct {
        QByteArray before;
        const char* section;
        const char* key;
    } cases[] = {
        {"[General]\r\nOld=1\r\n", "General", "New"},   // a key added to its section
        {"[General]\r\nOld=1\r\n", "Other", "New"},     // a section added at the end
        {"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", "z"}, // in a section before another
        {"", "General", "New"},                         // a file that was empty
    };
    for (const auto& c : cases) {
        platform::ProfileDocument document = platform::ProfileDocument::parse(c.before);
        // If no value could be set, removing it would prove nothing, so the test stops here.
        ASSERT_TRUE(document.setValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                      QStringLiteral("v")));
        EXPECT_TRUE(document.removeKey(QString::fromLatin1(c.section), QString::fromLatin1(c.key)));
        EXPECT_EQ(document.serialize(), c.before) << c.section;
    }
    platform::ProfileDocument document = platform::ProfileDocument::parse("[A]\r\n; note\r\nx=1\r\n");
    // A key that is not there is reported by false.
    EXPECT_FALSE(document.removeKey(QStringLiteral("A"), QStringLiteral("missing")));
    // Key names match without regard to case too: "X" takes away x=1.
    EXPECT_TRUE(document.removeKey(QStringLiteral("A"), QStringLiteral("X")));
    // The comment is the section's still: its header stays.
    EXPECT_EQ(document.serialize(), QByteArray("[A]\r\n; note\r\n"));
}

// What the user changed after the installation stays, and the summary says so.
TEST(Uninstaller, WhatChangedSinceTheInstallationIsKeptAndListed) {
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    const QString prog = root.driveC() + QStringLiteral("/PROG");
    // This folder is not in the record, so it counts as the user's and keeps C:\PROG from being
    // empty.
    QDir().mkpath(prog + QStringLiteral("/MINE"));
    testsupport::writeAll(prog + QStringLiteral("/A.TXT"), "as installed");
    testsupport::writeAll(prog + QStringLiteral("/B.TXT"), "as installed");
    // The record below says both keys were set to "installed". For j that still holds, but k has
    // another value now.
    testsupport::writeAll(root.driveC() + QStringLiteral("/WIN.INI"),
                          "[S]\r\nk=the user's\r\nj=installed\r\n");
    // Takes the digest from the file on disk, so these lines must be made before B.TXT is edited
    // further down.
    const auto fileLine = [&](const char* name) {
        RecordEntry e;
        e.kind = RecordEntry::Kind::File;
        e.path = QStringLiteral("C:\\PROG\\") + QLatin1String(name);
        const std::optional<FileDigest> digest = digestOf(prog + QLatin1Char('/') + QLatin1String(name));
        e.size = digest->size;
        e.sha256 = digest->sha256;
        return e;
    };
    RecordEntry dir;
    dir.kind = RecordEntry::Kind::Directory;
    dir.path = QStringLiteral("C:\\PROG");
    RecordEntry k = iniEntry(RecordEntry::Before::Value, QStringLiteral("old"));
    k.path = QStringLiteral("C:\\WIN.INI");
    k.section = QStringLiteral("S");
    k.key = QStringLiteral("k");
    k.value = QStringLiteral("installed");
    RecordEntry j = k;
    j.key = QStringLiteral("j");
    // No X.REG is on disk. The entry is there to show that a merged registration file is listed in
    // the report.
    RecordEntry reg;
    reg.kind = RecordEntry::Kind::Registration;
    reg.path = QStringLiteral("C:\\PROG\\X.REG");
    // Entries stand in the order of the installation; the uninstall takes them from the end.
    const QList<RecordEntry> entries{dir, fileLine("A.TXT"), fileLine("B.TXT"), k, j, reg};
    const QString record = prog + QStringLiteral("/INSTALL.LOG");
    testsupport::writeAll(record, recordText(entries));
    // Comes after the digest was recorded. The new text has another length as well as another
    // digest.
    testsupport::writeAll(prog + QStringLiteral("/B.TXT"), "edited");

    QStringList log;
    // The log lines are collected as they come. No desktop folders or program starter are passed
    // here, since no entry needs them.
    const UninstallReport report =
        Uninstaller(drives, [&log](const QString& line) { log << line; }).run(record, entries);
    EXPECT_EQ(report.removed, QStringList{QStringLiteral("C:\\PROG\\A.TXT")});
    // The INI key comes before the file because the entries are worked through backwards.
    EXPECT_EQ(report.changed,
              (QStringList{QStringLiteral("C:\\WIN.INI [S] k"), QStringLiteral("C:\\PROG\\B.TXT")}));
    EXPECT_EQ(report.restored, QStringList{QStringLiteral("C:\\WIN.INI [S] j")});
    EXPECT_EQ(report.registrations, QStringList{QStringLiteral("C:\\PROG\\X.REG")});
    // The record goes even though files were kept: nothing in it remains to be undone, and the
    // summary names what stays.
    EXPECT_TRUE(report.recordRemoved);
    EXPECT_TRUE(report.directories.isEmpty());
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/WIN.INI")),
              QByteArray("[S]\r\nk=the user's\r\nj=old\r\n"));
    EXPECT_EQ(testsupport::readAll(prog + QStringLiteral("/B.TXT")), QByteArray("edited"));
    // The folder still holds B.TXT and MINE, so it is logged as kept and does not appear among the
    // removed directories.
    EXPECT_TRUE(log.contains(QStringLiteral("Kept, not empty: C:\\PROG")));
    const QStringList summary = summaryLines(report);
    EXPECT_TRUE(summary.contains(QStringLiteral("  C:\\PROG\\B.TXT")));
    // Keeping changed files is no failure; the outcome is still a complete uninstallation.
    EXPECT_EQ(summary.last(), QStringLiteral("Outcome: uninstallation complete"));
}

// The values of one file go back newest first, each against the file as the ones after it left
// it: a key written twice gets its first value back and then goes; a value changed since stays;
// a file the installation made goes once nothing is left in it.
TEST(Uninstaller, IniValuesGoBackNewestFirst) {
    // Both files are written as the installation and the user left them, with the record made to
    // fit.
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    const QString windows = root.driveC() + QStringLiteral("/WINDOWS");
    QDir().mkpath(windows);
    testsupport::writeAll(windows + QStringLiteral("/A.INI"),
                          "[S]\r\nK=two\r\nL=three\r\n\r\n[T]\r\nK=four\r\n");
    testsupport::writeAll(windows + QStringLiteral("/B.INI"), "[S]\r\nK=v\r\nJ=edited\r\n");
    // previous counts only with B::Value; the other entries pass an empty text for it.
    const auto ini = [](const char* file, const char* section, const char* key, RecordEntry::Before before,
                        const char* previous, const char* value) {
        RecordEntry e = iniEntry(before, QLatin1String(previous));
        e.path = QStringLiteral("C:\\WINDOWS\\") + QLatin1String(file);
        e.section = QLatin1String(section);
        e.key = QLatin1String(key);
        e.value = QLatin1String(value);
        return e;
    };
    using B = RecordEntry::Before;
    // Going back through A.INI: K in [T] goes and its section with it, L goes, K in [S] turns from
    // "two" to "one", and then the first entry finds the "one" it wrote and removes K. In the
    // order of the installation, that first entry would meet "two" and take it for a change by the
    // user.
    const QList<RecordEntry> entries{
        ini("A.INI", "S", "K", B::NoFile, "", "one"),        ini("A.INI", "S", "K", B::Value, "one", "two"),
        ini("A.INI", "S", "L", B::SectionOnly, "", "three"), ini("A.INI", "T", "K", B::NoKey, "", "four"),
        ini("B.INI", "S", "K", B::NoFile, "", "v"),          ini("B.INI", "S", "J", B::NoKey, "", "w"),
    };
    const QString record = root.driveC() + QStringLiteral("/INSTALL.LOG");
    testsupport::writeAll(record, recordText(entries));

    QStringList log;
    const UninstallReport report =
        Uninstaller(drives, [&log](const QString& line) { log << line; }).run(record, entries);
    // The first six lines are those of the six entries, the last entry first. K of [S] in A.INI
    // appears twice because it was written twice.
    EXPECT_EQ(log.mid(0, 6),
              (QStringList{
                  QStringLiteral("Kept, changed since the installation: C:\\WINDOWS\\B.INI [S] J"),
                  QStringLiteral("Put back: C:\\WINDOWS\\B.INI [S] K"),
                  QStringLiteral("Put back: C:\\WINDOWS\\A.INI [T] K"),
                  QStringLiteral("Put back: C:\\WINDOWS\\A.INI [S] L"),
                  QStringLiteral("Put back: C:\\WINDOWS\\A.INI [S] K"),
                  QStringLiteral("Put back: C:\\WINDOWS\\A.INI [S] K"),
              }));
    // Counts entries and not keys, so K of [S] counts as two.
    EXPECT_EQ(report.restored.size(), 5);
    // Its first entry says NoFile: the installation made the file, and it is empty by now.
    EXPECT_FALSE(QFileInfo::exists(windows + QStringLiteral("/A.INI")));
    // This file too was made by the installation, but J holds the user's value, so the file stays
    // with just that key.
    EXPECT_EQ(testsupport::readAll(windows + QStringLiteral("/B.INI")), QByteArray("[S]\r\nJ=edited\r\n"));
}

// An uninstall stopped after it put settings back but before its record could say so leaves
// them as they were before the installation: the next run says they are back already, and keeps
// only what someone really changed.
TEST(Uninstaller, SettingsPutBackByAStoppedRunAreNotKeptAsChanged) {
    // Runs the same uninstall twice over the same entries, putting the record back in between as
    // if the first run had not got as far as changing it.
    const testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    const QString windows = root.driveC() + QStringLiteral("/WINDOWS");
    QDir().mkpath(windows);
    const QString list = root.root() + QStringLiteral("/mimeapps.list");
    using B = RecordEntry::Before;
    // Sets a section for each kind of entry, though just the INI lines have a place for it in the
    // record.
    const auto entry = [](RecordEntry::Kind kind, const QString& path, const char* key, B before,
                          const char* previous) {
        RecordEntry e = keyEntry(kind, before, QLatin1String(previous));
        e.path = path;
        e.section = QStringLiteral("S");
        e.key = QLatin1String(key);
        e.value = QStringLiteral("installed");
        return e;
    };
    const QString ini = QStringLiteral("C:\\WINDOWS\\APP.INI");
    const QString dat = QStringLiteral("C:\\WINDOWS\\REG.DAT");
    // Covers both ways a setting can be back already, gone again or at its old value, for an INI
    // file and the registry database, and the second way for the default applications.
    const QList<RecordEntry> entries{
        entry(RecordEntry::Kind::Ini, ini, "added", B::NoKey, ""),
        // An INI entry's earlier value is its line's text, the blank after "=" included.
        entry(RecordEntry::Kind::Ini, ini, "changed", B::Value, " old"),
        entry(RecordEntry::Kind::Ini, ini, "edited", B::Value, "old"),
        entry(RecordEntry::Kind::RegistryKey, dat, "HKEY_CLASSES_ROOT\\.a", B::NoKey, ""),
        entry(RecordEntry::Kind::RegistryKey, dat, "HKEY_CLASSES_ROOT\\.b", B::Value, "old"),
        entry(RecordEntry::Kind::DefaultApplication, list, "a/x", B::Value, "old"),
    };
    // The state right after the installation: each recorded key has the value "installed".
    testsupport::writeAll(windows + QStringLiteral("/APP.INI"),
                          "[S]\r\nkeep=1\r\nadded=installed\r\nchanged=installed\r\nedited=installed\r\n");
    testsupport::writeAll(windows + QStringLiteral("/REG.DAT"),
                          "HKEY_CLASSES_ROOT\\.a = installed\r\nHKEY_CLASSES_ROOT\\.b = installed\r\n");
    testsupport::writeAll(list, "[Default Applications]\na/x=installed\n");
    const QString record = root.driveC() + QStringLiteral("/INSTALL.LOG");
    testsupport::writeAll(record, recordText(entries));
    // The configuration folder is the root itself, which makes the mimeapps.list above the one the
    // uninstaller accepts as its own.
    const platform::DesktopFolders folders{root.root() + QStringLiteral("/data"), root.root()};
    testsupport::RecordingProgramStarter starter;
    const UninstallReport first = Uninstaller(drives, [](const QString&) {}, folders, &starter).run(record, entries);
    // The first run must really undo all six, or the second would have nothing to find already
    // done.
    EXPECT_EQ(first.restored.size(), 6) << first.restored.join(u'|').toStdString();
    // The record as the stopped run left it; meanwhile the user edited one value.
    testsupport::writeAll(record, recordText(entries));
    // Fixes the starting point of the second run. "changed= old" has its blank back, so a
    // comparison that trims values is not needed to recognize it.
    ASSERT_EQ(testsupport::readAll(windows + QStringLiteral("/APP.INI")),
              QByteArray("[S]\r\nkeep=1\r\nchanged= old\r\nedited=old\r\n"));
    // "mine" is neither the installed value nor the earlier one, which is what marks a real
    // change.
    testsupport::writeAll(windows + QStringLiteral("/APP.INI"), "[S]\r\nkeep=1\r\nchanged= old\r\nedited=mine\r\n");

    QStringList log;
    const UninstallReport second =
        Uninstaller(drives, [&log](const QString& line) { log << line; }, folders, &starter).run(record, entries);
    // A value equal to the earlier one must not be listed here, or the user would be told of
    // changes nobody made.
    EXPECT_EQ(second.changed, QStringList{ini + QStringLiteral(" [S] edited")});
    // What the stopped run put back is not counted again.
    EXPECT_TRUE(second.restored.isEmpty()) << second.restored.join(u'|').toStdString();
    // Entries recorded as NoKey count as put back when the key is absent, those with an earlier
    // value when that value is there. The default application is named by its host path and the
    // section it stands in.
    for (const QString& name : {ini + QStringLiteral(" [S] added"), ini + QStringLiteral(" [S] changed"),
                                dat + QStringLiteral(" HKEY_CLASSES_ROOT\\.a"), dat + QStringLiteral(" HKEY_CLASSES_ROOT\\.b"),
                                list + QStringLiteral(" [Default Applications] a/x")})
        EXPECT_TRUE(log.contains(QStringLiteral("Already put back: ") + name)) << name.toStdString();
    EXPECT_EQ(testsupport::readAll(windows + QStringLiteral("/APP.INI")),
              QByteArray("[S]\r\nkeep=1\r\nchanged= old\r\nedited=mine\r\n"));
}

TEST(Uninstaller, TheStandInEditorsKeysFilesAndDefaultsGoBackAsTheyWere) {
    const testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    const QString database = root.driveC() + QStringLiteral("/WINDOWS/REG.DAT");
    QDir().mkpath(root.driveC() + QStringLiteral("/WINDOWS"));
    // After the installation: two keys it added, one it changed, one the user changed since.
    testsupport::writeAll(database, "HKEY_CLASSES_ROOT\\.klv = KalvoraLog\r\nHKEY_CLASSES_ROOT\\.old = Before\r\n"
                                    "HKEY_CLASSES_ROOT\\.txt = mine\r\nHKEY_CLASSES_ROOT\\KalvoraLog = Log\r\n");
    // Matches the data folder given to the uninstaller below, under which it accepts association
    // files.
    const QString packages = root.root() + QStringLiteral("/data/mime/packages");
    QDir().mkpath(packages);
    const QString package = packages + QStringLiteral("/ostrel-kalvoralog.xml");
    testsupport::writeAll(package, "<mime-info/>\n");
    const QString list = root.root() + QStringLiteral("/mimeapps.list");
    // a/klv still has the installed value; b/x has been given to another program since.
    testsupport::writeAll(list, "[Default Applications]\na/klv=ostrel-kalvoralog.desktop;\nb/x=user.desktop;\n");
    // Leaves the section empty, as neither of the kinds made here records one.
    const auto key = [](RecordEntry::Kind kind, const QString& file, const char* name, const char* value,
                        RecordEntry::Before before, const char* previous = "") {
        RecordEntry e;
        e.kind = kind;
        e.path = file;
        e.key = QLatin1String(name);
        e.value = QLatin1String(value);
        e.before = before;
        e.previous = QLatin1String(previous);
        return e;
    };
    const QString dat = QStringLiteral("C:\\WINDOWS\\REG.DAT");
    RecordEntry association;
    association.kind = RecordEntry::Kind::Association;
    association.path = package;
    association.size = digestOf(package)->size;
    association.sha256 = digestOf(package)->sha256;
    // Entries naming other files than the editor's own are refused, whatever they say.
    const QString victim = root.root() + QStringLiteral("/victim.xml");
    testsupport::writeAll(victim, "<mime-info/>\n");
    RecordEntry elsewhere = association;
    elsewhere.path = victim;
    // The first three entries name places that are not the editor's: a file outside the data
    // folder, another database and another list. The rest are its own, among them .txt and b/x,
    // whose values now differ from those recorded.
    const QList<RecordEntry> entries{
        elsewhere,
        key(RecordEntry::Kind::RegistryKey, QStringLiteral("C:\\OTHER.DAT"), "k", "v", RecordEntry::Before::NoKey),
        key(RecordEntry::Kind::DefaultApplication, victim, "a/klv", "x", RecordEntry::Before::NoKey),
        key(RecordEntry::Kind::RegistryKey, dat, "HKEY_CLASSES_ROOT\\.klv", "KalvoraLog", RecordEntry::Before::NoKey),
        key(RecordEntry::Kind::RegistryKey, dat, "HKEY_CLASSES_ROOT\\KalvoraLog", "Log", RecordEntry::Before::NoKey),
        key(RecordEntry::Kind::RegistryKey, dat, "HKEY_CLASSES_ROOT\\.old", "Before", RecordEntry::Before::Value,
            "Earlier"),
        key(RecordEntry::Kind::RegistryKey, dat, "HKEY_CLASSES_ROOT\\.txt", "ours", RecordEntry::Before::NoKey),
        association,
        key(RecordEntry::Kind::DefaultApplication, list, "a/klv", "ostrel-kalvoralog.desktop;",
            RecordEntry::Before::Value, "viewer.desktop;"),
        key(RecordEntry::Kind::DefaultApplication, list, "b/x", "ostrel-x.desktop;", RecordEntry::Before::NoKey),
    };
    const QString record = root.driveC() + QStringLiteral("/INSTALL.LOG");
    testsupport::writeAll(record, recordText(entries));
    testsupport::RecordingProgramStarter starter;
    const platform::DesktopFolders folders{root.root() + QStringLiteral("/data"), root.root()};
    const UninstallReport report =
        Uninstaller(drives, [](const QString&) {}, folders, &starter).run(record, entries);
    // .klv and KalvoraLog were new and are gone, .old has its earlier value again, and .txt keeps
    // what the user gave it.
    EXPECT_EQ(testsupport::readAll(database),
              QByteArray("HKEY_CLASSES_ROOT\\.old = Earlier\r\nHKEY_CLASSES_ROOT\\.txt = mine\r\n"));
    // viewer.desktop is back for a/klv, and the line for b/x is untouched.
    EXPECT_EQ(testsupport::readAll(list), QByteArray("[Default Applications]\na/klv=viewer.desktop;\nb/x=user.desktop;\n"));
    EXPECT_FALSE(QFileInfo::exists(package));
    // The default application comes first, being the later entry. Both are listed as changed and
    // not as failures.
    EXPECT_EQ(report.changed, (QStringList{QStringLiteral("%1 [Default Applications] b/x").arg(list),
                                          QStringLiteral("C:\\WINDOWS\\REG.DAT HKEY_CLASSES_ROOT\\.txt")}));
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'|').toStdString();
    // The refused entries are reported on their own, so that a record with foreign paths does not
    // pass unnoticed.
    EXPECT_EQ(report.refused.size(), 3) << report.refused.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(victim));
    // The MIME database is rebuilt without the package.
    const QList<QStringList> rebuilt{{QStringLiteral("update-mime-database"), root.root() + QStringLiteral("/data/mime")}};
    // One call, given the mime folder and not the packages folder inside it. It has to come after
    // the package is removed, or the database would still hold its type.
    EXPECT_EQ(starter.argumentLists, rebuilt);
}

} // namespace
} // namespace installer

namespace installer {
namespace {

// The record goes last: where its folder goes too, it moves out first, so an uninstall killed
// after that is finished by the next one; one killed earlier left the record in its place.
TEST(Uninstaller, AKilledUninstallIsFinishedByTheNextOne) {
    // Has two parts: picking up an uninstall that was killed after the record had moved out, and a
    // complete one from the start.
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    const QString prog = root.driveC() + QStringLiteral("/PROG");
    QDir().mkpath(prog + QStringLiteral("/DATA"));
    testsupport::writeAll(prog + QStringLiteral("/DATA/A.TXT"), "as installed");
    // Taken before the file is deleted below, as both parts use the same record text.
    const std::optional<FileDigest> digest = digestOf(prog + QStringLiteral("/DATA/A.TXT"));
    RecordEntry file;
    file.path = QStringLiteral("C:\\PROG\\DATA\\A.TXT");
    file.size = digest->size;
    file.sha256 = digest->sha256;
    RecordEntry dir;
    dir.kind = RecordEntry::Kind::Directory;
    dir.path = QStringLiteral("C:\\PROG");
    RecordEntry data = dir;
    data.path = QStringLiteral("C:\\PROG\\DATA");
    // In the order of an installation, the outer folder first. Taken backwards, the file goes
    // first, then DATA, then PROG, so each folder is empty when its turn comes.
    const QByteArray text = recordText({dir, data, file});
    QStringList log;
    const auto write = [&log](const QString& line) { log << line; };

    // Killed once the record had moved out: its folders are empty, or gone but for one.
    const QString parked = root.driveC() + QStringLiteral("/.PROG.uninstalling.INSTALL.LOG");
    // The parked name lies beside the folder, so the folder can be removed, and carries the names
    // of both folder and record, so the next run can find it from these two.
    EXPECT_EQ(parkedRecordPath(prog, DefaultRecordName), parked);
    // Leaves PROG empty and without a record of its own, as a run killed just before removing its
    // last folder would.
    QFile::remove(prog + QStringLiteral("/DATA/A.TXT"));
    QDir().rmdir(prog + QStringLiteral("/DATA"));
    testsupport::writeAll(parked, text);
    // The caller names just the folder. With no INSTALL.LOG in it the parked record is used, and
    // the entries whose file or folder is already gone do not make the run fail.
    EXPECT_TRUE(uninstallFrom(drives, QStringLiteral("C:\\PROG"), write)) << log.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(prog));
    EXPECT_FALSE(QFileInfo::exists(parked));

    // A whole uninstall leaves no parked record behind, and the folders go.
    QDir().mkpath(prog + QStringLiteral("/DATA"));
    // The same bytes as before, so the digest in the record fits again.
    testsupport::writeAll(prog + QStringLiteral("/DATA/A.TXT"), "as installed");
    // This time the record lies in its usual place inside the folder that is to go.
    testsupport::writeAll(prog + QStringLiteral("/INSTALL.LOG"), text);
    EXPECT_TRUE(uninstallFrom(drives, QStringLiteral("C:\\PROG"), write)) << log.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(prog));
    // Hidden is needed in the filter because the parked name begins with a dot; without it a
    // record left behind would not be seen.
    EXPECT_EQ(QDir(root.driveC()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
}

} // namespace
} // namespace installer
