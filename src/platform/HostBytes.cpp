// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HostBytes.h"

#include <QStringDecoder>

#include <optional>

#include <sys/stat.h>

namespace platform {
namespace {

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
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!isContinuation(byte(at + i)))
            return 0;
    return length;
}

// A kept byte is a low surrogate standing alone (a pair's low half follows its high half).
bool isKeptByte(QStringView text, qsizetype at) {
    const char16_t c = text[at].unicode();
    return c >= KeptByteBase + 0x80 && c <= KeptByteBase + 0xFF &&
           (at == 0 || !text[at - 1].isHighSurrogate());
}

// The status of what the name leads to (links followed); empty when there is nothing.
std::optional<struct stat> statusOf(const QString& hostPath) {
    struct stat status {};
    if (hostPath.isEmpty() || ::stat(HostBytes(hostPath).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// Well-formed UTF-8 as its text. A byte-order mark at the start stays a character: fromUtf8
// would drop it, and a name that begins with one would lose its first three bytes.
QString textOfUtf8(QByteArrayView utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

} // namespace

QString StringFromHostBytes(QByteArrayView bytes) {
    QString text;
    qsizetype runStart = 0; // of the valid UTF-8 not yet added
    for (qsizetype at = 0; at < bytes.size();) {
        if (const qsizetype length = sequenceAt(bytes, at)) {
            at += length;
            continue;
        }
        text += textOfUtf8(bytes.sliced(runStart, at - runStart));
        text += QChar(char16_t(KeptByteBase + static_cast<unsigned char>(bytes[at])));
        runStart = ++at;
    }
    return text + textOfUtf8(bytes.sliced(runStart));
}

QByteArray HostBytes(const QString& text) {
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isKeptByte(text, at))
            continue;
        bytes += QStringView(text).sliced(runStart, at - runStart).toUtf8();
        bytes += char(text[at].unicode() - KeptByteBase);
        runStart = at + 1;
    }
    return bytes + QStringView(text).sliced(runStart).toUtf8();
}

QString PrintableHostString(const QString& text) {
    QString printable;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (isKeptByte(text, at))
            printable +=
                QStringLiteral("\\x%1").arg(text[at].unicode() - KeptByteBase, 2, 16, QLatin1Char('0'));
        else
            printable += text[at];
    }
    return printable;
}

bool HostEntryExists(const QString& hostPath) {
    return statusOf(hostPath).has_value();
}

bool IsHostRegularFile(const QString& hostPath) {
    const std::optional<struct stat> status = statusOf(hostPath);
    return status && S_ISREG(status->st_mode);
}

bool IsSameHostFile(const QString& hostPath, const QString& otherHostPath) {
    const std::optional<struct stat> one = statusOf(hostPath);
    const std::optional<struct stat> other = statusOf(otherHostPath);
    return one && other && one->st_dev == other->st_dev && one->st_ino == other->st_ino;
}

} // namespace platform
