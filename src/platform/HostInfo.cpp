// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HostInfo.h"

#include <QFile>
#include <QRegularExpression>

namespace platform {

HostInfo readHostInfo() {
    HostInfo info;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(meminfo.readAll());
        // Without the multiline option ^ would match only at the start of the whole text, not at
        // this entry's line.
        const QRegularExpression available(QStringLiteral("^MemAvailable:\\s+(\\d+)\\s*kB"),
                                           QRegularExpression::MultilineOption);
        const auto match = available.match(text);
        // The kB here are units of 1024 bytes, so 1000 kB gives 1024000. Without a match the field
        // keeps its default of 0.
        if (match.hasMatch())
            info.freeMemoryBytes = match.captured(1).toULongLong() * 1024;
    }
    return info;
}

bool displayNamed() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace platform
