// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a dry run prints: one line per selected file with what the installation would do with
// it, per directory it would make, per INI value it would change (old and new), for the menu
// group and each item, per registration file, for the program it would start (or why not),
// and at the end how many files and bytes it would write.

#include "installer/core/InstallFlow.h"
#include "installer/core/InstallRecorder.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

namespace installer {

class DryRunListing : public InstallRecorder {
public:
    explicit DryRunListing(std::function<void(const QString&)> print) : m_print(std::move(print)) {}

    void directoryCreated(const QString& dosPath) override;
    void fileHandled(const FileEvent& event) override;
    void iniValueChanged(const IniChange& change) override;
    void registrationMerged(const QString& dosPath) override;
    void menuCommands(const QString& commands) override;
    void programToStart(const QString& commandLine, const QString& notStartedBecause) override;

    // "Would write 3 files, 12345 bytes (13 KB); nothing was written."
    QString summary() const;

private:
    std::function<void(const QString&)> m_print;
    QSet<QString> m_directories;
    // What the listed INI changes would have written by now, as nothing is: a later change
    // of the same file or key shows what it would find.
    QSet<QString> m_iniFiles;
    QHash<QString, QString> m_iniValues;
    int m_files = 0;
    std::uint64_t m_bytes = 0;
};

// "Disk space needed: 120 KB (free: 5000 KB)".
QString dryRunSpaceLine(const SpaceFigures& figures);

// The line of one file: "copy C:\SETUP\A.TXT -> C:\PROG\A.TXT, 120 bytes".
QString dryRunLine(const FileEvent& event);
// The line of one INI value: "ini C:\WINDOWS\A.INI [Sec] Key: \"old\" -> \"new\"".
QString dryRunLine(const IniChange& change);

} // namespace installer
