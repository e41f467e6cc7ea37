// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running instance of a program per user: the first instance holds an exclusive lock on a
// file, which the system releases however the program ends.

#include <QString>

namespace platform {

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // True when this is the only instance (the lock is now held until destruction); false
    // when another instance holds it. A lock that cannot be set up at all does not keep the
    // program from running.
    virtual bool tryAcquire() = 0;
};

// flock on "<name>.lock" in $XDG_RUNTIME_DIR, else in the temporary folder with the user id in
// the name.
class FileInstanceLock : public InstanceLock {
public:
    explicit FileInstanceLock(QString name);
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    bool tryAcquire() override;
    QString lockPath() const;

private:
    QString m_name;
    int m_fd = -1;
};

} // namespace platform
