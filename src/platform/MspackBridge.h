// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How libmspack reaches the LZ service's files: through a table of C functions whose "file
// name" is the address of an Endpoint. Used by the LZ service alone.

#include "platform/FileService.h"
#include "platform/LzReader.h"

#include <QByteArray>

#include <mspack.h>

#include <memory>

namespace platform::lz {

// libmspack reaches its input and output through a table of C functions. The "file name" it
// is handed is the address of an Endpoint; the functions below forward to it. None of them
// lets a C++ exception out: libmspack is C and could not unwind.
class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual int read(void* buffer, int bytes) = 0;
    virtual int write(const void* buffer, int bytes) = 0;
    virtual int seek(off_t offset, int mode) = 0;
    virtual off_t tell() = 0;
};

// The table of functions that forward to the Endpoint named as the file.
mspack_system endpointSystem();
// The "file name" libmspack is handed for e.
const char* asName(Endpoint& e);

// The compressed input: the signature already read from the file, then the file itself. It
// reads forward only; a seek may only skip ahead.
class Input : public Endpoint {
public:
    Input(std::unique_ptr<OpenFile> file, QByteArray head);

    int read(void* buffer, int bytes) override;
    int write(const void*, int) override { return -1; }
    int seek(off_t offset, int mode) override;
    off_t tell() override { return off_t(m_position); }

    bool failed() const { return m_failed; }

private:
    std::unique_ptr<OpenFile> m_file;
    QByteArray m_head;
    qint64 m_position = 0;
    bool m_failed = false;
};

LzError fromMspack(int code);

} // namespace platform::lz
