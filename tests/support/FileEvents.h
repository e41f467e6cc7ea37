// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts what happens to the files of one folder (inotify): how often a file was opened, and how
// often a file was renamed into a name. Lets a test see how many times a file is read or
// replaced without touching the code under test.

#include <QString>

namespace testsupport {

class FileEvents {
public:
    explicit FileEvents(const QString& folder);
    ~FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // Since the watch began or the last call: opens of the named file.
    int opens(const QString& name);
    // Since the watch began or the last call: renames onto the name (atomic replacements).
    int replacements(const QString& name);

private:
    int take(const QString& name, unsigned mask);
    int m_fd = -1;
};

} // namespace testsupport
