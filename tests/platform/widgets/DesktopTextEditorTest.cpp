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

TEST(DesktopTextEditorTest, TheEditorReceivesThePathUnchangedAndNoShellRunsIt) {
    testsupport::TempDriveRoot root;
    const QString folder = root.root() + QStringLiteral("/My Runs");
    QDir().mkpath(folder);
    const QString record = root.root() + QStringLiteral("/arguments.txt");
    const QString injected = root.root() + QStringLiteral("/INJECTED");
    // A stand-in editor that writes down the arguments it was given, one a line.
    const QString script = root.root() + QStringLiteral("/record editor.sh");
    writeAll(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.toLocal8Bit() +
                         ".part\"\nmv \"" + record.toLocal8Bit() + ".part\" \"" + record.toLocal8Bit() +
                         "\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString path = folder + QStringLiteral("/RUN LOG $(touch ") + injected + QStringLiteral(").TXT");
    DesktopTextEditor editor(QLatin1Char('"') + script + QStringLiteral("\" --new-window"));
    EXPECT_EQ(
        editor.open({path, QStringLiteral("notepad.exe C:\\RUN LOG.TXT"), platform::EditorWindow::Minimized}),
        std::nullopt);

    // The editor runs on its own; wait for its record.
    const QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(readAll(record), QByteArray("2\n--new-window\n") + path.toLocal8Bit() + "\n");
    EXPECT_FALSE(QFileInfo::exists(injected));
}

TEST(DesktopTextEditorTest, AMissingEditorProgramIsReported) {
    DesktopTextEditor editor(QStringLiteral("no-such-editor-kalvora --wait"));
    const auto reason =
        editor.open({QStringLiteral("/tmp/RUNLOG.TXT"), QString(), platform::EditorWindow::Normal});
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("no-such-editor-kalvora"))) << reason->toStdString();
}

TEST(DesktopTextEditorTest, TheDesktopHandlerReportsAMissingFile) {
    testsupport::TempDriveRoot root;
    DesktopTextEditor editor{QString()};
    const auto reason =
        editor.open({root.root() + QStringLiteral("/RUNLOG.TXT"), QString(), platform::EditorWindow::Normal});
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("does not exist"))) << reason->toStdString();
}

} // namespace
