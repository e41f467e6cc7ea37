// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes permission bits bind this thread for a scope, also when the tests run as root (as CI
// does): root's rights to pass over them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) are
// dropped from the thread's effective set and given back at the end of the scope. Files the test
// made are root's own, so their owner bits then decide, as for any user.

namespace testsupport {

class PermissionBitsBind {
public:
    PermissionBitsBind();
    ~PermissionBitsBind();
    PermissionBitsBind(const PermissionBitsBind&) = delete;
    PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

    // False when root's rights could not be dropped: the test cannot show what it means to.
    bool binding() const { return m_binding; }

private:
    bool m_dropped = false;
    bool m_binding = false;
};

} // namespace testsupport
