// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/DryRunListing.h"

#include "platform/DesktopMenuServer.h"
#include "platform/ProfileDocument.h"

namespace installer {
namespace {

// Turns the recorder's events into printed lines and keeps the few facts that make a run without
// writing read like a real one. The dryRunLine() functions only format; the class remembers
// directories already announced, INI values that would be in place by now, and the totals for
// summary(). Events must therefore arrive in the order of the installation, and summary() is meant
// for the end. Names are compared case folded but printed as they came.
QString quoted(const QString& value) {
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

QString dryRunLine(const FileEvent& event) {
    // Both texts go into one arg() call, which fills the places in a single pass, so a "%2" inside
    // a path is not taken for a place to fill.
    const QString paths = QStringLiteral("%1 -> %2").arg(event.source, event.destination);
    const QString bytes = QStringLiteral("%1 bytes").arg(event.bytes);
    const QString over = event.replaced ? QStringLiteral(", replacing the file there") : QString();
    switch (event.action) {
    case FileAction::Copy:
        return QStringLiteral("copy %1, %2%3").arg(paths, bytes, over);
    case FileAction::Expand:
        return QStringLiteral("expand %1, %2%3").arg(paths, bytes, over);
    case FileAction::Append:
        return QStringLiteral("append %1, %2").arg(paths, bytes);
    case FileAction::Keep:
        return QStringLiteral("keep %1: %2").arg(event.destination, event.note);
    case FileAction::Skip:
        return QStringLiteral("skip %1: %2").arg(paths, event.note);
    case FileAction::Fail:
        break;
    }
    // Reached for a failure; the line falls back to "failed" when the event brings no note.
    return QStringLiteral("stop at %1: %2")
        .arg(paths, event.note.isEmpty() ? QStringLiteral("failed") : event.note);
}

QString dryRunLine(const IniChange& change) {
    QString before;
    switch (change.before) {
    case IniChange::Before::Value:
        // previous is the raw text after "=", perhaps with its own quotes; it is read as a value
        // first, so that old and new are quoted alike.
        before = quoted(platform::ProfileDocument::valueOfText(change.previous));
        break;
    case IniChange::Before::NoKey:
    case IniChange::Before::SectionOnly:
        before = QStringLiteral("(no such key)");
        break;
    case IniChange::Before::NoFile:
        before = QStringLiteral("(no such file)");
        break;
    }
    return QStringLiteral("ini %1 [%2] %3: %4 -> %5")
        .arg(change.file, change.section, change.key, before, quoted(change.value));
}

QString dryRunSpaceLine(const SpaceFigures& figures) {
    return QStringLiteral("Disk space needed: %1 KB (free: %2 KB)")
        .arg(figureText(figures, &SpaceFigures::requiredKb), figureText(figures, &SpaceFigures::freeKb));
}

void DryRunListing::directoryCreated(const QString& dosPath) {
    // Without a directory made, every file bound for it asks again.
    if (m_directories.contains(dosPath.toCaseFolded()))
        return;
    m_directories.insert(dosPath.toCaseFolded());
    m_print(QStringLiteral("make directory %1").arg(dosPath));
}

void DryRunListing::fileHandled(const FileEvent& event) {
    m_print(dryRunLine(event));
    // Kept, skipped and failed files get their line but stay out of the totals, as they would
    // write nothing.
    if (event.action == FileAction::Copy || event.action == FileAction::Expand ||
        event.action == FileAction::Append) {
        ++m_files;
        m_bytes += event.bytes;
    }
}

void DryRunListing::iniValueChanged(const IniChange& change) {
    // The line feeds keep the parts apart: section "ab" with key "c" and section "a" with key "bc"
    // would otherwise share one entry.
    const QString file = change.file.toCaseFolded();
    const QString key = file + QLatin1Char('\n') + change.section.toCaseFolded() + QLatin1Char('\n') +
                        change.key.toCaseFolded();
    IniChange found = change;
    // The event describes the disk, which a dry run leaves as it was, so it is corrected by what
    // was listed before. With no A.INI there, a first change of key X shows "(no such file)", a
    // following change of key Y "(no such key)", and a second change of X shows the value the
    // first one gave it.
    if (const auto earlier = m_iniValues.constFind(key); earlier != m_iniValues.cend()) {
        found.before = IniChange::Before::Value;
        found.previous = *earlier;
    } else if (found.before == IniChange::Before::NoFile && m_iniFiles.contains(file)) {
        found.before = IniChange::Before::NoKey;
    }
    m_iniFiles.insert(file);
    // Quoted, the text after "=" reads back as the value itself, blanks and quotes included.
    m_iniValues.insert(key, quoted(change.value));
    m_print(dryRunLine(found));
}

void DryRunListing::registrationMerged(const QString& dosPath) {
    m_print(QStringLiteral("register %1").arg(dosPath));
}

void DryRunListing::menuCommands(const QString& commands) {
    // Commands other than these two, such as the closing exit command, print nothing. value()
    // gives an empty text for an argument that is absent, so a short command still gets its line.
    for (const platform::ShellCommand& command : platform::parseShellCommands(commands)) {
        if (command.name.compare(QLatin1String("CreateGroup"), Qt::CaseInsensitive) == 0)
            m_print(QStringLiteral("menu group %1").arg(quoted(command.arguments.value(0))));
        else if (command.name.compare(QLatin1String("AddItem"), Qt::CaseInsensitive) == 0)
            m_print(QStringLiteral("menu item %1: %2")
                        .arg(quoted(command.arguments.value(1)), command.arguments.value(0)));
    }
}

void DryRunListing::programToStart(const QString& commandLine, const QString& notStartedBecause) {
    if (notStartedBecause.isEmpty())
        m_print(QStringLiteral("start %1").arg(commandLine));
    else
        m_print(QStringLiteral("not start %1: %2").arg(commandLine, notStartedBecause));
}

QString DryRunListing::summary() const {
    // Kilobytes are rounded up: 2049 bytes give (2049 + 1023) / 1024 = 3, exactly 1024 give 1, and
    // no bytes give 0.
    return QStringLiteral("Dry run: would write %1 files, %2 bytes (%3 KB); nothing was written")
        .arg(m_files)
        .arg(m_bytes)
        .arg((m_bytes + 1023) / 1024);
}

} // namespace installer
