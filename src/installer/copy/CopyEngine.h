// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copy process: walks [FileCopy], asks for the right disk, opens each selected source
// (expanding SZDD files on the fly), lets the existing-file check decide about a file already
// there, writes the destination in 1024-byte blocks while the status dialog, the progress bar
// and the picture show follow, and gives the installed file the source's date, time and the
// attributes the entry asks for.
//
// Each file is written to a private temporary file beside its destination and renamed into
// place once it is whole, so a failure, Cancel or a crash in the middle leaves the previous file
// (or no file) rather than a truncated one; append entries append in place. Whole copies wait
// in a batch that is flushed to disk together and then renamed (before anything else looks at
// one of their places, and at the end). Files installed before a failure stay installed. The
// directory creator refuses a destination folder behind a symbolic link that another user
// made; an append never writes through a link at all (refused as access denied, with a note
// naming the link).

#include "installer/copy/CopyEntry.h"
#include "installer/copy/DestinationRefusal.h"
#include "installer/copy/ExistingFile.h"
#include "installer/copy/PictureSchedule.h"
#include "installer/copy/SeenDestination.h"
#include "installer/core/CopyCounters.h"
#include "installer/core/InstallProcess.h"
#include "installer/core/InstallRecorder.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"
#include "installer/core/UnattendedDisks.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class DriveMap;
class FileService;
class InUseProbe;
class LzReader;
class LzService;
class OpenFile;
class VersionService;
} // namespace platform

namespace installer {

class DirectoryCreator;
class MessagePump;
class ScriptConventions;

struct CopyServices {
    platform::DriveMap& drives;
    platform::FileService& files;
    platform::LzService& lz;
    platform::VersionService& versions;
    platform::InUseProbe& inUse;
};

class CopyEngine : public InstallProcess {
public:
    CopyEngine(InstallerEnvironment& environment, const ScriptConventions& script, CopyCounters& counters,
               DirectoryCreator& directories, MessagePump& pump, InstallerUi& ui,
               const CopyServices& services, InstallRecorder& recorder = InstallRecorder::none());
    ~CopyEngine() override;

    void run() override { RunCopyProcess(); }
    void RunCopyProcess();
    // The continue flag's value after the copy (1 go on, 0 stop). The prompt may change the
    // entry's source and disk label, and an empty description becomes "No Description".
    int CopyOneFile(CopyEntry& entry, std::uint32_t fileTotal, std::uint32_t fileNumber);

    // The window the picture schedule posts to; none until one is given.
    void setPictureWindow(PictureWindow& window) { m_pictures = &window; }
    const QString& currentDiskLabel() const { return m_currentDiskLabel; }

private:
    class Target;
    struct Batch;
    struct FlushingBatch;

    // CopyOneFile without the wait for the disk: a whole copy stays in the batch.
    int copyIntoBatch(CopyEntry& entry, std::uint32_t fileTotal, std::uint32_t fileNumber);

    bool promptForDisk(CopyEntry& entry, bool forced);
    // True, with the failure shown (419), when an append to the destination would pass a
    // link: at the file itself, or one below the drive's folder that another user made.
    bool appendsThroughLink(const QString& destination);
    // True, with the failure shown (419 or 421), when the destination cannot take the bytes.
    bool refusesDestination(const QString& destination, bool append);
    // The source opened at its name as spelled, without a look at the name first (FileNotFound
    // too when its folder is not there).
    platform::OpenResult openAsSpelled(const QString& source);
    // The source as openAsSpelled opened it, or where toHostPath finds it in another case, with
    // the open-failure question; empty when the file is not copied (then skipped tells Ignore
    // from Abort).
    std::unique_ptr<platform::OpenFile> openSource(CopyEntry& entry, platform::OpenResult spelled, bool& retry,
                                                   bool& skipped);
    void showStatus(const CopyEntry& entry, const QString& destination, std::uint32_t fileTotal,
                    std::uint32_t fileNumber);
    // there: a file is at the destination.
    ExistingOutcome existingFile(const CopyEntry& entry, const QString& destination, platform::DosStamp stamp,
                                 bool there, QString& note);
    enum class BlockEnd { Whole, Failed, Cancelled };
    // The block loop into target (none in debug mode). A failure is reported and clears the
    // continue flag.
    BlockEnd copyBlocks(platform::LzReader& reader, Target* target, const QString& source,
                        std::uint64_t& bytes);
    // Expands the open source into the destination and installs it; the log's word for what
    // happened, empty after a failure.
    QString installFile(const CopyEntry& entry, const QString& destination,
                        std::unique_ptr<platform::OpenFile> source, platform::DosStamp stamp,
                        std::uint64_t& bytes);
    // Lets the windows handle their events when the last time was a while ago.
    void pumpWhenDue();
    void fail(const QString& message);
    // The message (419, 421) about the destination with the failure's text; 425 for a full disk.
    void failAt(int message, const QString& destination, int error);
    // Starts the flush of the batch's copies, after the batch flushed before it is in place.
    void commitBatch();
    // Every copy so far in its place: the batch flushed and renamed, and the one before it.
    void installBatches();
    // Waits for the batch being flushed and renames its copies into place.
    void finishFlush();
    // A copy waiting in a batch, being flushed or not, is to take this (case folded) host path.
    bool waitingFor(const QString& foldedHostPath) const;
    void setAttributes(const CopyEntry& entry, const QString& destination);
    void logFile(const CopyEntry& entry, const QString& destination, std::uint64_t bytes,
                 const QString& decision);
    // Tells the recorder what became of the file.
    void recordFile(const CopyEntry& entry, const QString& destination, FileAction action, bool replaced,
                    std::uint64_t bytes, const QString& note = {});
    QString host(const QString& dosPath) const;

    InstallerEnvironment& m_env;
    const ScriptConventions& m_script;
    CopyCounters& m_counters;
    DirectoryCreator& m_directories;
    MessagePump& m_pump;
    InstallerUi& m_ui;
    CopyServices m_services;
    InstallRecorder& m_recorder;
    ExistingFileCheck m_existing;
    DestinationCheck m_destinationCheck;
    SeenDestination m_destination{m_services.files}; // the current file's
    const unsigned m_allowedByUmask; // the permission bits the umask lets a new file have
    QElapsedTimer m_sincePump;
    unsigned m_callsSincePump = 0;
    NoPictureWindow m_noPictures;
    PictureWindow* m_pictures = &m_noPictures;
    QString m_currentDiskLabel;
    DiskFolder m_firstDisk;         // the first entry's disk and the source directory it is in
    bool m_startsAsProgram = false; // the file being copied begins with an ELF header or "#!"
    bool m_expanded = false;        // the file being copied was compressed
    QByteArray m_digest;            // the SHA-256 of the file just copied, when it was taken
    mutable QHash<QString, QString> m_hostPaths; // the current file's DOS paths on the host
    std::unique_ptr<Batch> m_batch;
    std::unique_ptr<FlushingBatch> m_flushing; // the batch before, while the disk takes it
};

} // namespace installer
