// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/IniWriteRun.h"

#include <QFileInfo>

#include <utility>

namespace installer {

// Gathers entries for one INI file, working out what each changes before anything is written. Each
// add compares its entry with a working copy in memory, applies it there and queues it; write then
// hands the whole queue to the profile file, and the working copy itself is never saved.
IniChange iniChangeInto(const platform::ProfileDocument& file, bool exists, const QString& dosPath,
                        const QString& section, const QString& key, const QString& value) {
    IniChange change{dosPath, section, key, value, IniChange::Before::NoKey, {}};
    if (!exists) {
        change.before = IniChange::Before::NoFile;
    } else if (const std::optional<QString> previous = file.valueText(section, key)) {
        // As the line holds it, so that an uninstall gives back the blanks and quotes as well.
        change.before = IniChange::Before::Value;
        change.previous = *previous;
    } else if (file.hasSection(section)) {
        change.before = IniChange::Before::SectionOnly;
    }
    return change;
}

IniWriteRun::IniWriteRun(const QString& hostPath, QString dosPath)
    : m_profile(hostPath), m_dosPath(std::move(dosPath)), m_working(*m_profile.document()),
      m_exists(QFileInfo::exists(hostPath)) {}

void IniWriteRun::add(const QString& dosPath, const QString& section, const QString& key,
                      const QString& value) {
    // Must come before setValue, or the entry would find its own value as the previous one.
    IniChange change = iniChangeInto(m_working, m_exists, dosPath, section, key, value);
    m_working.setValue(section, key, value);
    // As it reads back: what an uninstall compares with.
    change.value = m_working.value(section, key).value_or(value);
    // Only the first entry into a new file records NoFile; a second one into the same section
    // records SectionOnly.
    m_exists = true;
    m_writes.push_back({section, key, value});
    m_changes.push_back(change);
}

std::optional<platform::ProfileError> IniWriteRun::write() const {
    return m_profile.update(m_writes);
}

} // namespace installer
