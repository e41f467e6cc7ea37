// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/LogSources.h"

#include "search/SearchEngine.h"

namespace analysis {

// Gives the analysis windows their data and reports failures on the way, so a caller only tests
// the result and stops. The two log scans differ just in the reader they pass to readLog, which
// finds the path, runs the reader and words the message. Searches are run again at each request,
// from the definitions in the program state.
void LogSources::warn(const QString& title, const QString& text, QWidget* owner) const {
    m_context.ui.showMessage({title, text, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
                             owner);
}

bool LogSources::readLog(const QString& title, QWidget* owner,
                         const std::function<std::optional<QString>(const QString& hostPath)>& read) const {
    const QString dosPath = m_state.logSettings().fullPath();
    // The reader returns a reason on failure and nothing on success, so a filled optional is the
    // bad case. The host path is for reading, the DOS path for the message.
    if (const std::optional<QString> failure = read(m_context.drives.toHostPath(dosPath))) {
        warn(title, QStringLiteral("The log file %1 cannot be read:\n\r%2").arg(dosPath, *failure), owner);
        return false;
    }
    return true;
}

bool LogSources::scanLog(const QString& title, QWidget* owner, const logformat::LineHandler& onLine) const {
    // Capturing by reference is enough: readLog calls the reader before it returns.
    return readLog(title, owner, [&onLine](const QString& hostPath) {
        return logformat::ScanLines(hostPath, nullptr, onLine);
    });
}

bool LogSources::scanLogRuns(const QString& title, QWidget* owner, const RunHandler& onRun) const {
    return readLog(title, owner,
                   [&onRun](const QString& hostPath) { return ScanLoggedRuns(hostPath, onRun); });
}

std::optional<std::vector<std::string>> LogSources::searchListing(int index, QWidget* owner) const {
    const search::SearchEngine engine(m_context.tempFiles);
    // The index must be a valid position in the stored searches, the same order that searchNames
    // gives.
    const search::SearchOutcome outcome =
        engine.run(search::StoredSearchRequest(m_state.searches().at(index), m_context.drives, false));
    // The outcome carries a complete message of its own, so it is shown directly and not through
    // warn.
    if (outcome.failure) {
        m_context.ui.showMessage(*outcome.failure, owner);
        return std::nullopt;
    }
    // A search that finds nothing returns an empty listing, which is a success and not the same as
    // no value.
    return outcome.results.listing;
}

QStringList LogSources::searchNames() const {
    QStringList names;
    for (const settings::SearchDefinition& definition : m_state.searches())
        names << definition.name;
    return names;
}

QString RunCountText(const QString& source, std::size_t runs) {
    return QStringLiteral("%1: %2 run(s)").arg(source).arg(runs);
}

} // namespace analysis
