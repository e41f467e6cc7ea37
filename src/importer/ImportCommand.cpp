// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/ImportCommand.h"

#include "importer/LogImport.h"
#include "platform/CommandLine.h"
#include "platform/HostBytes.h"
#include "settings/LogSettings.h"

#include <QCommandLineParser>

namespace importer {
namespace {

// Turns a command line into one import and reports it as text: results go to out, complaints to
// err, and the return value is the exit status. Wrong arguments, help and version return before
// the import. Otherwise the settings give the log and its columns, --log may replace the path, and
// all files go together into one planning or importing call. verdictOf words the outcome of each
// file, then a total follows, with the planned lines in a dry run. Whether out took everything is
// carried in one flag to the end, since it counts for the status.
const QString Program = QStringLiteral("kalvora-import");
constexpr int Refused = 1;
constexpr int BadArguments = 2;

// The result of the write is ignored: the callers use this for errors, where the status is a
// failure already.
void write(QIODevice& device, const QString& text) {
    device.write(text.toLocal8Bit());
}

// Compares encoded bytes, not characters: in UTF-8 "ü" is one character but two bytes.
bool writeText(QIODevice& device, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return device.write(bytes) == bytes.size();
}

QString runs(qsizetype count) {
    return count == 1 ? QStringLiteral("1 run") : QStringLiteral("%1 runs").arg(count);
}

struct Options {
    QCommandLineOption log{QStringLiteral("log"),
                           QStringLiteral("Import into <LOGFILE> instead of the run log of the settings."),
                           QStringLiteral("LOGFILE")};
    QCommandLineOption dryRun{QStringLiteral("dry-run"),
                              QStringLiteral("Show the lines that would be added; change nothing.")};
    QCommandLineOption otherSports{
        QStringLiteral("other-sports"),
        QStringLiteral("Also import sessions of other sports than running (rides, swims).")};
};

// The parser builds its part from the options and arguments added so far, so call this only after
// all of them are added.
QString helpText(const QCommandLineParser& parser) {
    return parser.helpText() +
           QStringLiteral(
               "\nEach run of a FILE (GPX, TCX or FIT) becomes one line of the log, with the\n"
               "columns that C:\\WINDOWS\\KALVORA3.INI chooses, in date order. A run whose line the\n"
               "log holds already is left out, so a second import of the same files adds\n"
               "nothing. All lines go in one append: a failure leaves the log as it was.\n\n"
               "The log is the one of the settings (C:\\KALVORA\\RUNLOG.TXT unless set otherwise)\n"
               "or LOGFILE, a path of this host or a DOS path under the drive root.\n\n"
               "One line per file says what became of it: added, already in the log, skipped\n"
               "as not running, or refused and why; a last line gives the total.\n\n"
               "Exit status: 0 done, 1 a file refused or a failure, 2 wrong arguments.\n");
}

// The line of one file: what it gave, or why it gave nothing.
struct FileVerdict {
    QString text;
    // Makes the exit status 1, even if other runs of the same file were added.
    bool refused = false;
};

// written is false in a dry run and after a failed append, so the text then says "2 runs to add"
// instead of "added 2 runs". The parts are joined: "added 2 runs; 1 run already in the log".
FileVerdict verdictOf(const FileImport& file, bool written) {
    if (!file.error.isEmpty())
        return {QStringLiteral("refused: ") + file.error, true};
    const auto count = [&file](ActivityFate fate) { return file.fates.count(fate); };
    QStringList parts;
    if (const qsizetype added = count(ActivityFate::Added))
        parts << (written ? QStringLiteral("added ") + runs(added) : runs(added) + QStringLiteral(" to add"));
    if (const qsizetype known = count(ActivityFate::AlreadyInLog))
        parts << runs(known) + QStringLiteral(" already in the log");
    if (const qsizetype repeated = count(ActivityFate::Repeated))
        parts << runs(repeated) + QStringLiteral(" twice among the files");
    if (!file.otherSports.isEmpty())
        parts << QStringLiteral("skipped as not running: ") + file.otherSports.join(QStringLiteral("; "));
    // Kept in a variable because it decides both the text and the flag: two runs added and one
    // undated still make the file refused.
    const qsizetype undated = count(ActivityFate::Undated);
    if (undated > 0)
        parts << QStringLiteral("refused: ") + runs(undated) +
                     QStringLiteral(" without a date, a time or a distance");
    // Nothing planned: the log could not be read.
    if (parts.isEmpty())
        return {QStringLiteral("read, not imported"), false};
    return {parts.join(QStringLiteral("; ")), undated > 0};
}

struct LogTarget {
    QString hostPath;
    QString displayPath; // as the user knows it: the argument, or the settings' DOS path
};

} // namespace

int RunImportCommand(const QStringList& arguments, const platform::DriveMap& drives,
                     const QString& settingsHostPath, QIODevice& out, QIODevice& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Imports runs from watches' files into a Kalvora run log, as \"Import Runs into Log\" does."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Options o;
    parser.addOptions({o.log, o.dryRun, o.otherSports});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("GPX, TCX or FIT files."),
                                 QStringLiteral("FILE..."));
    // parse() only reports a failure, while process() would print and exit by itself; the streams
    // and the status stay with this function.
    if (!parser.parse(arguments)) {
        write(err, QStringLiteral("%1: %2\nTry %1 --help.\n").arg(Program, parser.errorText()));
        return BadArguments;
    }
    // Comes before the check for files, so --help alone is not refused for naming none.
    if (platform::IsHelpAsked(parser, help))
        return platform::FinishCommandOutput(Program, out, err, writeText(out, helpText(parser)));
    if (parser.isSet(version))
        return platform::FinishCommandOutput(
            Program, out, err, writeText(out, platform::VersionLine(Program) + QLatin1Char('\n')));
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        write(err, QStringLiteral("%1: give the activity files to import\nTry %1 --help.\n").arg(Program));
        return BadArguments;
    }
    // Loaded even when --log is given, since the columns of the lines come from here too.
    const settings::LogSettings log = settings::LoadLogSettings(settings::SettingsFile(settingsHostPath));
    LogTarget target{drives.toHostPath(log.fullPath()), log.fullPath()};
    if (parser.isSet(o.log)) {
        const QString argument = parser.value(o.log);
        // "--log=" counts as set but has an empty value.
        if (argument.isEmpty()) {
            write(err, QStringLiteral("%1: --log needs a LOGFILE\n").arg(Program));
            return BadArguments;
        }
        // Only the target changes; log goes on to the import as loaded.
        target = {platform::HostPathOfArgument(argument, drives), platform::PrintableHostString(argument)};
    }

    const bool dryRun = parser.isSet(o.dryRun);
    const OtherSports sports = parser.isSet(o.otherSports) ? OtherSports::Import : OtherSports::Skip;
    const LogImportOutcome outcome = dryRun ? PlanImportOfFiles(log, target.hostPath, files, {}, sports)
                                            : ImportRunsIntoLog(log, target.hostPath, files, {}, sports);
    const bool written = !dryRun && !outcome.appendFailure;
    bool refused = false;
    bool printed = true;
    // Pairs results with arguments by index, so the outcome must keep the order of files and hold
    // no more entries than it.
    for (qsizetype i = 0; i < outcome.files.size(); ++i) {
        const FileVerdict verdict = verdictOf(outcome.files[i], written);
        refused = refused || verdict.refused;
        // After one failed write, the && keeps later lines from being written.
        printed = printed && writeText(out, platform::PrintableHostString(files[i]) + QStringLiteral(": ") +
                                                verdict.text + QLatin1Char('\n'));
    }
    if (outcome.appendFailure) {
        write(err, QStringLiteral("%1: nothing was added to %2: %3\n")
                       .arg(Program, target.displayPath, *outcome.appendFailure));
        // Its status is dropped, as the failed append already decides the result.
        platform::FinishCommandOutput(Program, out, err, printed);
        return Refused;
    }
    if (dryRun) {
        // The planned lines are written as the bytes they are, without conversion. With none the
        // sentence ends in a full stop: "0 runs to add to" and the log's name.
        printed =
            printed &&
            writeText(out, QStringLiteral("%1 to add to %2%3\n")
                               .arg(runs(outcome.plan.added), target.displayPath,
                                    outcome.plan.added > 0 ? QStringLiteral(":") : QStringLiteral("."))) &&
            out.write(outcome.plan.lines) == outcome.plan.lines.size();
    } else {
        printed =
            printed &&
            writeText(out,
                      QStringLiteral("%1 added to %2.\n").arg(runs(outcome.plan.added), target.displayPath));
    }
    const int status = platform::FinishCommandOutput(Program, out, err, printed);
    // Any nonzero status becomes 1, and one refused file is enough for 1 even when the others were
    // imported.
    return status != 0 || refused ? Refused : 0;
}

} // namespace importer
