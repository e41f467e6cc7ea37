// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expanding reads and copies of files that may be stored compressed in the SZDD format of the
// old platform's compression tool: a compressed file is expanded, any other file passes
// through unchanged. Failures carry the old library's error codes, which the installer's
// messages (801-809) are keyed by.

#include "platform/FileService.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {

enum class LzError : int {
    None = 0,
    BadInHandle = -1,  // the source cannot be opened or read
    BadOutHandle = -2, // the target cannot be created
    Read = -3,         // corrupt compressed data
    Write = -4,        // the target cannot be written
    GlobalAlloc = -5,  // out of memory
    GlobalLock = -6,
    BadValue = -7,
    UnknownAlgorithm = -8, // an SZDD header naming a method other than "A"
};

// True when the bytes begin with one of the SZDD signatures (normal or QBasic).
bool hasSzddSignature(const QByteArray& head);
// True when the bytes begin as a signature does (its first four bytes, or all the bytes there
// are) but are not a whole one: a compressed file damaged at its start, which a reader takes
// for a plain file.
bool hasDamagedSzddSignature(const QByteArray& head);

// What is wrong with a compressed file that its reader refused, as far as the reader saw it:
// the error code says only "corrupt", an author needs to know which part of the file is.
enum class LzDamage {
    None,
    HeaderCutShort,    // the file ends inside its header: found bytes of expected
    UnknownMethod,     // the header names a method other than "A": found is the method byte
    ShorterThanStated, // the data expands to found bytes, fewer than the expected the header states
    LongerThanStated,  // the data expands past the expected bytes the header states
    DataDamaged,       // the compressed data itself cannot be expanded
};
struct LzDamageReport {
    LzDamage kind = LzDamage::None;
    std::uint64_t expected = 0;
    std::uint64_t found = 0;
};
// The damage as a clause ("its compressed header is cut short: ..."); empty for none.
QString lzDamageText(const LzDamageReport& damage);

// The name a compressed file takes once expanded: a final "_" becomes the header's missing
// character ("SETUP.EX_" -> "SETUP.EXE"); with no stored character the "_" (and a dot left
// bare before it) is dropped. Other names are kept.
QString expandedFileName(const QString& name, char missingChar);

// Reads a file's expanded content block by block, as it expands: memory stays bounded
// whatever the file's size, and nothing is sized from the length a header declares. The end
// of a compressed file whose expanded length differs from its header's is an error (Read),
// never a short end.
class LzReader {
public:
    virtual ~LzReader() = default;
    // Bytes read (0 at the end), or a negative LzError.
    virtual int read(char* buffer, int size) = 0;
    virtual bool isCompressed() const = 0;
    // After a read that failed: what was wrong with the file, when it was the file.
    virtual LzDamageReport damage() const { return {}; }
};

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
