// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/StatisticsReport.h"

#include "pace/PaceModel.h"
#include "pace/TimeText.h"
#include "platform/AtomicSave.h"

#include <QFileInfo>
#include <QLocale>

namespace search {
namespace {

// Builds the text of the statistics report and writes it to a file, and supplies the save dialog
// request and the failure messages that go with it. StatisticsReportLines turns the contents into
// lines: a heading block for the run, then the two prediction grids through appendTable.
// WriteStatisticsReportFile joins those lines into one byte block and hands it to the atomic save.
// Failures come back as a reason text, which the message builders can wrap for display.
constexpr int FieldWidth = 15;

// Pads to three columns of 15, 45 characters in all, the first flush left and the others flush
// right. A longer text is not cut; it pushes the rest of its line to the right.
QString tableLine(const QString& first, const QString& second, const QString& third) {
    return first.leftJustified(FieldWidth) + second.rightJustified(FieldWidth) +
           third.rightJustified(FieldWidth);
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

void appendTable(QStringList& lines, const char* firstHead, const QList<ReportRow>& rows) {
    const QString rule(80, QLatin1Char('='));
    lines << QString() << rule << QString();
    lines << tableLine(QString::fromLatin1(firstHead), QStringLiteral("Const Pace"),
                       QStringLiteral("Real Pace"));
    lines << QString(60, QLatin1Char('-'));
    for (const ReportRow& row : rows)
        lines << tableLine(row[0], row[1], row[2]);
}

} // namespace

QString LongDateText(const QDate& date) {
    return QLocale::system().toString(date, QLocale::LongFormat);
}

QStringList StatisticsReportLines(const ReportContents& c) {
    const QString rule(80, QLatin1Char('='));
    const QString tab = QStringLiteral("\t");
    // The run's distance is held in kilometres; the mile figure is derived once and serves both
    // the distance and the pace line.
    const double miles = c.D0 / pace::KmPerMile;
    QStringList lines;
    lines << QString(23, QLatin1Char(' ')) + QStringLiteral("KALVORA") << QString() << rule << QString();
    lines << QStringLiteral("Time: ") + tab + text(pace::FormatTime(c.T0));
    lines << QStringLiteral("Dist: ") + tab + text(pace::FormatDistance(c.D0, true)) + tab +
                 text(pace::FormatDistance(miles, false));
    // The last argument asks for the time over one unit, so the same call yields the pace per
    // kilometre or per mile depending on the unit of the distance passed.
    lines << QStringLiteral("Pace: ") + tab + text(pace::ConstantPaceTimeText(c.T0, c.D0, 1)) +
                 QStringLiteral(" /km") + tab + text(pace::ConstantPaceTimeText(c.T0, miles, 1)) +
                 QStringLiteral(" /mi");
    lines << QStringLiteral("Date: ") + tab + c.dateText;
    appendTable(lines, "Distance", c.distanceRows);
    appendTable(lines, "Time", c.timeRows);
    lines << QString() << rule << QString();
    return lines;
}

std::optional<QString> WriteStatisticsReportFile(const QString& hostPath, const ReportContents& contents) {
    // Read-only is the file's DOS attribute: no write permission bit at all. It holds for every
    // user, so a file kept that way is never replaced behind its owner's back.
    const QFileInfo existing(hostPath);
    constexpr QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A path that does not exist yet passes, as isFile() is false for it. The test comes before
    // any bytes are built, so a refusal leaves the file untouched.
    if (existing.isFile() && !(existing.permissions() & writable))
        return QStringLiteral("The file is read-only");
    QByteArray bytes;
    for (const QString& line : StatisticsReportLines(contents))
        bytes += line.toUtf8() + "\r\n";
    return platform::saveAtomically(hostPath, bytes);
}

// The topic of "Send Statistics to File", which the dialog is asked from.
constexpr int StatisticsReportHelpContext = 220;

platform::SaveFileRequest StatisticsReportRequest(const QString& directory, const QString& fileName) {
    // The filter alternates a label and its pattern, separated by bars, so entries must be added
    // in pairs.
    return {QStringLiteral("Write the Statistics of this Run to a File"),
            QStringLiteral("Text Files  (*.txt)|*.txt|Log Files   (*.log)|*.log|Data Files  (*.dat)|*.dat|"
                           "All Files   (*.*)|*.*"),
            directory, fileName, StatisticsReportHelpContext};
}

platform::Message ReportFailureMessage(const QString& path, const QString& reason) {
    // Both texts go into a single arg() call, which substitutes them in one pass. With chained
    // calls a path such as "run%2.txt" would have its own "%2" replaced by the reason.
    return {StatisticsReportTitle,
            QStringLiteral("The statistics file could not be written:\n\r\t%1\n\r%2").arg(path, reason),
            platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

platform::Message ReportFolderMessage(const QString& folder, const QString& reason) {
    return {StatisticsReportTitle,
            QStringLiteral("The statistics folder is gone and cannot be made again:\n\r\t%1\n\r%2")
                .arg(folder, reason),
            platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

} // namespace search
