// SPDX-License-Identifier: GPL-3.0-or-later
// The registration process: the rewrite of a registration file, the merge programs in their
// order through the program starter, and the stand-in registration editor when neither exists.
#include "IntegrationFixture.h"
#include "support/FileSizeLimit.h"

#include "installer/core/StringTable.h"
#include "installer/integration/RegistrationEditor.h"
#include "installer/integration/RegistrationProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

using namespace installer;
using integrationtest::IntegrationFixture;

// With the default destination of prepare(), C:\PROG, the "[t]\KALVORA.REG" of the scripts expands
// to this path. It is a DOS path, so the tests reach the file on disk through hostPath().
const QString kRegFile = QStringLiteral("C:\\PROG\\KALVORA.REG");

// Runs the registration process alone, without the rest of an installation. A test calls start()
// with a script, writes the registration file, names the programs the starter shall not find, then
// calls runRegistration() and reads the outcome from the file, the starter, the messages and the
// continue flag.
class RegistrationTest : public IntegrationFixture {
protected:
    std::unique_ptr<RegistrationEditor> editor;

    // start() must have run before this, because context() dereferences the session. prepare()
    // comes first, as it sets the option string and the destination that [t] stands for. A new
    // editor and a new process are built at each call, so a test may call this in a loop.
    void runRegistration(const QString& options = QStringLiteral("1")) {
        prepare(options);
        editor = std::make_unique<RegistrationEditor>(drives, folders, starter);
        RegistrationProcess process(context(), drives, copies, starter, *editor);
        process.run();
    }
    // Compared as raw bytes: a text comparison could hide a changed line ending or a byte such as
    // 0xE9 that is not valid UTF-8 by itself.
    QByteArray regFile() const { return testsupport::readAll(hostPath(kRegFile)); }
};

// One session serves the whole table; what changes between the cases is the file on disk. Besides
// the bytes, each case checks that the file keeps its date and that a single program is started on
// it.
TEST_F(RegistrationTest, RewriteExpandsTokensWithCrLfAndKeepsEverythingElse) {
    start("[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n");
    struct RewriteCase {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    // A bare LF becomes CR LF, while a CR LF stays as it is, and a last line without a line feed
    // gets none. The token is found in either case, [t] or [T]. A CR with no LF after it ends no
    // line, so "a\rb\n" becomes "a\rb\r\n", with one CR added before the LF.
    const RewriteCase cases[] = {
        {"LF lines", "REGEDIT\nHKEY_CLASSES_ROOT\\.klv = Log [t]\n",
         "REGEDIT\r\nHKEY_CLASSES_ROOT\\.klv = Log C:\\PROG\r\n"},
        {"CR LF lines, no final line feed", "A  [T]\r\n\r\n\tB\xe9 ;x", "A  C:\\PROG\r\n\r\n\tB\xe9 ;x"},
        {"lone CR kept inside a line", "a\rb\n", "a\rb\r\n"},
    };
    for (const RewriteCase& c : cases) {
        writeDosFile(kRegFile, c.before);
        // A fixed moment in the past. A rewritten file would carry the present time, so the
        // comparison below holds only if the process puts the old date back.
        const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000);
        {
            // The block closes the file before the process opens it. setFileTime() needs an open
            // file, and ReadWrite opens it without cutting off the bytes just written.
            QFile file(hostPath(kRegFile));
            file.open(QIODevice::ReadWrite);
            file.setFileTime(date, QFileDevice::FileModificationTime);
        }
        // The starter adds up its command lines over the cases; without this the second case would
        // see two of them.
        starter.commandLines.clear();
        runRegistration();
        EXPECT_EQ(regFile(), c.after) << c.name;
        EXPECT_EQ(QFileInfo(hostPath(kRegFile)).lastModified(), date) << c.name;
        // The list has one element: once REGLOAD.EXE has started, REGEDIT.EXE is not tried.
        EXPECT_EQ(starter.commandLines, QStringList{QStringLiteral("REGLOAD.EXE /S C:\\PROG\\KALVORA.REG")})
            << c.name;
        EXPECT_TRUE(environment.state.continueFlag.isSet()) << c.name;
    }
    // The temporary copy is gone.
    EXPECT_TRUE(QDir(root.tempDir()).entryList({QStringLiteral("tmp*")}, QDir::Files).isEmpty());
}

// The fallback from the first merge program to the second is silent: no message is shown, and the
// installation may continue.
TEST_F(RegistrationTest, RegeditWhenRegloadIsMissingWithoutAMessage) {
    start("[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n");
    writeDosFile(kRegFile, "REGEDIT\r\n");
    starter.missingPrograms = {QStringLiteral("REGLOAD.EXE")};
    runRegistration();
    // The starter records a command line even when the program is missing, so the list shows both
    // attempts and their order.
    EXPECT_EQ(starter.commandLines, (QStringList{QStringLiteral("REGLOAD.EXE /S C:\\PROG\\KALVORA.REG"),
                                                 QStringLiteral("REGEDIT.EXE /S C:\\PROG\\KALVORA.REG")}));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(environment.state.continueFlag.isSet());
}

// Follows one merge through to the desktop: the entries go into REG.DAT, and from them come a MIME
// package, a desktop entry and a default application.
TEST_F(RegistrationTest, StandInMergesWhenNeitherProgramExists) {
    start("[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n");
    // The database before the merge. Its .KLV differs from the new .klv in case alone and is the
    // same key, so OldClass must give way to KalvoraLog instead of staying as a second line.
    writeDosFile(QStringLiteral("C:\\WINDOWS\\REG.DAT"),
                 "HKEY_CLASSES_ROOT\\.txt = txtfile\r\nHKEY_CLASSES_ROOT\\.KLV = OldClass\r\n");
    // The command line carries both kinds of placeholder. [t] is expanded by the rewrite before
    // the merge, while %1 is kept in REG.DAT and turns into %f in the desktop entry.
    writeDosFile(kRegFile, "REGEDIT\r\n"
                           "HKEY_CLASSES_ROOT\\.klv = KalvoraLog\r\n"
                           "HKEY_CLASSES_ROOT\\KalvoraLog = Kalvora run log\r\n"
                           "HKEY_CLASSES_ROOT\\KalvoraLog\\shell\\open\\command = [t]\\KALVORA3.EXE %1\r\n");
    starter.missingPrograms = {QStringLiteral("REGLOAD.EXE"), QStringLiteral("REGEDIT.EXE")};
    runRegistration();
    EXPECT_TRUE(ui.messages().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_TRUE(environment.state.continueFlag.isSet());
    // Sorted, the earlier entry kept.
    EXPECT_EQ(
        testsupport::readAll(hostPath(QStringLiteral("C:\\WINDOWS\\REG.DAT"))),
        QByteArray("HKEY_CLASSES_ROOT\\.klv = KalvoraLog\r\n"
                   "HKEY_CLASSES_ROOT\\.txt = txtfile\r\n"
                   "HKEY_CLASSES_ROOT\\KalvoraLog = Kalvora run log\r\n"
                   "HKEY_CLASSES_ROOT\\KalvoraLog\\shell\\open\\command = C:\\PROG\\KALVORA3.EXE %1\r\n"));
    // The file name comes from the class: KalvoraLog in small letters behind "ostrel-". The MIME
    // type is formed in the same way, and the glob comes from the .klv key.
    const QString package = QString::fromUtf8(
        testsupport::readAll(folders.dataHome + QStringLiteral("/mime/packages/ostrel-kalvoralog.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-ostrel-kalvoralog\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.klv\"/>")));
    const QString handler = QString::fromUtf8(
        testsupport::readAll(folders.dataHome + QStringLiteral("/applications/ostrel-kalvoralog.desktop")));
    // The line feeds at both ends of the text searched for make it match a whole line, not part of
    // a longer one.
    EXPECT_TRUE(handler.contains(QStringLiteral("\nMimeType=application/x-ostrel-kalvoralog;\n")));
    // Exec holds the host path of the program, since a Linux desktop cannot start
    // C:\PROG\KALVORA3.EXE by its DOS name.
    EXPECT_TRUE(handler.contains(QStringLiteral("\nExec=") +
                                 hostPath(QStringLiteral("C:\\PROG\\KALVORA3.EXE")) +
                                 QStringLiteral(" %f\n")))
        << handler.toStdString();
    const QString mimeapps =
        QString::fromUtf8(testsupport::readAll(folders.configHome + QStringLiteral("/mimeapps.list")));
    EXPECT_EQ(mimeapps,
              QStringLiteral(
                  "[Default Applications]\napplication/x-ostrel-kalvoralog=ostrel-kalvoralog.desktop;\n"));

    // The rest asks the real tool whether it understands the files written. Where xdg-mime is not
    // installed, the test ends here with what it has already checked.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return;
    QProcess query;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The data, configuration and system data folders are all pointed at the private ones, so an
    // association of the machine that runs the test cannot answer the query.
    env.insert(QStringLiteral("XDG_DATA_HOME"), folders.dataHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.configHome);
    env.insert(QStringLiteral("XDG_DATA_DIRS"), folders.dataHome);
    // Without these two variables xdg-mime sees no particular desktop from them and does not
    // choose that desktop's own tool on their account.
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DE"));
    query.setProcessEnvironment(env);
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("application/x-ostrel-kalvoralog")});
    ASSERT_TRUE(query.waitForFinished());
    // The tool ends its answer with a line feed, which trimmed() takes off.
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed(),
              QStringLiteral("ostrel-kalvoralog.desktop"));
}

// A link planted at the name of an association file is replaced; what it points to keeps its bytes.
TEST_F(RegistrationTest, AssociationFilesReplaceALinkAtTheirName) {
    start("[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n");
    writeDosFile(kRegFile, "REGEDIT\r\n"
                           "HKEY_CLASSES_ROOT\\.klv = KalvoraLog\r\n"
                           "HKEY_CLASSES_ROOT\\KalvoraLog\\shell\\open\\command = [t]\\KALVORA3.EXE %1\r\n");
    // Lies outside the data and configuration folders, so the link below is the one way a write to
    // the desktop entry could reach it.
    const QString victim = root.root() + QStringLiteral("/victim.txt");
    testsupport::writeAll(victim, "someone's");
    // The name must be the one the editor derives from KalvoraLog, or the link would not stand in
    // its way.
    const QString entry = folders.dataHome + QStringLiteral("/applications/ostrel-kalvoralog.desktop");
    // The link is made before the editor has run, so the applications folder does not exist yet.
    QDir().mkpath(QFileInfo(entry).path());
    ASSERT_TRUE(QFile::link(victim, entry));
    starter.missingPrograms = {QStringLiteral("REGLOAD.EXE"), QStringLiteral("REGEDIT.EXE")};
    runRegistration();
    EXPECT_TRUE(ui.messages().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo(entry).isSymLink());
    // Writing through the link would have put the desktop entry's text here.
    EXPECT_EQ(testsupport::readAll(victim), QByteArray("someone's"));
}

// Each case gives the messages, the continue flag and the number of starts together, because a
// failed merge, a missing file and a skipped entry differ in just these.
TEST_F(RegistrationTest, MessagesAndSkippedEntries) {
    struct FailureCase {
        const char* name;
        const char* script;
        const char* fileText; // nullptr: no registration file
        QStringList missing;
        QStringList messages;
        bool flagAfter;
        qsizetype starts;
    };
    const FailureCase cases[] = {
        {"no merge can run",
         "[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n",
         "not a registration file\r\n",
         {QStringLiteral("REGLOAD.EXE"), QStringLiteral("REGEDIT.EXE")},
         {QStringLiteral("Unable to execute program.\n\n\rREGEDIT.EXE /S C:\\PROG\\KALVORA.REG")},
         false,
         2},
        {"missing file",
         "[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n",
         nullptr,
         {},
         {QStringLiteral("Unable to locate C:\\PROG\\KALVORA.REG.")},
         false,
         0},
        {"mask fails: skipped, the next one read",
         "[RegistrationFiles]\r\n1=(C:\\NONE.REG){01}\r\n2=([t]\\KALVORA.REG)\r\n",
         "REGEDIT\r\n",
         {},
         {},
         true,
         1},
    };
    for (const FailureCase& c : cases) {
        // The state and the starter are made new for each case, and the file is removed so that
        // nullptr really means no file. The messages are not cleared; they are counted instead.
        environment = {};
        starter = {};
        QFile::remove(hostPath(kRegFile));
        if (c.fileText)
            writeDosFile(kRegFile, c.fileText);
        start(c.script);
        // Taken after start(), so messages from starting the installer are not counted as those of
        // the process.
        const qsizetype before = ui.messages().size();
        starter.missingPrograms = c.missing;
        runRegistration(QStringLiteral("10"));
        EXPECT_EQ(texts().mid(before), c.messages) << c.name;
        EXPECT_EQ(environment.state.continueFlag.isSet(), c.flagAfter) << c.name;
        EXPECT_EQ(starter.commandLines.size(), c.starts) << c.name;
    }
}

TEST_F(RegistrationTest, ARewriteThatCannotBeWrittenStopsAndLeavesTheFileAsItWas) {
    start("[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n");
    // 30 bytes that expand to 60: the copy fits in the limit, the rewrite does not.
    const QByteArray before = "REGEDIT\r\n[t] [t] [t] [t] [t]\r\n";
    // The process takes a 30-byte file. Each of the five tokens grows from 3 bytes to the 7 of
    // C:\PROG, which makes 50 bytes, and the limit below is 34.
    writeDosFile(kRegFile, before);
    {
        // The limit is held by this object, so the block keeps it to the run itself, and the
        // checks below work without it. active() tells whether the limit took effect; without it
        // the test would prove nothing.
        const testsupport::FileSizeLimit full(before.size() + 4);
        ASSERT_TRUE(full.active());
        runRegistration();
    }
    EXPECT_EQ(regFile(), before);
    EXPECT_FALSE(environment.state.continueFlag.isSet());
    // A merge program must not be started on a file whose tokens are still unexpanded.
    EXPECT_TRUE(starter.commandLines.isEmpty()) << starter.commandLines.join(u'|').toStdString();
    ASSERT_EQ(texts().size(), 1);
    // Just the fixed start of the text is compared; what follows the second blank line is left
    // open.
    EXPECT_TRUE(
        texts().first().startsWith(QStringLiteral("Unable to open file.\n\n\rC:\\PROG\\KALVORA.REG\n\n\r")))
        << texts().first().toStdString();
}

// Both the LF and the token must survive, so even the rewrite is left out. What the user sees
// instead is the expanded path in the status dialog.
TEST_F(RegistrationTest, DebugModeTouchesNothing) {
    start("[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n", true);
    writeDosFile(kRegFile, "REGEDIT\n[t]\n");
    runRegistration();
    EXPECT_EQ(regFile(), QByteArray("REGEDIT\n[t]\n"));
    EXPECT_TRUE(starter.commandLines.isEmpty());
    EXPECT_EQ(ui.statusText(StatusLine::Value1), kRegFile);
}

// Needs no fixture: parseRegistrationFile() and associationsOf() work on text and entries alone.
TEST(RegistrationEditor, BothFileForms) {
    // The older form has one "key = value" on a line. "not a key" is dropped without failing the
    // file, and a key with no value is still an entry, which makes two.
    const std::optional<RegistryEntries> old = parseRegistrationFile(QStringLiteral(
        "REGEDIT\r\nHKEY_CLASSES_ROOT\\.klv = KalvoraLog\r\nnot a key\r\nHKEY_CLASSES_ROOT\\Empty\r\n"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->value(QStringLiteral("HKEY_CLASSES_ROOT\\.klv")), QStringLiteral("KalvoraLog"));
    EXPECT_TRUE(old->contains(QStringLiteral("HKEY_CLASSES_ROOT\\Empty")));
    EXPECT_EQ(old->size(), 2);
    // The later form puts the key in brackets and its default value after @=. The named value
    // "Other" and the key under HKEY_LOCAL_MACHINE are left out, so two entries remain of the four
    // values.
    const std::optional<RegistryEntries> later = parseRegistrationFile(QStringLiteral(
        "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\.klv]\r\n@=\"KalvoraLog\"\r\n\r\n"
        "[HKEY_CLASSES_ROOT\\KalvoraLog\\shell\\open\\command]\r\n@=\"C:\\\\KALVORA\\\\K.EXE \\\"%1\\\"\"\r\n"
        "\"Other\"=\"ignored\"\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n@=\"not ours\"\r\n"));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->value(QStringLiteral("HKEY_CLASSES_ROOT\\KalvoraLog\\shell\\open\\command")),
              QStringLiteral("C:\\KALVORA\\K.EXE \"%1\""));
    EXPECT_EQ(later->size(), 2);
    // Text without a registration header gives no value at all, which differs from a valid file
    // with no entries.
    EXPECT_FALSE(parseRegistrationFile(QStringLiteral("[Desktop Entry]\r\n")));
    // A lone CR would start a line of its own in REG.DAT.
    const std::optional<RegistryEntries> cr =
        parseRegistrationFile(QStringLiteral("REGEDIT\nHKEY_CLASSES_ROOT\\a\rb = x\ry\n"));
    ASSERT_TRUE(cr);
    // The CR becomes a blank both in the key and in the value, so the entry still fits on one
    // line.
    EXPECT_EQ(cr->keys(), QStringList{QStringLiteral("HKEY_CLASSES_ROOT\\a b")});
    EXPECT_EQ(cr->first(), QStringLiteral("x y"));
    // The .klv key leads to the class KalvoraLog, which has an open command, so the two entries
    // make one association. The extension is given without its dot.
    const QList<FileAssociation> associations = associationsOf(*later);
    ASSERT_EQ(associations.size(), 1);
    EXPECT_EQ(associations[0].extension, QStringLiteral("klv"));
    EXPECT_EQ(associations[0].mimeType, QStringLiteral("application/x-ostrel-kalvoralog"));
}

} // namespace
