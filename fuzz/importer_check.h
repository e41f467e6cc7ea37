// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The property shared by the activity readers' fuzz targets: a reading is either usable runs
// or a reason, never both and never neither.

#include "importer/Activity.h"

#include <cstdio>
#include <cstdlib>

inline void importerCheckAt(bool condition, const char* text, int line) {
    if (!condition) {
        std::fprintf(stderr, "importer fuzz check, line %d: failed: %s\n", line, text);
        std::abort();
    }
}
#define IMPORTER_CHECK(condition) importerCheckAt((condition), #condition, __LINE__)

inline void checkReading(const importer::ReadResult& read) {
    IMPORTER_CHECK(read.ok() != read.activities.isEmpty());
    for (const importer::Activity& activity : read.activities)
        IMPORTER_CHECK(importer::IsUsable(activity));
}
