// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One numbered entry of [FileCopy], split into its seven fields.

#include "installer/script/CopyList.h"
#include "platform/FileService.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace installer {

// Overwrite modes; any other value overwrites without asking.
enum OverwriteMode : int {
    OverwriteAsk = 0,
    OverwriteAlways = 1,
    OverwriteNever = 2,
    OverwriteByVersion = 3,
    OverwriteByDate = 4,
    OverwriteAppend = 5,
};

struct CopyEntry {
    std::uint32_t size = 0;
    QString source;               // DOS path; the insert-disk prompt may change its folder
    QString destinationDirectory; // DOS path
    QString description;
    int overwriteMode = OverwriteAsk;
    QString diskLabel;
    QString attributes;

    // The seven fields of the entry, in order.
    static CopyEntry fromFields(const CopyListEntry& listed);
};

// A plain decimal-to-long conversion: leading digits (after blanks and a sign), 0 if none.
long leadingNumber(QStringView text);
// The DOS attribute bits the first three characters ask for (H, R, S in either case).
unsigned requestedAttributes(const QString& letters);
// Everything after the last "\" (the whole path when it has none).
QString fileNamePart(const QString& path);

} // namespace installer
