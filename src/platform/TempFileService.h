#pragma once
// Temporary files: each one is created empty and private (mode 0600) in $TMPDIR (or /tmp),
// named after a short prefix. The program that creates one deletes it.

#include <QString>

#include <optional>

namespace platform {

class TempFileService {
public:
    virtual ~TempFileService() = default;
    // Host path of a new, empty file named "<prefix>XXXXXX.tmp"; empty when it cannot be made.
    virtual std::optional<QString> createTemporaryFile(const QString& prefix) = 0;
};

class HostTempFileService : public TempFileService {
public:
    std::optional<QString> createTemporaryFile(const QString& prefix) override;
};

} // namespace platform
