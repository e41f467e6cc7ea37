// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LzService.h"

#include "platform/MspackBridge.h"
#include "platform/SzddReader.h"

#include <QFileInfo>

#include <mspack.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Not a terminated string: the length has to be given whenever it is compared.
constexpr char SzddSignature[] = {'S', 'Z', 'D', 'D', char(0x88), char(0xF0), char(0x27), char(0x33)};
constexpr char QbasicSignature[] = {'S',        'Z',        ' ',        char(0x88),
                                    char(0xF0), char(0x27), char(0x33), char(0xD1)};
constexpr int SignatureSize = 8;
// The signature, the method byte, the missing character and the length; QBasic's has no method
// byte and no missing character.
constexpr int NormalHeaderSize = 14;
// Eight signature bytes and four for the length make 12; the method byte and the missing character
// bring the normal header to 14.
constexpr int QbasicHeaderSize = 12;
// Bytes of a signature that make a file one meant to be compressed.
constexpr int SignatureStemSize = 4;
constexpr int CopyBlock = 64 * 1024;

// A file without the signature: the bytes already read, then the rest of the file.
class PlainReader : public LzReader {
public:
    PlainReader(std::unique_ptr<OpenFile> file, QByteArray head)
        : m_file(std::move(file)), m_head(std::move(head)) {}
    // Serves the head first and tops the buffer up from the file. With a 10-byte head and reads of
    // 4, the third read joins the last 2 head bytes to up to 2 from the file.
    int read(char* buffer, int size) override {
        int done = 0;
        if (m_headPosition < m_head.size()) {
            done = int(std::min<qint64>(size, m_head.size() - m_headPosition));
            std::memcpy(buffer, m_head.constData() + m_headPosition, size_t(done));
            m_headPosition += done;
        }
        if (done == size)
            return done;
        // When this fails after head bytes were copied, those bytes are returned and the failure
        // is left for a later read to report; otherwise they would be lost.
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
    // Keeps a reference, not a copy, so the bytes have to outlive this object and the reader that
    // owns it.
    explicit MemoryFile(const QByteArray& bytes) : m_bytes(bytes) {}
    // Returns 0 once the position reaches the end, which is what readHead takes as the end of the
    // file.
    std::int64_t read(char* buffer, std::int64_t size) override {
        const std::int64_t n = std::min<std::int64_t>(size, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.constData() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    // Only reading is supported; writing, seeking to the end and committing report failure.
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
    // Two bytes more than the signature are asked for, so that the method byte and the missing
    // character come along with it.
    head.resize(SignatureSize + 2);
    std::int64_t done = 0;
    while (done < head.size()) {
        // A read may give less than asked before the end is reached, so only 0 ends the loop. A
        // 3-byte file leaves a head of 3 bytes; after a failure the head's content is not to be
        // used.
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
    // The method goes through uint8_t so that a byte like 0x88 is reported as 136 and not
    // sign-extended to a huge number.
    if (error == LzError::UnknownAlgorithm)
        return {LzDamage::UnknownMethod, 'A', std::uint8_t(method)};
    if (error == LzError::Read)
        return {LzDamage::HeaderCutShort, std::uint64_t(normal ? NormalHeaderSize : QbasicHeaderSize),
                fileBytes};
    // Other errors, such as lack of memory or a failed read, say nothing about the header, so no
    // damage is reported.
    return {};
}

} // namespace

bool hasSzddSignature(const QByteArray& head) {
    return head.startsWith(QByteArray(SzddSignature, SignatureSize)) ||
           head.startsWith(QByteArray(QbasicSignature, SignatureSize));
}

// Tells a file that was meant to be compressed from an ordinary one. "SZDD" followed by wrong
// bytes counts as damaged, and so does a file holding just "SZ"; "SZAB" does not, as it matches
// neither four-byte stem.
bool hasDamagedSzddSignature(const QByteArray& head) {
    // One letter is too little to tell a cut signature from a text.
    if (head.size() < 2 || hasSzddSignature(head))
        return false;
    const auto beginsAs = [&head](const char* signature) {
        // The stem shrinks to the head's size, so a file cut within its first four bytes is
        // compared over the bytes it has.
        const QByteArray stem(signature, std::min<qsizetype>(SignatureStemSize, head.size()));
        return head.startsWith(stem) &&
               (head.size() >= SignatureStemSize || QByteArray(signature, SignatureSize).startsWith(head));
    };
    return beginsAs(SzddSignature) || beginsAs(QbasicSignature);
}

// Gives a clause that starts with "its", to follow the mention of a file, or an empty string when
// there is no damage to describe.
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
        // Printable methods are quoted, others shown as two hex digits: 0x42 gives 'B', 0x07 gives
        // 0x07. Bytes from 0x80 up fail one of the two comparisons whether char is signed or not.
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

// The stored character is used as it is: "TOOL.DL_" with 'L' gives "TOOL.DLL", and without one
// "TOOL.DL".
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

// Takes ownership of a file positioned at its start and picks the reader by signature. A null
// reader comes with the error and, where the header is to blame, a damage report.
LzOpenResult attachLzReader(std::unique_ptr<OpenFile> file) {
    QByteArray head;
    if (readHead(*file, head) < 0)
        return {nullptr, LzError::BadInHandle, file->error(), {}};
    // The bytes taken for the check go along with the file, as the plain reader has to deliver
    // them first.
    if (!hasSzddSignature(head))
        return {std::make_unique<PlainReader>(std::move(file), std::move(head)), LzError::None, 0, {}};
    // Static because the decompressor keeps a pointer to the table and lives on in the returned
    // reader after this call ends.
    static mspack_system system = lz::endpointSystem();
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&system);
    if (!szdd)
        return {nullptr, LzError::GlobalAlloc, 0, {}};
    // The format and the method byte are noted before the head is moved into the input, since
    // headerDamage needs them later.
    const bool normal = head.startsWith(QByteArray(SzddSignature, SignatureSize));
    const char method = head.size() > SignatureSize ? head[SignatureSize] : char(0);
    auto input = std::make_unique<lz::Input>(std::move(file), std::move(head));
    msszddd_header* header = szdd->open(szdd, lz::asName(*input));
    if (!header) {
        // A failed read of the file takes precedence over libmspack's code, so that a disk error
        // is not reported as a corrupt header.
        const LzError error = input->failed() ? LzError::BadInHandle : lz::fromMspack(szdd->last_error(szdd));
        mspack_destroy_szdd_decompressor(szdd);
        return {nullptr, error, 0, headerDamage(error, method, std::uint64_t(input->tell()), normal)};
    }
    // From here on the reader has the input, the decompressor and the open header; nothing is
    // closed on this path.
    return {lz::makeSzddReader(std::move(input), szdd, header), LzError::None, 0, {}};
}

// Goes through the same reader as files do, so length checks and error codes agree with theirs.
// The reader is gone before the function returns, within the lifetime of the bytes it refers to.
LzExpansion expandSzdd(const QByteArray& bytes) {
    LzExpansion result;
    // Set before anything is expanded, so it holds even when the data turns out to be corrupt.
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
        // The negative count is itself the LzError value. Blocks gathered before the failure are
        // dropped, so no partial result gets out.
        result.error = LzError(n);
        result.data.clear();
    }
    return result;
}

// m_files is bound to the service that m_ownFiles owns, so m_ownFiles has to be initialised first.
HostLzService::HostLzService() : m_ownFiles(std::make_unique<HostFileService>()), m_files(*m_ownFiles) {}

HostLzService::HostLzService(FileService& files) : m_files(files) {}

QString HostLzService::expandedName(const QString& hostPath) {
    const QString name = QFileInfo(hostPath).fileName();
    // Only a name ending in "_" changes when expanded: no other file need be opened for it.
    if (!name.endsWith(QLatin1Char('_')))
        return name;
    OpenResult opened = m_files.open(hostPath, OpenMode::Read);
    QByteArray head;
    // The order matters: the file has to be known to be open before its head is read, and the head
    // is looked at only after a successful read.
    if (!opened.file || readHead(*opened.file, head) < 0 || !hasSzddSignature(head))
        return name;
    // The normal format keeps the missing character right after its method byte; the QBasic
    // format keeps none.
    const bool normal = head.startsWith(QByteArray(SzddSignature, SignatureSize));
    // A head of nine bytes or fewer ends before the missing character, and 0 makes the name lose
    // its "_" instead.
    return expandedFileName(name,
                            normal && head.size() > SignatureSize + 1 ? head[SignatureSize + 1] : char(0));
}

LzOpenResult HostLzService::openReader(const QString& hostPath) {
    OpenResult opened = m_files.open(hostPath, OpenMode::Read);
    if (!opened.file)
        return {nullptr, LzError::BadInHandle, opened.error, {}};
    return attachLzReader(std::move(opened.file));
}

// The caller opens the target and keeps it. The source is opened and its header checked before the
// first write, and the target is committed only after the source has ended without error.
LzCopyResult HostLzService::copy(const QString& sourceHostPath, OpenFile& target) {
    LzOpenResult source = openReader(sourceHostPath);
    if (!source.reader)
        return {source.error, source.damage};
    std::vector<char> block(CopyBlock);
    int n = 0;
    while ((n = source.reader->read(block.data(), CopyBlock)) > 0) {
        // A short write counts as a failure; the remainder is not tried again.
        if (target.write(block.data(), n) != n)
            return {LzError::Write, {}};
    }
    // The damage is asked of the reader after its failed read, while it still exists.
    if (n < 0)
        return {LzError(n), source.reader->damage()};
    return {target.commit() ? LzError::None : LzError::Write, {}};
}

} // namespace platform
