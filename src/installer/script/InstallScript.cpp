// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/script/InstallScript.h"

#include "platform/ProfileFile.h"

#include <utility>

namespace installer {

// Loads the script's document once and answers every read from it. The path is initialised before
// the document, which is opened through it. Numbered lists are gathered key by key and kept per
// section, so later calls skip the walk.
InstallScript::InstallScript(QString hostPath)
    : m_path(std::move(hostPath)), m_document(platform::ProfileFile(m_path).document()) {}

QString InstallScript::readString(const QString& section, const QString& key, const QString& defaultValue,
                                  int bufferSize) const {
    return m_document->readString(section, key, defaultValue, bufferSize);
}

int InstallScript::readInt(const QString& section, const QString& key, int defaultValue) const {
    return m_document->readInt(section, key, defaultValue);
}

QStringList InstallScript::numberedValues(const QString& section) const {
    const auto cached = m_numberedValues.constFind(section);
    if (cached != m_numberedValues.cend())
        return *cached;
    QStringList values;
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        QString value = readString(section, QString::number(i));
        // A gap ends the list: with keys 1, 2 and 4, two values come back.
        if (value.isEmpty())
            break;
        values.append(std::move(value));
    }
    // An empty list is stored too.
    m_numberedValues.insert(section, values);
    return values;
}

} // namespace installer
