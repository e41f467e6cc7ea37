// SPDX-License-Identifier: GPL-3.0-or-later
// What an uninstall keeps and what it takes as the installation's own: files a running program
// uses (kept, asked about, left in the record for the next uninstall), and files a later run of
// the same installation replaced.
#include "installer/record/InstallRecordWriter.h"
#include "installer/record/Uninstaller.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/script/InstallState.h"
#include "platform/DriveMap.h"
#include "support/FixedInUseProbe.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace installer {
namespace {

class UninstallKeptFilesTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives{root.root()};
    QString prog = root.driveC() + QStringLiteral("/PROG");
    QString record = prog + QStringLiteral("/INSTALL.LOG");
    QString program = prog + QStringLiteral("/PROG.EXE");
    QStringList log;

    UninstallKeptFilesTest() { QDir().mkpath(prog); }

    // The file as installed (its content named by text), and its entry.
    RecordEntry installed(const QString& host, const QString& path, RecordEntry::Kind kind, bool replaced,
                          const QByteArray& text = "as installed") {
        testsupport::writeAll(host, text);
        const std::optional<FileDigest> digest = digestOf(host);
        RecordEntry e;
        e.kind = kind;
        e.path = path;
        e.size = digest->size;
        e.sha256 = digest->sha256;
        e.replaced = replaced;
        return e;
    }
    static RecordEntry directory(const QString& path) {
        RecordEntry e;
        e.kind = RecordEntry::Kind::Directory;
        e.path = path;
        return e;
    }
    UninstallReport uninstall(const QList<RecordEntry>& entries, InUseCheck inUse = {}) {
        testsupport::writeAll(record, recordText(entries));
        return Uninstaller(drives, [this](const QString& line) { log << line; },
                           {root.root() + QStringLiteral("/data"), root.root() + QStringLiteral("/config")},
                           nullptr, std::move(inUse))
            .run(record, entries);
    }
};

// A file a running program uses stays: unattended it is kept at once, in the window the user is
// asked, and Retry after ending the program removes it. What is kept stays in the record, with
// the directories, so the next uninstall finishes; the outcome is not complete until then.
TEST_F(UninstallKeptFilesTest, AFileARunningProgramUsesIsKeptUnlessTheUserEndsItAndRetries) {
    struct Case {
        const char* name;
        int busyFor;                    // questions the probe answers "in use"
        QList<InUseChoice> answers;     // the user's, in turn; none: unattended
        bool removed;
        int asked;
        bool installedTwice = false; // a second run's entry names it "replaced", as earlier versions did
    };
    const QList<Case> cases{
        {"unattended", 100, {}, false, 0},
        {"skipped", 100, {InUseChoice::Skip}, false, 1},
        {"retried after the program ended", 1, {InUseChoice::Retry}, true, 1},
        {"retried while it still runs, then skipped", 100, {InUseChoice::Retry, InUseChoice::Skip}, false, 2},
        {"installed twice, unattended", 100, {}, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(prog).removeRecursively();
        QDir().mkpath(prog + QStringLiteral("/HELP"));
        const RecordEntry exe = installed(program, QStringLiteral("C:\\PROG\\PROG.EXE"), RecordEntry::Kind::File, false);
        const RecordEntry help = installed(prog + QStringLiteral("/HELP/A.HTM"), QStringLiteral("C:\\PROG\\HELP\\A.HTM"),
                                           RecordEntry::Kind::File, false);
        QList<RecordEntry> entries{directory(QStringLiteral("C:\\PROG")), exe,
                                   directory(QStringLiteral("C:\\PROG\\HELP")), help};
        if (c.installedTwice) {
            RecordEntry again = exe;
            again.replaced = true;
            entries << again;
        }
        testsupport::FixedInUseProbe probe;
        probe.busyFor[program] = c.busyFor;
        probe.holders[program] = QStringLiteral("PROG.EXE (process 4711)");
        QList<std::pair<QString, QString>> questions;
        InUseCheck inUse{&probe, {}};
        if (!c.answers.isEmpty())
            inUse.ask = [&](const QString& path, const QString& holder) {
                questions.append({path, holder});
                return c.answers.value(questions.size() - 1, InUseChoice::Skip);
            };
        log.clear();
        const UninstallReport report = uninstall(entries, inUse);

        EXPECT_EQ(questions.size(), c.asked);
        for (const auto& [path, holder] : questions) {
            EXPECT_EQ(path, QStringLiteral("C:\\PROG\\PROG.EXE"));
            EXPECT_EQ(holder, QStringLiteral("PROG.EXE (process 4711)"));
        }
        EXPECT_FALSE(QFileInfo::exists(prog + QStringLiteral("/HELP"))) << "what is not in use goes";
        EXPECT_EQ(QFileInfo::exists(program), !c.removed);
        EXPECT_EQ(report.complete(), c.removed);
        EXPECT_EQ(summaryLines(report).last(), c.removed ? QStringLiteral("Outcome: uninstallation complete")
                                                         : QStringLiteral("Outcome: uninstallation not complete"));
        if (c.removed) {
            EXPECT_FALSE(QFileInfo::exists(prog)) << log.join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(log.contains(QStringLiteral("Kept, in use by PROG.EXE (process 4711): C:\\PROG\\PROG.EXE")))
            << log.join(u'\n').toStdString();
        EXPECT_EQ(report.inUse, QStringList{QStringLiteral("C:\\PROG\\PROG.EXE, in use by PROG.EXE (process 4711)")});
        EXPECT_TRUE(summaryLines(report).contains(
            QStringLiteral("Kept because a running program uses them; uninstall again once it has ended:")));
        EXPECT_FALSE(report.recordRemoved);
        const ParsedRecord left = parseRecord(testsupport::readAll(record));
        EXPECT_EQ(left.entries, (QList<RecordEntry>{directory(QStringLiteral("C:\\PROG")),
                                                    directory(QStringLiteral("C:\\PROG\\HELP")), exe}));

        // Once the program has ended, the next uninstall finishes from what the record kept.
        probe.busyFor[program] = 0;
        const UninstallReport next = uninstall(left.entries, inUse);
        EXPECT_TRUE(next.complete());
        EXPECT_EQ(next.removed, QStringList{QStringLiteral("C:\\PROG\\PROG.EXE")});
        EXPECT_FALSE(QFileInfo::exists(prog)) << log.join(u'\n').toStdString();
    }
}

// An INI file that a running program holds open for writing is not replaced under it: its values
// wait in the record, with the folders, and the next uninstall puts them back once it has let go.
TEST_F(UninstallKeptFilesTest, AnIniFileARunningProgramWritesIsPutBackByTheNextUninstall) {
    const QString ini = root.driveC() + QStringLiteral("/WINDOWS/A.INI");
    QDir().mkpath(QFileInfo(ini).path());
    testsupport::writeAll(ini, "[S]\r\nK = new\r\nAdded=1\r\n");
    RecordEntry changed;
    changed.kind = RecordEntry::Kind::Ini;
    changed.path = QStringLiteral("C:\\WINDOWS\\A.INI");
    changed.section = QStringLiteral("S");
    changed.key = QStringLiteral("K");
    changed.value = QStringLiteral("new");
    changed.before = RecordEntry::Before::Value;
    changed.previous = QStringLiteral(" old");
    RecordEntry added = changed;
    added.key = QStringLiteral("Added");
    added.value = QStringLiteral("1");
    added.before = RecordEntry::Before::SectionOnly;
    added.previous.clear();
    const RecordEntry exe = installed(program, QStringLiteral("C:\\PROG\\PROG.EXE"), RecordEntry::Kind::File, false);
    const QList<RecordEntry> entries{directory(QStringLiteral("C:\\PROG")), exe, changed, added};
    testsupport::FixedInUseProbe probe;
    probe.busyFor[ini] = 1;
    probe.holders[ini] = QStringLiteral("EDITOR (process 4711)");

    const UninstallReport report = uninstall(entries, {&probe, {}});
    EXPECT_FALSE(report.complete());
    EXPECT_EQ(report.failures,
              (QStringList{QStringLiteral("C:\\WINDOWS\\A.INI [S] Added: it is being written by EDITOR (process 4711)"),
                           QStringLiteral("C:\\WINDOWS\\A.INI [S] K: it is being written by EDITOR (process 4711)")}));
    EXPECT_EQ(testsupport::readAll(ini), QByteArray("[S]\r\nK = new\r\nAdded=1\r\n"));
    EXPECT_FALSE(QFileInfo::exists(program)) << "what no program uses goes";
    const ParsedRecord left = parseRecord(testsupport::readAll(record));
    EXPECT_EQ(left.entries, (QList<RecordEntry>{directory(QStringLiteral("C:\\PROG")), changed, added}));

    const UninstallReport next = uninstall(left.entries, {&probe, {}});
    EXPECT_TRUE(next.complete()) << log.join(u'\n').toStdString();
    EXPECT_EQ(testsupport::readAll(ini), QByteArray("[S]\r\nK = old\r\n"));
    EXPECT_FALSE(QFileInfo::exists(prog));
}

// A file that this same record brought new is the installation's own, however often a later run
// of it replaced it (records of earlier versions called such a file "replaced"); a file that was
// there before the first run is kept.
TEST_F(UninstallKeptFilesTest, AFileTheRecordBroughtNewGoesThoughALaterRunReplacedIt) {
    const QString menus = root.root() + QStringLiteral("/config/menus/applications-merged");
    const QString packages = root.root() + QStringLiteral("/data/mime/packages");
    QDir().mkpath(menus);
    QDir().mkpath(packages);
    struct Case {
        const char* name;
        QString host;
        QString path;
        RecordEntry::Kind kind;
        QList<bool> replacedInTurn; // each run's entry for the file
        bool removed;
    };
    const QString menu = menus + QStringLiteral("/ostrel-kalvora.menu");
    const QString package = packages + QStringLiteral("/ostrel-kalvoralog.xml");
    const QList<Case> cases{
        {"installed file", program, QStringLiteral("C:\\PROG\\PROG.EXE"), RecordEntry::Kind::File, {false, true}, true},
        {"menu file", menu, menu, RecordEntry::Kind::Menu, {false, true, true}, true},
        {"MIME package", package, package, RecordEntry::Kind::Association, {false, true}, true},
        {"menu file the user had", menu, menu, RecordEntry::Kind::Menu, {true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<RecordEntry> entries;
        for (const bool replaced : c.replacedInTurn)
            entries << installed(c.host, c.path, c.kind, replaced);
        log.clear();
        const UninstallReport report = uninstall(entries);
        EXPECT_EQ(QFileInfo::exists(c.host), !c.removed) << log.join(u'\n').toStdString();
        EXPECT_EQ(report.replaced, c.removed ? QStringList{} : QStringList{c.path});
        EXPECT_TRUE(report.complete());
    }
}

// The writer keeps what a record brought new as new when a later run replaces it: the MIME
// package and handler entry the stand-in registration editor writes as well as files and menus.
TEST_F(UninstallKeptFilesTest, ALaterRunRecordsWhatTheRecordBroughtNewAsNewAgain) {
    InstallState state;
    state.destinationDirectory = QStringLiteral("C:\\PROG");
    SilentInstallerUi ui;
    const QString package = root.root() + QStringLiteral("/data/mime/packages/ostrel-kalvoralog.xml");
    const QString menu = root.root() + QStringLiteral("/config/menus/applications-merged/ostrel-kalvora.menu");
    QDir().mkpath(QFileInfo(package).path());
    QDir().mkpath(QFileInfo(menu).path());
    testsupport::writeAll(package, "<mime-info/>\n");
    testsupport::writeAll(menu, "<Menu/>\n");
    for (const bool existedBefore : {false, true}) {
        {
            InstallRecordWriter writer(drives, state, DefaultRecordName, ui);
            writer.associationFileWritten(package, existedBefore);
            writer.menuFileWritten(menu, existedBefore);
        }
        // The same set installed again over the first run.
        InstallRecordWriter again(drives, state, DefaultRecordName, ui);
        again.associationFileWritten(package, true);
        again.menuFileWritten(menu, true);
        const ParsedRecord parsed = parseRecord(testsupport::readAll(record));
        ASSERT_EQ(parsed.entries.size(), 4);
        for (const RecordEntry& entry : parsed.entries)
            EXPECT_EQ(entry.replaced, existedBefore) << entry.path.toStdString();
        QFile::remove(record);
    }
}

} // namespace
} // namespace installer
