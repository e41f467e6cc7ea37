// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS drives and paths on the host. The drive root is $DOSDRIVES when set, else
// ${XDG_DATA_HOME:-~/.local/share}/dosdrives. C: is the subfolder "c" of the root, Z: is the
// host's "/", and an optional "drives.ini" in the root maps more letters:
//   [Drives]
//   D=/media/cdrom,removable
// The kind after the last comma is one of fixed (the default), removable or remote; a relative
// folder is taken from the root. C: and Z: are fixed and not read from the file.
// Existing path components are found without regard to case; new ones keep their spelling.
// "." and ".." are applied to the DOS path before it is mapped, and ".." at a drive's root stays
// there, so no DOS path reaches outside its drive's folder. A NUL ends a path, as it did for
// the old system's calls.
// Each program keeps a current drive and a current directory per drive.

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <unordered_map>

namespace platform {

// QString::toCaseFolded, without its detour for the plain ASCII names most files have: there
// folding is exactly lowering A-Z.
QString foldedName(QStringView name);

enum class DriveKind { Fixed, Removable, Remote, None };

// What a path's lookup saw at its own name, when it looked there: whether something is there and
// whether it is a plain file (not a link), with that file's permission bits.
struct EntrySeen {
    enum class Kind { NotLooked, Missing, RegularFile, Other };
    Kind kind = Kind::NotLooked;
    unsigned permissions = 0; // a RegularFile's, 07777
};

struct Drive {
    QChar letter;     // upper case
    QString hostRoot; // absolute host folder
    DriveKind kind = DriveKind::Fixed;
};

class DriveMap {
public:
    // Reads the environment and drives.ini; creates the root and C: when missing.
    static DriveMap fromEnvironment();
    explicit DriveMap(const QString& rootFolder);

    const QString& rootFolder() const { return m_root; }
    std::optional<Drive> drive(QChar letter) const;
    DriveKind kind(QChar letter) const;
    // Every mapped drive, in letter order.
    QList<Drive> drives() const { return m_drives.values(); }

    // "C:\KALVORA\RUNLOG.TXT" -> "<root>/c/kalvora/runlog.txt" when those exist in any case,
    // else "<root>/c/KALVORA/RUNLOG.TXT". Relative paths resolve against the current directory
    // of their drive. Empty when the drive is not mapped.
    QString toHostPath(const QString& dosPath) const { return toHostEntry(dosPath).path; }
    // toHostPath with what its lookup saw at the name: the one look at a file's name answers the
    // questions about it that follow at once.
    struct HostEntry {
        QString path;
        EntrySeen seen;
    };
    HostEntry toHostEntry(const QString& dosPath) const;
    // The host path of a file with its name as spelled, in its folder as toHostPath finds it,
    // without a look at the name: for a file about to be opened, whose open tells whether it
    // is there so (toHostPath then gives this path too). Empty when the folder is not there.
    QString spelledHostPath(const QString& dosPath) const;
    // True when the path's ".." parts climb above its drive's root ("C:\..\WIN.INI"), which
    // toHostPath stops at the root as DOS did; writers of named files refuse such a path.
    bool climbsAboveRoot(const QString& dosPath) const;
    // The host folder of the path's drive; empty when the drive is not mapped.
    QString driveFolderOf(const QString& dosPath) const;
    // The deepest folder of the path that exists on the host (components found as toHostPath
    // finds them), else its drive's folder: where a file written below the path lands, so a
    // file system mounted inside a drive's folder is the one asked about. Empty when the drive
    // is not mapped.
    QString existingFolderOf(const QString& dosPath) const;
    // The inverse for host paths: under C: when inside its folder (or another mapped drive),
    // else Z:. Always absolute, with backslashes, upper-case drive letter.
    QString toDosPath(const QString& hostPath) const;

    // The program made (or renamed into place) the entry at hostPath: what is known of its
    // folder's names is kept up to date rather than listed again.
    void noteCreated(const QString& hostPath) const;
    // noteCreated for entries made together in one host folder: the folder looked at once.
    void noteCreatedIn(QStringView hostFolder, const QList<QStringView>& names) const;
    // A folder the program checked (the way to it, say) is marked so; it stays checked while it
    // is still the folder that was found, with nothing in it changed but what the program noted
    // itself, so a check of each file's folder costs one look at the folder.
    void markChecked(const QString& dosFolder) const;
    bool isChecked(const QString& dosFolder) const;
    // While one lives, a known folder found unchanged once is taken as unchanged: the questions
    // about one file (is its folder checked, where is the file) look at the folder once, not once
    // each.
    class SteadyLook {
    public:
        explicit SteadyLook(const DriveMap& drives);
        ~SteadyLook();
        SteadyLook(const SteadyLook&) = delete;
        SteadyLook& operator=(const SteadyLook&) = delete;

    private:
        const DriveMap& m_drives;
    };
    // A question to the user let time pass: what the steady look found is looked at again.
    void lookAgain() const { ++m_look; }
    // A drive is ready when its folder is there; a removable drive's folder must also hold
    // something, for an empty mount point is a drive with no disk in it. A drive that is not
    // ready is never written to: its own folder is never made.
    bool isReady(QChar letter) const;
    // isReady for the drive of a DOS path (relative ones on the current drive).
    bool isReadyFor(const QString& dosPath) const;
    // Makes the folder of a DOS path and its missing parents, never the drive's own folder or
    // anything above it; a DosError code, NotReady when the drive is not ready.
    int makeFolders(const QString& dosPath) const;

    QString windowsDirectory() const { return QStringLiteral("C:\\WINDOWS"); }
    QString systemDirectory() const { return QStringLiteral("C:\\WINDOWS\\SYSTEM"); }
    // Host folders of the above, created on first use.
    QString hostWindowsDirectory() const;
    QString hostSystemDirectory() const;

    QChar currentDrive() const { return m_currentDrive; }
    // False, keeping the current drive, when the letter is not mapped.
    bool setCurrentDrive(QChar letter);
    QString currentDirectory(QChar letter) const; // "\" when never set
    // "\KALVORA"; a relative dir goes from the drive's current directory, a dir with a drive
    // letter ("D:\DATA") sets that drive's. Kept in DOS form, "." and ".." applied.
    void setCurrentDirectory(QChar letter, const QString& dir);

private:
    // The drive and the normalised components of a DOS path, relative ones taken from the
    // current directory of their drive.
    struct DosPath {
        QChar letter;
        QStringList components;
        bool climbsAboveRoot = false; // a ".." met the root
    };
    DosPath split(const QString& dosPath, QChar defaultLetter) const;
    void readDrivesFile();
    // A folder's modification time (nanoseconds) and inode, as the entry itself has them (a link
    // in a folder's place is another entry), and for a link, those of the folder it leads to.
    struct FolderState {
        qint64 changed = -1;
        quint64 inode = 0;
        qint64 targetChanged = -1;
        quint64 targetInode = 0;
        bool operator==(const FolderState&) const = default;
    };
    // An existing entry of the folder with this name: the exact spelling first, else the first
    // (in name order) that differs only in case. Empty when there is none. state: the folder's,
    // when the caller just looked. seen: what a look at the entry found, when one was made.
    QString existingEntry(const QString& folder, const QByteArray& folderName, QStringView name,
                          std::optional<FolderState> state = std::nullopt, EntrySeen* seen = nullptr) const;

    // A folder found from its DOS components, kept while it is the same folder and unchanged
    // (as its names are): each file's path is then found with a look at its folder and its name,
    // not at every level.
    struct KnownFolder {
        QString host;
        QByteArray hostName; // host, encoded for the system's calls
        FolderState state;
        bool checked = false;
        quint64 look = 0; // the steady look it was last found unchanged in
    };
    // The known folder of a folder key, found again when it changed; null when the folder does
    // not exist, host then the path as given below the last existing level.
    KnownFolder* knownFolder(const Drive& drive, const QString& key, QString& host) const;
    // Whether the known folder is still the one found, looked at once within a steady look.
    bool unchanged(KnownFolder& known) const;
    // Where a DOS path's entry is: its folder's key (empty for a drive's root, then folder is
    // the root), its name, and its folder as knownFolder found it. Nothing when the drive is
    // not mapped.
    struct Located {
        QString key;
        QStringView name;       // in the DOS path, or in components
        QStringList components; // of a path that had to be split (shared, so name stays valid)
        QString folder;
        KnownFolder* known = nullptr;
    };
    std::optional<Located> locate(const QString& dosPath) const;
    // The key of a DOS folder: "C:" and each component after a backslash, "." and ".." applied.
    // A plain absolute path is its own key but for the letter's case; the last few are kept, so
    // a file's source and destination folders are not spelled again for each file.
    QString keyOfFolder(const QString& dosFolder) const;
    // The kept key of the letter and what follows it in a plain path, made when none matches.
    QString recentKey(QChar letter, QStringView rest) const;
    static QString folderKey(QChar letter, const QStringList& components);
    // Nothing when it is no folder.
    static std::optional<FolderState> folderState(const QByteArray& hostName);

    // The names of a folder by their case-folded form, as listed when the folder had this
    // change time. A lookup of a missing name lists a folder once, not once per file, and
    // again only when the folder changed in a way the program did not note itself.
    struct FolderNames {
        FolderState state;
        QHash<QString, QString> byFolded;
    };
    mutable QHash<QString, FolderNames> m_folderNames;
    struct KeyHash {
        std::size_t operator()(const QString& key) const { return qHash(key); }
    };
    // By folder key; gone through whole for each entry the program makes, so a list of its few
    // entries rather than a table of mostly empty slots.
    mutable std::unordered_map<QString, KnownFolder, KeyHash> m_knownFolders;
    mutable QString m_recentKeys[4];
    mutable unsigned m_nextRecent = 0;
    mutable std::string m_nameBuffer; // the system's name of the entry last looked at
    mutable quint64 m_look = 1;       // the current steady look's number
    mutable int m_steadyLooks = 0;    // SteadyLook objects alive

    QString m_root;
    QMap<QChar, Drive> m_drives;
    QChar m_currentDrive = QLatin1Char('C');
    QMap<QChar, QString> m_currentDirs;
};

} // namespace platform
