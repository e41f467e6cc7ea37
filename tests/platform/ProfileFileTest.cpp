// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileFile.h"

#include "ByteText.h"
#include "support/FileEvents.h"
#include "support/PermissionBits.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::ProfileFile;
using platformtest::escaped;
using testsupport::readAll;
using testsupport::writeAll;

// Gives each test a temporary drive with a small INI file in its WINDOWS folder and a ProfileFile
// on that path. The tests change the file through ProfileFile or behind its back with writeAll(),
// then check both what a read returns and the exact bytes left on disk. Writes return an error
// that is empty on success, which is why a good write stands inside ASSERT_FALSE.
class ProfileFileTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot drives;
    // Built from drives, and file is built from path, so the three members must stay declared in
    // this order.
    const QString path = drives.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    ProfileFile file{path};

    // Runs after file has been constructed, so these bytes reach the disk later than the object
    // that reads them. The lines end in CR LF, and the comment line and the 600-byte value are
    // there to show that a write leaves its neighbours alone.
    void SetUp() override {
        writeAll(path, "[General Information]\r\n"
                       "Main Time=26:58.38\r\n"
                       "Main Units=-1\r\n"
                       "; the last run\r\n"
                       "Long=" +
                           QByteArray(600, 'a') + "\r\n");
    }

    // Lists regular files but not hidden ones, as QDir::Hidden is not set: a leftover whose name
    // began with a dot would go unnoticed here.
    QStringList folderEntries() const { return QDir(QFileInfo(path).path()).entryList(QDir::Files); }
};

TEST_F(ProfileFileTest, ReadStringAndDefaults) {
    // Section and key are matched without regard to case.
    EXPECT_EQ(file.readString("general information", "main time", "x").toStdString(), "26:58.38");
    // The section exists and the key does not, then the section is missing too: both give the
    // default.
    EXPECT_EQ(file.readString("General Information", "Main Dist", "10.0").toStdString(), "10.0");
    EXPECT_EQ(file.readString("Nowhere", "Main Time", "d").toStdString(), "d");
    EXPECT_EQ(ProfileFile(path + "missing").readString("a", "b", "d").toStdString(), "d");
    // A folder where the file should be reads as an empty file.
    EXPECT_EQ(ProfileFile(drives.driveC()).readString("a", "b", "d").toStdString(), "d");
}

TEST_F(ProfileFileTest, ReadStringCutsToBufferSize) {
    const QString longDefault(600, u'd');
    // One character outside the basic plane takes two UTF-16 units, so the value written below is
    // four units long.
    const QString smile = QStringLiteral("\U0001F600");
    writeAll(path, "[a]\r\nsmiles=" + QString(smile + smile).toUtf8() + "\r\n");
    writeAll(path + "2", "[a]\r\nLong=" + QByteArray(600, 'a') + "\r\n");
    const ProfileFile second(path + "2");
    // The size counts a closing null as a C buffer would: the default size returns 499 of the 600
    // characters, and 65 returns 64. Sizes 1 and 0 leave no room for text and give an empty
    // string.
    EXPECT_EQ(second.readString("a", "Long", "").size(), 499);
    EXPECT_EQ(second.readString("a", "Long", "", 65).size(), 64);
    EXPECT_EQ(second.readString("a", "Long", "", 1).size(), 0);
    EXPECT_EQ(second.readString("a", "Long", "", 0).size(), 0);
    // The default is cut by the same rule as a stored value.
    EXPECT_EQ(second.readString("a", "Missing", longDefault), longDefault.left(499));
    // A cut never leaves half a surrogate pair.
    EXPECT_EQ(file.readString("a", "smiles", "", 4), smile);
    // Size 3 leaves two units, exactly one whole character. Size 4 above leaves three, where the
    // third would be half of the second character and is dropped.
    EXPECT_EQ(file.readString("a", "smiles", "", 3), smile);
    // One unit of room cannot hold the pair, so nothing is returned.
    EXPECT_EQ(file.readString("a", "smiles", "", 2), QString());
}

TEST_F(ProfileFileTest, ReadInt) {
    struct Row {
        QByteArray stored;
        int expected;
    };
    // Blanks and tabs at the front are skipped, one sign is taken, and digits count up to the
    // first other character: "3.9" gives 3 and "0x10" gives 0. Without a digit right after the
    // sign the result is 0, as for "- 1". Values out of range stop at INT_MAX or INT_MIN, and
    // enclosing quotes are removed before parsing.
    const Row rows[] = {
        {" 1", 1},
        {"-1", -1},
        {" 0", 0},
        {"+5", 5},
        {" 12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"\" 7\"", 7},
        {"3.9", 3},
        {"\t-42 x", -42},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
        {"0x10", 0},
        {"- 1", 0},
        {"1 000", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "stored \"" << row.stored.toStdString() << "\"");
        writeAll(path, "[a]\r\nk=" + row.stored + "\r\n");
        // No row expects 77, so a stored value that is empty or not a number is seen to give 0 and
        // not the default. Several neighbouring rows have the same length, so this loop also needs
        // same-size changes to be noticed.
        EXPECT_EQ(file.readInt("a", "k", 77), row.expected);
    }
    EXPECT_EQ(file.readInt("a", "missing", 77), 77);
    EXPECT_EQ(ProfileFile(path + "missing").readInt("a", "k", -3), -3);
}

// The parsed file is kept while it is unchanged: reads after the first open nothing, and any
// change on disk, even one that keeps the size, is seen by the next read.
TEST_F(ProfileFileTest, ReadsOpenTheFileOnceWhileItIsUnchanged) {
    // SetUp() has only just written the file, and a file that fresh is read again on each call,
    // which would spoil the count of opens below.
    QTest::qWait(30); // older than the clock tick it is read in (see RacyChangesAreSeen)
    // Starts watching after the write in SetUp() and before the first read, so the count covers
    // the reads alone.
    testsupport::FileEvents events(QFileInfo(path).path());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(file.readString("General Information", "Main Time", "").toStdString(), "26:58.38");
    EXPECT_EQ(file.readInt("General Information", "Main Units", 0), -1);
    // Must come before readAll() below, which opens the file as well.
    EXPECT_EQ(events.opens("KALVORA3.INI"), 1);

    QByteArray changed = readAll(path);
    // Both times are eight characters long, so the size of the file cannot give the change away.
    changed.replace("26:58.38", "27:00.00");
    writeAll(path, changed);
    EXPECT_EQ(file.readString("General Information", "Main Time", "").toStdString(), "27:00.00");
    // Our own write is seen at once, by this object and by any other.
    ASSERT_FALSE(file.writeString("General Information", "Main Time", "28:00.00"));
    EXPECT_EQ(file.readString("General Information", "Main Time", "").toStdString(), "28:00.00");
    EXPECT_EQ(ProfileFile(path).readString("General Information", "Main Time", "").toStdString(), "28:00.00");
    ::unlink(QFile::encodeName(path).constData());
    // Once the file is gone the kept copy must not answer for it, so the default comes back.
    EXPECT_EQ(file.readString("General Information", "Main Time", "gone").toStdString(), "gone");
}

// Changes in quick succession that keep the size may keep every time stamp too (file times
// advance in ticks of milliseconds): a file changed so recently is read again until it is older.
TEST_F(ProfileFileTest, RacyChangesAreSeen) {
    for (int i = 0; i < 50; ++i) {
        // One digit keeps the size constant, and neighbouring rounds always differ (9 is followed
        // by 0), so a stale read fails at once.
        const QByteArray digit = QByteArray::number(i % 10);
        writeAll(path, "[a]\r\nk=" + digit + "\r\n");
        ASSERT_EQ(file.readString("a", "k", "").toUtf8(), digit) << i;
    }
}

TEST_F(ProfileFileTest, UpdateWritesAGroupWholeOrNotAtAll) {
    const QByteArray before = readAll(path);
    testsupport::FileEvents events(QFileInfo(path).path());
    // One name that cannot be stored refuses the whole group.
    const auto refused = file.update(
        {{"General Information", "Main Time", "1:00:00"}, {"New", "Bad=Key", "x"}, {"New", "k", "v"}});
    // The first entry of the refused group is valid by itself. The unchanged bytes show that it
    // was not stored ahead of the bad one.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->path, path);
    EXPECT_EQ(escaped(readAll(path)), escaped(before));
    ASSERT_FALSE(file.update(
        {{"General Information", "Main Time", "1:00:00"}, {"New", "k", "v"}, {"New", "k2", "w"}}));
    // The watcher has seen both calls: the refused group replaced nothing, and the good one
    // replaced the file once for its three values.
    EXPECT_EQ(events.replacements("KALVORA3.INI"), 1);
    EXPECT_EQ(file.readString("General Information", "Main Time", "").toStdString(), "1:00:00");
    EXPECT_EQ(file.readString("New", "k2", "").toStdString(), "w");
    // A new section goes to the end after a blank line, with its keys in the order they were
    // given.
    EXPECT_TRUE(readAll(path).endsWith("\r\n[New]\r\nk=v\r\nk2=w\r\n"));
}

// A temporary file a killed save left is removed by the next save of that file; a temporary file
// that a writer still holds, and files that only look alike, are kept.
TEST_F(ProfileFileTest, WriteRemovesTheTemporaryFilesOfKilledSaves) {
    const QString folder = QFileInfo(path).path();
    // These match the pattern of a temporary name: the name of the file, ".~save-" and eight
    // letters or digits.
    const QStringList stale = {"KALVORA3.INI.~save-a1B2c3D4", "KALVORA3.INI.~save-00000000"};
    // Near misses: five characters after the dash, nine after it, another ending, and a temporary
    // name that belongs to a different file.
    const QStringList foreign = {"KALVORA3.INI.~save-short", "KALVORA3.INI.bak", "OTHER.INI.~save-a1B2c3D4",
                                 "KALVORA3.INI.~save-a1B2c3D4x"};
    for (const QString& name : stale + foreign)
        writeAll(folder + '/' + name, "[General Information]\r\nMain Time=1\r\n");
    // This name fits the pattern too, so nothing but the lock below protects it.
    const QString held = "KALVORA3.INI.~save-HeLd1234";
    writeAll(folder + '/' + held, "partial");
    QFile holder(folder + '/' + held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // flock() locks belong to the open file, not to the process, so this one also conflicts with a
    // second open made by the save under test. It lasts until holder is closed at the end of the
    // test.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);

    ASSERT_FALSE(file.writeString("a", "k", "v"));
    QStringList expected = foreign + QStringList{held, "KALVORA3.INI"};
    QStringList entries = folderEntries();
    // Both lists are sorted the same way, so the order QDir returns does not matter.
    expected.sort();
    entries.sort();
    EXPECT_EQ(entries.join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST_F(ProfileFileTest, WriteKeepsOtherBytesAndReadsBack) {
    const QByteArray before = readAll(path);
    // The key is given in capitals, yet the line keeps its stored spelling "Main Time": only the
    // bytes of the value change.
    ASSERT_FALSE(file.writeString("General Information", "MAIN TIME", "1:00:00"));
    QByteArray expected = before;
    expected.replace("Main Time=26:58.38", "Main Time=1:00:00");
    EXPECT_EQ(escaped(readAll(path)), escaped(expected));
    EXPECT_EQ(file.readString("General Information", "Main Time", "").toStdString(), "1:00:00");

    // The blank before the 0 is stored as given, and readInt() skips it below.
    ASSERT_FALSE(file.writeString("Run Log", "Run Log Active", " 0"));
    EXPECT_EQ(escaped(readAll(path)), escaped(expected + "\r\n[Run Log]\r\nRun Log Active= 0\r\n"));
    EXPECT_EQ(file.readInt("run log", "run log active", 5), 0);
    // Only the file itself is left in the folder: no temporary copies.
    EXPECT_EQ(folderEntries(), QStringList{"KALVORA3.INI"});
}

TEST_F(ProfileFileTest, WriteCreatesFileAndFolders) {
    const QString fresh = drives.driveC() + QStringLiteral("/NEW/DEEPER/SET.INI");
    ASSERT_FALSE(ProfileFile(fresh).writeString("Section", "Key", "Value"));
    // A section that opens the file gets no blank line before it, unlike one added after other
    // text.
    EXPECT_EQ(escaped(readAll(fresh)), "[Section]\\r\\nKey=Value\\r\\n");
}

TEST_F(ProfileFileTest, AMissingFileReadsAsItsStarterTextUntilTheFirstWrite) {
    const QByteArray starter = "[Lists]\r\nCount=2\r\n";
    struct Row {
        const char* name;
        std::optional<QByteArray> onDisk; // nothing: no file
        const char* count;                // what Count reads as
        QByteArray afterWrite;
    };
    // The starter text stands in only for a file that does not exist. An empty file counts as
    // present, so Count reads as "none" there, and the write does not bring the starter in. With
    // no file, the first write stores the starter and the new section together.
    const Row rows[] = {
        {"no file", std::nullopt, "2", "[Lists]\r\nCount=2\r\n\r\n[Run Log]\r\nActive= 0\r\n"},
        {"an empty file", QByteArray(), "none", "[Run Log]\r\nActive= 0\r\n"},
        {"a file of its own", QByteArray("[Other]\r\nA=1\r\n"), "none",
         "[Other]\r\nA=1\r\n\r\n[Run Log]\r\nActive= 0\r\n"},
    };
    for (const Row& row : rows) {
        const QString rowPath = drives.driveC() + QStringLiteral("/STARTER/") + QString::fromLatin1(row.name);
        // An optional that holds an empty array is still set, so that row does create a file of
        // zero bytes.
        if (row.onDisk)
            writeAll(rowPath, *row.onDisk);
        const ProfileFile withStarter(rowPath, starter);
        EXPECT_EQ(withStarter.readString("lists", "count", "none").toStdString(), row.count) << row.name;
        // Reading writes nothing.
        EXPECT_EQ(QFileInfo::exists(rowPath), row.onDisk.has_value()) << row.name;
        ASSERT_FALSE(withStarter.writeString("Run Log", "Active", " 0")) << row.name;
        EXPECT_EQ(escaped(readAll(rowPath)), escaped(row.afterWrite)) << row.name;
    }
}

TEST_F(ProfileFileTest, WriteKeepsPermissionBits) {
    // A save puts a new file in place of the old one, so the mode has to be carried over or the
    // new file would get a default one.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_FALSE(file.writeString("a", "k", "v"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileFileTest, WriteThroughSymbolicLinkKeepsTheLink) {
    const QString link = drives.driveC() + QStringLiteral("/LINK.INI");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_FALSE(ProfileFile(link).writeString("a", "k", "v"));
    // Replacing the link's own path would have left a regular file here and the target without the
    // new value.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ProfileFile(path).readString("a", "k", "").toStdString(), "v");
}

// Each failure must name the path, give a reason in words (the caller names the file, in its
// own form, so the reason must not) and leave the file as it was.
void expectFailure(const ProfileFile& file, const QString& section, const QString& key,
                   const QByteArray& unchanged) {
    const auto error = file.writeString(section, key, "v");
    // A failed ASSERT returns from this helper only; the calling test goes on, including any
    // clean-up after the call.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, file.path());
    EXPECT_FALSE(error->reason.isEmpty());
    EXPECT_FALSE(error->reason.contains(QFileInfo(file.path()).fileName())) << error->reason.toStdString();
    EXPECT_EQ(escaped(readAll(file.path())), escaped(unchanged));
}

TEST_F(ProfileFileTest, FailsOnReadOnlyFile) {
    const testsupport::PermissionBitsBind bind;
    // Root is not stopped by mode bits, so the test goes no further unless they take effect.
    ASSERT_TRUE(bind.binding());
    const QByteArray before = readAll(path);
    // Putting a new file in place needs write permission on the folder alone, so the file's own
    // read-only mode has to be respected separately.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    expectFailure(file, "General Information", "Main Time", before);
}

TEST_F(ProfileFileTest, FailsOnReadOnlyFolder) {
    const testsupport::PermissionBitsBind bind;
    ASSERT_TRUE(bind.binding());
    const QByteArray before = readAll(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    // The file itself stays writable: the save must fail because it cannot create a file beside
    // it, and must not fall back to writing in place. The mode is set back at the end, as entries
    // cannot be removed from a folder without write permission.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    expectFailure(file, "General Information", "Main Time", before);
    EXPECT_EQ(folderEntries(), QStringList{"KALVORA3.INI"});
    ::chmod(folder.constData(), 0755);
}

TEST_F(ProfileFileTest, FailsOnUnreadableFileWithoutReplacingIt) {
    const testsupport::PermissionBitsBind bind;
    ASSERT_TRUE(bind.binding());
    const QByteArray before = readAll(path);
    // Write-only: a save that took the unreadable file for an empty one could replace it and lose
    // all its other lines.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    // expectFailure() does not fit here because it reads the file back, which works only after the
    // mode is reset on the next line.
    const auto error = file.writeString("General Information", "Main Time", "v");
    ::chmod(QFile::encodeName(path).constData(), 0600);
    ASSERT_TRUE(error);
    EXPECT_EQ(escaped(readAll(path)), escaped(before));
}

TEST_F(ProfileFileTest, FailsWhenAFileIsInTheWay) {
    // A regular file where a parent folder should be stops root too.
    const ProfileFile below(path + QStringLiteral("/SUB/X.INI"));
    const auto error = below.writeString("a", "k", "v");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, below.path());
    EXPECT_EQ(error->reason.toStdString(), "A file is in the way of its folder");
    EXPECT_TRUE(QFileInfo(path).isFile());

    // Here the target path itself is a folder, which has its own reason text.
    const ProfileFile folder(drives.driveC() + QStringLiteral("/WINDOWS"));
    const auto folderError = folder.writeString("a", "k", "v");
    ASSERT_TRUE(folderError);
    EXPECT_EQ(folderError->reason.toStdString(), "A folder of that name is in the way");
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

TEST_F(ProfileFileTest, FailsOnNamesThatCannotReadBack) {
    const QByteArray before = readAll(path);
    // Stored as "Main=Time=v", this would read back as key "Main" with the value "Time=v".
    expectFailure(file, "General Information", "Main=Time", before);
    // The "]" would close the section name too early.
    expectFailure(file, "General]Information", "Main Time", before);
}

} // namespace
