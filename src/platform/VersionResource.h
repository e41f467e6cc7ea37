// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version resource (VS_VERSION_INFO) of an executable, read by a bounded parser of our
// own: PE images (32- and 64-bit) keep it in their resource section in the Unicode form, NE
// images (16-bit) in their resource table in the ANSI form. Every offset and length read from
// the file is checked against what was read, a version block is at most 64 KB, and lists and
// nesting are bounded, so a damaged or hostile file yields "no version data", never a crash.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

struct VersionResource {
    // The fixed file information's file version, read at its fixed place after the block's key.
    std::uint32_t fileVersionHigh = 0; // major << 16 | minor
    std::uint32_t fileVersionLow = 0;
    // The first pair of \VarFileInfo\Translation.
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    // From the string table named by that pair ("040904E4"); missing ones are empty.
    std::optional<QString> companyName;
    std::optional<QString> fileDescription;
};

// The version block alone; wide for the Unicode (PE) form. Nothing when the key, the fixed
// information or the translation is missing or damaged.
std::optional<VersionResource> parseVersionBlock(const QByteArray& block, bool wide);

// Random access to a file's bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Exactly size bytes at offset, or nothing.
    virtual std::optional<QByteArray> readAt(std::int64_t offset, std::int64_t size) = 0;
};

// Finds and parses the version block of a PE or NE image.
std::optional<VersionResource> readVersionResource(ByteSource& file);
// The same on an image in memory.
std::optional<VersionResource> parseVersionResource(const QByteArray& image);

// The language's name as the old version library gave it ("English (United States)"),
// "Unknown language" when it is not in the table.
QString languageName(std::uint16_t language);

class VersionService {
public:
    virtual ~VersionService() = default;
    // Nothing when the file cannot be read or has no readable version resource.
    virtual std::optional<VersionResource> read(const QString& hostPath) = 0;
};

class HostVersionService : public VersionService {
public:
    std::optional<VersionResource> read(const QString& hostPath) override;
};

} // namespace platform
