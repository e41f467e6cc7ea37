// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchMessages.h"

#include "pace/TimeText.h"
#include "search/SearchEngine.h"

namespace search {
namespace {

// Builds the messages with which a search is refused or stopped. Each function hands its lines to
// warning(), which joins them with LineBreak and adds the common title, icon and OK button.
// Nothing is shown here: SearchEngine puts the message into its outcome, and the caller shows or
// prints it.
const QString LineBreak = QStringLiteral("\n\r");

platform::Message warning(const QStringList& lines) {
    return {SearchLogTitle, lines.join(LineBreak), platform::MessageIcon::Exclamation,
            platform::MessageButtons::Ok};
}

// The count passes through a double, which holds whole numbers exactly up to 2 to the power of 53.
QString numberText(std::int64_t value) {
    return QString::fromStdString(pace::NumberText(double(value)));
}

} // namespace

platform::Message InvalidFileMessage(const QString& logPath) {
    return warning({QStringLiteral("INVALID FILE"), QStringLiteral("The file you specified in your search:"),
                    QLatin1Char('\t') + logPath, QStringLiteral("is not a valid file name.")});
}

// searchString goes into the text as given, so the caller makes it printable first.
platform::Message NoMatchMessage(const QString& logPath, const QString& searchString) {
    return warning({QStringLiteral("SEARCH ERROR"), QStringLiteral("In the Log file:"),
                    QLatin1Char('\t') + logPath, QStringLiteral("no mathches were found to:"),
                    QLatin1Char('\t') + searchString,
                    QStringLiteral("(at least not in the specified search column)")});
}

// matchCount is the full number found, not the number kept: 730 matches are reported as 730.
platform::Message TooManyMatchesMessage(std::int64_t matchCount) {
    return warning({QStringLiteral("SEARCH ERROR"),
                    QStringLiteral("Sorry, In the requested search ") + numberText(matchCount) +
                        QStringLiteral(" matches were found. The Maximum number of matches supported ") +
                        QStringLiteral("in this version of Kalvora is ") + numberText(MaxMatches)});
}

// path is the name the user knows for a log, but the host path for a temporary file.
platform::Message ReadFailureMessage(const QString& path, const QString& reason) {
    return warning({QStringLiteral("The file could not be read:"), QLatin1Char('\t') + path, reason,
                    QStringLiteral("The search was stopped.")});
}

platform::Message WriteFailureMessage(const QString& path, const QString& reason) {
    return warning({QStringLiteral("The file could not be written:"), QLatin1Char('\t') + path, reason,
                    QStringLiteral("The search was stopped.")});
}

platform::Message TempFileFailure(const QString& folder) {
    return warning({QStringLiteral("No temporary file could be created in the folder:"),
                    QLatin1Char('\t') + folder, QStringLiteral("The search was stopped.")});
}

// The last sentence holds because the engine makes this check before it opens the listing for
// writing.
platform::Message ListingIsLogMessage(const QString& logPath) {
    return warning({QStringLiteral("The listing \"search.txt\" would replace the log itself:"),
                    QLatin1Char('\t') + logPath,
                    QStringLiteral("Untick \"Text File Listing\" or rename the log. Nothing was changed.")});
}

} // namespace search
