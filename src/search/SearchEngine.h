// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one search over its log: the matching lines go to a temporary file (prefix "KLV"), are
// ordered by the sort column into the listing, and the plot column of every listed line is
// read as a value. No widgets and no messages shown: a refusal or a failure comes back as the
// message to show, and every temporary file is gone when run() returns.

#include "platform/DriveMap.h"
#include "platform/TempFileService.h"
#include "platform/UiServices.h"
#include "settings/SearchStore.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace search {

inline constexpr int MaxMatches = 500;
inline const QString SearchLogTitle = QStringLiteral("Search Running Log");

struct SearchRequest {
    QString logDisplayPath; // the log as the user knows it ("C:\KALVORA\RUNLOG.TXT")
    QString logHostPath;
    QString searchString;
    bool ignoreCase = false;
    int restrictColumn = 0; // field looked at, 0 = the whole line
    int sortField = 0;      // field the listing is ordered by, 0 = order in the log
    bool ascending = true;
    int plotField = 2; // field read as the values
    // Where the listing is written, with its name for messages; empty host path: a temporary
    // file that is removed at the end of the run.
    QString listingHostPath;
    QString listingDisplayPath;
};

struct SearchResults {
    std::int64_t matchCount = 0;
    std::vector<std::string> listing; // the listed lines in listing order, without line breaks
    std::vector<double> yValues;      // the plot field of each listed line
    std::int64_t timeCount = 0;       // how many of them were written as times
    QString listingHostPath;          // empty when the listing was temporary

    // The values are times when more than half of them were written as times.
    bool timeMode() const;
};

struct SearchOutcome {
    std::optional<platform::Message> failure; // a refusal or a file that could not be used
    SearchResults results;
};

class SearchEngine {
public:
    explicit SearchEngine(platform::TempFileService& tempFiles) : m_tempFiles(tempFiles) {}
    SearchOutcome run(const SearchRequest& request) const;

private:
    platform::TempFileService& m_tempFiles;
};

// The request for a stored search: its log through the drive map, its column items as fields,
// and the listing "search.txt" in the log's directory when it is wanted, else a temporary one.
SearchRequest StoredSearchRequest(const settings::SearchDefinition& definition,
                                  const platform::DriveMap& drives, bool textListing);

} // namespace search
