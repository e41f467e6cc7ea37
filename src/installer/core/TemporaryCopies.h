// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary, expanded copies of the script, the help file and the pictures. Every copy
// made here is deleted when the owner is destroyed (or at clean-up), whatever the way out.

#include "installer/core/InstallerUi.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class DriveMap;
class LzService;
class TempFileService;
} // namespace platform

namespace installer {

// The prefixes of the copies' names.
namespace CopyPrefix {
inline const QString Script = QStringLiteral("ini");
inline const QString Help = QStringLiteral("hlp");
inline const QString Picture = QStringLiteral("bmp");
inline const QString Registration = QStringLiteral("tmp");
} // namespace CopyPrefix

class TemporaryCopies {
public:
    TemporaryCopies(const platform::DriveMap& drives, platform::TempFileService& temp,
                    platform::LzService& lz, InstallerUi& ui);
    ~TemporaryCopies();
    TemporaryCopies(const TemporaryCopies&) = delete;
    TemporaryCopies& operator=(const TemporaryCopies&) = delete;

    // Expands (or copies) the DOS file dosPath into a new temporary file named after prefix
    // and returns its host path. Failures are reported here, without owner and with title
    // 406: 405 when the file is missing, 403 when no temporary file can be made, 404 when the
    // copy fails; then the result is empty.
    std::optional<QString> CopyToTemporaryFile(const QString& dosPath, const QString& prefix);

    // Deletes one copy now (it is then no longer tracked).
    void remove(const QString& hostPath);
    // Deletes every copy still tracked.
    void removeAll();
    // Deletes the copies an installer that was killed left behind (held by no running one).
    void removeAbandoned() { removeAbandoned(m_temp); }
    static void removeAbandoned(platform::TempFileService& temp);
    const QStringList& copies() const { return m_copies; }

private:
    const platform::DriveMap& m_drives;
    platform::TempFileService& m_temp;
    platform::LzService& m_lz;
    InstallerUi& m_ui;
    QStringList m_copies;
};

} // namespace installer
