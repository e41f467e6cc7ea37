// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/PictureLoading.h"

#include "installer/core/FormatText.h"
#include "installer/windows/BitmapFile.h"

namespace installer {

// Reads a bitmap file and converts it to a QImage, showing an error box through the given UI when
// either step fails; the caller then gets nullopt.
std::optional<QImage> loadPicture(const QString& hostPath, const QString& shownName, InstallerUi& ui,
                                  DialogOwner owner, const std::function<void()>& afterChunk) {
    const BitmapRead read = ReadBitmapFile(hostPath, afterChunk);
    // There is no return here: the image stays null, so the same failure goes on to message 414
    // below.
    if (read.error == BitmapError::CannotOpen)
        ui.showErrorBox(formatMessage(409, {shownName}), owner);
    QImage image;
    if (read.ok())
        image = bitmapImage(read.block);
    if (image.isNull()) {
        // The reason follows, where the author can do something about it.
        const QString reason = bitmapErrorText(read);
        ui.showErrorBox(formatMessage(414, {shownName}) +
                            (reason.isEmpty() ? QString() : QStringLiteral("\n\n\r") + reason),
                        owner);
        return std::nullopt;
    }
    return image;
}

} // namespace installer
