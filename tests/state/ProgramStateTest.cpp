// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/ProgramState.h"

#include "support/TempDriveRoot.h"

#include <gtest/gtest.h>

namespace {

using settings::ListKind;

// Checks that a ProgramState takes its starting values from the settings file it is built on, and
// that saveGeneral() carries the run's correction back there. Each test gets a fresh fixture, so
// what one saves is not seen by the other.
class ProgramStateTest : public ::testing::Test {
protected:
    // Members are built in this order: iniPath asks root for drive C, and file is opened on
    // iniPath, so root must come first.
    testsupport::TempDriveRoot root;
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    settings::SettingsFile file{iniPath};
};

TEST_F(ProgramStateTest, StartsFromTheFileWithTheCorrectionInTheRun) {
    settings::GeneralSettings general;
    general.correction = 0.07;
    general.mainTime = QStringLiteral("40:00");
    settings::ValueList courses;
    courses.append({QStringLiteral("Marathon"), 42.195});
    settings::ValueList times;
    times.append({QStringLiteral("1 hour"), 3600});
    // A save that worked gives a value that tests false; any other stops the test before a state
    // is built.
    ASSERT_FALSE(settings::SaveGeneralSettings(file, general));
    ASSERT_FALSE(settings::SaveCourses(file, courses));
    ASSERT_FALSE(settings::SaveTimeGrid(file, times));

    state::ProgramState programState(file);
    EXPECT_DOUBLE_EQ(programState.run().g, 0.07);
    EXPECT_EQ(programState.general().mainTime, QStringLiteral("40:00"));
    EXPECT_EQ(programState.courses().count(), 1);
    // The grid lists wait for the first accepted calculation.
    EXPECT_FALSE(programState.hasCalculated());
    EXPECT_EQ(programState.timeGridList().count(), 0);
    programState.acceptCalculation();
    EXPECT_TRUE(programState.hasCalculated());
    EXPECT_EQ(programState.timeGridList().count(), 1);
    // Addresses are compared, since list() must hand out the very same object, not an equal copy.
    EXPECT_EQ(&programState.list(ListKind::TimeGrid), &programState.timeGridList());
    EXPECT_EQ(&programState.list(ListKind::DistanceGrid), &programState.distanceGridList());
    EXPECT_EQ(&programState.list(ListKind::Courses), &programState.courses());
}

TEST_F(ProgramStateTest, SavingGeneralInformationTakesTheCorrectionOfTheRun) {
    state::ProgramState programState(file);
    programState.run().g = 0.03;
    ASSERT_FALSE(programState.saveGeneral());
    // A second state on the same file sees 0.03 only if saveGeneral() passed it on.
    EXPECT_DOUBLE_EQ(state::ProgramState(file).run().g, 0.03);
}

} // namespace
