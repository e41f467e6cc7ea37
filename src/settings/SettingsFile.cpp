// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "pace/TimeText.h"

#include <QStringList>

namespace settings {

// Passes reads and gathered writes on to the profile file, and defines how numbers and multi-field
// entries look as text. The loaders read an entry with readText and take it apart with
// splitFields; the savers build it with joinFields and queue it in a WriteBatch. The
// TextBufferSize limit applies to the joined entry as a whole, not to each field.
QString SettingsFile::readText(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    return m_file.readString(section, key, defaultValue, TextBufferSize);
}

int SettingsFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    return m_file.readInt(section, key, defaultValue);
}

std::optional<platform::ProfileError>
SettingsFile::update(const std::vector<platform::ProfileWrite>& writes) const {
    return m_file.update(writes);
}

// Only queues the key. Nothing reaches the file until commit, so a batch dropped before that
// changes nothing.
void WriteBatch::write(const QString& section, const QString& key, const QString& value) {
    m_writes.push_back({section, key, value});
}

QString formatSettingNumber(double value) {
    return QString::fromStdString(pace::NumberText(value));
}

double parseSettingNumber(const QString& text) {
    return pace::ReadNumber(text.toStdString());
}

QString joinFields(const QStringList& fields) {
    QString value;
    for (const QString& field : fields)
        value += field + FieldSeparator;
    return value;
}

// With fieldCount 3, "A|!klv!|B" gives "A" (separator at 1, next start 8), then "B" as the
// unclosed rest, then an empty field. The result has fieldCount elements whatever the text, so
// callers can index it directly.
QStringList splitFields(const QString& value, int fieldCount) {
    QStringList fields;
    qsizetype start = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const qsizetype end = start < value.size() ? value.indexOf(FieldSeparator, start) : -1;
        if (end < 0) {
            // A hand-edited entry without its closing separator: the rest is the field.
            fields << (start <= value.size() ? value.mid(start) : QString());
            // One past the end marks the text as used up; otherwise each later field would repeat
            // the same rest.
            start = value.size() + 1;
            continue;
        }
        fields << value.mid(start, end - start);
        start = end + FieldSeparator.size();
    }
    return fields;
}

QString entryKey(const QString& prefix, int index) {
    return prefix + formatSettingNumber(index);
}

} // namespace settings
