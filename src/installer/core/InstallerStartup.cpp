// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/InstallerStartup.h"

#include "installer/core/FormatText.h"
#include "installer/core/LengthMessage.h"
#include "installer/core/SourceDirectory.h"
#include "installer/script/ScriptConventions.h"
#include "installer/script/ScriptValues.h"
#include "platform/DriveMap.h"
#include "platform/InstanceLock.h"

#include <QFile>

namespace installer {

namespace {

// Prepares the environment an installation reads: it claims the single instance, checks the system
// version, finds the source directory, copies the script to a temporary file and reads its
// settings. The order matters, since the settings come from the copied script, and help and
// pictures are sought in the source directory found before. A held lock, an old system or a failed
// script copy ends start-up with false, while missing help or pictures only leave those out.
constexpr int TitleLength = TitleBufferSize - 1;

} // namespace

// The major version is in the high byte: 3 * 256 + 10 is 778, version 3.10, and DOS needs 798,
// version 3.30. A later major version passes with any minor one.
bool systemVersionSufficient(SystemVersion version) {
    return version.windows >= 3 * 256 + 10 && version.dos >= 3 * 256 + 30;
}

InstallerStartup::InstallerStartup(platform::InstanceLock& lock, platform::DriveMap& drives,
                                   TemporaryCopies& copies, InstallerUi& ui)
    : m_lock(lock), m_drives(drives), m_copies(copies), m_ui(ui) {}

// Judges by the first 512 bytes only. A file that cannot be opened counts as not HTML.
bool looksLikeHtml(const QString& hostPath) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(512);
    // The UTF-8 byte order mark is no white space, so trimming would leave it and hide the tag
    // behind it.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed().toLower();
    return head.startsWith("<!doctype html") || head.startsWith("<html");
}

bool claimInstance(platform::InstanceLock& lock, InstallerUi& ui) {
    if (lock.tryAcquire())
        return true;
    ui.showErrorBox(formatMessage(402), DialogOwner::None);
    return false;
}

bool InstallerStartup::run(InstallerEnvironment& environment, const QString& commandLine,
                           const QString& programPath, SystemVersion version) {
    // Claimed before anything else, so a second instance leaves without touching the temporary
    // copies.
    if (!claimInstance(m_lock, m_ui))
        return false;
    m_copies.removeAbandoned();
    if (!systemVersionSufficient(version)) {
        m_ui.showErrorBox(formatMessage(428), DialogOwner::None);
        return false;
    }
    m_ui.startWait();
    InstallState& state = environment.state;
    // The file names are appended directly to this directory, here and in the later steps, so it
    // must end with its separator.
    state.sourceDirectory =
        sourceDirectoryOf(commandLine.isEmpty() ? programPath : commandLineToDosPath(commandLine, m_drives));
    const std::optional<QString> script = m_copies.CopyToTemporaryFile(
        state.sourceDirectory + QStringLiteral("install.inf"), CopyPrefix::Script);
    if (!script)
        return false;
    environment.scriptCopy = *script;
    readBasic(environment);
    m_ui.advanceWait();
    return true;
}

void InstallerStartup::readBasic(InstallerEnvironment& environment) {
    InstallState& state = environment.state;
    // This script object and its conventions serve only this reading; what is kept goes into the
    // environment and its state.
    const InstallScript script(environment.scriptCopy);
    LengthMessage lengthMessage(m_ui);
    const ScriptConventions conventions(script, state, lengthMessage);
    const QString basic = QStringLiteral("Basic");

    // Replaces whatever debugMode held before. The session takes its directory mode from it later.
    environment.debugMode = script.readInt(basic, QStringLiteral("DebugMode")) != 0;
    environment.buttonWidth = 45 + script.readInt(basic, QStringLiteral("ExtraButtonWidth"));
    m_ui.advanceWait();

    // Set before the first ExpandTokens, because the conventions work on this same state.
    state.windowsDirectory = m_drives.windowsDirectory();
    state.systemDirectory = m_drives.systemDirectory();
    // A dry run writes nothing at all, these folders neither.
    if (!environment.dryRun) {
        // The returned paths are dropped; the calls are made for their effect on the host.
        m_drives.hostWindowsDirectory();
        m_drives.hostSystemDirectory();
    }

    // The desktop fields are taken as they come: a failed expansion or split is not checked.
    QString desktopValue = script.readString(basic, QStringLiteral("ShowDesktop"));
    conventions.ExpandTokens(desktopValue);
    QStringList fields;
    // Fields 0 to 7 are read below without a size check, which relies on the split leaving eight
    // entries even for a short or empty value.
    conventions.SplitArguments(8, desktopValue, fields);
    DesktopSettings& desktop = environment.desktop;
    desktop.style = decimalNumber(fields[0]);
    desktop.caption = fields[1];
    desktop.fontFace = fields[2];
    desktop.fontPoints = decimalNumber(fields[3]);
    desktop.bold = fields[4].startsWith(QLatin1Char('1'));
    desktop.italic = fields[5].startsWith(QLatin1Char('1'));
    // Tests the size field's text, not its number, so a size of "0" still counts as given.
    desktop.hasFont = !fields[1].isEmpty() && !fields[2].isEmpty() && !fields[3].isEmpty();
    desktop.centred = fields[6].startsWith(QLatin1Char('1'));
    desktop.white = !fields[7].startsWith(QLatin1Char('1'));

    if (script.readInt(basic, QStringLiteral("ShowHelp")) != 0) {
        const std::optional<QString> help = m_copies.CopyToTemporaryFile(
            state.sourceDirectory + QStringLiteral("install.hlp"), CopyPrefix::Help);
        // The host shows HTML help only; any other help file would offer Help that shows
        // nothing, so it is treated as absent.
        if (help && !looksLikeHtml(*help)) {
            m_copies.remove(*help);
        } else {
            environment.helpAvailable = help.has_value();
            environment.helpCopy = help.value_or(QString());
        }
    }
    m_ui.advanceWait();

    copyPictures(environment, script.readInt(QStringLiteral("FileCopy"), QStringLiteral("TotalPictures")));

    QString title = script.readString(QStringLiteral("MainWindow"), QStringLiteral("WindowTitleText"),
                                      QStringLiteral("Install"), TitleBufferSize);
    conventions.ExpandTokens(title);
    // Cut after the expansion, since a token's text can be longer than the token.
    environment.windowTitle = title.left(TitleLength);
}

// Copies 1.bmp, 2.bmp and so on, stopping at the first failure: with a count of 5 and no 3.bmp,
// two pictures are kept. The list thus has no gaps, and its size, not the script's count, is the
// picture count. A count of zero or less copies nothing.
void InstallerStartup::copyPictures(InstallerEnvironment& environment, int count) {
    for (int i = 1; i <= count; ++i) {
        const QString name = environment.state.sourceDirectory + QString::number(i) + QStringLiteral(".bmp");
        const std::optional<QString> copy = m_copies.CopyToTemporaryFile(name, CopyPrefix::Picture);
        if (!copy)
            break;
        environment.pictureCopies.append({*copy, name});
        m_ui.advanceWait();
    }
}

} // namespace installer
