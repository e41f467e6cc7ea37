// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Doubles shared by the installer core tests: host services that answer from a table.

#include "platform/FreeSpaceService.h"
#include "platform/InstanceLock.h"
#include "platform/TempFileService.h"

#include <QMap>
#include <QString>

namespace installertest {

// Free space per host folder; a folder not in the table cannot be told.
class TableFreeSpace : public platform::FreeSpaceService {
public:
    std::optional<std::uint64_t> freeBytes(const QString& hostFolder) override {
        ++calls;
        const auto it = bytes.find(hostFolder);
        if (it == bytes.end())
            return std::nullopt;
        return *it;
    }
    QMap<QString, std::uint64_t> bytes;
    int calls = 0;
};

class FixedLock : public platform::InstanceLock {
public:
    explicit FixedLock(bool free) : m_free(free) {}
    bool tryAcquire() override { return m_free; }

private:
    bool m_free;
};

// Hands out the host service's files until told to fail.
class FailingTempFiles : public platform::TempFileService {
public:
    platform::OpenResult createTemporary(const QString&) override {
        return {nullptr, platform::DosError::AccessDenied, {}};
    }
    void removeTemporaryFile(const QString&) override {}
};

} // namespace installertest
