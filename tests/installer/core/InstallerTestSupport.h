#pragma once
// Doubles and fixtures shared by the installer core tests: host services that answer from a
// table, a script written into a private drive root, and SZDD bytes made by hand.

#include "platform/FreeSpaceService.h"
#include "platform/InstanceLock.h"
#include "platform/TempFileService.h"

#include <QByteArray>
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
    std::optional<QString> createTemporaryFile(const QString&) override { return std::nullopt; }
    void removeTemporaryFile(const QString&) override {}
};

// SZDD bytes for data stored as literals only: each control byte 0xFF announces eight literal
// bytes. The real tool also emits back references; SzddWithMatch covers those.
QByteArray szddLiterals(const QByteArray& data, char missing, qint32 declaredLength = -1);
// The SZDD header alone.
QByteArray szddHeader(char missing, qint32 length);

} // namespace installertest
