// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory browser's pictures, 16 × 16 pixels in 16 colours, with pure blue
// (RGB 0, 0, 255) as the transparent colour: 2 removable drive, 3 fixed drive, 4 remote drive,
// 10 closed folder, 11 open folder, 12 the current directory's open folder, drawn darker.

#include <QPixmap>

namespace installer {

enum class BrowserPicture : int {
    RemovableDrive = 2,
    FixedDrive = 3,
    RemoteDrive = 4,
    ClosedFolder = 10,
    OpenFolder = 11,
    CurrentFolder = 12,
};

constexpr int BrowserPictureSize = 16;

// The picture with a mask made from its transparent colour: drawn, the background shows
// wherever the picture is pure blue.
QPixmap browserPicture(BrowserPicture picture);

} // namespace installer
