// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LzService.h"

#include "platform/TerminationCleanup.h"

#include <QFileInfo>

#include <mspack.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr char SzddSignature[] = {'S', 'Z', 'D', 'D', char(0x88), char(0xF0), char(0x27), char(0x33)};
constexpr char QbasicSignature[] = {'S',        'Z',        ' ',        char(0x88),
                                    char(0xF0), char(0x27), char(0x33), char(0xD1)};
constexpr int SignatureSize = 8;
// The signature, the method byte, the missing character and the length; QBasic's has no method
// byte and no missing character.
constexpr int NormalHeaderSize = 14;
constexpr int QbasicHeaderSize = 12;
// Bytes of a signature that make a file one meant to be compressed.
constexpr int SignatureStemSize = 4;
constexpr int CopyBlock = 64 * 1024;
// Expanded bytes waiting between the decompressor and the reader.
constexpr std::size_t RingSize = 256 * 1024;
constexpr std::size_t StageSize = 16 * 1024;
// A compressor may close its last group of eight items with padding (mscompress writes one
// literal for an empty file): bytes past the declared length, up to the rest of one group, are
// no part of the file and are dropped; more means the header does not describe the data.
constexpr std::uint64_t MaxPadding = 7;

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

Endpoint* endpoint(mspack_file* file) {
    return reinterpret_cast<Endpoint*>(file);
}

mspack_file* endpointOpen(mspack_system*, const char* name, int) {
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}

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

void systemCopy(void* source, void* target, size_t bytes) {
    std::memmove(target, source, bytes);
}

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

const char* asName(Endpoint& e) {
    return reinterpret_cast<const char*>(&e);
}

// The compressed input: the signature already read from the file, then the file itself. It
// reads forward only; a seek may only skip ahead.
class Input : public Endpoint {
public:
    Input(std::unique_ptr<OpenFile> file, QByteArray head)
        : m_file(std::move(file)), m_head(std::move(head)) {}

    int read(void* buffer, int bytes) override {
        char* out = static_cast<char*>(buffer);
        int done = 0;
        if (m_position < m_head.size()) {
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
    int write(const void*, int) override { return -1; }
    int seek(off_t offset, int mode) override {
        if (mode == MSPACK_SYS_SEEK_END)
            return -1;
        const qint64 target = mode == MSPACK_SYS_SEEK_CUR ? m_position + offset : qint64(offset);
        char skip[512];
        while (m_position < target) {
            const int n = read(skip, int(std::min<qint64>(sizeof skip, target - m_position)));
            if (n <= 0)
                return -1;
        }
        return m_position == target ? 0 : -1;
    }
    off_t tell() override { return off_t(m_position); }

    bool failed() const { return m_failed; }

private:
    std::unique_ptr<OpenFile> m_file;
    QByteArray m_head;
    qint64 m_position = 0;
    bool m_failed = false;
};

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

// The decompressor runs on a thread of its own and hands its output through a bounded ring,
// so the caller reads blocks as they expand. Closing the reader early makes the next write
// fail, which ends the decompressor.
class SzddReader : public LzReader, private Endpoint {
public:
    SzddReader(std::unique_ptr<Input> input, msszdd_decompressor* szdd, msszddd_header* header)
        : m_input(std::move(input)), m_szdd(szdd), m_header(header),
          m_declared(header->length < 0 ? 0 : std::uint64_t(header->length)), m_ring(RingSize) {
        // The worker inherits the held signals: a termination signal is taken by a thread that
        // may change the list of files to delete, never by this one in the middle of a change.
        const termination::SignalsHeld held;
        m_worker = std::thread([this] { expand(); });
    }

    ~SzddReader() override {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_spaceFreed.notify_one();
        m_worker.join();
        m_szdd->close(m_szdd, m_header);
        mspack_destroy_szdd_decompressor(m_szdd);
    }

    int read(char* buffer, int size) override {
        std::unique_lock lock(m_mutex);
        // A block is short only at the end: callers take a short block as the last one.
        const std::size_t wanted = std::min(std::size_t(std::max(size, 0)), RingSize);
        m_wanted = wanted;
        m_dataArrived.wait(lock, [&] { return m_count >= wanted || m_finished; });
        m_wanted = 0;
        // The last block of a file whose length is not its header's is an error, not a short end.
        if (m_finished && m_count < wanted && endResult() != LzError::None)
            return int(endResult());
        if (m_count == 0)
            return 0;
        const std::size_t n = std::min(wanted, m_count);
        for (std::size_t done = 0; done < n;) {
            const std::size_t run = std::min(n - done, RingSize - m_head);
            std::memcpy(buffer + done, m_ring.data() + m_head, run);
            m_head = (m_head + run) % RingSize;
            done += run;
        }
        m_count -= n;
        // The decompressor, once it found the ring full, waits until half of it is free, so
        // the two sides do not wake each other for every block.
        const bool wake = m_producerWaiting && m_count <= RingSize / 2;
        lock.unlock();
        if (wake)
            m_spaceFreed.notify_one();
        return int(n);
    }

    bool isCompressed() const override { return true; }

    LzDamageReport damage() const override {
        std::lock_guard lock(m_mutex);
        if (!m_finished || m_input->failed())
            return {};
        if (m_padding > MaxPadding)
            return {LzDamage::LongerThanStated, m_declared, m_produced + m_padding};
        if (m_code != MSPACK_ERR_OK)
            return {LzDamage::DataDamaged};
        if (m_produced != m_declared)
            return {LzDamage::ShorterThanStated, m_declared, m_produced};
        return {};
    }

private:
    void expand() {
        const int code = m_szdd->extract(m_szdd, m_header, asName(*this));
        flushStage();
        {
            std::lock_guard lock(m_mutex);
            m_code = code;
            m_finished = true;
        }
        m_dataArrived.notify_one();
    }

    LzError endResult() const {
        if (m_input->failed())
            return LzError::BadInHandle;
        if (m_code != MSPACK_ERR_OK)
            return m_code == MSPACK_ERR_WRITE ? LzError::Read : fromMspack(m_code);
        // Data that stops short of the declared length is not what was packed (data that runs
        // past it by more than padding failed its write).
        return m_produced == m_declared ? LzError::None : LzError::Read;
    }

    // libmspack writes its output a byte at a time: the bytes collect in a stage of the
    // decompressor's own and go into the ring, under the lock, a stage at a time.
    int write(const void* buffer, int bytes) override {
        const int kept = int(std::min<std::uint64_t>(std::uint64_t(bytes), m_declared - m_produced));
        m_padding += std::uint64_t(bytes - kept);
        if (m_padding > MaxPadding)
            return -1;
        m_produced += std::uint64_t(kept);
        const char* in = static_cast<const char*>(buffer);
        for (int done = 0; done < kept;) {
            const int run = std::min(kept - done, int(StageSize - m_staged));
            std::memcpy(m_stage.data() + m_staged, in + done, std::size_t(run));
            m_staged += std::size_t(run);
            done += run;
            if (m_staged == StageSize && !flushStage())
                return -1;
        }
        return bytes;
    }

    // False when the reader has gone.
    bool flushStage() {
        std::unique_lock lock(m_mutex);
        for (std::size_t done = 0; done < m_staged;) {
            if (m_count == RingSize) {
                m_producerWaiting = true;
                m_spaceFreed.wait(lock, [this] { return m_count <= RingSize / 2 || m_closed; });
                m_producerWaiting = false;
            }
            if (m_closed)
                return false;
            const std::size_t tail = (m_head + m_count) % RingSize;
            const std::size_t run = std::min({m_staged - done, RingSize - m_count, RingSize - tail});
            std::memcpy(m_ring.data() + tail, m_stage.data() + done, run);
            m_count += run;
            done += run;
            if (m_wanted != 0 && m_count >= m_wanted) {
                lock.unlock();
                m_dataArrived.notify_one();
                lock.lock();
            }
        }
        m_staged = 0;
        return true;
    }
    int read(void*, int) override { return -1; }
    int seek(off_t, int) override { return -1; }
    off_t tell() override { return off_t(m_produced); }

    std::unique_ptr<Input> m_input;
    msszdd_decompressor* m_szdd;
    msszddd_header* m_header;
    const std::uint64_t m_declared;

    mutable std::mutex m_mutex;
    std::condition_variable m_dataArrived;
    std::condition_variable m_spaceFreed;
    std::vector<char> m_ring;
    std::size_t m_head = 0;       // first unread byte
    std::size_t m_count = 0;      // bytes waiting
    std::uint64_t m_produced = 0; // by the decompressor's thread; read once it has finished
    std::uint64_t m_padding = 0;  // expanded past the declared length, dropped
    std::vector<char> m_stage = std::vector<char>(StageSize);
    std::size_t m_staged = 0;
    std::size_t m_wanted = 0; // what a waiting reader asks for; 0 when none waits
    bool m_producerWaiting = false;
    bool m_finished = false;
    bool m_closed = false;
    int m_code = MSPACK_ERR_OK;
    std::thread m_worker; // last: starts once everything above is set up
};

// A file without the signature: the bytes already read, then the rest of the file.
class PlainReader : public LzReader {
public:
    PlainReader(std::unique_ptr<OpenFile> file, QByteArray head)
        : m_file(std::move(file)), m_head(std::move(head)) {}
    int read(char* buffer, int size) override {
        int done = 0;
        if (m_headPosition < m_head.size()) {
            done = int(std::min<qint64>(size, m_head.size() - m_headPosition));
            std::memcpy(buffer, m_head.constData() + m_headPosition, size_t(done));
            m_headPosition += done;
        }
        if (done == size)
            return done;
        const std::int64_t n = m_file->read(buffer + done, size - done);
        if (n < 0)
            return done > 0 ? done : int(LzError::BadInHandle);
        return done + int(n);
    }
    bool isCompressed() const override { return false; }

private:
    std::unique_ptr<OpenFile> m_file;
    QByteArray m_head;
    qint64 m_headPosition = 0;
};

// An OpenFile over bytes in memory, for expanding a buffer through the same reader.
class MemoryFile : public OpenFile {
public:
    explicit MemoryFile(const QByteArray& bytes) : m_bytes(bytes) {}
    std::int64_t read(char* buffer, std::int64_t size) override {
        const std::int64_t n = std::min<std::int64_t>(size, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.constData() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    std::int64_t write(const char*, std::int64_t) override { return -1; }
    bool seekToEnd() override { return false; }
    bool commit() override { return false; }
    std::optional<DosStamp> stamp() override { return std::nullopt; }
    int error() const override { return DosError::None; }

private:
    const QByteArray& m_bytes;
    std::int64_t m_position = 0;
};

// Reads up to the signature's size; fewer only at the end of the file.
std::int64_t readHead(OpenFile& file, QByteArray& head) {
    head.resize(SignatureSize + 2);
    std::int64_t done = 0;
    while (done < head.size()) {
        const std::int64_t n = file.read(head.data() + done, head.size() - done);
        if (n < 0)
            return n;
        if (n == 0)
            break;
        done += n;
    }
    head.resize(qsizetype(done));
    return done;
}

// What a header the decompressor refused has wrong with it: a read that came up short, or the
// method byte.
LzDamageReport headerDamage(LzError error, char method, std::uint64_t fileBytes, bool normal) {
    if (error == LzError::UnknownAlgorithm)
        return {LzDamage::UnknownMethod, 'A', std::uint8_t(method)};
    if (error == LzError::Read)
        return {LzDamage::HeaderCutShort, std::uint64_t(normal ? NormalHeaderSize : QbasicHeaderSize),
                fileBytes};
    return {};
}

} // namespace

bool hasSzddSignature(const QByteArray& head) {
    return head.startsWith(QByteArray(SzddSignature, SignatureSize)) ||
           head.startsWith(QByteArray(QbasicSignature, SignatureSize));
}

bool hasDamagedSzddSignature(const QByteArray& head) {
    // One letter is too little to tell a cut signature from a text.
    if (head.size() < 2 || hasSzddSignature(head))
        return false;
    const auto beginsAs = [&head](const char* signature) {
        const QByteArray stem(signature, std::min<qsizetype>(SignatureStemSize, head.size()));
        return head.startsWith(stem) &&
               (head.size() >= SignatureStemSize || QByteArray(signature, SignatureSize).startsWith(head));
    };
    return beginsAs(SzddSignature) || beginsAs(QbasicSignature);
}

QString lzDamageText(const LzDamageReport& damage) {
    switch (damage.kind) {
    case LzDamage::None:
        return {};
    case LzDamage::HeaderCutShort:
        return QStringLiteral("its compressed header is cut short: the file ends after %1 bytes, inside the "
                              "%2-byte header")
            .arg(damage.found)
            .arg(damage.expected);
    case LzDamage::UnknownMethod: {
        const char method = char(damage.found);
        const QString named = method > ' ' && method < 0x7f
                                  ? QStringLiteral("'%1'").arg(QLatin1Char(method))
                                  : QStringLiteral("0x%1").arg(damage.found, 2, 16, QLatin1Char('0'));
        return QStringLiteral("its compressed header names the compression method %1, not 'A'").arg(named);
    }
    case LzDamage::ShorterThanStated:
        return QStringLiteral("its compressed data expands to %1 bytes, not the %2 bytes its header states")
            .arg(damage.found)
            .arg(damage.expected);
    case LzDamage::LongerThanStated:
        return QStringLiteral("its compressed data expands past the %1 bytes its header states")
            .arg(damage.expected);
    case LzDamage::DataDamaged:
        return QStringLiteral("its compressed data is damaged");
    }
    return {};
}

QString expandedFileName(const QString& name, char missingChar) {
    if (!name.endsWith(QLatin1Char('_')))
        return name;
    QString expanded = name.left(name.size() - 1);
    if (missingChar != 0)
        return expanded + QChar::fromLatin1(missingChar);
    if (expanded.endsWith(QLatin1Char('.')))
        expanded.chop(1);
    return expanded;
}

LzOpenResult attachLzReader(std::unique_ptr<OpenFile> file) {
    QByteArray head;
    if (readHead(*file, head) < 0)
        return {nullptr, LzError::BadInHandle, file->error(), {}};
    if (!hasSzddSignature(head))
        return {std::make_unique<PlainReader>(std::move(file), std::move(head)), LzError::None, 0, {}};
    static mspack_system system = endpointSystem();
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&system);
    if (!szdd)
        return {nullptr, LzError::GlobalAlloc, 0, {}};
    const bool normal = head.startsWith(QByteArray(SzddSignature, SignatureSize));
    const char method = head.size() > SignatureSize ? head[SignatureSize] : char(0);
    auto input = std::make_unique<Input>(std::move(file), std::move(head));
    msszddd_header* header = szdd->open(szdd, asName(*input));
    if (!header) {
        const LzError error = input->failed() ? LzError::BadInHandle : fromMspack(szdd->last_error(szdd));
        mspack_destroy_szdd_decompressor(szdd);
        return {nullptr, error, 0, headerDamage(error, method, std::uint64_t(input->tell()), normal)};
    }
    return {std::make_unique<SzddReader>(std::move(input), szdd, header), LzError::None, 0, {}};
}

LzExpansion expandSzdd(const QByteArray& bytes) {
    LzExpansion result;
    result.compressed = hasSzddSignature(bytes);
    LzOpenResult opened = attachLzReader(std::make_unique<MemoryFile>(bytes));
    if (!opened.reader) {
        result.error = opened.error;
        return result;
    }
    char block[CopyBlock];
    int n = 0;
    while ((n = opened.reader->read(block, sizeof block)) > 0)
        result.data.append(block, n);
    if (n < 0) {
        result.error = LzError(n);
        result.data.clear();
    }
    return result;
}

HostLzService::HostLzService() : m_ownFiles(std::make_unique<HostFileService>()), m_files(*m_ownFiles) {}

HostLzService::HostLzService(FileService& files) : m_files(files) {}

QString HostLzService::expandedName(const QString& hostPath) {
    const QString name = QFileInfo(hostPath).fileName();
    // Only a name ending in "_" changes when expanded: no other file need be opened for it.
    if (!name.endsWith(QLatin1Char('_')))
        return name;
    OpenResult opened = m_files.open(hostPath, OpenMode::Read);
    QByteArray head;
    if (!opened.file || readHead(*opened.file, head) < 0 || !hasSzddSignature(head))
        return name;
    // The normal format keeps the missing character right after its method byte; the QBasic
    // format keeps none.
    const bool normal = head.startsWith(QByteArray(SzddSignature, SignatureSize));
    return expandedFileName(name,
                            normal && head.size() > SignatureSize + 1 ? head[SignatureSize + 1] : char(0));
}

LzOpenResult HostLzService::openReader(const QString& hostPath) {
    OpenResult opened = m_files.open(hostPath, OpenMode::Read);
    if (!opened.file)
        return {nullptr, LzError::BadInHandle, opened.error, {}};
    return attachLzReader(std::move(opened.file));
}

LzCopyResult HostLzService::copy(const QString& sourceHostPath, OpenFile& target) {
    LzOpenResult source = openReader(sourceHostPath);
    if (!source.reader)
        return {source.error, source.damage};
    std::vector<char> block(CopyBlock);
    int n = 0;
    while ((n = source.reader->read(block.data(), CopyBlock)) > 0) {
        if (target.write(block.data(), n) != n)
            return {LzError::Write, {}};
    }
    if (n < 0)
        return {LzError(n), source.reader->damage()};
    return {target.commit() ? LzError::None : LzError::Write, {}};
}

} // namespace platform
