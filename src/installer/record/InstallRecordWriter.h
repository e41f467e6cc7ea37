#pragma once
// Writes the installation record while the installation runs: after every entry the whole
// record is saved atomically into the destination directory, so an installation that stops
// (a failure, Cancel, a kill) leaves a record of exactly what it did up to then.
//
// A record already there from an earlier installation into the same directory is kept and
// continued; a file that the earlier installation brought new stays "new" when it is replaced,
// so uninstalling removes it. A file of the record's name that is no record (or that the
// installation itself brings) is never overwritten: that installation then has no record.

#include "installer/core/InstallRecorder.h"
#include "installer/core/InstallerUi.h"
#include "installer/record/InstallRecord.h"

#include <QList>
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
    InstallRecordWriter(const platform::DriveMap& drives, const InstallState& state, QString name,
                        InstallerUi& ui);

    void directoryCreated(const QString& dosPath) override;
    void fileHandled(const FileEvent& event) override;
    void menuFileWritten(const QString& hostPath, bool replaced) override;
    void iniValueChanged(const IniChange& change) override;
    void registrationMerged(const QString& dosPath) override;
    void registryKeyChanged(const KeyChange& change) override;
    void associationFileWritten(const QString& hostPath, bool replaced) override;
    void defaultApplicationChanged(const KeyChange& change) override;
    void fileRewritten(const QString& dosPath, const QString& hostPath) override;

    // The record's host path for the current destination.
    QString recordPath() const;

private:
    void add(const RecordEntry& entry);
    void save();
    // Writes no more into the current record, saying why once.
    void refuse(const QString& reason);
    void addDigest(RecordEntry::Kind kind, const QString& path, const QString& hostPath, bool replaced);
    // An INI value (with its section), a REG.DAT key or a default application.
    void addKeyChange(RecordEntry::Kind kind, const KeyChange& change, const QString& section = {});
    // Reads the record in place when the destination changed since the last entry.
    void follow(const QString& path);

    const platform::DriveMap& m_drives;
    const InstallState& m_state;
    QString m_name;
    InstallerUi& m_ui;
    QString m_path; // the record the entries belong to
    QList<RecordEntry> m_entries;
    QSet<QString> m_new; // paths (case folded) an installation brought new
    bool m_failureShown = false;
    bool m_refused = false; // the record's place holds something else
};

} // namespace installer
