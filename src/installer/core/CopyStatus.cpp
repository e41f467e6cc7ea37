// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/CopyStatus.h"

#include "installer/core/ShortenPath.h"

namespace installer {

namespace {

constexpr int StatusPathLength = 28;

QString shownPath(QString path) {
    // Whether the copy goes on is no matter for what the line shows.
    ShortenPath(path, StatusPathLength, ContinueFlag());
    return path.toLower();
}

} // namespace

QString CopyStatus::text(StatusLine line) const {
    switch (line) {
    case StatusLine::Value1:
        return shownPath(source);
    case StatusLine::Value2:
        return shownPath(destination);
    case StatusLine::Value4:
        return QStringLiteral("%1 / %2").arg(fileNumber).arg(fileTotal);
    case StatusLine::Value3:
        return description;
    default:
        return {};
    }
}

void InstallerUi::setCopyStatus(const CopyStatus& status) {
    for (const StatusLine line : CopyStatus::Lines)
        setStatusText(line, status.text(line));
}

} // namespace installer
