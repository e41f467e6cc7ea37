// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchCommand.h"

#include "search/SearchDefinitions.h"
#include "search/SearchEngine.h"
#include "search/Statistics.h"

#include "platform/CommandLine.h"
#include "platform/HostBytes.h"

#include <QCommandLineParser>

namespace search {
namespace {

// Runs one search from the command line and writes its listing or its statistics. The arguments
// become a SearchRequest, filled from a stored definition when there is one positional argument
// and from the options when there are two. SearchEngine then runs the request to its end before
// any result is written. Wrong arguments return before the engine starts. Writes to out report
// whether they were complete, and finishOutput receives that report and supplies the exit status.
constexpr int Refused = 1;
constexpr int BadArguments = 2;

// Used for messages on err alone. The result of the write is not passed on, because the callers
// return a fixed status or false right after it.
void write(QIODevice& device, const QString& text) {
    device.write(text.toLocal8Bit());
}

int finishOutput(QIODevice& out, QIODevice& err, bool written) {
    return platform::FinishCommandOutput(QStringLiteral("kalvora-search"), out, err, written);
}

// QIODevice::write returns the number of bytes taken, or -1 on an error, so only a complete write
// compares equal to size.
bool writeBytes(QIODevice& device, const char* data, qint64 size) {
    return device.write(data, size) == size;
}

// The size compared is that of the encoded bytes, not of the QString: one character can take
// several bytes in the local encoding.
int printText(QIODevice& out, QIODevice& err, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return finishOutput(out, err, writeBytes(out, bytes.constData(), bytes.size()));
}

// LOGFILE: a DOS path under the drive root, or a path of this host.
void setLog(SearchRequest& request, const QString& argument, const platform::DriveMap& drives) {
    request.logDisplayPath = platform::PrintableHostString(argument);
    request.logHostPath = platform::HostPathOfArgument(argument, drives);
}

// One instance both registers the options with the parser and looks them up later, so an option's
// name is spelled in one place.
struct Options {
    // The parser returns the default text for an option that was left out, so readField handles
    // "0" here just as it handles a typed number. The defaults of --column, --sort and --plot
    // match those of SearchRequest.
    QCommandLineOption column{
        QStringLiteral("column"),
        QStringLiteral("Look only at field <N> of each line (fields are split at TABs and "
                       "counted from 1; 0, the default, is the whole line)."),
        QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption ignoreCase{QStringLiteral("ignore-case"),
                                  QStringLiteral("Compare letters without regard to case.")};
    QCommandLineOption sort{
        QStringLiteral("sort"),
        QStringLiteral("Order the listing by the value of field <N> (0, the default, keeps "
                       "the order of the log)."),
        QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption descending{QStringLiteral("descending"),
                                  QStringLiteral("Order from the largest value down.")};
    QCommandLineOption plot{
        QStringLiteral("plot"),
        QStringLiteral("Field <N> gives the values of --stats (default 2, the run time)."),
        QStringLiteral("N"), QStringLiteral("2")};
    QCommandLineOption stats{QStringLiteral("stats"),
                             QStringLiteral("Print the statistics of the values instead of the listing.")};
};

QString helpText(const QCommandLineParser& parser) {
    return parser.helpText() +
           QStringLiteral(
               "\nA stored search NAME (from C:\\WINDOWS\\KALVORA3.INI) takes its log, text and columns "
               "from its definition.\nIn TEXT, \"a&&b\" needs both parts and \"a||b\" either; blanks "
               "next to the operator belong to the parts.\nLOGFILE is a path of this host or a DOS path "
               "under the drive root (C:\\KALVORA\\RUNLOG.TXT).\nAt most 500 lines may match. Exit "
               "status: 0 listed, 1 refused or failed, 2 wrong arguments.\n");
}

// On false the message is already written, and field may hold a number out of range ("40000" is
// stored before it is refused), so the caller must drop the request.
bool readField(const QCommandLineParser& parser, const QCommandLineOption& option, int& field,
               QIODevice& err) {
    bool ok = false;
    field = parser.value(option).toInt(&ok);
    // The test of ok is needed because toInt() gives 0 for text such as "abc", and 0 is a valid
    // field number here.
    if (!ok || field < 0 || field > 32767) {
        write(err, QStringLiteral("kalvora-search: --%1 needs a field number from 0 to 32767, not \"%2\"\n")
                       .arg(option.names().first(), parser.value(option)));
        return false;
    }
    return true;
}

// The names a script could have meant, in the order the windows list them.
QString storedNames(const SearchTable& table) {
    // Without this case the sentence would end after "it holds" with no names following.
    if (table.isEmpty())
        return QStringLiteral("it holds none");
    QStringList names;
    for (const int index : SortSearchesByName(table))
        names << QLatin1Char('"') + table[index].name + QLatin1Char('"');
    return QStringLiteral("it holds ") + names.join(QStringLiteral(", "));
}

// Formats both columns as text lines and writes them in one call, so one comparison tells whether
// all of it went out. Row 0 is left out.
bool printStatistics(const SearchResults& results, QIODevice& out) {
    const StatCells cells = StatisticsCells(results.yValues, results.timeMode(), 0, 0);
    QByteArray text;
    // Each label is trimmed before it is padded, so the values line up at column 18 whatever
    // blanks the cell had: a label of 8 characters gets 10 blanks. A longer label is not cut.
    for (int row = 1; row < StatRows; ++row)
        text += (cells[std::size_t(row)][0].trimmed().leftJustified(18) +
                 cells[std::size_t(row)][1].trimmed() + QLatin1Char('\n'))
                    .toLocal8Bit();
    return writeBytes(out, text.constData(), text.size());
}

} // namespace

int RunSearchCommand(const QStringList& arguments, const platform::DriveMap& drives,
                     platform::TempFileService& tempFiles, const QString& settingsHostPath, QIODevice& out,
                     QIODevice& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Searches a Kalvora run log and prints the matching lines, as the \"Search Running Log\" "
        "window lists them."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Options o;
    parser.addOptions({o.column, o.ignoreCase, o.sort, o.descending, o.plot, o.stats});
    parser.addPositionalArgument(
        QStringLiteral("NAME"),
        QStringLiteral("A stored search; or TEXT to look for and the LOGFILE to search."),
        QStringLiteral("NAME | TEXT LOGFILE"));
    // parse() only reports an error, where process() would print it and end the program; the
    // caller gets a status instead.
    if (!parser.parse(arguments)) {
        write(err,
              QStringLiteral("kalvora-search: %1\nTry kalvora-search --help.\n").arg(parser.errorText()));
        return BadArguments;
    }
    // Help and version come before the count of positional arguments, since "--help" alone has
    // none and would otherwise be refused.
    if (platform::IsHelpAsked(parser, help))
        return printText(out, err, helpText(parser));
    if (parser.isSet(version))
        return printText(out, err,
                         platform::VersionLine(QStringLiteral("kalvora-search")) + QLatin1Char('\n'));
    const QStringList positional = parser.positionalArguments();
    SearchRequest request;
    if (positional.size() == 1) {
        // --stats is not in this list because it works with both forms. isSet() looks at what was
        // typed, not at defaults, so even "--sort 0" is refused beside a stored name.
        for (const QCommandLineOption* adHoc : {&o.column, &o.ignoreCase, &o.sort, &o.descending, &o.plot})
            if (parser.isSet(*adHoc)) {
                write(err,
                      QStringLiteral("kalvora-search: --%1 applies to TEXT LOGFILE only; a stored search "
                                     "brings its own\n")
                          .arg(adHoc->names().first()));
                return BadArguments;
            }
        const SearchTable table = settings::LoadSearches(settings::SettingsFile(settingsHostPath));
        // The pointer leads into table, so table has to stay alive and unchanged until the request
        // is built from it.
        const settings::SearchDefinition* stored = FindSearch(table, positional[0]);
        if (!stored) {
            write(err, QStringLiteral("kalvora-search: no stored search is named \"%1\" in %2; %3\n")
                           .arg(positional[0], drives.toDosPath(settingsHostPath), storedNames(table)));
            return Refused;
        }
        // With false no search.txt is written to the log's directory; the engine uses a temporary
        // listing and the lines come back in the results.
        request = StoredSearchRequest(*stored, drives, false);
    } else if (positional.size() == 2) {
        // Leading blanks are dropped before the test for empty text, so a TEXT of blanks alone
        // ends with status 2. Blanks at the end stay part of the text.
        request.searchString = WithoutLeadingBlanks(positional[0]);
        if (request.searchString.isEmpty()) {
            write(err, QStringLiteral("kalvora-search: TEXT is empty\n"));
            return BadArguments;
        }
        setLog(request, positional[1], drives);
        request.ignoreCase = parser.isSet(o.ignoreCase);
        request.ascending = !parser.isSet(o.descending);
        // The chain stops at the first bad number, so one message is written even when several
        // options are wrong.
        if (!readField(parser, o.column, request.restrictColumn, err) ||
            !readField(parser, o.sort, request.sortField, err) ||
            !readField(parser, o.plot, request.plotField, err))
            return BadArguments;
    } else {
        write(err, QStringLiteral("kalvora-search: give a stored search NAME, or TEXT and LOGFILE\nTry "
                                  "kalvora-search --help.\n"));
        return BadArguments;
    }

    const SearchOutcome outcome = SearchEngine(tempFiles).run(request);
    // The failure has to be looked at before the results, which can be partly filled on a refusal:
    // the match count is set while the listing is still empty.
    if (outcome.failure) {
        write(err, platform::displayText(outcome.failure->text) + QLatin1Char('\n'));
        return Refused;
    }
    if (parser.isSet(o.stats))
        return finishOutput(out, err, printStatistics(outcome.results, out));
    // The bytes of the listing file: each line as the log holds it, with CR LF.
    bool written = true;
    // Testing written first stops all output after the first failed write, so no later line can
    // follow a gap.
    for (const std::string& line : outcome.results.listing)
        written = written && writeBytes(out, line.data(), qint64(line.size())) && writeBytes(out, "\r\n", 2);
    return finishOutput(out, err, written);
}

} // namespace search
