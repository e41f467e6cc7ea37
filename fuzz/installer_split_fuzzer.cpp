// SPDX-License-Identifier: GPL-3.0-or-later
// Argument lists from arbitrary text: the first byte chooses the field count (0-15), the rest
// is the value. Properties: exactly count fields; none longer than 400 characters, none holding
// "," or ")"; a value without "(" gives empty fields; every field is a piece of the value.
#include "installer_fuzz_check.h"

#include "installer/script/ScriptValues.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int count = data[0] & 0x0F;
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const installer::SplitResult result = installer::splitArgumentList(count, value);
    INSTALLER_CHECK(result.fields.size() == count);
    const bool hasList = value.contains(QLatin1Char('('));
    qsizetype total = 0;
    for (const QString& field : result.fields) {
        INSTALLER_CHECK(field.size() <= 400);
        INSTALLER_CHECK(!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char(')')));
        INSTALLER_CHECK(hasList || field.isEmpty());
        INSTALLER_CHECK(field.isEmpty() || value.contains(field));
        total += field.size();
    }
    INSTALLER_CHECK(total <= value.size());
    // Only an over-long field fails, and then the field that failed is full.
    if (!result.ok) {
        bool full = false;
        for (const QString& field : result.fields)
            full = full || field.size() == 400;
        INSTALLER_CHECK(full);
    }
    return 0;
}
