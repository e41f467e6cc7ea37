// SPDX-License-Identifier: GPL-3.0-or-later
// What happens to a file already at the destination: modes, versions, dates, the in-use check
// (with test children that hold the file open or run it), and the unattended answers.
#include "CopyFixture.h"

#include "installer/copy/ExistingFile.h"
#include "installer/copy/SystemErrorText.h"
#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "platform/InUseProbe.h"
#include "support/VersionImages.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace installer;
using testsupport::ImageKind;
using testsupport::VersionFields;

// Checks what the installer decides about a file that already exists, first through the comparison
// and text helpers, then through ExistingFileCheck alone, and last through the whole engine with
// real processes. Tests prepare a source and a destination PROG.EXE, queue answers in the silent
// windows and compare the outcome with the recorded messages. Messages pile up within a test, so
// counts are taken as differences. Stamps are built here from local date and time parts.
platform::DosStamp stampOf(int year, int month, int day, int hour, int minute, int second) {
    return platform::dosStampFromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

TEST(SourceNotOlder, ComparesToTheMinute) {
    const struct {
        platform::DosStamp destination;
        platform::DosStamp source;
        // True also for equal stamps, so a file of the same minute counts as good enough to copy.
        bool notOlder;
    } cases[] = {
        {stampOf(1994, 3, 15, 14, 30, 2), stampOf(1994, 3, 15, 14, 30, 58), true},
        {stampOf(1994, 3, 15, 14, 30, 58), stampOf(1994, 3, 15, 14, 30, 2), true},
        {stampOf(1994, 3, 15, 14, 31, 0), stampOf(1994, 3, 15, 14, 30, 58), false},
        {stampOf(1993, 12, 31, 23, 59, 0), stampOf(1994, 1, 1, 0, 0, 0), true},
        {stampOf(1994, 2, 1, 0, 0, 0), stampOf(1994, 1, 31, 23, 59, 0), false},
    };
    // The first two rows differ only in seconds, 2 against 58 in both directions, and both pass;
    // one minute more at the destination, 14:31:00 against 14:30:58, fails. The last two rows show
    // that the year outranks month and day, and the month outranks the day.
    for (const auto& c : cases)
        EXPECT_EQ(SourceNotOlder(c.destination, c.source), c.notOlder);
}

TEST(SystemErrorTexts, CodesToTheirStrings) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{2, "File not found (or path invalid)"},
                 {5, "Access denied"},
                 {19, "Write protect error"},
                 {32, "Sharing violation"},
                 {36, "Sharing buffer exceeded"},
                 {50, "Not supported"},
                 {72, "Redirection paused"},
                 {80, "File exists"},
                 {88, "Net write fault"},
                 {14, "Unknown error"},
                 {37, "Unknown error"},
                 {0, "Unknown error"},
                 {89, "Unknown error"}};
    // Codes 14 and 37 have no text of their own, and 0 and 89 lie outside the listed range; all
    // four must fall back to the same string.
    for (const auto& c : cases)
        EXPECT_EQ(systemErrorText(c.code), QLatin1String(c.text)) << c.code;
    EXPECT_EQ(lzErrorText(platform::LzError::Read), tableText(803));
    EXPECT_EQ(lzErrorText(platform::LzError::UnknownAlgorithm), tableText(809));
    EXPECT_EQ(lzErrorText(platform::LzError::Write), tableText(806));
    EXPECT_EQ(codePageName(1252), QStringLiteral("Windows, Multilingual"));
    EXPECT_EQ(codePageName(1250), QStringLiteral("Windows, Latin-2 (Eastern European)"));
    EXPECT_EQ(codePageName(437), QStringLiteral("Unknown"));
}

// Calls ExistingFileCheck directly, so start() is not needed and neither session nor engine exists
// in these tests.
class ExistingFileTest : public ::testing::Test, public copytest::CopyFixture {
protected:
    ExistingFileTest() {
        QDir().mkpath(destDir());
        // The destination's date: one day after the source's unless a test says otherwise.
        setDates(stampOf(1995, 6, 1, 12, 0, 0), stampOf(1995, 6, 2, 12, 0, 0));
    }
    // The source's date is only kept in m_source, which decide() passes on; the destination's is
    // put on the file itself. The stamp comes after the write, since writing would replace it with
    // the current time.
    void setDates(platform::DosStamp source, platform::DosStamp destination) {
        m_source = source;
        writeSource(m_sourceBytes);
        writeDestFile(QStringLiteral("PROG.EXE"), m_destinationBytes);
        files.setStamp(destFile(QStringLiteral("PROG.EXE")), destination);
    }
    void writeSource(const QByteArray& bytes) {
        m_sourceBytes = bytes;
        writeSetupFile(QStringLiteral("PROG.EXE"), bytes);
    }
    // Stamps the file again after writing, so new contents keep the default date of 2 June 1995
    // and a test that changes only the bytes does not change the dates too.
    void writeDestination(const QByteArray& bytes) {
        m_destinationBytes = bytes;
        writeDestFile(QStringLiteral("PROG.EXE"), bytes);
        files.setStamp(destFile(QStringLiteral("PROG.EXE")), stampOf(1995, 6, 2, 12, 0, 0));
    }
    // A new check is built for each call, so consecutive decisions share only the fixture's
    // services and the recorded messages. File access uses the host paths, while the C:\PROG path
    // is the one that appears in questions.
    ExistingDecision decide(int mode, bool unattended = false) {
        ExistingFileCheck check(ui, files, versions, inUse, unattended);
        return check.DecideExistingFile({setupFile(QStringLiteral("PROG.EXE")),
                                         QStringLiteral("C:\\PROG\\PROG.EXE"),
                                         destFile(QStringLiteral("PROG.EXE")), tableText(634), mode, m_source});
    }
    // Null until a message has been shown. Fetch it again after another decision, because a new
    // message may move the list's storage.
    const ShownMessage* lastQuestion() const {
        return ui.messages().isEmpty() ? nullptr : &ui.messages().last();
    }

    platform::DosStamp m_source;
    QByteArray m_sourceBytes = "plain source";
    QByteArray m_destinationBytes = "plain destination";
};

// Both files hold plain text, so only mode and date can decide. Mode 2 skips even a newer source,
// mode 4 copies only the newer one, and modes 5, 6 and 99 copy even an older one.
TEST_F(ExistingFileTest, ModesWithoutVersionData) {
    const struct {
        int mode;
        bool sourceNewer;
        ExistingOutcome outcome;
        bool asks;
    } cases[] = {
        {2, true, ExistingOutcome::Skip, false},  {4, true, ExistingOutcome::Copy, false},
        {4, false, ExistingOutcome::Skip, false}, {5, false, ExistingOutcome::Copy, false},
        {6, false, ExistingOutcome::Copy, false}, {99, false, ExistingOutcome::Copy, false},
        {0, false, ExistingOutcome::Copy, true},  {3, false, ExistingOutcome::Copy, true},
    };
    for (const auto& c : cases) {
        const platform::DosStamp older = stampOf(1995, 6, 1, 12, 0, 0);
        const platform::DosStamp newer = stampOf(1995, 6, 3, 12, 0, 0);
        setDates(c.sourceNewer ? newer : older, stampOf(1995, 6, 2, 12, 0, 0));
        const qsizetype before = ui.messages().size();
        EXPECT_EQ(decide(c.mode).outcome, c.outcome) << c.mode;
        // With no answer queued, the asking rows still end in Copy: the silent windows' reply to
        // this question counts as a yes.
        EXPECT_EQ(ui.messages().size() - before, c.asks ? 1 : 0) << c.mode;
    }
    // Without version data, modes 0 and 3 ask the date question.
    const ShownMessage* question = lastQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, tableText(602));
    EXPECT_EQ(question->helpContext, 1100u);
    EXPECT_EQ(question->style, MessageStyle::YesNoCancel);
    // The last row, mode 3 with the older source, left this question. The destination's day, month
    // and year (2, 6, 1995) come before the source's (1, 6, 1995).
    EXPECT_EQ(question->text,
              formatMessage(630, {QStringLiteral("C:\\PROG\\PROG.EXE"), QStringLiteral("2"),
                                  QStringLiteral("6"), QStringLiteral("1995"), tableText(634), QStringLiteral("1"),
                                  QStringLiteral("6"), QStringLiteral("1995")}));
    // No leaves the existing file and goes on, while Cancel ends the copying; the two must not be
    // merged.
    ui.queueAnswer(ResultNo);
    EXPECT_EQ(decide(0).outcome, ExistingOutcome::Skip);
    ui.queueAnswer(ResultCancel);
    EXPECT_EQ(decide(0).outcome, ExistingOutcome::Stop);
}

// The source stays dated 1 June, a day before the destination, yet revision 2 over 2 is copied
// without a question. With version data on both sides, the older date therefore does not hold the
// copy back.
TEST_F(ExistingFileTest, VersionsDecideMode3) {
    const auto image = [](std::uint16_t revision, std::uint16_t codePage) {
        VersionFields fields;
        fields.revision = revision;
        fields.codePage = codePage;
        return testsupport::executableWithVersion(ImageKind::Pe32, fields);
    };
    const struct {
        std::uint16_t source;
        std::uint16_t destination;
        std::uint16_t sourcePage;
        ExistingOutcome outcome;
        bool asks;
    } cases[] = {
        {1, 2, 1252, ExistingOutcome::Skip, false},
        {2, 2, 1252, ExistingOutcome::Copy, false},
        {3, 2, 1252, ExistingOutcome::Copy, false},
        {2, 2, 1250, ExistingOutcome::Copy, true}, // another code page: the version question
    };
    for (const auto& c : cases) {
        writeSource(image(c.source, c.sourcePage));
        writeDestination(image(c.destination, 1252));
        const qsizetype before = ui.messages().size();
        EXPECT_EQ(decide(3).outcome, c.outcome) << c.source << " " << c.destination;
        EXPECT_EQ(ui.messages().size() - before, c.asks ? 1 : 0);
    }
    const ShownMessage* question = lastQuestion();
    ASSERT_TRUE(question);
    const QString sourceInfo =
        QStringLiteral("Company Name : \tOstrel Software\n\rFile Description : \tRun log tool\n\r"
                       "Version :  \t1.0.0.2\n\rLanguage : \tEnglish (United States)\n\r"
                       "Code page : \tWindows, Latin-2 (Eastern European)");
    QString destinationInfo = sourceInfo;
    destinationInfo.replace(QStringLiteral("Windows, Latin-2 (Eastern European)"),
                            QStringLiteral("Windows, Multilingual"));
    EXPECT_EQ(question->text,
              formatMessage(629, {QStringLiteral("C:\\PROG\\PROG.EXE"), sourceInfo, destinationInfo}));

    // A destination without a version resource gets the date question.
    writeDestination(testsupport::executableImage(ImageKind::Ne, std::nullopt));
    // The source still has its version data, so a gap on one side is enough to fall back to dates.
    // The outcome does not matter here, only which question was shown.
    decide(3);
    EXPECT_TRUE(lastQuestion()->text.contains(QStringLiteral("Creation Date:")));
}

TEST_F(ExistingFileTest, VersionDataWithTooLongTextsCountsAsMissing) {
    VersionFields fields;
    fields.companyName = QString(200, QLatin1Char('c'));
    fields.fileDescription = QString(150, QLatin1Char('d'));
    const QString path = setupFile(QStringLiteral("LONG.EXE"));
    testsupport::writeAll(path, testsupport::executableWithVersion(ImageKind::Pe64, fields));
    // Next to a company name of 200 characters, a description of 150 loses the whole version data,
    // while 149 is still read. The two reads sit on either side of the limit.
    EXPECT_FALSE(ReadVersionInfo(versions, path));
    fields.fileDescription = QString(149, QLatin1Char('d'));
    testsupport::writeAll(path, testsupport::executableWithVersion(ImageKind::Pe64, fields));
    EXPECT_TRUE(ReadVersionInfo(versions, path));
}

// Mode 2 alone skips without asking, so a question here proves that the in-use check runs before
// the mode is looked at.
TEST_F(ExistingFileTest, InUseAsksAbortRetryIgnoreFirstEvenForModeNever) {
    inUse.busyFor[destFile(QStringLiteral("PROG.EXE"))] = 2;
    ui.queueAnswer(ResultRetry);
    ui.queueAnswer(ResultIgnore);
    const ExistingDecision decision = decide(2);
    EXPECT_EQ(decision.outcome, ExistingOutcome::Ignore);
    // Ignore is kept apart from Skip and carries its own note, which the engine test below finds
    // again in the notes.
    EXPECT_EQ(decision.note, QStringLiteral("skipped in use"));
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0].text, formatMessage(631, {QStringLiteral("C:\\PROG\\PROG.EXE")}));
    EXPECT_EQ(ui.messages()[0].helpContext, 1400u);
    inUse.busyFor[destFile(QStringLiteral("PROG.EXE"))] = 1;
    ui.queueAnswer(ResultAbort);
    EXPECT_EQ(decide(2).outcome, ExistingOutcome::Stop);
}

TEST_F(ExistingFileTest, UnattendedAnswersAreCareful) {
    // In use: skipped without a question, however long it stays in use.
    inUse.busyFor[destFile(QStringLiteral("PROG.EXE"))] = 1000;
    // Unattended, a busy file gives Ignore at once; waiting for it to become free would hang with
    // a count this high.
    EXPECT_EQ(decide(0, true).outcome, ExistingOutcome::Ignore);
    EXPECT_TRUE(ui.messages().isEmpty());
    inUse.busyFor.clear();
    // An older source does not replace a newer file; a newer one does.
    EXPECT_EQ(decide(0, true).outcome, ExistingOutcome::Skip);
    // The question still goes to the windows, but with the second button, No, as default. The same
    // dates in mode 0 gave Copy when attended, and give Skip here.
    EXPECT_EQ(ui.messages().last().style, MessageStyle::YesNoCancel | MessageStyle::SecondDefault);
    setDates(stampOf(1995, 6, 3, 12, 0, 0), stampOf(1995, 6, 2, 12, 0, 0));
    EXPECT_EQ(decide(0, true).outcome, ExistingOutcome::Copy);
}

// The whole engine against real processes: a child that holds the destination open for
// writing, and one that runs it.
class InUseChildrenTest : public ::testing::Test, public copytest::CopyFixture {
protected:
    // Ends the child even when an assertion leaves the test early. This body runs before the
    // fixture's own destructor, so the program is no longer running from the drive root by then.
    ~InUseChildrenTest() override {
        child.kill();
        child.waitForFinished();
    }
    QProcess child;
};

TEST_F(InUseChildrenTest, AFileHeldOpenOrRunningIsSkippedAndKept) {
    writeSetupFile(QStringLiteral("HELD.TXT"), "new text");
    writeDestFile(QStringLiteral("HELD.TXT"), "old text");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), setupFile(QStringLiteral("TOOL"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), destFile(QStringLiteral("TOOL"))));
    const QByteArray runningTool = testsupport::readAll(destFile(QStringLiteral("TOOL")));
    // The added text makes the new file differ from the running one, so comparing bytes later
    // tells whether it was replaced.
    writeSetupFile(QStringLiteral("TOOL"), runningTool + "a newer build");
    // The leading numbers, 8 and 100, add up to the byteTotal of 108 checked below. The script's
    // figure counts, not the file's real size, which is well over 100 for TOOL.
    start("[FileCopy]\r\n1=(8,[r]\\HELD.TXT,[t],,99,,)\r\n2=(100,[r]\\TOOL,[t],,99,,)\r\n");
    platform::ProcInUseProbe probe;
    // start() wired the engine to the fixed probe, which knows nothing of real processes, so it is
    // built again with one that does. This has to follow start(), which creates the session.
    engine = std::make_unique<CopyEngine>(environment, session->conventions(), session->counters(),
                                          session->directories(), session->pump(), ui,
                                          CopyServices{drives, files, lz, versions, probe});

    QProcess holder;
    // The shell opens the file given as $0 for appending, which leaves its text intact, and prints
    // "ready" only afterwards, so the wait below ends with the file open. The exec keeps
    // descriptor 3 and the process id, so killing holder releases the file. Both children last 30
    // seconds, and the runs that expect them must fit into that time.
    holder.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 3>>\"$0\"; echo ready; exec sleep 30"),
                  destFile(QStringLiteral("HELD.TXT"))});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    child.start(destFile(QStringLiteral("TOOL")), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted(10000));

    // One answer for each busy file, used in script order: HELD.TXT, then TOOL.
    ui.queueAnswer(ResultIgnore);
    ui.queueAnswer(ResultIgnore);
    EXPECT_TRUE(runCopy());
    EXPECT_EQ(messageTexts(), (QStringList{formatMessage(631, {QStringLiteral("C:\\PROG\\HELD.TXT")}),
                                           formatMessage(631, {QStringLiteral("C:\\PROG\\TOOL")})}));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("HELD.TXT"))), QByteArray("old text"));
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("TOOL"))), runningTool);
    EXPECT_EQ(session->counters().byteTotal, 108u); // Ignore does not lower it

    // Unattended: both skipped with a note, nothing asked.
    environment.unattended = true;
    // Built after the flag is set, so the new engine is unattended from the start.
    engine = std::make_unique<CopyEngine>(environment, session->conventions(), session->counters(),
                                          session->directories(), session->pump(), ui,
                                          CopyServices{drives, files, lz, versions, probe});
    const qsizetype asked = ui.messages().size();
    EXPECT_TRUE(runCopy());
    EXPECT_EQ(ui.messages().size(), asked);
    // TOOL is the second entry, so its note is the last one; 0 bytes says that nothing was
    // written.
    EXPECT_TRUE(ui.notes().last().endsWith(QStringLiteral("C:\\PROG\\TOOL, 0 bytes, skipped in use")));
    holder.kill();
    // kill() only sends the signal. Without the wait, the process could still hold the file when
    // the next run looks at it.
    holder.waitForFinished();
    child.kill();
    child.waitForFinished();
    // The same engine, still unattended, now replaces both files, which shows that only their use
    // had held the copies back.
    EXPECT_TRUE(runCopy());
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("TOOL"))), runningTool + "a newer build");
    EXPECT_EQ(testsupport::readAll(destFile(QStringLiteral("HELD.TXT"))), QByteArray("new text"));
}

} // namespace
