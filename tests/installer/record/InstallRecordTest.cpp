// The installation record's lines, taking an INI key back out, and the uninstall over a record.
#include "installer/record/InstallRecord.h"
#include "installer/record/Uninstaller.h"
#include "platform/DriveMap.h"
#include "platform/ProfileFile.h"
#include "support/TempDriveRoot.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

namespace installer {
namespace {

RecordEntry fileEntry(const QString& path, bool replaced) {
    RecordEntry e;
    e.kind = RecordEntry::Kind::File;
    e.path = path;
    e.size = 12;
    e.sha256 = QByteArray(64, 'a');
    e.replaced = replaced;
    return e;
}

RecordEntry iniEntry(RecordEntry::Before before, const QString& previous) {
    RecordEntry e;
    e.kind = RecordEntry::Kind::Ini;
    e.path = QStringLiteral("C:\\WINDOWS\\WIN.INI");
    e.section = QStringLiteral("Sec\ttion");
    e.key = QStringLiteral("Key");
    e.value = QStringLiteral("100%");
    e.before = before;
    e.previous = previous;
    return e;
}

TEST(InstallRecord, EveryPathAndValueComesBackAsWritten) {
    RecordEntry dir;
    dir.kind = RecordEntry::Kind::Directory;
    dir.path = QStringLiteral("C:\\A B\\%09 not a tab");
    RecordEntry reg;
    reg.kind = RecordEntry::Kind::Registration;
    reg.path = QStringLiteral("C:\\PROG\\X.REG");
    RecordEntry menu = fileEntry(QStringLiteral("/home/u/.local/share/applications/a\nb.desktop"), false);
    menu.kind = RecordEntry::Kind::Menu;
    const QList<RecordEntry> entries{
        dir,
        fileEntry(QStringLiteral("C:\\PROG\\TAB\tNAME\r\n.TXT"), false),
        fileEntry(QStringLiteral("C:\\PROG\\\u00e9t\u00e9.TXT"), true),
        menu,
        iniEntry(RecordEntry::Before::Value, QString()),
        iniEntry(RecordEntry::Before::Value, QStringLiteral("old\tvalue")),
        iniEntry(RecordEntry::Before::NoKey, {}),
        iniEntry(RecordEntry::Before::NoFile, {}),
        reg,
    };
    const QByteArray text = recordText(entries);
    // One line per entry and the first line: nothing a path holds starts a line or a field.
    EXPECT_EQ(text.count('\n'), entries.size() + 1);
    const ParsedRecord parsed = parseRecord(text);
    EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.entries, entries);
}

TEST(InstallRecord, TheDigestIsTheFilesSha256) {
    // Known vectors, and a file that spans more than one read block.
    const testsupport::TempDriveRoot root;
    QByteArray large(3 * (1 << 20) + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 131) >> 3);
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
        ASSERT_TRUE(digest) << c.bytes.size();
        EXPECT_EQ(digest->size, std::uint64_t(c.bytes.size()));
        EXPECT_EQ(digest->sha256, c.sha256) << c.bytes.size();
    }
    EXPECT_FALSE(digestOf(root.driveC() + QStringLiteral("/MISSING.BIN")));
}

TEST(InstallRecord, ALineItCannotReadIsRefusedWithItsNumber) {
    const QByteArray header = "install-record\t1\n";
    const QByteArray sha(64, 'b');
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
        {header + "ini\tC:\\A.INI\ts\tk\tv\twhatever\n", "line 2: \"value\", \"nokey\" or \"nofile\""},
    };
    for (const auto& c : cases) {
        const ParsedRecord parsed = parseRecord(c.text);
        EXPECT_TRUE(parsed.error.startsWith(QLatin1String(c.error)))
            << c.text.toStdString() << " -> " << parsed.error.toStdString();
    }
}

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

TEST(ProfileRemoveKey, TakingBackAnAddedKeyRestoresTheBytes) {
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
        ASSERT_TRUE(document.setValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                      QStringLiteral("v")));
        EXPECT_TRUE(document.removeKey(QString::fromLatin1(c.section), QString::fromLatin1(c.key)));
        EXPECT_EQ(document.serialize(), c.before) << c.section;
    }
    platform::ProfileDocument document = platform::ProfileDocument::parse("[A]\r\n; note\r\nx=1\r\n");
    EXPECT_FALSE(document.removeKey(QStringLiteral("A"), QStringLiteral("missing")));
    EXPECT_TRUE(document.removeKey(QStringLiteral("A"), QStringLiteral("X")));
    // The comment is the section's still: its header stays.
    EXPECT_EQ(document.serialize(), QByteArray("[A]\r\n; note\r\n"));
}

// What the user changed after the installation stays, and the summary says so.
TEST(Uninstaller, WhatChangedSinceTheInstallationIsKeptAndListed) {
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives(root.root());
    const QString prog = root.driveC() + QStringLiteral("/PROG");
    QDir().mkpath(prog + QStringLiteral("/MINE"));
    testsupport::writeAll(prog + QStringLiteral("/A.TXT"), "as installed");
    testsupport::writeAll(prog + QStringLiteral("/B.TXT"), "as installed");
    testsupport::writeAll(root.driveC() + QStringLiteral("/WIN.INI"),
                          "[S]\r\nk=the user's\r\nj=installed\r\n");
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
    RecordEntry reg;
    reg.kind = RecordEntry::Kind::Registration;
    reg.path = QStringLiteral("C:\\PROG\\X.REG");
    const QList<RecordEntry> entries{dir, fileLine("A.TXT"), fileLine("B.TXT"), k, j, reg};
    const QString record = prog + QStringLiteral("/INSTALL.LOG");
    testsupport::writeAll(record, recordText(entries));
    testsupport::writeAll(prog + QStringLiteral("/B.TXT"), "edited");

    QStringList log;
    const UninstallReport report =
        Uninstaller(drives, [&log](const QString& line) { log << line; }).run(record, entries);
    EXPECT_EQ(report.removed, QStringList{QStringLiteral("C:\\PROG\\A.TXT")});
    EXPECT_EQ(report.changed,
              (QStringList{QStringLiteral("C:\\WIN.INI [S] k"), QStringLiteral("C:\\PROG\\B.TXT")}));
    EXPECT_EQ(report.restored, QStringList{QStringLiteral("C:\\WIN.INI [S] j")});
    EXPECT_EQ(report.registrations, QStringList{QStringLiteral("C:\\PROG\\X.REG")});
    EXPECT_TRUE(report.recordRemoved);
    EXPECT_TRUE(report.directories.isEmpty());
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/WIN.INI")),
              QByteArray("[S]\r\nk=the user's\r\nj=old\r\n"));
    EXPECT_EQ(testsupport::readAll(prog + QStringLiteral("/B.TXT")), QByteArray("edited"));
    EXPECT_TRUE(log.contains(QStringLiteral("Kept, not empty: C:\\PROG")));
    const QStringList summary = summaryLines(report);
    EXPECT_TRUE(summary.contains(QStringLiteral("  C:\\PROG\\B.TXT")));
    EXPECT_EQ(summary.last(), QStringLiteral("Outcome: uninstallation complete"));
}

} // namespace
} // namespace installer
