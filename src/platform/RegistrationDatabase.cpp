// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RegistrationDatabase.h"

#include <QFile>
#include <QList>

namespace platform {

// Holds registration entries in a sorted map between a text file and its callers. The file is
// parsed into the map, lookups and changes work on it in memory, and the text is built again on
// request for the caller to store. The map itself tells keys apart by case, so searches walk its
// entries instead of using its own lookup.
RegistrationDatabase RegistrationDatabase::read(const QString& hostPath) {
    RegistrationDatabase database;
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return database;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Only the first separator counts: "a = b = c" is key "a" with value "b = c".
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        if (eq > 0)
            database.m_entries[line.left(eq)] = line.mid(eq + 3);
        else if (!line.isEmpty())
            database.m_entries[line] = QString();
    }
    return database;
}

RegistryEntries::iterator RegistrationDatabase::find(const QString& key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it;
    return m_entries.end();
}

std::optional<QString> RegistrationDatabase::value(const QString& key) const {
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

void RegistrationDatabase::set(const QString& key, const QString& value) {
    // Assigning alone would leave an entry spelled in another case beside the new one.
    remove(key);
    m_entries[key] = value;
}

void RegistrationDatabase::remove(const QString& key) {
    if (const auto it = find(key); it != m_entries.end())
        m_entries.erase(it);
}

QByteArray RegistrationDatabase::text() const {
    QByteArray bytes;
    // An empty value is written without " = ": trimming on reading would cut its last blank, and
    // "key =" would become the key.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        bytes += (it.value().isEmpty() ? it.key() : it.key() + QStringLiteral(" = ") + it.value()).toUtf8() +
                 "\r\n";
    return bytes;
}

} // namespace platform
