// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture file read for one of the decorative windows, with its failure reported as the
// installer reports it: 409 for a file that cannot be opened, then 414 for every picture
// that is not shown. Neither touches the continue flag.

#include "installer/core/InstallerUi.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace installer {

// hostPath is read; shownName is the name the messages give.
std::optional<QImage> loadPicture(const QString& hostPath, const QString& shownName, InstallerUi& ui,
                                  DialogOwner owner, const std::function<void()>& afterChunk = {});

} // namespace installer
