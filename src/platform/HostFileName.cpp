// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HostFileName.h"

#include <sys/stat.h>

namespace platform {
namespace {

// Added to a byte that is not UTF-8: 0xE4 becomes U+DCE4. ASCII bytes always decode, so only
// U+DC80 to U+DCFF arise.
constexpr char16_t KeptByteBase = 0xDC00;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at bytes[at], 0 when none starts there (a stray
// byte, an overlong form, a surrogate, a code point past U+10FFFF, a sequence cut short).
qsizetype sequenceAt(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A second byte below A0 after E0 would be overlong.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // Above 9F after ED lie the surrogates. Refusing them means valid input never yields a
        // kept code point: ED B3 A4, which would be U+DCE4, becomes three kept bytes instead.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test must come first, as it stops the reads of later bytes from passing the end.
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!isContinuation(byte(at + i)))
            return 0;
    return length;
}

// A kept byte is a low surrogate standing alone (a pair's low half follows its high half).
bool isKeptByte(QStringView name, qsizetype at) {
    // The range alone is not enough: U+1F4C4 is the pair D83D DCC4, whose second half falls inside
    // it.
    const char16_t c = name[at].unicode();
    return c >= KeptByteBase + 0x80 && c <= KeptByteBase + 0xFF &&
           (at == 0 || !name[at - 1].isHighSurrogate());
}

} // namespace

QString FileNameFromBytes(QByteArrayView bytes) {
    QString name;
    qsizetype runStart = 0; // of the valid UTF-8 not yet added
    for (qsizetype at = 0; at < bytes.size();) {
        if (const qsizetype length = sequenceAt(bytes, at)) {
            at += length;
            continue;
        }
        // Flushes the valid run before the bad byte. For 61 E4 62 this adds "a", then U+DCE4, and
        // "b" is added at the return.
        name += QString::fromUtf8(bytes.sliced(runStart, at - runStart));
        name += QChar(char16_t(KeptByteBase + static_cast<unsigned char>(bytes[at])));
        // Only one byte is skipped, so the next is tested afresh as a possible lead.
        runStart = ++at;
    }
    return name + QString::fromUtf8(bytes.sliced(runStart));
}

QByteArray FileNameBytes(const QString& name) {
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (!isKeptByte(name, at))
            continue;
        // Runs are cut around kept bytes because a lone surrogate has no UTF-8 form, and toUtf8
        // would not give the byte back.
        bytes += QStringView(name).sliced(runStart, at - runStart).toUtf8();
        bytes += char(name[at].unicode() - KeptByteBase);
        runStart = at + 1;
    }
    return bytes + QStringView(name).sliced(runStart).toUtf8();
}

QString PrintableFileName(const QString& name) {
    QString printable;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (isKeptByte(name, at))
            printable +=
                QStringLiteral("\\x%1").arg(name[at].unicode() - KeptByteBase, 2, 16, QLatin1Char('0'));
        else
            printable += name[at];
    }
    return printable;
}

// Since stat follows links, a link whose target is gone counts as missing.
bool HostEntryExists(const QString& hostPath) {
    struct stat status {};
    return !hostPath.isEmpty() && ::stat(FileNameBytes(hostPath).constData(), &status) == 0;
}

bool IsHostRegularFile(const QString& hostPath) {
    struct stat status {};
    return !hostPath.isEmpty() && ::stat(FileNameBytes(hostPath).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

bool IsSameHostFile(const QString& hostPath, const QString& otherHostPath) {
    struct stat one {
    }, other{};
    // Inode numbers are unique only within one file system, so the device must match too.
    return !hostPath.isEmpty() && !otherHostPath.isEmpty() &&
           ::stat(FileNameBytes(hostPath).constData(), &one) == 0 &&
           ::stat(FileNameBytes(otherHostPath).constData(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

} // namespace platform
