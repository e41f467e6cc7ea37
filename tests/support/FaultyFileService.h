// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host file service with failures injected: opens of a named file fail with a DOS code
// (a given number of times), so do the temporaries made beside a named file, renames and the
// file system flush, and writes fail once a number of bytes has been written, so fault tests
// run as root without filling a disk.

#include "platform/FileService.h"

#include <QFileInfo>

#include <functional>
#include <QMap>

#include <limits>

namespace testsupport {

class FaultyFileService : public platform::FileService {
public:
    struct OpenFault {
        int error = platform::DosError::AccessDenied;
        int times = std::numeric_limits<int>::max();
    };

    // Opens (any mode) of files with this name (case ignored) fail.
    QMap<QString, OpenFault> openFaults;
    // Every written file takes this many bytes in all, then each write fails with writeError.
    std::int64_t writeLimit = std::numeric_limits<std::int64_t>::max();
    int writeError = platform::DosError::WriteFault;
    // Temporaries beside files of this name (case ignored) cannot be made: the DOS code.
    QMap<QString, int> createFaults;
    // Every rename fails with this DOS code (0: none does).
    int renameError = platform::DosError::None;
    // The flush of a file system fails: every one, or the one of this number (1: the first).
    bool syncFails = false;
    int failingSync = 0;
    int opens = 0;

    platform::OpenResult open(const QString& hostPath, platform::OpenMode mode) override {
        ++opens;
        if (const std::optional<int> error = fault(hostPath))
            return {nullptr, *error, hostPath};
        return wrap(m_host.open(hostPath, mode));
    }
    platform::OpenResult createBeside(const QString& hostPath,
                                      const platform::TemporaryAnnouncement& announce) override {
        for (auto it = createFaults.cbegin(); it != createFaults.cend(); ++it)
            if (it.key().compare(QFileInfo(hostPath).fileName(), Qt::CaseInsensitive) == 0)
                return {nullptr, *it, {}};
        return wrap(m_host.createBeside(hostPath, announce));
    }
    int rename(const QString& from, const QString& to) override {
        return renameError != platform::DosError::None ? renameError : m_host.rename(from, to);
    }
    void renameOnTermination(const QString& from, const QString& to) override {
        if (onRenameOnTermination)
            onRenameOnTermination(to);
        m_host.renameOnTermination(from, to);
    }
    // Called when a copy is made one that a termination signal installs.
    std::function<void(const QString& targetHostPath)> onRenameOnTermination;
    bool remove(const QString& hostPath) override { return m_host.remove(hostPath); }
    bool isFile(const QString& hostPath) override { return m_host.isFile(hostPath); }
    bool setStamp(const QString& hostPath, platform::DosStamp stamp) override {
        return m_host.setStamp(hostPath, stamp);
    }
    std::optional<unsigned> attributes(const QString& hostPath) override {
        return m_host.attributes(hostPath);
    }
    bool setAttributes(const QString& hostPath, unsigned attributes) override {
        return m_host.setAttributes(hostPath, attributes);
    }
    std::optional<unsigned> permissions(const QString& hostPath) override {
        return m_host.permissions(hostPath);
    }
    bool setPermissions(const QString& hostPath, unsigned mode) override {
        return m_host.setPermissions(hostPath, mode);
    }
    int makeFolders(const QString& hostFolder) override { return m_host.makeFolders(hostFolder); }
    bool syncFolder(const QString& hostFolder) override { return m_host.syncFolder(hostFolder); }
    bool syncFileSystem(const QString& hostPath) override {
        ++m_syncs;
        return !syncFails && m_syncs != failingSync && m_host.syncFileSystem(hostPath);
    }
    // Flushes that may fail are made at once; the others as the host makes them, beside the caller.
    std::future<bool> startSyncFileSystems(const QStringList& hostPaths) override {
        if (syncFails || failingSync != 0)
            return FileService::startSyncFileSystems(hostPaths);
        return m_host.startSyncFileSystems(hostPaths);
    }

private:
    class LimitedFile : public platform::OpenFile {
    public:
        LimitedFile(std::unique_ptr<platform::OpenFile> file, FaultyFileService& owner)
            : m_file(std::move(file)), m_owner(owner) {}
        std::int64_t read(char* buffer, std::int64_t size) override { return m_file->read(buffer, size); }
        std::int64_t write(const char* data, std::int64_t size) override {
            const std::int64_t room = std::max<std::int64_t>(0, m_owner.writeLimit - m_owner.m_written);
            const std::int64_t n = m_file->write(data, std::min(size, room));
            m_owner.m_written += std::max<std::int64_t>(n, 0);
            if (n < size)
                m_failed = true;
            return n;
        }
        bool seekToEnd() override { return m_file->seekToEnd(); }
        bool commit() override { return m_file->commit(); }
        bool handOver() override { return m_file->handOver(); }
        std::optional<platform::DosStamp> stamp() override { return m_file->stamp(); }
        std::optional<unsigned> permissions() override { return m_file->permissions(); }
        bool setPermissions(unsigned mode) override { return m_file->setPermissions(mode); }
        bool setStamp(platform::DosStamp stamp) override { return m_file->setStamp(stamp); }
        int error() const override { return m_failed ? m_owner.writeError : m_file->error(); }

    private:
        std::unique_ptr<platform::OpenFile> m_file;
        FaultyFileService& m_owner;
        bool m_failed = false;
    };

    std::optional<int> fault(const QString& hostPath) {
        for (auto it = openFaults.begin(); it != openFaults.end(); ++it) {
            if (it.key().compare(QFileInfo(hostPath).fileName(), Qt::CaseInsensitive) == 0 && it->times > 0) {
                --it->times;
                return it->error;
            }
        }
        return std::nullopt;
    }

    platform::OpenResult wrap(platform::OpenResult opened) {
        if (opened.file)
            opened.file = std::make_unique<LimitedFile>(std::move(opened.file), *this);
        return opened;
    }

    platform::HostFileService m_host;
    std::int64_t m_written = 0;
    int m_syncs = 0;
};

} // namespace testsupport
