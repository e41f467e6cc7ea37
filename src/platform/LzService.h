// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expanding reads and copies of files that may be stored compressed in the SZDD format of the
// old platform's compression tool: a compressed file is expanded, any other file passes
// through unchanged. Failures carry the old library's error codes, which the installer's
// messages (801-809) are keyed by.

#include "platform/FileService.h"
#include "platform/LzReader.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

// True when the bytes begin with one of the SZDD signatures (normal or QBasic).
bool hasSzddSignature(const QByteArray& head);
// True when the bytes begin as a signature does (its first four bytes, or all the bytes there
// are) but are not a whole one: a compressed file damaged at its start, which a reader takes
// for a plain file.
bool hasDamagedSzddSignature(const QByteArray& head);

// The damage as a clause ("its compressed header is cut short: ..."); empty for none.
QString lzDamageText(const LzDamageReport& damage);

// The name a compressed file takes once expanded: a final "_" becomes the header's missing
// character ("SETUP.EX_" -> "SETUP.EXE"); with no stored character the "_" (and a dot left
// bare before it) is dropped. Other names are kept.
QString expandedFileName(const QString& name, char missingChar);

struct LzOpenResult {
    std::unique_ptr<LzReader> reader;
    LzError error = LzError::None; // when reader is null
    int dosError = 0;              // the host error of a failed open, as a DOS code
    LzDamageReport damage;         // a header the reader refused
};

struct LzCopyResult {
    LzError error = LzError::None;
    LzDamageReport damage; // when the source was at fault
};

// Attaches the expanding reader to an open file: an SZDD file (known by its signature) is
// expanded, any other file passes through unchanged.
LzOpenResult attachLzReader(std::unique_ptr<OpenFile> file);

// Expands SZDD bytes in memory through the same reader; bytes without the signature come back
// unchanged. A failure leaves no data.
struct LzExpansion {
    QByteArray data;
    LzError error = LzError::None;
    bool compressed = false;
};
LzExpansion expandSzdd(const QByteArray& bytes);

class LzService {
public:
    virtual ~LzService() = default;
    // The file name part of the expanded name of the file at hostPath (its own name when it is
    // not compressed or cannot be read).
    virtual QString expandedName(const QString& hostPath) = 0;
    // Expands (or copies) source into the open target, and makes it durable.
    virtual LzCopyResult copy(const QString& sourceHostPath, OpenFile& target) = 0;
    // Opens the file and attaches the expanding reader.
    virtual LzOpenResult openReader(const QString& hostPath) = 0;
};

// libmspack's SZDD decompressor on files of a file service (the host's unless given).
class HostLzService : public LzService {
public:
    HostLzService();
    explicit HostLzService(FileService& files);
    QString expandedName(const QString& hostPath) override;
    LzCopyResult copy(const QString& sourceHostPath, OpenFile& target) override;
    LzOpenResult openReader(const QString& hostPath) override;

private:
    std::unique_ptr<FileService> m_ownFiles;
    FileService& m_files;
};

} // namespace platform
