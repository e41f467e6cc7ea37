#pragma once
// Temporary files: each one is created empty and private (mode 0600) in $TMPDIR (or /tmp),
// named after a short prefix. The program that creates one deletes it; the host's files are
// also deleted when a termination signal ends the program (TerminationCleanup), and the host
// holds a lock on each for as long as it lives, so that one a killed program left (held by no
// process) is known and removed by the next start.

#include <QHash>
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
    // Deletes the files of this prefix that a program which ended without deleting them left.
    virtual void removeAbandoned(const QString& /*prefix*/) {}
};

class HostTempFileService : public TempFileService {
public:
    ~HostTempFileService() override;
    std::optional<QString> createTemporaryFile(const QString& prefix) override;
    void removeTemporaryFile(const QString& hostPath) override;
    void removeAbandoned(const QString& prefix) override;

private:
    QHash<QString, int> m_held; // the locked descriptor of each file made here
};

} // namespace platform
