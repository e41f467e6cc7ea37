// SPDX-License-Identifier: GPL-3.0-or-later
// One activity file read as Import Run reads it, for the memory benchmark
// (scripts/memory-bench.sh); prints the run's time and distance.
//
//   gpx_import <activity file>

#include "importer/ActivityFile.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gpx_import <activity file>\n");
        return 2;
    }
    const importer::ReadResult read = importer::ReadActivityFile(QString::fromLocal8Bit(argv[1]));
    if (!read.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(read.error));
        return 1;
    }
    std::printf("%.1f s %.3f km\n", read.activities.front().seconds, read.activities.front().kilometres);
    return 0;
}
