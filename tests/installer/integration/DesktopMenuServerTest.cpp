// SPDX-License-Identifier: GPL-3.0-or-later
// The host shell server: the menu files it writes from the command text, checked by the
// freedesktop validator where it is installed, text from a script kept inside its entry, and
// the command run as one program with its arguments.
#include "IntegrationFixture.h"

#include "platform/DesktopMenuServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/file.h>
#include <unistd.h>

namespace {

using integrationtest::IntegrationFixture;

// Sends group and item commands to a server that writes menu files below the fixture's data and
// configuration folders, then reads those files back from disk. Launch lines are compared as the
// words desktopExecWords() gets from an entry, so the tests check the program and arguments and
// not the quoting. Some tests go on to start the program, directly or through the desktop's
// launcher. The last ones need no fixture and call the parsing and text helpers by themselves.
class DesktopMenuServerTest : public IntegrationFixture {
protected:
    // Built from members of the base class, which are initialised before this one.
    platform::DesktopMenuServer server{drives, folders};

    QString applications() const { return folders.dataHome + QStringLiteral("/applications"); }
    QStringList entries() const {
        // QDir sorts by name unless told otherwise, and the expected lists in the tests rely on
        // that order.
        return QDir(applications()).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    }
    QString entry(const QString& name) const {
        return QString::fromUtf8(testsupport::readAll(applications() + QLatin1Char('/') + name));
    }
    // Validates with desktop-file-validate; empty when it passes (or is not installed).
    static QString validation(const QString& path) {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            return {};
        QProcess process;
        process.start(validator, {path});
        process.waitForFinished();
        const QString out =
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        // Any output counts as a failure even when the exit code is 0, so warnings and hints show
        // up too.
        return process.exitCode() == 0 && out.trimmed().isEmpty() ? QString() : out;
    }
};

using platform::desktopExecWords;

TEST_F(DesktopMenuServerTest, GroupAndItemsBecomeAValidSubmenu) {
    // The second item fills its seventh field, the working directory, which must come out as Path=
    // in its entry. The four fields between name and directory stay empty.
    ASSERT_TRUE(server.execute(
        QStringLiteral("[CreateGroup(Kalvora 3.0)][AddItem(C:\\KALVORA\\KALVORA3.EXE,Kalvora 3.0)]"
                       "[AddItem(C:\\KALVORA\\README.TXT,Read me,,,,,C:\\KALVORA)][ExitProgman(1)]")));
    // File names are made from the group and item names: "Kalvora 3.0" becomes "kalvora_3_0", with
    // the blank and the dot each turned into an underscore. The shown name keeps its spelling
    // inside the file.
    const QString directory =
        folders.dataHome + QStringLiteral("/desktop-directories/ostrel-kalvora_3_0.directory");
    const QString menu =
        folders.configHome + QStringLiteral("/menus/applications-merged/ostrel-kalvora_3_0.menu");
    ASSERT_TRUE(QFileInfo::exists(directory));
    ASSERT_TRUE(QFileInfo::exists(menu));
    EXPECT_TRUE(
        QString::fromUtf8(testsupport::readAll(menu)).contains(QStringLiteral("<Name>Kalvora 3.0</Name>")));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("ostrel-kalvora_3_0-kalvora_3_0.desktop"),
                                      QStringLiteral("ostrel-kalvora_3_0-read_me.desktop")}));
    const QString program = entry(QStringLiteral("ostrel-kalvora_3_0-kalvora_3_0.desktop"));
    EXPECT_TRUE(program.contains(QStringLiteral("\nName=Kalvora 3.0\n")));
    EXPECT_EQ(desktopExecWords(program), QStringList{hostPath(QStringLiteral("C:\\KALVORA\\KALVORA3.EXE"))});
    // Found also by desktops that ignore submenus.
    EXPECT_TRUE(program.contains(QStringLiteral("\nCategories=Utility;X-Ostrel-kalvora_3_0;\n")));
    const QString readme = entry(QStringLiteral("ostrel-kalvora_3_0-read_me.desktop"));
    EXPECT_TRUE(readme.contains(QStringLiteral("\nPath=") + hostPath(QStringLiteral("C:\\KALVORA")) + u'\n'));
    // The menu file is left out because it is XML, which this validator does not read.
    for (const QString& file :
         {directory, applications() + QStringLiteral("/ostrel-kalvora_3_0-kalvora_3_0.desktop"),
          applications() + QStringLiteral("/ostrel-kalvora_3_0-read_me.desktop")})
        EXPECT_EQ(validation(file), QString()) << file.toStdString();
}

// A menu folder that another user made a link to a folder of theirs gets no file (as root the
// link can truly be another user's; otherwise there is nothing to show).
TEST_F(DesktopMenuServerTest, NoMenuFileGoesThroughAFolderLinkAnotherUserPlanted) {
    const QString outside = root.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QDir().mkpath(folders.dataHome);
    ASSERT_TRUE(QFile::link(outside, applications()));
    // lchown changes the owner of the link itself, where chown would change the folder it points
    // to. The number 4242 only has to differ from the user running the test.
    if (::lchown(QFile::encodeName(applications()).constData(), 4242, 4242) != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    // The refused file makes the whole command fail. Nothing may reach the link's target, and
    // writtenFiles() must not claim the path.
    EXPECT_FALSE(server.execute(
        QStringLiteral("[CreateGroup(Kalvora 3.0)][AddItem(C:\\KALVORA\\KALVORA3.EXE,Kalvora)]")));
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_FALSE(server.writtenFiles().contains(applications() +
                                                QStringLiteral("/ostrel-kalvora_3_0-kalvora.desktop")));
}

TEST_F(DesktopMenuServerTest, ScriptTextNeverLeavesItsEntry) {
    // Item names with line breaks, "=" and a section header must stay one Name line; a
    // command with shell metacharacters is one program with arguments.
    const QString hostile = QStringLiteral("Evil\n[Desktop Entry]\nExec=rm -rf ~\rName=x = y");
    ASSERT_TRUE(server.execute(QStringLiteral("[CreateGroup(Bad\n[Desktop Entry])][AddItem(C:\\APP\\RUN.EXE "
                                              "a;b $HOME&&rm `id` |x %1 \"two words\",") +
                               hostile + QStringLiteral(")]")));
    const QStringList files = entries();
    ASSERT_EQ(files.size(), 1);
    const QString text = entry(files.first());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Counts lines by how they begin. The hostile name carries a header, an Exec= and a Name= of
    // its own, so a second match for one of them would mean that a line break got through.
    const auto count = [&](const QString& start) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QString& l) { return l.startsWith(start); });
    };
    EXPECT_EQ(count(QStringLiteral("[")), 1) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Exec=")), 1) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Name=")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\r')), 0);
    // Line breaks are kept as the two-character escapes \n and \r, which leaves the whole name on
    // one line.
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Evil\\n[Desktop Entry]\\nExec=rm -rf ~\\rName=x = y\n")))
        << text.toStdString();
    // Only blanks outside quotes split the command: "$HOME&&rm" stays one word, and the quoted
    // "two words" is one argument without its quotes. "%1" comes back as plain text.
    EXPECT_EQ(desktopExecWords(text),
              (QStringList{hostPath(QStringLiteral("C:\\APP\\RUN.EXE")), QStringLiteral("a;b"),
                           QStringLiteral("$HOME&&rm"), QStringLiteral("`id`"), QStringLiteral("|x"),
                           QStringLiteral("%1"), QStringLiteral("two words")}));
    EXPECT_EQ(validation(applications() + QLatin1Char('/') + files.first()), QString());
    const QString directory =
        QDir(folders.dataHome + QStringLiteral("/desktop-directories")).entryList(QDir::Files).value(0);
    // Each character that cannot stay becomes one underscore: the line break and "[" give the two
    // after "bad", the blank gives one, and "]" gives the last.
    EXPECT_EQ(directory, QStringLiteral("ostrel-bad__desktop_entry_.directory"));
    EXPECT_EQ(validation(folders.dataHome + QStringLiteral("/desktop-directories/") + directory), QString());
}

TEST_F(DesktopMenuServerTest, TheItemsCommandRunsTheInstalledProgram) {
    // A stand-in for an installed program: it writes its arguments where the test looks.
    const QString out = root.root() + QStringLiteral("/arguments.txt");
    // The script prints one argument per line, so an argument split at the wrong place would show
    // as an extra line.
    writeDosFile(QStringLiteral("C:\\APP\\RECORD.EXE"),
                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out.toUtf8() + "'\n");
    // The file is started directly, so it needs the execute permission besides its "#!" line.
    QFile::setPermissions(hostPath(QStringLiteral("C:\\APP\\RECORD.EXE")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(server.execute(QStringLiteral(
        "[CreateGroup(App)][AddItem(C:\\APP\\RECORD.EXE C:\\APP\\DATA.LOG a;b $HOME `id`,Record)]")));
    const QStringList words = desktopExecWords(entry(QStringLiteral("ostrel-app-record.desktop")));
    // first() must not be called on an empty list, so the test has to stop here if no words were
    // found.
    ASSERT_FALSE(words.isEmpty());
    QProcess program;
    program.start(words.first(), words.mid(1));
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitCode(), 0);
    // The argument that is a DOS path arrives as a host path. The rest arrives as written, since
    // no shell expands $HOME or runs `id` on the way.
    EXPECT_EQ(QString::fromUtf8(testsupport::readAll(out)),
              hostPath(QStringLiteral("C:\\APP\\DATA.LOG")) + QStringLiteral("\na;b\n$HOME\n`id`\n"));
}

TEST_F(DesktopMenuServerTest, AnItemWithBlanksQuotesAndPercentInItsPathLaunchesFromTheDesktop) {
    // As a desktop launches it: GLib's launcher reads the entry, checks the program and starts it.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed (scripts/setup.sh installs libglib2.0-bin)";
    const QString out = root.root() + QStringLiteral("/arguments.txt");
    const struct {
        const char* folder;
        const char* program;
    } cases[] = {
        {"C:\\MY APPS", "MY PROG"},   {"C:\\MY \"Q\" APPS", "MY PROG"},
        {"C:\\100% DONE", "MY PROG"}, {"C:\\A \"B\" 50% C", "R \"1\" 5% X"},
        {"C:\\PLAIN", "GO 100%"},
    };
    for (const auto& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        const QString program = folder + u'\\' + QString::fromUtf8(c.program);
        // "$0" is recorded as well, to show that the program was started under its full host path.
        writeDosFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + out.toUtf8() + "'\n");
        QFile::setPermissions(hostPath(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeDosFile(folder + QStringLiteral("\\READ ME.TXT"), "Read me.\n");
        // The same output file serves every case; left in place, it would end the wait below at
        // once with the previous case's arguments.
        QFile::remove(out);
        // The program's path has blanks and stands here without quotes, so the server has to tell
        // where the path ends and the arguments begin. Group and item names stay the same in each
        // round, so the entry is written over and keeps its file name.
        ASSERT_TRUE(server.execute(QStringLiteral("[CreateGroup(App)][AddItem(") + program +
                                   QStringLiteral(" a%b \"two words\",Run)][AddItem(") + folder +
                                   QStringLiteral("\\READ ME.TXT,Read me)]")));
        const QString runEntry = applications() + QStringLiteral("/ostrel-app-run.desktop");
        EXPECT_EQ(validation(runEntry), QString()) << folder.toStdString();
        EXPECT_EQ(
            desktopExecWords(entry(QStringLiteral("ostrel-app-read_me.desktop"))),
            (QStringList{QStringLiteral("xdg-open"), hostPath(folder + QStringLiteral("\\READ ME.TXT"))}))
            << folder.toStdString();
        QProcess launch;
        launch.start(gio, {QStringLiteral("launch"), runEntry});
        ASSERT_TRUE(launch.waitForFinished(20000));
        EXPECT_EQ(launch.exitCode(), 0)
            << folder.toStdString() << ": " << launch.readAllStandardError().toStdString();
        // The launcher can return before the program it started has written anything, so the
        // output file is waited for, at most ten seconds.
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(out) && !deadline.hasExpired())
            QThread::msleep(20);
        // The shell creates the file when it sets up the redirection, before printf fills it.
        // Without this pause the file could be read while still empty.
        QThread::msleep(50);
        // The "%" in "a%b" must arrive once, however it was escaped in the entry.
        EXPECT_EQ(QString::fromUtf8(testsupport::readAll(out)),
                  hostPath(program) + QStringLiteral("\na%b\ntwo words\n"))
            << folder.toStdString();
    }
}

// What an uninstall reads from an entry to see whether it can still start: the program (past
// the "env" a "%" in its path needs) or the document it opens.
TEST_F(DesktopMenuServerTest, TheEntryNamesTheFileItStartsOrOpens) {
    const struct {
        const char* path;
        bool program;
    } cases[] = {
        {"C:\\MY APPS\\MY PROG", true},
        {"C:\\100% DONE\\A \"B\" $X", true},
        {"C:\\DOCS\\READ ME.TXT", false},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(path.toStdString());
        writeDosFile(path, c.program ? "#!/bin/sh\n" : "Read me.\n");
        if (c.program)
            QFile::setPermissions(hostPath(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The "x" after the path is an argument and must not become part of the target, though the
        // path has blanks of its own.
        ASSERT_TRUE(server.execute(QStringLiteral("[CreateGroup(T)][AddItem(") + path + QStringLiteral(" x,Item)]")));
        EXPECT_EQ(platform::desktopEntryTarget(entry(QStringLiteral("ostrel-t-item.desktop"))), hostPath(path));
    }
}

TEST_F(DesktopMenuServerTest, ItemsWhoseNamesMapAlikeAreAllKept) {
    // "Read me" and "Read/me" both map to "read_me", and the third item repeats the first one's
    // name. The later ones get -2 and -3 instead of replacing the first file.
    ASSERT_TRUE(
        server.execute(QStringLiteral("[CreateGroup(G)][AddItem(A.EXE,Read me)][AddItem(B.EXE,Read/me)]"
                                      "[AddItem(C.EXE,Read me)]")));
    // The file without a number is listed last because "-" sorts before ".".
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("ostrel-g-read_me-2.desktop"),
                                      QStringLiteral("ostrel-g-read_me-3.desktop"),
                                      QStringLiteral("ostrel-g-read_me.desktop")}));
}

// What killed saves left in the menu folders goes when a group is written there, whichever file
// of the folder it was for; a temporary file a writer still holds, and names that only look
// alike, stay.
TEST_F(DesktopMenuServerTest, AGroupRemovesWhatKilledSavesLeftInItsFolders) {
    QDir().mkpath(applications());
    // A leftover is a file name followed by ".~save-" and eight letters or digits, as in both of
    // these.
    const QStringList stale = {QStringLiteral("ostrel-g-a.desktop.~save-a1B2c3D4"),
                               QStringLiteral("other.desktop.~save-00000000")};
    // These differ in one way each: five characters at the end, no file name in front, another
    // suffix, and a proper leftover name that is locked below. That one has to stay last, as
    // kept.last() picks it.
    const QStringList kept = {QStringLiteral("ostrel-g-a.desktop.~save-short"),
                              QStringLiteral(".~save-a1B2c3D4"), QStringLiteral("other.desktop.bak"),
                              QStringLiteral("ostrel-g-a.desktop.~save-HeLd1234")};
    for (const QString& name : stale + kept)
        testsupport::writeAll(applications() + QLatin1Char('/') + name, "partial");
    QFile holder(applications() + QLatin1Char('/') + kept.last());
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // flock belongs to the open file and not to the process, so this lock also holds against the
    // server opening the same file within this test. It lasts until holder is closed at the end.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);

    ASSERT_TRUE(server.execute(QStringLiteral("[CreateGroup(G)][AddItem(A.EXE,A)][AddItem(B.EXE,B)]")));
    QStringList expected =
        kept + QStringList{QStringLiteral("ostrel-g-a.desktop"), QStringLiteral("ostrel-g-b.desktop")};
    // Hidden is needed to list the kept name that begins with a dot.
    QStringList left = QDir(applications()).entryList(QDir::Files | QDir::Hidden);
    // Both lists are sorted the same way, because QDir's own order ignores case and
    // QStringList::sort() does not.
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(DesktopMenuServerTest, ADocumentOpensWithTheDesktopsHandler) {
    writeDosFile(QStringLiteral("C:\\APP\\README.TXT"), "Read me.\n");
    ASSERT_TRUE(server.execute(QStringLiteral("[CreateGroup(App)][AddItem(C:\\APP\\README.TXT,Read me)]")));
    EXPECT_EQ(desktopExecWords(entry(QStringLiteral("ostrel-app-read_me.desktop"))),
              (QStringList{QStringLiteral("xdg-open"), hostPath(QStringLiteral("C:\\APP\\README.TXT"))}));
}

TEST(DesktopMenuServer, CommandTextParsing) {
    const QList<platform::ShellCommand> commands = platform::parseShellCommands(
        QStringLiteral("[CreateGroup(Tools)][AddItem(\"C:\\A B\\X.EXE\",X, 1)][ExitProgman(1)][Reload]"));
    ASSERT_EQ(commands.size(), 4);
    EXPECT_EQ(commands[0].name, QStringLiteral("CreateGroup"));
    EXPECT_EQ(commands[0].arguments, QStringList{QStringLiteral("Tools")});
    // Quotes around the path are removed while its blank stays, and the blank before "1" is
    // dropped.
    EXPECT_EQ(commands[1].arguments,
              (QStringList{QStringLiteral("C:\\A B\\X.EXE"), QStringLiteral("X"), QStringLiteral("1")}));
    EXPECT_EQ(commands[3].name, QStringLiteral("Reload"));
    // A command without parentheses is still a command, with no arguments.
    EXPECT_TRUE(commands[3].arguments.isEmpty());
    // The two underscores before "til" stand for the slash and the "Ü", which is replaced and not
    // turned into a "u".
    EXPECT_EQ(platform::desktopFileName(QStringLiteral("Mes Outils/Ütil")),
              QStringLiteral("mes_outils__til"));
}

TEST(DesktopMenuServer, TheFileToOpenIsAFieldCodeOutsideQuotes) {
    // A field code inside quotes is not expanded by launchers: "%1" in a word that needs no
    // quotes becomes "%f"; "=" makes only the program's name quoted.
    const QTemporaryDir folder;
    const platform::DriveMap drives(folder.path());
    // Both forms of "%1" become a bare %f, and the "=" in an argument brings no quotes. The last
    // "%" names no file, so it is doubled to stay a plain percent sign.
    EXPECT_EQ(platform::hostExecLine(drives, QStringLiteral("prog /open=%1 \"%1\" 50%"), true),
              QStringLiteral("prog /open=%f %f 50%%"));
    // The blank in "x y%1" forces quotes, so its "%1" cannot be a field code and is kept as text
    // with the percent sign doubled.
    EXPECT_EQ(platform::hostExecLine(drives, QStringLiteral("\"a=b\" \"x y%1\""), true),
              QStringLiteral("\"a=b\" \"x y%%1\""));
}

// Text from a script can hold characters XML cannot: they go, markup is escaped.
TEST(DesktopMenuServer, XmlTextDropsWhatXmlCannotHold) {
    // Four characters go: the two control characters, the lone surrogate 0xd800 and 0xfffe. The
    // tab and 0x7f are allowed in XML and stay.
    EXPECT_EQ(platform::xmlText(QStringLiteral("A\x01\x02<&>\"\x7f\tB") + QChar(0xd800) + QChar(0xfffe)),
              QStringLiteral("A&lt;&amp;&gt;&quot;\x7f\tB"));
}

} // namespace
