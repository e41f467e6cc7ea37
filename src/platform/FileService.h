// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files as the old system's file calls saw them: opened, created and appended with failures
// reported as DOS error codes (the codes the installer's messages carry), the last-written
// date and time in the DOS packing, and the DOS attributes. Read-only is the file's write
// permission; hidden and system live in the extended attribute "user.DOSATTRIB" as the text
// "0x.." (where the file system has no extended attributes they are not kept, and nothing
// fails). Host reads and writes are buffered; callers may work in small blocks.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace platform {

// DOS error codes of the file calls.
namespace DosError {
constexpr int None = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int NotEnoughMemory = 8;
constexpr int InvalidData = 13;
constexpr int InvalidDrive = 15;
constexpr int NotSameDevice = 17;
constexpr int WriteProtect = 19;
constexpr int NotReady = 21;
constexpr int WriteFault = 29;
constexpr int ReadFault = 30;
constexpr int GeneralFailure = 31;
constexpr int SharingViolation = 32;
// The later systems' code for a full disk (or a user's quota used up): told apart from a write
// fault, for a full disk is the user's to mend.
constexpr int DiskFull = 39;
constexpr int LockViolation = 33;
constexpr int NotSupported = 50;
constexpr int UnexpectedNetworkError = 59;
constexpr int FileExists = 80;
constexpr int InvalidParameter = 87;
} // namespace DosError

// The DOS code for a host errno value.
int dosErrorFromErrno(int error);

// DOS attribute bits.
namespace DosAttribute {
constexpr unsigned ReadOnly = 0x01;
constexpr unsigned Hidden = 0x02;
constexpr unsigned System = 0x04;
constexpr unsigned Archive = 0x20;
} // namespace DosAttribute

// A date and time in the DOS packing: time bits 0-4 seconds / 2, 5-10 minute, 11-15 hour;
// date bits 0-4 day, 5-8 month, 9-15 years since 1980.
struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;

    unsigned year() const { return 1980 + (date >> 9); }
    unsigned month() const { return (date >> 5) & 0x0F; }
    unsigned day() const { return date & 0x1F; }
    unsigned hour() const { return time >> 11; }
    unsigned minute() const { return (time >> 5) & 0x3F; }
    unsigned second() const { return (time & 0x1F) * 2; }
    bool operator==(const DosStamp&) const = default;
};

// Local time to the packing (clamped to 1980-2107, seconds rounded down to even) and back.
DosStamp dosStampFromDateTime(const QDateTime& local);
DosStamp dosStampFromSeconds(qint64 secondsSinceEpoch);
QDateTime dateTimeFromDosStamp(DosStamp stamp);
// dateTimeFromDosStamp's seconds since the epoch, none when the stamp is no date; each stamp
// worked out once while TZ names the same zone.
std::optional<qint64> secondsFromDosStamp(DosStamp stamp);
// With no TZ set, the C library looks at /etc/localtime again at every local-time conversion:
// three times a file for a copy's dates. Naming that same file in TZ makes it read once for the
// run; a TZ the user set is left as it is.
void readLocalZoneOnce();

class OpenFile {
public:
    virtual ~OpenFile() = default;
    // Bytes read (0 at the end), or -1 with error() set.
    virtual std::int64_t read(char* buffer, std::int64_t size) = 0;
    // Bytes taken; fewer than size, or -1, when the write failed (error() tells why).
    virtual std::int64_t write(const char* data, std::int64_t size) = 0;
    virtual bool seekToEnd() = 0;
    // Writes what is buffered and makes the content durable; false with error() set.
    virtual bool commit() = 0;
    // Writes what is buffered to the system without waiting for the disk; a batch of files
    // handed over so is made durable together (FileService::syncFileSystem).
    virtual bool handOver() { return true; }
    // The file's last-written date and time.
    virtual std::optional<DosStamp> stamp() = 0;
    // The file's permission bits (07777) as the look for its date found them (looked at now when
    // none was made); nothing when the file cannot be examined so.
    virtual std::optional<unsigned> permissions() { return std::nullopt; }
    // The open file's permission bits and last-written date, set through it rather than its
    // name (no lookup, and nothing at the name can redirect them); false when that fails or
    // the file cannot be changed so.
    virtual bool setPermissions(unsigned /*mode*/) { return false; }
    virtual bool setStamp(DosStamp /*stamp*/) { return false; }
    // The DOS code of the last failure, 0 if none.
    virtual int error() const = 0;
};

// Append and Create write into the file at the name, never through a symbolic link there
// (PathNotFound, as the host's ELOOP maps); the setters below act on the entry
// at the name and fail on a link, so nothing planted beside a file redirects them.
enum class OpenMode {
    Read,   // existing file, read only
    Append, // existing file, writing at its end; a missing file is an error
    Create, // created, or truncated when it exists
};

struct OpenResult {
    std::unique_ptr<OpenFile> file;
    int error = DosError::None; // when file is null
    QString path;               // the file's host path (the name chosen by createBeside)
};

// Told the host path of a temporary file before it is made.
using TemporaryAnnouncement = std::function<void(const QString&)>;

class FileService {
public:
    virtual ~FileService() = default;

    virtual OpenResult open(const QString& hostPath, OpenMode mode) = 0;
    // A new private (0600) file in the folder of hostPath, under a name no other file has
    // (".<name>.XXXXXX"); meant to be renamed over hostPath once it is whole. announce is told
    // each name before a file of that name is made, so that a record of it can come first.
    // The file is locked while it is open: one no process holds is a leftover. Until it is
    // renamed or removed, a signal that ends the program deletes it.
    virtual OpenResult createBeside(const QString& hostPath, const TemporaryAnnouncement& announce) = 0;
    // Replaces target by source; 0 or the DOS code.
    virtual int rename(const QString& sourceHostPath, const QString& targetHostPath) = 0;
    // A temporary of createBeside is whole and waits for its rename over target: a signal that
    // ends the program now flushes and renames it rather than deleting it.
    virtual void renameOnTermination(const QString& temporaryHostPath, const QString& targetHostPath) = 0;
    virtual bool remove(const QString& hostPath) = 0;
    virtual bool isFile(const QString& hostPath) = 0;

    virtual bool setStamp(const QString& hostPath, DosStamp stamp) = 0;
    // The DOS attribute bits, or nothing when they cannot be read.
    virtual std::optional<unsigned> attributes(const QString& hostPath) = 0;
    virtual bool setAttributes(const QString& hostPath, unsigned attributes) = 0;
    // Permission bits (07777), or nothing when the file cannot be examined.
    virtual std::optional<unsigned> permissions(const QString& hostPath) = 0;
    virtual bool setPermissions(const QString& hostPath, unsigned mode) = 0;

    // Creates the folder and its missing parents; 0 or the DOS code of the failure (errno
    // then holds the host's reason).
    virtual int makeFolders(const QString& hostFolder) = 0;
    // Makes the folder's entries durable (the renames into it); false when that fails.
    virtual bool syncFolder(const QString& hostFolder) = 0;
    // Makes everything written to the file system that holds hostPath durable, with one flush
    // of the disk however many files it is: a batch costs one flush rather than one a file.
    virtual bool syncFileSystem(const QString& hostPath) = 0;
    // syncFileSystem for each path, started now and waited for through the result (true when all
    // of them were made durable), so the caller can go on writing the next batch meanwhile. Here
    // the flushes are made before it returns.
    virtual std::future<bool> startSyncFileSystems(const QStringList& hostPaths);
};

// The permission bits a new file gets from the process's umask (0666 or 0777 before it).
unsigned permissionsAllowedByUmask(unsigned requested);

class HostFileService : public FileService {
public:
    OpenResult open(const QString& hostPath, OpenMode mode) override;
    OpenResult createBeside(const QString& hostPath, const TemporaryAnnouncement& announce) override;
    int rename(const QString& sourceHostPath, const QString& targetHostPath) override;
    void renameOnTermination(const QString& temporaryHostPath, const QString& targetHostPath) override;
    bool remove(const QString& hostPath) override;
    bool isFile(const QString& hostPath) override;
    bool setStamp(const QString& hostPath, DosStamp stamp) override;
    std::optional<unsigned> attributes(const QString& hostPath) override;
    bool setAttributes(const QString& hostPath, unsigned attributes) override;
    std::optional<unsigned> permissions(const QString& hostPath) override;
    bool setPermissions(const QString& hostPath, unsigned mode) override;
    int makeFolders(const QString& hostFolder) override;
    bool syncFolder(const QString& hostFolder) override;
    bool syncFileSystem(const QString& hostPath) override;
    std::future<bool> startSyncFileSystems(const QStringList& hostPaths) override;
};

// Whether candidate (a file name without folder) is a temporary of createBeside for fileName.
bool isTemporaryBesideOf(const QString& fileName, const QString& candidate);
// An open file of a descriptor this process has just opened (its error when fd is -1).
OpenResult adoptDescriptor(int fd, const QString& hostPath);

// The folder maker on its own, for the layers that create their own folders. With a stop
// folder (a drive's root), nothing at or above it is ever made: when the stop folder is not
// there, the result is DosError::NotReady.
int makeHostFolders(const QString& hostFolder, const QString& stopAt = {});
// Makes the folder and its missing parents; the folders it made, outermost first.
QStringList makeHostFoldersTelling(const QString& hostFolder);

} // namespace platform
