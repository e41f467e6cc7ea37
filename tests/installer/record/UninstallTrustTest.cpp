// SPDX-License-Identifier: GPL-3.0-or-later
// What an uninstall believes: a record only when no other user could have written it, and of a
// record only the entries an installation could have written.
#include "installer/record/InstallRecord.h"
#include "installer/record/RecordTrust.h"
#include "installer/record/Uninstaller.h"
#include "platform/DriveMap.h"
#include "support/ForeignOwners.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace installer {
namespace {

using testsupport::readAll;
using testsupport::writeAll;

// The modes go through chmod because the process umask cuts down the mode of a newly created file:
// under a umask of 022 a file created with 0666 ends up as 0644, and the writable cases would test
// nothing. ASSERT_EQ returns from this helper only, so after a failed chmod the calling test is
// marked failed but runs on.
void setMode(const QString& path, unsigned mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// Each row of the table sets up one record and its folder on disk, then compares the complete text
// of the reason, so a refusal for a different cause fails the row too.
TEST(RecordTrust, ARecordAnotherUserCouldHaveWrittenIsRefusedWithTheReason) {
    testsupport::TempDriveRoot root;
    const QString prog = root.driveC() + QStringLiteral("/PROG");
    const QString record = prog + QStringLiteral("/INSTALL.LOG");
    const struct {
        const char* what;
        unsigned recordMode;
        // 01777 and 0777 differ only in the sticky bit. With it set, users can add files to the
        // folder but cannot delete or rename one that belongs to somebody else, so the record
        // cannot be swapped and the folder is accepted; without it the same permissions are
        // refused.
        unsigned folderMode;
        QStringList foreign; // of prog, record
        bool link;
        QString reason; // empty: trusted
    } cases[] = {
        {"the user's own", 0644, 0755, {}, false, {}},
        {"a sticky folder all may write", 0600, 01777, {}, false, {}},
        {"another user's record",
         0644,
         0755,
         {record},
         false,
         QStringLiteral("INSTALL.LOG belongs to user 4242, not to you or root")},
        {"a record others may write",
         0666,
         0755,
         {},
         false,
         QStringLiteral("INSTALL.LOG is writable by other users (mode 0666)")},
        {"a record its group may write",
         0664,
         0755,
         {},
         false,
         QStringLiteral("INSTALL.LOG is writable by other users (mode 0664)")},
        {"another user's folder",
         0644,
         0755,
         {prog},
         false,
         QStringLiteral("its folder %1 belongs to user 4242, not to you or root").arg(prog)},
        {"a folder others may write",
         0644,
         0777,
         {},
         false,
         QStringLiteral("its folder %1 is writable by other users (mode 0777)").arg(prog)},
        {"a link in the record's place",
         0644,
         0755,
         {},
         true,
         QStringLiteral("INSTALL.LOG is a symbolic link")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a new folder in each round keeps the mode, the record or the link of the
        // previous row from deciding the next one.
        QDir(prog).removeRecursively();
        QDir().mkpath(prog);
        // In the link row the log itself lies outside PROG with ordinary owner and modes, which
        // leaves the link as the only ground for refusal.
        const QString real = c.link ? root.driveC() + QStringLiteral("/REAL.LOG") : record;
        writeAll(real, recordText({}));
        if (c.link) {
            ASSERT_TRUE(QFile::link(real, record));
        }
        // This comes after writing, when the file exists. In the link row it names the target
        // directly.
        setMode(real, c.recordMode);
        setMode(prog, c.folderMode);
        // Giving a file to another user normally needs root, so ownership is simulated: the paths
        // inserted here count as foreign, and the expected messages name user 4242 for them. A new
        // object per row starts with an empty set.
        testsupport::ForeignOwners owners;
        for (const QString& path : c.foreign)
            owners.foreign.insert(path);
        // An empty optional means the record is trusted; value_or turns it into the empty string
        // that the trusted rows carry as their reason.
        EXPECT_EQ(recordDistrust(record, owners).value_or(QString()), c.reason);
    }
    setMode(prog, 0755);
}

// Members are initialised in the order of declaration, and the drive map, the menu folders and
// both paths are built from root, so root has to stay first.
class UninstallReachTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives{root.root()};
    const platform::DesktopFolders menus{root.root() + QStringLiteral("/data"),
                                         root.root() + QStringLiteral("/config")};
    const QString prog = root.driveC() + QStringLiteral("/PROG");
    const QString outside = root.root() + QStringLiteral("/outside");

    // Builds an entry whose size and hash match the file as it is now, so that a refusal can only
    // come from where the path leads. The path is stored as the record spells it, a DOS path for
    // files and a host path for menu entries, while host is the file that gets read. That file
    // must exist before the call, since the digest is used without a check.
    RecordEntry digested(RecordEntry::Kind kind, const QString& path, const QString& host) {
        RecordEntry e;
        e.kind = kind;
        e.path = path;
        const std::optional<FileDigest> digest = digestOf(host);
        e.size = digest->size;
        e.sha256 = digest->sha256;
        return e;
    }
    // The values match the OTHER.INI written by the test below, section S with k=v, so the entry's
    // content gives no ground to pass it over.
    RecordEntry ini(const QString& path) {
        RecordEntry e;
        e.kind = RecordEntry::Kind::Ini;
        e.path = path;
        e.section = QStringLiteral("S");
        e.key = QStringLiteral("k");
        e.value = QStringLiteral("v");
        e.before = RecordEntry::Before::NoFile;
        return e;
    }
};

// A hand-written record naming files elsewhere: what the installation could have written goes,
// the rest is refused and listed, and the uninstall is not complete.
TEST_F(UninstallReachTest, EntriesOutsideWhatTheInstallationCouldWriteAreRefused) {
    QDir().mkpath(prog);
    QDir().mkpath(outside + QStringLiteral("/EMPTY"));
    QDir().mkpath(menus.applications());
    writeAll(prog + QStringLiteral("/A.TXT"), "ours");
    writeAll(menus.applications() + QStringLiteral("/ostrel-ours.desktop"), "[Desktop Entry]\n");
    writeAll(outside + QStringLiteral("/victim.txt"), "someone's");
    writeAll(outside + QStringLiteral("/menu.desktop"), "someone's menu");
    writeAll(outside + QStringLiteral("/OTHER.INI"), "[S]\r\nk=v\r\n");
    // Through this link C:\PROG\SUB\victim.txt looks as if it were below the record's folder, yet
    // it leads to the file outside. Comparing path text alone would let it through.
    ASSERT_TRUE(QFile::link(outside, prog + QStringLiteral("/SUB")));
    const QString victim = drives.toDosPath(outside + QStringLiteral("/victim.txt"));
    // The expected log line further down is built from this path, and the refusal it tests
    // concerns a file reached through Z: rather than C:.
    ASSERT_TRUE(victim.startsWith(QLatin1String("Z:\\")));
    RecordEntry dir;
    dir.kind = RecordEntry::Kind::Directory;
    dir.path = drives.toDosPath(outside + QStringLiteral("/EMPTY"));
    // Of the eight entries only A.TXT and ostrel-ours.desktop are acceptable. The victim file is
    // named three ways: by its Z: path, through the SUB link and by climbing out with "..".
    const QList<RecordEntry> entries{
        dir,
        digested(RecordEntry::Kind::File, QStringLiteral("C:\\PROG\\A.TXT"), prog + QStringLiteral("/A.TXT")),
        digested(RecordEntry::Kind::Menu, menus.applications() + QStringLiteral("/ostrel-ours.desktop"),
                 menus.applications() + QStringLiteral("/ostrel-ours.desktop")),
        digested(RecordEntry::Kind::File, victim, outside + QStringLiteral("/victim.txt")),
        digested(RecordEntry::Kind::File, QStringLiteral("C:\\PROG\\SUB\\victim.txt"),
                 outside + QStringLiteral("/victim.txt")),
        digested(RecordEntry::Kind::File, QStringLiteral("C:\\PROG\\..\\..\\..\\outside\\victim.txt"),
                 outside + QStringLiteral("/victim.txt")),
        digested(RecordEntry::Kind::Menu, outside + QStringLiteral("/menu.desktop"),
                 outside + QStringLiteral("/menu.desktop")),
        ini(drives.toDosPath(outside + QStringLiteral("/OTHER.INI"))),
    };
    const QString record = prog + QStringLiteral("/INSTALL.LOG");
    writeAll(record, recordText(entries));

    QStringList log;
    const UninstallReport report = Uninstaller(
                                       drives, [&log](const QString& line) { log << line; }, menus)
                                       .run(record, entries);
    // The menu entry comes first although the record lists it after A.TXT: entries are undone from
    // last to first.
    EXPECT_EQ(report.removed, (QStringList{menus.applications() + QStringLiteral("/ostrel-ours.desktop"),
                                           QStringLiteral("C:\\PROG\\A.TXT")}));
    // Six are left of the eight: three spellings of the victim, the EMPTY folder, the foreign menu
    // file and the INI file.
    EXPECT_EQ(report.refused.size(), 6) << report.refused.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("Refused, this installation cannot have written it (it is below neither a drive's "
                       "folder nor the record's own): ") +
        victim));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Refused, this installation cannot have written it (it is in none "
                                    "of the menu folders): ") +
                     outside + QStringLiteral("/menu.desktop")));
    // The report alone would not show that a refused entry was left untouched, so the files
    // themselves are read back and compared byte for byte.
    EXPECT_EQ(readAll(outside + QStringLiteral("/victim.txt")), QByteArray("someone's"));
    EXPECT_EQ(readAll(outside + QStringLiteral("/menu.desktop")), QByteArray("someone's menu"));
    EXPECT_EQ(readAll(outside + QStringLiteral("/OTHER.INI")), QByteArray("[S]\r\nk=v\r\n"));
    EXPECT_TRUE(QDir(outside + QStringLiteral("/EMPTY")).exists());
    const QStringList summary = summaryLines(report);
    EXPECT_TRUE(summary.contains(QStringLiteral("Refused, where this installation cannot have written:")));
    EXPECT_EQ(summary.last(), QStringLiteral("Outcome: uninstallation not complete"));
}

// An installation into a folder outside C: (the browser gives Z: paths) is still undone there.
TEST_F(UninstallReachTest, AnInstallationOutsideTheDrivesIsUndoneInsideItsOwnFolder) {
    // The folder lies below the same outside directory whose entries the previous test sees
    // refused. The difference is that INSTALL.LOG now sits in it, which makes it the record's own
    // folder.
    const QString own = outside + QStringLiteral("/APP");
    QDir().mkpath(own);
    writeAll(own + QStringLiteral("/A.TXT"), "ours");
    RecordEntry dir;
    dir.kind = RecordEntry::Kind::Directory;
    dir.path = drives.toDosPath(own);
    // The directory is recorded before the file in it, as an installation creates them. Undone in
    // reverse, the file goes first and the folder can then be removed.
    const QList<RecordEntry> entries{dir, digested(RecordEntry::Kind::File, drives.toDosPath(own + "/A.TXT"),
                                                   own + QStringLiteral("/A.TXT"))};
    const QString record = own + QStringLiteral("/INSTALL.LOG");
    writeAll(record, recordText(entries));
    const UninstallReport report = Uninstaller(
                                       drives, [](const QString&) {}, menus)
                                       .run(record, entries);
    EXPECT_TRUE(report.refused.isEmpty()) << report.refused.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(report.directories, QStringList{dir.path});
    // The folder also held INSTALL.LOG, so its absence shows that the record was removed along
    // with the installed file.
    EXPECT_FALSE(QDir(own).exists());
}

} // namespace
} // namespace installer
