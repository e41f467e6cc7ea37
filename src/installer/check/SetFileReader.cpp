// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/SetFileReader.h"

#include "platform/LzService.h"

namespace installer::check {

// Reads a file through the LZ reader in blocks of at most 65536 bytes and hands each to a
// callback, returning an empty text when the end is reached. readExpanded gathers the blocks and
// drops them all if the reading fails. A direct caller of readThrough may already have received
// blocks when a later one fails, so it must heed the result before using them.
QString readThrough(platform::LzService& lz, const QString& hostPath,
                    const std::function<void(const char*, int)>& block) {
    // Prefers the reader's own account of the damage; the general wording is used only when there
    // is none.
    const auto damaged = [](const platform::LzDamageReport& damage, const QString& otherwise) {
        const QString text = platform::lzDamageText(damage);
        return text.isEmpty() ? otherwise : QStringLiteral("is damaged: ") + text;
    };
    platform::LzOpenResult opened = lz.openReader(hostPath);
    if (!opened.reader)
        return damaged(opened.damage, QStringLiteral("cannot be opened"));
    char buffer[65536];
    for (bool first = true;; first = false) {
        const int got = opened.reader->read(buffer, int(sizeof buffer));
        if (got < 0)
            return damaged(opened.reader->damage(), QStringLiteral("cannot be read to its end"));
        // Only the first block can hold the signature. The test stands before the callback, so
        // nothing of such a file is handed on.
        if (first && !opened.reader->isCompressed() &&
            platform::hasDamagedSzddSignature(QByteArray(buffer, got)))
            return QStringLiteral("is damaged: it begins as a compressed file does, but its signature is not "
                                  "whole, so it would be installed as it stands");
        if (got == 0)
            return {};
        block(buffer, got);
    }
}

ReadBytes readExpanded(platform::LzService& lz, const QString& hostPath) {
    ReadBytes result;
    result.problem =
        readThrough(lz, hostPath, [&result](const char* data, int size) { result.bytes.append(data, size); });
    if (!result.problem.isEmpty())
        result.bytes.clear();
    return result;
}

} // namespace installer::check
