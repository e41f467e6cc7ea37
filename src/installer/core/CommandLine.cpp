// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/CommandLine.h"

#include "installer/core/InstallFlow.h"
#include "installer/core/SilentInstall.h"

#include <QCommandLineParser>

namespace installer {
namespace {

// Turns the argument list into an action with its arguments, or into a one-line usage error. One
// Parser object holds the option definitions, which the hand-written scans, Qt's parser and the
// help text share. parseCommandLine looks for help first, then for misplaced options, and only
// then lets Qt parse. It copies the values out and checks which options may go together, for
// check, uninstall and install in that order. The first mistake found ends the parse.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the program's version.")};
    QCommandLineOption silent{QStringLiteral("silent"), QStringLiteral("Install without windows.")};
    // The third argument, the value name, is what makes an option take a value. misplacedOption
    // tests the same name to know whether the next argument belongs to the option.
    QCommandLineOption log{QStringLiteral("log"), QStringLiteral("Also write every message to FILE."),
                           QStringLiteral("FILE")};
    QCommandLineOption dest{QStringLiteral("dest"),
                            QStringLiteral("Destination directory, as typed in the destination field "
                                           "(a DOS path such as C:\\PROG)."),
                            QStringLiteral("DIR")};
    QCommandLineOption options{QStringLiteral("options"),
                               QStringLiteral("States of the install options in order, 1 selected and 0 "
                                              "not (e.g. 0101); options not given keep their initial state."),
                               QStringLiteral("STATES")};
    QCommandLineOption dryRun{
        QStringLiteral("dry-run"),
        QStringLiteral("With --silent: go through the whole installation and print what it "
                       "would do (files, directories, INI changes, menu, registration files, the "
                       "program it would start) and the disk space it needs, writing nothing.")};
    QCommandLineOption runAfter{
        QStringLiteral("run-after"),
        QStringLiteral("With --silent: start the program the script names to run after the installation "
                       "([ExecuteAfterInstall] RunProgram), as the window would after its question. "
                       "Only with a display (DISPLAY or WAYLAND_DISPLAY); without one the log says it "
                       "was not started. Without --run-after an unattended installation starts nothing.")};
    QCommandLineOption disk{
        QStringLiteral("disk"),
        QStringLiteral("With --silent: the folder of the disk the copy entries label LABEL, a host or "
                       "DOS path (e.g. --disk \"Disk 2=/media/set/DISK2\"); may be repeated. A disk "
                       "not named is looked for beside the first disk's folder, in the folders whose "
                       "name ends in the disk's number (DISK2, disk_2) and that hold the file asked "
                       "for; else where the disk before was."),
        QStringLiteral("LABEL=PATH")};
    QCommandLineOption uninstall{
        QStringLiteral("uninstall"),
        QStringLiteral("Remove what the installation into DEST installed, as its record (DEST\\INSTALL.LOG, "
                       "or the record file itself when given) lists, newest first: files still as installed "
                       "(changed ones, and ones that replaced an earlier file, are kept and listed), menu "
                       "entries, INI values put back, then the directories it made once empty. A file a "
                       "running program uses is kept, and the record with it, for the next --uninstall; with "
                       "a display and without --silent a window asks Retry or Skip first. Needs no display; "
                       "--silent and --log may go with it."),
        QStringLiteral("DEST")};
    QCommandLineOption check{
        QStringLiteral("check"),
        QStringLiteral("Read the set's script as the installer does and list every fault found, with its line "
                       "and key: names the installer never reads, copy entries whose source is missing from "
                       "its disk, whose size is wrong or that the list never reaches, texts past their "
                       "limits, access keys used twice, menu items and programs no entry installs, pictures "
                       "that cannot be shown. Writes nothing; exit code 0 when clean, 1 when faults were "
                       "found.")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("With --check: 'gcc' prints FILE:LINE: error: lines that editors "
                                             "jump to; 'plain' (the default) names the line in words."),
                              QStringLiteral("FORMAT")};

    // The option members are initialised before this body runs, so they can be registered here.
    // They stay in use afterwards as the keys with which parseCommandLine asks for isSet and
    // value.
    Parser() {
        parser.setApplicationDescription(QStringLiteral(
            "Installs the files an installation script (install.inf) lists.\n\n"
            "With --silent no window opens and no display is needed: every question takes its "
            "default answer, every message goes to standard error (and the log), nothing is started "
            "afterwards unless --run-after asks for it, and the exit code is 0 for a complete "
            "installation (every selected file in place), 1 for one that did not complete (a file "
            "in use or skipped, a failure, a log that could not be written), 2 for a bad command "
            "line.\n\n"
            "With --dry-run the installation is walked through and listed on standard output, "
            "writing nothing at all: each file with what would happen to it, the directories, "
            "every INI change (file, section, key, old and new value), the menu group and its "
            "items, the registration files, the program that would be started, and the disk "
            "space.\n\n"
            "Every installation writes its record, INSTALL.LOG (or the name the script's [Basic] "
            "InstallRecord gives), into the destination directory as it goes; --uninstall reads "
            "it and ends with the same exit codes."));
        // An option added here must also go into the list in optionNamed, or misplacedOption turns
        // it down as unknown before Qt sees it.
        parser.addOptions({help, version, silent, dryRun, runAfter, disk, log, dest, options, uninstall, check,
                           format});
        // This only describes SOURCE for the help text; Qt does not limit the number of positional
        // arguments, so parseCommandLine counts them itself.
        parser.addPositionalArgument(
            QStringLiteral("SOURCE"),
            QStringLiteral("Source directory or a file in it (a DOS path such as A:\\ or a "
                           "host path); default: the program's own directory."),
            QStringLiteral("[SOURCE]"));
    }
};

// Starts from a fresh CommandLine, so none of the arguments read before the mistake reach the
// caller.
CommandLine usageError(const QString& message) {
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    result.error = usageErrorLine(message);
    return result;
}

// The option an argument names as typed ("--log=x" names --log), if it is one of ours: "-silent"
// is not "--silent" (Qt would read it as six short options).
const QCommandLineOption* optionNamed(const Parser& p, const QString& argument) {
    // A lone "-" is an ordinary argument to Qt, not an option.
    if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1)
        return nullptr;
    const bool isLong = argument.startsWith(QLatin1String("--"));
    const QString name = argument.mid(isLong ? 2 : 1).section(QLatin1Char('='), 0, 0);
    // The number of dashes must suit the length of the name: "-h" and "--help" match, "--h" and
    // "-help" do not.
    for (const QCommandLineOption* option : {&p.help, &p.version, &p.silent, &p.dryRun, &p.runAfter, &p.disk,
                                             &p.log, &p.dest, &p.options, &p.uninstall, &p.check, &p.format})
        for (const QString& optionName : option->names())
            if (name == optionName && isLong == (optionName.size() > 1))
                return option;
    return nullptr;
}

// The first mistake Qt's parser would not see, or let through as something else: an argument
// that looks like an option and is none of ours, or an option of ours where a value belongs
// ("--uninstall --help" would uninstall a folder named "--help", "--log --silent" would write a
// log of that name).
std::optional<QString> misplacedOption(const Parser& p, const QStringList& arguments) {
    // Starts at 1 because the first argument is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Whatever follows "--" is positional, even with a dash in front.
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1)
            continue;
        const QCommandLineOption* option = optionNamed(p, argument);
        // The message drops what follows the equals sign: "--lgo=x" is reported as '--lgo'.
        if (!option)
            return QStringLiteral("unknown option '%1'").arg(argument.section(QLatin1Char('='), 0, 0));
        // A flag takes no value, and "--log=x" already carries its own, so the next argument is
        // examined in its turn.
        if (option->valueName().isEmpty() || argument.contains(QLatin1Char('=')))
            continue;
        // Only one of our own options or "--" counts as a missing value here. When the line simply
        // ends after the option, Qt's parser reports it later.
        if (i + 1 < arguments.size() &&
            (optionNamed(p, arguments[i + 1]) || arguments[i + 1] == QLatin1String("--")))
            return QStringLiteral("missing value after '%1'").arg(argument);
        // Without this step "--log -x" would be turned down for an unknown option '-x', though
        // "-x" is the file name.
        ++i; // the value, whatever it looks like
    }
    return std::nullopt;
}

// True when --help or -h is among the options: it is help whatever else the line holds.
bool asksForHelp(const Parser& p, const QStringList& arguments) {
    // Values are not skipped here, so "--log --help" shows the help where misplacedOption would
    // report a missing value. The scan ends at "--", after which "--help" is a plain argument.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i)
        if (optionNamed(p, arguments[i]) == &p.help)
            return true;
    return false;
}

} // namespace

// Fits a message into the middle of a line, whether it comes from Qt or from this code: "Unknown
// option 'x'." becomes "unknown option 'x'".
QString usageErrorLine(QString message) {
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    // An empty message has no first character to change.
    if (!message.isEmpty())
        message[0] = message[0].toLower();
    // The hint names the command on PATH: a bare "install" is another program there.
    return QStringLiteral("install: %1 (see kalvora-install --help)").arg(message);
}

CommandLine parseCommandLine(const QStringList& arguments) {
    Parser p;
    CommandLine result;
    // Help comes before every check, so a line with mistakes in it still gets the help it asks
    // for.
    if (asksForHelp(p, arguments)) {
        result.action = CommandLine::Action::Help;
        return result;
    }
    if (const std::optional<QString> mistake = misplacedOption(p, arguments))
        return usageError(*mistake);
    // parse returns false on a mistake and leaves the process running, unlike Qt's process, so the
    // caller decides how to report it and which code to exit with.
    if (!p.parser.parse(arguments))
        return usageError(p.parser.errorText());
    // The version is answered before the combination checks, but only for a line that Qt could
    // parse.
    if (p.parser.isSet(p.version)) {
        result.action = CommandLine::Action::Version;
        return result;
    }
    InstallerArguments& a = result.arguments;
    a.silent = p.parser.isSet(p.silent);
    a.dryRun = p.parser.isSet(p.dryRun);
    a.uninstall = p.parser.value(p.uninstall);
    a.log = p.parser.value(p.log);
    // The destination stays unset when --dest is not given, which keeps that case apart from an
    // empty value.
    if (p.parser.isSet(p.dest))
        a.destination = p.parser.value(p.dest);
    a.options = p.parser.value(p.options);
    a.runAfter = p.parser.isSet(p.runAfter);
    for (const QString& value : p.parser.values(p.disk)) {
        // The first equals sign divides label from path, so "Disk 2=/media/a=b" names the disk
        // "Disk 2" and the folder "/media/a=b". A label therefore cannot contain one.
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        // Covers three cases: no equals sign (-1), an empty label (0) and an empty path, as in
        // "Disk 2=" where the sign is at 6 and the size is 7.
        if (equals <= 0 || equals == value.size() - 1)
            return usageError(QStringLiteral("--disk takes LABEL=PATH, not '%1'").arg(value));
        a.disks.append({value.left(equals), value.mid(equals + 1)});
    }
    const QStringList positional = p.parser.positionalArguments();
    // Counted before the modes part, so a second SOURCE gets this message with --check and
    // --uninstall too.
    if (positional.size() > 1)
        return usageError(QStringLiteral("only one SOURCE may be given"));
    // "--log=" counts as set but has an empty value, which would otherwise look the same as no log
    // at all.
    if (p.parser.isSet(p.log) && a.log.isEmpty())
        return usageError(QStringLiteral("--log needs a file name"));
    if (!validOptionStates(a.options))
        return usageError(QStringLiteral("--options takes only the digits 0 and 1"));
    // The destination field would not take more; cutting it here would install elsewhere.
    if (a.destination && a.destination->size() > MaxDirectoryLength)
        return usageError(QStringLiteral("--dest takes at most %1 characters").arg(MaxDirectoryLength));
    if (p.parser.isSet(p.format) && !p.parser.isSet(p.check))
        return usageError(QStringLiteral("--format needs --check"));
    if (p.parser.isSet(p.check)) {
        const QString format = p.parser.value(p.format);
        // Without --format the value is empty and stands for plain, so the name is checked only
        // when the option was given.
        if (p.parser.isSet(p.format) && format != QLatin1String("gcc") && format != QLatin1String("plain"))
            return usageError(QStringLiteral("--format takes gcc or plain"));
        // Asks isSet and not the values, so that an empty one such as "--dest=" is refused as
        // well.
        if (a.silent || a.dryRun || a.runAfter || p.parser.isSet(p.log) || p.parser.isSet(p.dest) ||
            p.parser.isSet(p.options) || p.parser.isSet(p.uninstall))
            return usageError(QStringLiteral("--check takes only --format, --disk and SOURCE"));
        a.check = true;
        a.gccFormat = format == QLatin1String("gcc");
        if (!positional.isEmpty())
            a.source = positional.first();
        // Returns ahead of the rules for installing, which is why --disk works with --check
        // although it needs --silent further down.
        return result;
    }
    // This branch also returns before the --silent rule, so --uninstall accepts --log without
    // --silent.
    if (p.parser.isSet(p.uninstall)) {
        // A non-empty a.uninstall is what tells the caller of this mode, since the action keeps
        // its default; "--uninstall=" would pass for an installation.
        if (a.uninstall.isEmpty())
            return usageError(QStringLiteral("--uninstall needs the destination directory"));
        if (a.dryRun || a.runAfter || !a.disks.isEmpty() || p.parser.isSet(p.dest) ||
            p.parser.isSet(p.options) || !positional.isEmpty())
            return usageError(QStringLiteral("--uninstall takes only --silent and --log"));
        return result;
    }
    // Has to precede the general rule below, whose message does not mention --dry-run.
    if (a.dryRun && !a.silent)
        return usageError(QStringLiteral("--dry-run needs --silent"));
    // What is left is an installation with windows, which accepts only SOURCE.
    if (!a.silent && (p.parser.isSet(p.log) || p.parser.isSet(p.dest) || p.parser.isSet(p.options) ||
                      a.runAfter || !a.disks.isEmpty()))
        return usageError(QStringLiteral("--log, --dest, --options, --run-after and --disk need --silent"));
    if (!positional.isEmpty())
        a.source = positional.first();
    return result;
}

// A name handed over by the wrapper wins. Otherwise the part after the last slash is taken, so
// "/usr/bin/setup" gives "setup"; an empty argument or one ending in a slash gives the fixed name.
QString invokedName(const QString& argumentZero, const QString& fromWrapper) {
    if (!fromWrapper.isEmpty())
        return fromWrapper;
    const QString name = argumentZero.section(QLatin1Char('/'), -1);
    return name.isEmpty() ? QStringLiteral("kalvora-install") : name;
}

QString commandLineHelp(const QString& invokedAs) {
    // Qt's usage line names the program file by the path it was started from; the other ways
    // of running it follow as "or:" lines, which help2man makes the manual's synopsis.
    const QString text = Parser().parser.helpText();
    // A single arg call fills in all four places, because it replaces every occurrence of %1.
    const QString usage =
        QStringLiteral("Usage: %1 [options] [SOURCE]\n"
                       "  or:  %1 --silent [--dry-run] [--run-after] [--disk LABEL=PATH]... [--log FILE] "
                       "[--dest DIR] [--options STATES] [SOURCE]\n"
                       "  or:  %1 --uninstall DEST [--silent] [--log FILE]\n"
                       "  or:  %1 --check [--format=gcc] [--disk LABEL=PATH]... [SOURCE]\n\n")
            .arg(invokedAs);
    // Cuts off Qt's own first line, up to and including its line break, and puts the usage lines
    // in its place. If there were no line break, indexOf would give -1 and the whole text would
    // stay.
    return usage + text.mid(text.indexOf(QLatin1Char('\n')) + 1);
}

QString versionText() {
    // INSTALLER_VERSION must expand to a string literal, as QStringLiteral works on literals at
    // compile time.
    return QStringLiteral("install %1\n").arg(QStringLiteral(INSTALLER_VERSION));
}

} // namespace installer
