// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who could have changed a path, and where a path really leads: the checks that keep a program
// running with more rights than a folder's owner from acting on what that owner planted. A
// symbolic link is followed on a write only when it is the process's own user's or root's (as
// the kernel's protected-symlinks rule does in shared folders); a path counts as inside a folder
// only when the folder it names, resolved through every link, is inside it.

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A path as lstat sees it: the entry itself, not what a link at it points to.
struct PathStatus {
    unsigned owner = 0; // user id
    unsigned mode = 0;  // type and permission bits (st_mode)
    bool isLink() const;
    bool isFolder() const;
};

// The file layer's view of owners; the host's, or a test's double that claims other owners.
class PathInspector {
public:
    virtual ~PathInspector() = default;
    // Nothing when the path does not exist.
    virtual std::optional<PathStatus> status(const QString& hostPath) const;
    virtual unsigned runningUser() const;

    // Whether something of this owner could only have been made by the running user or by root.
    bool trusted(unsigned owner) const { return owner == 0 || owner == runningUser(); }
};

const PathInspector& hostInspector();

// The first symbolic link on hostPath below root (root itself and what lies above it are not
// looked at) that neither the running user nor root owns; empty when there is none. With
// lastMayBeLink false, the last component may be no link at all, whoever owns it.
QString untrustedLinkBelow(const QString& root, const QString& hostPath, bool lastMayBeLink,
                           const PathInspector& inspector = hostInspector());

// Whether hostPath lies in one of the folders (or is one), its own folder and the folders
// resolved through every link; its last component is not followed: removing or replacing it
// acts on the entry itself.
bool isConfinedTo(const QString& hostPath, const QStringList& folders);

// open(2) that follows no symbolic link at the last component (ELOOP there); with O_CREAT the
// new file is 0666 less the umask unless mode says otherwise.
int openNoFollow(const QString& hostPath, int flags, unsigned mode = 0666);

} // namespace platform
