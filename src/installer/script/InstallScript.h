// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installation script, read through the profile service and never written. Section and
// key names match without regard to case; a missing key gives its default; a missing section
// reads as one of missing keys. The script copy is read and parsed once, when this is made:
// every key then comes from that document.

#include "platform/ProfileDocument.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace installer {

// Buffer sizes of the script's values, in characters including the terminator the old reader
// needed: a value read into 400 shows at most 399 characters.
constexpr int ValueBufferSize = 400;
constexpr int TitleBufferSize = 65;      // [MainWindow] WindowTitleText
constexpr int MinOptionsBufferSize = 21; // [FileCopy] MinOptions
// A value after expansion, and each field split from it, holds at most this many characters.
constexpr int MaxValueLength = 400;
// The highest numbered key any list walk examines.
constexpr int MaxNumberedEntries = 32766;

class InstallScript {
public:
    // hostPath: the temporary copy of "install.inf" made at start-up.
    explicit InstallScript(QString hostPath);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {},
                       int bufferSize = ValueBufferSize) const;
    int readInt(const QString& section, const QString& key, int defaultValue = 0) const;
    // The values of the keys "1", "2", ... of the section up to the first empty one (at most
    // MaxNumberedEntries), as readString gives them. Read on the first call for the section:
    // the document never changes, and every pass over a list asks again.
    QStringList numberedValues(const QString& section) const;

private:
    QString m_path;
    std::shared_ptr<const platform::ProfileDocument> m_document;
    mutable QHash<QString, QStringList> m_numberedValues; // by the section as asked for
};

} // namespace installer
