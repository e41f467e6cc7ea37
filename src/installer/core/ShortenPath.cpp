// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/ShortenPath.h"

#include "installer/script/InstallScript.h"

#include <algorithm>

namespace installer {

// Shortens a DOS path for display by replacing its middle with dots, cutting only at a backslash
// so that the names in the tail stay whole.
bool ShortenPath(QString& path, int limit, const ContinueFlag& flag) {
    // Positions past the end read as a null character, so very short paths can be tested too.
    const auto at = [&path](qsizetype i) { return i < path.size() ? path[i] : QChar(); };
    if ((at(1) != QLatin1Char(':') && at(2) != QLatin1Char('\\')) || path.size() > MaxValueLength)
        return false;
    if (path.size() < limit)
        return flag.isSet();
    // For the 33 characters of "C:\WINDOWS\SYSTEM\DRIVERS\FOO.TXT" and limit 20 the search starts
    // at 13 and cuts at 17. The result "C:\...\DRIVERS\FOO.TXT" has 22 characters: limit bounds
    // the tail, not the whole.
    const qsizetype from = std::max<qsizetype>(path.size() - limit, 3);
    const qsizetype cut = path.indexOf(QLatin1Char('\\'), from);
    if (cut >= 0)
        path = path.left(1) + QStringLiteral(":\\...") + path.mid(cut);
    return flag.isSet();
}

} // namespace installer
