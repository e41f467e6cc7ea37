// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DriveMap.h"
#include "platform/FileService.h"

#include "support/EnvironmentGuard.h"
#include "support/PermissionBits.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::DriveKind;
using platform::DriveMap;
using testsupport::EnvironmentGuard;
using testsupport::writeAll;

class DriveMapTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot drives;
    QString root = drives.root();
    QString c = drives.driveC();

    void SetUp() override {
        QDir().mkpath(c + "/kalvora/Data");
        QDir().mkpath(c + "/kalvora/DATA");
        QDir().mkpath(root + "/d/Photos");
        QDir().mkpath(c + "/cdrom");
        writeAll(c + "/kalvora/RunLog.txt", "log");
        writeAll(root + "/drives.ini", "[Drives]\r\n"
                                       "D=" +
                                           root.toUtf8() +
                                           "/d,removable\r\n"
                                           "e=/srv/share , Remote\r\n"
                                           "F=relative\r\n"
                                           "G=" +
                                           c.toUtf8() +
                                           "/cdrom\r\n"
                                           "H=\r\n"
                                           "C=/elsewhere\r\n"
                                           "Z=/elsewhere\r\n"
                                           "K=/odd,folder\r\n");
    }
};

TEST_F(DriveMapTest, RootFromEnvironment) {
    const DriveMap map = DriveMap::fromEnvironment();
    EXPECT_EQ(map.rootFolder(), QDir::cleanPath(root));
    ASSERT_TRUE(map.drive('c'));
    EXPECT_EQ(map.drive('c')->hostRoot, c);
    EXPECT_EQ(map.drive('c')->letter, u'C');
    EXPECT_EQ(map.drive('Z')->hostRoot, "/");
}

TEST_F(DriveMapTest, RootFallsBackToXdgDataHome) {
    const QByteArray xdg = QFile::encodeName(root + "/xdg");
    EnvironmentGuard noDrives("DOSDRIVES", nullptr);
    EnvironmentGuard data("XDG_DATA_HOME", xdg.constData());
    const DriveMap map = DriveMap::fromEnvironment();
    EXPECT_EQ(map.rootFolder(), root + "/xdg/dosdrives");
    EXPECT_TRUE(QFileInfo(root + "/xdg/dosdrives/c").isDir());
}

TEST_F(DriveMapTest, DrivesFile) {
    const DriveMap map(root);
    struct Row {
        char letter;
        DriveKind kind;
        QString hostRoot;
    };
    const Row rows[] = {
        {'C', DriveKind::Fixed, c},
        {'Z', DriveKind::Fixed, "/"},
        {'D', DriveKind::Removable, root + "/d"},
        {'e', DriveKind::Remote, "/srv/share"},
        {'F', DriveKind::Fixed, root + "/relative"},
        {'G', DriveKind::Fixed, c + "/cdrom"},
        // An unknown kind word is part of the folder.
        {'K', DriveKind::Fixed, "/odd,folder"},
        {'H', DriveKind::None, {}},
        {'Q', DriveKind::None, {}},
        {'1', DriveKind::None, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.letter << ":");
        EXPECT_EQ(map.kind(row.letter), row.kind);
        const auto drive = map.drive(row.letter);
        EXPECT_EQ(drive ? drive->hostRoot.toStdString() : std::string(), row.hostRoot.toStdString());
    }
}

TEST_F(DriveMapTest, ADriveWithoutItsFolderOrAnEmptyRemovableOneIsNotReadyAndNeverMade) {
    QDir().mkpath(root + "/empty");
    QDir().mkpath(root + "/media/cdrom");
    QDir().mkpath(root + "/full");
    writeAll(root + "/full/DISK.ID", "1");
    writeAll(root + "/drives.ini", "[Drives]\r\n"
                                   "D=gone\r\n"
                                   "E=media/cdrom,removable\r\n"
                                   "F=full,removable\r\n"
                                   "G=empty\r\n"
                                   "R=gone/deeper,remote\r\n");
    const DriveMap map(root);
    const struct {
        char letter;
        bool ready;
        int made; // the result of making "X:\APPS\NEW"
    } rows[] = {
        {'C', true, platform::DosError::None},          {'D', false, platform::DosError::NotReady},
        {'E', false, platform::DosError::NotReady},     {'F', true, platform::DosError::None},
        {'G', true, platform::DosError::None},          {'R', false, platform::DosError::NotReady},
        {'Q', false, platform::DosError::InvalidDrive},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.letter << ":");
        EXPECT_EQ(map.isReady(row.letter), row.ready);
        const QString path = QString(QChar(row.letter)) + QStringLiteral(":\\APPS\\NEW");
        EXPECT_EQ(map.isReadyFor(path), row.ready);
        EXPECT_EQ(map.makeFolders(path), row.made);
        if (row.made == platform::DosError::None) {
            EXPECT_TRUE(QFileInfo(map.toHostPath(path)).isDir());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(root + "/gone"));
    EXPECT_TRUE(QDir(root + "/media/cdrom").isEmpty());
}

TEST_F(DriveMapTest, FolderMakingStopsAtTheDrivesRoot) {
    const QString driveRoot = root + "/absent/d";
    EXPECT_EQ(platform::makeHostFolders(driveRoot + "/APPS/NEW", driveRoot), platform::DosError::NotReady);
    EXPECT_FALSE(QFileInfo::exists(root + "/absent"));
    QDir().mkpath(driveRoot);
    EXPECT_EQ(platform::makeHostFolders(driveRoot + "/APPS/NEW", driveRoot), platform::DosError::None);
    EXPECT_TRUE(QFileInfo(driveRoot + "/APPS/NEW").isDir());
}

TEST_F(DriveMapTest, ToHostPath) {
    DriveMap map(root);
    map.setCurrentDirectory('C', "\\KALVORA");
    struct Row {
        const char* dos;
        QString host;
    };
    const Row rows[] = {
        {"C:\\KALVORA\\RUNLOG.TXT", c + "/kalvora/RunLog.txt"},
        {"c:/kalvora/runlog.txt", c + "/kalvora/RunLog.txt"},
        {"C:\\KALVORA\\NEW\\FILE.TXT", c + "/kalvora/NEW/FILE.TXT"},
        {"C:\\NEW\\KALVORA", c + "/NEW/KALVORA"},
        // Exact spelling first when several differ only in case.
        {"C:\\KALVORA\\Data", c + "/kalvora/Data"},
        {"C:\\KALVORA\\DATA", c + "/kalvora/DATA"},
        // Neither spelt so: the first in name order of those that differ only in case.
        {"C:\\KALVORA\\data\\X", c + "/kalvora/DATA/X"},
        {"C:\\.\\KALVORA\\.\\RUNLOG.TXT", c + "/kalvora/RunLog.txt"},
        {"C:\\KALVORA\\DATA\\..\\RUNLOG.TXT", c + "/kalvora/RunLog.txt"},
        {"C:\\\\KALVORA\\\\\\RUNLOG.TXT", c + "/kalvora/RunLog.txt"},
        {"c:\\kalvora\\RUNLOG.TXT\\", c + "/kalvora/RunLog.txt"},
        {"C:\\KALVORA\\...\\X", c + "/kalvora/.../X"},
        {"C:\\RUNLOG.TXT", c + "/RUNLOG.TXT"},
        // ".." never leaves the drive's folder.
        {"C:\\..\\..\\etc\\passwd", c + "/etc/passwd"},
        {"C:\\KALVORA\\..\\..\\..\\x", c + "/x"},
        {"C:..\\..\\x", c + "/x"},
        {"..\\..\\..", c},
        {"C:\\", c},
        {"\\", c},
        // Relative paths and a bare drive go from the current directory.
        {"C:", c + "/kalvora"},
        {"", c + "/kalvora"},
        {"RUNLOG.TXT", c + "/kalvora/RunLog.txt"},
        {"C:RUNLOG.TXT", c + "/kalvora/RunLog.txt"},
        {"DATA\\X", c + "/kalvora/DATA/X"},
        {"..\\KALVORA\\RUNLOG.TXT", c + "/kalvora/RunLog.txt"},
        {"D:PHOTOS", root + "/d/Photos"},
        {"D:", root + "/d"},
        // Other drives.
        {"d:\\photos\\a.bmp", root + "/d/Photos/a.bmp"},
        {"Z:\\", "/"},
        {"Z:\\..", "/"},
        {"G:\\", c + "/cdrom"},
        // Unmapped or invalid drives map nowhere.
        {"Q:\\X", {}},
        {"H:\\X", {}},
        {"1:\\X", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "\"" << row.dos << "\"");
        EXPECT_EQ(map.toHostPath(row.dos).toStdString(), row.host.toStdString());
    }
    // A NUL ends the path.
    const QString withNul = QStringLiteral("C:\\KALVORA\\RUNLOG.TXT") + QChar(0) + QStringLiteral("\\..\\x");
    EXPECT_EQ(map.toHostPath(withNul).toStdString(), (c + "/kalvora/RunLog.txt").toStdString());
}

TEST_F(DriveMapTest, ClimbingAboveTheDriveRootIsTold) {
    // toHostPath stops at the root as DOS did; writers of named files ask first.
    DriveMap map(root);
    map.setCurrentDirectory('C', "\\KALVORA");
    const std::pair<const char*, bool> rows[] = {
        {"C:\\..\\WIN.INI", true},           {"C:\\WINDOWS\\..\\..\\WIN.INI", true},
        {"..\\..\\WIN.INI", true},           {"C:..\\..\\x", true},
        {"C:\\WINDOWS\\..\\WIN.INI", false}, {"..\\WIN.INI", false},
        {"C:\\A\\..\\B\\..\\C.INI", false},  {"WIN.INI", false},
    };
    for (const auto& [dos, climbs] : rows)
        EXPECT_EQ(map.climbsAboveRoot(dos), climbs) << dos;
}

TEST_F(DriveMapTest, CaseScanFindsZDriveFolders) {
    const DriveMap map(root);
    const QString upper = QString(root).toUpper();
    // The temp root's own letters may be lower or upper: the scan finds them either way.
    EXPECT_EQ(map.toHostPath("Z:" + QString(upper).replace('/', '\\') + "\\C\\KALVORA\\RUNLOG.TXT"),
              c + "/kalvora/RunLog.txt");
}

TEST_F(DriveMapTest, ToDosPath) {
    const DriveMap map(root);
    struct Row {
        QString host;
        const char* dos;
    };
    const Row rows[] = {
        {c + "/kalvora/RunLog.txt", "C:\\kalvora\\RunLog.txt"},
        {c + "/kalvora/", "C:\\kalvora"},
        {c, "C:\\"},
        {c + "/kalvora/../x", "C:\\x"},
        {"/etc/hosts", "Z:\\etc\\hosts"},
        {"/", "Z:\\"},
        {root + "/d/Photos", "D:\\Photos"},
        // The longest root wins: G: lies inside C:'s folder.
        {c + "/cdrom/a", "G:\\a"},
        // A sibling whose name starts like a drive's folder is not inside it.
        {c + "x/a", nullptr},
        {root, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.host.toStdString());
        const std::string expected =
            row.dos ? std::string(row.dos) : "Z:" + QString(row.host).replace('/', '\\').toStdString();
        EXPECT_EQ(map.toDosPath(row.host).toStdString(), expected);
    }
}

TEST_F(DriveMapTest, ToDosPathThroughSymbolicLink) {
    const QString link = drives.tempDir() + "/link";
    ASSERT_TRUE(QFile::link(root, link));
    // A map whose root is reached through the link, asked for the resolved path, and back.
    const DriveMap map(link);
    EXPECT_EQ(map.toDosPath(c + "/kalvora/RunLog.txt").toStdString(), "C:\\kalvora\\RunLog.txt");
    EXPECT_EQ(map.toDosPath(link + "/c/kalvora").toStdString(), "C:\\kalvora");
}

TEST_F(DriveMapTest, HostAndDosPathsRoundTrip) {
    const DriveMap map(root);
    for (const QString dos : {"C:\\kalvora\\RunLog.txt", "C:\\NEW\\FILE", "D:\\Photos", "Z:\\usr\\bin"})
        EXPECT_EQ(map.toDosPath(map.toHostPath(dos)).toStdString(), dos.toStdString());
}

TEST_F(DriveMapTest, WindowsDirectoriesCreatedOnFirstUse) {
    const DriveMap map(root);
    EXPECT_EQ(map.windowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(map.systemDirectory(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_FALSE(QFileInfo(c + "/WINDOWS").exists());
    EXPECT_EQ(map.hostSystemDirectory(), c + "/WINDOWS/SYSTEM");
    EXPECT_TRUE(QFileInfo(c + "/WINDOWS/SYSTEM").isDir());
    EXPECT_EQ(map.hostWindowsDirectory(), c + "/WINDOWS");
}

TEST_F(DriveMapTest, ExistingWindowsDirectoriesReusedInAnyCase) {
    QDir().mkpath(c + "/windows/System");
    const DriveMap map(root);
    EXPECT_EQ(map.hostWindowsDirectory(), c + "/windows");
    EXPECT_EQ(map.hostSystemDirectory(), c + "/windows/System");
    EXPECT_EQ(QDir(c).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"cdrom", "kalvora", "windows"}));
}

TEST_F(DriveMapTest, CurrentDriveAndDirectories) {
    DriveMap map(root);
    EXPECT_EQ(map.currentDrive(), u'C');
    EXPECT_EQ(map.currentDirectory('C'), "\\");
    EXPECT_EQ(map.currentDirectory('Q'), "\\");

    struct Step {
        char letter;
        const char* dir;
        char changed;
        const char* expected;
    };
    const Step steps[] = {
        {'C', "KALVORA", 'C', "\\KALVORA"}, {'c', "sub\\", 'C', "\\KALVORA\\sub"},
        {'C', "..", 'C', "\\KALVORA"},      {'C', "/a/./b/../c", 'C', "\\a\\c"},
        {'C', "\\..\\..", 'C', "\\"},       {'C', "D:\\Photos", 'D', "\\Photos"},
        {'D', "..\\..\\x", 'D', "\\x"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.letter << " " << step.dir);
        map.setCurrentDirectory(step.letter, step.dir);
        EXPECT_EQ(map.currentDirectory(step.changed).toStdString(), step.expected);
    }
    EXPECT_EQ(map.currentDirectory('C').toStdString(), "\\");

    EXPECT_FALSE(map.setCurrentDrive('Q'));
    EXPECT_EQ(map.currentDrive(), u'C');
    EXPECT_TRUE(map.setCurrentDrive('d'));
    EXPECT_EQ(map.currentDrive(), u'D');
    EXPECT_EQ(map.toHostPath("A.BMP"), root + "/d/x/A.BMP");
}

} // namespace

namespace {

// A lookup in another case lists a folder once and keeps what it learnt: a folder that has not
// changed is not listed again (shown by a folder that can no longer be listed, only passed
// through), one that changed is, and the program's own new entries are known without a listing.
TEST_F(DriveMapTest, FolderNamesAreListedOnceAndFollowChanges) {
    const DriveMap map(root);
    const QString folder = c + "/kalvora";
    EXPECT_EQ(map.toHostPath("C:\\KALVORA\\RUNLOG.TXT"), folder + "/RunLog.txt");
    writeAll(folder + "/Made.dat", "ours");
    map.noteCreated(folder + "/Made.dat");
    // A batch's names, noted with one look at their folder.
    writeAll(folder + "/First.bin", "ours");
    writeAll(folder + "/Second.bin", "ours");
    map.noteCreatedIn(folder, {u"First.bin", u"Second.bin"});
    {
        testsupport::PermissionBitsBind bind;
        if (!bind.binding())
            GTEST_SKIP() << "root's rights over permission bits cannot be dropped here";
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ExeOwner));
        EXPECT_EQ(map.toHostPath("C:\\KALVORA\\runlog.TXT"), folder + "/RunLog.txt");
        EXPECT_EQ(map.toHostPath("C:\\KALVORA\\MADE.DAT"), folder + "/Made.dat");
        EXPECT_EQ(map.toHostPath("C:\\KALVORA\\FIRST.BIN"), folder + "/First.bin");
        EXPECT_EQ(map.toHostPath("C:\\KALVORA\\SECOND.BIN"), folder + "/Second.bin");
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    }
    // Someone else's change: the folder is listed again (once its time can tell, a tick later).
    QThread::msleep(20);
    writeAll(folder + "/Theirs.txt", "theirs");
    EXPECT_EQ(map.toHostPath("C:\\KALVORA\\THEIRS.TXT"), folder + "/Theirs.txt");
    QFile::remove(folder + "/Theirs.txt");
    writeAll(folder + "/theirs.TXT", "again");
    EXPECT_EQ(map.toHostPath("C:\\KALVORA\\THEIRS.TXT"), folder + "/theirs.TXT");
}

} // namespace

namespace {

// A checked folder stays checked only while it is the folder that was checked and nothing in it
// changed but what the program noted itself; a change behind its back is seen at the next file.
TEST_F(DriveMapTest, ACheckedFolderStaysCheckedOnlyWhileNothingButTheProgramChangedIt) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder, const DriveMap& map)> change;
        bool stillChecked;
    };
    const Case cases[] = {
        {"nothing", [](const QString&, const DriveMap&) {}, true},
        {"a file of the program's own",
         [](const QString& folder, const DriveMap& map) {
             writeAll(folder + "/Ours.txt", "ours");
             map.noteCreated(folder + "/Ours.txt");
         },
         true},
        {"files of the program's own, noted together",
         [](const QString& folder, const DriveMap& map) {
             writeAll(folder + "/One.txt", "ours");
             writeAll(folder + "/Two.txt", "ours");
             map.noteCreatedIn(folder, {u"One.txt", u"Two.txt"});
         },
         true},
        {"a file of someone else's",
         [](const QString& folder, const DriveMap&) { writeAll(folder + "/Theirs.txt", "theirs"); }, false},
        {"the folder made again",
         [](const QString& folder, const DriveMap&) {
             QDir(folder).removeRecursively();
             QDir().mkpath(folder);
         },
         false},
        {"the folder replaced by a link to another",
         [this](const QString& folder, const DriveMap&) {
             QDir(folder).removeRecursively();
             QDir().mkpath(root + "/elsewhere");
             QFile::link(root + "/elsewhere", folder);
         },
         false},
        {"the folder moved away and a link to it put in its place",
         [this](const QString& folder, const DriveMap&) {
             QDir(c).rename("PROG", "PROG.moved");
             QFile::link(folder + ".moved", folder);
         },
         false},
        {"the folder gone", [](const QString& folder, const DriveMap&) { QDir(folder).removeRecursively(); },
         false},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.what);
        const DriveMap map(root);
        const QString folder = c + "/PROG";
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QDir(root + "/elsewhere").removeRecursively();
        QDir(folder + ".moved").removeRecursively();
        QDir().mkpath(folder);
        EXPECT_FALSE(map.isChecked("C:\\PROG"));
        map.markChecked("C:\\PROG");
        EXPECT_TRUE(map.isChecked("c:\\prog\\..\\PROG"));
        EXPECT_FALSE(map.isChecked("C:\\prog")) << "another spelling is another lookup";
        QThread::msleep(20); // a change shows in the folder's time a clock tick later
        check.change(folder, map);
        EXPECT_EQ(map.isChecked("C:\\PROG"), check.stillChecked);
    }
}

// A folder found once is found again when it changed: one replaced by another of another case
// leads there, not to the name that was.
TEST_F(DriveMapTest, AFolderReplacedBetweenTwoLookupsIsFoundAgain) {
    const DriveMap map(root);
    QDir().mkpath(c + "/Prog");
    EXPECT_EQ(map.toHostPath("C:\\PROG\\A.TXT"), c + "/Prog/A.TXT");
    ASSERT_TRUE(QDir(c).rename("Prog", "Old"));
    QDir().mkpath(c + "/prog");
    EXPECT_EQ(map.toHostPath("C:\\PROG\\B.TXT"), c + "/prog/B.TXT");
    QDir(c + "/prog").removeRecursively();
    EXPECT_EQ(map.toHostPath("C:\\PROG\\C.TXT"), c + "/PROG/C.TXT");
}

} // namespace

namespace {

// A folder that is a link of the user's own is kept as found while neither the link nor the
// folder it leads to changed, and a link put in place of another is a change.
TEST_F(DriveMapTest, AFolderReachedThroughALinkStaysKnownUntilTheLinkChanges) {
    const DriveMap map(root);
    QDir().mkpath(root + "/real/Prog");
    QDir().mkpath(root + "/other/Prog");
    writeAll(root + "/real/Prog/Setup.ini", "x");
    ASSERT_TRUE(QFile::link(root + "/real", c + "/linked"));
    EXPECT_EQ(map.toHostPath("C:\\LINKED\\PROG\\SETUP.INI"), c + "/linked/Prog/Setup.ini");
    map.markChecked("C:\\LINKED");
    EXPECT_TRUE(map.isChecked("C:\\LINKED"));
    QThread::msleep(20);
    ASSERT_TRUE(QFile::remove(c + "/linked"));
    ASSERT_TRUE(QFile::link(root + "/other", c + "/linked"));
    EXPECT_FALSE(map.isChecked("C:\\LINKED"));
}

// Names are matched by their case-folded form; the plain ASCII ones take a shorter way that
// must fold exactly as the full one does, so an ASCII name still finds a non-ASCII entry that
// folds to it.
TEST_F(DriveMapTest, NamesFoldTheSameWhateverTheirLetters) {
    const QString folder = c + "/fold";
    const struct {
        QString onDisk;
        QString asked;
    } rows[] = {
        {"ReadMe.Txt", "README.TXT"},
        {QString::fromUtf8("\xC3\x84pfel.txt"), QString::fromUtf8("\xC3\xA4PFEL.TXT")}, // Ä, ä
        {QString::fromUtf8("\xCE\xA3igma.dat"), QString::fromUtf8("\xCF\x83IGMA.DAT")}, // Σ, σ
        {QChar(0x212A) + QStringLiteral("ey.bin"), "KEY.BIN"},                          // Kelvin sign
        {"Plain-_~1.$$$", "pLAIN-_~1.$$$"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.onDisk.toStdString());
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        writeAll(folder + "/" + row.onDisk, "x");
        const DriveMap map(root);
        EXPECT_EQ(map.toHostPath("C:\\FOLD\\" + row.asked).toStdString(),
                  (folder + "/" + row.onDisk).toStdString());
        // Known from the listing now: a second file of the folder, then the name again.
        EXPECT_EQ(map.toHostPath("C:\\FOLD\\OTHER.TXT"), folder + "/OTHER.TXT");
        EXPECT_EQ(map.toHostPath("C:\\FOLD\\" + row.asked).toStdString(),
                  (folder + "/" + row.onDisk).toStdString());
    }
}

// What a lookup saw at the name it found: nothing there only when the name's own look found
// nothing (its folder found in another case or not), a plain file with its bits, anything else
// (a link, a folder) as other, and a name found in another case or below no folder as not
// looked at.
TEST_F(DriveMapTest, ALookupTellsWhatItSawAtTheName) {
    using Kind = platform::EntrySeen::Kind;
    const QString folder = c + "/seen";
    QDir().mkpath(folder + "/Sub");
    writeAll(folder + "/FILE.TXT", "x");
    ASSERT_TRUE(QFile::setPermissions(folder + "/FILE.TXT", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(folder + "/FILE.TXT", folder + "/LINK.TXT"));
    ASSERT_TRUE(QFile::link(folder + "/nowhere", folder + "/DANGLING"));
    writeAll(folder + "/lower.txt", "x");
    const struct {
        const char* dos;
        Kind kind;
        unsigned permissions;
    } rows[] = {
        {"C:\\SEEN\\ABSENT.TXT", Kind::Missing, 0},
        {"C:\\SEEN\\FILE.TXT", Kind::RegularFile, 0640},
        {"C:\\SEEN\\.\\FILE.TXT", Kind::RegularFile, 0640},
        {"C:\\SEEN\\LINK.TXT", Kind::Other, 0},
        {"C:\\SEEN\\DANGLING", Kind::Other, 0},
        {"C:\\SEEN\\Sub", Kind::Other, 0},
        {"C:\\SEEN\\LOWER.TXT", Kind::NotLooked, 0},
        {"C:\\SEEN\\SUB\\X", Kind::Missing, 0},
        {"C:\\GONE\\X", Kind::NotLooked, 0},
        {"C:\\", Kind::NotLooked, 0},
    };
    const DriveMap map(root);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dos);
        const DriveMap::HostEntry found = map.toHostEntry(row.dos);
        EXPECT_EQ(found.path.toStdString(), map.toHostPath(row.dos).toStdString());
        EXPECT_EQ(int(found.seen.kind), int(row.kind));
        EXPECT_EQ(found.seen.permissions, row.permissions);
    }
}

// Within a steady look a folder is looked at once; once it is looked at again or the look is
// over, a change made meanwhile is seen.
TEST_F(DriveMapTest, ASteadyLookSeesAChangeOnceRenewedOrOver) {
    const QString folder = c + "/PROG";
    for (const bool renew : {true, false}) {
        SCOPED_TRACE(renew ? "looked at again" : "over");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const DriveMap map(root);
        map.markChecked("C:\\PROG");
        {
            const DriveMap::SteadyLook look(map);
            EXPECT_TRUE(map.isChecked("C:\\PROG"));
            QThread::msleep(20);
            writeAll(folder + "/Theirs.txt", "theirs");
            EXPECT_TRUE(map.isChecked("C:\\PROG")) << "looked at once in the look";
            if (renew) {
                map.lookAgain();
                EXPECT_FALSE(map.isChecked("C:\\PROG"));
            }
        }
        EXPECT_FALSE(map.isChecked("C:\\PROG"));
    }
}

} // namespace

namespace {

// A name as spelled is put in its folder as toHostPath finds the folder, without a look at the
// name: it must not take the spelling of a file there in another case, and a folder that is
// not there, or a drive that is not mapped, gives nothing to open.
TEST_F(DriveMapTest, ASpelledHostPathKeepsTheNameAndFindsTheFolder) {
    const DriveMap map(root);
    struct Case {
        const char* dos;
        QString expected;
    };
    const Case cases[] = {
        {"C:\\KALVORA\\RUNLOG.TXT", c + "/kalvora/RUNLOG.TXT"},
        {"C:\\KALVORA\\RunLog.txt", c + "/kalvora/RunLog.txt"},
        {"C:\\CDROM\\..\\Kalvora\\NEW.DAT", c + "/kalvora/NEW.DAT"},
        {"C:\\MISSING\\RUNLOG.TXT", QString()},
        {"Q:\\KALVORA\\RUNLOG.TXT", QString()},
        {"C:\\", QString()},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.dos);
        EXPECT_EQ(map.spelledHostPath(check.dos).toStdString(), check.expected.toStdString());
    }
    EXPECT_EQ(map.spelledHostPath("C:\\KALVORA\\RunLog.txt"), map.toHostPath("C:\\KALVORA\\RunLog.txt"));
}

} // namespace

namespace {

// A name asked for in small letters whose capitals are there is found without listing the
// folder (shown by a folder that can only be passed through), and the capitals are what the
// listing would pick too: the first in name order of the spellings there.
TEST_F(DriveMapTest, ANameInCapitalsIsFoundWithoutAListingAndFirstInNameOrder) {
    const QString folder = c + "/SETUP";
    QDir().mkpath(folder);
    writeAll(folder + "/INSTALL.INF", "script");
    writeAll(folder + "/Install.inf", "another spelling");
    writeAll(folder + "/readme.TXT", "read me");
    EXPECT_EQ(DriveMap(root).toHostPath("C:\\SETUP\\install.inf").toStdString(),
              (folder + "/INSTALL.INF").toStdString());
    testsupport::PermissionBitsBind bind;
    if (!bind.binding())
        GTEST_SKIP() << "root's rights over permission bits cannot be dropped here";
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ExeOwner));
    const DriveMap map(root);
    EXPECT_EQ(map.toHostPath("C:\\SETUP\\install.inf").toStdString(),
              (folder + "/INSTALL.INF").toStdString());
    EXPECT_EQ(map.toHostPath("C:\\SETUP\\Install.INF").toStdString(),
              (folder + "/INSTALL.INF").toStdString());
    EXPECT_EQ(map.toHostPath("C:\\SETUP\\Install.inf").toStdString(),
              (folder + "/Install.inf").toStdString());
    // Neither spelling nor the capitals: only a listing could tell, and none can be made.
    EXPECT_EQ(map.toHostPath("C:\\SETUP\\README.txt").toStdString(), (folder + "/README.txt").toStdString());
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
}

} // namespace
