// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What reading a file through the LZ service gives: the expanded bytes block by block, the old
// library's error codes, and what is wrong with a damaged compressed file.

#include <cstdint>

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

} // namespace platform
