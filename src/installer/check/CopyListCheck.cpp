// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/CopyListCheck.h"

#include "installer/check/CheckedScript.h"
#include "installer/check/CheckServices.h"
#include "installer/check/SetFileReader.h"
#include "installer/copy/CopyEntry.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/UnattendedDisks.h"
#include "installer/script/InstallScript.h"
#include "installer/script/ScriptValues.h"
#include "platform/DriveMap.h"
#include "platform/LzService.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace installer::check {

namespace {

// Walks the numbered copy entries in order, checks each one's source, destination, option mask and
// size, and gathers the paths they would install. Findings go into the shared CheckedScript, while
// the folded paths collect in m_installed, which run() returns. The walk stops at the first entry
// that is empty or lacks a source or destination, and reports the keys behind it. Entry 1 must
// come first, because its disk label decides how later sources are looked for. The script and
// services are held by reference and must outlive the object.
class CopyListCheck {
public:
    CopyListCheck(CheckedScript& script, const CheckServices& services)
        : m_script(script), m_services(services) {}

    QSet<QString> run() {
        checkEntries();
        return m_installed;
    }

private:
    void checkEntries() {
        const QString section = QStringLiteral("FileCopy");
        m_script.checkOptionMask(section, QStringLiteral("MinOptions"),
                                 m_script.read(section, QStringLiteral("MinOptions")));
        for (int i = 1; i <= MaxNumberedEntries; ++i) {
            const QString key = QString::number(i);
            const QString value = m_script.read(section, key);
            // This return ends the whole walk, not just this entry: with "1", "2" and "4" present,
            // it stops at 3 and "4" is reported as unreached.
            if (value.isEmpty())
                return m_script.reportUnreached(section, i, QStringLiteral("there is no entry %1").arg(i));
            // Tokens are expanded before the split, so the fields hold finished paths. The code
            // below indexes up to fields[5] without a check and relies on split giving back the
            // seven fields asked for.
            const QStringList fields = m_script.split(section, key, 7, m_script.expand(section, key, value));
            // Must be set before checkEntry, since locateSource compares each entry's label with
            // it.
            if (i == 1)
                m_firstDiskLabel = fields[5];
            // When both fields are empty, the missing source is the one named.
            if (fields[1].isEmpty() || fields[2].isEmpty())
                return m_script.reportUnreached(section, i,
                                                QStringLiteral("entry %1 has no %2")
                                                    .arg(i)
                                                    .arg(fields[1].isEmpty()
                                                             ? QStringLiteral("source")
                                                             : QStringLiteral("destination folder")));
            // Takes the value as read, before expansion, and comes after the tests that end the
            // walk, so the mask of the entry that ends it is not checked.
            m_script.checkOptionMask(section, key, value);
            checkEntry(key, fields);
        }
    }

    void checkEntry(const QString& key, const QStringList& fields) {
        const QString section = QStringLiteral("FileCopy");
        const int line = m_script.lineOf(section, key);
        const QString& source = fields[1];
        // Without its trailing backslash the folder is measured at its bare length and joined
        // below with exactly one.
        const QString destination = withoutTrailingBackslash(fields[2]);
        if (destination.size() > MaxDirectoryLength)
            m_script.add(
                line, where(section, key),
                QStringLiteral("the destination folder %1 is longer than the %2 characters a folder may have")
                    .arg(destination)
                    .arg(MaxDirectoryLength));
        // fields[5] is the label of the disk the entry names; it may be empty.
        const QString host = locateSource(source, fields[5]);
        if (host.isEmpty()) {
            m_script.add(
                line, where(section, key),
                fields[5].isEmpty()
                    ? QStringLiteral("the source %1 is not there").arg(source)
                    : QStringLiteral("the source %1 is not on the disk \"%2\"").arg(source, fields[5]));
            // With no file to ask for its expanded name, the name in the source path stands in, so
            // that the returned set still has this entry.
            m_installed.insert(fold(destination + QLatin1Char('\\') + fileNamePart(source)));
            return;
        }
        // A compressed file can have another name on the disk than once installed, so the name
        // comes from the LZ service, not from the source path.
        m_installed.insert(fold(destination + QLatin1Char('\\') + m_services.lz.expandedName(host)));
        qint64 length = 0;
        // The bytes arrive in pieces and only their sizes are added up; the content is not kept.
        const QString problem =
            readThrough(m_services.lz, host, [&length](const char*, int size) { length += size; });
        // Returns before the size is compared, because after a failed read the length may cover
        // only part of the file.
        if (!problem.isEmpty()) {
            m_script.add(line, where(section, key), QStringLiteral("the source %1 %2").arg(source, problem));
            return;
        }
        const qint32 size = decimalNumber(fields[0]);
        if (size != length)
            m_script.add(line, where(section, key),
                         QStringLiteral("the size %1 is not the size of %2 once installed, %3 bytes")
                             .arg(size)
                             .arg(source)
                             .arg(length));
    }

    // The source's host path on its disk, found as the unattended run finds it; empty when it is
    // on none. Entries on the first disk (or on no disk in particular) read the source directory.
    QString locateSource(const QString& source, const QString& diskLabel) const {
        const QString here = m_services.drives.toHostPath(source);
        // The path as written is tried first, whatever the label says, so a set with all its files
        // in one folder needs no disk lookup.
        if (QFileInfo(here).isFile())
            return here;
        // The first disk is the source directory, which the test above has already covered. The
        // labels are compared exactly, case included.
        if (diskLabel.isEmpty() || diskLabel == m_firstDiskLabel)
            return {};
        const QString file = pathBelow(m_script.tokens().sourceDirectory, source);
        const std::optional<QString> folder =
            diskFolder(m_services.drives, m_services.disks,
                       {diskLabel, m_firstDiskLabel, m_script.tokens().sourceDirectory, file});
        if (!folder)
            return {};
        // Folder and file are joined without a separator, so one of the two has to bring the
        // backslash.
        const QString found = m_services.drives.toHostPath(*folder + file);
        return QFileInfo(found).isFile() ? found : QString();
    }

    CheckedScript& m_script;
    const CheckServices& m_services;
    QString m_firstDiskLabel; // entry 1's: the disk the set starts on
    QSet<QString> m_installed;
};

} // namespace

QSet<QString> checkCopyList(CheckedScript& script, const CheckServices& services) {
    return CopyListCheck(script, services).run();
}

} // namespace installer::check
