/*
 * Expands SZDD data wholly in memory, driving libmspack through a table of file functions that
 * work on byte arrays. A look at the first bytes decides the route: packed files are read whole,
 * expanded, and then written out or handed to a reader, while other files are copied in blocks or
 * read directly. A decompressor serves a single expansion, and its header has to be closed before
 * it is destroyed. Codes from libmspack become LzError values, and a failed expansion gives back
 * no data.
 */
#include "platform/LzExpander.h"

#include <QFile>
#include <QFileInfo>

#include <mspack.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The casts are needed because values such as 0x88 do not fit a signed char and brace
// initialisation rejects narrowing. Neither array ends in a zero byte, so kSignatureSize has to go
// along wherever one is turned into a QByteArray.
constexpr char kSzddSignature[] = {'S', 'Z', 'D', 'D', char(0x88), char(0xF0), char(0x27), char(0x33)};
constexpr char kQbasicSignature[] = {'S',        'Z',        ' ',        char(0x88),
                                     char(0xF0), char(0x27), char(0x33), char(0xD1)};
constexpr int kSignatureSize = 8;
constexpr qint64 kCopyBlock = 64 * 1024;

// libmspack reaches its input and output through a table of file functions; these serve both
// from memory. The "file name" handed to the decompressor is the address of a MemoryFile.
struct MemoryFile {
    const QByteArray* input = nullptr; // set for the compressed input
    QByteArray* output = nullptr;      // set for the expanded output
    qint64 limit = 0;                  // output: the length the header declares
    qint64 position = 0;               // input
};

// Opening only turns the address back into a handle. The mode is ignored and the position is not
// reset, so a MemoryFile has to be fresh when it is opened.
mspack_file* memoryOpen(mspack_system*, const char* name, int) {
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}

// Nothing to release: both MemoryFile objects are locals of expandSzdd and outlive the
// decompressor's use of them.
void memoryClose(mspack_file*) {}

MemoryFile* asMemory(mspack_file* file) {
    return reinterpret_cast<MemoryFile*>(file);
}

// Gives what is left when less than asked for remains: with 5 bytes left, a request for 2048
// returns 5 and the next one 0, which means the end. An output file or a negative count gives -1.
int memoryRead(mspack_file* file, void* buffer, int bytes) {
    MemoryFile* f = asMemory(file);
    if (!f->input || bytes < 0)
        return -1;
    const qint64 left = f->input->size() - f->position;
    const int n = int(std::min<qint64>(left, bytes));
    if (n > 0) {
        std::memcpy(buffer, f->input->constData() + f->position, size_t(n));
        f->position += n;
    }
    return n;
}

// A write that would pass the limit is refused whole, which bounds the memory that damaged data
// can take. With a limit of 100 and 90 bytes stored, 10 more are accepted but 11 fail and store
// nothing.
int memoryWrite(mspack_file* file, void* buffer, int bytes) {
    MemoryFile* f = asMemory(file);
    if (!f->output || bytes < 0 || f->output->size() + bytes > f->limit)
        return -1;
    f->output->append(static_cast<const char*>(buffer), bytes);
    return bytes;
}

// Only the input can be repositioned. The start is the base unless the mode says otherwise, and a
// target equal to the size is allowed, so that the next read reports the end.
int memorySeek(mspack_file* file, off_t offset, int mode) {
    MemoryFile* f = asMemory(file);
    if (!f->input)
        return -1;
    qint64 base = 0;
    if (mode == MSPACK_SYS_SEEK_CUR)
        base = f->position;
    else if (mode == MSPACK_SYS_SEEK_END)
        base = f->input->size();
    const qint64 target = base + offset;
    if (target < 0 || target > f->input->size())
        return -1;
    f->position = target;
    return 0;
}

// For an output file this stays 0, as memoryWrite appends without moving the position.
off_t memoryTell(mspack_file* file) {
    return off_t(asMemory(file)->position);
}

// Message texts are dropped; failures are taken from return codes and last_error instead.
void memoryMessage(mspack_file*, const char*, ...) {}

void* memoryAlloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

void memoryFree(void* block) {
    std::free(block);
}

// libmspack passes the source first and the target second, the reverse of memmove.
void memoryCopy(void* source, void* target, size_t bytes) {
    std::memmove(target, source, bytes);
}

mspack_system memorySystem() {
    mspack_system system{};
    system.open = memoryOpen;
    system.close = memoryClose;
    system.read = memoryRead;
    system.write = memoryWrite;
    system.seek = memorySeek;
    system.tell = memoryTell;
    system.message = memoryMessage;
    system.alloc = memoryAlloc;
    system.free = memoryFree;
    system.copy = memoryCopy;
    system.null_ptr = nullptr;
    return system;
}

// Codes without a case of their own, such as a bad signature or a failed seek, count as corrupt
// data.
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

// Peeking leaves the position at the start, so a later readAll or plain read still gets the whole
// file. The two bytes past the signature are the method byte and the missing character of the
// normal format.
QByteArray readHead(QFile& file) {
    return file.peek(kSignatureSize + 2);
}

// Holds data that has already been expanded in full, so its reads cannot fail.
class MemoryReader : public LzReader {
public:
    explicit MemoryReader(QByteArray data) : m_data(std::move(data)) {}
    int read(char* buffer, int size) override {
        const int n = int(std::min<qint64>(size, m_data.size() - m_position));
        if (n <= 0)
            return 0;
        std::memcpy(buffer, m_data.constData() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    bool isCompressed() const override { return true; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

class PlainReader : public LzReader {
public:
    explicit PlainReader(std::unique_ptr<QFile> file) : m_file(std::move(file)) {}
    // QFile reports a failure as a negative count, which is replaced by the error code so that
    // callers can tell it from the 0 at the end.
    int read(char* buffer, int size) override {
        const qint64 n = m_file->read(buffer, size);
        return n < 0 ? int(LzError::BadInHandle) : int(n);
    }
    bool isCompressed() const override { return false; }

private:
    std::unique_ptr<QFile> m_file;
};

} // namespace

// A head shorter than eight bytes matches neither signature, so empty and tiny files count as
// uncompressed.
bool hasSzddSignature(const QByteArray& head) {
    return head.startsWith(QByteArray(kSzddSignature, kSignatureSize)) ||
           head.startsWith(QByteArray(kQbasicSignature, kSignatureSize));
}

LzExpansion expandSzdd(const QByteArray& bytes) {
    LzExpansion result;
    if (!hasSzddSignature(bytes)) {
        result.data = bytes;
        return result;
    }
    result.compressed = true;
    // The decompressor keeps a pointer to this table, so it has to live until the decompressor is
    // destroyed.
    mspack_system system = memorySystem();
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&system);
    if (!szdd) {
        result.error = LzError::GlobalAlloc;
        return result;
    }
    MemoryFile input;
    input.input = &bytes;
    msszddd_header* header = szdd->open(szdd, reinterpret_cast<const char*>(&input));
    if (!header) {
        result.error = fromMspack(szdd->last_error(szdd));
        mspack_destroy_szdd_decompressor(szdd);
        return result;
    }
    // Copied now, because closing the header frees it.
    result.missingChar = header->missing_char;
    MemoryFile output;
    output.output = &result.data;
    // A negative length is taken as 0, so that the first byte written is already refused.
    output.limit = header->length < 0 ? 0 : qint64(header->length);
    // With a declared length of 100, data that expands to 120 bytes fails in memoryWrite and comes
    // back as MSPACK_ERR_WRITE. Data that stops at 80 may still return MSPACK_ERR_OK, which is why
    // the size is compared as well.
    const int code = szdd->extract(szdd, header, reinterpret_cast<const char*>(&output));
    // Data that stops short of the declared length, or runs past it, is not what was packed.
    if (code != MSPACK_ERR_OK)
        result.error = code == MSPACK_ERR_WRITE ? LzError::Read : fromMspack(code);
    else if (result.data.size() != output.limit)
        result.error = LzError::Read;
    szdd->close(szdd, header);
    mspack_destroy_szdd_decompressor(szdd);
    if (result.error != LzError::None)
        result.data.clear();
    return result;
}

// "README._" without a stored character first becomes "README." and then "README"; "DATA_" becomes
// "DATA".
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

QString HostLzService::expandedName(const QString& hostPath) {
    const QString name = QFileInfo(hostPath).fileName();
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return name;
    const QByteArray head = readHead(file);
    if (!hasSzddSignature(head))
        return name;
    // The normal format keeps the missing character right after its method byte; the QBasic
    // format keeps none.
    const bool normal = head.startsWith(QByteArray(kSzddSignature, kSignatureSize));
    // A file that ends before its tenth byte has no missing character to give, so it is treated as
    // if none were stored.
    return expandedFileName(name,
                            normal && head.size() > kSignatureSize + 1 ? head[kSignatureSize + 1] : char(0));
}

LzError HostLzService::copy(const QString& sourceHostPath, const QString& targetHostPath) {
    QFile source(sourceHostPath);
    if (!source.open(QIODevice::ReadOnly))
        return LzError::BadInHandle;
    QFile target(targetHostPath);
    if (hasSzddSignature(readHead(source))) {
        const QByteArray packed = source.readAll();
        if (source.error() != QFileDevice::NoError)
            return LzError::BadInHandle;
        // Expansion is finished before the target is opened, so a corrupt source leaves an
        // existing target untouched.
        const LzExpansion expansion = expandSzdd(packed);
        if (expansion.error != LzError::None)
            return expansion.error;
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return LzError::BadOutHandle;
        // QFile buffers what it writes, so a full disk may only show at the flush.
        if (target.write(expansion.data) != expansion.data.size() || !target.flush())
            return LzError::Write;
        return LzError::None;
    }
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return LzError::BadOutHandle;
    while (!source.atEnd()) {
        const QByteArray block = source.read(kCopyBlock);
        // A failed read also returns an empty block, so the error state has to be asked before
        // writing.
        if (source.error() != QFileDevice::NoError)
            return LzError::BadInHandle;
        if (target.write(block) != block.size())
            return LzError::Write;
    }
    return target.flush() ? LzError::None : LzError::Write;
}

std::unique_ptr<LzReader> HostLzService::openReader(const QString& hostPath, LzError& error) {
    auto file = std::make_unique<QFile>(hostPath);
    if (!file->open(QIODevice::ReadOnly)) {
        error = LzError::BadInHandle;
        return nullptr;
    }
    if (!hasSzddSignature(readHead(*file))) {
        error = LzError::None;
        // The reader takes over the open file, still at its first byte. On the compressed route
        // the file closes on return and the reader keeps only the expanded bytes.
        return std::make_unique<PlainReader>(std::move(file));
    }
    const QByteArray packed = file->readAll();
    if (file->error() != QFileDevice::NoError) {
        error = LzError::BadInHandle;
        return nullptr;
    }
    LzExpansion expansion = expandSzdd(packed);
    error = expansion.error;
    if (error != LzError::None)
        return nullptr;
    return std::make_unique<MemoryReader>(std::move(expansion.data));
}

} // namespace platform
