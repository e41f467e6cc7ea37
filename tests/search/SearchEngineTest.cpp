// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchEngine.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using search::SearchRequest;
using testsupport::readAll;
using testsupport::writeAll;

// Refuses every temporary file, so that the engine's failure path can be reached without changing
// the rights of a real folder. Removal has nothing to do, as no file is ever handed out.
class FailingTempFiles : public platform::TempFileService {
public:
    platform::OpenResult createTemporary(const QString&) override {
        return {nullptr, platform::DosError::AccessDenied, {}};
    }
    void removeTemporaryFile(const QString&) override {}
};

class SearchEngineTest : public ::testing::Test {
protected:
    // Order matters here too: the drive map and the log folder are derived from the root, and the
    // engine is built on the temporary file service declared before it.
    testsupport::TempDriveRoot root;
    platform::DriveMap drives{root.root()};
    platform::HostTempFileService tempFiles;
    search::SearchEngine engine{tempFiles};
    QString logDir = root.driveC() + QStringLiteral("/KALVORA");

    // Makes the folder that holds the log and its listing, and the one for temporary files. The
    // log itself is left out, so a test that writes none gets the run over a missing file.
    void SetUp() override {
        QDir().mkpath(logDir);
        QDir().mkpath(root.tempDir());
    }

    void writeLog(const QByteArray& bytes) { writeAll(logDir + QStringLiteral("/RUNLOG.TXT"), bytes); }

    // The stored form of a search over C:\KALVORA\RUNLOG.TXT.
    settings::SearchDefinition definition(const QString& text) const {
        // Columns and flags stay at their defaults; a test that sorts or plots sets them on the
        // copy it gets.
        settings::SearchDefinition d;
        d.name = QStringLiteral("Runs");
        d.logDirectory = QStringLiteral("C:\\KALVORA");
        d.logFile = QStringLiteral("RUNLOG.TXT");
        d.searchString = text;
        return d;
    }

    // Goes through the same conversion as a stored search, from DOS paths to a request. Every run,
    // whether it succeeds or is refused, must leave the temporary folder empty, so that check sits
    // here and not in the single tests.
    search::SearchOutcome run(const settings::SearchDefinition& d, bool listing = true) {
        search::SearchOutcome outcome = engine.run(search::StoredSearchRequest(d, drives, listing));
        EXPECT_TRUE(QDir(root.tempDir()).entryList(QDir::Files).isEmpty()) << "temporary files left";
        return outcome;
    }

    // The listing is written beside the log, under a fixed name.
    QByteArray listing() const { return readAll(logDir + QStringLiteral("/search.txt")); }
};

// Numbers the lines from 0, so that each differs from the others: "rain 0", "rain 1" and so on,
// with CR LF after each.
QByteArray lines(int count, const char* text) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += text + QByteArray::number(i) + "\r\n";
    return bytes;
}

TEST_F(SearchEngineTest, FiveHundredMatchesPassAndFiveHundredAndOneAreRefused) {
    // The log has 501 lines but 500 matches: the limit is on matches, not on lines read.
    writeLog(lines(500, "rain ") + "sun\r\n");
    const search::SearchOutcome passed = run(definition(QStringLiteral("rain")));
    EXPECT_FALSE(passed.failure.has_value());
    EXPECT_EQ(passed.results.matchCount, 500);
    EXPECT_EQ(passed.results.listing.size(), 500u);

    // One match more is refused as a whole, with the true count in the message, rather than cut
    // off at 500.
    writeLog(lines(501, "rain "));
    const search::SearchOutcome refused = run(definition(QStringLiteral("rain")));
    ASSERT_TRUE(refused.failure.has_value());
    EXPECT_EQ(refused.failure->title, QStringLiteral("Search Running Log"));
    EXPECT_EQ(
        refused.failure->text,
        QStringLiteral("SEARCH ERROR\n\rSorry, In the requested search  501 matches were found. The Maximum "
                       "number of matches supported in this version of Kalvora is  500"));
}

// A common word in a long log: the count is the true one, far past 16 bits.
TEST_F(SearchEngineTest, TheMatchCountDoesNotOverflow) {
    // A 16-bit counter would wrap to 70000 - 65536 = 4464. That is still above the limit, so the
    // refusal alone would not show the error; the number in the message does.
    writeLog(lines(70000, "rain "));
    const search::SearchOutcome refused = run(definition(QStringLiteral("rain")));
    ASSERT_TRUE(refused.failure.has_value());
    EXPECT_TRUE(refused.failure->text.contains(QStringLiteral("search  70000 matches")))
        << refused.failure->text.toStdString();
}

TEST_F(SearchEngineTest, SortValuesFiveFiveThreeListThreeTwoOneAndTheReverse) {
    writeLog("a\t5:00\tx rain\r\nb\t5:00\ty rain\r\nc\t3:00\tz rain\r\nd\t1:00\tdry\r\n");
    settings::SearchDefinition d = definition(QStringLiteral("rain"));
    d.sortColumn = 1; // "Run Time", field 2
    d.ascendingFlag = -1;
    ASSERT_FALSE(run(d).failure.has_value());
    // Lines of equal value come in reverse log order when ascending: b before a, both at 5:00.
    // Descending is the exact reverse of this list, which puts a before b again.
    const QByteArray ascending = "c\t3:00\tz rain\r\nb\t5:00\ty rain\r\na\t5:00\tx rain\r\n";
    EXPECT_EQ(listing(), ascending);

    d.ascendingFlag = 0;
    const search::SearchOutcome outcome = run(d);
    EXPECT_EQ(listing(), "a\t5:00\tx rain\r\nb\t5:00\ty rain\r\nc\t3:00\tz rain\r\n");
    // The values follow the order of the listing, not of the log, and times are in seconds: 5:00
    // is 300 and 3:00 is 180.
    EXPECT_EQ(outcome.results.yValues, (std::vector<double>{300, 300, 180}));
    EXPECT_TRUE(outcome.results.timeMode());
}

TEST_F(SearchEngineTest, ThePlotFieldIsReadAsATimeOrANumber) {
    // Older sample logs wrote paces with tenths ("4:54.0"); they read as the program's own do.
    writeLog("20-Dec-95\t26:58\t 10.00 km\t(4:30 /km)\r\n21-Dec-95\t800 m\t 800 m\t(4:00 /km)\r\n"
             "22-Dec-95\t24:30\t 5.00 km\t(4:54.0 /km)\r\n");
    settings::SearchDefinition d = definition(QStringLiteral("Dec"));
    d.plotColumn = 2; // "Column 4", the pace per km
    search::SearchOutcome outcome = run(d);
    // The bracket and the "/km" around the pace are passed over: "(4:30 /km)" gives 4 * 60 + 30 =
    // 270, and "(4:54.0 /km)" gives 294. All three values are times, so the results are in time
    // mode.
    EXPECT_EQ(outcome.results.yValues, (std::vector<double>{270, 240, 294}));
    EXPECT_EQ(outcome.results.timeCount, 3);
    EXPECT_TRUE(outcome.results.timeMode());

    d.plotColumn = 1; // "Run Distance"
    outcome = run(d);
    // The unit is not converted: "800 m" gives 800 beside the 10 of "10.00 km". None of these
    // values is a time, which turns time mode off.
    EXPECT_EQ(outcome.results.yValues, (std::vector<double>{10, 800, 5}));
    EXPECT_FALSE(outcome.results.timeMode());
}

TEST_F(SearchEngineTest, RefusalsNameTheLogAndTheSearch) {
    // No log has been written yet, so this run meets a missing file. The message names it by its
    // DOS path, not by the host path.
    const search::SearchOutcome missing = run(definition(QStringLiteral("rain")));
    ASSERT_TRUE(missing.failure.has_value());
    EXPECT_EQ(missing.failure->text,
              QStringLiteral("INVALID FILE\n\rThe file you specified in your search:\n\r\t"
                             "C:\\KALVORA\\RUNLOG.TXT\n\ris not a valid file name."));

    writeLog("sun\r\n");
    const search::SearchOutcome none = run(definition(QStringLiteral("rain")));
    ASSERT_TRUE(none.failure.has_value());
    EXPECT_EQ(none.failure->text,
              QStringLiteral(
                  "SEARCH ERROR\n\rIn the Log file:\n\r\tC:\\KALVORA\\RUNLOG.TXT\n\rno mathches were found "
                  "to:\n\r\train\n\r(at least not in the specified search column)"));
    // A search without matches must not leave an empty listing behind.
    EXPECT_FALSE(QFileInfo::exists(logDir + QStringLiteral("/search.txt")));
}

TEST_F(SearchEngineTest, FilesThatCannotBeUsedEndTheRunWithTheirNameAndReason) {
    writeLog("rain\r\n");
    // A folder under the listing's name blocks the write for every user, root included, which a
    // read-only file might not.
    QDir().mkpath(logDir + QStringLiteral("/search.txt"));
    const search::SearchOutcome blocked = run(definition(QStringLiteral("rain")));
    ASSERT_TRUE(blocked.failure.has_value());
    EXPECT_TRUE(blocked.failure->text.startsWith(
        QStringLiteral("The file could not be written:\n\r\tC:\\KALVORA\\search.txt\n\r")))
        << blocked.failure->text.toStdString();

    FailingTempFiles failing;
    const search::SearchEngine noTemp(failing);
    // Runs without a listing, where the lines go through a temporary file, so the refused creation
    // has to end the run.
    const search::SearchOutcome outcome =
        noTemp.run(search::StoredSearchRequest(definition(QStringLiteral("rain")), drives, false));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->text.startsWith(QStringLiteral("No temporary file could be created")));
}

// Damaged bytes are listed as they stand; the log is never written.
TEST_F(SearchEngineTest, DamagedLinesAreListedAsTheyAre) {
    const QByteArray longLine = QByteArray(1 << 20, 'x') + "\train";
    // The length is given because the literal holds a NUL, which would otherwise end it. The log
    // mixes all three line ends, CR LF, LF and a lone CR, and its last line has none. The first
    // line matches through the "rain" after the NUL, so the search must not stop there.
    const QByteArray log =
        QByteArray("r\0ain\tNUL rain\r\n\xff\xfe rain\n", 24) + longLine + "\rno match\r" + longLine;
    writeLog(log);
    const search::SearchOutcome outcome = run(definition(QStringLiteral("rain")));
    ASSERT_FALSE(outcome.failure.has_value());
    // Every listed line ends in CR LF whatever its end in the log was, which is why the length
    // grows from 24 to 25. The lines of more than 1 MiB come through whole.
    EXPECT_EQ(listing(), QByteArray("r\0ain\tNUL rain\r\n\xff\xfe rain\r\n", 25) + longLine + "\r\n" +
                             longLine + "\r\n");
    EXPECT_EQ(readAll(logDir + QStringLiteral("/RUNLOG.TXT")), log);
}

// A log named like the listing is refused rather than overwritten by it.
TEST_F(SearchEngineTest, TheListingNeverReplacesTheLog) {
    writeAll(logDir + QStringLiteral("/search.txt"), "rain 1\r\nsun\r\n");
    settings::SearchDefinition d = definition(QStringLiteral("rain"));
    d.logFile = QStringLiteral("SEARCH.TXT"); // found without regard to case
    const search::SearchOutcome outcome = run(d);
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->text.contains(QStringLiteral("would replace the log itself")));
    // Log and listing are the same file here, so this reads the log and shows it untouched.
    EXPECT_EQ(listing(), "rain 1\r\nsun\r\n");
    // Without a listing nothing would be written over the log, so the same definition is accepted.
    EXPECT_FALSE(run(d, false).failure.has_value());
}

TEST_F(SearchEngineTest, AnUntickedListingIsTemporaryAndTheLinesComeBack) {
    writeLog("rain 1\nsun\rrain 2");
    const search::SearchOutcome outcome = run(definition(QStringLiteral("rain")), false);
    EXPECT_FALSE(outcome.failure.has_value());
    // The lines come back without their breaks, and the last one counts although the log ends in
    // the middle of it.
    EXPECT_EQ(outcome.results.listing, (std::vector<std::string>{"rain 1", "rain 2"}));
    // An empty path tells the caller that there is no listing to open.
    EXPECT_TRUE(outcome.results.listingHostPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(logDir + QStringLiteral("/search.txt")));
}

} // namespace
