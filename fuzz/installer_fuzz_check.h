// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The property check of the installer's fuzz targets: a failed property aborts, which
// libFuzzer reports with the input that caused it.

#include <cstdio>
#include <cstdlib>

inline void installerCheckAt(bool condition, const char* text, const char* file, int line) {
    if (!condition) {
        std::fprintf(stderr, "%s:%d: failed: %s\n", file, line, text);
        std::abort();
    }
}
#define INSTALLER_CHECK(condition) installerCheckAt((condition), #condition, __FILE__, __LINE__)
