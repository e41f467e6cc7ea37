#pragma once
// Temporary files: each one is created empty and private (mode 0600) in $TMPDIR (or /tmp),
// named after a short prefix. The program that creates one deletes it; the host's files are
// also deleted when a termination signal ends the program (TerminationCleanup).

#include <QString>

#include <optional>

namespace platform {

class TempFileService {
public:
    virtual ~TempFileService() = default;
    // Host path of a new, empty file named "<prefix>XXXXXX.tmp"; empty when it cannot be made.
    virtual std::optional<QString> createTemporaryFile(const QString& prefix) = 0;
    // Deletes a file this service made.
    virtual void removeTemporaryFile(const QString& hostPath) = 0;
};

class HostTempFileService : public TempFileService {
public:
    std::optional<QString> createTemporaryFile(const QString& prefix) override;
    void removeTemporaryFile(const QString& hostPath) override;
};

} // namespace platform
