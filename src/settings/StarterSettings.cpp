// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/StarterSettings.h"

#include <QFile>

namespace settings {

QByteArray starterSettings() {
    QFile file(QStringLiteral(":/settings/KALVORA3.INI"));
    // Built into the program, so it opens; without it the lists would start empty, as before.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    text.replace('\r', QByteArray()).replace('\n', "\r\n");
    return text;
}

} // namespace settings
