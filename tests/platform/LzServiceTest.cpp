// SPDX-License-Identifier: GPL-3.0-or-later
// SZDD expansion, in memory and through the host's files.
#include "platform/LzService.h"
#include "support/SzddBytes.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <csignal>
#include <pthread.h>
#include <sys/stat.h>

namespace {

using platform::LzError;
using testsupport::szddHeader;
using testsupport::szddLiterals;

// Tests SZDD expansion in three layers: whole byte arrays through expandSzdd, real files through
// HostLzService, and a stream through attachLzReader, whose decompressor works on a thread of its
// own. The stream tests feed it from CountingFile, an in-memory source that counts the bytes taken
// and fails on demand, and drain it with readToEnd. That lets them check bounded memory, signal
// masks, early closing and faults without a disk. The last tests check how damage is described: a
// refused header is reported by the open result, damaged data by the reader once it has been read
// to its end.
TEST(SzddExpansion, LiteralBlocks) {
    const QByteArray texts[] = {"", "A", "12345678", "[Basic]\r\nShowHelp=1\r\n", QByteArray(1000, 'q')};
    for (const QByteArray& text : texts) {
        const platform::LzExpansion expansion = platform::expandSzdd(szddLiterals(text, 'F'));
        EXPECT_EQ(expansion.error, LzError::None) << text.constData();
        EXPECT_TRUE(expansion.compressed);
        EXPECT_EQ(expansion.data, text);
    }
}

TEST(SzddExpansion, BackReferences) {
    // Three literals, then a match of 6 bytes at window position 0xFF0 (where the first
    // literal went), then a match of 3 into the blank-filled start of the window.
    QByteArray bytes = szddHeader('T', 12);
    bytes += char(0x07); // bits 0-2 literals, bits 3-4 matches
    bytes += "ABC";
    bytes += char(0xF0);
    // The offset is split: its low 8 bits are the first byte, its top 4 bits the high half of the
    // second. The low half, 3, is the length minus 3, the shortest match.
    bytes += char(0xF3); // offset 0xFF0, length 6
    bytes += char(0x00);
    bytes += char(0x00); // offset 0, length 3: blanks
    const platform::LzExpansion expansion = platform::expandSzdd(bytes);
    EXPECT_EQ(expansion.error, LzError::None);
    // Three literals, six copied bytes and three blanks make up the 12 bytes the header declares.
    // The last match finds blanks because only window positions 0xFF0 to 0xFF8 have been written
    // by then.
    EXPECT_EQ(expansion.data, QByteArray("ABCABCABC   "));
}

struct BadSzdd {
    const char* name;
    QByteArray bytes;
    LzError error;
};

// The header's length must be met, and may be passed only within the group of eight that reaches
// it. Twelve literals against a declared 4 need a second group, which starts after the length is
// already reached, so they are refused. An error leaves no data behind, not even the part that did
// expand.
TEST(SzddExpansion, DamagedFilesAreErrors) {
    QByteArray otherMethod = szddLiterals("abc", 'X');
    otherMethod[8] = 'B';
    const BadSzdd cases[] = {
        {"header cut short", szddHeader('X', 3).left(11), LzError::Read},
        {"data shorter than declared", szddLiterals("abc", 'X', 10), LzError::Read},
        {"data longer than declared by more than padding", szddLiterals("abcdefghijkl", 'X', 4),
         LzError::Read},
        {"method other than A", otherMethod, LzError::UnknownAlgorithm},
    };
    for (const BadSzdd& c : cases) {
        const platform::LzExpansion expansion = platform::expandSzdd(c.bytes);
        EXPECT_EQ(expansion.error, c.error) << c.name;
        EXPECT_TRUE(expansion.data.isEmpty()) << c.name;
    }
}

// A group's flag byte covers eight items, so a packer may fill the last group past the real end.
// With eight literals and a declared length of 1, "a" is kept and the other seven are dropped
// without an error.
TEST(SzddExpansion, PaddingPastTheDeclaredLengthIsDropped) {
    // mscompress on an empty file: length 0, then one group holding a single padding literal.
    const QByteArray emptyFile = szddHeader('T', 0) + QByteArray("\x01\x00", 2);
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray expanded;
    } cases[] = {
        {"an empty file from mscompress", emptyFile, ""},
        {"the rest of a group", szddLiterals("abcdefgh", 'X', 1), "a"},
        {"no padding", szddLiterals("abcdefgh", 'X', 8), "abcdefgh"},
    };
    for (const auto& c : cases) {
        const platform::LzExpansion expansion = platform::expandSzdd(c.bytes);
        EXPECT_EQ(expansion.error, LzError::None) << c.name;
        EXPECT_EQ(expansion.data, c.expanded) << c.name;
    }
}

// Half a signature is no error here: the bytes pass through as plain data. Telling such a file
// from an ordinary one is left to hasDamagedSzddSignature, tested at the end.
TEST(SzddExpansion, PlainBytesPassThrough) {
    const QByteArray plain[] = {"", "SZD", "SZDD but not the rest", QByteArray("\x00\x01\x02", 3)};
    for (const QByteArray& bytes : plain) {
        const platform::LzExpansion expansion = platform::expandSzdd(bytes);
        EXPECT_FALSE(expansion.compressed);
        EXPECT_EQ(expansion.error, LzError::None);
        EXPECT_EQ(expansion.data, bytes);
    }
}

struct NameCase {
    const char* name;
    char missing;
    const char* expanded;
};

// The missing character replaces a final underscore and nothing else. With 0 there is none to put
// back, so the underscore goes, together with a dot that would then end the name.
TEST(SzddExpansion, ExpandedNames) {
    const NameCase cases[] = {
        {"SETUP.EX_", 'E', "SETUP.EXE"},
        {"INSTALL.IN_", 'F', "INSTALL.INF"},
        {"README.TXT", 'T', "README.TXT"},
        {"DATA.DA_", 0, "DATA.DA"},
        {"X._", 0, "X"},
        {"_", 'A', "A"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(platform::expandedFileName(QString::fromLatin1(c.name), c.missing),
                  QString::fromLatin1(c.expanded))
            << c.name;
}

class HostLzTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::HostLzService lz;
    QString file(const char* name) const { return root.tempDir() + QLatin1Char('/') + QLatin1String(name); }
    // Opens the target first, so it is created or emptied even when the source turns out to be
    // missing or damaged. The open has to succeed, because its file is dereferenced straight away.
    // The file closes on return, before a test reads the target back.
    platform::LzError copyToTarget(const char* source) {
        platform::OpenResult target =
            platform::HostFileService().open(file("target"), platform::OpenMode::Create);
        return lz.copy(file(source), *target.file).error;
    }
};

TEST_F(HostLzTest, CopyExpandsOrCopiesUnchanged) {
    const QByteArray text("[Basic]\r\nDebugMode=0\r\n");
    testsupport::writeAll(file("INSTALL.IN_"), szddLiterals(text, 'F'));
    const QByteArray binary = QByteArray("\x00\xff\x10 plain", 9) + QByteArray(200000, 'z');
    testsupport::writeAll(file("PLAIN.BIN"), binary);
    // Longer than the 22 bytes of the first copy, so leftovers of the old content would show in
    // the comparison.
    testsupport::writeAll(file("target"), "old content that must go");

    EXPECT_EQ(copyToTarget("INSTALL.IN_"), LzError::None);
    EXPECT_EQ(testsupport::readAll(file("target")), text);
    EXPECT_EQ(copyToTarget("PLAIN.BIN"), LzError::None);
    EXPECT_EQ(testsupport::readAll(file("target")), binary);

    EXPECT_EQ(copyToTarget("MISSING"), LzError::BadInHandle);
    testsupport::writeAll(file("BAD.EX_"), szddLiterals("abc", 'E', 50));
    EXPECT_EQ(copyToTarget("BAD.EX_"), LzError::Read);
}

TEST_F(HostLzTest, ReaderAndExpandedName) {
    testsupport::writeAll(file("SETUP.EX_"), szddLiterals("MZ-program", 'E'));
    testsupport::writeAll(file("PLAIN.TXT"), "plain text");
    EXPECT_EQ(lz.expandedName(file("SETUP.EX_")), QStringLiteral("SETUP.EXE"));
    EXPECT_EQ(lz.expandedName(file("PLAIN.TXT")), QStringLiteral("PLAIN.TXT"));

    for (const char* name : {"SETUP.EX_", "PLAIN.TXT"}) {
        std::unique_ptr<platform::LzReader> reader = lz.openReader(file(name)).reader;
        ASSERT_TRUE(reader) << name;
        QByteArray content;
        // Smaller than the 10 bytes of either content, so draining takes several reads and the
        // pieces must join without loss.
        char block[4];
        int n = 0;
        while ((n = reader->read(block, sizeof block)) > 0)
            content.append(block, n);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(content, QByteArray(name[0] == 'S' ? "MZ-program" : "plain text"));
        EXPECT_EQ(reader->isCompressed(), name[0] == 'S');
    }
    const platform::LzOpenResult missing = lz.openReader(file("MISSING"));
    EXPECT_FALSE(missing.reader);
    EXPECT_EQ(missing.error, LzError::BadInHandle);
    EXPECT_EQ(missing.dosError, 2);
}

// A source file in memory that counts what the reader has taken and can fail or throw
// after a given number of bytes.
class CountingFile : public platform::OpenFile {
public:
    explicit CountingFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    // A read that would carry the total past failAfter fails as a whole and leaves taken alone:
    // with failAfter 100000 and 98304 bytes taken, a request for 4096 gives nothing. At the end of
    // the bytes n is 0, which the caller sees as end of file.
    std::int64_t read(char* buffer, std::int64_t size) override {
        const std::int64_t n = std::min<std::int64_t>(size, m_bytes.size() - taken);
        if (taken + n > failAfter) {
            if (throwAtFailure)
                throw std::runtime_error("read failure");
            return -1;
        }
        std::memcpy(buffer, m_bytes.constData() + taken, size_t(n));
        taken += n;
        return n;
    }
    std::int64_t write(const char*, std::int64_t) override { return -1; }
    bool seekToEnd() override { return false; }
    bool commit() override { return false; }
    std::optional<platform::DosStamp> stamp() override { return std::nullopt; }
    int error() const override { return platform::DosError::ReadFault; }

    // Atomic because the decompressor's thread adds to it while a test reads it.
    std::atomic<std::int64_t> taken = 0;
    // Set this and throwAtFailure before handing the file to attachLzReader, since neither is
    // synchronised. The default is never exceeded, so an untouched file never fails.
    std::int64_t failAfter = std::numeric_limits<std::int64_t>::max();
    bool throwAtFailure = false;

private:
    QByteArray m_bytes;
};

// The first term repeats every 256 bytes; the second changes every 512, so byte 0 is 0 but byte
// 512 is 1. Neighbouring blocks that were swapped, lost or doubled therefore show up in a
// comparison.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7) ^ (i >> 9));
    return bytes;
}

// Reads the whole stream; the last result (0 or an error) goes to end.
QByteArray readToEnd(platform::LzReader& reader, int& end) {
    QByteArray content;
    char block[1024];
    while ((end = reader.read(block, sizeof block)) > 0)
        content.append(block, end);
    return content;
}

TEST(LzStreaming, ReadsBlocksAsTheyExpandWithBoundedMemory) {
    const QByteArray data = patterned(8 * 1024 * 1024);
    auto file = std::make_unique<CountingFile>(szddLiterals(data, 'E'));
    // Taken before the move empties the pointer; it is used only while the reader is alive.
    CountingFile& source = *file;
    platform::LzOpenResult opened = platform::attachLzReader(std::move(file));
    ASSERT_TRUE(opened.reader);
    char block[1024];
    ASSERT_EQ(opened.reader->read(block, sizeof block), 1024);
    EXPECT_EQ(QByteArray(block, 1024), data.left(1024));
    // The decompressor stops when its bounded buffer is full, so however long it runs ahead,
    // it has taken a small part of the 9 MB source.
    QThread::msleep(100);
    EXPECT_LT(source.taken.load(), 1024 * 1024);
    int end = 1;
    EXPECT_EQ(QByteArray(block, 1024) + readToEnd(*opened.reader, end), data);
    EXPECT_EQ(end, 0);
}

// The ids of the process's threads that can take SIGTERM.
QSet<QString> threadsTakingSigterm() {
    QSet<QString> ids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(id) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The mask is hexadecimal with signal n at bit n - 1, so SIGTERM, 15, is 0x4000. A
            // clear bit means the thread does not block the signal and the kernel may deliver it
            // there.
            if (line.startsWith("SigBlk:") &&
                !(line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1))))
                ids.insert(id);
        }
    }
    return ids;
}

// With 4 MiB to expand and 16 bytes read, the decompressor still waits on its full buffer, so its
// thread is alive when the threads are listed again. Were SIGTERM open to it, its id would be new
// in the set.
TEST(LzStreaming, TheDecompressorsThreadNeverTakesTheTerminationSignals) {
    const QSet<QString> before = threadsTakingSigterm();
    platform::LzOpenResult opened = platform::attachLzReader(
        std::make_unique<CountingFile>(szddLiterals(patterned(4 * 1024 * 1024), 'E')));
    ASSERT_TRUE(opened.reader);
    char block[16];
    ASSERT_EQ(opened.reader->read(block, sizeof block), 16); // the decompressor runs
    EXPECT_EQ(threadsTakingSigterm(), before);
    // The caller's own mask is as it was.
    sigset_t mask;
    // With no new set given, this only fetches the current mask and SIG_BLOCK has no effect.
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGTERM));
}

// The reader is dropped while most of the 4 MiB is unread and the decompressor may be waiting for
// room in its buffer, so destruction has to wake that thread as well as end it.
TEST(LzStreaming, ClosingEarlyStopsTheDecompressor) {
    platform::LzOpenResult opened = platform::attachLzReader(
        std::make_unique<CountingFile>(szddLiterals(patterned(4 * 1024 * 1024), 'E')));
    ASSERT_TRUE(opened.reader);
    char block[16];
    EXPECT_EQ(opened.reader->read(block, sizeof block), 16);
    opened.reader.reset(); // must not hang or crash
}

struct StreamFault {
    const char* name;
    QByteArray bytes;
    std::int64_t failAfter;
    bool throwAtFailure;
    // What the last read returns, as an int. Error codes must not be positive, or readToEnd would
    // take them for byte counts.
    LzError end;
};

TEST(LzStreaming, FaultsEndTheStreamWithTheirCode) {
    const QByteArray data = patterned(300000);
    const QByteArray packed = szddLiterals(data, 'E');
    const std::int64_t never = std::numeric_limits<std::int64_t>::max();
    // Every case has an intact start, so opening succeeds and the fault appears only while
    // reading. A declared 299000 leaves 1000 bytes too many, far beyond the 7 that padding could
    // explain. Exceptions from the source arrive as the same code as a failed read, instead of
    // escaping on the decompressor's thread.
    const StreamFault cases[] = {
        {"declared longer than the data", szddLiterals(data, 'E', 300001), never, false, LzError::Read},
        {"declared shorter than the data", szddLiterals(data, 'E', 299000), never, false, LzError::Read},
        {"file cut in the middle", packed.left(packed.size() / 2), never, false, LzError::Read},
        {"source read fails", packed, 100000, false, LzError::BadInHandle},
        {"source read throws", packed, 100000, true, LzError::BadInHandle},
        {"plain file read fails", data, 5000, false, LzError::BadInHandle},
    };
    for (const StreamFault& c : cases) {
        auto file = std::make_unique<CountingFile>(c.bytes);
        file->failAfter = c.failAfter;
        file->throwAtFailure = c.throwAtFailure;
        platform::LzOpenResult opened = platform::attachLzReader(std::move(file));
        ASSERT_TRUE(opened.reader) << c.name;
        int end = 0;
        const QByteArray content = readToEnd(*opened.reader, end);
        EXPECT_EQ(end, int(c.end)) << c.name;
        // How many bytes arrive before the fault is left open, so only the upper bound is checked.
        EXPECT_LE(content.size(), data.size()) << c.name;
    }
}

TEST(LzStreaming, OpenFailuresCarryTheHostErrorAsDosCode) {
    testsupport::TempDriveRoot root;
    QDir().mkpath(root.tempDir());
    testsupport::writeAll(root.tempDir() + QStringLiteral("/FILE"), "x");
    platform::HostLzService lz;
    // The missing name gives 2; a path that goes through FILE, which is no folder, gives 3. The 5
    // for the folder is compared only where the open itself fails; otherwise the loop expects the
    // first read to fail.
    const struct {
        QString path;
        int dos;
    } cases[] = {
        {root.tempDir() + QStringLiteral("/MISSING.EX_"), 2},
        {root.tempDir() + QStringLiteral("/FILE/UNDER.A_FILE"), 3},
        {root.tempDir(), 5},
    };
    for (const auto& c : cases) {
        const platform::LzOpenResult opened = lz.openReader(c.path);
        if (opened.reader) {
            // A folder opens on Linux; reading it fails.
            char block[8];
            EXPECT_EQ(opened.reader->read(block, 8), int(LzError::BadInHandle)) << c.path.toStdString();
            continue;
        }
        EXPECT_EQ(opened.error, LzError::BadInHandle) << c.path.toStdString();
        EXPECT_EQ(opened.dosError, c.dos) << c.path.toStdString();
    }
}

// A refused file says which part of it is at fault: the codes alone say only "corrupt".
TEST(LzDamage, SaysWhichPartOfTheFileIsAtFault) {
    // These are 27 bytes: a 14-byte header, a flag byte with eight literals, and a flag byte with
    // three. Dropping the last 4 removes the whole second group, which is why that case reports 8
    // of 11 bytes.
    const QByteArray packed = szddLiterals("hello world", 'T');
    QByteArray otherMethod = packed;
    otherMethod[8] = 'B';
    // Only the 8 signature bytes are kept and then rewritten to QBasic's. The byte added in the
    // case below makes 9, one byte into what follows the signature, so the message must name the
    // 12-byte header, not the 14-byte one.
    QByteArray qbasicCut = szddHeader('T', 5).left(8);
    qbasicCut[2] = ' ';
    qbasicCut.replace(3, 5, QByteArray("\x88\xF0\x27\x33\xD1", 5));
    const struct {
        const char* name;
        QByteArray bytes;
        LzError error;
        QString text;
    } cases[] = {
        {"cut inside the header", packed.left(9), LzError::Read,
         QStringLiteral(
             "its compressed header is cut short: the file ends after 9 bytes, inside the 14-byte header")},
        {"cut inside a QBasic header", qbasicCut + "\x05", LzError::Read,
         QStringLiteral(
             "its compressed header is cut short: the file ends after 9 bytes, inside the 12-byte header")},
        {"another method", otherMethod, LzError::UnknownAlgorithm,
         QStringLiteral("its compressed header names the compression method 'B', not 'A'")},
        {"header alone", szddHeader('T', 28), LzError::Read,
         QStringLiteral("its compressed data expands to 0 bytes, not the 28 bytes its header states")},
        {"data cut short", packed.left(packed.size() - 4), LzError::Read,
         QStringLiteral("its compressed data expands to 8 bytes, not the 11 bytes its header states")},
        {"more than padding past the length", szddLiterals("abcdefghijkl", 'X', 3), LzError::Read,
         QStringLiteral("its compressed data expands past the 3 bytes its header states")},
        {"whole", packed, LzError::None, QString()},
    };
    for (const auto& c : cases) {
        platform::LzOpenResult opened = platform::attachLzReader(std::make_unique<CountingFile>(c.bytes));
        // Two sources, because a refused header yields no reader and its report comes with the
        // open result. Data damage is known only after reading to the end, so the reader's report
        // is fetched after readToEnd.
        platform::LzDamageReport damage = opened.damage;
        int end = int(opened.error);
        if (opened.reader) {
            readToEnd(*opened.reader, end);
            damage = opened.reader->damage();
        }
        EXPECT_EQ(end, int(c.error)) << c.name;
        EXPECT_EQ(platform::lzDamageText(damage), c.text) << c.name;
    }
    // A source that fails to read is no damage of the file.
    auto failing = std::make_unique<CountingFile>(packed);
    // The 14-byte header fits below this limit but the 27-byte file does not, so opening succeeds
    // and a later read fails. The stream ends with BadInHandle while the damage stays None, which
    // keeps a failing disk from being reported as a corrupt file.
    failing->failAfter = 16;
    platform::LzOpenResult opened = platform::attachLzReader(std::move(failing));
    ASSERT_TRUE(opened.reader);
    int end = 0;
    readToEnd(*opened.reader, end);
    EXPECT_EQ(end, int(LzError::BadInHandle));
    EXPECT_EQ(opened.reader->damage().kind, platform::LzDamage::None);
}

// A head counts as damaged when it carries a signature's stem without the rest, or ends inside a
// signature after at least two letters. "SZ" and "SZD" are therefore damaged, while "SZXX" departs
// from both stems and a lone "S" is too little to tell.
TEST(LzDamage, DamagedSignatures) {
    const QByteArray whole = szddHeader('T', 1);
    const struct {
        QByteArray head;
        bool damaged;
    } cases[] = {
        {whole, false},                           // a whole signature is no damage
        {whole.left(5), true},                    // cut inside the signature
        {"SZ", true},                             // all there is of a signature
        {"SZDD but not the rest", true},          // the stem, then other bytes
        {QByteArray("SZ \x88\x00\x00", 6), true}, // QBasic's stem
        {"SZD", true},
        {"SZXX", false},
        {"S", false}, // one letter is a text
        {"", false},
        {"plain text", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::hasDamagedSzddSignature(c.head), c.damaged) << c.head.toHex().constData();
}

} // namespace
