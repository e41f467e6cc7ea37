// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What happens to a file already at a destination: the in-use check, then by overwrite mode
// overwrite, keep, compare versions or dates, or ask with both files' version data or dates.
// Unattended, every question takes the answer a careful installer gives: a file in use is
// skipped with a note, and an older source never replaces a newer file.

#include "installer/core/InstallerUi.h"
#include "platform/FileService.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class InUseProbe;
class VersionService;
} // namespace platform

namespace installer {

enum class ExistingOutcome {
    Copy,   // install over it (append for mode 5)
    Skip,   // keep it; the byte total drops by the entry's size
    Ignore, // keep it; the byte total stays
    Stop,   // the installation ends
};

struct ExistingDecision {
    ExistingOutcome outcome = ExistingOutcome::Copy;
    QString note; // for the per-file log: "kept newer", "skipped in use", ...
};

struct VersionInfo {
    std::uint32_t versionHigh = 0;
    std::uint32_t versionLow = 0;
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    QString infoText; // text 626
};

// Nothing for a file without complete version data (or with company name and description
// together 350 characters or longer); nothing is reported.
std::optional<VersionInfo> ReadVersionInfo(platform::VersionService& versions, const QString& hostPath);
// True when the source is not older, to the minute.
bool SourceNotOlder(platform::DosStamp destination, platform::DosStamp source);
// The code page's name (501-513).
QString codePageName(std::uint16_t codePage);

struct ExistingFileRequest {
    QString sourceHostPath;
    QString destinationPath; // DOS path, as the messages show it
    QString destinationHostPath;
    QString description; // "No Description" when the entry has none
    int overwriteMode = 0;
    platform::DosStamp sourceStamp;
};

class ExistingFileCheck {
public:
    ExistingFileCheck(InstallerUi& ui, platform::FileService& files, platform::VersionService& versions,
                      platform::InUseProbe& inUse, bool unattended);

    // Called only when a file exists at the destination and the mode is not 1.
    ExistingDecision DecideExistingFile(const ExistingFileRequest& request);

private:
    std::optional<ExistingDecision> checkInUse(const ExistingFileRequest& request);
    ExistingDecision ask(const QString& question, bool sourceIsNotOlder);
    QString dateQuestion(const ExistingFileRequest& request, platform::DosStamp destination) const;

    InstallerUi& m_ui;
    platform::FileService& m_files;
    platform::VersionService& m_versions;
    platform::InUseProbe& m_inUse;
    bool m_unattended;
};

} // namespace installer
