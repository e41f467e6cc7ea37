// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PermissionBits.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Lowers and raises three capabilities in the calling thread's effective set. The constructor does
// so only for root, and the destructor raises them only after a successful drop, so both must run
// on the same thread.
constexpr unsigned OverrideRights =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool setEffective(bool withOverrides) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // The permitted set is left alone, which is what lets the rights come back later.
    if (withOverrides)
        data[0].effective |= data[0].permitted & OverrideRights;
    else
        data[0].effective &= ~OverrideRights;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionBitsBind::PermissionBitsBind() {
    if (::geteuid() != 0) {
        m_binding = true;
        return;
    }
    m_dropped = setEffective(false);
    m_binding = m_dropped;
}

PermissionBitsBind::~PermissionBitsBind() {
    if (m_dropped)
        setEffective(true);
}

} // namespace testsupport
