// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host's view of owners, except that the paths named here belong to another user, as if a
// child that dropped its rights had made them: ownership checks run the same as root (CI) and
// as any user.

#include "platform/PathSafety.h"

#include <QDir>
#include <QSet>

namespace testsupport {

class ForeignOwners : public platform::PathInspector {
public:
    static constexpr unsigned OtherUser = 4242;

    // Host paths whose entry (a link itself, not what it points to) the other user owns.
    QSet<QString> foreign;

    std::optional<platform::PathStatus> status(const QString& hostPath) const override {
        std::optional<platform::PathStatus> status = PathInspector::status(hostPath);
        if (status && foreign.contains(QDir::cleanPath(hostPath)))
            status->owner = OtherUser;
        return status;
    }
};

} // namespace testsupport
