// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/CopyEngine.h"

#include "installer/copy/SystemErrorText.h"
#include "installer/core/CopyStatus.h"
#include "installer/core/DirectoryCreator.h"
#include "installer/core/FormatText.h"
#include "installer/core/MessagePump.h"
#include "installer/core/Sha256Stream.h"
#include "installer/core/StringTable.h"
#include "installer/script/ScriptConventions.h"
#include "platform/DriveMap.h"
#include "platform/FileService.h"
#include "platform/LzService.h"
#include "platform/PathSafety.h"
#include "platform/TerminationCleanup.h"

#include <QElapsedTimer>
#include <QSet>

#include <charconv>
#include <future>
#include <optional>

namespace installer {

namespace {

constexpr int BlockSize = 1024;
constexpr int DebugPause = 1500;
constexpr qint64 PumpInterval = 10; // milliseconds
// The clock is asked after this many blocks or files, not after each: reading it costs more
// than a block.
constexpr unsigned CallsPerClockCheck = 16;
// A batch of copies is flushed together once it holds this many files or bytes (or at the end).
constexpr std::size_t BatchFiles = 4096;
constexpr std::uint64_t BatchBytes = 64 << 20;

// The host folder of a host file's path, as QFileInfo::path() gives it, without one made.
QStringView folderOf(const QString& hostPath) {
    const qsizetype slash = hostPath.lastIndexOf(u'/');
    if (slash < 0)
        return u".";
    return slash == 0 ? QStringView(u"/") : QStringView(hostPath).first(slash);
}

bool isProgram(const char* start, int size) {
    const QByteArray head(start, std::min(size, 4));
    return head.startsWith("\x7F"
                           "ELF") ||
           head.startsWith("#!");
}

} // namespace

// Where the blocks go: a private file beside the destination that replaces it once whole, or,
// for append, the existing destination itself. The content is digested as it is written.
class CopyEngine::Target {
public:
    Target(platform::FileService& files, const platform::DriveMap& drives, QString destination, bool append)
        : m_files(files), m_drives(drives), m_destination(std::move(destination)), m_append(append) {}

    ~Target() {
        if (!m_append && !m_path.isEmpty() && !m_renamed) {
            m_file.reset();
            m_files.remove(m_path);
        }
    }

    // 0, or the message (419, 420, 421) with its error text filled in by the caller. announce is
    // told the temporary's name before it is made.
    int open(int& error, const platform::TemporaryAnnouncement& announce) {
        if (m_append) {
            platform::OpenResult opened = m_files.open(m_destination, platform::OpenMode::Append);
            error = opened.error;
            if (!opened.file)
                return 419;
            m_file = std::move(opened.file);
            return m_file->seekToEnd() ? 0 : 420;
        }
        platform::OpenResult opened = m_files.createBeside(m_destination, announce);
        error = opened.error;
        if (!opened.file)
            return 421;
        m_file = std::move(opened.file);
        m_path = opened.path;
        m_drives.noteCreated(m_path);
        return 0;
    }

    bool write(const char* data, int size) {
        m_digest.add(data, size);
        return m_file->write(data, size) == size;
    }

    // Gives the written content its permissions, the existing file's hidden and system bits
    // with the entry's own (requested), and the date. An append is flushed at once; a new copy
    // is handed to the system and waits for the batch's flush and its rename(). Returns 0, or the
    // message number of the failure (425); a date or attributes that cannot be set are
    // reported through the flags and are no failure.
    int prepare(SeenDestination& destination, unsigned newPermissions, platform::DosStamp stamp,
                unsigned requested, bool& stampFailed, bool& attributesFailed) {
        if (!(m_append ? m_file->commit() : m_file->handOver()))
            return 425;
        if (!m_append) {
            const std::optional<unsigned> attributes = destination.attributes();
            const std::optional<unsigned> previous = attributes ? destination.permissions() : std::nullopt;
            m_file->setPermissions(previous.value_or(newPermissions) | (newPermissions & 0111));
            if (attributes)
                m_files.setAttributes(m_path, *attributes);
            if (requested != 0) {
                const std::optional<unsigned> current = m_files.attributes(m_path);
                attributesFailed = !current || !m_files.setAttributes(m_path, *current | requested);
            }
        }
        stampFailed = !m_file->setStamp(stamp);
        // Closed: a batch holds thousands of copies, not thousands of descriptors.
        m_file.reset();
        return 0;
    }

    // From now on a termination signal installs the whole copy instead of deleting it: only once
    // the record names the file, so that no signal puts a file in place that the record misses.
    void installOnTermination() { m_files.renameOnTermination(m_path, m_destination); }

    // The copy renamed into place: 0 or the DOS code. The batch notes its folder's change.
    int rename() {
        const int error = m_files.rename(m_path, m_destination);
        m_renamed = error == 0;
        return error;
    }

    bool append() const { return m_append; }
    const QString& destination() const { return m_destination; }
    QByteArray digest() { return m_append ? QByteArray() : m_digest.finish(); }

private:
    platform::FileService& m_files;
    const platform::DriveMap& m_drives;
    QString m_destination;
    bool m_append;
    std::unique_ptr<platform::OpenFile> m_file;
    QString m_path;
    bool m_renamed = false;
    Sha256Stream m_digest;
};

// Copies whole and waiting to be renamed into place. Flushing files one at a time costs a
// disk commit each; a batch is started together, committed together, then renamed, and each
// folder's entries flushed once, so no file is ever half-written under its name.
struct CopyEngine::Batch {
    std::vector<std::unique_ptr<Target>> copies;
    std::uint64_t bytes = 0;
    QSet<QString> destinations; // case folded host paths
};

// A batch whose flush runs while the next batch is copied: the disk writes one batch while the
// copy reads and digests the next, as a single copy and sync would overlap them.
struct CopyEngine::FlushingBatch {
    Batch batch;
    QSet<QString> folders;
    std::future<bool> flushed;
};

CopyEngine::CopyEngine(InstallerEnvironment& environment, const ScriptConventions& script,
                       CopyCounters& counters, DirectoryCreator& directories, MessagePump& pump,
                       InstallerUi& ui, const CopyServices& services, InstallRecorder& recorder)
    : m_env(environment), m_script(script), m_counters(counters), m_directories(directories), m_pump(pump),
      m_ui(ui), m_services(services), m_recorder(recorder),
      m_existing(ui, services.files, services.versions, services.inUse, environment.unattended),
      m_allowedByUmask(platform::permissionsAllowedByUmask(0777)), m_batch(std::make_unique<Batch>()) {}

CopyEngine::~CopyEngine() = default;

void CopyEngine::commitBatch() {
    finishFlush();
    if (m_batch->copies.empty())
        return;
    auto flushing = std::make_unique<FlushingBatch>();
    flushing->batch = std::move(*m_batch);
    *m_batch = Batch();
    QStringView lastFolder; // a batch mostly goes to a few folders, one after another
    for (const std::unique_ptr<Target>& copy : flushing->batch.copies) {
        const QStringView folder = folderOf(copy->destination());
        if (folder != lastFolder)
            flushing->folders.insert(folder.toString());
        lastFolder = folder;
    }
    // One flush for the batch, on each file system it went to (a folder stands for its own).
    flushing->flushed = m_services.files.startSyncFileSystems(flushing->folders.values());
    m_flushing = std::move(flushing);
}

void CopyEngine::installBatches() {
    commitBatch();
    finishFlush();
}

bool CopyEngine::waitingFor(const QString& foldedHostPath) const {
    return m_batch->destinations.contains(foldedHostPath) ||
           (m_flushing && m_flushing->batch.destinations.contains(foldedHostPath));
}

void CopyEngine::finishFlush() {
    if (!m_flushing)
        return;
    const std::unique_ptr<FlushingBatch> flushing = std::move(m_flushing);
    if (!flushing->flushed.get()) {
        fail(tableText(425));
        // The copies go with their targets, and so do those made after them: nothing after
        // the batch that did not reach the disk is installed.
        *m_batch = Batch();
        return;
    }
    // The record names every copy before any of them takes its name; a copy it could not
    // name is not installed.
    m_recorder.flush();
    if (m_recorder.failedToWrite())
        return; // the copies go with their targets
    std::vector<std::pair<const Target*, int>> refused;
    QHash<QString, QList<QStringView>> renamed; // the names renamed into each folder
    {
        // One hold of the termination signals for the batch's renames rather than one each.
        const platform::termination::SignalsHeld held;
        QStringView renamedFolder;
        QList<QStringView>* renamedThere = nullptr; // taken again after each insert
        for (const std::unique_ptr<Target>& copy : flushing->batch.copies) {
            const QString& destination = copy->destination();
            if (const int error = copy->rename()) {
                refused.emplace_back(copy.get(), error);
                continue;
            }
            const QStringView folder = folderOf(destination);
            if (!renamedThere || folder != renamedFolder)
                renamedThere = &renamed[folder.toString()];
            renamedFolder = folder;
            renamedThere->append(QStringView(destination).sliced(destination.lastIndexOf(u'/') + 1));
        }
    }
    // Each folder's names noted once for the batch: its change since the first rename is ours.
    for (auto folder = renamed.cbegin(); folder != renamed.cend(); ++folder)
        m_services.drives.noteCreatedIn(folder.key(), *folder);
    for (const auto& [copy, error] : refused)
        failAt(421, m_services.drives.toDosPath(copy->destination()), error);
    for (const QString& folder : std::as_const(flushing->folders))
        m_services.files.syncFolder(folder);
}

QString CopyEngine::host(const QString& dosPath) const {
    // A file's source and destination are looked up once, not at each step of its copy.
    const auto known = m_hostPaths.constFind(dosPath);
    if (known != m_hostPaths.cend())
        return *known;
    return *m_hostPaths.insert(dosPath, m_services.drives.toHostPath(dosPath));
}

void CopyEngine::RunCopyProcess() {
    m_counters.fileNumber = 0;
    m_counters.bytesCopied = 0;
    m_counters.leftOut.clear();
    ContinueFlag& flag = m_env.state.continueFlag;
    const QString section = QStringLiteral("FileCopy");
    if (!flag.isSet() || m_script.CountEntries(section) == 0)
        return;
    m_ui.setStatusTitle(tableText(623));
    for (StatusLine line : {StatusLine::Value1, StatusLine::Value2, StatusLine::Value4, StatusLine::Value3})
        m_ui.setStatusText(line, {});
    m_ui.setStatusText(StatusLine::Label1, tableText(618));
    m_ui.setStatusText(StatusLine::Label2, tableText(619));
    m_ui.setStatusText(StatusLine::Label4, tableText(620));
    m_ui.setStatusText(StatusLine::Label3, tableText(633));
    const bool pictures = m_env.pictureCount() != 0;
    if (pictures)
        m_pictures->create();
    for (int i = 1; i <= MaxNumberedEntries; ++i) {
        pumpWhenDue();
        // Its expansion failing (reported) stops the copy; after a Cancel the entry reads as empty.
        const CopyListEntry* listed = m_script.copyListEntry(i);
        if (listed && !listed->expandedOk)
            flag.clear();
        CopyEntry entry = listed && flag.isSet() ? CopyEntry::fromFields(*listed) : CopyEntry();
        // The first disk is the one in the drive, whether or not its entry is selected.
        if (i == 1) {
            m_currentDiskLabel = m_firstDisk.label = entry.diskLabel;
            m_firstDisk.folder = m_env.state.sourceDirectory;
        }
        if (entry.source.isEmpty() || entry.destinationDirectory.isEmpty() || !flag.isSet())
            break;
        if (m_script.OptionMaskPasses(listed->expanded)) {
            ++m_counters.fileNumber;
            flag.assign(copyIntoBatch(entry, m_counters.fileTotal, m_counters.fileNumber) != 0);
        }
    }
    // Whole copies are installed however the copy ended.
    installBatches();
    if (pictures)
        m_pictures->destroy();
}

bool CopyEngine::promptForDisk(CopyEntry& entry, bool forced) {
    if (!forced && (entry.diskLabel.isEmpty() || entry.diskLabel == m_currentDiskLabel))
        return true;
    if (entry.diskLabel.isEmpty())
        entry.diskLabel = tableText(635);
    // Unattended, the disk's folder is found without a person (a missing one shows when its
    // file cannot be opened).
    QString& sourceDirectory = m_env.state.sourceDirectory;
    if (m_env.unattended) {
        // As a person would type it into the prompt's source field.
        const QString file = pathBelow(sourceDirectory, entry.source);
        if (const std::optional<QString> folder =
                diskFolder(m_services.drives, m_env.diskFolders,
                           {entry.diskLabel, m_firstDisk.label, m_firstDisk.folder, file})) {
            entry.source = *folder + file;
            sourceDirectory = folder->chopped(1); // without its backslash, as the prompt stores it
        }
    } else {
        const int answer = m_ui.showMessageDialog(formatMessage(627, {entry.diskLabel}), tableText(611),
                                                  MessageStyle::OkCancel | MessageStyle::SourceField, 900,
                                                  DialogOwner::StatusDialog, &sourceDirectory);
        m_services.drives.lookAgain();
        if (answer == ResultCancel)
            return false;
        if (answer == ResultOk)
            entry.source = sourceDirectory + QLatin1Char('\\') + fileNamePart(entry.source);
    }
    m_currentDiskLabel = entry.diskLabel;
    return true;
}

bool CopyEngine::appendsThroughLink(const QString& destination) {
    const QString file = host(destination);
    // The way to a folder checked on entering it needs no second look: only the file is left.
    const bool folderChecked =
        m_services.drives.isChecked(destination.left(destination.lastIndexOf(QLatin1Char('\\'))));
    const QString link =
        platform::untrustedLinkBelow(folderChecked ? file.left(file.lastIndexOf(QLatin1Char('/')))
                                                   : m_services.drives.driveFolderOf(destination),
                                     file, false);
    if (link.isEmpty())
        return false;
    m_ui.note(QStringLiteral("Not appended through the symbolic link %1: an append never follows a link")
                  .arg(link));
    fail(formatMessage(419, {destination, systemErrorText(platform::DosError::AccessDenied)}));
    return true;
}

bool CopyEngine::refusesDestination(const QString& destination, bool append) {
    if (append && appendsThroughLink(destination))
        return true;
    const DestinationRefusal refusal = m_destinationCheck.refusal(m_destination, append);
    if (refusal.message != 0)
        fail(formatMessage(refusal.message, {destination, systemErrorText(refusal.error)}));
    return refusal.message != 0;
}

platform::OpenResult CopyEngine::openAsSpelled(const QString& source) {
    const QString spelled = m_services.drives.spelledHostPath(source);
    if (spelled.isEmpty())
        return {nullptr, platform::DosError::FileNotFound, spelled};
    platform::OpenResult opened = m_services.files.open(spelled, platform::OpenMode::Read);
    // Open, it is there as spelled: where the name's own look would have found it.
    if (opened.file)
        m_hostPaths.insert(source, spelled);
    return opened;
}

std::unique_ptr<platform::OpenFile> CopyEngine::openSource(CopyEntry& entry, platform::OpenResult spelled,
                                                           bool& retry, bool& skipped) {
    retry = false;
    skipped = false;
    platform::OpenResult opened = std::move(spelled);
    // Not there as spelled: in another case, perhaps, where the name's look finds it.
    if (!opened.file && opened.error == platform::DosError::FileNotFound && host(entry.source) != opened.path)
        opened = m_services.files.open(host(entry.source), platform::OpenMode::Read);
    if (opened.file)
        return std::move(opened.file);
    if (m_env.unattended && !entry.diskLabel.isEmpty())
        m_ui.note(
            QStringLiteral("Disk \"%1\" is missing: %2 is not there (--disk \"%1\"=FOLDER names its folder).")
                .arg(entry.diskLabel, entry.source));
    // Unattended the default is Abort: an incomplete installation is not reported as done.
    const unsigned style =
        MessageStyle::AbortRetryIgnore | (m_env.unattended ? 0 : MessageStyle::SecondDefault);
    const int answer =
        m_ui.showMessageDialog(formatMessage(628, {entry.source, systemErrorText(opened.error)}),
                               tableText(611), style, 1000, DialogOwner::StatusDialog);
    retry = answer == ResultRetry;
    skipped = answer == ResultIgnore;
    return nullptr;
}

void CopyEngine::showStatus(const CopyEntry& entry, const QString& destination, std::uint32_t fileTotal,
                            std::uint32_t fileNumber) {
    m_ui.setCopyStatus({entry.source, destination, fileNumber, fileTotal, entry.description});
}

ExistingOutcome CopyEngine::existingFile(const CopyEntry& entry, const QString& destination,
                                         platform::DosStamp stamp, bool there, QString& note) {
    if (entry.overwriteMode == OverwriteAlways || !there)
        return ExistingOutcome::Copy;
    const ExistingDecision decision = m_existing.DecideExistingFile(
        {host(entry.source), destination, host(destination), entry.description, entry.overwriteMode, stamp});
    m_destination.forget(); // a question may have let time pass
    note = decision.note;
    return decision.outcome;
}

void CopyEngine::pumpWhenDue() {
    // Events are handled every few milliseconds rather than after each block or each file of
    // thousands: the windows stay as lively and Cancel as quick, and the copy is not spent in
    // the event loop.
    if (m_sincePump.isValid() &&
        (++m_callsSincePump % CallsPerClockCheck != 0 || m_sincePump.elapsed() < PumpInterval))
        return;
    m_pump.PumpMessages();
    m_sincePump.start();
}

void CopyEngine::fail(const QString& message) {
    m_ui.showErrorBox(message, DialogOwner::StatusDialog);
    m_env.state.continueFlag.clear();
}

void CopyEngine::failAt(int message, const QString& destination, int error) {
    // A full disk is told as the copy's own writes tell it, whichever step found it full: the
    // user must learn to make room, not look for a faulty disk.
    if (error == platform::DosError::DiskFull)
        fail(tableText(425));
    else
        fail(formatMessage(message, {destination, systemErrorText(error)}));
}

CopyEngine::BlockEnd CopyEngine::copyBlocks(platform::LzReader& reader, Target* target, const QString& source,
                                            std::uint64_t& bytes) {
    const ContinueFlag& flag = m_env.state.continueFlag;
    const int pictureCount = m_env.pictureCount();
    char block[BlockSize];
    for (;;) {
        if (const std::optional<int> picture =
                scheduledPicture(m_counters.bytesCopied, m_counters.byteTotal, pictureCount)) {
            m_pictures->showPicture(*picture);
            if (m_env.desktop.style == 0)
                m_pictures->realizePalette();
        }
        const int n = reader.read(block, BlockSize);
        if (n < 0) {
            fail(aboutSourceFile(lzFailureText(platform::LzError(n), reader.damage()), source));
            return BlockEnd::Failed;
        }
        if (target && n > 0 && !target->write(block, n)) {
            fail(tableText(425));
            return BlockEnd::Failed;
        }
        if (bytes == 0 && n > 0)
            m_startsAsProgram = isProgram(block, n);
        bytes += std::uint64_t(n);
        m_counters.bytesCopied += std::uint32_t(n);
        m_ui.drawProgressBar(m_counters.bytesCopied, m_counters.byteTotal, false);
        pumpWhenDue();
        if (n != BlockSize)
            return BlockEnd::Whole;
        // Cancel: the file stops after this block, and its partial copy is not installed.
        if (!flag.isSet())
            return BlockEnd::Cancelled;
    }
}

QString CopyEngine::installFile(const CopyEntry& entry, const QString& destination,
                                std::unique_ptr<platform::OpenFile> source, platform::DosStamp stamp,
                                std::uint64_t& bytes) {
    const bool append = entry.overwriteMode == OverwriteAppend;
    m_expanded = false;
    m_digest.clear();
    const unsigned sourceBits = source->permissions().value_or(0);
    platform::LzOpenResult reader = platform::attachLzReader(std::move(source));
    if (!reader.reader) {
        fail(aboutSourceFile(lzFailureText(reader.error, reader.damage), entry.source));
        return {};
    }
    m_expanded = reader.reader->isCompressed();
    // A dry run stops where the write would be refused: the checks only read.
    if ((!m_env.debugMode || m_env.dryRun) && refusesDestination(destination, append))
        return {};
    std::unique_ptr<Target> target;
    if (!m_env.debugMode) {
        target = std::make_unique<Target>(m_services.files, m_services.drives, host(destination), append);
        int error = 0;
        const auto announce = [this, &destination](const QString& temporary) {
            m_recorder.temporaryStarting(destination, temporary);
        };
        if (const int failure = target->open(error, announce)) {
            if (failure == 420)
                fail(formatMessage(420, {destination}));
            else
                failAt(failure, destination, error);
            return {};
        }
        // The record could not say the copy is coming (and has said so): it is not made.
        if (m_recorder.failedToWrite())
            return {};
    }
    m_startsAsProgram = false;
    const BlockEnd end = copyBlocks(*reader.reader, target.get(), entry.source, bytes);
    if (end != BlockEnd::Whole)
        return end == BlockEnd::Cancelled ? QStringLiteral("cancelled") : QString();
    if (m_env.debugMode) {
        m_destinationCheck.wouldHaveWritten(host(destination));
        m_pump.Pause(DebugPause);
        return QStringLiteral("read (debug mode)");
    }
    // DOS has no execute bit: a program (by its first bytes, or the source's own bits) is made
    // executable as far as the umask allows.
    const bool program = m_startsAsProgram || (sourceBits & 0111);
    const unsigned permissions = (program ? 0777 : 0666) & m_allowedByUmask;
    bool stampFailed = false;
    bool attributesFailed = false;
    const int failure = target->prepare(m_destination, permissions, stamp,
                                        requestedAttributes(entry.attributes), stampFailed, attributesFailed);
    if (stampFailed)
        m_ui.showErrorBox(tableText(426), DialogOwner::StatusDialog);
    if (attributesFailed)
        m_ui.showErrorBox(tableText(429), DialogOwner::StatusDialog);
    if (failure) {
        fail(tableText(425));
        return {};
    }
    if (append)
        return QStringLiteral("appended");
    m_digest = target->digest();
    m_batch->bytes += bytes;
    m_batch->destinations.insert(platform::foldedName(target->destination()));
    m_batch->copies.push_back(std::move(target));
    return QStringLiteral("copied");
}

void CopyEngine::setAttributes(const CopyEntry& entry, const QString& destination) {
    const unsigned requested = requestedAttributes(entry.attributes);
    const QString path = host(destination);
    const std::optional<unsigned> current = m_services.files.attributes(path);
    if (!current || (requested != 0 && !m_services.files.setAttributes(path, *current | requested)))
        m_ui.showErrorBox(tableText(429), DialogOwner::StatusDialog);
}

void CopyEngine::logFile(const CopyEntry& entry, const QString& destination, std::uint64_t bytes,
                         const QString& decision) {
    // Put together piece by piece, not through arg(): that is a file's cost, and arg() would take
    // a "%1" in a file name for a place of its own.
    char size[24];
    const qsizetype sizeLength = std::to_chars(size, size + sizeof size, bytes).ptr - size;
    QString line;
    line.reserve(entry.source.size() + destination.size() + decision.size() + sizeLength + 16);
    line.append(entry.source)
        .append(QLatin1String(" -> "))
        .append(destination)
        .append(QLatin1String(", "))
        .append(QLatin1String(size, sizeLength))
        .append(QLatin1String(" bytes, "))
        .append(decision);
    m_ui.note(line);
}

void CopyEngine::recordFile(const CopyEntry& entry, const QString& destination, FileAction action,
                            bool replaced, std::uint64_t bytes, const QString& note) {
    const bool copied = action == FileAction::Copy || action == FileAction::Append;
    if (copied && m_expanded)
        action = FileAction::Expand;
    m_recorder.fileHandled({entry.source, destination, host(destination), action, copied && !m_env.debugMode,
                            replaced, bytes, note, action == FileAction::Fail ? QByteArray() : m_digest});
}

int CopyEngine::CopyOneFile(CopyEntry& entry, std::uint32_t fileTotal, std::uint32_t fileNumber) {
    const int going = copyIntoBatch(entry, fileTotal, fileNumber);
    installBatches();
    return m_env.state.continueFlag.isSet() ? going : 0;
}

int CopyEngine::copyIntoBatch(CopyEntry& entry, std::uint32_t fileTotal, std::uint32_t fileNumber) {
    m_hostPaths.clear();
    ContinueFlag& flag = m_env.state.continueFlag;
    // The folder check and the destination's lookup look at the folder once for the file.
    std::optional<platform::DriveMap::SteadyLook> look(std::in_place, m_services.drives);
    if (!m_directories.EnsureDirectory(entry.destinationDirectory, AskFirst::No))
        return 0;
    if (entry.description.isEmpty())
        entry.description = tableText(634);
    std::unique_ptr<platform::OpenFile> sourceFile;
    QString destination;
    for (bool forced = false; !sourceFile;) {
        if (!promptForDisk(entry, forced))
            return 0;
        platform::OpenResult spelled = openAsSpelled(entry.source);
        destination = entry.destinationDirectory + QLatin1Char('\\') +
                      fileNamePart(m_services.lz.expandedName(host(entry.source)));
        showStatus(entry, destination, fileTotal, fileNumber);
        bool skipped = false;
        sourceFile = openSource(entry, std::move(spelled), forced, skipped);
        if (!sourceFile && skipped) {
            m_counters.byteTotal -= entry.size;
            m_counters.leftOut << destination;
            logFile(entry, destination, 0, QStringLiteral("skipped, source missing"));
            recordFile(entry, destination, FileAction::Skip, false, 0,
                       QStringLiteral("skipped, source missing"));
            return flag.value();
        }
        if (!sourceFile && !forced) {
            logFile(entry, destination, 0, QStringLiteral("stopped, source missing"));
            recordFile(entry, destination, FileAction::Fail, false, 0, QStringLiteral("stopped, source missing"));
            return 0;
        }
    }
    const std::optional<platform::DosStamp> stamp = sourceFile->stamp();
    if (!stamp) {
        m_ui.showErrorBox(aboutSourceFile(tableText(426), entry.source), DialogOwner::StatusDialog);
        flag.clear();
        return 0;
    }
    // The destination's name is looked at once: what was seen answers the checks that follow.
    m_destination.lookedUp(m_services.drives.toHostEntry(destination));
    m_hostPaths.insert(destination, m_destination.path());
    look.reset();
    // A file waiting in the batch is in its place before anything looks at its place.
    if (entry.overwriteMode == OverwriteAppend || waitingFor(platform::foldedName(m_destination.path()))) {
        installBatches();
        m_destination.forget();
    }
    QString note;
    const bool there = m_destination.isFile();
    const ExistingOutcome outcome = existingFile(entry, destination, *stamp, there, note);
    if (outcome == ExistingOutcome::Copy) {
        // Asked again when it was there: the question may have given someone time to remove it.
        const bool replaced = there && m_destination.isFile();
        std::uint64_t bytes = 0;
        const QString done = installFile(entry, destination, std::move(sourceFile), *stamp, bytes);
        logFile(entry, destination, bytes, done.isEmpty() ? QStringLiteral("failed") : done);
        const bool whole = !done.isEmpty() && done != QLatin1String("cancelled");
        const FileAction action = !whole                                   ? FileAction::Fail
                                  : entry.overwriteMode == OverwriteAppend ? FileAction::Append
                                                                           : FileAction::Copy;
        recordFile(entry, destination, action, replaced, bytes, done);
        if (action == FileAction::Copy && done == QLatin1String("copied"))
            m_batch->copies.back()->installOnTermination();
        if (m_batch->copies.size() >= BatchFiles || m_batch->bytes >= BatchBytes)
            commitBatch();
        // A copy in the batch took the entry's attributes before its rename.
        if (action == FileAction::Copy && !m_env.debugMode)
            return flag.value();
    } else {
        recordFile(entry, destination, FileAction::Keep, true, 0, note);
        if (outcome == ExistingOutcome::Skip)
            m_counters.byteTotal -= entry.size;
        if (outcome == ExistingOutcome::Stop)
            flag.clear();
        // In use: the earlier file is still there instead of the set's.
        if (outcome == ExistingOutcome::Ignore)
            m_counters.leftOut << destination;
        logFile(entry, destination, 0, note);
    }
    if (!entry.attributes.isEmpty() && flag.isSet() && !m_env.debugMode)
        setAttributes(entry, destination);
    return flag.value();
}

} // namespace installer
