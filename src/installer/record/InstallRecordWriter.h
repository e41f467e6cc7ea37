// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the installation record while the installation runs. Each entry is appended as it is
// told, before the step it names where it can be (see InstallRecord.h), so an installation
// that stops (a failure, Cancel, a kill) leaves a record that covers everything it left on
// disk. The record's folder comes first: entries wait in memory until it is there.
//
// A record already there from an earlier installation into the same directory is kept and
// continued: what a killed run left unfinished (an unended line, temporaries no one holds) is
// cleared first. A file that the earlier installation brought new stays "new" when it is
// replaced, so uninstalling removes it. A file of the record's name that is no record (or that
// the installation itself brings) is never overwritten: that installation then has no record.

#include "installer/core/InstallRecorder.h"
#include "installer/core/InstallerUi.h"
#include "installer/record/InstallRecord.h"

#include <QSet>
#include <QString>

namespace platform {
class DriveMap;
}

namespace installer {

struct InstallState;

class InstallRecordWriter : public InstallRecorder {
public:
    // name: the record's file name (see recordFileName).
    InstallRecordWriter(const platform::DriveMap& drives, InstallState& state, QString name,
                        InstallerUi& ui);
    ~InstallRecordWriter() override;
    InstallRecordWriter(const InstallRecordWriter&) = delete;
    InstallRecordWriter& operator=(const InstallRecordWriter&) = delete;

    void directoryCreated(const QString& dosPath) override;
    void directoriesMade() override;
    void temporaryStarting(const QString& destination, const QString& temporaryHostPath) override;
    void fileHandled(const FileEvent& event) override;
    void flush() override;
    void menuFileWritten(const QString& hostPath, bool replaced) override;
    void iniValueChanged(const IniChange& change) override;
    void registrationMerged(const QString& dosPath) override;
    void registryKeyChanged(const KeyChange& change) override;
    void associationFileWritten(const QString& hostPath, bool replaced) override;
    void defaultApplicationChanged(const KeyChange& change) override;
    void fileRewritten(const QString& dosPath, const QString& hostPath) override;
    bool failedToWrite() const override { return m_failed; }

    // The record's host path for the current destination.
    QString recordPath() const;

private:
    void add(const RecordEntry& entry);
    // Writes what waits, opening the record first; nothing while its folder is missing.
    void writePending();
    void writeWhole(const QByteArray& text);
    bool openRecord();
    void closeRecord();
    // Writes no more into the current record, saying why once.
    void refuse(const QString& reason);
    // A write that failed stops the installation (the continue flag cleared), with 425 once.
    void failed(const QString& reason);
    void addFile(RecordEntry::Kind kind, const QString& path, const QString& hostPath, bool replaced,
                 const QByteArray& sha256 = {}, std::uint64_t size = 0);
    // An INI value (with its section), a REG.DAT key or a default application.
    void addKeyChange(RecordEntry::Kind kind, const KeyChange& change, const QString& section = {});
    // Reads the record in place when the destination changed since the last entry.
    void follow(const QString& path);

    const platform::DriveMap& m_drives;
    InstallState& m_state;
    QString m_name;
    InstallerUi& m_ui;
    QString m_path;                  // the record the entries belong to
    mutable QString m_recordDestination; // where recordPath() last looked, and what it found
    mutable QString m_recordHostPath;
    QByteArray m_pending; // the lines of the entries told, not yet written
    QSet<QString> m_new;          // paths (case folded) an installation brought new
    qint64 m_whole = 0;           // the earlier record's length up to its last whole line
    int m_fd = -1;
    bool m_failed = false;
    bool m_refused = false; // the record's place holds something else
};

} // namespace installer
