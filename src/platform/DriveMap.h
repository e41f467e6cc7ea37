#pragma once
// DOS drives and paths on the host. The drive root is $DOSDRIVES when set, else
// ${XDG_DATA_HOME:-~/.local/share}/dosdrives. C: is the subfolder "c" of the root, Z: is the
// host's "/", and an optional "drives.ini" in the root maps more letters:
//   [Drives]
//   D=/media/cdrom,removable
// Existing path components are found without regard to case; new ones keep their spelling.
// Each program keeps a current drive and a current directory per drive.

#include <QChar>
#include <QMap>
#include <QString>

#include <optional>

namespace platform {

enum class DriveKind { Fixed, Removable, Remote, None };

struct Drive {
    QChar letter;      // upper case
    QString hostRoot;  // absolute host folder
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

    // "C:\KALVORA\RUNLOG.TXT" -> "<root>/c/kalvora/runlog.txt" when those exist in any case,
    // else "<root>/c/KALVORA/RUNLOG.TXT". Relative paths resolve against the current directory
    // of their drive. Empty when the drive is not mapped.
    QString toHostPath(const QString& dosPath) const;
    // The inverse for host paths: under C: when inside its folder (or another mapped drive),
    // else Z:. Always absolute, with backslashes, upper-case drive letter.
    QString toDosPath(const QString& hostPath) const;

    QString windowsDirectory() const { return QStringLiteral("C:\\WINDOWS"); }
    QString systemDirectory() const { return QStringLiteral("C:\\WINDOWS\\SYSTEM"); }
    // Host folders of the above, created on first use.
    QString hostWindowsDirectory() const;
    QString hostSystemDirectory() const;

    QChar currentDrive() const { return m_currentDrive; }
    void setCurrentDrive(QChar letter);
    QString currentDirectory(QChar letter) const;              // "\" when never set
    void setCurrentDirectory(QChar letter, const QString& dir);  // "\KALVORA"

private:
    QString m_root;
    QMap<QChar, Drive> m_drives;
    QChar m_currentDrive = QLatin1Char('C');
    QMap<QChar, QString> m_currentDirs;
};

} // namespace platform
