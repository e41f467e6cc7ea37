// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DesktopIdentity.h"

#include <QApplication>
#include <QIcon>

namespace platform {

// Call it after the application object is made, as the icon theme is found through the running
// platform.
void UseDesktopIdentity(const QString& desktopId) {
    QGuiApplication::setDesktopFileName(desktopId);
    QApplication::setWindowIcon(QIcon::fromTheme(desktopId));
}

} // namespace platform
