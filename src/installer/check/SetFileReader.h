// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a file of an installation set as the installer reads it: expanded when compressed, and
// told as damaged where the installer would install it damaged or not at all.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {
class LzService;
}

namespace installer::check {

// Reads the file block by block; empty when it reads through, else what is wrong with it
// ("cannot be opened", "is damaged: ..."). A file that opens but that the reader refuses says
// where it is damaged; one that begins with a damaged signature reads as a plain file, which is
// not what its author packed.
QString readThrough(platform::LzService& lz, const QString& hostPath,
                    const std::function<void(const char*, int)>& block);

// The bytes of a file as the installer reads it, or why not.
struct ReadBytes {
    QByteArray bytes;
    QString problem;
};

ReadBytes readExpanded(platform::LzService& lz, const QString& hostPath);

} // namespace installer::check
