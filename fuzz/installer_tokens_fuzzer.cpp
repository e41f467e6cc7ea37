// SPDX-License-Identifier: GPL-3.0-or-later
// Expansion tokens from arbitrary text, with directories taken from the input too. Properties:
// a result holds at most 400 characters; text without "[" comes back unchanged; the result is
// valid UTF-16 when the input is; expanding is deterministic.
#include "installer_fuzz_check.h"

#include "installer/script/ScriptValues.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // "value\x01destination\x01source\x01options" lets the fuzzer choose the substitutions.
    const QStringList parts = input.split(QChar(1));
    installer::TokenValues tokens{QStringLiteral("C:\\WINDOWS"), QStringLiteral("C:\\WINDOWS\\SYSTEM"),
                                  parts.value(2, QStringLiteral("A:\\")),
                                  parts.value(1, QStringLiteral("C:\\PROG")),
                                  parts.value(3, QStringLiteral("0101"))};
    const QString& value = parts[0];
    const std::optional<QString> expanded = installer::expandTokenText(value, tokens);
    if (expanded) {
        INSTALLER_CHECK(expanded->size() <= 400);
        INSTALLER_CHECK(expanded->isValidUtf16());
        INSTALLER_CHECK(expanded == installer::expandTokenText(value, tokens));
    }
    if (!value.contains(QLatin1Char('[')))
        INSTALLER_CHECK(value.size() > 400 ? !expanded : expanded == value);
    return 0;
}
