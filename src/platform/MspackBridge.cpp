// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MspackBridge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::lz {

namespace {

// Carries libmspack's C callbacks over to C++ Endpoint objects. asName turns an Endpoint's address
// into the file name, endpointOpen hands the same address back as the file handle, and the cast
// here makes it an Endpoint again for reads, writes, seeks and tells. Input is the source side: it
// serves its head bytes first and then the file, under one running position.
Endpoint* endpoint(mspack_file* file) {
    return reinterpret_cast<Endpoint*>(file);
}

mspack_file* endpointOpen(mspack_system*, const char* name, int) {
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}

// Nothing to release: open only passed the address on, so the Endpoint outlives the close.
void endpointClose(mspack_file*) {}

int endpointRead(mspack_file* file, void* buffer, int bytes) {
    try {
        return bytes < 0 ? -1 : endpoint(file)->read(buffer, bytes);
    } catch (...) {
        return -1;
    }
}

int endpointWrite(mspack_file* file, void* buffer, int bytes) {
    try {
        return bytes < 0 ? -1 : endpoint(file)->write(buffer, bytes);
    } catch (...) {
        return -1;
    }
}

int endpointSeek(mspack_file* file, off_t offset, int mode) {
    try {
        return endpoint(file)->seek(offset, mode);
    } catch (...) {
        return -1;
    }
}

off_t endpointTell(mspack_file* file) {
    try {
        return endpoint(file)->tell();
    } catch (...) {
        return -1;
    }
}

void endpointMessage(mspack_file*, const char*, ...) {}

void* systemAlloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

void systemFree(void* block) {
    std::free(block);
}

// The table's copy takes the source first, memmove the target first, hence the swap.
void systemCopy(void* source, void* target, size_t bytes) {
    std::memmove(target, source, bytes);
}

} // namespace

mspack_system endpointSystem() {
    mspack_system system{};
    system.open = endpointOpen;
    system.close = endpointClose;
    system.read = endpointRead;
    system.write = endpointWrite;
    system.seek = endpointSeek;
    system.tell = endpointTell;
    system.message = endpointMessage;
    system.alloc = systemAlloc;
    system.free = systemFree;
    system.copy = systemCopy;
    system.null_ptr = nullptr;
    return system;
}

// The Endpoint& parameter makes this the address of the Endpoint base, which the cast back in
// endpoint() relies on. The object must stay in place while libmspack holds the name.
const char* asName(Endpoint& e) {
    return reinterpret_cast<const char*>(&e);
}

Input::Input(std::unique_ptr<OpenFile> file, QByteArray head)
    : m_file(std::move(file)), m_head(std::move(head)) {}

int Input::read(void* buffer, int bytes) {
    char* out = static_cast<char*>(buffer);
    int done = 0;
    if (m_position < m_head.size()) {
        // With 8 head bytes at position 0, a read of 14 takes 8 here and leaves 6 for the file.
        done = int(std::min<qint64>(bytes, m_head.size() - m_position));
        std::memcpy(out, m_head.constData() + m_position, size_t(done));
    }
    // The decompressor takes a short read for the end of the file (a header read short
    // is "corrupt"): a file that hands out fewer bytes, as a pipe does, is read on.
    while (done < bytes) {
        std::int64_t n = -1;
        try {
            n = m_file->read(out + done, bytes - done);
        } catch (...) {
        }
        if (n < 0) {
            // Nothing clears this flag, so failed() still tells of a host read error after the
            // decompressor has stopped.
            m_failed = true;
            return -1;
        }
        if (n == 0)
            break;
        done += int(n);
    }
    m_position += done;
    return done;
}

int Input::seek(off_t offset, int mode) {
    if (mode == MSPACK_SYS_SEEK_END)
        return -1;
    // Skipping reads the bytes away: from position 100 to 1200 it takes 512, 512 and 76. A target
    // behind the position skips the loop and fails at the end.
    const qint64 target = mode == MSPACK_SYS_SEEK_CUR ? m_position + offset : qint64(offset);
    char skip[512];
    while (m_position < target) {
        const int n = read(skip, int(std::min<qint64>(sizeof skip, target - m_position)));
        if (n <= 0)
            return -1;
    }
    return m_position == target ? 0 : -1;
}

LzError fromMspack(int code) {
    switch (code) {
    case MSPACK_ERR_OK:
        return LzError::None;
    case MSPACK_ERR_NOMEMORY:
        return LzError::GlobalAlloc;
    case MSPACK_ERR_DATAFORMAT:
        return LzError::UnknownAlgorithm;
    default:
        return LzError::Read;
    }
}

} // namespace platform::lz
