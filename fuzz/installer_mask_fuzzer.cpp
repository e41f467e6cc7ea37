// SPDX-License-Identifier: GPL-3.0-or-later
// Option masks against option strings, both from the input ("value\x01options"). Properties:
// an empty option string, a value without "{" and "{}" always pass; an option string of "0"s
// never lets a mask through; turning one more option on never deselects an entry.
#include "installer_fuzz_check.h"

#include "installer/script/ScriptValues.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(QChar(1));
    const QString value = split < 0 ? input : input.left(split);
    const QString options = split < 0 ? QString() : input.mid(split + 1);

    const bool passes = installer::optionMaskSelects(value, options);
    const qsizetype brace = value.indexOf(QLatin1Char('{'));
    if (options.isEmpty() || brace < 0 || value.mid(brace + 1).startsWith(QLatin1Char('}')))
        INSTALLER_CHECK(passes);
    else
        INSTALLER_CHECK(!installer::optionMaskSelects(value, QString(options.size(), QLatin1Char('0'))));
    for (qsizetype i = 0; i < options.size() && i < 64; ++i) {
        QString more = options;
        more[i] = QLatin1Char('1');
        INSTALLER_CHECK(!passes || installer::optionMaskSelects(value, more));
    }
    return 0;
}
