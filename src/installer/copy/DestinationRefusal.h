// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a destination file can take an entry's bytes, decided before anything is opened. The
// real run and the dry run both ask it, so that a dry run stops where the real run would.

#include <QSet>
#include <QString>

namespace installer {

class SeenDestination;

struct DestinationRefusal {
    int message = 0; // 0: it can; else 419 (append) or 421 (new copy)
    int error = 0;   // the DOS code whose text the message carries
};

class DestinationCheck {
public:
    // An append needs the file to be there (it never creates one); neither an append nor a new
    // copy writes over a read-only file, as the old system's open and create refused it.
    DestinationRefusal refusal(SeenDestination& destination, bool append) const;
    // A walk that writes nothing counts the files it would have written as there, new and
    // writable: an append after the copy that makes its file is no refusal.
    void wouldHaveWritten(const QString& hostDestination);

private:
    QSet<QString> m_walked;
};

} // namespace installer
