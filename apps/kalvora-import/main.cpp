// SPDX-License-Identifier: GPL-3.0-or-later
// kalvora-import: watches' files into the run log from a shell, for scripts and timers.
#include "importer/ImportCommand.h"
#include "platform/CommandLine.h"
#include "platform/DriveMap.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvora-import"));
    const platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    return importer::RunImportCommand(platform::ArgumentList(argc, argv), drives,
                                      drives.toHostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI")), out,
                                      err);
}
