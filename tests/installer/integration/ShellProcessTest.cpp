// SPDX-License-Identifier: GPL-3.0-or-later
// The shell process against a recording shell server: the exact command text, the question,
// the messages and the debug mode.
#include "IntegrationFixture.h"

#include "installer/core/StringTable.h"
#include "installer/integration/ShellProcess.h"

namespace {

using namespace installer;
using integrationtest::IntegrationFixture;

// The second item has the mask {01}: the option string 10 leaves it out, and 11 takes it in.
constexpr char kUtilities[] = "[PMOptions]\r\nPMGroup=(Utilities)\r\n"
                              "1=Viewer(C:\\UTIL\\VIEW.EXE,Viewer)\r\n"
                              "2=(C:\\UTIL\\README.TXT,Read me){01}\r\n";

// Runs the shell process alone. What it sends ends up in the recording server, and what it asks in
// the silent windows.
class ShellProcessTest : public IntegrationFixture {
protected:
    void runShell(const QString& options = QStringLiteral("10")) {
        prepare(options);
        ShellProcess process(context(), shell);
        process.run();
    }
};

// Item 2 is missing from the text because its mask does not fit 10. The process itself must end
// the shell if it was not running before, hence the ExitProgman(1) at the end of the second case.
TEST_F(ShellProcessTest, CommandTextUnderTheOptionString) {
    struct TextCase {
        bool shellRunning;
        const char* text;
    };
    const TextCase cases[] = {
        {true, "[CreateGroup(Utilities)][AddItem(C:\\UTIL\\VIEW.EXE,Viewer)]"},
        {false, "[CreateGroup(Utilities)][AddItem(C:\\UTIL\\VIEW.EXE,Viewer)][ExitProgman(1)]"},
    };
    start(kUtilities);
    for (const TextCase& c : cases) {
        // The server adds up what it executes, so the list is emptied for each pass.
        shell.executed.clear();
        shell.running = c.shellRunning;
        runShell();
        EXPECT_EQ(shell.executed, QStringList{QString::fromUtf8(c.text)}) << c.shellRunning;
        EXPECT_TRUE(environment.state.continueFlag.isSet());
        // The question is the last message, so nothing was reported after it. No answer is queued;
        // the default one lets the group be created.
        EXPECT_EQ(ui.messages().last().text, tableText(601));
        EXPECT_EQ(ui.statusTitle(), tableText(605));
        EXPECT_EQ(shell.terminateWaits.last(), ShellProcess::TerminateWaitMs);
    }
}

TEST_F(ShellProcessTest, ItemWithoutParenthesesIsSkippedAnEmptyOneEndsTheList) {
    // Item 1 has no parentheses and is passed over, but the empty item 3 ends the reading, so
    // neither 4 nor 5 is reached, although item 4 is well formed.
    start("[PMOptions]\r\nPMGroup=(Tools)\r\n1=no parentheses\r\n2=(A.EXE,A)\r\n3=\r\n4=(B.EXE,B)\r\n"
          "5=x)y(C.EXE,C\r\n");
    shell.running = true;
    runShell();
    EXPECT_EQ(shell.executed, QStringList{QStringLiteral("[CreateGroup(Tools)][AddItem(A.EXE,A)]")});
}

// The item's text runs from its opening parenthesis to a closing one after it. In "x)y(C:\C.EXE,C"
// the closing one comes too early, so the text goes to the end of the line and the command has no
// ")" before its "]".
TEST_F(ShellProcessTest, ItemTextRunsToTheEndWhenItsParenthesisComesFirst) {
    start("[PMOptions]\r\nPMGroup=([t] files)\r\n1=x)y(C:\\C.EXE,C\r\n");
    shell.running = true;
    runShell();
    EXPECT_EQ(shell.executed,
              QStringList{QStringLiteral("[CreateGroup(C:\\PROG files)][AddItem(C:\\C.EXE,C]")});
}

TEST_F(ShellProcessTest, FailuresAndTheQuestion) {
    struct FailureCase {
        const char* name;
        const char* script;
        int answer; // to 601
        bool answers;
        bool flagAfter;
        QStringList messages; // after 601
        bool sent;
    };
    // Saying No is a choice, not a failure: the flag stays set although nothing is sent. A server
    // that does not answer and a script without PMGroup both clear the flag, each with its own
    // message.
    const FailureCase cases[] = {
        {"No to 601 completes without a group", kUtilities, ResultNo, true, true, {}, false},
        {"nothing answers", kUtilities, ResultYes, false, false, {tableText(411)}, false},
        {"PMGroup missing",
         "[PMOptions]\r\n1=(A.EXE,A)\r\n",
         ResultYes,
         true,
         false,
         {QStringLiteral("Error in \"INSTALL.INF\".\n\n\rSection PMOptions.")},
         false},
    };
    for (const FailureCase& c : cases) {
        // The state and the server are made new before the settings of the case go in; the other
        // order would wipe them out.
        environment = {};
        shell = {};
        shell.answers = c.answers;
        start(c.script);
        const qsizetype before = ui.messages().size();
        ui.queueAnswer(c.answer);
        runShell();
        EXPECT_EQ(environment.state.continueFlag.isSet(), c.flagAfter) << c.name;
        EXPECT_EQ(shell.executed.isEmpty(), !c.sent) << c.name;
        const QStringList all = texts();
        // The one skipped message is the question 601, which comes first in all three cases, even
        // where PMGroup is missing.
        EXPECT_EQ(all.mid(before + 1), c.messages) << c.name;
    }
}

// Carries the cleared flag through a whole installation: it ends as Aborted, and 614 is shown
// besides 411.
TEST_F(ShellProcessTest, NothingAnsweringAbortsTheInstallation) {
    start(kUtilities);
    shell.answers = false;
    EXPECT_EQ(install(QStringLiteral("10")), InstallOutcome::Aborted);
    EXPECT_TRUE(texts().contains(tableText(411)));
    EXPECT_TRUE(texts().contains(tableText(614)));
}

TEST_F(ShellProcessTest, DebugModeSendsNothingAndShowsEachItem) {
    start(kUtilities, true);
    shell.answers = false; // would give 411 outside debug mode
    // With 11 both items are selected, so the last one shown is README.TXT.
    runShell(QStringLiteral("11"));
    // Debug mode does not even open a conversation with the server, which is why its silence gives
    // no 411.
    EXPECT_EQ(shell.initiations, 0);
    EXPECT_TRUE(shell.executed.isEmpty());
    EXPECT_TRUE(shell.terminateWaits.isEmpty());
    EXPECT_FALSE(texts().contains(tableText(411)));
    EXPECT_TRUE(environment.state.continueFlag.isSet());
    // The last item shown: its first field.
    EXPECT_EQ(ui.statusText(StatusLine::Label1), tableText(636));
    EXPECT_EQ(ui.statusText(StatusLine::Value1), QStringLiteral("C:\\UTIL\\README.TXT"));
    EXPECT_EQ(ui.statusText(StatusLine::Label2), QString());
}

} // namespace
