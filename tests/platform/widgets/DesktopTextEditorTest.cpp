// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DesktopTextEditor.h"

#include "support/EnvironmentGuard.h"
#include "support/TempDriveRoot.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using platform::DesktopTextEditor;
using testsupport::EnvironmentGuard;
using testsupport::readAll;
using testsupport::writeAll;

TEST(DesktopTextEditorTest, ThePathIsOneArgumentAfterTheCommandsOwn) {
    const QString path = QStringLiteral("/home/runner/My Runs/RUN LOG; rm -rf ~.TXT");
    struct Row {
        const char* command;
        const char* program;
        QStringList arguments;
    };
    const Row rows[] = {
        {"gedit", "gedit", {path}},
        {"code --wait", "code", {QStringLiteral("--wait"), path}},
        {"  emacsclient   -c  ", "emacsclient", {QStringLiteral("-c"), path}},
        {"\"/opt/my editor/bin/edit\" -n", "/opt/my editor/bin/edit", {QStringLiteral("-n"), path}},
    };
    for (const Row& row : rows) {
        const auto command = DesktopTextEditor::commandFor(QString::fromLatin1(row.command), path);
        ASSERT_TRUE(command.has_value()) << row.command;
        EXPECT_EQ(command->program, QString::fromLatin1(row.program)) << row.command;
        EXPECT_EQ(command->arguments, row.arguments) << row.command;
    }
    EXPECT_FALSE(DesktopTextEditor::commandFor(QString(), path).has_value());
    EXPECT_FALSE(DesktopTextEditor::commandFor(QStringLiteral("   "), path).has_value());
}

TEST(DesktopTextEditorTest, VisualComesBeforeEditorAndBlankCountsAsUnset) {
    struct Row {
        const char* visual;
        const char* editor;
        const char* command;
    };
    const Row rows[] = {
        {"gvim -f", "nano", "gvim -f"},
        {nullptr, "nano", "nano"},
        {"   ", "nano", "nano"},
        {nullptr, nullptr, ""},
    };
    for (const Row& row : rows) {
        const EnvironmentGuard visual("VISUAL", row.visual);
        const EnvironmentGuard editor("EDITOR", row.editor);
        EXPECT_EQ(DesktopTextEditor::fromEnvironment().editorCommand(), QString::fromLatin1(row.command))
            << (row.visual ? row.visual : "(unset)");
    }
}

// Stand-in programs in a folder of their own, which is all of PATH: each writes down the
// arguments it was given (their count, then one a line) and may then run what follows them.
class StandInPrograms : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString bin = root.root() + QStringLiteral("/bin");
    EnvironmentGuard path{"PATH", QFile::encodeName(bin).constData()};

    QString record(const QString& name) const { return root.root() + QStringLiteral("/") + name + ".args"; }
    // exitCode < 0: runs its arguments after a leading "-e" instead of ending.
    QString install(const QString& name, int exitCode = 0) {
        QDir().mkpath(bin);
        const QByteArray out = QFile::encodeName(record(name));
        QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out + ".part\"\n/bin/mv \"" +
                            out + ".part\" \"" + out + "\"\n";
        script += exitCode < 0 ? QByteArray("[ \"$1\" = -e ] && shift\nexec \"$@\"\n")
                               : "exit " + QByteArray::number(exitCode) + "\n";
        const QString file = bin + QLatin1Char('/') + name;
        writeAll(file, script);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
    // What the program was given, once it has run (it runs on its own).
    QByteArray recorded(const QString& name) const {
        const QDeadlineTimer deadline(30000);
        while (!QFileInfo::exists(record(name)) && !deadline.hasExpired())
            QThread::msleep(20);
        return readAll(record(name));
    }
    QString logFile() {
        const QString file = root.root() + QStringLiteral("/My Runs/RUN LOG $(touch INJECTED).TXT");
        writeAll(file, "20-Dec-95\t26:58\r\n");
        return file;
    }
};

QByteArray lines(const QStringList& words) {
    QByteArray text = QByteArray::number(words.size()) + "\n";
    for (const QString& word : words)
        text += word.toLocal8Bit() + "\n";
    return text;
}

// A terminal editor runs inside a terminal emulator, the desktop's before the system's; the path
// reaches the editor as one argument and no shell runs it.
TEST_F(StandInPrograms, ATerminalEditorRunsInsideATerminalEmulator) {
    install(QStringLiteral("nano"));
    const QString path = logFile();
    struct Row {
        const char* terminal;
        QStringList before; // the terminal's arguments before the editor's command
    };
    // The second row finds both: the desktop's comes first.
    const Row rows[] = {{"x-terminal-emulator", {QStringLiteral("-e")}}, {"xdg-terminal-exec", {}}};
    for (const Row& row : rows) {
        const QString terminal = QString::fromLatin1(row.terminal);
        install(terminal, -1);
        QFile::remove(record(QStringLiteral("nano")));
        DesktopTextEditor nano(QStringLiteral("nano --nohelp"));
        EXPECT_EQ(nano.open({path, QStringLiteral("notepad.exe C:\\RUN LOG.TXT"),
                             platform::EditorWindow::Minimized}),
                  std::nullopt);
        EXPECT_EQ(recorded(terminal),
                  lines(row.before + QStringList{QStringLiteral("nano"), QStringLiteral("--nohelp"), path}))
            << row.terminal;
        EXPECT_EQ(recorded(QStringLiteral("nano")), lines({QStringLiteral("--nohelp"), path}))
            << row.terminal;
    }
    EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/My Runs/INJECTED")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("INJECTED")));
}

// Without a terminal emulator a terminal editor would run unseen: the desktop's handler opens
// the file instead.
TEST_F(StandInPrograms, WithoutATerminalTheDesktopHandlerShowsTheFile) {
    install(QStringLiteral("vim"));
    install(QStringLiteral("xdg-open"));
    const QString path = logFile();
    DesktopTextEditor vim(QStringLiteral("vim"));
    EXPECT_EQ(vim.open({path, QString(), platform::EditorWindow::Normal}), std::nullopt);
    EXPECT_EQ(recorded(QStringLiteral("xdg-open")), lines({path}));
    EXPECT_FALSE(QFileInfo::exists(record(QStringLiteral("vim"))));
}

// A handler that finds no program for text files ends at once with an error: the user is told.
TEST_F(StandInPrograms, AHandlerThatCannotShowTheFileIsReported) {
    install(QStringLiteral("xdg-open"), 3);
    DesktopTextEditor desktop{QString()};
    const auto reason = desktop.open({logFile(), QString(), platform::EditorWindow::Normal});
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("No program is set up to show text files")))
        << reason->toStdString();
    QFile::remove(bin + QStringLiteral("/xdg-open"));
    EXPECT_TRUE(desktop.open({logFile(), QString(), platform::EditorWindow::Normal}).has_value());
}

TEST_F(StandInPrograms, AMissingEditorProgramIsReported) {
    install(QStringLiteral("x-terminal-emulator"), -1);
    DesktopTextEditor editor(QStringLiteral("no-such-editor-kalvora --wait"));
    const auto reason = editor.open({logFile(), QString(), platform::EditorWindow::Normal});
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("no-such-editor-kalvora"))) << reason->toStdString();
    EXPECT_FALSE(QFileInfo::exists(record(QStringLiteral("x-terminal-emulator"))));
}

TEST_F(StandInPrograms, TheDesktopHandlerReportsAMissingFile) {
    install(QStringLiteral("xdg-open"));
    DesktopTextEditor editor{QString()};
    const auto reason =
        editor.open({root.root() + QStringLiteral("/RUNLOG.TXT"), QString(), platform::EditorWindow::Normal});
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("does not exist"))) << reason->toStdString();
}

} // namespace
