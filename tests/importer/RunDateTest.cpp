// SPDX-License-Identifier: GPL-3.0-or-later
// A run's start and its date in the log, read from each kind of file in several time zones: the
// start is the same instant wherever the file is read, the date is that instant's local date.
#include "ActivityFiles.h"
#include "FitEncoder.h"

#include "importer/ActivityFile.h"
#include "importer/LogImport.h"
#include "support/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace testsupport;

// TZ for a scope, read again by the C library at once.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) : m_guard("TZ", zone) { ::tzset(); }
    ~ZoneScope() { ::tzset(); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    EnvironmentGuard m_guard;
};

// A track of two points with these times.
QByteArray gpxTimed(const char* first, const char* second) {
    return GpxTrack({{{0, 0, first}, {0, 0.01, second}}});
}

QByteArray tcxWithId(const char* id, const char* lapStart) {
    return QByteArray(
               "<?xml version=\"1.0\"?><TrainingCenterDatabase><Activities><Activity Sport=\"Running\">") +
           (id ? QByteArray("<Id>") + id + "</Id>" : QByteArray()) + "<Lap StartTime=\"" + lapStart +
           "\"><TotalTimeSeconds>1800</TotalTimeSeconds><DistanceMeters>5000</DistanceMeters></Lap>"
           "</Activity></Activities></TrainingCenterDatabase>";
}

QByteArray fitSessionAt(const char* isoUtc) {
    constexpr int Session = 18;
    FitEncoder fit;
    fit.define(0, Session, {2, 7, 9});
    fit.data(0, {FitSeconds(isoUtc), 1800000, 500000});
    return fit.file();
}

struct DateCase {
    const char* label;
    const char* zone;
    const char* fileName;
    QByteArray content;
    QDateTime start; // UTC
    QDate date;      // in the log
};

QDateTime utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

TEST(RunDate, StartIsOneInstantAndTheDateIsItsLocalDate) {
    const DateCase cases[] = {
        // GPX times without a zone designator are UTC, as GPX defines its times.
        {"gpx without zone, UTC", "UTC", "a.gpx", gpxTimed("2024-05-01T23:30:00", "2024-05-02T00:00:00"),
         utc(2024, 5, 1, 23, 30), QDate(2024, 5, 1)},
        {"gpx without zone, east", "Asia/Tokyo", "a.gpx",
         gpxTimed("2024-05-01T23:30:00", "2024-05-02T00:00:00"), utc(2024, 5, 1, 23, 30), QDate(2024, 5, 2)},
        {"gpx without zone, west", "America/Los_Angeles", "a.gpx",
         gpxTimed("2024-05-01T23:30:00", "2024-05-02T00:00:00"), utc(2024, 5, 1, 23, 30), QDate(2024, 5, 1)},
        {"gpx without zone, fraction", "Asia/Tokyo", "a.gpx",
         gpxTimed("2024-05-01T23:30:00.250", "2024-05-02T00:00:00.250"),
         utc(2024, 5, 1, 23, 30).addMSecs(250), QDate(2024, 5, 2)},
        {"gpx without zone, lower-case separator", "Asia/Tokyo", "a.gpx",
         gpxTimed("2024-05-01t23:30:00", "2024-05-02T00:00:00"), utc(2024, 5, 1, 23, 30), QDate(2024, 5, 2)},
        {"gpx date alone", "Asia/Tokyo", "a.gpx", gpxTimed("2024-05-01", "2024-05-01T01:00:00Z"),
         utc(2024, 5, 1, 0, 0), QDate(2024, 5, 1)},
        // Within the hour the clocks skip that spring in Berlin: no such local time, a plain UTC one.
        {"gpx without zone, in a local gap", "Europe/Berlin", "a.gpx",
         gpxTimed("2024-03-31T02:30:00", "2024-03-31T03:00:00"), utc(2024, 3, 31, 2, 30), QDate(2024, 3, 31)},
        {"gpx Z", "Asia/Tokyo", "a.gpx", gpxTimed("2024-05-01T23:30:00Z", "2024-05-02T00:00:00Z"),
         utc(2024, 5, 1, 23, 30), QDate(2024, 5, 2)},
        {"gpx offset", "America/New_York", "a.gpx",
         gpxTimed("2024-05-02T01:30:00+02:00", "2024-05-02T02:00:00+02:00"), utc(2024, 5, 1, 23, 30),
         QDate(2024, 5, 1)},
        {"gpx start of a year in the east", "Pacific/Auckland", "a.gpx",
         gpxTimed("2024-12-31T11:00:00", "2024-12-31T12:00:00Z"), utc(2024, 12, 31, 11, 0),
         QDate(2025, 1, 1)},
        // TCX times are xsd:dateTime as well: the activity's Id, else the lap's start.
        {"tcx id without zone", "Asia/Tokyo", "a.tcx",
         tcxWithId("2024-05-01T23:30:00", "2024-05-01T23:30:00"), utc(2024, 5, 1, 23, 30), QDate(2024, 5, 2)},
        {"tcx lap start without zone", "America/Los_Angeles", "a.tcx",
         tcxWithId(nullptr, "2024-05-02T03:00:00"), utc(2024, 5, 2, 3, 0), QDate(2024, 5, 1)},
        {"tcx offset", "UTC", "a.tcx", tcxWithId("2024-05-02T01:30:00+02:00", "2024-05-01T23:30:00Z"),
         utc(2024, 5, 1, 23, 30), QDate(2024, 5, 1)},
        // FIT seconds are UTC: the local date either side of a change of the clocks.
        {"fit before Berlin's spring change", "Europe/Berlin", "a.fit", fitSessionAt("2024-03-30T22:30:00Z"),
         utc(2024, 3, 30, 22, 30), QDate(2024, 3, 30)},
        {"fit in the night of Berlin's spring change", "Europe/Berlin", "a.fit",
         fitSessionAt("2024-03-30T23:30:00Z"), utc(2024, 3, 30, 23, 30), QDate(2024, 3, 31)},
        {"fit before New York's autumn change", "America/New_York", "a.fit",
         fitSessionAt("2024-11-03T03:30:00Z"), utc(2024, 11, 3, 3, 30), QDate(2024, 11, 2)},
        {"fit after New York's autumn change", "America/New_York", "a.fit",
         fitSessionAt("2024-11-03T04:30:00Z"), utc(2024, 11, 3, 4, 30), QDate(2024, 11, 3)},
        {"fit before midnight, the clocks back", "America/New_York", "a.fit",
         fitSessionAt("2024-11-04T04:30:00Z"), utc(2024, 11, 4, 4, 30), QDate(2024, 11, 3)},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ZoneScope zone(c.zone);
        const importer::ReadResult read = importer::ReadActivity(QString::fromLatin1(c.fileName), c.content);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        ASSERT_EQ(read.activities.size(), 1);
        EXPECT_EQ(read.activities.front().start.toString(Qt::ISODateWithMs),
                  c.start.toString(Qt::ISODateWithMs));
        EXPECT_EQ(importer::ActivityDate(read.activities.front()).toString(Qt::ISODate),
                  c.date.toString(Qt::ISODate));
    }
}

} // namespace
