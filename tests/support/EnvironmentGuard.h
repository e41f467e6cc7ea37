// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sets (or, given nullptr, clears) one environment variable for a scope and restores it after.

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const char* value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace testsupport
