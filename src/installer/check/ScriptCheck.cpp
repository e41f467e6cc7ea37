// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/ScriptCheck.h"

#include "installer/check/CheckedScript.h"
#include "installer/check/CopyListCheck.h"
#include "installer/check/MainWindowCheck.h"
#include "installer/check/NameCheck.h"
#include "installer/check/PictureCheck.h"
#include "installer/check/ReferencedFileCheck.h"
#include "installer/check/SetFileReader.h"
#include "installer/check/TextCheck.h"
#include "platform/DriveMap.h"

#include <QFileInfo>

#include <algorithm>

namespace installer::check {

std::vector<Finding> checkInstallationSet(const QString& sourceDirectory, const CheckServices& services) {
    const QString scriptName = sourceDirectory + QStringLiteral("install.inf");
    const QString scriptHost = services.drives.toHostPath(scriptName);
    if (!QFileInfo(scriptHost).isFile())
        return {{0, QStringLiteral("install.inf"), QStringLiteral("there is no %1").arg(scriptName)}};
    const ReadBytes read = readExpanded(services.lz, scriptHost);
    if (!read.problem.isEmpty())
        return {{0, QStringLiteral("install.inf"), QStringLiteral("%1 %2").arg(scriptName, read.problem)}};
    CheckedScript script(read.bytes, services.drives, sourceDirectory);
    checkNames(script);
    checkTexts(script);
    checkMainWindow(script);
    const QSet<QString> installed = checkCopyList(script, services);
    checkReferencedFiles(script, services.drives, installed);
    checkPictures(script, services, sourceDirectory);
    std::vector<Finding>& findings = script.findings();
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    // The reference points into the local script, so the findings are copied out before it goes.
    return findings;
}

QString reportLine(const Finding& finding, const QString& scriptPath, ReportFormat format) {
    const QString about =
        finding.where.isEmpty() ? finding.message : finding.where + QStringLiteral(": ") + finding.message;
    if (format == ReportFormat::Gcc)
        return QStringLiteral("%1:%2: error: %3").arg(scriptPath).arg(std::max(finding.line, 1)).arg(about);
    if (finding.line == 0)
        return QStringLiteral("%1: %2").arg(scriptPath, about);
    return QStringLiteral("%1, line %2, %3").arg(scriptPath).arg(finding.line).arg(about);
}

} // namespace installer::check
