// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Executables made in the test: a version block (VS_VERSION_INFO, Unicode or ANSI form) and
// the smallest PE (32- or 64-bit) and NE images that carry it as their version resource. The
// images do not run; they hold what a version reader looks at.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace testsupport {

struct VersionFields {
    std::uint16_t major = 1;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 1;
    std::uint16_t language = 0x0409;
    std::uint16_t codePage = 1252;
    std::optional<QString> companyName = QStringLiteral("Ostrel Software");
    std::optional<QString> fileDescription = QStringLiteral("Run log tool");
    bool translation = true;
};

QByteArray versionBlock(const VersionFields& fields, bool wide);

enum class ImageKind { Pe32, Pe64, Ne };

// An image of that kind; without a block, one with no version resource.
QByteArray executableImage(ImageKind kind, const std::optional<QByteArray>& block);
// The image with the version block of the fields in its kind's form.
QByteArray executableWithVersion(ImageKind kind, const VersionFields& fields);

} // namespace testsupport
