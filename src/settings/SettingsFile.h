// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// KALVORA3.INI in the Windows directory, and the number-text conventions every settings group
// uses. Reads never fail (a missing file or key gives the default); a group of keys is written
// in one commit, whole or not at all, so that a window can tell the user once per failing save.

#include "platform/ProfileFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace settings {

inline constexpr int TextBufferSize = 500; // values longer than 499 characters are cut

class SettingsFile {
public:
    // While the file does not exist it reads as whenMissing, which the first save writes with
    // its own keys (see platform::ProfileFile).
    explicit SettingsFile(QString hostPath, QByteArray whenMissing = {})
        : m_file(std::move(hostPath), std::move(whenMissing)) {}

    const QString& path() const { return m_file.path(); }
    QString readText(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    std::optional<platform::ProfileError> update(const std::vector<platform::ProfileWrite>& writes) const;

private:
    platform::ProfileFile m_file;
};

// The keys of one settings group, gathered and then committed in one write: the file then holds
// all of them or, after a failure, none (the caller reports one message for the whole group
// and keeps working with what it holds in memory).
class WriteBatch {
public:
    explicit WriteBatch(const SettingsFile& file) : m_file(file) {}
    void write(const QString& section, const QString& key, const QString& value);
    std::optional<platform::ProfileError> commit() const { return m_file.update(m_writes); }

private:
    const SettingsFile& m_file;
    std::vector<platform::ProfileWrite> m_writes;
};

using SaveResult = std::optional<platform::ProfileError>;

// The shortest decimal form with one blank before a non-negative value (" 3", "-1", " .05").
QString formatSettingNumber(double value);
// The number-reading rule over a settings text.
double parseSettingNumber(const QString& text);

// Fields of a numbered entry: each followed by the separator, the last one included.
inline const QString FieldSeparator = QStringLiteral("|!klv!|");
QString joinFields(const QStringList& fields);
// Field i is the text between the end of separator i-1 and the start of separator i. A field
// without its closing separator takes the rest of the text; fields past the end are empty.
QStringList splitFields(const QString& value, int fieldCount);
// "CourseEntry" + number text of i: "CourseEntry 1".
QString entryKey(const QString& prefix, int index);

} // namespace settings
