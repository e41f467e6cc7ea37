#pragma once
// Expanding reads and copies of files that may be stored compressed in the SZDD format of the
// old platform's compression tool: a compressed file is expanded, any other file passes
// through unchanged. Failures carry the old library's error codes, which the installer's
// messages (801-809) are keyed by.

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

struct LzExpansion {
    QByteArray data; // the expanded (or passed-through) bytes
    LzError error = LzError::None;
    bool compressed = false;
    char missingChar = 0; // from the SZDD header; 0 when not stored
};

// Expands SZDD bytes in memory; bytes without the signature come back unchanged. Compressed
// data that ends early, or that expands past the length its header declares, is corrupt.
LzExpansion expandSzdd(const QByteArray& bytes);

// The name a compressed file takes once expanded: a final "_" becomes the header's missing
// character ("SETUP.EX_" -> "SETUP.EXE"); with no stored character the "_" (and a dot left
// bare before it) is dropped. Other names are kept.
QString expandedFileName(const QString& name, char missingChar);

// Reads a file's expanded content block by block.
class LzReader {
public:
    virtual ~LzReader() = default;
    // Bytes read (0 at the end), or a negative LzError.
    virtual int read(char* buffer, int size) = 0;
    virtual bool isCompressed() const = 0;
};

class LzService {
public:
    virtual ~LzService() = default;
    // The file name part of the expanded name of the file at hostPath (its own name when it is
    // not compressed or cannot be read).
    virtual QString expandedName(const QString& hostPath) = 0;
    // Expands (or copies) source into target, replacing target's content.
    virtual LzError copy(const QString& sourceHostPath, const QString& targetHostPath) = 0;
    // Null with the error set when the file cannot be opened or its compressed data is bad.
    virtual std::unique_ptr<LzReader> openReader(const QString& hostPath, LzError& error) = 0;
};

// libmspack's SZDD decompressor on host files.
class HostLzService : public LzService {
public:
    QString expandedName(const QString& hostPath) override;
    LzError copy(const QString& sourceHostPath, const QString& targetHostPath) override;
    std::unique_ptr<LzReader> openReader(const QString& hostPath, LzError& error) override;
};

} // namespace platform
