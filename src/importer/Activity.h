// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run read from a watch's file: when it started, how long it took and how far it went.

#include <QDateTime>
#include <QList>
#include <QString>

namespace importer {

struct Activity {
    QDateTime start; // UTC; invalid when the file gives no time of day
    double seconds = 0;
    double kilometres = 0;
    QString sport; // as the file names it ("running", "cycling"); empty when it names none
};

// What a reader made of a file: its activities, or the reason it has none.
struct ReadResult {
    QList<Activity> activities;
    QString error; // empty on success

    static ReadResult failure(const QString& reason) { return {{}, reason}; }
    bool ok() const { return error.isEmpty(); }
};

// A reading is usable as a run when both totals are positive and finite.
bool IsUsable(const Activity& activity);
// A run unless the file names another sport.
bool IsRun(const Activity& activity);
inline const QString RunningSport = QStringLiteral("running");
// A sport word of a file: any kind of running is RunningSport, a ride "cycling", a number none.
QString SportOfWord(const QString& word);

} // namespace importer
