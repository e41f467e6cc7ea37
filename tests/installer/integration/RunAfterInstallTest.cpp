// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a completed installation: the completion notice, RunText and RunProgram.
#include "IntegrationFixture.h"

#include "installer/core/StringTable.h"
#include "installer/integration/RunAfterInstall.h"

#include <QDir>

namespace {

using namespace installer;
using integrationtest::IntegrationFixture;

// One script section with what the user sees and what is started. The messages are compared in
// order, the completion notice before the others.
struct RunCase {
    const char* name;
    const char* section; // [ExecuteAfterInstall] lines
    int answer;          // to a question; 0: the default button
    bool notice;         // 612 shown
    QStringList started;
    QStringList otherMessages; // after 612 (or from the start without it)
};

// Runs whole installations, because the completion notice and the program come at their end. The
// outcome is Completed in each case, also when the program cannot be started or the user says No.
TEST_F(IntegrationFixture, RunAfterInstallCases) {
    // In the mask case {01} does not fit the option string 10, so HideNormalComplete is ignored
    // along with the program and the notice appears. In the Yes/No case without RunText there is
    // no question to ask, and the program starts at once. The line with ; $(x) and | checks that
    // the command reaches the starter as written, with no shell reading it.
    const RunCase cases[] = {
        {"no section", "", 0, true, {}, {}},
        {"HideNormalComplete without RunProgram", "HideNormalComplete=1\r\n", 0, false, {}, {}},
        {"mask unselected: notice all the same, nothing started",
         "OptionsForExec={01}\r\nHideNormalComplete=1\r\nRunProgram=C:\\PROG\\RUN.EXE\r\n",
         0,
         true,
         {},
         {}},
        {"Yes/No without RunText: started",
         "YNButtons=1\r\nRunProgram=C:\\PROG\\RUN.EXE [t]\r\n",
         0,
         true,
         {QStringLiteral("C:\\PROG\\RUN.EXE C:\\PROG")},
         {}},
        {"answer No: nothing started",
         "YNButtons=1\r\nRunText=Start it?\r\nRunProgram=C:\\PROG\\RUN.EXE\r\n",
         ResultNo,
         true,
         {},
         {QStringLiteral("Start it?")}},
        {"a note, then started",
         "RunText=Have fun.\r\nRunProgram=RUN.EXE a;b $(x) |y\r\n",
         0,
         true,
         {QStringLiteral("RUN.EXE a;b $(x) |y")},
         {QStringLiteral("Have fun.")}},
        {"missing program: 410, still complete",
         "RunProgram=C:\\NONE.EXE\r\n",
         0,
         true,
         {QStringLiteral("C:\\NONE.EXE")},
         {QStringLiteral("Unable to execute program.\n\n\rC:\\NONE.EXE")}},
    };
    for (const RunCase& c : cases) {
        environment = {};
        starter = {};
        // The failing start is chosen by the case's name, so a renamed case would lose its
        // failure.
        if (QByteArray(c.name).startsWith("missing"))
            starter.failWith = 2;
        // Two components, the first on and the second off, to match the two characters of the
        // option string 10.
        start("[MainWindow]\r\n1=(A,1)\r\n2=(B,0)\r\n[ExecuteAfterInstall]\r\n" + QByteArray(c.section));
        QDir().mkpath(hostPath(QStringLiteral("C:\\PROG"))); // no question about the destination
        const qsizetype before = ui.messages().size();
        // Answers are used up in the order they are queued. With the No queued alone, the
        // completion notice would take it and the question would get the default answer.
        if (c.answer) {
            ui.queueAnswer(ResultOk); // the completion notice comes first
            ui.queueAnswer(c.answer);
        }
        EXPECT_EQ(install(QStringLiteral("10")), InstallOutcome::Completed) << c.name;
        QStringList expected;
        if (c.notice)
            expected << tableText(612);
        expected << c.otherMessages;
        EXPECT_EQ(texts().mid(before), expected) << c.name;
        EXPECT_EQ(starter.commandLines, c.started) << c.name;
    }
}

// The command is shown as the last message, under the title of text 611, and the starter stays
// unused.
TEST_F(IntegrationFixture, RunAfterInstallInDebugModeShowsTheCommandInstead) {
    start("[ExecuteAfterInstall]\r\nRunProgram=C:\\PROG\\RUN.EXE\r\n", true);
    QDir().mkpath(hostPath(QStringLiteral("C:\\PROG")));
    EXPECT_EQ(install(QString()), InstallOutcome::Completed);
    EXPECT_TRUE(starter.commandLines.isEmpty());
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().title, tableText(611));
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("C:\\PROG\\RUN.EXE"));
}

} // namespace

namespace {

// A started program that runs for a number of waits.
class CountingProgram : public platform::RunningProgram {
public:
    // The count is a reference to the starter's own, so it can still be read after the program
    // object is gone.
    explicit CountingProgram(int& waits, int runsFor) : m_waits(waits), m_runsFor(runsFor) {}
    bool isRunning() override { return m_waits < m_runsFor; }
    // Each call counts as one wait and returns at once, so the test takes no real time. With
    // runsFor at 5, the first four calls return no exit code and the fifth returns 0.
    std::optional<int> waitForExit(int) override {
        ++m_waits;
        return isRunning() ? std::nullopt : std::optional<int>(0);
    }

private:
    int& m_waits;
    int m_runsFor;
};

// Hands out a new program at each start. It must outlive those programs, since they count in its
// waits member.
class CountingStarter : public platform::ProgramStarter {
public:
    platform::StartResult start(const QString&) override {
        return {std::make_unique<CountingProgram>(waits, 5)};
    }
    platform::StartResult startWithArguments(const QString&, const QStringList&) override { return start({}); }
    int waits = 0;
};

TEST_F(IntegrationFixture, WaitForTheProgramOnlyWithADesktopWindow) {
    // ShowDesktopDuringExec=1 is set in both passes; what makes the difference is whether there is
    // a desktop window to show.
    start("[ExecuteAfterInstall]\r\nRunProgram=RUN.EXE\r\nShowDesktopDuringExec=1\r\n");
    for (const bool desktopWindow : {false, true}) {
        CountingStarter counting;
        // Brings the status dialog up again for each pass, so that its being hidden afterwards is
        // the work of this run.
        prepare(QString());
        RunAfterInstall run(context(), counting, desktopWindow);
        run.run();
        EXPECT_EQ(counting.waits, desktopWindow ? 5 : 0) << desktopWindow;
        // Hidden while waiting: nothing could cancel meanwhile.
        EXPECT_EQ(ui.statusShown(), !desktopWindow) << desktopWindow;
    }
}

} // namespace
