#pragma once
// Temporary files: each one is created empty and private (mode 0600) in $TMPDIR (or /tmp),
// named after a short prefix, under a name no entry had (so never through a link planted
// there). The program that creates one deletes it; the host's files are also deleted when a
// termination signal ends the program (TerminationCleanup).

#include "platform/FileService.h"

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
};

class HostTempFileService : public TempFileService {
public:
    OpenResult createTemporary(const QString& prefix) override;
    void removeTemporaryFile(const QString& hostPath) override;
};

} // namespace platform
