// SPDX-License-Identifier: GPL-3.0-or-later
// kalvora-search: the run-log search on the command line, for scripts.
#include "platform/CommandLine.h"
#include "platform/DriveMap.h"
#include "platform/TempFileService.h"
#include "search/SearchCommand.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Wraps standard output and error in QFile devices and hands them, with the arguments, the drive
// map and the settings file's host path, to search::RunSearchCommand, whose result becomes the
// exit code.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvora-search"));
    const platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    platform::HostTempFileService tempFiles;
    QFile out;
    QFile err;
    // Opened on an existing FILE*, so closing the QFile only flushes and leaves stdout open.
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    return search::RunSearchCommand(platform::ArgumentList(argc, argv), drives, tempFiles,
                                    drives.toHostPath(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI")), out, err);
}
