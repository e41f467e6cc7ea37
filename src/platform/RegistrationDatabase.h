// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text registration database the stand-in registration editor keeps (C:\WINDOWS\REG.DAT):
// one "key = value" line per key (a key alone when its value is empty), sorted, CR LF. Keys
// match without regard to case, as in the registry; a new spelling replaces the old.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace platform {

// Key (as written, "HKEY_CLASSES_ROOT\.klv") to its value.
using RegistryEntries = QMap<QString, QString>;

class RegistrationDatabase {
public:
    // The database in the file; empty when there is none.
    static RegistrationDatabase read(const QString& hostPath);

    std::optional<QString> value(const QString& key) const;
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    bool isEmpty() const { return m_entries.isEmpty(); }
    QByteArray text() const;

private:
    RegistryEntries::iterator find(const QString& key);

    RegistryEntries m_entries;
};

} // namespace platform
