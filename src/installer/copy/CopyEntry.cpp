// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/CopyEntry.h"

namespace installer {

// Turns the text fields of a copy list entry into typed values, and gives the callers the small
// readings they need of them later. fromFields takes the fields by position and passes the size
// and the overwrite mode through leadingNumber, while the other five stay text. The attribute
// letters also stay as written until requestedAttributes makes bits of them.
long leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    long value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Stopping above 214748363 keeps the result at 2147483639 or less, so the multiplication
        // and addition below cannot overflow a 32-bit long.
        if (value > (0x7FFFFFFFL - 9) / 10)
            break; // a long of the old system held 32 bits
        value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

unsigned requestedAttributes(const QString& letters) {
    unsigned attributes = 0;
    for (const QChar c : letters.left(3)) {
        switch (c.toUpper().unicode()) {
        case 'H':
            attributes |= platform::DosAttribute::Hidden;
            break;
        case 'R':
            attributes |= platform::DosAttribute::ReadOnly;
            break;
        case 'S':
            attributes |= platform::DosAttribute::System;
            break;
        default:
            break;
        }
    }
    return attributes;
}

QString fileNamePart(const QString& path) {
    // Without a backslash lastIndexOf gives -1, so mid starts at 0 and returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

CopyEntry CopyEntry::fromFields(const CopyListEntry& listed) {
    CopyEntry entry;
    entry.size = std::uint32_t(leadingNumber(listed.field(0)));
    entry.source = listed.field(1).toString();
    entry.destinationDirectory = listed.field(2).toString();
    entry.description = listed.field(3).toString();
    entry.overwriteMode = int(leadingNumber(listed.field(4)));
    entry.diskLabel = listed.field(5).toString();
    entry.attributes = listed.field(6).toString();
    return entry;
}

} // namespace installer
