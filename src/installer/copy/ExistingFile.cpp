// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/ExistingFile.h"

#include "installer/copy/CopyEntry.h"
#include "installer/copy/SystemErrorText.h"
#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "platform/InUseProbe.h"
#include "platform/VersionResource.h"

namespace installer {

namespace {

// Settles the fate of an existing destination file in stages, each of which can end the matter.
// DecideExistingFile first waits for the file to be free, then opens it just long enough to take
// its stamp, and last goes by the overwrite mode. Questions show both files' version data when
// both have it, otherwise their dates. The unattended flag is kept from construction and changes
// the in-use answer and the default button, not the order of the stages.
constexpr int LongestInfo = 350;
constexpr int LanguageNameLength = 29; // a buffer of 30 characters

QString number(unsigned value) {
    return QString::number(value);
}

std::uint64_t version(const VersionInfo& info) {
    return std::uint64_t(info.versionHigh) << 32 | info.versionLow;
}

} // namespace

std::optional<VersionInfo> ReadVersionInfo(platform::VersionService& versions, const QString& hostPath) {
    const std::optional<platform::VersionResource> resource = versions.read(hostPath);
    if (!resource || !resource->companyName || !resource->fileDescription)
        return std::nullopt;
    // The two lengths are added without separators or terminators: 349 characters together pass,
    // 350 do not.
    if (resource->companyName->size() + resource->fileDescription->size() >= LongestInfo)
        return std::nullopt;
    VersionInfo info;
    info.versionHigh = resource->fileVersionHigh;
    info.versionLow = resource->fileVersionLow;
    info.language = resource->language;
    info.codePage = resource->codePage;
    // Each 32-bit half carries two 16-bit numbers, the more significant one on top: 0x0003000A is
    // shown as 3 and 10.
    info.infoText = formatMessage(626, {*resource->companyName, *resource->fileDescription,
                                        number(info.versionHigh >> 16), number(info.versionHigh & 0xFFFF),
                                        number(info.versionLow >> 16), number(info.versionLow & 0xFFFF),
                                        platform::languageName(info.language).left(LanguageNameLength),
                                        codePageName(info.codePage)});
    return info;
}

// Compares from the year down to the minute, and the first difference decides: a source of 31
// December 1994 is older than a destination of 1 January 1995, whatever the month says. Stamps
// equal in all five parts count as not older, so seconds do not matter.
bool SourceNotOlder(platform::DosStamp destination, platform::DosStamp source) {
    const unsigned d[] = {destination.year(), destination.month(), destination.day(), destination.hour(),
                          destination.minute()};
    const unsigned s[] = {source.year(), source.month(), source.day(), source.hour(), source.minute()};
    for (int i = 0; i < 5; ++i) {
        if (d[i] != s[i])
            return d[i] < s[i];
    }
    return true;
}

// Searches the table in order; 1252 gives text 508, and a page that is not listed gets the
// catch-all text 513.
QString codePageName(std::uint16_t codePage) {
    static const std::pair<std::uint16_t, int> names[] = {
        {0, 501},    {932, 502},  {949, 503},  {950, 504},  {1200, 505}, {1250, 506},
        {1251, 507}, {1252, 508}, {1253, 509}, {1254, 510}, {1255, 511}, {1256, 512},
    };
    for (const auto& [page, id] : names) {
        if (page == codePage)
            return tableText(id);
    }
    return tableText(513);
}

ExistingFileCheck::ExistingFileCheck(InstallerUi& ui, platform::FileService& files,
                                     platform::VersionService& versions, platform::InUseProbe& inUse,
                                     bool unattended)
    : m_ui(ui), m_files(files), m_versions(versions), m_inUse(inUse), m_unattended(unattended) {}

// Returns nothing once the file is free, which lets the caller go on. The probe is asked again on
// every pass, so Retry with the program still running brings the same question back.
std::optional<ExistingDecision> ExistingFileCheck::checkInUse(const ExistingFileRequest& request) {
    while (m_inUse.inUse(request.destinationHostPath)) {
        // Unattended nobody can close the program: the file is skipped, never retried forever.
        if (m_unattended)
            return ExistingDecision{ExistingOutcome::Ignore, QStringLiteral("skipped in use")};
        const int answer = m_ui.showMessageDialog(
            formatMessage(631, {request.destinationPath}), tableText(611),
            MessageStyle::AbortRetryIgnore | MessageStyle::SecondDefault, 1400, DialogOwner::StatusDialog);
        if (answer == ResultIgnore)
            return ExistingDecision{ExistingOutcome::Ignore, QStringLiteral("skipped in use")};
        // Any answer besides Ignore and Retry ends the installation, not just Abort.
        if (answer != ResultRetry)
            return ExistingDecision{ExistingOutcome::Stop, QStringLiteral("stopped: in use")};
    }
    return std::nullopt;
}

QString ExistingFileCheck::dateQuestion(const ExistingFileRequest& request,
                                        platform::DosStamp destination) const {
    const platform::DosStamp& source = request.sourceStamp;
    return formatMessage(630, {request.destinationPath, number(destination.day()),
                               number(destination.month()), number(destination.year()), request.description,
                               number(source.day()), number(source.month()), number(source.year())});
}

// Yes copies, No keeps the file, and any other answer stops the installation. The flag does two
// jobs: unattended it picks the default button, and after a No it picks the note, "kept newer"
// only when the source was judged older or lower in version.
ExistingDecision ExistingFileCheck::ask(const QString& question, bool sourceIsNotOlder) {
    // Unattended, the careful answer is the default button: Yes for a source that is not
    // older, else No.
    const unsigned style =
        MessageStyle::YesNoCancel | (m_unattended && !sourceIsNotOlder ? MessageStyle::SecondDefault : 0);
    const int answer = m_ui.showMessageDialog(question, tableText(602), style, 1100, DialogOwner::StatusDialog);
    if (answer == ResultYes)
        return {ExistingOutcome::Copy, {}};
    if (answer == ResultNo)
        return {ExistingOutcome::Skip,
                sourceIsNotOlder ? QStringLiteral("kept") : QStringLiteral("kept newer")};
    return {ExistingOutcome::Stop, QStringLiteral("stopped")};
}

ExistingDecision ExistingFileCheck::DecideExistingFile(const ExistingFileRequest& request) {
    // The probe goes first, so a file in use is settled before it is opened or its versions are
    // read.
    if (const std::optional<ExistingDecision> inUse = checkInUse(request))
        return *inUse;
    platform::OpenResult existing = m_files.open(request.destinationHostPath, platform::OpenMode::Read);
    if (!existing.file) {
        m_ui.showErrorBox(formatMessage(424, {request.destinationPath, systemErrorText(existing.error)}),
                          DialogOwner::StatusDialog);
        return {ExistingOutcome::Stop, QStringLiteral("stopped")};
    }
    const std::optional<platform::DosStamp> stamp = existing.file->stamp();
    // Closes the file before the version reads and the questions, so that it is not held open
    // while a dialog waits.
    existing.file.reset();
    // The date is needed for the comparison below, so a missing stamp stops the installation
    // whatever the mode is.
    if (!stamp) {
        m_ui.showErrorBox(tableText(426), DialogOwner::StatusDialog);
        return {ExistingOutcome::Stop, QStringLiteral("stopped")};
    }
    const bool notOlder = SourceNotOlder(*stamp, request.sourceStamp);
    switch (request.overwriteMode) {
    case OverwriteAsk:
    case OverwriteByVersion: {
        const std::optional<VersionInfo> source = ReadVersionInfo(m_versions, request.sourceHostPath);
        // The destination is read only when the source has version data, since the version
        // question needs both.
        const std::optional<VersionInfo> destination =
            source ? ReadVersionInfo(m_versions, request.destinationHostPath) : std::nullopt;
        // With either side lacking version data, mode 3 falls back to asking by date and does not
        // decide alone.
        if (!source || !destination)
            return ask(dateQuestion(request, *stamp), notOlder);
        const bool versionNotLower = version(*source) >= version(*destination);
        const bool sameTranslation =
            source->language == destination->language && source->codePage == destination->codePage;
        // Mode 0 asks even when the versions would settle it. Mode 3 asks only when language or
        // code page differ, because a higher version in another language is not plainly a
        // replacement.
        if (request.overwriteMode == OverwriteAsk || !sameTranslation)
            return ask(formatMessage(629, {request.destinationPath, source->infoText, destination->infoText}),
                       versionNotLower);
        // Equal versions count as not lower, so mode 3 installs the same version again.
        if (versionNotLower)
            return {ExistingOutcome::Copy, {}};
        return {ExistingOutcome::Skip, QStringLiteral("kept newer")};
    }
    case OverwriteNever:
        return {ExistingOutcome::Skip, QStringLiteral("kept existing")};
    case OverwriteByDate:
        if (notOlder)
            return {ExistingOutcome::Copy, {}};
        return {ExistingOutcome::Skip, QStringLiteral("kept newer")};
    // Modes 1 and 5 end up here along with unknown values; for mode 5 the Copy outcome stands for
    // an append.
    default:
        return {ExistingOutcome::Copy, {}};
    }
}

} // namespace installer
