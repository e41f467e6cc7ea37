// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchEngine.h"

#include "logformat/FieldSplitter.h"
#include "logformat/FieldValue.h"
#include "logformat/LineScanner.h"
#include "pace/TimeText.h"
#include "platform/HostBytes.h"
#include "search/LineMatcher.h"
#include "search/SearchDefinitions.h"
#include "search/SearchMessages.h"
#include "settings/ValueList.h"

#include <QDir>
#include <QFile>

namespace search {
namespace {

// A temporary file, deleted through its service when it goes out of scope.
class ScopedFile {
public:
    // Takes over a file that already exists under path. The service is kept by reference and must
    // outlive this object.
    ScopedFile(platform::TempFileService& service, QString path)
        : m_service(service), m_path(std::move(path)) {}
    ~ScopedFile() { m_service.removeTemporaryFile(m_path); }
    // A copy would delete the same path a second time.
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    const QString& path() const { return m_path; }

private:
    platform::TempFileService& m_service;
    QString m_path;
};

// Lines written with CR LF; the first failure is kept and reported by finish().
class LineWriter {
public:
    // A failed open is only remembered; write() then does nothing, so callers need to check
    // finish() alone. An existing file is emptied here.
    explicit LineWriter(const QString& hostPath) : m_file(hostPath) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            m_failure = m_file.errorString();
    }
    void write(std::string_view line) {
        if (m_failure)
            return;
        if (m_file.write(line.data(), qint64(line.size())) != qint64(line.size()) ||
            m_file.write("\r\n", 2) != 2)
            m_failure = m_file.errorString();
    }
    std::optional<QString> finish() {
        // QFile buffers what is written, so a full disk may show only at the flush. It comes
        // before close(), which returns no result.
        if (!m_failure && (!m_file.flush() || m_file.error() != QFileDevice::NoError))
            m_failure = m_file.errorString();
        m_file.close();
        return m_failure;
    }

private:
    QFile m_file;
    std::optional<QString> m_failure;
};

std::optional<QString> newTempFile(platform::TempFileService& tempFiles) {
    return tempFiles.createTemporaryFile(QStringLiteral("KLV"));
}

std::vector<std::string> orderedLines(std::vector<std::string> lines, const SearchRequest& request) {
    // Field 0 keeps the log's order and skips reading any values.
    if (request.sortField == 0)
        return lines;
    const int n = int(lines.size());
    // Values and index are counted from 1, so element 0 is unused and line i - 1 belongs to value
    // i.
    std::vector<double> sortValues(std::size_t(n) + 1, 0.0);
    logformat::FieldSplitter splitter;
    for (int i = 1; i <= n; ++i) {
        splitter.setLine(lines[std::size_t(i - 1)]);
        bool isTime = false;
        sortValues[std::size_t(i)] = logformat::ReadFieldValue(splitter.field(request.sortField), isTime);
    }
    std::vector<int> index;
    settings::SortByValue(n, sortValues, index);
    std::vector<std::string> ordered;
    ordered.reserve(std::size_t(n));
    for (int i = 1; i <= n; ++i) {
        // Descending reads the same index from its end: with n = 3 the positions are 3, 2, 1.
        // Lines of equal value therefore also come out in the reverse of their ascending order.
        const int k = request.ascending ? index[std::size_t(i)] : index[std::size_t(n - i + 1)];
        // The line is moved out, which relies on index naming each position once.
        ordered.push_back(std::move(lines[std::size_t(k - 1)]));
    }
    return ordered;
}

} // namespace

bool SearchResults::timeMode() const {
    // The first test avoids dividing by zero. Exactly half is not enough: 2 times among 4 values
    // give false, 3 give true.
    return matchCount > 0 && float(timeCount) / float(matchCount) > 0.5f;
}

// Turns the stored list positions into log fields: sort item 1 and plot item 0 both become field
// 2, the run time.
SearchRequest StoredSearchRequest(const settings::SearchDefinition& definition,
                                  const platform::DriveMap& drives, bool textListing) {
    SearchRequest request;
    request.logDisplayPath = definition.logDirectory + QLatin1Char('\\') + definition.logFile;
    request.logHostPath = drives.toHostPath(request.logDisplayPath);
    request.searchString = definition.searchString;
    // The stored flags mean yes only as -1; any other number, 1 included, reads as no.
    request.ignoreCase = definition.caseFlag == -1;
    request.restrictColumn = RestrictField(definition.restrictColumn);
    request.sortField = SortField(definition.sortColumn);
    request.ascending = definition.ascendingFlag == -1;
    request.plotField = PlotField(definition.plotColumn);
    if (textListing) {
        request.listingDisplayPath = definition.logDirectory + QStringLiteral("\\search.txt");
        request.listingHostPath = drives.toHostPath(request.listingDisplayPath);
    }
    return request;
}

// Works in three passes: matching lines into a temporary file, that file into an ordered listing,
// the listing into values. Each step that fails returns at once, and the ScopedFile objects clean
// up on every path.
SearchOutcome SearchEngine::run(const SearchRequest& request) const {
    SearchOutcome outcome;
    // Returns a copy of outcome, so whatever was filled in before the failure, such as the match
    // count, goes back with the message.
    auto fail = [&outcome](platform::Message message) {
        outcome.failure = std::move(message);
        return outcome;
    };

    // MatchLines: the matching lines, in log order, into a temporary file.
    const std::optional<QString> tempName = newTempFile(m_tempFiles);
    if (!tempName)
        return fail(TempFileFailure(QDir::tempPath()));
    // Owned before the first check that can refuse, so the early returns below delete it too.
    const ScopedFile temp(m_tempFiles, *tempName);
    if (!platform::IsHostRegularFile(request.logHostPath))
        return fail(InvalidFileMessage(request.logDisplayPath));
    // A log named search.txt would be overwritten by its own listing.
    if (platform::IsSameHostFile(request.listingHostPath, request.logHostPath))
        return fail(ListingIsLogMessage(request.logDisplayPath));

    // The text as the bytes it was given in: an argument typed in Latin-1 finds the words of a
    // log kept in Latin-1.
    const LineMatcher matcher(SearchPattern::parse(platform::HostBytes(request.searchString).toStdString()),
                              request.ignoreCase ? CaseRule::Insensitive : CaseRule::Sensitive,
                              request.restrictColumn);
    std::int64_t matches = 0;
    {
        // The inner block ends the writer's life before the file is read back, and before temp
        // deletes it on a failure.
        LineWriter tempWriter(temp.path());
        // Lines past the maximum are counted, not kept: the search is refused anyway.
        const std::optional<QString> readFailure =
            logformat::ScanLines(request.logHostPath, &matcher, [&](std::string_view line) {
                if (++matches <= MaxMatches)
                    tempWriter.write(line);
            });
        if (readFailure)
            return fail(ReadFailureMessage(request.logDisplayPath, *readFailure));
        if (const std::optional<QString> writeFailure = tempWriter.finish())
            return fail(WriteFailureMessage(temp.path(), *writeFailure));
    }
    // Set ahead of both refusals, so the count is in the results even when the listing is not.
    outcome.results.matchCount = matches;
    if (matches == 0)
        return fail(
            NoMatchMessage(request.logDisplayPath, platform::PrintableHostString(request.searchString)));
    if (matches > MaxMatches)
        return fail(TooManyMatchesMessage(matches));

    // BuildListing: the kept lines, read back and ordered by the sort field.
    std::vector<std::string> lines;
    // No matcher is given: the lines were chosen in the first pass and are all taken.
    if (const std::optional<QString> failure = logformat::ScanLines(
            temp.path(), nullptr, [&lines](std::string_view line) { lines.emplace_back(line); }))
        return fail(ReadFailureMessage(temp.path(), *failure));
    std::vector<std::string> listing = orderedLines(std::move(lines), request);

    // Declared outside the branch so that the file lasts until run() returns, and before
    // listingWriter, which is therefore destroyed first.
    std::optional<ScopedFile> temporaryListing;
    QString listingPath = request.listingHostPath;
    QString listingName = request.listingDisplayPath;
    if (listingPath.isEmpty()) {
        const std::optional<QString> name = newTempFile(m_tempFiles);
        if (!name)
            return fail(TempFileFailure(QDir::tempPath()));
        temporaryListing.emplace(m_tempFiles, *name);
        listingPath = listingName = *name;
    }
    // This empties an existing search.txt. It is reached only with 1 to 500 matches, so a refused
    // search leaves the earlier listing alone.
    LineWriter listingWriter(listingPath);
    for (const std::string& line : listing)
        listingWriter.write(line);
    if (const std::optional<QString> failure = listingWriter.finish())
        return fail(WriteFailureMessage(listingName, *failure));

    // ExtractYValues: the plot field of every listed line, in listing order.
    logformat::FieldSplitter splitter;
    // One value is added for each line, so yValues[i] belongs to listing[i]. The listing may be
    // moved into the results only after this loop.
    for (const std::string& line : listing) {
        splitter.setLine(line);
        bool isTime = false;
        outcome.results.yValues.push_back(
            logformat::ReadFieldValue(splitter.field(request.plotField), isTime));
        outcome.results.timeCount += isTime ? 1 : 0;
    }
    outcome.results.listing = std::move(listing);
    // A temporary listing is about to be deleted, so its path is not handed out.
    if (!request.listingHostPath.isEmpty())
        outcome.results.listingHostPath = request.listingHostPath;
    return outcome;
}

} // namespace search
