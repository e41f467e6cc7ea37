// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files: each one is created empty and private (mode 0600) in $TMPDIR (or /tmp),
// named after a short prefix, under a name no entry had (so never through a link planted
// there). The program that creates one deletes it; the host's files are also deleted when a
// termination signal ends the program (TerminationCleanup), and the host holds a lock on each
// for as long as it lives, so that one a killed program left (held by no process) is known and
// removed by the next start.

#include "platform/FileService.h"

#include <QHash>
#include <QString>

#include <optional>

namespace platform {

class TempFileService {
public:
    virtual ~TempFileService() = default;
    // A new, empty file named "<prefix>XXXXXX.tmp", open for writing: its content goes in
    // through the file, never by opening the name again. No file when it cannot be made.
    virtual OpenResult createTemporary(const QString& prefix) = 0;
    // The same file closed at once, for a caller that hands its name on; empty when it cannot
    // be made.
    std::optional<QString> createTemporaryFile(const QString& prefix);
    // Deletes a file this service made.
    virtual void removeTemporaryFile(const QString& hostPath) = 0;
    // Deletes the files of this prefix that a program which ended without deleting them left.
    virtual void removeAbandoned(const QString& /*prefix*/) {}
};

class HostTempFileService : public TempFileService {
public:
    ~HostTempFileService() override;
    OpenResult createTemporary(const QString& prefix) override;
    void removeTemporaryFile(const QString& hostPath) override;
    void removeAbandoned(const QString& prefix) override;

private:
    QHash<QString, int> m_held; // the locked descriptor of each file made here
};

} // namespace platform
